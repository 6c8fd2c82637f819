// The tutorial steps over a running stage: only the scripted cells take
// touches while the step's timeline holds, the scripted blocks accept only
// the scripted move, and after it the timeline goes on, the board settles
// and the step's event fires once, with hints and input given back.
#include <gtest/gtest.h>

#include "match_engine/board/grid.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/flow/block/match_block.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "story/cutscene/scene_event.h"
#include "story/tutorial/board_steps.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/match/modes/modes_kit.h"
#include "tests/support/log_recorder.h"

namespace {

using modes_kit::CModeStage;
using modes_kit::GoalOf;

constexpr int kBrick1 = 0;
constexpr int kBrickKind = 1;

// What a scene binds a step's event to, counted.
class StepProbe final : public platform::Component {
 public:
  int raised = 0;
  bool inputLockedWhenRaised = true;
};

class BoardSteps : public ::testing::Test {
 protected:
  BoardSteps() : play(modes_kit::RegularStage(30, {GoalOf(1000, kBrickKind, {kBrick1})})) {}

  void SetUp() override {
    platform::UiEvents::Reset();
    RegisterStoryTypes();
    SceneEventList::RegisterMethod<StepProbe>("Count", [](StepProbe& p) {
      ++p.raised;
      p.inputLockedWhenRaised = __LOGIC_::LockUserInput.IsON();
    });
    ASSERT_TRUE(play.Open());
    buildScene();
  }
  void TearDown() override { platform::UiEvents::Reset(); }

  platform::World& world() { return play.stage.world; }
  void Step(int frames = 1) { play.stage.runtime.Step(frames); }

  // The step's scene: a cut-scene manager with its pauser, a 4-second
  // timeline holding at 1 s, and a full-screen dimming overlay.
  void buildScene() {
    platform::GameObject& root = world().CreateInactiveObject("TutorialCutSceneMgr");
    pauser = &world().AddComponent<TimelinePauser>(root);
    world().AddComponent<CutSceneMgr>(root).m_selectionLogic = 3;
    root.SetActive(true);
    platform::GameObject& timeline = world().CreateInactiveObject("Timeline");
    director = &world().AddComponent<platform::PlayableDirector>(timeline);
    director->m_duration = 4.0;
    ctrl = &world().AddComponent<CutSceneCtrl>(timeline);
    ctrl->m_closeCutScene = false;
    auto& pauses = world().AddComponent<PauseTrack>(world().CreateObject("Pause Track", &timeline));
    pauses.m_clips = {{1.0, 1.0}};
    pauses.m_binding = pauser;
    timeline.SetActive(true);

    platform::GameObject& canvas = world().CreateObject("Canvas");
    world().AddComponent<platform::RectTransform>(canvas);
    world().AddComponent<platform::Canvas>(canvas).SetSortingOrder(60);
    world().AddComponent<platform::GraphicRaycaster>(canvas);
    platform::GameObject& dim = world().CreateInactiveObject("Dim", &canvas);
    auto& rt = world().AddComponent<platform::RectTransform>(dim);
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    rt.SetSizeDelta({0, 0});
    world().AddComponent<platform::Image>(dim);
    overlay = &dim;
    platform::GameObject& cutOutObject = world().CreateObject("CutOut", &canvas);
    cutOut = &world().AddComponent<platform::RectTransform>(cutOutObject);
    cutOut->SetAnchorMin({0, 0});
    cutOut->SetAnchorMax({0, 0});
    cutOut->SetPivot({0, 0});
    probe = &world().AddComponent<StepProbe>(world().CreateObject("Probe"));
    Step(1);
  }

