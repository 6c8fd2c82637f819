// Airplanes sent to a note or bat goal take the first unit in the single's
// path; a second airplane walks on from the cell the first one locked, and
// once that lock ends the next walk starts from the single again.
#include <gtest/gtest.h>

#include <memory>

#include "match/modes/airplane_goal_control.h"
#include "tests/match/units/units_kit.h"

namespace {

std::pair<int, int> P(const CPoint& p) { return {p.m_row, p.m_col}; }

TEST(NoteTargets, EachAirplaneTakesTheNextUnitBelowTheNoteUntilTheLastLockEnds) {
  auto stage = std::make_unique<units_kit::CUnitsStage>();
  ASSERT_TRUE(stage->Play());
  stage->Fill({"01201", "12012", "20120", "01201", "12012"});
  auto* note = stage->Single<MatchSingleNote>(CPoint(0, 2), MatchSingleType::NOTE);
  ASSERT_NE(note, nullptr);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  CAirplaneGoalControl control;
  control.Begin();
  control.Register();
  control.AddGoal(static_cast<int>(MatchGoalKind::SINGLE), static_cast<int>(MatchSingleType::NOTE));
  control.End();
  MatchGridUnit* launcher = stage->At(CPoint(4, 0));
  ASSERT_NE(launcher, nullptr);

  const std::vector<CPoint> first = control.PickTargetPoints(1, launcher);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(P(first[0]), std::make_pair(1, 2)) << "the unit the note would fall onto";
  EXPECT_EQ(note->LastLockON(), stage->Cell(CPoint(1, 2)));
  const std::vector<CPoint> second = control.PickTargetPoints(1, launcher);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(P(second[0]), std::make_pair(2, 2)) << "walked on from the locked cell";
  EXPECT_EQ(note->LastLockON(), stage->Cell(CPoint(2, 2)));

  // The first airplane lands; the second still heads for (2, 2).
  stage->Cell(CPoint(1, 2))->LockOFF();
  const std::vector<CPoint> third = control.PickTargetPoints(1, launcher);
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(P(third[0]), std::make_pair(3, 2)) << "not the freed cell ahead: the walk goes on from the last lock";

  stage->Cell(CPoint(2, 2))->LockOFF();
  stage->Cell(CPoint(3, 2))->LockOFF();
  EXPECT_EQ(note->LastLockON(), nullptr) << "its last airplane landed: the note forgets the cell";
  const std::vector<CPoint> fourth = control.PickTargetPoints(1, launcher);
  ASSERT_EQ(fourth.size(), 1u);
  EXPECT_EQ(P(fourth[0]), std::make_pair(1, 2)) << "the walk starts from the note again";
}

}  // namespace
