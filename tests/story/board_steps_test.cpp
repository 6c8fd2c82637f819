// The tutorial steps over a running stage: only the scripted cells take
// touches while the step's timeline holds, the scripted blocks accept only
// the scripted move, and after it the timeline goes on, the board settles
// and the step's event fires once, with hints and input given back.
#include <gtest/gtest.h>

#include "match_engine/board/grid.h"
#include "match_engine/board/match_directions.h"
#include "match/logic/match_assist.h"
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
  // Starts as true so that a handler which never ran cannot pass for one that saw the input given
  // back.
  bool inputLockedWhenRaised = true;
};

class BoardSteps : public ::testing::Test {
 protected:
  BoardSteps() : play(modes_kit::RegularStage(30, {GoalOf(1000, kBrickKind, {kBrick1})})) {}

  // The pointer state behind UiEvents is static and outlives a fixture, so it is reset before and
  // after each test. The stage is opened before the scene is built, because the scene goes into
  // the stage's world.
  void SetUp() override {
    platform::UiEvents::Reset();
    RegisterStoryTypes();
    // Reads the lock inside the call. A check made after the frame would not tell whether the
    // input was given back before the event or after it.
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
    // The pauser is added first and the object is activated last, so the manager wakes with its
    // pauser already beside it.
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
    // The clip starts at 1 s and is bound to the same pauser that the steps get as m_pauser. That
    // shared object is the link between timeline and step: the track pauses it, the step sees the
    // hold and releases it after the move.
    pauses.m_clips = {{1.0, 1.0}};
    pauses.m_binding = pauser;
    timeline.SetActive(true);

    platform::GameObject& canvas = world().CreateObject("Canvas");
    world().AddComponent<platform::RectTransform>(canvas);
    world().AddComponent<platform::Canvas>(canvas).SetSortingOrder(60);
    world().AddComponent<platform::GraphicRaycaster>(canvas);
    // Left inactive so that a test can add its step and fill in the fields first. Switching the
    // overlay on is what starts the step, so it comes after the cut-out, pauser and ctrl are set.
    platform::GameObject& dim = world().CreateInactiveObject("Dim", &canvas);
    auto& rt = world().AddComponent<platform::RectTransform>(dim);
    // Anchors at opposite corners with no extra size stretch the overlay over the whole canvas.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    rt.SetSizeDelta({0, 0});
    world().AddComponent<platform::Image>(dim);
    overlay = &dim;
    platform::GameObject& cutOutObject = world().CreateObject("CutOut", &canvas);
    cutOut = &world().AddComponent<platform::RectTransform>(cutOutObject);
    // With anchors and pivot all at the lower left corner, the anchored position is the cut-out's
    // low corner on the screen and the size delta is its size. CoverCells relies on this.
    cutOut->SetAnchorMin({0, 0});
    cutOut->SetAnchorMax({0, 0});
    cutOut->SetPivot({0, 0});
    probe = &world().AddComponent<StepProbe>(world().CreateObject("Probe"));
    Step(1);
  }

  // The cut-out over the cells from `a` to `b` (inclusive), on the screen.
  void CoverCells(const CPoint& a, const CPoint& b) {
    // The cut-out reaches 0.45 of a cell beyond the outer centres, so it stays just inside the
    // cells' edges and leaves the neighbours covered. With cells 100 wide and centres at (100, 50)
    // and (200, 50), half is 45, the low corner is (55, 5), the high corner (245, 95) and the size
    // 190 by 90.
    const glm::vec2 pa = play.stage.ScreenOf(a.m_row, a.m_col);
    const glm::vec2 pb = play.stage.ScreenOf(b.m_row, b.m_col);
    // The cell size is measured between two neighbouring columns, and the same half is used for
    // the height.
    const glm::vec2 cell = play.stage.ScreenOf(0, 1) - play.stage.ScreenOf(0, 0);
    const float half = std::abs(cell.x) * 0.45f;
    // Rows count downwards while screen y grows upwards, so the first cell of a column is the
    // higher one on the screen. Taking min and max makes the order of the two cells irrelevant.
    const glm::vec2 lo = glm::min(pa, pb) - glm::vec2(half);
    const glm::vec2 hi = glm::max(pa, pb) + glm::vec2(half);
    cutOut->SetAnchoredPosition(lo);
    cutOut->SetSizeDelta(hi - lo);
  }

