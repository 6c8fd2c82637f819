// The shop's game-item tab over the shipped table (300: an item for 30
// gold; 301: three airplane boosters for 100 gold; 302 to 304: three of each
// booster of a stage's bar for 100 gold): the count check before
// anything is sent, gold exactly at the price, the gold offer, and one
// purchase at a time.
#include "shop/game_item_tab.h"

#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/shop/shop_drawn.h"

namespace {

using namespace shop_test;

// Opens the shop through its gold entry and switches to the game-item tab, so each test starts
// with the tab's rows built. The helpers work through the buttons: Buy presses a row and then the
// confirm popup's purchase button, and RecordingServer keeps what was sent. Tests set the player's
// points just before pressing, then read the boxes, the reward popup and the points left.
class GameItemTab : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    BootShop();
    OpenShop(&PomeloShopUI::OpenGoldShop);
    Click(Shop()->GameItemCategoryBtn);
    Frames(5);
  }
  // The cast is unchecked, so the category asked for and the type named here have to change
  // together.
  PomeloGameItemShop_UICtrl& Tab() {
    return *static_cast<PomeloGameItemShop_UICtrl*>(Shop()->Tab(PomeloShop_UICtrl::ShopCategory::GameItem));
  }
  PomeloGameItemShopPiece_UICtrl& Row(std::uint32_t uid) {
    for (const auto& p : Tab().PieceUIs()) {
      if (p->GetUID() == uid) return *p.Get();
    }
    // An unknown uid is recorded as a failure and the first row is returned, which keeps the
    // reference valid as long as the tab has a row.
    ADD_FAILURE() << "no row " << uid;
    return *Tab().PieceUIs().front().Get();
  }
  void Buy(std::uint32_t uid) {
    Click(Row(uid).m_pieceBtn);
    Frames(20);
    // A press that ends in a message box can leave the confirm popup inactive. The second press is
    // then left out, so the same helper serves bought and refused cases.
    if (Tab().m_purchaseUI->GetGameObject().ActiveSelf()) {
      Click(Tab().m_purchaseUI->m_purchaseBtn);
      Frames(30);
    }
  }
};

TEST_F(GameItemTab, EveryGoodsIsListedWithItsPriceAndIcon) {
  struct Case {
    std::uint32_t uid;
    const char* price;
  };
  const Case cases[] = {{300, "30"}, {301, "100"}, {302, "100"}, {303, "100"}, {304, "100"}};
  ASSERT_EQ(Tab().PieceUIs().size(), std::size(cases));
  for (const Case& c : cases) {
    EXPECT_EQ(Row(c.uid).m_priceText->GetText(), c.price) << c.uid;
    EXPECT_NE(Row(c.uid).m_rewardImg->GetSprite(), nullptr) << c.uid << " has no icon";
  }
  EXPECT_EQ(Row(301).m_rewardText->GetText(), "x 3");
}

// A stage's booster bar sends a player without a booster to this tab (its
// "+"), so the tab sells every booster the shipped stage screens carry.
TEST_F(GameItemTab, SellsEveryBoosterOfTheShippedStageBars) {
  // Without a shop table the set stays empty and the booster checks below fail.
  std::set<PointKind> sold;
  if (const PersistentShopData* shop = PomeloGame::FW()->ShopTable()) {
    for (const auto& goods : shop->GameItemShopGoodsTbl) sold.insert(goods.Point.Kind);
  }
  for (const char* screen : {"ui_scene_regular", "ui_scene_weekly", "ui_scene_witch"}) {
    std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/match/scenes/" + screen + ".json");
    std::vector<int> kinds;
    // Looks for the key at any depth, since the bar may sit anywhere in the screen's tree. Scalars
    // end the recursion; the std::function lets the lambda call itself.
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
      if (node.is_object() && node.contains("ActhvesType")) {
        for (int kind : node["ActhvesType"]) kinds.push_back(kind);
      }
      if (node.is_structured()) {
        for (const nlohmann::json& child : node) walk(child);
      }
    };
    walk(nlohmann::json::parse(in));
    // Without this a screen in which the key is no longer found would pass with nothing checked.
    ASSERT_FALSE(kinds.empty()) << screen;
    for (int kind : kinds) EXPECT_TRUE(sold.contains(static_cast<PointKind>(kind))) << screen << ": booster " << kind;
  }
}

