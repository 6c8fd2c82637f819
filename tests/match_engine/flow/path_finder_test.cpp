// The idle path effects: paths along the switched-on pipelines, the timer
// armed once the board has settled, sweeps that run every path and the
// wormholes' pull cycling.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "hole_kit.h"
#include "stage_fixture.h"

namespace {

using F = MatchGridFlag;
using Shown = stage_kit::TestPathFinder::Shown;

// The length of one step. Times are read only between steps, so it also serves as the unit of
// tolerance in the checks below.
constexpr double kFrame = 1.0 / 60.0;

// Tests open the board they need themselves, some of them several times. The effects are not
// drawn: the test path finder records each shown cell with its previous cell and game time in
// `shown`, and the tests read the walk back from that list.
class PathFinderTest : public StageTest {
 protected:
  // The old stage is released before the next one is built, so two stages are never alive
  // together. Play is checked with EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  CTestStage& Open(const char* board, std::uint64_t seed = 7) {
    StageOptions options;
    options.boardFile = board;
    options.seed = seed;
    stage.reset();
    CTestStage& s = MakeStage(options);
    EXPECT_TRUE(s.Play());
    return s;
  }
  // Looked up through the stage on every call, so it follows the stage after Open has replaced it.
  stage_kit::TestPathFinder& Finder() const { return *stage->pathFinder; }
  void Step(int frames) { stage->runtime.Step(frames); }
  double Now() const { return platform::Time::GameTime(); }

  // Steps until the re-arming task has run; the time it ran, or -1.
  double StepUntilArmed(int maxFrames = 120) {
    // Looks after each step, so the returned time is that of the first frame in which the timer is
    // seen armed. The default of 120 frames is two seconds; callers must check for the negative
    // result before using it as a time.
    for (int i = 0; i < maxFrames; ++i) {
      Step(1);
      if (Finder().IsNotifying()) return Now();
    }
    return -1.0;
  }
};

TEST_F(PathFinderTest, PathsFollowTheSwitchedOnPipelinesAndShareTheirTime) {
  Open("boards/paths_4x3.json");
  ASSERT_EQ(Finder().PathInfos().size(), 3u);
  for (const auto& info : Finder().PathInfos()) {
    EXPECT_EQ(info.m_count, 4);
    EXPECT_FLOAT_EQ(info.m_gapSec, 0.3f) << "1.2 seconds over four cells";
    EXPECT_EQ(info.m_startPoint.m_row, 0);
  }
  EXPECT_EQ(Finder().PathInfos().front().m_startPoint.m_col, 2) << "built from the last pipeline to the first";
}

TEST_F(PathFinderTest, TheEffectFiresTenToFifteenSecondsAfterTheBoardSettles) {
  // The wait lies in a range, so it is checked for four seeds, each on a freshly opened board.
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    Open("boards/paths_4x3.json", seed);
    stage->mode->ConsumeTurn();
    EXPECT_FALSE(Finder().IsNotifying()) << "a turn disarms the timer until the board settles";
    // The loop after this waits up to 20 s, beyond the 15 s limit, so an effect that comes late is
    // reported by the range check with its time and not merely as missing.
    const double armed = StepUntilArmed();
    ASSERT_GE(armed, 0.0);
    while (Finder().shown.empty() && Now() - armed < 20.0) Step(1);
    ASSERT_FALSE(Finder().shown.empty()) << "seed " << seed;
    const double first = Finder().shown.front().time - armed;
    EXPECT_GE(first, 10.0 - kFrame) << "seed " << seed;
    EXPECT_LE(first, 15.0 + kFrame) << "seed " << seed;
    // Long enough for a wave sweep to show all three paths.
    for (int i = 0; i < 60 * 9; ++i) Step(1);
    // Effects of different columns can alternate in the list. Sorting them by column keeps the
    // order within each path, which is what the checks below compare.
    std::map<int, std::vector<Shown>> byColumn;
    for (const Shown& s : Finder().shown) byColumn[s.cell.m_col].push_back(s);
    ASSERT_EQ(byColumn.size(), 3u) << "seed " << seed;
    for (const auto& [col, cells] : byColumn) {
      ASSERT_GE(cells.size(), 4u);
      EXPECT_FALSE(cells[0].prev.IsValid()) << "the first cell comes from nowhere";
      // Only the first four entries, one walk down the column, are compared; more may follow from
      // a later sweep. For i = 2 the cell must be in row 2, name the row 1 cell as its previous
      // one and come 0.3 s after it.
      for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(cells[i].cell.m_row, static_cast<int>(i));
        EXPECT_EQ(cells[i].prev.ToString(), cells[i - 1].cell.ToString());
        EXPECT_NEAR(cells[i].time - cells[i - 1].time, 0.3, kFrame + 1e-6) << "column " << col;
      }
    }
    EXPECT_EQ(log.Count("invalid row of col"), 0) << "a path ends on its last cell without looking past the board";
  }
}

