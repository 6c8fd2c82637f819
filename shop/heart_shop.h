#pragma once
// The heart shop: the player's hearts, gold and the time to the next heart,
// and a refill of the hearts to their maximum for gold, offered only with
// no heart left and no unlimited hearts running. The town variant also
// asks club members for hearts and keeps the town's news away while it
// opens; the stage variant first reports the stage's magic spheres.
#include "platform/core/hook_slot.h"
#include <cstdint>
#include <functional>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/localization/loc_args.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/user_point_container.h"
#include "platform/anim/animator.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/popup_stack.h"

// The refill's confirm box inside the heart shop.
class PomeloHeartPurchase_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_buyButton;
  platform::Ref<platform::Button> m_closeButton;
  platform::Ref<platform::Text> m_gainHeartText;
  platform::Ref<platform::Text> m_priceText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_buyButton, m_closeButton, m_gainHeartText, m_priceText, m_openPD, m_closePD)

  void SetData(VoidDelegate<> onBuy) { m_onBuyEvent = std::move(onBuy); }
  void OpenUI();
  void CloseUI();

 protected:
  void initialize() override;

 private:
  platform::Routine co_open();
  platform::Routine co_close();

  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  VoidDelegate<> m_onBuyEvent;
};

// What the club layer answers for the heart request; unset, clubs are
// locked.
struct HeartShopClubHooks {
  static inline platform::HookSlot<std::function<bool()>> __IsActiveClub{"HeartShopClubHooks::__IsActiveClub"};
  static inline platform::HookSlot<std::function<void()>> __OpenClubHeartUI{"HeartShopClubHooks::__OpenClubHeartUI"};
};

class PomeloHeartShop_UICtrl : public PomeloPopupUIOpalComponent, public IHeartEventListener {
 public:
  platform::Ref<platform::PlayableDirector> m_incHeartDirector;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_buyBtn;
  platform::Ref<platform::Button> m_requestBtn;
  platform::Ref<PomeloHeartPurchase_UICtrl> m_purchaseUI;
  platform::Ref<platform::Text> m_topHeartTMP;
  platform::Ref<platform::Text> m_topGoldText;
  platform::Ref<platform::Text> m_topChargeTimeText;
  platform::Ref<platform::Text> m_chargeTimeText;
  platform::Ref<platform::Text> m_chargeText;
  platform::Ref<platform::Text> m_heartText;
  platform::Ref<platform::Text> m_heartPriceText;
  platform::Ref<platform::Text> m_gainHeartText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, m_incHeartDirector, m_closeBtn, m_buyBtn, m_requestBtn, m_purchaseUI, m_topHeartTMP,
         m_topGoldText, m_topChargeTimeText, m_chargeTimeText, m_chargeText, m_heartText, m_heartPriceText,
         m_gainHeartText, m_openPD, m_closePD)

  // True in the town: the request button shows and the town's news waits.
  void SetData(bool isTown);
  void SetSyncConsumedMagicSpheres(std::uint32_t count) { m_consumedMagicSpheres = count; }
  bool IsTown() const { return m_isTown; }
  bool IsBuying() const { return m_buying; }

  void onClickedBuy();
  void onClickedRequest();
  // The confirm box's buy button.
  void onConfirmBuy();

  void OnChangedMode(bool) override {}
  void OnChangedPassiveTime(const std::string&) override {}
  void OnChangedRemainChargeTime(const std::string& text) override;

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void DestroyImpl() override;

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;

 private:
  void onChangedHeart(std::uint32_t oldValue, std::uint32_t newValue);
  // A box whose confirm button closes the confirm box and the heart shop.
  void closingBox(const std::string& message, LocArgs args = {});
  void closeAll();
  platform::Routine co_purchase();

  platform::Ref<platform::Animator> m_animator;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  platform::Ref<ModalPanel> m_modal;
  VoidDelegate<> m__enableJob;
  VoidDelegate<> m__openImpeJob;
  std::uint32_t m_consumedMagicSpheres = 0;
  bool m_isTown = false;
  bool m_listening = false;
  bool m_buying = false;
  UserPointContainer::ChangedListener m_heartListener;
  UserPointContainer::ChangedListener m_goldListener;
};