  // The cut-out over the cells from `a` to `b` (inclusive), on the screen.
  void CoverCells(const CPoint& a, const CPoint& b) {
    const glm::vec2 pa = play.stage.ScreenOf(a.m_row, a.m_col);
    const glm::vec2 pb = play.stage.ScreenOf(b.m_row, b.m_col);
    const glm::vec2 cell = play.stage.ScreenOf(0, 1) - play.stage.ScreenOf(0, 0);
    const float half = std::abs(cell.x) * 0.45f;
    const glm::vec2 lo = glm::min(pa, pb) - glm::vec2(half);
    const glm::vec2 hi = glm::max(pa, pb) + glm::vec2(half);
    cutOut->SetAnchoredPosition(lo);
    cutOut->SetSizeDelta(hi - lo);
  }

  // The hint's pair, first cell first (left of a row, top of a column).
  bool HintPair(CPoint* first, CPoint* second, bool* horizontal) {
    const CHintInfoPtr hint = PomeloDB::Ext()->GetHint();
    if (!hint) return false;
    const CPoint a = hint->m_point;
    const CPoint b = MatchPointHelper::Navigate(a, hint->m_direction);
    *horizontal = a.m_row == b.m_row;
    const bool aFirst = *horizontal ? a.m_col < b.m_col : a.m_row < b.m_row;
    *first = aFirst ? a : b;
    *second = aFirst ? b : a;
    return true;
  }

  // A swap step over the hint's pair, bound to the step's trigger and
  // switched on.
  void ArmHintPairStep(CPoint* first, CPoint* second, bool* horizontal, TutorialRayFilter_Swap** step) {
    ASSERT_TRUE(HintPair(first, second, horizontal));
    CoverCells(*first, *second);
    if (*horizontal) {
      *step = &AddStep<TutorialRayFilter_MatchSwapH>();
    } else {
      *step = &AddStep<TutorialRayFilter_MatchSwapV>();
    }
    (*step)->m_ctrl = ctrl;
    overlay->SetActive(true);
  }

  MatchBlock* BlockAt(const CPoint& p) {
    CGrid* grid = play.stage.board->Item(p);
    return grid != nullptr ? grid->Block<MatchBlock>() : nullptr;
  }

  template <class T>
  T& AddStep() {
    T& step = world().AddComponent<T>(*overlay);
    step.m_pauser = pauser;
    step.m_unmask = cutOut;
    step.m_onStabilized.Add(*probe, "Count");
    return step;
  }

  // Plays the timeline up to its hold.
  void PlayToHold() {
    ctrl->PlayCutScene();
    for (int i = 0; i < 200 && !pauser->IsPaused(); ++i) Step(1);
    ASSERT_TRUE(pauser->IsPaused());
  }

  std::string HitAt(const CPoint& p) {
    platform::Graphic* g = platform::UiEvents::Raycast(play.stage.ScreenOf(p.m_row, p.m_col));
    return g != nullptr ? g->GetGameObject().Name() : "board";
  }

  void SwipeFrom(const CPoint& p, MatchMilepost way) {
    const float d = 100.0f;
    const glm::vec2 offset = way == MatchMilepost::RIGHT  ? glm::vec2(d, 0)
                             : way == MatchMilepost::LEFT ? glm::vec2(-d, 0)
                             : way == MatchMilepost::UP   ? glm::vec2(0, d)
                                                          : glm::vec2(0, -d);
    play.stage.Swipe(p.m_row, p.m_col, offset);
  }

