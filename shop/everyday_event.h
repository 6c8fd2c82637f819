/*
 * Declares a reward row and the popup that holds a list of such rows. A row reports a press
 * through one of two delegates, one for free rewards and one for purchases, each carrying an int.
 * The popup has a handler for each with the same int argument, and a single take routine serves
 * both cases, told apart by a flag.
 */
#pragma once
// The everyday event's popup: a few rewards a day, each with a daily
// window in UTC inside which it is free and after which it is sold for
// rubies, once a day either way. A popup of the popup stack, opened by
// `PomeloEverydayEventUI::OpenUI`; each row waits for its next window
// change while the popup is open.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "game/shell/event_tables.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "shop/event_rules.h"
#include "ui/common/multi_reward.h"
#include "ui/common/popup_stack.h"

class PomeloEverydayEventPiece_UICtrl : public OpalComponent {
 public:
  using PieceState = event_rules::EverydayState;
  platform::Ref<platform::Image> m_iconImg;
  platform::Ref<platform::Text> m_iconText;
  platform::Ref<platform::Text> m_timeText;
  platform::Ref<platform::Button> m_rewardBtn;
  platform::Ref<platform::Button> m_purchaseBtn;
  platform::Ref<platform::Text> m_purchaseText;
  platform::Ref<platform::GameObject> m_ingObj;
  platform::Ref<platform::GameObject> m_completeObj;
  FIELDS(m_iconImg, m_iconText, m_timeText, m_rewardBtn, m_purchaseBtn, m_purchaseText, m_ingObj, m_completeObj)

  void SetData(int index, const PersistentEverydayEvent& row);
  void UpdateState();
  void StopCO();
  // Holds one delegate, not a list: a second call replaces the first. The same goes for the
  // purchase delegate and for the popup's close listener.
  void AddListenerReward(VoidDelegate<int> onReward) { m_onReward = std::move(onReward); }
  void AddListenerPurchase(VoidDelegate<int> onPurchase) { m_onPurchase = std::move(onPurchase); }
  const std::optional<PersistentEverydayEvent>& GetInfo() const { return m_info; }
  PieceState State() const { return m_state; }

 protected:
  void initialize() override;

 private:
  platform::Routine co_next(platform::UtcStamp next);

  int m_index = 0;
  VoidDelegate<int> m_onReward;
  VoidDelegate<int> m_onPurchase;
  std::optional<platform::RoutineHandle> m_nextUpdateCO;
  // Starts empty, so whoever calls GetInfo must test the optional before reading it. State() gives
  // no such hint, as it already reports Ing before there is any data.
  std::optional<PersistentEverydayEvent> m_info;
  PieceState m_state = PieceState::Ing;
};

class PomeloEverydayEvent_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kTemplate =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_EverydayEvent/PF_EverydayEvent.prefab";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_dateTimeText;
  std::vector<platform::Ref<PomeloEverydayEventPiece_UICtrl>> m_pieceUIs;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, m_closeBtn, m_dateTimeText, m_pieceUIs, m_openPD, m_closePD)

  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  void onClickedClose();
  void onClickedReward(int index);
  void onClickedPurchase(int index);
  // A handle that is present but done counts as idle, so m_hasCO need not be cleared after use: no
  // handle gives false, a running routine true, a finished one false.
  bool IsBusy() const { return m_hasCO.has_value() && !m_hasCO->IsDone(); }

  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void DestroyImpl() override;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;

 private:
  platform::Routine co_take(int index, bool purchase);

  platform::Ref<ModalPanel> m_modal;
  std::optional<platform::RoutineHandle> m_hasCO;
  VoidDelegate<> m_onClose;
  VoidDelegate<> m_onPreChangeDate;
  bool m_subscribed = false;
  // Ownership is shared: a lease lives at least as long as this vector holds its pointer, even if
  // the code that obtained it has let go.
  std::vector<std::shared_ptr<CRewardAtlasLease>> m_leases;
};