TEST_F(GameItemTab, TheCountCheckRefusesPastTheLargestAndGoldAtThePriceBuys) {
  struct Case {
    const char* name;
    std::uint32_t held;
    std::uint32_t gold;
    int sent;
    const char* box;  // "" for none
    std::size_t button;  // the box's button pressed
  };
  // Row 301 gives 3 boosters for 100 gold: 997 + 3 = 1000 is refused, 996 + 3 = 999 is allowed and
  // 100 - 100 leaves 0 gold. The first case has gold to spare, so only the count can refuse it.
  const Case cases[] = {
      {"one past 999", 997, 500, 0, "You cannot hold any more of this.", 0},
      {"exactly to 999, gold at the price", 996, 100, 1, "", 0},
      {"gold below the price", 0, 99, 0, "Not enough gold. Go to the shop?", 1},
  };
  for (const Case& c : cases) {
    // The cases share one open tab and one call record, so the record is emptied to count each
    // case alone.
    RecordingServer::calls.clear();
    PomeloGame::MyPoints().Set(PointKind::BOOSTER_AIRPLANE, c.held);
    PomeloGame::MyPoints().Set(PointKind::GOLD, c.gold);
    Buy(301);
    EXPECT_EQ(RecordingServer::Count("PurchaseGameItem"), c.sent) << c.name;
    const std::vector<std::string> boxes = BoxTexts();
    if (*c.box == '\0') {
      EXPECT_TRUE(boxes.empty()) << c.name;
      ASSERT_EQ(RewardPopups().size(), 1u) << c.name;
      EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::BOOSTER_AIRPLANE), 999u) << c.name;
      EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 0u) << c.name;
      // The reward popup has to be gone before the next case presses a row. The limit of five
      // presses keeps a popup that will not close from hanging the test.
      for (int i = 0; i < 5 && !RewardPopups().empty(); ++i) {
        Click(RewardPopups().front()->m_touchBtn);
        Frames(40);
      }
    } else {
      EXPECT_EQ(boxes, (std::vector<std::string>{c.box})) << c.name;
      PressBox(c.box, c.button);
      Frames(10);
    }
    EXPECT_FALSE(Tab().IsPurchasing()) << c.name << ": another purchase may start";
  }
}

TEST_F(GameItemTab, ARowPressedDuringAPurchaseIsIgnoredAndClosingSendsNothing) {
  PomeloGame::MyPoints().Set(PointKind::GOLD, 1000);
  Click(Row(301).m_pieceBtn);
  Frames(20);
  // Pressed while the first row's confirm popup is still up. Row 300 costs 30, so a price of 100
  // shows the popup was not replaced.
  Click(Row(300).m_pieceBtn);
  Frames(5);
  EXPECT_EQ(Tab().m_purchaseUI->m_priceText->GetText(), "100") << "the first row stays in the confirm popup";
  Click(Tab().m_purchaseUI->m_closeBtn);
  Frames(20);
  EXPECT_EQ(RecordingServer::Count("PurchaseGameItem"), 0);
  EXPECT_FALSE(Tab().IsPurchasing());
  // Closing the confirm popup has to lift the block, so the row ignored before can be bought now.
  Buy(300);
  EXPECT_EQ(RecordingServer::calls.back().arg, "300");
}

class GameItemTabDrawn : public ShopDrawn {};

TEST_F(GameItemTabDrawn, TheTabIsDrawnAndARowIsBoughtWithTheMouse) {
  BootDrawn();
  PomeloGame::MyPoints().Set(PointKind::GOLD, 500);
  OpenShop(&PomeloShopUI::OpenGoldShop);
  PomeloShop_UICtrl& shop = *Shop();
  ClickAt(*shop.GameItemCategoryBtn);
  auto& tab = *static_cast<PomeloGameItemShop_UICtrl*>(shop.Tab(PomeloShop_UICtrl::ShopCategory::GameItem));
  ASSERT_EQ(tab.PieceUIs().size(), 5u) << "the mouse reached the game-item tab";
  Audit(shop.GetGameObject(), "shop_game_items");
  // Relies on the row order: a 100-gold row leaves 400 of the 500 gold, while the 30-gold row
  // would leave 470.
  ClickAt(*tab.PieceUIs()[1]->m_pieceBtn);
  ASSERT_TRUE(tab.m_purchaseUI->GetGameObject().ActiveSelf());
  Audit(tab.m_purchaseUI->GetGameObject(), "shop_game_item_confirm");
  ClickAt(*tab.m_purchaseUI->m_purchaseBtn, 40);
  EXPECT_EQ(RecordingServer::Count("PurchaseGameItem"), 1);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 400u);
}

}  // namespace