  // The hint's pair, first cell first (left of a row, top of a column).
  bool HintPair(CPoint* first, CPoint* second, bool* horizontal) {
    // The hint gives one cell and a direction; the second cell is one move from the first. Without
    // a hint the function returns false and leaves the outputs alone.
    const CHintInfoPtr hint = PomeloDB::Ext()->GetHint();
    if (!hint) return false;
    const CPoint a = hint->m_point;
    const CPoint b = MatchPointHelper::Navigate(a, hint->m_direction);
    *horizontal = a.m_row == b.m_row;
    // Sorting the pair means that the swap from the first cell is always to the right or down. A
    // hint at row 3, column 5 pointing left has its partner at column 4, so the first cell becomes
    // (3, 4) and the second (3, 5).
    const bool aFirst = *horizontal ? a.m_col < b.m_col : a.m_row < b.m_row;
    *first = aFirst ? a : b;
    *second = aFirst ? b : a;
    return true;
  }

  // A swap step over the hint's pair, bound to the step's trigger and
  // switched on.
  void ArmHintPairStep(CPoint* first, CPoint* second, bool* horizontal, TutorialRayFilter_Swap** step) {
    // A fatal assertion leaves only this function, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null step.
    ASSERT_TRUE(HintPair(first, second, horizontal));
    CoverCells(*first, *second);
    // The direction decides the step's class, and the caller sees both through their common base.
    if (*horizontal) {
      *step = &AddStep<TutorialRayFilter_MatchSwapH>();
    } else {
      *step = &AddStep<TutorialRayFilter_MatchSwapV>();
    }
    (*step)->m_ctrl = ctrl;
    overlay->SetActive(true);
  }

  // Null both for a position with no cell and for a cell without a match block.
  MatchBlock* BlockAt(const CPoint& p) {
    CGrid* grid = play.stage.board->Item(p);
    return grid != nullptr ? grid->Block<MatchBlock>() : nullptr;
  }

  template <class T>
  T& AddStep() {
    // The step sits on the dimming object itself, because it decides which touches that object's
    // image takes and which fall through to the board.
    T& step = world().AddComponent<T>(*overlay);
    step.m_pauser = pauser;
    step.m_unmask = cutOut;
    step.m_onStabilized.Add(*probe, "Count");
    return step;
  }

  // Plays the timeline up to its hold.
  void PlayToHold() {
    ctrl->PlayCutScene();
    // Gives up after 200 frames, and the assertion then reports a timeline that never came to its
    // hold.
    for (int i = 0; i < 200 && !pauser->IsPaused(); ++i) Step(1);
    ASSERT_TRUE(pauser->IsPaused());
  }

  // Any graphic under the cell's centre stops a touch, so "board" stands for no graphic hit at
  // all. The answer is the object's name, which is why the overlays are all called Dim.
  std::string HitAt(const CPoint& p) {
    platform::Graphic* g = platform::UiEvents::Raycast(play.stage.ScreenOf(p.m_row, p.m_col));
    return g != nullptr ? g->GetGameObject().Name() : "board";
  }

  void SwipeFrom(const CPoint& p, MatchMilepost way) {
    // Offsets are in screen units with y growing upwards, so UP is positive here although it leads
    // to a smaller row.
    const float d = 100.0f;
    const glm::vec2 offset = way == MatchMilepost::RIGHT  ? glm::vec2(d, 0)
                             : way == MatchMilepost::LEFT ? glm::vec2(-d, 0)
                             : way == MatchMilepost::UP   ? glm::vec2(0, d)
                                                          : glm::vec2(0, -d);
    play.stage.Swipe(p.m_row, p.m_col, offset);
  }

