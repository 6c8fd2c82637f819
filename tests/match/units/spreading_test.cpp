// Spreading floor tiles: after each consumed turn every spreading kind on
// the board grows by one tile once the board has settled, in container
// order, unless one of its tiles took damage that turn; nothing spreads
// after the last turn; a damaged multi-life tile may get a life back
// instead, half of the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "units_kit.h"

namespace {

using L = MatchUnitLayer;
using T = MatchTileType;
using units_kit::CUnitsStage;

// No three in a line anywhere.
const std::vector<std::string> kBoard{"01201", "12012", "20120", "01201", "12012"};

class SpreadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_unique<CUnitsStage>();
    ASSERT_TRUE(stage->Play());
    stage->Fill(kBoard);
    ASSERT_GT(stage->StepUntilSettled(), 0);
  }
  // A consumed turn and the board's rest after it.
  void Turn() {
    stage->mode->ConsumeTurn();
    ASSERT_GT(stage->StepUntilSettled(), 0);
  }
  bool HasTile(const CPoint& at, L layer, T type) const {
    const MatchTile* tile = stage->TileAt(at, layer);
    return tile != nullptr && tile->UnitType() == static_cast<int>(type);
  }

  std::unique_ptr<CUnitsStage> stage;
};

TEST_F(SpreadingTest, ATurnWithNoSpreadingKindQueuesNothing) {
  stage->Tile(CPoint(2, 2), T::GRASS);
  stage->mode->ConsumeTurn();
  EXPECT_FALSE(stage->mode->expand.IsPending());
  EXPECT_TRUE(stage->mode->expand.Jobs().empty());
}

TEST_F(SpreadingTest, HoneyTilesSpreadInTheOrderTheyJoined) {
  stage->Skill(CPoint(0, 1));  // closes A's east side: honey spreads under plain bricks only
  auto* a = stage->Tile(CPoint(0, 0), T::HONEY);
  auto* b = stage->Tile(CPoint(4, 4), T::HONEY);
  auto& honeys = stage->tiles->HoneyOutlines();
  ASSERT_EQ(honeys.Count(), 2);
  ASSERT_EQ(honeys[0].Tile(), a);

  Turn();
  EXPECT_TRUE(HasTile(CPoint(1, 0), L::UNDERGROUND, T::HONEY)) << "A's only open side is south";
  EXPECT_FALSE(HasTile(CPoint(3, 4), L::UNDERGROUND, T::HONEY));
  ASSERT_EQ(honeys.Count(), 2) << "A closed its last side and left";
  EXPECT_EQ(honeys[0].Tile(), b);
  EXPECT_EQ(honeys[1].Tile(), stage->TileAt(CPoint(1, 0), L::UNDERGROUND));

  Turn();
  EXPECT_TRUE(HasTile(CPoint(3, 4), L::UNDERGROUND, T::HONEY)) << "B's first open side is north";
  EXPECT_EQ(stage->LiveTiles(T::HONEY), 4);
}

TEST_F(SpreadingTest, ABubbleSpreadsNorthOrEastPastABarrier) {
  struct Case {
    const char* name;
    bool barrier;
    CPoint expected;
    CPoint untouched;
  };
  for (const Case& c : {Case{"north first", false, CPoint(1, 2), CPoint(2, 3)},
                        Case{"a barrier on the north cell's south side", true, CPoint(2, 3), CPoint(1, 2)}}) {
    stage.reset();
    SetUp();
    if (c.barrier) stage->Cell(CPoint(1, 2))->BarrierON(CardinalDirectionBit::SOUTH);
    stage->Tile(CPoint(2, 2), T::BUBBLE);
    const auto* brick = stage->At(c.expected);
    ASSERT_NE(brick, nullptr);
    const int brickType = brick->UnitType();
    const int broken = stage->db->GetRunningSum(MatchGoalKind::BRICK, brickType);
    Turn();
    EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::BRICK, brickType), broken)
        << c.name << ": the brick under the new bubble vanished, it did not break";
    EXPECT_TRUE(HasTile(c.expected, L::PLAYGROUND, T::BUBBLE)) << c.name;
    EXPECT_FALSE(HasTile(c.untouched, L::PLAYGROUND, T::BUBBLE)) << c.name;
    EXPECT_EQ(stage->LiveTiles(T::BUBBLE), 2) << c.name;
  }
}

