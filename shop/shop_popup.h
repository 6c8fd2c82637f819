#pragma once
// The shop popup: one popup on the popup stack with a tab per goods
// category, the player's gold and rubies above the tabs, and the store
// state (buy limits) kept fresh while it is open. Nothing holds a shop:
// the openers of `PomeloShopUI` spawn a fresh one from the game's modal
// configuration each time and open it on one tab.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/opal_async.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_point_container.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/multi_reward.h"
#include "ui/common/popup_stack.h"
#include "ui/common/screen_ops.h"

class PomeloShop_UICtrl;

// A tab of the shop popup. More tabs join by deriving from it and taking
// their slot in `CategoryUIs`.
class CPomeloShopCategoryUI : public OpalComponent {
 public:
  // Run before the popup opens: the tab keeps the popup and loads what its
  // goods show.
  virtual platform::Routine PreOpen(PomeloShop_UICtrl& shop) = 0;
  virtual void ShowUI() = 0;
  virtual void HideUI() = 0;
  virtual void ResetScrollRT() = 0;
  // The store state changed (buy limits).
  virtual void OnRefresh() = 0;
};

class PomeloShop_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  enum class ShopCategory : std::int32_t { Gold = 0, Ruby = 1, GameItem = 2, ClothesPackage = 3 };
  enum class ShopCategoryLayout : std::int32_t { Last = 3, Count = 4 };
  static constexpr std::size_t kCount = static_cast<std::size_t>(ShopCategoryLayout::Count);

  struct CategoryTabUI {
    platform::Ref<platform::GameObject> m_active;
    platform::Ref<platform::GameObject> m_inactive;
    FIELDS(m_active, m_inactive)
    void SetSelected(bool selected) const;
  };

  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Button> GoldShopBtn;
  platform::Ref<platform::Text> GoldPointText;
  platform::Ref<platform::Button> RubyShopBtn;
  platform::Ref<platform::Text> RubyPointText;
  platform::Ref<platform::Button> GoldCategoryBtn;
  platform::Ref<platform::Button> RubyCategoryBtn;
  platform::Ref<platform::Button> GameItemCategoryBtn;
  platform::Ref<platform::Button> ClothesCategoryBtn;
  std::vector<CategoryTabUI> Tabs;
  std::vector<platform::Ref<CPomeloShopCategoryUI>> CategoryUIs;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, CloseBtn, GoldShopBtn, GoldPointText, RubyShopBtn, RubyPointText, GoldCategoryBtn,
         RubyCategoryBtn, GameItemCategoryBtn, ClothesCategoryBtn, Tabs, CategoryUIs, m_openPD, m_closePD)

  // The atlases every tab and confirm popup draws from. Each open popup
  // holds its own lease, so one popup closing never strips another's
  // sprites; the shared view reads an atlas while any lease holds it.
  static const platform::SpriteAtlas* PointAtlas();
  static const platform::SpriteAtlas* ItemAtlas(std::uint32_t itemUID);
  // Loads what is not held yet and answers the loads to wait on.
  std::shared_ptr<IAsyncChain> GetItemAsset(const std::vector<RewardItemInfo>& items);
  std::shared_ptr<IAsyncChain> GetPointAsset(const std::vector<PointInfo>& points);
  // The point atlas whatever the goods carry: the gold and ruby piles of
  // every row come from it.
  std::shared_ptr<IAsyncChain> GetPileAsset();

  void SetCategory(ShopCategory category);
  void SetSyncConsumedMagicSpheres(std::uint32_t count) { m_consumedMagicSpheres = count; }
  void ChangeToGoldShop() { setCategory(ShopCategory::Gold); }
  void ChangeToRubyShop() { setCategory(ShopCategory::Ruby); }

  ShopCategory Category() const { return m_category; }
  std::uint32_t ConsumedMagicSpheres() const { return m_consumedMagicSpheres; }
  bool IsRefreshing() const { return m_refreshStoreCO.has_value() && !m_refreshStoreCO->IsDone(); }
  CPomeloShopCategoryUI* Tab(ShopCategory category) const;

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void PostCloseImpl() override;
  void DestroyImpl() override;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  void onCleanup() override;

 private:
  void setCategory(ShopCategory category);
  void onClickedClose();
  void writeRuby();
  platform::Routine co_refreshStore();
  void beginRefresh();

  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  ShopCategory m_category = ShopCategory::Gold;
  std::uint32_t m_consumedMagicSpheres = 0;
  std::optional<platform::RoutineHandle> m_refreshStoreCO;
  UserPointContainer::ChangedListener m_goldListener;
  VoidDelegate<std::uint32_t, std::uint32_t> m_rubyListener;
  bool m_following = false;
  bool m_newsLocked = false;
  std::shared_ptr<CRewardAtlasLease> m_pointLease;
  std::map<std::string, std::shared_ptr<CRewardAtlasLease>> m_itemLeases;
};

// Reports the magic spheres spent in the running stage before a shop opens
// in it; on success the stage's counter reads 0, so a later opening in the
// same stage reports nothing again.
platform::Routine CoSyncMagicSpheres(std::uint32_t consumed);

class PomeloHeartShop_UICtrl;

// Every way into the shop and the heart shop.
class PomeloBoosterShop_UICtrl;

class PomeloShopUI {
 public:
  static PomeloShop_UICtrl* OpenGoldShop();
  static PomeloShop_UICtrl* OpenRubyShop();
  static PomeloShop_UICtrl* OpenGameItemShop();
  static PomeloShop_UICtrl* OpenMatchGoldShop(std::uint32_t consumedMagicSpheres);
  static PomeloShop_UICtrl* OpenMatchGameItemShop(std::uint32_t consumedMagicSpheres);
  static PomeloHeartShop_UICtrl* OpenHeartShop(std::uint32_t consumedMagicSpheres);
  static PomeloHeartShop_UICtrl* OpenTownHeartShop();
  static PomeloBoosterShop_UICtrl* OpenBoosterShop(PointKind kind);
  static PomeloBoosterShop_UICtrl* OpenBoosterActiveShop(PointKind kind);
};

// The shop's screens play their timelines the common screens' way.
using pomelo_screen::PlayAndWait;