  // Declared before the stage, so it is constructed earlier and destroyed later and can record
  // while the stage comes and goes.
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
  // Always outside the pair: row 0 when the pair starts lower down, and row 8 when the pair itself
  // starts in row 0. Keeping the column shows that the filter looks at more than the column.
  const CPoint elsewhere(first.m_row == 0 ? 8 : 0, first.m_col);
  // Turns are compared with this starting value, so the checks do not depend on the stage's turn
  // limit.
  const int turns = play.Turn()->RemainTurn();

  ctrl->PlayCutScene();
  // One frame in, the timeline is running and still short of its hold at 1 s. The overlay has to
  // cover even the scripted cells until then.
  Step(1);
  EXPECT_EQ(HitAt(first), "Dim") << "while the timeline plays no touch reaches the board";
  PlayToHold();
  // The step was never told its cells: it works them out from where the cut-out lies on the
  // screen, first cell first.
  EXPECT_EQ(step->m_points[0].m_row, first.m_row);
  EXPECT_EQ(step->m_points[0].m_col, first.m_col);
  EXPECT_EQ(step->m_points[1].m_row, second.m_row);
  EXPECT_EQ(step->m_points[1].m_col, second.m_col);
  EXPECT_EQ(HitAt(first), "board");
  EXPECT_EQ(HitAt(second), "board");
  EXPECT_EQ(HitAt(elsewhere), "Dim") << "any other cell stays covered";

  const MatchMilepost scripted = horizontal ? MatchMilepost::RIGHT : MatchMilepost::DOWN;
  // The wrong way lies across the pair: up for a pair in a row, right for a pair in a column.
  const MatchMilepost wrong = horizontal ? MatchMilepost::UP : MatchMilepost::RIGHT;
  MatchBlock* block = BlockAt(first);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->IsVaildInputForMilepost(scripted));
  EXPECT_FALSE(block->IsVaildInputForMilepost(wrong));
  EXPECT_FALSE(block->IsValidInputDoubleClick());

  // The swipe starts on a cell that does let touches through, so it is the block's own restriction
  // that refuses it, not the overlay.
  SwipeFrom(first, wrong);
  ASSERT_GE(play.Settle(), 0);
  EXPECT_EQ(play.Turn()->RemainTurn(), turns) << "the wrong way is refused and costs no turn";
  EXPECT_EQ(probe->raised, 0);

  SwipeFrom(first, scripted);
  // Stops at the lock or at the event, whichever is seen first. The lock shows that the step has
  // noticed the move, and by then the hold must have been released.
  for (int i = 0; i < 20 && !__LOGIC_::LockUserInput.IsON() && probe->raised == 0; ++i) Step(1);
  EXPECT_FALSE(pauser->IsPaused()) << "the move lets the timeline go on";
  for (int i = 0; i < 3000 && probe->raised == 0; ++i) Step(1);
  EXPECT_EQ(play.Turn()->RemainTurn(), turns - 1);
  ASSERT_EQ(probe->raised, 1) << "raised once the board settled and the timeline stopped";
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON()) << "input is given back before the event";
  // After the settle the cell may be empty or hold a different block, so it is looked up again and
  // null is accepted.
  EXPECT_TRUE(BlockAt(first) == nullptr || BlockAt(first)->IsVaildInputForMilepost(wrong)) << "restriction lifted";

  // The step object is still there during this second swap, so the unchanged count shows that it
  // stopped listening after its own turn.
  ASSERT_TRUE(play.SwapHint());
  ASSERT_GE(play.Settle(), 0);
  EXPECT_EQ(play.Turn()->RemainTurn(), turns - 2);
  EXPECT_EQ(probe->raised, 1) << "a later turn is not the scripted one";
}

