// The stage road end to end, headless, over the shipped content and a fresh
// data folder: an account is made through the title, then the first three
// regular stages are started on the offline server, loaded through the
// match loader, played by taking the hint search's move each turn, reported
// and left for the town; after a restart the progress is in the database
// and on the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/heart_mgr.h"
#include "tests/app/quiet_log.h"
#include "tests/app/road_fixture.h"
#include "town/world/town_menu.h"

namespace {

// Tries at a stage before the road gives up on it.
constexpr int kAttempts = 30;

class StageRoad : public stage_road::CRoadTest {
 protected:
  StageRoad() : CRoadTest("pomelo_stage_road") {}
};

}  // namespace

TEST_F(StageRoad, ThreeStagesClearedFromAFreshFolderAreFoundAfterARestart) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_EQ(PomeloGame::MyUserInfo().MatchStage, 0);
  const std::uint32_t goldBefore = PomeloGame::MyPoints().Get(PointKind::GOLD);

  // The road's player only plays the hint it is shown, and the boards a
  // stage deals depend on what was drawn before it, so a stage can take it
  // several tries: a lost try is played again once a heart shows, as a
  // player waits for one.
  const std::uint32_t maxHearts = PomeloGame::MyPoints().Get(PointKind::HEART);
  ASSERT_EQ(maxHearts, 5u) << "a new account starts with its hearts full";
  const auto began = road.runtime->Clock().UtcNow();
  int fails = 0;
  int charged = 0;
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    bool cleared = false;
    for (int attempt = 0; attempt < kAttempts && !cleared; ++attempt) {
      ASSERT_TRUE(road.WaitForAHeart()) << "no heart ever charged";
      const int before = static_cast<int>(PomeloGame::MyPoints().Get(PointKind::HEART));
      std::string why;
      cleared = road.PlayStage(index, &why);
      ASSERT_TRUE(why.empty()) << why;
      ASSERT_TRUE(road.Report(index, cleared)) << "attempt " << attempt;
      fails += cleared ? 0 : 1;
      // A cleared stage costs no heart; a lost one keeps the heart it took.
      // A heart may have charged meanwhile, never past the most there are.
      const int after = static_cast<int>(PomeloGame::MyPoints().Get(PointKind::HEART));
      const int change = after - before + (cleared ? 0 : 1);
      ASSERT_TRUE(change == 0 || (change == 1 && after <= static_cast<int>(maxHearts)))
          << (cleared ? "won" : "lost") << " on attempt " << attempt << ": " << before << " hearts, then " << after;
      charged += change;
    }
    ASSERT_TRUE(cleared) << "never cleared";
  }
  // Three stages cleared: the fourth is the stage reached.
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 3);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::STORY), 3u);
  const std::uint32_t gold = PomeloGame::MyPoints().Get(PointKind::GOLD);
  EXPECT_GT(gold, goldBefore + 3u * 10u);
  const std::uint32_t hearts = PomeloGame::MyPoints().Get(PointKind::HEART);
  EXPECT_EQ(hearts, maxHearts - static_cast<std::uint32_t>(fails) + static_cast<std::uint32_t>(charged))
      << fails << " fails";
  // No more charges than the time passed holds.
  const auto charge = std::chrono::seconds(PomeloGame::SharedData() != nullptr ? PomeloGame::SharedData()->CHARGE_RATE
                                                                                : PomeloSharedData{}.CHARGE_RATE);
  EXPECT_LE(charged, (road.runtime->Clock().UtcNow() - began) / charge + 1) << charged << " hearts charged";

  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown(nullptr), "");
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 3);
  EXPECT_EQ(PomeloGame::MyUserInfo().Nickname, "Mina");
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), gold);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::STORY), 3u);
  // The boot scene's heart manager took the login's hearts and stamp.
  ASSERT_TRUE(HeartMgr::__IsExist());
  EXPECT_TRUE(HeartMgr::FW()->IsInitialized());
  EXPECT_EQ(HeartMgr::FW()->IsCharging(), hearts < maxHearts);

  const nlohmann::json db = Database();
  EXPECT_EQ(db["userInfo"]["MatchStage"], 3);
  EXPECT_EQ(db["userInfo"]["RecvRewardMatchStage"], 3);
  EXPECT_EQ(db["userInfo"]["Points"][0], gold);
  EXPECT_EQ(db["userInfo"]["Points"][2], 3);
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
}