  LogRecorder log;
  CModeStage play;
  TimelinePauser* pauser = nullptr;
  platform::PlayableDirector* director = nullptr;
  CutSceneCtrl* ctrl = nullptr;
  platform::GameObject* overlay = nullptr;
  platform::RectTransform* cutOut = nullptr;
  StepProbe* probe = nullptr;
};

TEST_F(BoardSteps, APairStepLetsOnlyItsCellsThroughAndTheirBlocksOnlyTheScriptedSwap) {
  CPoint first, second;
  bool horizontal = false;
  TutorialRayFilter_Swap* step = nullptr;
  ASSERT_NO_FATAL_FAILURE(ArmHintPairStep(&first, &second, &horizontal, &step));
  const CPoint elsewhere(first.m_row == 0 ? 8 : 0, first.m_col);
  const int turns = play.Turn()->RemainTurn();

  ctrl->PlayCutScene();
  Step(1);
  EXPECT_EQ(HitAt(first), "Dim") << "while the timeline plays no touch reaches the board";
  PlayToHold();
  EXPECT_EQ(step->m_points[0].m_row, first.m_row);
  EXPECT_EQ(step->m_points[0].m_col, first.m_col);
  EXPECT_EQ(step->m_points[1].m_row, second.m_row);
  EXPECT_EQ(step->m_points[1].m_col, second.m_col);
  EXPECT_EQ(HitAt(first), "board");
  EXPECT_EQ(HitAt(second), "board");
  EXPECT_EQ(HitAt(elsewhere), "Dim") << "any other cell stays covered";

  const MatchMilepost scripted = horizontal ? MatchMilepost::RIGHT : MatchMilepost::DOWN;
  const MatchMilepost wrong = horizontal ? MatchMilepost::UP : MatchMilepost::RIGHT;
  MatchBlock* block = BlockAt(first);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->IsVaildInputForMilepost(scripted));
  EXPECT_FALSE(block->IsVaildInputForMilepost(wrong));
  EXPECT_FALSE(block->IsValidInputDoubleClick());

  SwipeFrom(first, wrong);
  ASSERT_GE(play.Settle(), 0);
  EXPECT_EQ(play.Turn()->RemainTurn(), turns) << "the wrong way is refused and costs no turn";
  EXPECT_EQ(probe->raised, 0);

  SwipeFrom(first, scripted);
  for (int i = 0; i < 20 && !__LOGIC_::LockUserInput.IsON() && probe->raised == 0; ++i) Step(1);
  EXPECT_FALSE(pauser->IsPaused()) << "the move lets the timeline go on";
  for (int i = 0; i < 3000 && probe->raised == 0; ++i) Step(1);
  EXPECT_EQ(play.Turn()->RemainTurn(), turns - 1);
  ASSERT_EQ(probe->raised, 1) << "raised once the board settled and the timeline stopped";
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON()) << "input is given back before the event";
  EXPECT_TRUE(BlockAt(first) == nullptr || BlockAt(first)->IsVaildInputForMilepost(wrong)) << "restriction lifted";

  ASSERT_TRUE(play.SwapHint());
  ASSERT_GE(play.Settle(), 0);
  EXPECT_EQ(play.Turn()->RemainTurn(), turns - 2);
  EXPECT_EQ(probe->raised, 1) << "a later turn is not the scripted one";
}

TEST_F(BoardSteps, APairStepOverEmptyCellsRestrictsNothingAndEndsOnTheFirstTurn) {
  // A cut-out beside the board: its anchors name no block.
  cutOut->SetAnchoredPosition({-400.0f, -400.0f});
  cutOut->SetSizeDelta({200.0f, 100.0f});
  TutorialRayFilter_MatchSwapH& step = AddStep<TutorialRayFilter_MatchSwapH>();
  step.m_ctrl = ctrl;
  overlay->SetActive(true);
  PlayToHold();
  EXPECT_EQ(step.m_blocks[0].Get(), nullptr);
  EXPECT_EQ(step.m_blocks[1].Get(), nullptr);
  ASSERT_TRUE(play.SwapHint()) << "any block still swaps";
  for (int i = 0; i < 3000 && probe->raised == 0; ++i) Step(1);
  EXPECT_EQ(probe->raised, 1);
}

TEST_F(BoardSteps, AStepSceneClosedWhileItsMoveSettlesGivesTheInputBack) {
  CPoint first, second;
  bool horizontal = false;
  TutorialRayFilter_Swap* step = nullptr;
  ASSERT_NO_FATAL_FAILURE(ArmHintPairStep(&first, &second, &horizontal, &step));
  PlayToHold();
  SwipeFrom(first, horizontal ? MatchMilepost::RIGHT : MatchMilepost::DOWN);
  for (int i = 0; i < 60 && !__LOGIC_::LockUserInput.IsON(); ++i) Step(1);
  ASSERT_TRUE(__LOGIC_::LockUserInput.IsON());
  world().Destroy(*overlay);
  ASSERT_GE(play.Settle(), 0);
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON()) << "the stage is not left locked";
  EXPECT_EQ(probe->raised, 0);
}

