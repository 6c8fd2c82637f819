// Airplane targets on the shipped stage: goal conditions over the live
// bricks, lock-ons, and the fill-up of the visible window.
#include <gtest/gtest.h>

#include <set>

#include "tests/match/modes/modes_kit.h"

namespace {

using modes_kit::CModeStage;

std::pair<int, int> P(const CPoint& p) { return {p.m_row, p.m_col}; }

class AirplaneTargets : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(play.Open()); }

  // Every cell of the window locked but those listed.
  void LockAllBut(const std::set<std::pair<int, int>>& open) {
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 9; ++c) {
        if (open.count({r, c}) == 0) play.stage.board->Item(r, c)->LockON();
      }
    }
  }

  // The outer list holds goals, the inner one kind and type pairs. AddGoal takes no goal index:
  // its pairs go to the goal registered last, so Register must come first. An empty list gives a
  // control without goals, which leaves only the fill-up to choose cells.
  std::unique_ptr<CAirplaneGoalControl> ControlOf(const std::vector<std::vector<std::pair<int, int>>>& goals) {
    auto control = std::make_unique<CAirplaneGoalControl>();
    control->Begin();
    for (const auto& goal : goals) {
      control->Register();
      for (const auto& [kind, type] : goal) control->AddGoal(kind, type);
    }
    control->End();
    return control;
  }

  CModeStage play{modes_kit::RegularStage(20, {modes_kit::GoalOf(1000, 1, {0})})};
};

TEST_F(AirplaneTargets, ABrickGoalTakesBricksOfItsColourAndLocksEachCell) {
  auto owned = ControlOf({{{1, 2}}});
  CAirplaneGoalControl& control = *owned;
  MatchBrick* launcher = play.stage.BrickAt(0, 0);
  const std::vector<CPoint> points = control.PickTargetPoints(3, launcher);
  ASSERT_EQ(points.size(), 3u);
  std::set<std::pair<int, int>> distinct;
  for (const CPoint& p : points) {
    CGrid* cell = play.stage.board->Item(p);
    EXPECT_TRUE(cell->IsFlagON(MatchGridFlag::LOCK_ON_REF));
    // The colour is certain only when the board has three such bricks; with fewer, the fill-up may
    // complete the three with other cells.
    if (PomeloDB::Ext()->Item(2) >= 3) {
      EXPECT_EQ(cell->Block<MatchBlock>()->UnitType(), 2);
    }
    distinct.insert(P(p));
  }
  EXPECT_EQ(distinct.size(), 3u);
  EXPECT_TRUE(control.PickTargetPoints(0, launcher).empty());
}

TEST_F(AirplaneTargets, TwoGoalsOfOneColourHaveSeparateConditionsAndNeverShareACell) {
  auto owned = ControlOf({{{1, 2}}, {{1, 2}}});
  CAirplaneGoalControl& control = *owned;
  ASSERT_EQ(control.GoalConditions().size(), 2u);
  EXPECT_EQ(control.GoalConditions()[0].m_conds.size(), 1u);
  EXPECT_EQ(control.GoalConditions()[1].m_conds.size(), 1u);
  EXPECT_NE(control.GoalConditions()[0].m_conds[0], control.GoalConditions()[1].m_conds[0]);
  std::set<std::pair<int, int>> cells;
  for (int i = 0; i < 6; ++i) {
    // Nothing unlocks a picked cell between calls, so a failed insert means a cell was handed out
    // twice despite its lock.
    for (const CPoint& p : control.PickTargetPoints(1, play.stage.BrickAt(0, 0))) EXPECT_TRUE(cells.insert(P(p)).second);
  }
  // Reaching goal 0 removes its entry, so goal 1 moves to position 0 but keeps m_goalIndex 1: list
  // position and goal index are different things.
  control.ReachedGoal(0);
  EXPECT_EQ(control.GoalConditions().size(), 1u);
  EXPECT_EQ(control.GoalConditions()[0].m_goalIndex, 1);
}

TEST_F(AirplaneTargets, MakersShareOneConditionPerGoalAndSomeKindsHaveNone) {
  const auto singles = ControlOf({{{5, 0}, {5, 3}, {5, 5}}});
  EXPECT_EQ(singles->GoalConditions()[0].m_conds.size(), 1u) << "cookie, ash and paprika share a condition";
  const auto fusion = ControlOf({{{7, 0}}});
  EXPECT_TRUE(fusion->GoalConditions()[0].m_conds.empty());
  auto assist = ControlOf({{{2, 6}}});
  EXPECT_EQ(assist->GoalConditions()[0].m_conds.size(), 1u);
  // With the whole window locked the fill-up has nothing to offer, so any point returned would
  // come from the assistant skill condition.
  LockAllBut({});
  EXPECT_TRUE(assist->PickTargetPoints(2, play.stage.BrickAt(4, 4)).empty()) << "an assistant skill goal never yields";
}

TEST_F(AirplaneTargets, TheFillUpNeverTakesALockedPossessedOrOwnCellAndMayReturnFewer) {
  auto owned = ControlOf({});
  CAirplaneGoalControl& control = *owned;
  MatchBrick* launcher = play.stage.BrickAt(4, 4);
  // Three cells stay unlocked, but (4, 4) is the launcher's own and (6, 7) becomes possessed,
  // which leaves (2, 2) as the one valid target although three are asked for.
  LockAllBut({{4, 4}, {2, 2}, {6, 7}});
  play.stage.BrickAt(6, 7)->Possess(5);
  for (int round = 0; round < 20; ++round) {
    const std::vector<CPoint> points = control.PickTargetPoints(3, launcher);
    ASSERT_LE(points.size(), 1u);
    for (const CPoint& p : points) EXPECT_EQ(P(p), std::make_pair(2, 2));
    // The pick locked (2, 2); without this release every later round would come back empty and
    // check nothing.
    if (!points.empty()) play.stage.board->Item(2, 2)->LockOFF();
  }
  play.stage.board->Item(2, 2)->LockON();
  EXPECT_TRUE(control.PickTargetPoints(4, launcher).empty()) << "49 attempts, then fewer than asked";
}

}  // namespace