TEST_F(SpreadingTest, HoneySkipsCoveredAndPaintedCellsAndACoverPinsTheSkillItSpreadsOnto) {
  stage->Tile(CPoint(1, 2), T::COVER);
  stage->Tile(CPoint(2, 3), T::GRASS);
  stage->Tile(CPoint(2, 2), T::HONEY);
  stage->Skill(CPoint(0, 2));
  Turn();
  EXPECT_FALSE(HasTile(CPoint(1, 2), L::UNDERGROUND, T::HONEY)) << "covered";
  EXPECT_TRUE(HasTile(CPoint(2, 3), L::UNDERGROUND, T::GRASS)) << "painted";
  EXPECT_TRUE(HasTile(CPoint(3, 2), L::UNDERGROUND, T::HONEY)) << "the next open side, south";
  EXPECT_TRUE(HasTile(CPoint(0, 2), L::SKY, T::COVER)) << "the cover's first open side holds a skill block";
  EXPECT_TRUE(stage->Cell(CPoint(0, 2))->IsFlagON(MatchGridFlag::NOT_SWAP_REF | MatchGridFlag::FREEZE_REF));
  EXPECT_FALSE(stage->Cell(CPoint(0, 2))->IsSwapable());
}

TEST_F(SpreadingTest, ASideDamagedKindDoesNotSpreadThatTurnButOthersDo) {
  stage->Tile(CPoint(0, 0), T::BUBBLE);
  stage->Tile(CPoint(4, 0), T::BUBBLE);
  stage->Tile(CPoint(2, 4), T::BUBBLE_TWO);
  stage->mode->ConsumeTurn();
  stage->Hit(CPoint(0, 1));  // a skill's hit breaks the brick beside the first bubble
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->LiveTiles(T::BUBBLE), 1) << "the damaged bubble died and none of its kind spread";
  EXPECT_EQ(stage->LiveTiles(T::BUBBLE_TWO), 2) << "the other family spread";
  EXPECT_EQ(stage->mode->damagedTiles, std::vector<int>{static_cast<int>(T::BUBBLE)});

  Turn();
  EXPECT_EQ(stage->LiveTiles(T::BUBBLE), 2) << "damage of an earlier turn does not count";
}

TEST_F(SpreadingTest, NothingSpreadsAfterTheLastTurnAndARetryResumesIt) {
  stage->mode->remainTurn = 2;
  stage->Tile(CPoint(2, 2), T::COVER);
  Turn();
  EXPECT_EQ(stage->LiveTiles(T::COVER), 2);
  Turn();
  EXPECT_EQ(stage->mode->remainTurn, 0);
  EXPECT_EQ(stage->LiveTiles(T::COVER), 2) << "the last turn prepares nothing";
  EXPECT_FALSE(stage->mode->expand.IsEnabled());

  stage->mode->Retry(5);
  Turn();
  EXPECT_EQ(stage->LiveTiles(T::COVER), 3);
}

TEST_F(SpreadingTest, ASpreadingCopyCarriesItsParentsLives) {
  auto* parent = stage->Tile(CPoint(2, 2), T::SUPER_COVER, 1, 3);
  ASSERT_NE(parent, nullptr);
  // Lives back or spreading are drawn; with the parent damaged, turns go
  // until a copy appears.
  for (int turn = 0; turn < 8 && stage->LiveTiles(T::SUPER_COVER) == 1; ++turn) Turn();
  ASSERT_EQ(stage->LiveTiles(T::SUPER_COVER), 2);
  const MatchTile* copy = stage->TileAt(CPoint(1, 2), L::SKY);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->MaxHP(), 3);
  EXPECT_EQ(copy->Life(), parent->Life()) << "the parent's lives when it spread";
  EXPECT_EQ(stage->Drawn(CPoint(1, 2), L::SKY), "tile_5_" + std::to_string(copy->Life()));
}

