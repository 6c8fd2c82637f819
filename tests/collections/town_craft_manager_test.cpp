// The craft manager in a town over a recording server: the clock watch from
// a recorded craft, start, collect and finish-now with their failures, the
// red dot, the news card once per slot, the missions' start count, and the
// bookmarks.
#include <gtest/gtest.h>

#include "collections/craft/town_craft_manager.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/red_dot.h"
#include "game/shell/user_activity_trigger.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/town_news.h"

namespace {

using namespace std::chrono_literals;

// Answers the three craft operations as the server does, or with `error`.
class CraftServer final : public town_test::TownServer {
 public:
  // Static, so a test can change the answer without holding the server object. It outlives a
  // single test, hence SetUp puts it back to NONE before booting.
  static inline PomeloREQError error = PomeloREQError::NONE;
  platform::Routine StartCraft(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"StartCraft", std::to_string(slotUID)});
    co_yield platform::WaitNextFrame{};
    // The record is written before the callback runs, so whoever is answered already finds the new
    // slot and an end ten seconds ahead. On an error the old record stays untouched.
    if (error == PomeloREQError::NONE) PomeloGame::MyCraftInfo() = {slotUID, CPomeloHelper::UtcNow() + 10s};
    if (cb) cb(error);
  }
  platform::Routine CraftImmediate(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"CraftImmediate", std::to_string(slotUID)});
    co_yield platform::WaitNextFrame{};
    // Only the end stamp moves, to the earliest time there is. The slot stays, so the record reads
    // as a finished craft and not as none.
    if (error == PomeloREQError::NONE) PomeloGame::MyCraftInfo().EndStamp = platform::kMinStamp;
    if (cb) cb(error);
  }
  platform::Routine CraftReward(std::uint32_t slotUID, VoidDelegate<CRewardInfo, PomeloREQError> cb) override {
    calls.push_back({"CraftReward", std::to_string(slotUID)});
    co_yield platform::WaitNextFrame{};
    CRewardInfo reward;
    if (error == PomeloREQError::NONE) {
      // Collecting empties the whole record before the answer, so the manager finds no craft once
      // it is told of the reward.
      PomeloGame::MyCraftInfo() = {};
      reward.m_freeRuby = 7;
    }
    if (cb) cb(reward, error);
  }
};

// Fixture with a booted framework, a town and a counter of craft starts. The manager itself is not
// made here, because each test first sets up the recorded craft that the manager is to find.
class CraftManager : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    CraftServer::error = PomeloREQError::NONE;
    BootFramework<CraftServer>();
    MakeTown();
    // The delegate captures this fixture while the trigger is reached through static calls, so
    // TearDown must take it out again. It is kept as a member so that both calls get the same one.
    starts = [this] { ++started; };
    CPomeloUserActivityTrigger::__Add(UserActivityIDs::StartCraft, starts);
    CPomeloRedDot::__Simple().Clear();
  }
  void TearDown() override {
    CPomeloUserActivityTrigger::__Remove(UserActivityIDs::StartCraft, starts);
    TownTest::TearDown();
  }
  // Adds a manager to the town's object and runs one frame so that it starts. MyCraftInfo must be
  // set before the call for the start to see it. Tests that call this again destroy the earlier
  // manager first.
  TownCraftManager& Manager() {
    TownCraftManager& m = world().AddComponent<TownCraftManager>(Town().GetGameObject());
    Frames(1);
    return m;
  }
  static bool Dot() { return CPomeloRedDot::__Simple().Has(RedDotSimplePos::Craft); }
  // A refused request holds its answer back until this box is pressed. A failed ASSERT here leaves
  // only this helper, and the calling test goes on.
  void Confirm() {
    ASSERT_TRUE(game_framework::Press(m_runtime, game_framework::BoxKind::Message));
    Frames(2);
  }

  int started = 0;
  VoidDelegate<> starts;
};

TEST_F(CraftManager, ARecordedCraftIsWatchedFromTheStartAndAPastOneIsCompleteAtOnce) {
  struct Case {
    std::uint32_t slot;
    std::chrono::seconds left;
    CraftState state;
    bool dot;
  };
  // Slot 0 means no craft, whatever its stamp says. Slot 5 ended three seconds ago, and slot 6
  // ends at this very moment, which already counts as over. Only slot 7, with 30 seconds left, has
  // a running timer and no dot yet.
  for (const Case& c : std::vector<Case>{{0, 0s, CraftState::None, false},
                                         {5, -3s, CraftState::Complete, true},
                                         {6, 0s, CraftState::Complete, true},
                                         {7, 30s, CraftState::Ing, false}}) {
    SCOPED_TRACE(c.slot);
    // The dot is shared by all rounds. Left on by slot 6, it would make slot 7, which expects
    // none, fail.
    CPomeloRedDot::__Simple().Clear();
    PomeloGame::MyCraftInfo() = {c.slot, CPomeloHelper::UtcNow() + c.left};
    TownCraftManager& m = Manager();
    EXPECT_EQ(m.GetCraftState(), c.state);
    EXPECT_EQ(Dot(), c.dot);
    EXPECT_EQ(m.IsTiming(), c.state == CraftState::Ing);
    world().Destroy(m);
    Frames(1);
  }
}

