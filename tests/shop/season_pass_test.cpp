// The season pass screen over the shipped layout and a table of its own
// (pass 7, rows at 5, 10 and 15, each row's rewards told apart by kind):
// the track states, one claim and claim-all, the score panel and its step
// purchase, the paid pass (asked about at the store's price), the end of the
// pass; and a claim with the mouse.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/event_tables.h"
#include "game/shell/table_reader.h"
#include "net/protocol/in_app_purchase.h"
#include "platform/services/game_service_store.h"
#include "shop/season_pass.h"
#include "tests/shop/shop_drawn.h"

namespace {

using namespace shop_test;
using S = shop_rules::PassRowState;

// Prepares the season pass for both the plain and the drawn fixtures: it writes a small pass
// table, gives the player a pass state and opens the screen with a counted close. The table must
// be written before the shop boots, and User must run before Open, since the screen is built from
// that state. Tests then press rewards or purchases, and compare the row states on the two tracks
// with the scores sent to the server.
template <class Base>
class SeasonKit : public Base {
 protected:
  // Each row pays a different kind or amount, so a reward popup shows which rows were claimed. A
  // claim that mixed up rows or tracks would list the wrong reward.
  void WriteTable() {
    const auto point = [](int kind, int count) { return nlohmann::json{{"Kind", kind}, {"Count", count}}; };
    const nlohmann::json none = {{"UID", 0}, {"Count", 0}};
    nlohmann::json rows = nlohmann::json::array();
    // Basic: 100 gold, 10 rubies, 1 heart; paid: 1 mirror ball, 1 paper plane, 2 bomb missiles.
    rows.push_back({{"m_uid", 7}, {"m_score", 5}, {"m_basicItem", none}, {"m_basicPoint", point(0, 100)},
                    {"m_basicFreeRuby", 0}, {"m_paidItem", none}, {"m_paidPoint", point(4, 1)}, {"m_paidFreeRuby", 0}});
    // This row's basic reward is the 10 rubies alone; its point has a count of 0 and must not
    // appear in the reward popup.
    rows.push_back({{"m_uid", 7}, {"m_score", 10}, {"m_basicItem", none}, {"m_basicPoint", point(20, 0)},
                    {"m_basicFreeRuby", 10}, {"m_paidItem", none}, {"m_paidPoint", point(3, 1)}, {"m_paidFreeRuby", 0}});
    rows.push_back({{"m_uid", 7}, {"m_score", 15}, {"m_basicItem", none}, {"m_basicPoint", point(1, 1)},
                    {"m_basicFreeRuby", 0}, {"m_paidItem", none}, {"m_paidPoint", point(8, 2)}, {"m_paidFreeRuby", 0}});
    // A row of another pass, which shares the score 5 with pass 7. It must not turn up among the
    // rows of the player's pass.
    rows.push_back({{"m_uid", 8}, {"m_score", 5}, {"m_basicItem", none}, {"m_basicPoint", point(0, 1)},
                    {"m_basicFreeRuby", 0}, {"m_paidItem", none}, {"m_paidPoint", point(0, 1)}, {"m_paidFreeRuby", 0}});
    const nlohmann::json table = {
        {"m_seasonPassTable", {{{"m_uid", 7}, {"m_start", "3/1/2024 3:00:00 PM"}, {"m_end", "3/31/2099 3:00:00 PM"}}}},
        {"m_seasonPassRewardTable", rows},
        {"m_clothesPassScheduleTable", nlohmann::json::array()},
        {"m_clothesPassTable", nlohmann::json::array()},
        {"m_clothesPassRewardTable", nlohmann::json::array()}};
    // The stream is a temporary, so the file is closed and complete when this statement ends,
    // before the boot reads it.
    std::ofstream(this->m_content.Content() / "tables/remote/season_pass_table.json") << table.dump(1);
  }
  // The basic and paid scores are the highest ones already claimed on their tracks: with 5, the
  // row at 5 is complete and the row at 10 comes next. The time left is counted from the current
  // clock, and the default of 53 hours shows as 2 days.
  void User(int score, int basic, bool paid, int paidScore, std::chrono::seconds left = std::chrono::hours(53)) {
    CSeasonPassInfo info;
    info.m_uid = 7;
    info.m_isPaidPass = paid;
    info.m_endStamp = CPomeloHelper::UtcNow() + left;
    info.m_score = score;
    info.m_basicScore = basic;
    info.m_paidScore = paidScore;
    this->Game().SetSeasonPassInfo(info);
  }
  PomeloSeasonPass_UICtrl* Open() {
    // Each opening gets a new counter, and the callback holds its own reference to it. A late
    // close from an earlier screen therefore cannot count towards the current one.
    m_closed = std::make_shared<int>(0);
    auto closed = m_closed;
    platform::StartRoutine(*PomeloRPC::FW(), PomeloSeasonPassUI::OpenSeasonPassUI([closed] { ++*closed; }));
    this->Frames(60);
    auto screens = this->template Alive<PomeloSeasonPass_UICtrl>();
    // Null stands for no screen and also for more than one, so a test must close its screen before
    // it opens another.
    return screens.size() == 1 ? screens.front() : nullptr;
  }
  // Reads the first three slots only, one for each row of pass 7. The layout has more slots, and
  // those beyond the rows are hidden.
  static std::vector<S> Basic(const PomeloSeasonPass_UICtrl& s) {
    std::vector<S> out;
    for (std::size_t i = 0; i < 3; ++i) out.push_back(s.m_basicPieceUIs[i]->GetState());
    return out;
  }
  static std::vector<S> Paid(const PomeloSeasonPass_UICtrl& s) {
    std::vector<S> out;
    for (std::size_t i = 0; i < 3; ++i) out.push_back(s.m_paidPieceUIs[i]->GetState());
    return out;
  }
  std::shared_ptr<int> m_closed;
};

class SeasonPass : public SeasonKit<ShopTest> {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    // Written before the boot, because the boot is what loads the tables.
    WriteTable();
    BootShop();
  }
};