// A tile spreads many times over a stage, with whatever lives it has each
// time: every copy carries the lives of that spread, not of an earlier one.
TEST_F(SpreadingTest, EachSpreadCarriesTheLivesItsTileHasAtThatSpread) {
  auto* parent = dynamic_cast<MatchSpreadingTile*>(stage->Tile(CPoint(2, 2), T::SUPER_COVER, 2, 3));
  ASSERT_NE(parent, nullptr);
  const auto copies = [&] {
    std::vector<const MatchTile*> found;
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 5; ++col) {
        const MatchTile* tile = stage->TileAt(CPoint(row, col), L::SKY);
        if (tile != nullptr && tile != parent && tile->UnitType() == static_cast<int>(T::SUPER_COVER)) {
          found.push_back(tile);
        }
      }
    }
    return found;
  };
  for (const int life : {2, 1, 3, 1}) {
    parent->m_life = life;
    const std::vector<const MatchTile*> before = copies();
    ASSERT_TRUE(parent->expand());
    const std::vector<const MatchTile*> after = copies();
    ASSERT_EQ(after.size(), before.size() + 1) << "spread at " << life;
    for (const MatchTile* copy : after) {
      if (std::find(before.begin(), before.end(), copy) != before.end()) continue;
      EXPECT_EQ(copy->Life(), life);
      EXPECT_EQ(copy->MaxHP(), 3);
    }
  }
}

// The super bubbles' lives, over the whole board: a life back may go to
// any damaged tile of the kind, a spread copy too.
int SuperBubbleLives(const CUnitsStage& stage) {
  int lives = 0;
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      const auto* tile = stage.TileAt<MatchTileSuperBubble>(CPoint(row, col), CTileHelper::ToLayer(T::SUPER_BUBBLE));
      if (tile != nullptr) lives += tile->Life();
    }
  }
  return lives;
}

TEST_F(SpreadingTest, ADamagedSuperBubbleKindGainsALifeOrSpreadsHalfOfTheTime) {
  // Ten seeded stages of eight turns: 80 draws, 40 of each expected with a
  // spread of about 4.5; a fair draw stays within 18 of that.
  constexpr int kSeeds = 10;
  constexpr int kTurns = 8;
  int gains = 0;
  int spreads = 0;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    units_kit::Options options;
    options.seed = seed;
    stage.reset();  // one stage at a time: a stage owns the process-wide board state
    stage = std::make_unique<CUnitsStage>(options);
    ASSERT_TRUE(stage->Play());
    stage->Fill(kBoard);
    ASSERT_GT(stage->StepUntilSettled(), 0);
    auto* damaged = stage->Tile<MatchTileSuperBubble>(CPoint(0, 0), T::SUPER_BUBBLE, 3);
    stage->Tile(CPoint(4, 4), T::SUPER_BUBBLE, 3);
    stage->Hit(CPoint(0, 0));
    ASSERT_EQ(damaged->Life(), 2);
    ASSERT_TRUE(damaged->InHPContainer());
    stage->runtime.Step(2);
    for (int turn = 0; turn < kTurns; ++turn) {
      const int count = stage->LiveTiles(T::SUPER_BUBBLE);
      const int lives = SuperBubbleLives(*stage);
      Turn();
      const bool spread = stage->LiveTiles(T::SUPER_BUBBLE) == count + 1;
      const bool gained = !spread && SuperBubbleLives(*stage) == lives + 1;
      EXPECT_TRUE(gained || spread) << "seed " << seed << ", turn " << turn << ": a life back or a new tile";
      gains += gained ? 1 : 0;
      spreads += spread ? 1 : 0;
      if (damaged->Life() == 3) {
        EXPECT_FALSE(damaged->InHPContainer()) << "full again: out of the HP container";
        stage->Hit(CPoint(0, 0));
        stage->runtime.Step(2);
      }
    }
  }
  EXPECT_EQ(gains + spreads, kSeeds * kTurns);
  EXPECT_NEAR(gains, kSeeds * kTurns / 2, 18);
  EXPECT_NEAR(spreads, kSeeds * kTurns / 2, 18);
}

}  // namespace