TEST_F(PathFinderTest, ATurnStopsTheRunningEffectsAtOnce) {
  Open("boards/paths_4x3.json");
  // Starts the paths directly, without waiting for the timer. Ten frames are about 0.17 s, less
  // than the 0.3 s gap, so the turn below meets paths that are still in the middle of their walk.
  Finder().PlayAllPath();
  Step(10);
  ASSERT_GT(Finder().ActivatedCount(), 0);
  const std::size_t shown = Finder().shown.size();
  stage->mode->ConsumeTurn();
  EXPECT_EQ(Finder().ActivatedCount(), 0);
  EXPECT_FALSE(Finder().IsNotifying());
  EXPECT_TRUE(Finder().IsPending());
  // One second would be enough for three more cells if a path went on, and it is also the time in
  // which the board rests and the timer is armed again.
  Step(60);
  EXPECT_EQ(Finder().shown.size(), shown) << "nothing more is shown";
  EXPECT_TRUE(Finder().IsNotifying()) << "armed again once the board rested";
  EXPECT_FALSE(Finder().IsPending());
  // The stamp is a point in game time, so the difference is the wait still left. The timer was
  // armed somewhere within the last second, hence a lower bound of 9 and not 10.
  const double wait = Finder().ActivationStamp() - Now();
  EXPECT_GT(wait, 9.0);
  EXPECT_LE(wait, 15.0);
}

TEST_F(PathFinderTest, StopParksTheTimerUntilRestart) {
  Open("boards/paths_4x3.json");
  Finder().Stop();
  // 16 seconds are longer than the longest wait of 15, so a timer that was still running would
  // have fired by now.
  for (int i = 0; i < 60 * 16; ++i) Step(1);
  EXPECT_TRUE(Finder().shown.empty());
  Finder().Restart();
  EXPECT_FALSE(Finder().IsStopped());
  // The same 16 seconds now serve as the upper limit: the restarted timer has to fire within them,
  // and the loop ends at the first effect.
  for (int i = 0; i < 60 * 16 && Finder().shown.empty(); ++i) Step(1);
  EXPECT_FALSE(Finder().shown.empty());
}

TEST_F(PathFinderTest, AWhiteHoleJumpShowsTheNextCellWithoutAPreviousOne) {
  Open("boards/holes_9x9.json");
  ASSERT_EQ(Finder().PathInfos().size(), 9u);
  // The 16 cells are the nine of column 1, rows 0 to 8, and the seven of column 7 from the white
  // hole in row 2 down to row 8.
  int longest = 0;
  for (const auto& info : Finder().PathInfos()) longest = std::max(longest, info.m_count);
  EXPECT_EQ(longest, 16) << "column 1 carries on from the white hole down column 7";
  Finder().beginNotiAll();
  for (int i = 0; i < 60 * 3; ++i) Step(1);
  int fromNowhere = 0;
  int fromAbove = 0;
  // Row 2 of column 7 lies on two paths, so it is shown twice in a sweep: by column 7 coming from
  // row 1, and by column 1 coming through the hole. The second must have no previous cell, since
  // the black hole is not next to it.
  for (const Shown& s : Finder().shown) {
    if (s.cell.ToString() != "Row[2],Col[7]") continue;
    fromNowhere += s.prev.IsValid() ? 0 : 1;
    fromAbove += s.prev.ToString() == "Row[1],Col[7]" ? 1 : 0;
  }
  EXPECT_EQ(fromNowhere, 1) << "after the jump from the black hole";
  EXPECT_EQ(fromAbove, 1) << "column 7's own path";
}

