// A turn of the game's stage from a touch: the swipe becomes a swap, a row
// of three of the goal colour breaks, the combos count, the goal display
// follows the projectiles, the spawners refill, and the stage ends clean.
#include <gtest/gtest.h>

#include "match_engine/board/match_tile.h"
#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;

namespace {
constexpr int kGoalHash = 3 * 16 + 1;  // BRICK_4

class StageTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    MatchGame::BreakComboList[0].Target = 3;
    ASSERT_TRUE(s.Open());
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
  }
  CPomeloStage s;
};
}  // namespace

TEST_F(StageTurn, ASwipeRightFromFourThreeBreaksARowOfThreeGoalBricks) {
  CMatchComboControl* combo = PomeloLogic::ComboCTRL();
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->IsActive());
  EXPECT_EQ(s.mode->GetGoalCount(kGoalHash), 10);
  s.Swipe(4, 3, {100.0f, 0.0f});
  EXPECT_EQ(s.mode->SwapsRequested(), 1) << "a swipe longer than the swipe length asks for a swap";
  const int popupsReady = combo->PopupsWaiting();
  EXPECT_EQ(combo->PopupsMade(), popupsReady) << "the popups are made before play, all waiting";
  ASSERT_GT(popupsReady, 0);
  CPomeloBrickGoalProjectilePool* goals = PomeloUnitRes::Brick().GoalPool(3);
  ASSERT_NE(goals, nullptr);
  const int goalsReady = goals->Built();
  EXPECT_GE(goalsReady, 3) << "a line's worth of projectiles is made before play";
  EXPECT_EQ(goals->Count(), static_cast<std::size_t>(goalsReady));
  int frames = 0;
  while (combo->Matching() == 0 && frames++ < 120) s.runtime.Step(1);
  EXPECT_EQ(combo->Matching(), 1) << "one match: popup 1";
  EXPECT_EQ(combo->PopupsWaiting(), popupsReady - 1) << "one popup shown, taken from the waiting ones";
  EXPECT_EQ(combo->PopupsMade(), popupsReady);
  while (combo->Break() < 3 && frames++ < 240) s.runtime.Step(1);
  EXPECT_EQ(combo->Break(), 3);
  EXPECT_EQ(s.mode->BreakCombos(), std::vector<int>{0}) << "NICE at 3, told once";
  s.runtime.Step(1);
  EXPECT_EQ(s.mode->GetGoalCount(kGoalHash), 7) << "the mode counts at the break";
  EXPECT_EQ(s.mode->DisplayedGoal(kGoalHash), 10) << "the display waits for the projectiles";
  EXPECT_EQ(goals->Count(), static_cast<std::size_t>(goalsReady - 3)) << "three in flight, one per broken brick";
  EXPECT_EQ(goals->Built(), goalsReady) << "none made in the frames";
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->DisplayedGoal(kGoalHash), 7) << "each arrival updated the display";
  EXPECT_EQ(s.mode->SwapsOk(), 1);
  EXPECT_EQ(s.mode->RemainTurn(), 19);
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 81) << "the spawners refilled the board";
  EXPECT_EQ(goals->Count(), static_cast<std::size_t>(goalsReady)) << "every projectile is back in its pool";
}

// Two combos reached in one burst: the second waits for the first one's
// banner and is told to the mode twice, when it is reached and again when
// its own banner starts (the assistant reacts to each telling).
class StageTurnTwoCombos : public StageTurn {
 protected:
  void SetUp() override {
    m_keptTarget = MatchGame::BreakComboList[1].Target;
    MatchGame::BreakComboList[1].Target = 4;  // GOOD right after NICE
    StageTurn::SetUp();
  }
  void TearDown() override { MatchGame::BreakComboList[1].Target = m_keptTarget; }
  int m_keptTarget = 0;
};

