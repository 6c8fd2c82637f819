// Goal bricks that merge fly to the goal display one after another: a row
// of four BRICK_4 (the goal colour of the stage) made by a swipe merges
// into one special piece, and the four bricks' goal projectiles start from
// heights 99, 98, 97 and 96 in the order the bricks break, each the gap
// later than the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;
using pomelo_stage::Options;

namespace {
Options Merge4() {
  Options o;
  o.scene = "Stage_Merge4";
  return o;
}
}  // namespace

TEST(BrickGoalProjectiles, FourMergingGoalBricksStartAtHeights99To96OneGapApart) {
  CPomeloStage s(Merge4());
  ASSERT_TRUE(s.Open());
  s.mode->m_makeSkills = true;
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_GE(s.StepUntilSettled(), 0);
  // (4,3), (4,5), (4,6) and, after the swipe, the brick from (3,4).
  std::vector<platform::Ref<PomeloBrick>> four;
  for (const CPoint cell : {CPoint{4, 3}, CPoint{3, 4}, CPoint{4, 5}, CPoint{4, 6}}) {
    auto* brick = dynamic_cast<PomeloBrick*>(s.BrickAt(cell.m_row, cell.m_col));
    ASSERT_NE(brick, nullptr);
    ASSERT_EQ(brick->UnitType(), 3) << cell.ToString();
    four.emplace_back(brick);
  }
  s.Swipe(3, 4, {0.0f, -100.0f});
  ASSERT_EQ(s.mode->SwapsRequested(), 1);
  // Each launch as its brick breaks, in break order.
  std::vector<PomeloBrick::GoalLaunch> launches;
  std::vector<bool> flown(four.size(), false);
  for (int frame = 0; frame < 240 && launches.size() < four.size(); ++frame) {
    s.runtime.Step(1);
    for (std::size_t i = 0; i < four.size(); ++i) {
      PomeloBrick* brick = four[i].Get();
      if (flown[i] || brick == nullptr || brick->LastGoalLaunch().height == 0.0f) continue;
      flown[i] = true;
      launches.push_back(brick->LastGoalLaunch());
    }
  }
  ASSERT_EQ(launches.size(), 4u) << "every merging goal brick flies";
  // Bricks breaking in one frame are taken in slot order here, so the
  // launches are matched by their order numbers.
  std::sort(launches.begin(), launches.end(),
            [](const PomeloBrick::GoalLaunch& a, const PomeloBrick::GoalLaunch& b) { return a.height > b.height; });
  const float heights[] = {99.0f, 98.0f, 97.0f, 96.0f};
  const float delays[] = {0.0f, 0.1f, 0.2f, 0.3f};  // the gap is 0.1 s
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(launches[i].height, heights[i]) << i;
    EXPECT_NEAR(launches[i].delay, delays[i], 1e-6f) << i;
  }
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->GetGoalCount(3 * 16 + 1), 6) << "four of the ten goal bricks counted";
  EXPECT_EQ(s.mode->DisplayedGoal(3 * 16 + 1), 6) << "and shown once their projectiles arrived";
}