TEST_F(PathFinderTest, TheWalkToTheFirstSwitchedOnCellEndsOnARingOfSwitchedOffCells) {
  Open("boards/plain_9x9.json");
  // Column 0's two top cells point at each other; the window leaves them off.
  stage->board->Item(1, 0)->m_milepost = MatchMilepost::UP;
  // Leaves rows 0 and 1 out. The other eight columns then begin their paths in row 2 and have
  // seven cells, rows 2 to 8.
  stage->logic->SetAvailableArea(CRect(2, 0, 9, 7));
  // Column 0 is still switched on, so it is not skipped for being off. The walk from its start
  // goes from row 0 to row 1 and is sent back up to row 0; it has to notice the ring and give up,
  // or building the paths would never end.
  const CPipeline* column0 = stage->board->Pipelines().Item(0);
  ASSERT_EQ(column0->StartPoint().ToString(), "Row[0],Col[0]");
  ASSERT_TRUE(column0->TurnON()) << "its lower cells are in the window";
  ASSERT_EQ(Finder().PathInfos().size(), 8u) << "column 0 gives no path";
  for (const auto& info : Finder().PathInfos()) {
    EXPECT_EQ(info.m_startPoint.m_row, 2);
    EXPECT_EQ(info.m_count, 7);
  }
}

TEST_F(PathFinderTest, ABoardWithoutSwitchedOnPipelinesHasNoPaths) {
  Open("boards/paths_4x3.json");
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) stage->board->Item(row, col)->TurnOFF(F::NONE);
  }
  // Cells and pipelines are switched off separately here, and UpdatePathInfo then rebuilds the
  // list from that state. Both sweeps must cope with an empty list and return a null handle.
  for (int i = 0; i < stage->board->Pipelines().Count(); ++i) stage->board->Pipelines().Item(i)->SetTurnON(false);
  Finder().UpdatePathInfo();
  EXPECT_TRUE(Finder().PathInfos().empty());
  EXPECT_TRUE(Finder().beginNotiAll().IsNull()) << "the sweep ends at once";
  EXPECT_TRUE(Finder().beginNotiWave().IsNull());
  EXPECT_EQ(Finder().MostShownAtOnce(1.0f, kFrame), 0) << "nothing to make ahead";
}

// Three paths of four cells, a cell every 0.3 s: a path has out at once
// the effects shown inside one effect's time and a frame, never more than
// its cells.
TEST_F(PathFinderTest, TheMostEffectsShownAtOnceFollowTheirTimeAgainstThePathsGaps) {
  Open("boards/paths_4x3.json");
  struct Case {
    float seconds, frame;
    int most;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 3},       // each gone before the next cell
      {0.25f, kFrame, 3},    // the shipped notice's time
      {0.3f, 0.0f, 6},       // exactly a gap: the frame that shows the next still has the last
      {0.28f, kFrame, 3},    // a frame short of a gap
      {0.29f, kFrame, 6},    // with its frame, past a gap
      {0.6f, kFrame, 9},     // two gaps and the frame
      {5.0f, kFrame, 12},    // longer than the walk: every cell
      {0.25f, 1.0f / 3.0f, 6},  // a stalled frame
  };
  // Per path it is the whole gaps that fit into effect time plus frame, and one more, up to the
  // path's cells. For 0.6 s and a frame, 0.617 / 0.3 gives 2, so 3 per path and 9 for three paths;
  // 5 s would give 17 per path but stops at 4, so 12.
  for (const Case& c : cases) {
    EXPECT_EQ(Finder().MostShownAtOnce(c.seconds, c.frame), c.most)
        << c.seconds << " s, frames of " << c.frame << " s";
  }
}