namespace {

// Every cell's tiles as the board holds and draws them: kind, lives, state
// and the clip its skeleton plays; then the live count of each kind.
std::string BoardTiles(const CUnitsStage& stage) {
  std::ostringstream text;
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      for (const L layer : {L::SKY, L::PLAYGROUND, L::UNDERGROUND}) {
        const MatchTile* tile = stage.TileAt(CPoint(row, col), layer);
        const std::string drawn = stage.Drawn(CPoint(row, col), layer);
        if (tile == nullptr && drawn.empty()) continue;
        text << row << col << static_cast<int>(layer) << ":" << drawn;
        if (tile != nullptr) {
          text << "/" << tile->UnitType() << "." << tile->Life() << "." << static_cast<int>(tile->CurrentState());
          const auto* skel = tile->GetGameObject().GetComponent<platform::SkeletonAnimation>();
          const platform::AnimationState* state = skel != nullptr ? skel->GetAnimationState() : nullptr;
          const platform::TrackEntryPtr entry = state != nullptr ? state->GetCurrent(0) : nullptr;
          text << "." << (entry ? entry->AnimationName() : std::string("-"));
        }
        text << " ";
      }
    }
  }
  for (int type = 0; type < 8; ++type) text << "#" << stage.LiveTiles(static_cast<T>(type));
  return text.str();
}

// A seeded stage's turns with one kind spreading, two of its tiles broken
// on the way (their cells spread into again), each turn's board as text.
// `made` is how many tiles of the kind its pool made, when pooled, against
// `built`, how many the builder built.
std::vector<std::string> PlaySpreading(bool poolTiles, T kind, int lives, std::size_t* made = nullptr,
                                       int* built = nullptr) {
  units_kit::Options options;
  options.poolTiles = poolTiles;
  CUnitsStage stage(options);
  std::vector<std::string> turns;
  if (!stage.Play()) return turns;
  stage.Fill(kBoard);
  if (stage.StepUntilSettled() < 0) return turns;
  stage.Tile(CPoint(2, 2), kind, lives);
  stage.Tile(CPoint(0, 4), kind, lives);
  for (int turn = 0; turn < 8; ++turn) {
    if (turn == 2 || turn == 5) {
      for (int hit = 0; hit < lives; ++hit) stage.Hit(CPoint(2, 2));
    }
    stage.mode->ConsumeTurn();
    if (stage.StepUntilSettled() < 0) turns.emplace_back("unsettled");
    turns.push_back(BoardTiles(stage));
  }
  if (made != nullptr) {
    const auto* pool = PomeloUnitRes::Tile().Pool(static_cast<int>(kind));
    *made = pool != nullptr ? pool->Made() : 0;
  }
  if (built != nullptr) *built = stage.builder->tilesBuilt;
  return turns;
}

TEST(PooledTilesTest, APooledCopySpreadsAndDrawsAsANewOne) {
  struct Case {
    T kind;
    int lives;
  };
  for (const Case& c : {Case{T::HONEY, 1}, Case{T::BUBBLE, 1}, Case{T::COVER, 1}, Case{T::SUPER_BUBBLE, 3},
                        Case{T::SUPER_COVER, 3}}) {
    const std::vector<std::string> fresh = PlaySpreading(false, c.kind, c.lives);
    std::size_t made = 0;
    int built = 0;
    const std::vector<std::string> pooled = PlaySpreading(true, c.kind, c.lives, &made, &built);
    EXPECT_GT(made, 0u) << static_cast<int>(c.kind);
    EXPECT_LT(made, static_cast<std::size_t>(built)) << static_cast<int>(c.kind) << ": broken tiles were used again";
    ASSERT_EQ(fresh.size(), 8u) << static_cast<int>(c.kind);
    ASSERT_EQ(pooled.size(), fresh.size()) << static_cast<int>(c.kind);
    for (std::size_t turn = 0; turn < fresh.size(); ++turn) {
      EXPECT_EQ(pooled[turn], fresh[turn]) << "kind " << static_cast<int>(c.kind) << ", turn " << turn;
    }
    EXPECT_NE(fresh.front(), fresh.back()) << "the kind spread";
  }
}

}  // namespace
