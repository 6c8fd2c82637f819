#pragma once
// The booster shop: one booster goods, chosen by the booster's kind, sold
// for gold through the server, with the booster's own animation. The popup
// shows the player's gold as it changes while it is open.
#include <memory>
#include <optional>
#include <string>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/modal_system.h"
#include "game/shell/shop_table.h"
#include "game/shell/user_point_container.h"
#include "platform/anim/playable_director.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/multi_reward.h"
#include "ui/common/popup_stack.h"

class PomeloBoosterShop_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kAniPrefix = "Assets/Contents/Remote/Preload/Modal/Prefabs/";
  static constexpr const char* kPointAtlas = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";

  platform::Ref<platform::Button> BuyBtn;
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Text> GoldPointText;
  platform::Ref<platform::Text> PriceText;
  platform::Ref<platform::Text> GoodsNameText;
  platform::Ref<platform::Text> GoodsDescText;
  platform::Ref<platform::Text> GoodsRewardCountText;
  platform::Ref<platform::Image> GoodsImg;
  platform::Ref<platform::GameObject> m_GoodsAniRoot;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, BuyBtn, CloseBtn, GoldPointText, PriceText, GoodsNameText, GoodsDescText,
         GoodsRewardCountText, GoodsImg, m_GoodsAniRoot, m_openPD, m_closePD)

  // The animation template of a booster kind; empty for a kind without one.
  static std::string AniTemplateOf(PointKind kind);

  void SetData(PointKind kind);
  const std::optional<PersistentBoosterShopGoods>& ShopInfo() const { return m_shopInfo; }
  bool IsBuying() const { return m_buying; }

  void onClickedBuy();
  void onClickedClose();

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void DestroyImpl() override;

 protected:
  void initialize() override;
  // A popup that ends without closing (its scene goes) drops its lease too.
  void disable() override;

 private:
  platform::Routine co_purchase();

  std::optional<PersistentBoosterShopGoods> m_shopInfo;
  std::shared_ptr<CRewardAtlasLease> m_pointAtlasAsset;
  // The booster's animation being spawned (the template is loaded first
  // when it is not yet), awaited before the popup shows.
  IOpalAsyncPtr m_aniSpawn;
  platform::Ref<ModalPanel> m_modal;
  UserPointContainer::ChangedListener m_goldListener;
  bool m_listening = false;
  bool m_buying = false;
};
