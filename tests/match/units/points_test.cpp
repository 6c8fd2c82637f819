// Gold points on the game's stage: a point lives for its two waits, keeps
// the board unsettled meanwhile, and adds its value to the stage's gold once.
#include <gtest/gtest.h>

#include "match/units/match_points.h"
#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;

namespace {

// The fixture is rebuilt for each test. An ASSERT that fails in SetUp keeps the test body from
// running, so the bodies can rely on a playing, settled board with point types 0 and 1 registered.
class Points : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    PomeloUnitRes::Point().Register(0, true);
    PomeloUnitRes::Point().Register(1, true);
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
  }

  // Gives null both when Build makes nothing and when the unit it makes is not a MatchPoint, so
  // one null check in a test covers both.
  MatchPoint* spawn(int type, std::uint32_t value, int row, int col) {
    auto info = std::make_shared<CMatchPointSpawnInfo>(type, SpawnUnitFlag::NONE, value);
    return dynamic_cast<MatchPoint*>(PomeloUnitBuilder::Ext()->Build({row, col}, info, true));
  }

  CPomeloStage s;
};

TEST_F(Points, ALuckyGoldPointAddsItsValueOnceWhenItLeavesAfterItsTwoWaits) {
  MatchGame::PlayData->AddedAssistGold = 0;
  auto* point = spawn(1, 30, 4, 4);
  ASSERT_NE(point, nullptr);
  EXPECT_NE(dynamic_cast<MatchPointLuckyGold*>(point), nullptr);
  EXPECT_EQ(point->GoalHash(), 25);
  const double spawnedAt = platform::Time::GameTime();
  // Shared with the queued task, which may run long after this line. If the task never ran, the -1
  // would make the 0.4 s check below fail.
  auto settled = std::make_shared<double>(-1.0);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv1, [settled] { *settled = platform::Time::GameTime(); });
  auto* anim = static_cast<MatchPointBase*>(point)->m_animController.Get();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->LastClip(), static_cast<int>(MatchPointAnimType::SPAWN));
  int frames = 0;
  while (MatchGame::PlayData->AddedAssistGold == 0 && frames++ < 120) {
    // By 0.25 s the first wait is surely over (13 frames are about 0.217 s) and the second is
    // still running, so the clip has to be BREAK from here on.
    if (platform::Time::GameTime() - spawnedAt > 0.25) {
      EXPECT_EQ(anim->LastClip(), static_cast<int>(MatchPointAnimType::BREAK)) << "the break follows the first wait";
    }
    s.runtime.Step(1);
  }
  EXPECT_FALSE(point->GetGameObject().ActiveSelf()) << "back in its pool";
  // Each wait ends in the first frame at or past it (0.2f lies just above 12 frames).
  EXPECT_NEAR(platform::Time::GameTime() - spawnedAt, 0.4, 2.5 / 60.0);
  EXPECT_EQ(MatchGame::PlayData->AddedAssistGold, 30u);
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_GE(*settled - spawnedAt, 0.4 - 1e-6) << "the board settled only after the point had gone";
  EXPECT_EQ(MatchGame::PlayData->AddedAssistGold, 30u) << "exactly once";
  EXPECT_NE(s.board->Item(4, 4)->Item(MatchUnitLayer::PLAYGROUND), point);
}

TEST_F(Points, PointsOfBothKindsAddUpAndAHitOnlyPassesThrough) {
  MatchGame::PlayData->AddedAssistGold = 0;
  // Type 0 brings 7 and type 1 brings 11, which makes 18. The refused point on row 99 must not add
  // its 5.
  ASSERT_NE(spawn(0, 7, 2, 2), nullptr);
  ASSERT_NE(spawn(1, 11, 2, 6), nullptr);
  EXPECT_EQ(spawn(0, 5, 99, 0), nullptr) << "no cell there";
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(MatchGame::PlayData->AddedAssistGold, 18u);
}

}  // namespace
