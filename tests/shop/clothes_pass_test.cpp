// The clothes pass screen and its reward track over the shipped layout: the
// tab it opens on, the track's states and claims, the score purchase, the
// remaining time and the close; and the pass event popup's dates.
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "tests/shop/shop_fixture.h"

namespace {

using namespace shop_test;
using S = shop_rules::PassRowState;

class ClothesPass : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    // Group 3 has passes for the first, second and third assistants; the
    // third's rows are at 5, 10, 15 and 20.
    nlohmann::json rows = nlohmann::json::array();
    // Each row pays 100 gold per point of its score: 500, 1,000, 1,500 and 2,000. The different
    // amounts show which rows a claim has included.
    for (int score : {5, 10, 15, 20}) {
      rows.push_back({{"m_uid", 33}, {"m_score", score}, {"m_item", {{"UID", 0}, {"Count", 0}}},
                      {"m_point", {{"Kind", 0}, {"Count", 100 * score}}}, {"m_freeRuby", 0}});
    }
    // Pass 31 has a single row, which pays rubies instead of gold.
    rows.push_back({{"m_uid", 31}, {"m_score", 5}, {"m_item", {{"UID", 0}, {"Count", 0}}},
                    {"m_point", {{"Kind", 20}, {"Count", 0}}}, {"m_freeRuby", 30}});
    // Pass 41 belongs to group 4 while the player is in group 3, so the fourth assistant has no
    // pass on the screen and its tab is locked.
    const nlohmann::json table = {
        {"m_seasonPassTable", {{{"m_uid", 7}, {"m_start", "3/1/2024 3:00:00 PM"}, {"m_end", "3/31/2024 3:00:00 PM"}}}},
        {"m_seasonPassRewardTable", nlohmann::json::array()},
        {"m_clothesPassScheduleTable", {{{"m_groupID", 3}, {"m_start", "1/1/2024 12:00:00 AM"},
                                         {"m_end", "12/31/2099 11:59:59 PM"}}}},
        {"m_clothesPassTable",
         {{{"m_groupID", 3}, {"m_uid", 31}, {"m_name", "#ID_CLOTHES_PASS_11_NAME"}, {"m_assistant", 0}, {"m_skinType", 1}},
          {{"m_groupID", 3}, {"m_uid", 32}, {"m_name", "#ID_CLOTHES_PASS_12_NAME"}, {"m_assistant", 1}, {"m_skinType", 2}},
          {{"m_groupID", 3}, {"m_uid", 33}, {"m_name", "#ID_CLOTHES_PASS_12_NAME"}, {"m_assistant", 2}, {"m_skinType", 0}},
          {{"m_groupID", 4}, {"m_uid", 41}, {"m_name", "#ID_CLOTHES_PASS_12_NAME"}, {"m_assistant", 3}, {"m_skinType", 0}}}},
        {"m_clothesPassRewardTable", rows}};
    // The table replaces the one in the test's content folder and has to be written before
    // BootShop loads it.
    std::ofstream(m_content.Content() / "tables/remote/season_pass_table.json") << table.dump(1);
    BootShop();
  }
  // `claimed` is the score of the last row taken: 5 means that the row at 5 is done, and -1 that
  // nothing has been claimed yet.
  void User(std::uint32_t owned, int score, int claimed, std::set<std::uint32_t> complete = {}) {
    CClothesPassInfo info;
    info.m_groupID = 3;
    // 53 hours are two days and five hours, which the screen shows as "2 days left": the remainder
    // is dropped.
    info.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(53);
    info.m_uid = owned;
    info.m_score = score;
    info.m_basicScore = claimed;
    info.m_completePassUIDs = std::move(complete);
    Game().SetClothesPassInfo(info);
  }
  // Opens the town's version and returns the one screen alive. The close counter is shared with
  // the callback, so it stays valid however long the callback is kept, and each call starts a new
  // one.
  PomeloClothesPass_UICtrl& Open() {
    auto closed = std::make_shared<int>(0);
    m_closed = closed;
    platform::StartRoutine(*PomeloRPC::FW(),
                           PomeloSeasonPassUI::OpenTownClothesPassUI([closed] { ++*closed; }, {}, {}, {}));
    Frames(60);
    auto screens = Alive<PomeloClothesPass_UICtrl>();
    EXPECT_EQ(screens.size(), 1u);
    return *screens.front();
  }
  // The track holds more pieces than the pass has rows, so the caller says how many to read from
  // the front.
  static std::vector<S> States(const PomeloClothesPassInfo_UICtrl& track, std::size_t n) {
    std::vector<S> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(track.m_basicPieceUIs[i]->GetState());
    return out;
  }
  // The index is read at the time of the call, so a test that changes tabs has to fetch the track
  // again.
  PomeloClothesPassInfo_UICtrl& Track(PomeloClothesPass_UICtrl& screen) {
    return *screen.m_infoUIs[static_cast<std::size_t>(screen.InfoIdx())];
  }
  std::shared_ptr<int> m_closed;
};