TEST_F(SeasonPass, EachTrackOffersItsLowestUnclaimedReachedRowAndOneClaimMovesItOn) {
  // A score of 12 reaches the rows at 5 and 10 but not the one at 15, and nothing has been claimed
  // yet.
  User(12, 0, false, 0);
  PomeloSeasonPass_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  // The row at 10 is reached as well, yet it stays in progress: a track offers one row at a time,
  // its lowest unclaimed one.
  EXPECT_EQ(Basic(*screen), (std::vector<S>{S::Reward, S::Ing, S::Ing}));
  EXPECT_EQ(Paid(*screen), (std::vector<S>{S::Ing, S::Ing, S::Ing})) << "no paid reward without the paid pass";
  EXPECT_TRUE(screen->m_puchaseBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(screen->m_basicPieceUIs[3]->GetGameObject().ActiveSelf()) << "slots beyond the rows hide";
  EXPECT_FALSE(screen->m_linePieceUIs[3]->GetGameObject().ActiveSelf());
  EXPECT_EQ(screen->m_contentRT->AnchoredPosition().x, 0.0f) << "without the pass the strip starts at its first step";
  EXPECT_TRUE(screen->m_getAllBtn->IsInteractable());
  EXPECT_EQ(screen->m_remainDayText->GetText(), "2 days left");
  // The bar holds 5 points a level: 12 makes two full levels, so the player is on level 3 with 2
  // of 5, a fill of 0.4.
  EXPECT_EQ(screen->m_scoreUI->m_levelText->GetText(), "3");
  EXPECT_EQ(screen->m_scoreUI->m_countText->GetText(), "2/5");
  EXPECT_FLOAT_EQ(screen->m_scoreUI->m_progressSlider->FillAmount(), 0.4f);
  EXPECT_NE(screen->m_basicPieceUIs[0]->m_IconImg->GetSprite(), nullptr) << "the gold icon";

  Click(screen->m_basicPieceUIs[0]->m_rewardBtn);
  Frames(20);
  ASSERT_EQ(RecordingServer::Count("TakeSeasonPassReward"), 1);
  // The argument lists the basic scores, a bar, then the paid scores. Nothing follows the bar here
  // because no paid row was claimed.
  EXPECT_EQ(RecordingServer::calls.back().arg, "5|") << "only that row's score, though row 10 waits too";
  EXPECT_EQ(Basic(*screen), (std::vector<S>{S::Complete, S::Reward, S::Ing}));
  ASSERT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(Described(*RewardPopups()[0]), (std::vector<std::string>{"point 0 x100"}));
}

TEST_F(SeasonPass, ClaimAllSendsEveryReachedRowOfBothTracksAndShowsBasicThenPaid) {
  // Paid is claimed up to 5 and basic not at all. Claim-all therefore sends 5 and 10 for basic and
  // only 10 for paid, written as 5_10|10.
  User(12, 0, true, 5);
  PomeloSeasonPass_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->m_puchaseBtn->GetGameObject().ActiveSelf()) << "the paid pass is owned";
  EXPECT_EQ(Paid(*screen), (std::vector<S>{S::Complete, S::Reward, S::Ing}));
  Click(screen->m_getAllBtn);
  Frames(20);
  ASSERT_EQ(RecordingServer::Count("TakeSeasonPassReward"), 1);
  EXPECT_EQ(RecordingServer::calls.back().arg, "5_10|10");
  EXPECT_EQ(Basic(*screen), (std::vector<S>{S::Complete, S::Complete, S::Ing}));
  EXPECT_EQ(Paid(*screen), (std::vector<S>{S::Complete, S::Complete, S::Ing}));
  EXPECT_FALSE(screen->m_getAllBtn->IsInteractable());
  EXPECT_FALSE(screen->m_getAllActiveImg->GetGameObject().ActiveSelf());
  ASSERT_EQ(RewardPopups().size(), 1u);
  // The basic rows' gold and rubies, then the paid row's paper plane (the
  // popup shows free rubies first).
  EXPECT_EQ(Described(*RewardPopups()[0]), (std::vector<std::string>{"ruby 10", "point 0 x100", "point 3 x1"}));

  // Nothing left to claim: a second press sends nothing.
  Click(screen->m_getAllBtn);
  Frames(10);
  EXPECT_EQ(RecordingServer::Count("TakeSeasonPassReward"), 1);
}

