// The turn modes' tables and the timed hit patterns of special pieces,
// fusions and assistant skills, worked out on a fixed 9 x 9 board.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "match/modes/skill_schedule.h"
#include "match/modes/skill_tables.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "platform/core/random.h"

namespace {

// Checks the skill tables and the schedule functions as plain calculation: no stage runs, and
// cells, delays and damage slots are compared with worked numbers. The fixture supplies a 9 by 9
// board, and a skill_schedule call writes timed hits or launches into the shared CSkillSchedule.
// The airplane fusion takes two calls: Fusion fills an order, and AirplaneLaunches turns its
// values into launches. A test that builds a second pattern clears the schedule in between, so
// that counts belong to one pattern. P reduces a point to a pair that can be compared, kept in a
// set and printed by gtest.
std::pair<int, int> P(const CPoint& p) { return {p.m_row, p.m_col}; }

using S = MatchSkillType;
using F = MatchFusionType;
using M = MatchingType;

// CCastHelper is state shared beyond one test, so it is cleared and initialised before the board
// is built and cleared again in TearDown. The fixed random seed makes random draws repeatable. The
// available area opens all 81 cells as the window that patterns are cut to.
class Schedules : public ::testing::Test {
 protected:
  void SetUp() override {
    CCastHelper::Clear();
    CCastHelper::Init();
    platform::Random::Seed(3);
    board = std::make_unique<CMatchBoard>(9, 9);
    board->SetAvailableArea(CRect(0, 0, 9, 9));
  }
  void TearDown() override { CCastHelper::Clear(); }

