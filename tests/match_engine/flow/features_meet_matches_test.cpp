// Board features meeting the real flow: bricks that line up and fire break
// next to props and over floor tiles, and what those units do with it must
// be what a hand-made break message does; a camera move keeps the settle
// scheduler from running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match_engine/flow/features/match_barrier.h"
#include "match_engine/flow/turns/match_camera.h"
#include "stage_fixture.h"
#include "unit_kit.h"

namespace {

using H = MatchPropHitFlag;
using unit_kit::TestProp;

constexpr int kRed = 0;
// These two numbers must match the entries switched on in SetUp's goal table: entry 3 of the tile
// row and entry 1 of the prop row.
constexpr int kTileType = 3;
constexpr int kPropType = 1;

// A floor tile that loses a life when the block above it breaks, the way
// the game's under-block tiles hear it; hits pass through it.
class UnderBlockTile final : public MatchTile {
 public:
  int UnitType() const override { return kTileType; }
  // Answers the hit without touching the life, so a life can be lost here through the broken-block
  // message alone.
  int TakeDamage(const CDamageInfoPtr& /*dmg*/) override { return 1; }

  std::vector<MatchBrokenType> heard;

 protected:
  void onBrokenPlayground(const CGridBrokenMsg& msg) override {
    heard.push_back(msg.m_brokenType);
    // A message that reaches a dead tile is still recorded but takes no further life.
    if (!IsDied()) decHP();
  }
};

class FeaturesMeetMatchesTest : public StageTest {
 protected:
  void SetUp() override {
    MakeStage();
    // The rows follow the order of MatchGoalKind: the fourth is for tiles and the fifth for props.
    // The first three stay empty, so no flag is set for them.
    __GOAL_::__Config({{}, {}, {}, {false, false, false, true}, {false, true}});
    map = &unit_kit::AddTileMap(*stage);
    ASSERT_TRUE(stage->Play());
  }

  UnderBlockTile& BuildTile(const CPoint& point, int life) {
    platform::GameObject& object = stage->world.CreateInactiveObject("Tile");
    auto& tile = stage->world.AddComponent<UnderBlockTile>(object);
    tile.DoInitialize();
    // The tile stands on its cell before it is told of its spawn, with its life and type carried
    // by the spawn info.
    stage->board->DisposeUnit(point, &tile);
    tile.OnDynamicSpawned(std::make_shared<CTileSpawnInfo>(MatchUnitLayer::UNDERGROUND, kTileType,
                                                           SpawnUnitFlag::NONE, life, life,
                                                           TileSpawnOriginType::NATIVE));
    return tile;
  }

  // Three red bricks on the bottom row from `firstCol`, left to fire; true
  // once every one of them has gone.
  bool MatchBottomRow(int firstCol) {
    // Held through Ref because a fired brick's object is destroyed while the loop runs. Get() then
    // gives null, which is how the loop knows the brick has gone.
    std::vector<platform::Ref<TestBrick>> bricks;
    for (int col = firstCol; col < firstCol + 3; ++col) bricks.emplace_back(stage->BuildBrick(CPoint(8, col), kRed));
    for (int frame = 0; frame < 120; ++frame) {
      bool gone = true;
      for (const auto& brick : bricks) gone = gone && brick.Get() == nullptr;
      // Returns as soon as the last brick has gone, with the board still unsettled. Callers can
      // therefore look at lives right after the break and must step on before they lay the next
      // line.
      if (gone) return true;
      stage->runtime.Step(1);
    }
    return false;
  }

  static std::shared_ptr<CPropSpawnInfo> Life(int life) {
    return std::make_shared<CPropSpawnInfo>(kPropType, SpawnUnitFlag::NONE, life);
  }
  // Counts the reports and not a sum, so a tile reported twice would show as 2.
  int TileGoalsReported() const {
    int reported = 0;
    for (const auto& goal : stage->mode->goals) {
      reported += goal.first == CGoalHashHelper::ToGoalHash(MatchGoalKind::TILE, kTileType) ? 1 : 0;
    }
    return reported;
  }

