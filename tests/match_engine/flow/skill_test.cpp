// Skills on a headless stage: they rest without matching, fire when
// swapped (five frames after the swap, sharing the swap's damage id with
// the partner), when hit or mixed, and the mode runs their effect. A mix
// names its two types in one hash; the second skill is used up silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage_fixture.h"

namespace {

using S = MatchBlock::BlockState;
using stage_kit::TestSkill;
constexpr int kRed = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;

// Tests drive the stage by stepping frames and read the results from the mode's records:
// skillActions, swapOks, swapCancels and turnsUsed.
class SkillTest : public StageTest {
 protected:
  CTestStage& PlainStage() {
    CTestStage& s = MakeStage();
    EXPECT_TRUE(s.Play());
    return s;
  }

  // Tests the condition before each step, so one that already holds costs no frame, and once more
  // after the last step. The frame limit makes a condition that never comes true fail the test
  // instead of hanging it.
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames = 240) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (pred()) return true;
      stage->runtime.Step(1);
    }
    return pred();
  }

  // Guards the empty log, where front() would be undefined.
  std::string FirstLine() const { return log.Lines().empty() ? "" : log.Lines().front(); }
};

TEST_F(SkillTest, ARestingSkillNeverGroupsWithItsKind) {
  CTestStage& s = PlainStage();
  // Three of a kind side by side would be a match if they were bricks.
  for (const int col : {0, 1, 2}) s.BuildSkill(CPoint(8, col), 4);
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_TRUE(s.mode->skillActions.empty());
  EXPECT_EQ(s.db->RowGroups().Count(), 0);
  EXPECT_EQ(s.db->Item(MatchGoalKind::SKILL, 4), 3);
  EXPECT_EQ(s.db->SkillTable()[4].Count(), 3);
  // Skills placed directly by BuildSkill() count as made in the game too.
  EXPECT_EQ(s.db->GetInGameMadeSkillSum(4), 3);
  EXPECT_EQ(s.SkillAt(8, 0)->GoalHash(), CGoalHashHelper::ToGoalHash(MatchGoalKind::SKILL, 4));
  EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(SkillTest, ASkillSwappedWithABrickFiresAfterFiveFramesAndSharesTheSwapDamageId) {
  CTestStage& s = PlainStage();
  s.BuildBrick(CPoint(8, 0), kRed);
  s.BuildSkill(CPoint(8, 1), 2);
  s.BuildBrick(CPoint(8, 3), kGreen);
  ASSERT_GT(s.StepUntilSettled(), 0);
  // A Ref reads as null once its block is gone, which the end of this test relies on; a plain
  // pointer would dangle there.
  const platform::Ref<TestBrick> brick(s.BrickAt(8, 0));
  const platform::Ref<TestSkill> skill(s.SkillAt(8, 1));
  ASSERT_TRUE(s.mode->Swap(brick.Get(), skill.Get()));
  const int shared = skill->SwappedDmgID();
  EXPECT_GE(shared, 0);
  EXPECT_EQ(brick->SwappedDmgID(), shared) << "both blocks of the swap share one damage id";
  EXPECT_EQ(skill->SwappedKind(), MatchUnitKind::BRICK);
  ASSERT_TRUE(StepUntil([&] { return skill->CurrentState() == S::_PENDING; }));
  EXPECT_EQ(s.mode->swapOks, std::vector<int>{s.mode->LastSwapID()}) << "the skill reports the swap as it starts to fire";
  int pendingFrames = 0;
  // The limit of 10 ends the loop if the skill never leaves the pending state.
  while (skill->CurrentState() == S::_PENDING && pendingFrames < 10) {
    s.runtime.Step(1);
    ++pendingFrames;
  }
  EXPECT_EQ(pendingFrames, 5);
  // The fifth step ends the wait; the effect reaches the mode by the step after it.
  s.runtime.Step(1);
  ASSERT_EQ(s.mode->skillActions.size(), 1u);
  // The action carries the id that the swap gave to both blocks, so its hits can be told from
  // those of other actions.
  EXPECT_EQ(s.mode->skillActions[0].dmgID, shared);
  EXPECT_TRUE(s.mode->skillActions[0].turnAction);
  EXPECT_TRUE(skill->IsDied()) << "a firing skill is out of play";
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(skill.Get(), nullptr);
  EXPECT_EQ(s.BrickAt(8, 1), brick.Get()) << "the brick rests where it was swapped to";
  EXPECT_TRUE(s.mode->swapCancels.empty());
  EXPECT_EQ(s.mode->turnsUsed, 1);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(SkillTest, ALockedSkillSwappedWithoutAMatchSlidesBackWithOneCancel) {
  CTestStage& s = PlainStage();
  s.BuildBrick(CPoint(8, 0), kRed);
  TestSkill* skill = s.BuildSkill(CPoint(8, 1), 2);
  // Locked before the swap, so the skill can't fire. Without a match either, nothing is left to
  // complete the swap and both blocks have to go back.
  skill->locked = true;
  ASSERT_GT(s.StepUntilSettled(), 0);
  TestBrick* brick = s.BrickAt(8, 0);
  ASSERT_TRUE(s.mode->Swap(skill, brick));
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_TRUE(s.mode->skillActions.empty());
  EXPECT_EQ(s.mode->swapCancels, std::vector<int>{s.mode->LastSwapID()});
  EXPECT_TRUE(s.mode->swapOks.empty());
  EXPECT_EQ(s.SkillAt(8, 1), skill);
  EXPECT_EQ(s.BrickAt(8, 0), brick);
  EXPECT_FALSE(skill->IsTurnAction());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// The two types in the order they are passed to Mix().
struct MixCase {
  int first;
  int second;
};

class SkillMix : public SkillTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(SkillMix, TwoSkillsMixIntoOneActionNamedBySmallerAndLargerType) {
  CTestStage& s = PlainStage();
  s.BuildSkill(CPoint(8, 3), GetParam().first);
  s.BuildSkill(CPoint(8, 4), GetParam().second);
  ASSERT_GT(s.StepUntilSettled(), 0);
  const platform::Ref<TestSkill> first(s.SkillAt(8, 3));
  const platform::Ref<TestSkill> second(s.SkillAt(8, 4));
  // Taken right before the mix, because the delay is measured from here.
  const double mixedAt = platform::Time::GameTime();
  s.mode->Mix(first.Get(), second.Get(), false);
  EXPECT_EQ(s.mode->swapOks, std::vector<int>{s.mode->LastSwapID()}) << "a mix always costs the turn";
  // The smaller type goes into the upper 16 bits: 1 * 65536 + 3 = 65539. Both parameter orders
  // must give this number, so a mix is the same whichever skill comes first.
  EXPECT_EQ(first->MixHash(), 65539u) << "1 << 16 | 3";
  // Only the first skill carries the mix and reports the action; the second must not fire one of
  // its own.
  EXPECT_TRUE(first->IsMixed());
  EXPECT_FALSE(second->IsMixed());
  EXPECT_EQ(first->CurrentState(), S::DELAY);
  ASSERT_TRUE(StepUntil([&] { return !s.mode->skillActions.empty(); }));
  EXPECT_EQ(s.mode->skillActions.size(), 1u) << "the second skill is used up silently";
  EXPECT_EQ(s.mode->skillActions[0].mixHash, 65539u);
  // The effect comes 0.8 seconds after the mix, give or take two frames.
  EXPECT_NEAR(s.mode->skillActions[0].time - mixedAt, 0.8f, 2.0 / 60.0);
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(s.mode->turnsUsed, 1);
  EXPECT_EQ(s.db->RowGroups().Count(), 0) << "the pair's group is released";
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, SkillMix, ::testing::Values(MixCase{3, 1}, MixCase{1, 3}));

TEST_F(SkillTest, AMixWithTheExchangeFlagTradesCellsWithoutASlide) {
  CTestStage& s = PlainStage();
  TestSkill* first = s.BuildSkill(CPoint(8, 3), 1);
  TestSkill* second = s.BuildSkill(CPoint(7, 3), 2);
  ASSERT_GT(s.StepUntilSettled(), 0);
  // Read before the mix, since the exchange moves both skills at once. No frame is stepped until
  // the position checks are done.
  const glm::vec3 lower = first->GetGameObject().WorldPosition();
  s.mode->Mix(first, second, true);
  EXPECT_EQ(first->Point().ToString(), CPoint(7, 3).ToString());
  EXPECT_EQ(second->Point().ToString(), CPoint(8, 3).ToString());
  EXPECT_FLOAT_EQ(second->GetGameObject().WorldPosition().z, lower.z) << "put at once on the new cell";
  // Checked first, because two null groups would compare equal below. The skills stand one above
  // the other, so the pair is a column group.
  ASSERT_NE(first->ColGroup(), nullptr);
  EXPECT_EQ(first->ColGroup(), second->ColGroup()) << "the pair forms one group";
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->skillActions.size(), 1u);
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(SkillTest, HitsFireItBreakItOrPassItBy) {
  CTestStage& s = PlainStage();
  TestSkill* hit = s.BuildSkill(CPoint(8, 0), 1);
  TestSkill* allHit = s.BuildSkill(CPoint(8, 2), 1);
  TestSkill* shielded = s.BuildSkill(CPoint(8, 4), 1);
  shielded->SetInvulnerable(true);
  TestSkill* skipping = s.BuildSkill(CPoint(8, 6), 1, SpawnUnitFlag::NONE, 77);
  // Waits only until this skill rests, not for the whole board: the skip id lapses after a second,
  // and it has to be still valid for the hit below.
  ASSERT_TRUE(StepUntil([&] { return skipping->CurrentState() == S::STOP; }));

  // TakeDamage() answers 0 when the skill ignores the hit, -1 when the hit uses it up and 1 when a
  // skill already done lets it through. The matching id is cleared by the hit it blocks.
  EXPECT_EQ(skipping->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::HIT, 77)), 0) << "the skip id, once";
  EXPECT_EQ(skipping->SkipSwappedDmgID(), -1);
  EXPECT_EQ(shielded->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::HIT)), 0);
  EXPECT_EQ(allHit->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::ALL_HIT)), -1);
  EXPECT_EQ(allHit->CurrentState(), S::DIE) << "broken without firing";
  EXPECT_EQ(hit->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::HIT)), -1);
  EXPECT_EQ(hit->CurrentState(), S::ACTION);
  EXPECT_EQ(hit->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::HIT)), 1) << "a done skill passes hits on";
  // MATCH isn't a valid damage type for a skill: it is logged and changes nothing, so the skill is
  // still there at the end.
  EXPECT_EQ(skipping->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::MATCH)), 0);
  EXPECT_TRUE(log.Contains(".TakeDamage(MATCH): Invalid Damage."));
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->skillActions.size(), 1u) << "only the HIT fired";
  EXPECT_NE(s.SkillAt(8, 4), nullptr);
  EXPECT_NE(s.SkillAt(8, 6), nullptr);
  EXPECT_EQ(s.SkillAt(8, 0), nullptr);
  EXPECT_EQ(s.SkillAt(8, 2), nullptr);
}