  // The hits on one row (or column) as (cell index, delay) pairs.
  std::vector<std::pair<int, float>> RowHits(int row) const {
    std::vector<std::pair<int, float>> out;
    for (const CScheduledHit& h : schedule.Hits()) {
      // Entries whose hit flag is unset are left out. Sorting by column lets a caller index the
      // result by column when each cell of the row is hit once.
      if (h.point.m_row == row && h.hit) out.emplace_back(h.point.m_col, h.delay);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  std::unique_ptr<CMatchBoard> board;
  CSkillSchedule schedule;
  // Starts unshuffled in each test, so the first value read is known to be 0.016 s. Reads move its
  // cursor, so a second pattern in the same test starts further along.
  CBombLapTable laps;
  CSkillTuning tuning;
};

// The decision is a set of flags, and the order of the rules settles which one counts. CROSS alone
// makes 3 but FIVE with CROSS makes 4, and FOUR with CUBE makes 1 with no merge, while CUBE alone
// makes 0 and is the one case here that merges. THREE makes nothing, shown as -1.
TEST(SkillTables, AMatchDecisionMakesThePieceOfItsFirstRule) {
  struct Case {
    M decision;
    int skill;
    bool merge;
  } cases[] = {
      {M::FIVE | M::CROSS, 4, false},   {M::CROSS, 3, false},          {M::FOUR | M::ROW_GROUP, 2, false},
      {M::FOUR, 1, false},              {M::CUBE, 0, true},            {M::FOUR | M::CUBE, 1, false},
      {M::THREE, -1, false},            {M::THREE | M::ROW_GROUP, -1, false},
  };
  for (const Case& c : cases) {
    const CBrickDecision d = DecideSkillOfMatch(c.decision);
    EXPECT_EQ(d.skillType, c.skill) << static_cast<unsigned>(c.decision);
    EXPECT_EQ(d.mergeMove, c.merge) << static_cast<unsigned>(c.decision);
  }
}

// A hash packs two skill types into 16-bit halves, and in this table the smaller type sits in the
// upper half. Types 2 and 1 give 1 * 65536 + 2 = 65538, and 4 with 4 gives 4 * 65536 + 4 = 262148.
// Several hashes may share a result: 65537, 65538 and 131074 are all fusion 2.
TEST(SkillTables, MixHashesMapToFusionsOrMirrorBallMixes) {
  struct Case {
    std::uint32_t hash;
    MixResultKind kind;
    int type;
  } cases[] = {
      {0, MixResultKind::FUSION, 0},          {1, MixResultKind::FUSION, 1},
      {2, MixResultKind::FUSION, 3},          {3, MixResultKind::FUSION, 6},
      {65537, MixResultKind::FUSION, 2},      {65538, MixResultKind::FUSION, 2},
      {131074, MixResultKind::FUSION, 2},     {65539, MixResultKind::FUSION, 7},
      {131075, MixResultKind::FUSION, 7},     {196611, MixResultKind::FUSION, 9},
      {262148, MixResultKind::FUSION, 10},    {4, MixResultKind::MIRROR_BALL_MIX, 0},
      {65540, MixResultKind::MIRROR_BALL_MIX, kRandomMissile},
      {131076, MixResultKind::MIRROR_BALL_MIX, kRandomMissile},
      {196612, MixResultKind::MIRROR_BALL_MIX, 3},
      {5, MixResultKind::NONE, 0},            {MixHashOf(6, 1), MixResultKind::NONE, 0},
  };
  for (const Case& c : cases) {
    const CMixResult r = MixResultOf(c.hash);
    EXPECT_EQ(r.kind, c.kind) << c.hash;
    // The type is compared only when there is a mix, so for NONE the table's 0 is a filler.
    if (c.kind != MixResultKind::NONE) {
      EXPECT_EQ(r.type, c.type) << c.hash;
    }
  }
  EXPECT_EQ(MixHashOf(2, 1), 65538u);
  EXPECT_EQ(MixHashOf(4, 4), 262148u);
}

TEST_F(Schedules, ANativeHorizontalMissileHitsItsCellThenEachCellOutwardsAtTheCellTime) {
  const float die = skill_schedule::Missile(*board, CPoint(4, 4), true, true, tuning, schedule);
  EXPECT_FLOAT_EQ(die, 0.5f);
  const std::vector<std::pair<int, float>> hits = RowHits(4);
  ASSERT_EQ(hits.size(), 9u);
  const float expected[9] = {0.85f, 0.75f, 0.65f, 0.55f, 0.5f, 0.55f, 0.65f, 0.75f, 0.85f};
  for (int col = 0; col < 9; ++col) {
    EXPECT_EQ(hits[static_cast<std::size_t>(col)].first, col);
    EXPECT_NEAR(hits[static_cast<std::size_t>(col)].second, expected[col], 1e-5f) << "column " << col;
  }
  for (const CScheduledHit& h : schedule.Hits()) {
    EXPECT_EQ(h.fx, HitFX::H_MISSILE);
    // The damage field is a slot number: the own cell and the right line use slot 0, the left line
    // slot 1. With the last argument of Missile set, as in the second call below, both lines share
    // slot 0.
    EXPECT_EQ(h.damage, h.point.m_col < 4 ? 1 : 0) << "the left line carries a copy of the damage";
  }
  schedule.Clear();
  skill_schedule::Missile(*board, CPoint(4, 4), true, true, tuning, schedule, true);
  for (const CScheduledHit& h : schedule.Hits()) EXPECT_EQ(h.damage, 0) << "a paint tile keeps one damage";
}

TEST_F(Schedules, AMissileAtTheWindowEdgeOrFromOutsideItWalksOnlyWhatLiesInside) {
  skill_schedule::Missile(*board, CPoint(4, 8), true, false, tuning, schedule);
  EXPECT_EQ(RowHits(4).size(), 9u) << "own cell and the eight to its left";
  for (const CScheduledHit& h : schedule.Hits()) EXPECT_EQ(h.fx, HitFX::NONE) << "a non-native missile shows no effect";
  schedule.Clear();
  // The start lies one column left of the window. Although the row to its right is inside, a line
  // that starts outside walks nothing.
  skill_schedule::HMissile(*board, CPoint(4, -1), {}, tuning, schedule);
  EXPECT_TRUE(schedule.Hits().empty());
}

// Radius 2.3 covers a 5 by 5 square without its four corners and its centre, 25 - 5 = 20 cells,
// and the own cell makes 21. The own cell goes first without jitter at 0.6 s; the others follow by
// up to ten steps of 0.016 s, so the latest is due at 0.76 s.
TEST_F(Schedules, ABombShakeHitsItsCellAndHitsTheTwentyCellsOfItsRadiusAfterTheirJitter) {
  const float die = skill_schedule::BombSkill(*board, CPoint(4, 4), tuning, laps, schedule);
  EXPECT_FLOAT_EQ(die, 0.5f);
  ASSERT_EQ(schedule.Hits().size(), 21u);
  const CScheduledHit& own = schedule.Hits().front();
  EXPECT_EQ(P(own.point), P(CPoint(4, 4)));
  EXPECT_EQ(own.kind, ScheduledHitKind::SHAKE_HIT);
  EXPECT_NEAR(own.delay, 0.6f, 1e-6f);
  std::set<std::pair<int, int>> cells;
  for (std::size_t i = 1; i < schedule.Hits().size(); ++i) {
    const CScheduledHit& h = schedule.Hits()[i];
    EXPECT_GE(h.delay, 0.6f - 1e-6f);
    EXPECT_LE(h.delay, 0.6f + 0.16f + 1e-5f);
    EXPECT_NE(P(h.point), P(CPoint(4, 4)));
    EXPECT_LE(std::abs(h.point.m_row - 4), 2);
    EXPECT_LE(std::abs(h.point.m_col - 4), 2);
    EXPECT_FALSE(std::abs(h.point.m_row - 4) == 2 && std::abs(h.point.m_col - 4) == 2) << "no corner";
    cells.insert({h.point.m_row, h.point.m_col});
  }
  // The set drops duplicates, so 20 entries prove that no cell is hit twice.
  EXPECT_EQ(cells.size(), 20u);
  EXPECT_NEAR(schedule.Hits()[1].delay, 0.6f + 0.016f, 1e-6f) << "the unshuffled table's first value is index 1";
}

// A cell counts when its distance from the centre is within the radius. 1.5 takes in the diagonals
// at 1.41; 2.3 takes in cells two by one away at 2.24 but not the corners at 2.83; 3.0 takes in
// those corners and the four cells exactly 3 away.
TEST_F(Schedules, CirclePatternsHoldFourEightTwentyAndTwentyEightCellsAndNeverTheCentre) {
  const std::pair<float, std::size_t> radii[] = {{1.0f, 4}, {1.5f, 8}, {2.3f, 20}, {3.0f, 28}};
  for (const auto& [radius, cells] : radii) {
    schedule.Clear();
    skill_schedule::Bomb(*board, CPoint(4, 4), radius, 0.0f, 0, laps, schedule);
    EXPECT_EQ(schedule.Hits().size(), cells) << radius;
    for (const CScheduledHit& h : schedule.Hits()) EXPECT_NE(P(h.point), P(CPoint(4, 4))) << radius;
  }
  schedule.Clear();
  skill_schedule::Bomb(*board, CPoint(0, 0), 2.3f, 0.0f, 0, laps, schedule);
  EXPECT_EQ(schedule.Hits().size(), 7u) << "a corner keeps only the quarter inside the window";
}

// The table holds 11 values, 0 to 10 steps of 0.016 s. The cursor moves first, so reads start at
// index 1, and the eleventh read wraps to index 0 and gives 0.
TEST_F(Schedules, TheBombJitterCursorMovesBeforeEachReadAndWraps) {
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(laps.Next(), 0.016f * static_cast<float>(i), 1e-6f);
  EXPECT_FLOAT_EQ(laps.Next(), 0.0f);
  CBombLapTable shuffled;
  shuffled.Shuffle();
  std::multiset<int> steps;
  // Dividing by the step and rounding turns each delay into a whole number, so a shuffle can be
  // checked as a reordering without comparing floats.
  for (int i = 0; i < CBombLapTable::kCount; ++i) steps.insert(static_cast<int>(std::lround(shuffled.At(i) / 0.016f)));
  EXPECT_EQ(steps, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(Schedules, AnAirplaneFusionSendsThreeProjectilesAFifthOfASecondApartAndOneMoreWithTheBooster) {
  skill_schedule::CAirplaneOrder order;
  const float d = skill_schedule::Fusion(static_cast<int>(F::AIRPLANE_AIRPLANE), *board, CPoint(4, 4), tuning, laps,
                                         schedule, &order);
  EXPECT_FLOAT_EQ(d, 0.25f);
  EXPECT_EQ(order.count, 3);
  EXPECT_EQ(schedule.Hits().size(), 5u) << "own cell and its four neighbours";
  const CPoint targets[] = {CPoint(0, 0), CPoint(1, 1), CPoint(2, 2), CPoint(3, 3)};
  for (const int extra : {0, 1}) {
    schedule.Clear();
    // The number of targets, not the order's count, decides how many planes leave: four targets
    // with a count of 3 give four launches, at 0.25, 0.45, 0.65 and 0.85 s.
    skill_schedule::AirplaneLaunches(CPoint(4, 4), std::span<const CPoint>(targets, 3 + extra), order.count,
                                     order.kind, order.carriedType, d, schedule);
    ASSERT_EQ(schedule.Launches().size(), static_cast<std::size_t>(3 + extra));
    for (std::size_t i = 0; i < schedule.Launches().size(); ++i) {
      EXPECT_NEAR(schedule.Launches()[i].delay, 0.25f + 0.2f * static_cast<float>(i), 1e-6f);
      EXPECT_EQ(schedule.Launches()[i].carriedType, 0);
    }
  }
  schedule.Clear();
  // Two targets with a count of 1: the first launch carries type 3, and the one beyond the count
  // falls back to kind 0 with nothing carried.
  skill_schedule::AirplaneLaunches(CPoint(4, 4), std::span<const CPoint>(targets, 2), 1, 2, 3, 0.5f, schedule);
  EXPECT_EQ(schedule.Launches()[0].carriedType, 3);
  EXPECT_EQ(schedule.Launches()[1].carriedType, 0) << "the booster's extra airplane is always a plain one";
  EXPECT_EQ(schedule.Launches()[1].projectileKind, 0);
}

TEST_F(Schedules, TwoMirrorBallsHitEveryExistingCellOfTheWindowOnce) {
  board->Place(0, 0, nullptr);
  board->SetAvailableArea(CRect(0, 0, 9, 9));
  skill_schedule::Fusion(static_cast<int>(F::MIRROR_BALL_MIRROR_BALL), *board, CPoint(4, 4), tuning, laps, schedule,
                         nullptr);
  std::set<std::pair<int, int>> cells;
  for (const CScheduledHit& h : schedule.Hits()) {
    cells.insert({h.point.m_row, h.point.m_col});
    EXPECT_GE(h.delay, 0.3f - 1e-6f);
    EXPECT_LE(h.delay, 0.46f + 1e-5f);
  }
  // Equal sizes mean that no cell is hit twice. Of the 81 cells one was removed, which leaves 80.
  EXPECT_EQ(cells.size(), schedule.Hits().size());
  EXPECT_EQ(cells.size(), 80u) << "the missing corner cell is not hit";
  EXPECT_EQ(cells.count({4, 4}), 1u) << "the fusion's own cell is among them";
}

// From column 0 the left side line would start in column -1, outside the window, and so walks
// nothing.
TEST_F(Schedules, ABombAndMissileFusionAtTheLeftEdgeFiresItsLeftSideLineFromOutsideTheWindow) {
  skill_schedule::Fusion(static_cast<int>(F::BOMB_H_MISSILE), *board, CPoint(4, 0), tuning, laps, schedule, nullptr);
  for (const CScheduledHit& h : schedule.Hits()) {
    EXPECT_NE(h.fx, HitFX::V_MISSILE_LEFT) << "the left side line walks nothing";
  }
  // The vertical side lines start one cell further out, so the diagonal
  // neighbours are hit by the horizontal side lines only.
  int diagonalHits = 0;
  for (const CScheduledHit& h : schedule.Hits()) {
    if (h.hit && P(h.point) == P(CPoint(3, 1))) ++diagonalHits;
  }
  EXPECT_EQ(diagonalHits, 1);
  EXPECT_EQ(schedule.DamageSlots(), 6) << "the line damage, its copy and four side copies";
}

// The lap shortens as bricks are added: 0.3 s up to 5, 0.2 s from 6 to 14, 0.1 s at 15. Three
// bricks give a total of 0.4 + 3 * 0.3 + 2.0 + 3.0 = 6.3 s, so the first hit is due at 2.4 + 6.3 =
// 8.7 s and the next two at 9.0 and 9.3 s.
TEST_F(Schedules, MirrorBallLapsFollowTheBrickCount) {
  const std::pair<int, float> cases[] = {{5, 0.3f}, {6, 0.2f}, {14, 0.2f}, {15, 0.1f}};
  for (const auto& [count, lap] : cases) {
    EXPECT_FLOAT_EQ(skill_schedule::MirrorBallTiming(count, tuning).lap, lap) << count;
  }
  const CPoint bricks[] = {CPoint(0, 0), CPoint(1, 0), CPoint(2, 0)};
  const skill_schedule::CMirrorBallTiming t = skill_schedule::MirrorBall(bricks, tuning, schedule);
  EXPECT_NEAR(t.total, 0.4f + 0.9f + 2.0f + 3.0f, 1e-5f);
  ASSERT_EQ(schedule.Hits().size(), 3u);
  EXPECT_NEAR(schedule.Hits()[2].delay - schedule.Hits()[1].delay, 0.3f, 1e-5f);
  EXPECT_NEAR(schedule.Hits()[0].delay, 2.4f + t.total, 1e-5f);
}

// Cells outside the window are dropped, not moved: POMELO has 6 hits from the middle of the board
// but 4 from column 8. The centre itself is not hit by any of these patterns.
TEST_F(Schedules, AssistantPatternsKeepToTheWindowAndTheirTiming) {
  struct Case {
    S skill;
    CPoint centre;
    std::size_t hits;
  } cases[] = {
      {S::POMELO, CPoint(4, 8), 4},       {S::POMELO, CPoint(4, 4), 6},     {S::TIRSA, CPoint(4, 4), 6},
      {S::BELVA, CPoint(4, 4), 8},        {S::QUIBA, CPoint(4, 4), 8},      {S::KESTI, CPoint(4, 4), 8},
      {S::QUIBA_RANGER, CPoint(4, 4), 12}, {S::KESTI_RANGER, CPoint(4, 4), 12},
      {S::POMELO_RANGER, CPoint(4, 4), 16}, {S::BELVA_RANGER, CPoint(0, 0), 8},
  };
  for (const Case& c : cases) {
    schedule.Clear();
    skill_schedule::AssistPattern(static_cast<int>(c.skill), *board, c.centre, 0.2f, 0.1f, schedule);
    EXPECT_EQ(schedule.Hits().size(), c.hits) << static_cast<int>(c.skill);
    for (const CScheduledHit& h : schedule.Hits()) EXPECT_NE(P(h.point), P(c.centre));
  }
}

// Time grows by 0.08 s a step. With the neighbour cell missing, TIRSA spends no step on it and
// reaches the next cell at 0.2 + 0.08 = 0.28 s, while POMELO still spends one and arrives at 0.2 +
// 2 * 0.08 = 0.36 s.
TEST_F(Schedules, TirsaMovesItsTimeOnOnlyAfterACellThatExistsAndPomeloAlways) {
  board->Place(5, 4, nullptr);
  board->Place(4, 5, nullptr);
  board->SetAvailableArea(CRect(0, 0, 9, 9));
  const auto delayAt = [this](const CPoint& p) {
    for (const CScheduledHit& h : schedule.Hits()) {
      if (P(h.point) == P(p)) return h.delay;
    }
    // A cell without a scheduled hit gives -1, which matches no expected delay, so the comparison
    // fails.
    return -1.0f;
  };
  skill_schedule::AssistPattern(static_cast<int>(S::TIRSA), *board, CPoint(4, 4), 0.2f, 0.0f, schedule);
  EXPECT_NEAR(delayAt(CPoint(6, 4)), 0.28f, 1e-6f);
  schedule.Clear();
  skill_schedule::AssistPattern(static_cast<int>(S::POMELO), *board, CPoint(4, 4), 0.2f, 0.0f, schedule);
  EXPECT_NEAR(delayAt(CPoint(4, 6)), 0.36f, 1e-6f);
  for (const CScheduledHit& h : schedule.Hits()) EXPECT_EQ(h.kind, ScheduledHitKind::FX_HIT);
  schedule.Clear();
  skill_schedule::AssistPattern(static_cast<int>(S::KESTI_RANGER), *board, CPoint(4, 4), 0.2f, 0.0f, schedule);
  for (const CScheduledHit& h : schedule.Hits()) {
    EXPECT_EQ(h.kind, ScheduledHitKind::PRE_FX_HIT) << "the damage manager refuses a lead of 0, so nothing is hit";
  }
}

}  // namespace