TEST_F(CraftManager, AStartedCraftCountsOnceAndCompletesWithinASecondOfItsEnd) {
  TownCraftManager& m = Manager();
  bool answered = false;
  m.StartCraft(3, [&](bool ok) { answered = ok; });
  // The server waits a frame before it answers, so the callback cannot have run right after the
  // call.
  Frames(3);
  ASSERT_TRUE(answered);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(m.GetCraftState(), CraftState::Ing);
  // The craft ends ten seconds after the server stored it, some frames ago, so ten seconds from
  // now is at or past that end. Setting the clock runs nothing by itself; the frames after it let
  // the watch notice.
  m_runtime.Clock().SetUtcNow(CPomeloHelper::UtcNow() + 10s);
  Frames(65);
  EXPECT_EQ(m.GetCraftState(), CraftState::Complete);
  EXPECT_TRUE(Dot());

  CRewardInfo got;
  m.CraftReward(3, [&](CRewardInfo r, bool ok) {
    if (ok) got = r;
  });
  Frames(3);
  // The server's 7 arrives only if the reward is passed through with ok set; otherwise got keeps
  // its default.
  EXPECT_EQ(got.m_freeRuby, 7u);
  EXPECT_EQ(m.GetCraftState(), CraftState::None);
  EXPECT_FALSE(Dot());
}

TEST_F(CraftManager, RefusedRequestsAnswerOnlyAfterTheirBoxAndChangeNothing) {
  // A running craft with a minute left, which both refusals below must leave as it is.
  PomeloGame::MyCraftInfo() = {4, CPomeloHelper::UtcNow() + 60s};
  TownCraftManager& m = Manager();
  CraftServer::error = PomeloREQError::Unknown;
  std::vector<std::string> answers;
  m.StartCraft(9, [&](bool ok) { answers.push_back(ok ? "start yes" : "start no"); });
  Frames(3);
  EXPECT_TRUE(answers.empty()) << "the box is up first";
  Confirm();
  m.CraftImmediate(4, [&](bool ok) { answers.push_back(ok ? "now yes" : "now no"); });
  Frames(3);
  EXPECT_TRUE(m.IsTiming()) << "a refused finish-now keeps the old timer";
  Confirm();
  EXPECT_EQ(answers, (std::vector<std::string>{"start no", "now no"}));
  // Starts are counted on acceptance, not on request.
  EXPECT_EQ(started, 0);
  EXPECT_EQ(m.GetCraftState(), CraftState::Ing);

  CraftServer::error = PomeloREQError::NONE;
  // Accepted this time: the server moves the end stamp back, so the craft is complete although the
  // clock never reached its 60 seconds.
  m.CraftImmediate(4, [&](bool ok) { answers.push_back(ok ? "now yes" : "now no"); });
  Frames(3);
  EXPECT_EQ(answers.back(), "now yes");
  EXPECT_EQ(m.GetCraftState(), CraftState::Complete);
  EXPECT_TRUE(Dot());
}

TEST_F(CraftManager, AFinishedCraftQueuesOneNewsCardWhichAnotherFinishKeepsAndAShownOneNeverReturns) {
  // The news manager gets its frame first, so it is there to take the card when the craft manager
  // starts on a craft already over.
  TownNewsManager& news = world().AddComponent<TownNewsManager>(Town().GetGameObject());
  Frames(1);
  PomeloGame::MyCraftInfo() = {5, CPomeloHelper::UtcNow() - 1s};
  TownCraftManager& m = Manager();
  EXPECT_EQ(news.QueuedCount(IssueType::CRAFT), 1u);
  EXPECT_TRUE(news.IsQueued(IssueType::CRAFT, 5));
  // Watched again while its card still waits (the town entered anew).
  m.StartCrafting();
  Frames(1);
  EXPECT_EQ(news.QueuedCount(IssueType::CRAFT), 1u);
  EXPECT_TRUE(news.IsQueued(IssueType::CRAFT, 5));
  // A slot whose card has been shown gets none.
  world().Destroy(m);
  Frames(1);
  // The first card would still be counted. With the queue emptied, the 0 below speaks for the
  // second manager alone.
  news.CancelNews();
  PomeloGame::FW()->SetupSaveGame("craft-player");
  PomeloGame::FW()->SetIssueCraftSlotUIDs(std::vector<std::uint32_t>{5});
  Manager();
  EXPECT_EQ(news.QueuedCount(IssueType::CRAFT), 0u);
}

TEST_F(CraftManager, BookmarksAreKeptOnceSurviveARestartAndRemovingAnAbsentOneChangesNothing) {
  PomeloGame::FW()->SetupSaveGame("craft-player");
  EXPECT_FALSE(TownCraftManager::HasBookmark(11));
  TownCraftManager::RemoveBookmark(11);
  // No value, rather than an empty list: removing from a list never written must not create one.
  EXPECT_FALSE(PomeloGame::FW()->CraftBookmarks().has_value());
  TownCraftManager::AddBookmark(11);
  TownCraftManager::AddBookmark(11);
  TownCraftManager::AddBookmark(12);
  // 11 was added twice and is held once, and the order of adding is kept.
  EXPECT_EQ(PomeloGame::FW()->CraftBookmarks(), (std::vector<std::uint32_t>{11, 12}));
  TownCraftManager::RemoveBookmark(11);
  TownCraftManager::RemoveBookmark(13);
  EXPECT_EQ(PomeloGame::FW()->CraftBookmarks(), (std::vector<std::uint32_t>{12}));
  // Read back from the file, as the next run does.
  PomeloGame::FW()->SetupSaveGame("craft-player");
  EXPECT_TRUE(TownCraftManager::HasBookmark(12));
  EXPECT_FALSE(TownCraftManager::HasBookmark(11));
}

}  // namespace