// The first stage from the game root through its own screens: lost with
// one turn (the fail screen's give-up reports and leads to the town), then
// won (the result screen's Town leads to the town, the clear reported once).
TEST_F(StageRoad, TheFirstStageLostThenWonThroughItsOwnScreens) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  const std::uint32_t hearts = PomeloGame::MyPoints().Get(PointKind::HEART);
  std::string why;
  EXPECT_FALSE(road.PlayStage(0, &why, 1));
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_NE(MatchRegularView_Basic_Main::Ext()->FailUI(), nullptr);
  EXPECT_TRUE(MatchRegularView_Basic_Main::Ext()->FailUI()->GetGameObject().ActiveSelf()) << "the fail screen shows";
  ASSERT_TRUE(road.Report(0, false));
  ASSERT_NE(road.Find<TownLogic>(), nullptr);
  const std::vector<std::string>& steps = road.Find<TownLogic>()->Steps();
  EXPECT_NE(std::find(steps.begin(), steps.end(), "CashPackage"), steps.end())
      << "the town entry after the first failed stage promotes the novice package";
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 0);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::HEART), hearts - 1) << "a failed stage keeps its heart";

  bool cleared = false;
  for (int attempt = 0; attempt < 4 && !cleared; ++attempt) {
    cleared = road.PlayStage(0, &why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(road.Report(0, cleared));
  }
  ASSERT_TRUE(cleared);
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 1);
  EXPECT_EQ(PomeloGame::MyUserInfo().CompletedMatchStage, 0);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::STORY), 1u) << "the clear was reported once";
}

// The first ten stages of the ladder in order on one data folder: each won
// stage opens the next, the town's stage button names the stage reached, and
// the attendance, which opens at the ninth, shows its calendar in the town.
// A lost attempt is played again, once a heart shows (the player waits for
// one when the losses took them all). With `quiet`, nothing may be logged as
// a warning or an error on the way but the lines it lists with their reasons.
namespace {

void PlayTheFirstTenStages(stage_road::CStageRoad& road, road_log::CQuietLog* quiet) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  if (quiet != nullptr) quiet->ExpectQuiet("the way to the town");
  for (int index = 0; index < 10; ++index) {
    SCOPED_TRACE(index);
    ASSERT_EQ(PomeloGame::MyUserInfo().MatchStage, index);
    TownMenu_UICtrl* menu = road.Find<TownMenu_UICtrl>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->StageText.Get(), nullptr);
    EXPECT_EQ(menu->StageText->GetText(), "Stage " + std::to_string(index + 1));
    // The road's player only plays the hint it is shown, far weaker than
    // the level check's player, so a stage the ladder tunes to be won three
    // times in four can take it many tries, more on some runs than others.
    bool cleared = false;
    for (int attempt = 0; attempt < kAttempts && !cleared; ++attempt) {
      ASSERT_TRUE(road.WaitForAHeart()) << "no heart ever charged";
      std::string why;
      cleared = road.PlayStage(index, &why);
      ASSERT_TRUE(why.empty()) << why;
      const bool reported = road.Report(index, cleared);
      if (!reported) {
        std::string steps;
        if (TownLogic* town = road.Find<TownLogic>()) {
          for (const std::string& step : town->Steps()) steps += " " + step;
        }
        std::string roots;
        road.runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
          if (root.ActiveInHierarchy()) roots += " " + root.Name();
        });
        FAIL() << (cleared ? "won" : "lost") << " on attempt " << attempt << "; the town's steps:" << steps
               << "; the scenes' active roots:" << roots;
      }
    }
    ASSERT_TRUE(cleared) << "never cleared";
    if (quiet != nullptr) quiet->ExpectQuiet("stage " + std::to_string(index + 1));
  }
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 10);
  EXPECT_GE(road.attendanceClosed, 1) << "the ninth stage cleared opens the attendance, which the town shows";
  TownMenu_UICtrl* menu = road.Find<TownMenu_UICtrl>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->StageText->GetText(), "Stage 11");
}

}  // namespace

TEST_F(StageRoad, TheFirstTenStagesWonInOrderEachOpenTheNext) { PlayTheFirstTenStages(road, nullptr); }

// The same road, its log captured: nothing on it is provoked on purpose.
namespace {
const std::vector<road_log::Provoked> kTenStagesProvoked = {};
}  // namespace

TEST_F(StageRoad, TheFirstTenStagesLogNoWarningOrError) {
  road_log::CQuietLog quiet(kTenStagesProvoked);
  PlayTheFirstTenStages(road, &quiet);
}