TEST_F(BoardSteps, APairStepOverEmptyCellsRestrictsNothingAndEndsOnTheFirstTurn) {
  // A cut-out beside the board: its anchors name no block.
  cutOut->SetAnchoredPosition({-400.0f, -400.0f});
  // From a low corner at (-400, -400) this reaches to (-200, -300), wholly off the screen, so no
  // cell lies under it.
  cutOut->SetSizeDelta({200.0f, 100.0f});
  TutorialRayFilter_MatchSwapH& step = AddStep<TutorialRayFilter_MatchSwapH>();
  step.m_ctrl = ctrl;
  overlay->SetActive(true);
  PlayToHold();
  EXPECT_EQ(step.m_blocks[0].Get(), nullptr);
  EXPECT_EQ(step.m_blocks[1].Get(), nullptr);
  // The hint's pair has nothing to do with the cut-out, so the swap can only succeed if the step
  // restricted no block. That same turn must also end the step.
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
  // The lock marks the moment needed here: the move has been taken, and the board has not yet
  // settled.
  for (int i = 0; i < 60 && !__LOGIC_::LockUserInput.IsON(); ++i) Step(1);
  ASSERT_TRUE(__LOGIC_::LockUserInput.IsON());
  // Destroying the overlay takes the step with it, so the step has to release the lock as it goes.
  // No one is left to raise the event, hence the zero below.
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
  // The same pointer is used before and after the step is gone. No move is made in between, so the
  // block stays on the board.
  MatchBlock* block = BlockAt(first);
  ASSERT_NE(block, nullptr);
  const MatchMilepost wrong = horizontal ? MatchMilepost::UP : MatchMilepost::RIGHT;
  // Confirms that the restriction was in force, without which the checks at the end would pass for
  // a step that never armed.
  ASSERT_FALSE(block->IsVaildInputForMilepost(wrong));
  world().Destroy(*overlay);
  // Destroying takes effect with the next frame, and only then has the step lifted its
  // restriction.
  Step(1);
  EXPECT_TRUE(block->IsVaildInputForMilepost(wrong));
  EXPECT_TRUE(block->IsValidInputDoubleClick());
}

TEST_F(BoardSteps, ADoubleClickStepArmsAtStartAndItsBlockTakesNoSwipe) {
  // One cell given as both ends makes a cut-out over that cell alone.
  const CPoint cell(4, 4);
  CoverCells(cell, cell);
  TutorialRayFilter_MatchDBClick& step = AddStep<TutorialRayFilter_MatchDBClick>();
  overlay->SetActive(true);
  // The timeline has not been started at this point, so what the block accepts below comes from
  // the step's start and not from the hold.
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
  // The next column lies outside the 0.45 margin, so it stays covered even during the hold.
  EXPECT_EQ(HitAt(CPoint(4, 5)), "Dim");
}

TEST_F(BoardSteps, TheAirplaneStepCountsTheBoughtAirplaneAsUsed) {
  // Two bits are set, 8 and 16, together 24. Clearing the 8 leaves 16, which also shows that the
  // step does not simply write zero.
  MatchGame::SetBoosterPassive(8u | 16u);
  CoverCells(CPoint(2, 2), CPoint(2, 2));
  AddStep<Tutorial_MatchBoosterAirplane>();
  overlay->SetActive(true);
  Step(2);
  EXPECT_EQ(MatchGame::m_boosterPassiveBits, 16u) << "only the airplane's bit is cleared";
}