TEST_F(SeasonPass, ARefusedClaimShowsTheSystemErrorAndChangesNothing) {
  User(12, 0, false, 0);
  PomeloSeasonPass_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  // Set after the screen has opened, so that the refusal falls on the claim.
  ShopServer::answers = {PomeloREQError::Unknown};
  Click(screen->m_getAllBtn);
  Frames(20);
  EXPECT_EQ(BoxTexts().size(), 1u);
  // The row stays claimable and the button stays active after the refusal, so the player can try
  // again.
  EXPECT_EQ(Basic(*screen), (std::vector<S>{S::Reward, S::Ing, S::Ing}));
  EXPECT_TRUE(screen->m_getAllBtn->IsInteractable());
  EXPECT_TRUE(RewardPopups().empty());
}

TEST_F(SeasonPass, AtTheLastRowThePanelShowsTheCompletedLook) {
  // 15 is exactly the last row's score and 40 lies far beyond it. Both have to stop at level 3
  // with a full bar; the usual sum would give level 4 with 0/5 for 15, and level 9 for 40.
  for (int score : {15, 40}) {
    SCOPED_TRACE(score);
    User(score, 15, false, 0);
    PomeloSeasonPass_UICtrl* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->m_scoreUI->m_lastBG->ActiveSelf());
    EXPECT_FALSE(screen->m_scoreUI->m_purchaseScoreBtn->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->m_scoreUI->m_levelText->GetText(), "3");
    EXPECT_EQ(screen->m_scoreUI->m_countText->GetText(), "5/5");
    EXPECT_FLOAT_EQ(screen->m_scoreUI->m_progressSlider->FillAmount(), 1.0f);
    // The first screen has to be gone before the loop opens the second, as Open accepts only a
    // single live screen.
    Click(screen->m_closeBtn);
    Frames(30);
    EXPECT_EQ(*m_closed, 1);
    EXPECT_TRUE(Alive<PomeloSeasonPass_UICtrl>().empty());
  }
}

TEST_F(SeasonPass, AScoreStepAtExactlyThePriceAsksFirstThenThePanelAdvances) {
  User(7, 5, false, 0);
  // One ruby below the price of 100, so the offer to buy rubies must come instead of the purchase
  // question.
  SetRubies(99);
  PomeloSeasonPass_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->m_scoreUI->m_purchaseScorePriceText->GetText(), "100");
  Click(screen->m_scoreUI->m_purchaseScoreBtn);
  Frames(5);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Not enough rubies. Buy rubies?"}));
  // Button 1 declines the offer, which leaves the season pass screen up for the second try.
  ASSERT_TRUE(PressBox("Not enough rubies. Buy rubies?", 1));
  Frames(5);

  SetRubies(60, 40);  // paid and free together make the price
  Click(screen->m_scoreUI->m_purchaseScoreBtn);
  Frames(5);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Buy one level for 100 rubies?"}));
  ASSERT_TRUE(PressBox("Buy one level for 100 rubies?", 0));
  Frames(20);
  EXPECT_EQ(RecordingServer::Count("PurchaseSeasonPassScore"), 1);
  // One step takes the score to the next row's score, from 7 to 10, and does not add a full 5
  // points.
  EXPECT_EQ(PomeloGame::SeasonPassInfo().m_score, 10);
  EXPECT_EQ(screen->m_scoreUI->m_levelText->GetText(), "3");
  // At 10 the second level is full, so the bar shows level 3 with nothing in it yet.
  EXPECT_EQ(screen->m_scoreUI->m_countText->GetText(), "0/5");
  EXPECT_EQ(Basic(*screen), (std::vector<S>{S::Complete, S::Reward, S::Ing})) << "row 10 is reached now";
  EXPECT_TRUE(screen->m_getAllBtn->IsInteractable());
}

