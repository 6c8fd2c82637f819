// The stage road end to end, headless, over the shipped content and a fresh
// data folder: an account is made through the title, then the first three
// regular stages are started on the offline server, loaded through the
// match loader, played by taking the hint search's move each turn, reported
// and left for the town; after a restart the progress is in the database
// and on the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/heart_mgr.h"
#include "match/logic/pomelo_unit_res.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/app/quiet_log.h"
#include "tests/app/road_fixture.h"
#include "town/world/town_menu.h"

namespace {

class StageRoad : public stage_road::CRoadTest {
 protected:
  StageRoad() : CRoadTest("pomelo_stage_road") {}
};

// The bricks' pools as the town holds them between stages: made, waiting,
// and the agent that owns them in the persistent scene.
struct BrickPools {
  pomelo_stage::BrickPoolCounts counts;
  platform::Ref<platform::GameObject> agent;
};

BrickPools KeptBricks(const platform::World& world) {
  return BrickPools{pomelo_stage::CountBrickPools(),
                    world.FindRootObject(platform::kPersistentScene, "_PoolBrickAgent")};
}

}  // namespace

TEST_F(StageRoad, ThreeStagesClearedFromAFreshFolderAreFoundAfterARestart) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_EQ(PomeloGame::MyUserInfo().MatchStage, 0);
  const std::uint32_t goldBefore = PomeloGame::MyPoints().Get(PointKind::GOLD);

  // Each stage is played from the seed the hint player wins it from: a
  // cleared stage costs no heart, so the hearts stay full.
  const std::uint32_t maxHearts = PomeloGame::MyPoints().Get(PointKind::HEART);
  ASSERT_EQ(maxHearts, 5u) << "a new account starts with its hearts full";
  std::vector<BrickPools> kept;
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    std::string why;
    const bool cleared = road.PlayStage(index, &why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(cleared) << "lost from its winning seed " << stage_road::WinningSeed(index);
    ASSERT_TRUE(road.Report(index, cleared));
    EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::HEART), maxHearts);
    // Back in the town, the stage's bricks wait in their pools for the
    // next stage: every one handed back, none on show.
    kept.push_back(KeptBricks(road.runtime->GetWorld()));
    EXPECT_TRUE(PomeloUnitRes::Brick().IsKept());
    EXPECT_GT(kept.back().counts.bricksMade, 0u);
    EXPECT_EQ(kept.back().counts.bricksWaiting, kept.back().counts.bricksMade);
    ASSERT_NE(kept.back().agent.Get(), nullptr);
    EXPECT_FALSE(kept.back().agent->ActiveSelf() && !kept.back().agent->GetComponentsInChildren<MatchBrick>(false).empty())
        << "a brick shows in the town";
  }
  // The later stages took the first stage's bricks: the same agent, and a
  // few bricks more where a board needed more at once, never a board again.
  for (std::size_t i = 1; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].agent, kept.front().agent) << i;
    EXPECT_LT(kept[i].counts.bricksMade, kept.front().counts.bricksMade + 40) << i;
  }
  // Three stages cleared: the fourth is the stage reached.
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 3);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::STORY), 3u);
  const std::uint32_t gold = PomeloGame::MyPoints().Get(PointKind::GOLD);
  EXPECT_GT(gold, goldBefore + 3u * 10u);
  const std::uint32_t hearts = PomeloGame::MyPoints().Get(PointKind::HEART);
  EXPECT_EQ(hearts, maxHearts);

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
  // The fail screen's way to the town hands the board back too: the lost
  // stage's bricks all wait in their pools, and the next stage takes them.
  const BrickPools lost = KeptBricks(road.runtime->GetWorld());
  EXPECT_GT(lost.counts.bricksMade, 0u);
  EXPECT_EQ(lost.counts.bricksWaiting, lost.counts.bricksMade) << "bricks of the lost board went with its scene";

  const bool cleared = road.PlayStage(0, &why);
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_TRUE(cleared) << "lost from its winning seed " << stage_road::WinningSeed(0);
  ASSERT_TRUE(road.Report(0, cleared));
  const BrickPools won = KeptBricks(road.runtime->GetWorld());
  EXPECT_EQ(won.counts.bricksWaiting, won.counts.bricksMade);
  EXPECT_EQ(won.agent, lost.agent);
  EXPECT_LT(won.counts.bricksMade, lost.counts.bricksMade + 40) << "the stage after the loss made a board of bricks again";
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 1);
  EXPECT_EQ(PomeloGame::MyUserInfo().CompletedMatchStage, 0);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::STORY), 1u) << "the clear was reported once";
}

// The first ten stages of the ladder in order on one data folder: each won
// stage opens the next, the town's stage button names the stage reached, and
// the attendance, which opens at the ninth, shows its calendar in the town.
// Each stage is won at its first try. With `quiet`, nothing may be logged as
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
    // Each stage is played once, from the seed the hint player wins it from.
    std::string why;
    const bool cleared = road.PlayStage(index, &why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(cleared) << "lost from its winning seed " << stage_road::WinningSeed(index);
    if (!road.Report(index, cleared)) {
      std::string steps;
      if (TownLogic* town = road.Find<TownLogic>()) {
        for (const std::string& step : town->Steps()) steps += " " + step;
      }
      std::string roots;
      road.runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
        if (root.ActiveInHierarchy()) roots += " " + root.Name();
      });
      FAIL() << "the way back to the town; the town's steps:" << steps << "; the scenes' active roots:" << roots;
    }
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

// A stage's boards follow its seed and the swaps only: the way to it may
// take other frames and draw other looks (the town's characters, the
// loading screen) and the stage still deals the same boards from the same
// seed, and others from another seed. Each play is one move, then lost;
// the first play, which the stage's tutorial steps take part in, only
// opens the way.
TEST_F(StageRoad, TheSameSeedDealsTheSameBoardsWhateverTheWayToTheStageDrew) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  struct CForget {
    ~CForget() { stage_road::WinningSeedOverride.reset(); }
  } forget;
  for (const int idle : {0, 0, 37, 0}) {
    SCOPED_TRACE(idle);
    road.Step(idle);
    for (int i = 0; i < idle * 10; ++i) platform::Random::Looks().Value();
    // The last play is from another seed.
    if (road.boards.size() == 3) stage_road::WinningSeedOverride = stage_road::WinningSeed(0) + 1;
    std::string why;
    EXPECT_FALSE(road.PlayStage(0, &why, 1));
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(road.Report(0, false));
  }
  ASSERT_EQ(road.boards.size(), 4u);
  EXPECT_EQ(road.boards[1], road.boards[2]) << "the same seed, after another way to the stage";
  EXPECT_NE(road.boards[1], road.boards[3]) << "another seed";
}