TEST_F(StageTurnTwoCombos, ABreakComboThatWaitsForItsBannerIsToldAgainWhenTheBannerStarts) {
  CMatchComboControl* combo = PomeloLogic::ComboCTRL();
  ASSERT_NE(combo, nullptr);
  for (int i = 0; i < 4; ++i) combo->AddBreakCombo();
  EXPECT_EQ(s.mode->BreakCombos(), (std::vector<int>{0, 1})) << "each told as it is reached";
  EXPECT_EQ(combo->QueuedBreakCombos(), 2) << "GOOD waits for NICE's banner";
  for (int frames = 0; frames < 600 && combo->QueuedBreakCombos() == 2; ++frames) s.runtime.Step(1);
  EXPECT_EQ(combo->QueuedBreakCombos(), 1) << "NICE's banner ended";
  EXPECT_EQ(s.mode->BreakCombos(), (std::vector<int>{0, 1, 1})) << "GOOD told again as its banner starts";
  for (int frames = 0; frames < 600 && combo->QueuedBreakCombos() == 1; ++frames) s.runtime.Step(1);
  EXPECT_EQ(combo->QueuedBreakCombos(), 0);
  EXPECT_EQ(s.mode->BreakCombos(), (std::vector<int>{0, 1, 1})) << "nothing waited behind GOOD";
}

TEST_F(StageTurn, TheMatchingCountResetsHalfASecondAfterTheBoardSettles) {
  CMatchComboControl* combo = PomeloLogic::ComboCTRL();
  s.Swipe(4, 3, {100.0f, 0.0f});
  ASSERT_GE(s.StepUntilSettled(), 0);
  for (int i = 0; i < 10 && combo->MatchingResetTime() == 0.0f; ++i) s.runtime.Step(1);
  const double settledAt = platform::Time::GameTime();
  ASSERT_GT(combo->MatchingResetTime(), 0.0f) << "armed when the board settled at Lv4";
  EXPECT_NEAR(combo->MatchingResetTime() - settledAt, 0.5, 1.0 / 60.0 + 1e-4);
  // The consumed turn queues one more wait, which may arm the timer again.
  float resetAt = combo->MatchingResetTime();
  int frames = 0;
  while (combo->MatchingResetTime() > 0.0f && frames++ < 120) {
    resetAt = combo->MatchingResetTime();
    s.runtime.Step(1);
  }
  EXPECT_NEAR(resetAt - settledAt, 0.5, 5.0 / 60.0);
  EXPECT_EQ(combo->Matching(), 0);
  EXPECT_GE(platform::Time::GameTime() + 1e-4, resetAt);
  EXPECT_LT(platform::Time::GameTime(), resetAt + 2.0 / 60.0) << "reset in the frame the time passed";
}

// The spawners over the top row draw their next unit unseen (no preview
// over the board) and refill with what they drew.
TEST_F(StageTurn, TheTopSpawnersDrawUnseenAndRefillWithWhatTheyDrew) {
  std::vector<MatchBlockMaker*> makers;
  for (int c = 0; c < 9; ++c) {
    MatchBlockMaker* maker = s.MakerOf(c);
    ASSERT_NE(maker, nullptr);
    makers.push_back(maker);
  }
  for (MatchBlockMaker* maker : makers) {
    EXPECT_FALSE(maker->m_preview);
    EXPECT_EQ(maker->PreviewSprite(), "");
    EXPECT_EQ(maker->Spawned(), 0);
  }
  const CSpawnUnitData next = makers[4]->PickData();
  s.Swipe(4, 3, {100.0f, 0.0f});
  ASSERT_GE(s.StepUntilSettled(), 0);
  int spawned = 0;
  for (MatchBlockMaker* maker : makers) spawned += maker->Spawned();
  EXPECT_EQ(spawned, 3) << "one new brick per emptied column";
  EXPECT_EQ(makers[4]->Spawned(), 1);
  MatchBrick* top = s.BrickAt(0, 4);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->UnitType(), next.Type) << "the brick that came is the one drawn";
}