TEST_F(PathFinderTest, TwoWormholesTakeTurnsShowingTheirPull) {
  Open("boards/holes_9x9.json");
  const hole_kit::Wormhole first = hole_kit::PlaceWormhole(stage->world, CPoint(8, 1), CPoint(2, 7), true);
  const hole_kit::Wormhole second = hole_kit::PlaceWormhole(stage->world, CPoint(8, 2), CPoint(2, 6), true);
  Step(1);
  const double start = Now();
  ASSERT_TRUE(Finder().IsInfinityGravityRunning());
  // Turns last 4.4 s, so in 12 s the plays fall at 0 (first), 4.4 (second) and 8.8 (first); the
  // next, at 13.2, is not reached. The tolerance grows with each turn, as each can end a little
  // late on a frame border.
  for (int i = 0; i < 60 * 12; ++i) Step(1);
  ASSERT_EQ(first.entry->plays.size(), 2u);
  ASSERT_EQ(second.entry->plays.size(), 1u);
  EXPECT_NEAR(first.entry->plays[0] - start, 0.0, kFrame);
  EXPECT_NEAR(second.entry->plays[0] - start, 4.4, 2 * kFrame);
  EXPECT_NEAR(first.entry->plays[1] - start, 8.8, 3 * kFrame);
  EXPECT_EQ(first.exit->plays.size(), 2u) << "the white hole's exit particle plays with it";

  second.hole->GetGameObject().SetActive(false);
  ASSERT_TRUE(Finder().IsInfinityGravityRunning()) << "the other one cycles alone";
  const std::size_t before = first.entry->plays.size();
  // Alone, the first wormhole no longer shares its turns, so ten seconds have room for at least
  // two more plays at 4.4 s each.
  for (int i = 0; i < 60 * 10; ++i) Step(1);
  EXPECT_EQ(second.entry->plays.size(), 1u);
  EXPECT_GE(first.entry->plays.size(), before + 2);
  first.hole->GetGameObject().SetActive(false);
  EXPECT_FALSE(Finder().IsInfinityGravityRunning()) << "the last one leaving ends the routine";
  Finder().ActiveWormhole(nullptr);
  EXPECT_EQ(log.Count("Stage.TestPathFinder.ActiveWormhole(): wormhole is null!"), 1);
}

TEST_F(PathFinderTest, AHiddenWormholeShowsNoPullAndADisabledOneStopsItsParticles) {
  Open("boards/holes_9x9.json");
  const hole_kit::Wormhole wormhole = hole_kit::PlaceWormhole(stage->world, CPoint(8, 1), CPoint(2, 7), true);
  Step(1);
  ASSERT_EQ(wormhole.entry->plays.size(), 1u);
  EXPECT_GE(wormhole.entry->stops, 1) << "set-up starts it stopped";
  stage->board->Item(8, 1)->TurnOFF(F::NONE);
  EXPECT_FALSE(wormhole.white->GetGameObject().ActiveSelf());
  // Long enough for two turns of 4.4 s, so a hidden wormhole that still took part would have
  // played again.
  for (int i = 0; i < 60 * 10; ++i) Step(1);
  EXPECT_EQ(wormhole.entry->plays.size(), 1u) << "a hidden white hole plays nothing";
  stage->board->Item(8, 1)->TurnON();
  for (int i = 0; i < 60 * 5; ++i) Step(1);
  EXPECT_EQ(wormhole.entry->plays.size(), 2u);
  // Set-up has already stopped the particles at least once, so the counts are taken now and only a
  // rise proves that disabling the hole stops them.
  const int entryStops = wormhole.entry->stops;
  const int exitStops = wormhole.exit->stops;
  wormhole.hole->GetGameObject().SetActive(false);
  EXPECT_GT(wormhole.entry->stops, entryStops);
  EXPECT_GT(wormhole.exit->stops, exitStops);
  EXPECT_FALSE(Finder().IsInfinityGravityRunning());
}

}  // namespace