TEST_F(BoardSteps, TheOneHitStepUsesItsBoosterOnlyOnAReleaseInsideItsCutOutWhileHeld) {
  const CPoint cell(3, 5);
  CoverCells(cell, cell);
  Tutorial_MatchBoosterOneHit& step = AddStep<Tutorial_MatchBoosterOneHit>();
  step.m_ctrl = ctrl;
  overlay->SetActive(true);
  std::vector<std::pair<int, std::string>> used;
  // Notes the kind and the cell of every booster action reported. An action that carries no cell
  // gives an empty string and so cannot match the expected one. The listener refers to the local
  // list, so it is removed at the end of the test while the list still exists.
  const IMatchMode::BoosterListener heard = [&used](const CMatchBoosterInfo& info) {
    const auto* item = dynamic_cast<const CMatchBoosterItemActionInfo*>(&info);
    used.emplace_back(info.Kind, item != nullptr ? item->Point.ToString() : "");
  };
  play.Turn()->AddOnBoosterAction(heard);
  // Hands the release straight to the step with nothing but a position, going round the raycast.
  // The step itself therefore has to tell inside from outside and playing from held.
  const auto releaseAt = [&](glm::vec2 at) {
    platform::PointerEventData data;
    data.position = at;
    step.OnPointerUp(data);
  };
  const glm::vec2 inside = play.stage.ScreenOf(cell.m_row, cell.m_col);
  // Two columns away, well beyond a cut-out that covers one cell.
  const glm::vec2 outside = play.stage.ScreenOf(cell.m_row, cell.m_col + 2);

  ctrl->PlayCutScene();
  Step(1);
  EXPECT_EQ(step.m_point.ToString(), cell.ToString()) << "the cell under the cut-out's top";
  releaseAt(inside);
  EXPECT_TRUE(used.empty()) << "while the timeline plays nothing is used";
  PlayToHold();
  releaseAt(outside);
  EXPECT_TRUE(used.empty()) << "a release outside the cut-out uses nothing";
  EXPECT_EQ(probe->raised, 0);

  // The third release is the first to meet both conditions, the hold and the cut-out. The booster
  // is used, the input locked and the timeline released within this one call, with no frame
  // between.
  releaseAt(inside);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].first, 6) << "the one-hit booster";
  EXPECT_EQ(used[0].second, cell.ToString());
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON()) << "the stage waits for the settle";
  EXPECT_FALSE(pauser->IsPaused()) << "the timeline goes on";
  for (int i = 0; i < 3000 && probe->raised == 0; ++i) Step(1);
  ASSERT_EQ(probe->raised, 1) << "raised once the board settled and the timeline stopped";
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON());
  EXPECT_FALSE(probe->inputLockedWhenRaised);

  // Reports a booster by hand with the same kind but another cell. The step has had its event, so
  // this must not raise it again.
  play.Turn()->OnBoosterAction(CMatchBoosterItemActionInfo(6, CPoint(5, 5)));
  ASSERT_GE(play.Settle(), 0);
  EXPECT_EQ(probe->raised, 1) << "a later booster is not the scripted one";
  play.Turn()->RemoveOnBoosterAction(heard);
}

// The main view's placement of a passive booster, as the stage screens
// install it: the cells it answers and the kinds it was asked for.
struct PlacedBoosters {
  PlacedBoosters(std::vector<CPoint> placed) {
    // The hook is static and the function keeps a pointer to this object, so the object must stay
    // where it is while installed. The destructor clears the hook, or a later step would call into
    // an object that is gone.
    Tutorial_MatchBoosterPassive::__ApplyPassiveBooster = [this, placed](int kind, std::vector<CPoint>* cells) {
      kinds.push_back(kind);
      *cells = placed;
    };
  }
  ~PlacedBoosters() { Tutorial_MatchBoosterPassive::__ApplyPassiveBooster = nullptr; }
  std::vector<int> kinds;
};