TEST_F(SeasonPass, UnderAnHourLeftShowsOneHourAndTheEndClosesTheScreen) {
  // Half an hour is shown as 1 hour, so the label never reads 0 while the pass still runs. A score
  // of 3 lies below the first row, so nothing can be claimed.
  User(3, 0, false, 0, std::chrono::minutes(30));
  PomeloSeasonPass_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->m_remainDayText->GetText(), "1 hours left");
  EXPECT_EQ(Basic(*screen), (std::vector<S>{S::Ing, S::Ing, S::Ing}));
  EXPECT_FALSE(screen->m_getAllBtn->IsInteractable()) << "nothing reached";
  // The clock is set to the end stamp itself, so the pass counts as over from that very moment. No
  // button is pressed after this.
  m_runtime.Clock().SetUtcNow(PomeloGame::SeasonPassInfo().m_endStamp);
  Frames(120);
  EXPECT_EQ(*m_closed, 1) << "the pass ended: the screen closed by itself";
  EXPECT_TRUE(Alive<PomeloSeasonPass_UICtrl>().empty());
}

// The shipped pass goods sold for this table's pass, at $9.99 in the store.
class SeasonPassStore : public SeasonKit<ShopTest> {
 protected:
  // The order matters: both tables are rewritten before the boot loads them, and the store gets
  // its product before the purchasable list is requested, because that list is where the price
  // comes from.
  void SetUp() override {
    ShopTest::SetUp();
    WriteTable();
    const std::filesystem::path shopFile = m_content.Content() / "tables/preload/shop_table.json";
    nlohmann::json shop = nlohmann::json::parse(std::ifstream(shopFile));
    for (nlohmann::json& goods : shop["SeasonPassShopGoodsTbl"]) {
      // The goods have to name pass 7, the pass the player holds in these tests, or they would not
      // belong to the pass on the screen.
      if (goods["GoodsKind"] == 1) goods["SeasonPassUID"] = 7;
    }
    std::ofstream(shopFile) << shop.dump(1);
    // The product id is taken from the table itself, so the store's product and the goods row
    // cannot drift apart.
    platform::GameServiceStore::SetProducts({{shop["SeasonPassShopGoodsTbl"][0]["ProductID"], true, "$9.99"}});
    // A fatal failure inside a called function only leaves that function. The wrapper ends this
    // setup too, so the store is not asked after a failed boot.
    ASSERT_NO_FATAL_FAILURE(BootShop());
    bool listed = false;
    platform::StartRoutine(*PomeloIAP::FW(),
                           PomeloIAP::FW()->RequestItemListPurchasable([&listed](bool ok) { listed = ok; }));
    Frames(3);
    ASSERT_TRUE(listed);
  }
  // A receipt left unsettled would be handed in before the next test's purchase.
  void TearDown() override {
    // The base fixture is taken down first. The store's state is static and outlives the fixture,
    // so it has to be reset separately.
    SeasonKit<ShopTest>::TearDown();
    platform::GameServiceStore::Reset();
  }
};