TEST_F(BoardSteps, AStepSkippedBeforeItsMoveLeavesNoBlockRestricted) {
  CPoint first, second;
  bool horizontal = false;
  TutorialRayFilter_Swap* step = nullptr;
  ASSERT_NO_FATAL_FAILURE(ArmHintPairStep(&first, &second, &horizontal, &step));
  PlayToHold();
  MatchBlock* block = BlockAt(first);
  ASSERT_NE(block, nullptr);
  const MatchMilepost wrong = horizontal ? MatchMilepost::UP : MatchMilepost::RIGHT;
  ASSERT_FALSE(block->IsVaildInputForMilepost(wrong));
  world().Destroy(*overlay);
  Step(1);
  EXPECT_TRUE(block->IsVaildInputForMilepost(wrong));
  EXPECT_TRUE(block->IsValidInputDoubleClick());
}

TEST_F(BoardSteps, ADoubleClickStepArmsAtStartAndItsBlockTakesNoSwipe) {
  const CPoint cell(4, 4);
  CoverCells(cell, cell);
  TutorialRayFilter_MatchDBClick& step = AddStep<TutorialRayFilter_MatchDBClick>();
  overlay->SetActive(true);
  Step(2);
  EXPECT_EQ(step.m_point.m_row, 4);
  EXPECT_EQ(step.m_point.m_col, 4);
  MatchBlock* block = BlockAt(cell);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->IsValidInputDoubleClick());
  for (MatchMilepost way : {MatchMilepost::UP, MatchMilepost::DOWN, MatchMilepost::LEFT, MatchMilepost::RIGHT}) {
    EXPECT_FALSE(block->IsVaildInputForMilepost(way));
  }
  EXPECT_EQ(HitAt(cell), "Dim") << "no hold yet: the overlay takes it";
  PlayToHold();
  EXPECT_EQ(HitAt(cell), "board");
  EXPECT_EQ(HitAt(CPoint(4, 5)), "Dim");
}

TEST_F(BoardSteps, TheAirplaneStepCountsTheBoughtAirplaneAsUsed) {
  MatchGame::SetBoosterPassive(8u | 16u);
  CoverCells(CPoint(2, 2), CPoint(2, 2));
  AddStep<Tutorial_MatchBoosterAirplane>();
  overlay->SetActive(true);
  Step(2);
  EXPECT_EQ(MatchGame::m_boosterPassiveBits, 16u) << "only the airplane's bit is cleared";
}

TEST(SceneEvents, AnUnknownOperationOrAGoneTargetIsLoggedAndSkipped) {
  LogRecorder log;
  platform::Runtime runtime;
  RegisterSceneEventMethods();
  SceneEventList::RegisterMethod<StepProbe>("Count", [](StepProbe& p) { ++p.raised; });
  platform::World& world = runtime.GetWorld();
  StepProbe& probe = world.AddComponent<StepProbe>(world.CreateObject("Probe"));
  StepProbe& gone = world.AddComponent<StepProbe>(world.CreateObject("Gone"));
  SceneEventList list;
  list.Add(probe, "Count");
  list.Add(probe, "Explode");
  list.Add(gone, "Count");
  list.Add(probe, "Count");
  world.Destroy(gone.GetGameObject());
  runtime.Step(1);
  list.Invoke();
  EXPECT_EQ(probe.raised, 2);
  EXPECT_TRUE(log.Contains("no scene operation \"Explode\""));
  EXPECT_TRUE(log.Contains("target has gone"));
}

}  // namespace