TEST_F(BoardSteps, PassiveBoosterStepsShowTheirNewCellsAndPassTouchesOnlyThroughTheFirst) {
  struct Case {
    const char* what;
    bool bombMissile;
    int kind;
  };
  // Both kinds run on the same stage, timeline and probe, so each pass has to put back what the
  // next one uses.
  for (const Case c : {Case{"bomb and missile", true, 8}, Case{"mirror ball", false, 4}}) {
    SCOPED_TRACE(c.what);
    PlacedBoosters placed({CPoint(2, 2), CPoint(6, 5)});
    // Each case's overlay of its own, full screen like the fixture's.
    platform::GameObject& dim = world().CreateInactiveObject("Dim", overlay->Parent());
    // The fixture's own overlay stays inactive in this test, so a hit named Dim can only come from
    // the one made here.
    auto& dimRect = world().AddComponent<platform::RectTransform>(dim);
    dimRect.SetAnchorMin({0, 0});
    dimRect.SetAnchorMax({1, 1});
    dimRect.SetSizeDelta({0, 0});
    world().AddComponent<platform::Image>(dim);
    platform::GameObject& secondObject = world().CreateObject("CutOut2", overlay->Parent());
    platform::RectTransform& second = world().AddComponent<platform::RectTransform>(secondObject);
    // Cut-outs placed by their centres, as the step scenes author them.
    for (platform::RectTransform* r : {&second, cutOut}) {
      // With the pivot in the middle, unlike the fixture's corner pivot, the step has to put each
      // cut-out's centre on the cell; placing its corner there would show up in the check below.
      r->SetPivot({0.5f, 0.5f});
      r->SetSizeDelta({40.0f, 40.0f});
    }
    // Kept so that the mirror ball case can prove it left the second cut-out where it was.
    const glm::vec2 secondBefore = second.WorldRect().min;
    Tutorial_MatchBoosterPassive* step = nullptr;
    if (c.bombMissile) {
      auto& bomb = world().AddComponent<Tutorial_MatchBoosterBombMissile>(dim);
      bomb.m_unmask2 = &second;
      step = &bomb;
    } else {
      step = &world().AddComponent<Tutorial_MatchBoosterMirrorBall>(dim);
    }
    // Filled in by hand because AddStep would put the step on the fixture's overlay.
    step->m_pauser = pauser;
    step->m_unmask = cutOut;
    step->m_onStabilized.Add(*probe, "Count");
    // The probe is shared by both passes, so the count of the first has to be cleared.
    probe->raised = 0;
    dim.SetActive(true);
    Step(1);

    // Called directly, with the timeline not yet started. The step asks the hook for the cells,
    // moves its cut-outs over them and locks the input, all before the call returns.
    step->DoPassiveBooster();
    EXPECT_EQ(placed.kinds, std::vector<int>{c.kind});
    EXPECT_TRUE(__LOGIC_::LockUserInput.IsON());
    // Each cut-out's middle is where the board reads a touch as its cell.
    const auto cellUnder = [](const platform::RectTransform& r) {
      // The low corner plus half the size is the centre: a 40 by 40 cut-out with its corner at
      // (80, 80) is read at (100, 100).
      return BoardCellAtScreen(r.WorldRect().min + r.WorldRect().size * 0.5f).ToString();
    };
    EXPECT_EQ(cellUnder(*cutOut), CPoint(2, 2).ToString());
    if (c.bombMissile) {
      EXPECT_EQ(cellUnder(second), CPoint(6, 5).ToString()) << "the second block is shown too";
    } else {
      EXPECT_EQ(second.WorldRect().min, secondBefore) << "a mirror ball has one cut-out";
    }
    for (int i = 0; i < 3000 && probe->raised == 0; ++i) Step(1);
    EXPECT_EQ(probe->raised, 1);
    EXPECT_FALSE(__LOGIC_::LockUserInput.IsON());

    // Touches are a matter of the hold, so the timeline is played only now that the new blocks
    // have settled.
    PlayToHold();
    EXPECT_EQ(HitAt(CPoint(2, 2)), "board") << "the first new block takes touches";
    EXPECT_EQ(HitAt(CPoint(6, 5)), "Dim") << "the second is only shown";
    // Stopped so that the next pass plays from the start, while the extra frame below lets this
    // pass's overlay and cut-out go before new ones are made.
    director->Stop();
    world().Destroy(dim);
    world().Destroy(secondObject);
    Step(1);
  }
}