  unit_kit::TestTileMap* map = nullptr;
};

struct NeighbourCase {
  const char* name;
  MatchPropHitFlag rules;
  bool wallBetween;
  int livesLost;
};

// A prop at (7, 4) over the middle of a red line fired on row 8.
TEST_F(FeaturesMeetMatchesTest, AMatchedBrickUnderAPropHitsItByItsRules) {
  // The line covers columns 3 to 5 of row 8, and just its middle brick at (8, 4) touches the prop.
  // With INDIRECT_MATCH and no wall the prop goes from 3 lives to 2; in the other three cases it
  // stays at 3.
  const std::vector<NeighbourCase> cases{
      {"indirect match", H::INDIRECT_MATCH, false, 1},
      {"direct skill only", H::DIRECT_SKILL, false, 0},
      {"indirect skill only", H::INDIRECT_SKILL, false, 0},
      {"indirect match behind a wall", H::INDIRECT_MATCH, true, 0},
  };
  for (const NeighbourCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestProp* prop = unit_kit::BuildProp(*stage, CPoint(7, 4), Life(3), c.rules);
    const platform::Ref<TestProp> held(prop);
    platform::Ref<platform::GameObject> wall;
    if (c.wallBetween) {
      platform::GameObject& object = stage->world.CreateObject("Barrier");
      stage->world.CreateObject("Picture", &object);
      // HORI at (7, 4) puts the wall on the edge between rows 7 and 8, between the prop and the
      // brick under it. The child object is made before Init runs.
      ASSERT_TRUE(stage->world.AddComponent<MatchBarrier>(object).Init(CPoint(7, 4), BarrierType::HORI));
      wall = &object;
    }
    ASSERT_TRUE(MatchBottomRow(3));
    EXPECT_EQ(stage->mode->brickActions, 1) << "the line fired";
    EXPECT_EQ(prop->HP(), 3 - c.livesLost);
    // The lives are read before this, while the break is the latest thing that happened. Settling
    // then ends the falls before the prop is taken away.
    ASSERT_GT(stage->StepUntilSettled(), 0);
    ASSERT_FALSE(held.IsNull());
    // All cases share one stage, so the prop, the wall and the action count are cleared here.
    // Otherwise the next case would find (7, 4) taken or count two fired lines.
    prop->Vanish();
    if (MatchBarrier* barrier = wall.Get() != nullptr ? wall->GetComponent<MatchBarrier>() : nullptr) {
      // Breaks it: one barrier id twice.
      stage->board->Item(7, 4)->NotifyBarrierHit(100);
      // The same id as the hit on the upper cell: the wall breaks when one id has come from both
      // of its sides.
      stage->board->Item(8, 4)->NotifyBarrierHit(100);
      EXPECT_FALSE(barrier->IsPlaced());
    }
    stage->runtime.Step(2);
    stage->mode->brickActions = 0;
  }
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

// A 2x2 glass box on (6..7, 3..4) with two lives; the line on row 8 from
// column 2 breaks two of its neighbours with one damage: two lives.
TEST_F(FeaturesMeetMatchesTest, ALineUnderABigPropTakesALifePerNeighbourAndTheBoxReleasesItsBrick) {
  auto box = std::make_shared<CPropBrickGBSpawnInfo>(kPropType, SpawnUnitFlag::NONE, 2,
                                                     std::make_shared<CBrickSpawnInfo>(5, SpawnUnitFlag::NONE));
  // With its corner at (6, 3) the box rests on (8, 3) and (8, 4). The line covers columns 2 to 4,
  // so two of its three bricks are neighbours and 2 lives go to 0.
  TestProp* prop = unit_kit::BuildProp(*stage, CPoint(6, 3), box, H::INDIRECT_MATCH, true);
  const platform::Ref<platform::GameObject> object(&prop->GetGameObject());
  ASSERT_TRUE(MatchBottomRow(2));
  const double lastLife = platform::Time::GameTime();
  // A box without lives stays in the world for a while, so the object must still be there when
  // IsDied is read.
  ASSERT_TRUE(object.Get() != nullptr);
  EXPECT_TRUE(prop->IsDied()) << "two neighbours, two lives";
  int frames = 0;
  while (object.Get() != nullptr && frames++ < 60) stage->runtime.Step(1);
  EXPECT_EQ(object.Get(), nullptr);
  // At 60 frames a second 0.25 s is 15 frames, and the extra 1.5 frames allow for rounding to
  // whole frames: gone after 16 frames passes, after 17 fails.
  EXPECT_LE(platform::Time::GameTime() - lastLife, 0.25 + 1.5 / 60.0) << "removed 0.25 s after its last life";
  ASSERT_GT(stage->StepUntilSettled(), 0);
  TestBrick* released = stage->BrickAt(8, 3);
  ASSERT_NE(released, nullptr) << "the released brick fell from the box's cell";
  EXPECT_EQ(released->UnitType(), 5);
  EXPECT_EQ(stage->db->Item(MatchGoalKind::PROP, kPropType), 0);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::PROP, kPropType), 1);
  EXPECT_TRUE(BoardIsConsistent()) << BoardIsConsistent().message();
}