TEST_F(SkillTest, TheSkipIdLapsesOneSecondAfterTheSkillIsMade) {
  CTestStage& s = PlainStage();
  TestSkill* skill = s.BuildSkill(CPoint(8, 0), 1, SpawnUnitFlag::NONE, 12);
  EXPECT_EQ(skill->SkipSwappedDmgID(), 12);
  // At 60 frames a second, 70 frames are about 1.17 seconds, just past the limit.
  s.runtime.Step(70);
  EXPECT_EQ(skill->SkipSwappedDmgID(), -1);
  EXPECT_EQ(skill->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::HIT, 12)), -1) << "no longer ignored";
}

TEST_F(SkillTest, UserActionsAndTheirRefusals) {
  CTestStage& s = PlainStage();
  TestSkill* locked = s.BuildSkill(CPoint(8, 0), 1);
  locked->locked = true;
  TestSkill* skill = s.BuildSkill(CPoint(8, 2), 1);
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_FALSE(locked->DoUserAction());
  EXPECT_TRUE(skill->DoUserAction());
  EXPECT_TRUE(skill->IsTurnAction());
  // No frame has passed since the first call, so the refusal holds from the moment the action is
  // accepted and the skill can't fire twice.
  EXPECT_FALSE(skill->DoUserAction()) << "a done skill refuses";
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->skillActions.size(), 1u);
  EXPECT_TRUE(s.mode->skillActions[0].turnAction);
  EXPECT_EQ(s.SkillAt(8, 2), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(SkillTest, AMatchTheModeAnswersWithASkillBuildsItWhereTheHolderDies) {
  CTestStage& s = PlainStage();
  // Stands in for the game's rule: a match of four asks for a skill of type 5, which is built in
  // the cell of the brick that holds the request.
  s.mode->onBrickAction = [](MatchBrick* brick) {
    if (HasAny(brick->Decision(), MatchingType::FOUR)) {
      brick->SetSpawnUnit(std::make_shared<CSkillSpawnInfo>(5, SpawnUnitFlag::NONE));
    }
  };
  // Leaves a gap at column 3 and lets the three settle unmatched. The brick added there later
  // completes all four at once, and the skill appears in its cell.
  for (const int col : {1, 2, 4}) s.BuildBrick(CPoint(8, col), kBlue);
  ASSERT_GT(s.StepUntilSettled(), 0);
  s.BuildBrick(CPoint(8, 3), kBlue);
  ASSERT_GT(s.StepUntilSettled(), 0);
  TestSkill* made = s.SkillAt(8, 3);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->UnitType(), 5);
  EXPECT_EQ(s.db->GetInGameMadeSkillSum(5), 1);
  // The new skill has to rest and not fire from the match that made it.
  EXPECT_EQ(made->CurrentState(), S::STOP);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

}  // namespace