TEST_F(BoardSteps, TheAssistantStepKeepsTheInputFromItsSwapUntilItsSkillHasSettled) {
  MatchRegularAssist_Basic* assist = MatchRegularAssist_Basic::Ext();
  ASSERT_NE(assist, nullptr) << "the regular stage's assistant";
  CPoint first, second;
  bool horizontal = true;
  // The test needs a column swap. A hint along a row is played and settled, which gives a new
  // board to ask again; starting with true makes the loop run at least once.
  for (int tries = 0; tries < 50 && horizontal; ++tries) {
    ASSERT_TRUE(HintPair(&first, &second, &horizontal));
    if (horizontal) {
      ASSERT_TRUE(play.SwapHint());
      ASSERT_GE(play.Settle(), 0);
    }
  }
  ASSERT_FALSE(horizontal) << "a board whose hint is a column swap";
  CoverCells(first, second);
  // Added without AddStep, since this step has a separate event for each of its phases: swap,
  // skill block and skill.
  Tutorial_MatchAssist& step = world().AddComponent<Tutorial_MatchAssist>(*overlay);
  step.m_pauser = pauser;
  step.m_unmask = cutOut;
  step.m_onStabilizedSwap.Add(*probe, "Count");
  overlay->SetActive(true);
  Step(2);
  EXPECT_EQ(step.m_points[0].ToString(), first.ToString());
  EXPECT_EQ(step.m_points[1].ToString(), second.ToString());
  MatchBlock* top = BlockAt(first);
  ASSERT_NE(top, nullptr);
  // The pair is a column with the first cell on top, so down is the scripted way and right must be
  // refused.
  EXPECT_TRUE(top->IsVaildInputForMilepost(MatchMilepost::DOWN));
  EXPECT_FALSE(top->IsVaildInputForMilepost(MatchMilepost::RIGHT));

  PlayToHold();
  EXPECT_EQ(HitAt(first), "board");
  SwipeFrom(first, MatchMilepost::DOWN);
  for (int i = 0; i < 3000 && probe->raised == 0; ++i) Step(1);
  ASSERT_EQ(probe->raised, 1) << "the swap phase's event";
  // The difference from the plain swap steps: there the lock is gone when the event comes, here it
  // is held across the phases that follow.
  EXPECT_TRUE(probe->inputLockedWhenRaised) << "the input stays locked for the skill";
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON());

  // A probe for each later phase keeps the counts apart. They are bound only now, before the phase
  // they wait for is started.
  StepProbe& spawned = world().AddComponent<StepProbe>(world().CreateObject("Spawned"));
  StepProbe& fired = world().AddComponent<StepProbe>(world().CreateObject("Fired"));
  step.m_onStabilizedSpawnSkill.Add(spawned, "Count");
  step.m_onStabilizedAssistSkill.Add(fired, "Count");
  // The phases run in this order, each started after the event of the one before: swap, then the
  // skill block's appearance, then the skill itself. The cell of the new block is checked before
  // the skill is set off.
  step.DoSpawnSkill();
  for (int i = 0; i < 3000 && spawned.raised == 0; ++i) Step(1);
  ASSERT_EQ(spawned.raised, 1) << "the skill block has appeared";
  ASSERT_TRUE(step.m_skillPoint.IsValid());
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON());
  // Only this last phase gives the input back, and it does so before its event, which the probe
  // sees from inside the call.
  step.DoAction();
  for (int i = 0; i < 3000 && fired.raised == 0; ++i) Step(1);
  ASSERT_EQ(fired.raised, 1);
  EXPECT_FALSE(fired.inputLockedWhenRaised) << "the input comes back with the skill's settle";
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON());
}

// Works on a bare runtime with no stage, so the operations are registered here and not by the
// fixture.
TEST(SceneEvents, AnUnknownOperationOrAGoneTargetIsLoggedAndSkipped) {
  LogRecorder log;
  platform::Runtime runtime;
  RegisterSceneEventMethods();
  SceneEventList::RegisterMethod<StepProbe>("Count", [](StepProbe& p) { ++p.raised; });
  platform::World& world = runtime.GetWorld();
  StepProbe& probe = world.AddComponent<StepProbe>(world.CreateObject("Probe"));
  StepProbe& gone = world.AddComponent<StepProbe>(world.CreateObject("Gone"));
  // The unknown operation and the lost target stand between two good calls. A count of 2 therefore
  // shows that neither failure stops the rest of the list.
  SceneEventList list;
  list.Add(probe, "Count");
  list.Add(probe, "Explode");
  list.Add(gone, "Count");
  list.Add(probe, "Count");
  world.Destroy(gone.GetGameObject());
  // The frame lets the destruction take effect, so the list meets a target that is really gone
  // when it is invoked.
  runtime.Step(1);
  list.Invoke();
  EXPECT_EQ(probe.raised, 2);
  EXPECT_TRUE(log.Contains("no scene operation \"Explode\""));
  EXPECT_TRUE(log.Contains("target has gone"));
}

}  // namespace