// Unloading keeps the bricks for the next stage of the runtime, every one
// back in its pool, and empties every other family; a purge empties all.
TEST_F(StageTurn, QuittingVanishesEveryBlockAndUnloadingLeavesOnlyTheBricksWaiting) {
  platform::RoutineHandle quit = platform::StartRoutine(*s.logic, s.logic->Co_QuitLogic());
  for (int i = 0; i < 30 && !quit.IsDone(); ++i) s.runtime.Step(1);
  EXPECT_TRUE(__LOGIC_::IsQuit());
  EXPECT_TRUE(__LOGIC_::IsAllGridUnitsVanish());
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 0);
  ASSERT_TRUE(PomeloUnitRes::Skill().IsRegistered(0));
  s.Unload();
  EXPECT_TRUE(PomeloUnitRes::IsReady());
  EXPECT_FALSE(PomeloUnitRes::Skill().IsRegistered(0));
  EXPECT_TRUE(PomeloUnitRes::Brick().IsKept());
  EXPECT_TRUE(PomeloUnitRes::Brick().IsRegistered(3));
  const COpalObjectPoolT<MatchBrick>* pool = PomeloUnitRes::Brick().Pool(3);
  ASSERT_NE(pool, nullptr);
  EXPECT_GT(pool->Made(), 0u);
  EXPECT_EQ(pool->Count(), pool->Made()) << "the board's bricks came back";
  PomeloUnitRes::__Purge();
  EXPECT_FALSE(PomeloUnitRes::Brick().IsRegistered(3));
  EXPECT_EQ(PomeloUnitRes::Brick().GoalPool(3), nullptr);
}

// A stage with floor tiles: the quit routine hides the tile map with the blocks.
TEST(StageQuit, QuittingHidesTheTileMap) {
  pomelo_stage::Options options;
  options.scene = "Stage_Obstacles01";
  CPomeloStage s(options);
  ASSERT_TRUE(s.Open());
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_TRUE(MatchTileMap::IsExist());
  platform::GameObject* grid = MatchTileMap::Ext()->MatchGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->ActiveInHierarchy());
  platform::RoutineHandle quit = platform::StartRoutine(*s.logic, s.logic->Co_QuitLogic());
  for (int i = 0; i < 30 && !quit.IsDone(); ++i) s.runtime.Step(1);
  ASSERT_TRUE(quit.IsDone());
  EXPECT_FALSE(grid->ActiveSelf()) << "the tile map went with the blocks";
}

// The swap selection shows: a tapped block wears the configuration's mark,
// a tap on a far block moves it there, and the swap with a neighbour takes
// it away, back to the board's origin at its own height.
TEST_F(StageTurn, TheSelectionMarkFollowsTheSelectedBlockAndGoesWithTheSwap) {
  auto* input = s.logic->GetGameObject().GetComponent<MatchInput>();
  ASSERT_NE(input, nullptr);
  MatchInputSwapLogic* swap = input->SwapLogic();
  ASSERT_NE(swap, nullptr);
  platform::GameObject* mark = swap->MarkObj();
  ASSERT_NE(mark, nullptr) << "spawned from the shipped configuration";
  ASSERT_NE(swap->InvalidMarkObj(), nullptr);
  EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_FALSE(swap->InvalidMarkObj()->ActiveSelf());
  const float height = mark->WorldPosition().y;
  const auto expectOn = [&](int row, int col) {
    const glm::vec3 block = s.BrickAt(row, col)->GetGameObject().WorldPosition();
    EXPECT_TRUE(mark->ActiveSelf()) << row << "," << col;
    EXPECT_FLOAT_EQ(mark->WorldPosition().x, block.x);
    EXPECT_FLOAT_EQ(mark->WorldPosition().z, block.z);
    EXPECT_FLOAT_EQ(mark->WorldPosition().y, height) << "the mark keeps its own height";
  };
  s.Swipe(4, 3, {0.0f, 0.0f});
  ASSERT_EQ(swap->SelectedBlock(), s.BrickAt(4, 3));
  expectOn(4, 3);
  s.Swipe(0, 0, {0.0f, 0.0f});
  ASSERT_EQ(swap->SelectedBlock(), s.BrickAt(0, 0)) << "a far tap moves the selection";
  expectOn(0, 0);
  s.Swipe(0, 1, {0.0f, 0.0f});
  EXPECT_EQ(swap->SelectedBlock(), nullptr) << "the neighbour's tap asked for the swap";
  EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_FLOAT_EQ(mark->WorldPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(mark->WorldPosition().z, 0.0f);
  EXPECT_FLOAT_EQ(mark->WorldPosition().y, height);
}
