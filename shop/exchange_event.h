/*
 * Declares a row, the exchange screen that spawns rows from a template, and the announcement
 * popup. The row knows nothing of the network: it reports its index, and the screen sends the
 * request and then tells its rows to refresh. The screen keeps handles to its exchange and
 * countdown routines so that each can take account of the other. Both panels finish through a
 * private close routine that ends by calling the stored close delegate.
 */
#pragma once
// The exchange event's screens: the exchange screen (the event's dates,
// the time left, the event currency's balance and one row per exchange,
// each good a limited number of times) and the once-a-day announcement
// with the dates. Both are modal panels, spawned by `PomeloExchangeEventUI`.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "game/shell/event_tables.h"
#include "game/shell/user_point_container.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/multi_reward.h"

class PomeloExchangeEventPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_rewardBtn;
  platform::Ref<platform::Text> m_rewardText;
  platform::Ref<platform::Image> m_rewardImg;
  platform::Ref<platform::Text> m_exchangeText;
  platform::Ref<platform::Text> m_exchangePointText;
  platform::Ref<platform::Image> m_exchangePointImg;
  platform::Ref<platform::GameObject> m_activeObj;
  platform::Ref<platform::GameObject> m_inactiveObj;
  platform::Ref<platform::GameObject> m_soldoutObj;
  FIELDS(m_rewardBtn, m_rewardText, m_rewardImg, m_exchangeText, m_exchangePointText, m_exchangePointImg, m_activeObj,
         m_inactiveObj, m_soldoutObj)

  void SetData(int index, const PersistentExchangeEvent& row);
  // Needs SetData first, as it reads the stored row; afterwards it may be repeated whenever the
  // balance or the count of exchanges has changed.
  void UpdateExchange();
  // After the event's end: the button and the active look go; the count
  // and the sold-out mark stay as they were.
  void LockExchange();
  void AddListenerReward(VoidDelegate<int> onReward) { m_onReward = std::move(onReward); }
  const PersistentExchangeEvent& GetInfo() const { return m_info; }

 protected:
  void initialize() override;

 private:
  // Place in the screen's m_pieces, which differs from the table position once a spawn has failed.
  int m_index = 0;
  VoidDelegate<int> m_onReward;
  PersistentExchangeEvent m_info;
};

class PomeloExchangeEvent_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kTemplate =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_ExchangeEvent/PF_ExchangeEvent.prefab";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Image> m_pointImg;
  platform::Ref<platform::Text> m_pointText;
  platform::Ref<platform::Text> m_dateTimeText;
  platform::Ref<platform::Text> m_remainDayText;
  // The pattern that the rows are copied from. It is switched off in initialize, so the copies
  // have to be switched on.
  platform::Ref<PomeloExchangeEventPiece_UICtrl> m_piecePF;
  platform::Ref<platform::GameObject> m_contentPanel;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_closeBtn, m_pointImg, m_pointText, m_dateTimeText, m_remainDayText, m_piecePF, m_contentPanel, m_openPD,
         m_closePD)

  void OpenUI();
  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  platform::Routine co_open();
  void onClickedClose();
  void onClickedReward(int index);

  const std::vector<platform::Ref<PomeloExchangeEventPiece_UICtrl>>& Pieces() const { return m_pieces; }
  // A finished handle counts as idle, so co_reward need not clear m_rewardCO on its several ways
  // out.
  bool IsExchanging() const { return m_rewardCO.has_value() && !m_rewardCO->IsDone(); }
  bool IsEnded() const { return m_ended; }

 protected:
  void initialize() override;
  void disable() override;

 private:
  platform::Routine co_close();
  platform::Routine co_timer(platform::UtcStamp endStamp);
  platform::Routine co_reward(int index);
  void onChangedPoint(std::uint32_t previous, std::uint32_t current);

  platform::Ref<ModalPanel> m_modal;
  VoidDelegate<> m_onClose;
  std::optional<platform::RoutineHandle> m_rewardCO;
  std::optional<platform::RoutineHandle> m_timerCO;
  // The currency being watched, and at the same time the mark of a subscription: any value but
  // NONE means m_pointListener is registered for that kind and has to be removed.
  PointKind m_exchangeKind = PointKind::NONE;
  UserPointContainer::ChangedListener m_pointListener;
  // Presses are looked up here by index, so entries must not be removed or reordered while rows
  // are on show; a destroyed piece stays as a dead Ref, which users skip with Live.
  std::vector<platform::Ref<PomeloExchangeEventPiece_UICtrl>> m_pieces;
  // Filled after loading and emptied in disable(), so the atlases stay leased while the rows need
  // them.
  std::vector<std::shared_ptr<CRewardAtlasLease>> m_leases;
  // Goes from false to true once and is not set back, so an instance closes a single time.
  bool m_closing = false;
  // Set by the countdown after the pieces are locked, so IsEnded can still be false for a moment
  // after the end stamp, for instance while an exchange finishes.
  bool m_ended = false;
};

class PomeloExchangeEventPopup_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kTemplate =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_ExchangeEvent/PF_ExchangeEventPopup.prefab";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_dateTimeText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_closeBtn, m_dateTimeText, m_openPD, m_closePD)

  void OpenUI();
  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  platform::Routine co_open();
  void onClickedClose();

 protected:
  void initialize() override;
  void enable() override;

 private:
  platform::Routine co_close();

  platform::Ref<ModalPanel> m_modal;
  VoidDelegate<> m_onClose;
  bool m_closing = false;
};