TEST_F(ClothesPass, OpensOnTheOwnedPassAndShowsItsTrack) {
  User(33, 12, 5);
  PomeloClothesPass_UICtrl& screen = Open();
  EXPECT_EQ(screen.CharIdx(), 2) << "the third tab holds the owned pass";
  EXPECT_EQ(screen.InfoIdx(), 2);
  EXPECT_FALSE(screen.m_charTabUIs[2]->m_inactiveImg->GetGameObject().ActiveSelf());
  EXPECT_TRUE(screen.m_charTabUIs[3]->m_lockImg->GetGameObject().ActiveSelf()) << "no pass of that assistant";
  PomeloClothesPassInfo_UICtrl& track = Track(screen);
  // With score 12 and the row at 5 claimed, the row at 10 is the one to take, and those at 15 and
  // 20 are not reached.
  EXPECT_EQ(States(track, 4), (std::vector<S>{S::Complete, S::Reward, S::Ing, S::Ing}));
  EXPECT_FALSE(track.m_basicPieceUIs[4]->GetGameObject().ActiveSelf()) << "pieces beyond the rows hide";
  // This text counts the rows reached, not points: 12 passes the rows at 5 and 10.
  EXPECT_EQ(track.m_purchaseTargetScoreText->GetText(), "2");
  EXPECT_TRUE(track.m_purchaseScoreBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(track.m_getAllBtn->GetGameObject().ActiveSelf());
  EXPECT_EQ(track.m_linePieceUIs[1]->m_scoreText->GetText(), "2");
  EXPECT_EQ(screen.m_remainDayText->GetText(), "2 days left");
}

TEST_F(ClothesPass, GetAllRightAfterThePurchaseClaimsEveryRowAndCompletesThePass) {
  // Score 20 reaches the last row and nothing is claimed, so there is no more score to buy and all
  // four rows are due.
  User(33, 20, -1);
  PomeloClothesPass_UICtrl& screen = Open();
  PomeloClothesPassInfo_UICtrl& track = Track(screen);
  // Only the first unclaimed row is marked Reward. The other three show Ing although the score has
  // reached them, yet the button below claims them as well.
  EXPECT_EQ(States(track, 4), (std::vector<S>{S::Reward, S::Ing, S::Ing, S::Ing}));
  EXPECT_FALSE(track.m_purchaseScoreBtn->GetGameObject().ActiveSelf());
  EXPECT_EQ(track.m_purchaseTargetScoreText->GetText(), "4");
  Click(track.m_getAllBtn);
  Frames(30);
  // All four rows go in one request, which lists their scores in ascending order.
  ASSERT_EQ(RecordingServer::Count("TakeClothesPassReward"), 1);
  EXPECT_EQ(RecordingServer::calls.back().arg, "5,10,15,20");
  EXPECT_EQ(States(track, 4), (std::vector<S>{S::Complete, S::Complete, S::Complete, S::Complete}));
  EXPECT_TRUE(track.m_completePanel->ActiveSelf());
  EXPECT_FALSE(track.m_ingPanel->ActiveSelf());
  EXPECT_TRUE(screen.m_charTabUIs[2]->m_completeImg->GetGameObject().ActiveSelf());
  ASSERT_EQ(RewardPopups().size(), 1u);
  // 500 + 1,000 + 1,500 + 2,000 = 5,000, merged into one entry because all four rows pay the same
  // kind of point.
  EXPECT_EQ(Described(*RewardPopups()[0]), (std::vector<std::string>{"point 0 x5000"})) << "every row's gold, summed";
}

TEST_F(ClothesPass, TabsOfOtherPassesShowThePurchasePanelAndLockedTabsStayPut) {
  User(33, 12, 5);
  PomeloClothesPass_UICtrl& screen = Open();
  Click(screen.m_charTabUIs[3]->m_selectBtn);
  Frames(3);
  EXPECT_EQ(screen.CharIdx(), 2) << "a tab without a pass cannot be chosen";
  Click(screen.m_charTabUIs[0]->m_selectBtn);
  Frames(3);
  EXPECT_EQ(screen.CharIdx(), 0);
  // Fetched after the tab change, so this is the track of the first assistant and no longer the
  // one the screen opened with.
  PomeloClothesPassInfo_UICtrl& track = Track(screen);
  EXPECT_EQ(track.CurUID(), 31u);
  EXPECT_TRUE(track.m_puchasePanel->ActiveSelf());
  // Pass 31 is not the one owned, so the score of 12 does not count for it: no number is shown and
  // its row at 5 stays Ing.
  EXPECT_EQ(track.m_purchaseTargetScoreText->GetText(), "");
  EXPECT_EQ(States(track, 1), (std::vector<S>{S::Ing}));
  EXPECT_FALSE(track.m_linePieceUIs[0]->m_mainImg->GetGameObject().ActiveSelf());
  EXPECT_FALSE(screen.m_infoUIs[2]->GetGameObject().ActiveSelf());
}

TEST_F(ClothesPass, BuyingScoreAsksFirstAndTooFewRubiesOffersTheRubyShop) {
  User(33, 12, 5);
  PomeloClothesPass_UICtrl& screen = Open();
  PomeloClothesPassInfo_UICtrl& track = Track(screen);
  SetRubies(0);
  Click(track.m_purchaseScoreBtn);
  Frames(5);
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"Not enough rubies. Buy rubies?"}));
  // The second button declines, and no request may have gone out.
  PressBox("Not enough rubies. Buy rubies?", 1);
  EXPECT_EQ(RecordingServer::Count("PurchaseClothesPassScore"), 0);
  SetRubies(500);
  Click(track.m_purchaseScoreBtn);
  Frames(5);
  ASSERT_EQ(BoxTexts().size(), 1u);
  // The confirmation is pressed by whatever text it shows; its first button sends the purchase.
  PressBox(BoxTexts().front(), 0);
  Frames(10);
  EXPECT_EQ(RecordingServer::Count("PurchaseClothesPassScore"), 1);
  EXPECT_EQ(track.m_purchaseTargetScoreText->GetText(), "3") << "score 17 reaches the third row";
  // The third row is now reached but still shows Ing, because the row at 10 before it has not been
  // claimed.
  EXPECT_EQ(States(track, 4), (std::vector<S>{S::Complete, S::Reward, S::Ing, S::Ing}));
}

