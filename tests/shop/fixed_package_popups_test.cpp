// The promotion popups bound to fixed packages, over the shipped shop table
// (Heart 1000, Novice 1001, Item 1002, MatchBasic 1003; no magic-sphere or
// favour package) and their own layouts: each shows the packages of its
// tags with the store's prices, its move button leads to the package page
// on its first tag and its opener resumes only when the page has closed;
// a popup whose package is missing keeps its template's view. Drawn and
// clicked with the mouse.
#include <chrono>
#include <functional>

#include "framework/app/spawn/opal_auto_async.h"
#include "shop/fixed_package_popups.h"
#include "tests/shop/shop_drawn.h"

namespace {

using namespace shop_test;
using std::chrono::hours;

constexpr const char* kPrefix = "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_CashPackage_Popup/Prefab/";

class FixedPackagePopups : public ShopDrawn {
 public:  // the case table's openers call in from lambdas
  void SetUp() override {
    ShopDrawn::SetUp();
    BootDrawn();
    const platform::UtcStamp now = CPomeloHelper::UtcNow();
    PomeloGame::GetCashPackageInfos() = {{1000, now - hours(1), now + hours(10)},
                                         {1001, now - hours(1), now + hours(10)},
                                         {1002, now - hours(1), now + hours(10)},
                                         {1003, now - hours(1), now + hours(10)}};
    platform::GameServiceStore::SetProducts({{"pomelo.package.heart", true, "$4.99"},
                                             {"pomelo.package.novice", true, "$1.99"},
                                             {"pomelo.package.item", true, "$2.99"},
                                             {"pomelo.package.match_basic", true, "$0.99"}});
    platform::StartRoutine(*PomeloIAP::FW(), PomeloIAP::FW()->RequestItemListPurchasable({}));
    Frames(3);
  }

  // Spawns the popup of type T from its layout and opens it, its close
  // counted in `closed`.
  template <class T>
  T* Open(const std::string& name) {
    closed = 0;
    T* popup = nullptr;
    OpalAutoAsync::SpawnAsyncT<T>(std::string(kPrefix) + name, VoidDelegate<T*>([&popup, this](T* made) {
                                    popup = made;
                                    made->AddOnCloseListener(VoidDelegate<>([this] { ++closed; }));
                                    made->OpenUI();
                                  }));
    Frames(40);
    return popup;
  }
  PomeloCashPackage_UICtrl* Page() {
    auto all = Alive<PomeloCashPackage_UICtrl>();
    return all.empty() ? nullptr : all.back();
  }
  static std::string Price(const platform::Ref<PomeloCashPackageGoodsView_UICtrl>& view) {
    return view->m_price->GetText();
  }

  int closed = 0;
};

TEST_F(FixedPackagePopups, TheTwoPackagePopupsShowTheirTagsAndMoveToThePageOnTheFirst) {
  struct Case {
    const char* name;
    std::function<CCashPackagePopup*(FixedPackagePopups&)> open;
    std::vector<std::string> prices;  // view by view
    std::uint32_t selected;           // the package the page opens on
  };
  const Case cases[] = {
      {"PF_CashPackage_Popup_Heart.prefab",
       [](FixedPackagePopups& t) { return t.Open<PomeloCashPackageHeartPopup_UICtrl>("PF_CashPackage_Popup_Heart.prefab"); },
       {"$4.99", "$2.99"}, 1000},
      {"PF_CashPackage_Popup_Novice.prefab",
       [](FixedPackagePopups& t) {
         return t.Open<PomeloCashPackageNovicePopup_UICtrl>("PF_CashPackage_Popup_Novice.prefab");
       },
       {"$1.99", "$0.99"}, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCashPackagePopup* popup = c.open(*this);
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> prices;
    if (auto* heart = dynamic_cast<PomeloCashPackageHeartPopup_UICtrl*>(popup)) {
      prices = {Price(heart->m_heartUI), Price(heart->m_itemUI)};
    } else if (auto* novice = dynamic_cast<PomeloCashPackageNovicePopup_UICtrl*>(popup)) {
      prices = {Price(novice->m_noviceUI), Price(novice->m_mtchBasicUI)};
    }
    EXPECT_EQ(prices, c.prices);
    Audit(popup->GetGameObject(), std::string("fixed_") + c.name);
    ClickAt(*popup->m_moveBtn, 60);
    ASSERT_NE(Page(), nullptr) << "the mouse reached the move button";
    EXPECT_EQ(Page()->m_infoUI->ShownUID(), c.selected);
    EXPECT_EQ(closed, 0) << "the opener waits for the page";
    ClickAt(*Page()->m_closeBtn, 40);
    EXPECT_EQ(Page(), nullptr);
    EXPECT_EQ(closed, 1);
  }
}

TEST_F(FixedPackagePopups, APopupWithoutItsPackageKeepsItsViewAndClosesWithTheMouse) {
  const auto check = [this](CCashPackagePopup* popup, const platform::Ref<PomeloCashPackageGoodsView_UICtrl>& view,
                            const std::string& shot) {
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Price(view), "-") << "no package of its tag: the template's text stays";
    Audit(popup->GetGameObject(), shot);
    const platform::Ref<CCashPackagePopup> ref(popup);
    ClickAt(*popup->m_closeBtn, 40);
    EXPECT_EQ(ref.Get(), nullptr) << "closed and destroyed";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Page(), nullptr);
  };
  auto* sphere = Open<PomeloCashPackageMagicSpherePopup_UICtrl>("PF_CashPackage_Popup_MagicSphere.prefab");
  check(sphere, sphere != nullptr ? sphere->m_packageGoodsUI : platform::Ref<PomeloCashPackageGoodsView_UICtrl>{},
        "fixed_magic_sphere");
  auto* favour = Open<PomeloCashPackageFavorMissionPopup_UICtrl>("PF_CashPackage_Popup_FavorMission.prefab");
  check(favour, favour != nullptr ? favour->m_packageGoodsUI : platform::Ref<PomeloCashPackageGoodsView_UICtrl>{},
        "fixed_favour");
}

}  // namespace