// The paid pass is real money: its store price is asked about first, a No
// sends nothing to the store, a Yes buys it there and the store's receipt
// goes to the server.
TEST_F(SeasonPassStore, ThePaidPassAsksWithTheStoresPriceBeforeTheStoreSellsIt) {
  User(12, 0, false, 0);
  PomeloSeasonPass_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);

  // The store's counter is compared by its growth, so requests made before this point do not
  // matter.
  const int requests = platform::GameServiceStore::PurchaseRequests();
  Click(screen->m_puchaseBtn);
  Frames(5);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"That will be $9.99."}));
  // The screen must let go of its input lock while it waits for the answer; a lock held across the
  // question would keep its buttons from being pressed and the purchase would never go on.
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0) << "the question's buttons lie under a lock";
  ASSERT_TRUE(PressBox("That will be $9.99.", 1));
  Frames(10);
  EXPECT_EQ(platform::GameServiceStore::PurchaseRequests(), requests) << "a No reached the store";
  EXPECT_TRUE(screen->m_puchaseBtn->GetGameObject().ActiveSelf());

  Click(screen->m_puchaseBtn);
  Frames(5);
  // Button 0 is the Yes. One request to the store and one call to the server are expected from it,
  // after which the purchase button is hidden.
  ASSERT_TRUE(PressBox("That will be $9.99.", 0));
  Frames(40);
  EXPECT_EQ(platform::GameServiceStore::PurchaseRequests(), requests + 1);
  EXPECT_EQ(RecordingServer::Count("PurchaseSeasonPass"), 1) << "the store's receipt went to the server";
  EXPECT_FALSE(screen->m_puchaseBtn->GetGameObject().ActiveSelf()) << "the bought pass is offered again";
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
}

// Only the table is written here. The test calls BootDrawn itself, which keeps the table on disk
// before the boot.
class SeasonPassDrawn : public SeasonKit<ShopDrawn> {
 protected:
  void SetUp() override {
    ShopDrawn::SetUp();
    WriteTable();
  }
};

TEST_F(SeasonPassDrawn, TheStripIsDrawnAndARewardIsClaimedWithTheMouse) {
  BootDrawn();
  // Basic is claimed up to 5 and paid not at all, so the first paid row is the one on offer at a
  // score of 12.
  User(12, 5, true, 0);
  PomeloSeasonPass_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  Audit(screen->GetGameObject(), "season_pass");
  ClickAt(*screen->m_paidPieceUIs[0]->m_rewardBtn);
  ASSERT_EQ(RecordingServer::Count("TakeSeasonPassReward"), 1) << "the mouse reached the paid row";
  // The basic part before the bar is empty: a claim on one track must not carry rows of the other,
  // though the basic row at 10 waits too.
  EXPECT_EQ(RecordingServer::calls.back().arg, "|5");
  EXPECT_EQ(Paid(*screen), (std::vector<S>{S::Complete, S::Reward, S::Ing}));
  Draw("season_pass_claimed");
}

}  // namespace

// The town menu hides itself until the screen's close: a screen that never
// came must still report its close, or the menu stays hidden.
TEST_F(SeasonPass, AScreenWhoseTemplateIsMissingStillReportsItsCloseAndFreesTheInput) {
  User(12, 0, false, 0);
  // Removed after the boot, so the tables are loaded as usual and only the screen's own layout
  // fails to load when it is opened.
  std::filesystem::remove(m_content.Content() / "ui/shop/pf_season_pass.json");
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(*m_closed, 1);
  // Any input lock taken for the opening has to be released on this road as well, or the game
  // would stop taking input with no screen to close.
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
}

// The shipped pass has a step at every level of its bar: one bought level
// (the next step's score) moves the bar by one level, never two.
TEST(ShippedSeasonPass, HasAStepAtEveryLevelOfItsBar) {
  // Read from the source tree and not from a fixture's content folder, so this checks the shipped
  // table and not the one WriteTable makes.
  std::ifstream in(std::filesystem::path(POMELO_SOURCE_DIR) / "content/tables/remote/season_pass_table.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  // Parsed by the game's own table reader, so a shipped file that the game could not read fails
  // here with the reader's message.
  const std::optional<PersistentSeasonPassTable> table = ParseTable<PersistentSeasonPassTable>(text, &error);
  ASSERT_TRUE(table.has_value()) << error;
  ASSERT_FALSE(table->m_seasonPassTable.empty());
  for (const auto& pass : table->m_seasonPassTable) {
    const auto rows = table->GetSeasonPassRewardDatas(pass.m_uid);
    ASSERT_FALSE(rows.empty()) << pass.m_uid;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The bar holds 5 points a level, so the steps must be 5, 10, 15 and so on without a gap.
      // With steps at 5 and 15, one purchase made at 5 would jump to 15 and move the bar two
      // levels.
      EXPECT_EQ(rows[i].m_score, PomeloSeasonPass_UICtrl::kFillCount * static_cast<int>(i + 1))
          << "pass " << pass.m_uid << ", step " << i;
    }
  }
}