TEST_F(FeaturesMeetMatchesTest, ATileUnderMatchedBricksIsRedrawnThenDiesAndIsCountedOnce) {
  UnderBlockTile& tile = BuildTile(CPoint(8, 4), 2);
  const platform::Ref<platform::GameObject> object(&tile.GetGameObject());
  platform::Tilemap& underground = *map->Tilemap(MatchUnitLayer::UNDERGROUND);
  // The tilemap position is column first, then row, so {4, 8} is the cell (8, 4). The picture's
  // name ends in the tile's type and its life, here 3 and 2.
  EXPECT_EQ(underground.GetTile({4, 8}), "floor_3_2");
  ASSERT_TRUE(MatchBottomRow(3));
  // Three bricks broke but one message arrived, because the tile hears the block on its own cell
  // and not those beside it.
  EXPECT_EQ(tile.heard, std::vector<MatchBrokenType>{MatchBrokenType::MATCH});
  EXPECT_EQ(tile.Life(), 1);
  EXPECT_EQ(underground.GetTile({4, 8}), "floor_3_1") << "redrawn with its new life";
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(TileGoalsReported(), 0);

  ASSERT_TRUE(MatchBottomRow(3));
  // The second line takes the life from 1 to 0. Death is read at once, while the object's removal,
  // the erased picture and the goal are read after settling.
  EXPECT_TRUE(tile.IsDied());
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(underground.GetTile({4, 8}), "") << "erased";
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::TILE, kTileType), 1);
  EXPECT_EQ(TileGoalsReported(), 1) << "counted once";
  EXPECT_EQ(stage->db->Item(MatchGoalKind::TILE, kTileType), 0);
  // Two lines of three red bricks.
  EXPECT_EQ(stage->db->GetInGameBrokenGoalSum(MatchGoalKind::BRICK, kRed), 6);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(FeaturesMeetMatchesTest, TheBoardDoesNotSettleWhileTheCameraMoves) {
  platform::GameObject& rig = stage->world.CreateObject("CameraRig");
  auto& camera = stage->world.AddComponent<MatchCamMovement>(rig);
  camera.m_lapTime = 0.5f;
  // The board is brought to rest first, so that during the move the camera is what holds the
  // scheduler back.
  ASSERT_GT(stage->StepUntilSettled(), 0);
  camera.Translate(CPoint(2, 0));
  bool settled = false;
  __LOGIC_::Stabilizer().Evaluate(MatchStable::LOW_2, [&settled] { settled = true; });
  int frames = 0;
  while (camera.IsMoving() && frames++ < 100) {
    stage->runtime.Step(1);
    // Settling in the very step that ends the move is allowed, since IsMoving is then already
    // false. Settling in an earlier step fails.
    EXPECT_TRUE(!settled || !camera.IsMoving()) << "settled on frame " << frames << " of the move";
  }
  EXPECT_FALSE(camera.IsMoving());
  // The callback may come a few frames after the stop, so up to ten more are given before the test
  // gives up.
  for (int i = 0; i < 10 && !settled; ++i) stage->runtime.Step(1);
  EXPECT_TRUE(settled) << "settles once the camera stops";
}

}  // namespace