TEST_F(ClothesPass, ThePassClosesItselfAtItsEndAndRunsTheCloseCallback) {
  User(33, 12, 5);
  PomeloClothesPass_UICtrl& screen = Open();
  const platform::Ref<PomeloClothesPass_UICtrl> kept(&screen);
  // A copy taken while the pass still runs; further down it is reused with only its end changed.
  CClothesPassInfo info = PomeloGame::ClothesPassInfo();
  EXPECT_EQ(*m_closed, 0);
  Click(screen.m_closeBtn);
  Frames(40);
  EXPECT_EQ(pomelo_screen::Live(kept), nullptr);
  EXPECT_EQ(*m_closed, 1);
  // The end lies one second in the past, so the group is over before its screen opens.
  info.m_endStamp = CPomeloHelper::UtcNow() - std::chrono::seconds(1);
  Game().SetClothesPassInfo(info);
  platform::StartRoutine(*PomeloRPC::FW(), PomeloSeasonPassUI::OpenTownClothesPassUI({}, {}, {}, {}));
  // This is twice the wait used in Open, enough for the screen to appear, notice the end and close
  // again.
  Frames(120);
  EXPECT_TRUE(Alive<PomeloClothesPass_UICtrl>().empty()) << "a group already over closes at the first tick";
}

// The popup reads the season pass from the same table, so the fixture is reused under a name of
// its own.
class PassEventPopup : public ClothesPass {};

TEST_F(PassEventPopup, ShowsTheRunningSeasonPassInLocalTime) {
  ::setenv("TZ", "Asia/Tokyo", 1);
  ::tzset();
  CSeasonPassInfo season;
  season.m_uid = 7;
  Game().SetSeasonPassInfo(season);
  auto closed = std::make_shared<int>(0);
  platform::StartRoutine(*PomeloRPC::FW(), PomeloSeasonPassUI::OpenEventPopupUI([closed] { ++*closed; }));
  Frames(40);
  auto popups = Alive<PomeloPassEventPopup_UICtrl>();
  ASSERT_EQ(popups.size(), 1u);
  // The table's times are UTC and Tokyo is nine hours ahead, so 3 PM becomes midnight of the next
  // day. The start moves from 3/1 to 3/2, and the end even changes month, from 3/31 to 4/1.
  EXPECT_EQ(popups[0]->m_dateTimeText->GetText(), "3/2/2024 12:00:00 AM to 4/1/2024 12:00:00 AM");
  Click(popups[0]->m_closeBtn);
  Frames(40);
  EXPECT_EQ(*closed, 1);
  EXPECT_TRUE(Alive<PomeloPassEventPopup_UICtrl>().empty());
  // The table knows only season pass 7. With 99 the popup must still open, with its date text left
  // empty.
  season.m_uid = 99;
  Game().SetSeasonPassInfo(season);
  platform::StartRoutine(*PomeloRPC::FW(), PomeloSeasonPassUI::OpenEventPopupUI({}));
  Frames(40);
  popups = Alive<PomeloPassEventPopup_UICtrl>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->m_dateTimeText->GetText(), "") << "a pass not in the table shows no dates";
  ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
