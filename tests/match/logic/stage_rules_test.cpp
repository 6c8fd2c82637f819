// Rules of the game's stage on the shipped Stage_0001: the block
// deceleration time, the delayed spawn, the spawner limit, the refusals and
// the unit pools (one across a late pass on a stage with tiles).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "match/units/pomelo_anim_player.h"
#include "match/units/pomelo_brick.h"
#include "match_engine/board/match_tile.h"
#include "platform/anim/skeleton_animation.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_recorder.h"

using pomelo_stage::CPomeloStage;

namespace {
class StageRules : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
  }
  CPomeloStage s;
};
}  // namespace

TEST_F(StageRules, TheDecelerationTimeComesFromTheCellDiagonal) {
  EXPECT_NEAR(__LOGIC_::DecelerationSecOfBlock(), 0.3243f, 1e-4f);
}

TEST_F(StageRules, ADelayedSpawnClosesItsCellAndKeepsTheBoardUnsettledUntilItRuns) {
  PomeloUnitBuilder* builder = PomeloUnitBuilder::Ext();
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->SpareSpawnUnitJobs(), 8);
  CGrid* cell = s.board->Item(8, 0);
  MatchBrick* before = s.BrickAt(8, 0);
  ASSERT_NE(before, nullptr);
  // A colour of neither the brick there nor its neighbours: the new brick
  // shows and makes no match.
  int colour = 0;
  const auto nextTo = [&s = this->s](int row, int col, int type) {
    const MatchBrick* brick = s.BrickAt(row, col);
    return brick != nullptr && brick->UnitType() == type;
  };
  while (colour == before->UnitType() || nextTo(7, 0, colour) || nextTo(8, 1, colour) || nextTo(6, 0, colour) ||
         nextTo(8, 2, colour)) {
    ++colour;
  }
  const double start = platform::Time::GameTime();
  builder->SpawnUnit(0.5f, cell, std::make_shared<CBrickSpawnInfo>(colour, SpawnUnitFlag::NONE));
  EXPECT_TRUE(cell->IsFlagON(MatchGridFlag::NO_ENTRY_REF));
  EXPECT_EQ(builder->SpareSpawnUnitJobs(), 7) << "the job comes from the pool";
  bool settled = false;
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [&settled] { settled = true; });
  while (platform::Time::GameTime() - start < 0.45) {
    s.runtime.Step(1);
    EXPECT_FALSE(settled) << "the pending spawn keeps the board moving";
    EXPECT_TRUE(cell->IsFlagON(MatchGridFlag::NO_ENTRY_REF));
  }
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_TRUE(cell->IsFlagOFF(MatchGridFlag::NO_ENTRY_REF));
  ASSERT_NE(s.BrickAt(8, 0), nullptr);
  EXPECT_EQ(s.BrickAt(8, 0)->UnitType(), colour) << "built with force over the old brick";
  EXPECT_EQ(builder->SpareSpawnUnitJobs(), 8) << "the job went back";
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 81);
}

TEST_F(StageRules, ALimitedSpawnerFiresOnceWhenSpentAndStartsAgainAfterResetLimit) {
  MatchBlockMaker* maker = s.MakerOf(8);
  ASSERT_NE(maker, nullptr);
  int consumed = 0;
  maker->m_onAllConsumed = [&consumed] { ++consumed; };
  maker->m_limitSpawnCount = 3;
  maker->ResetLimit();
  EXPECT_EQ(maker->CurrentSpawnCount(), 3);
  const auto emptyTop = [&] {
    MatchBrick* top = s.BrickAt(0, 8);
    if (top != nullptr) top->Vanish();
    for (int i = 0; i < 60 && s.BrickAt(0, 8) == nullptr; ++i) s.runtime.Step(1);
  };
  for (int n = 1; n <= 3; ++n) {
    emptyTop();
    EXPECT_NE(s.BrickAt(0, 8), nullptr) << "spawn " << n;
  }
  EXPECT_EQ(maker->Spawned(), 3);
  EXPECT_EQ(consumed, 1);
  EXPECT_FALSE(maker->IsRunning());
  emptyTop();
  EXPECT_EQ(s.BrickAt(0, 8), nullptr) << "a spent spawner makes nothing";
  maker->ResetLimit();
  for (int i = 0; i < 60 && s.BrickAt(0, 8) == nullptr; ++i) s.runtime.Step(1);
  EXPECT_NE(s.BrickAt(0, 8), nullptr) << "running again";
  EXPECT_EQ(consumed, 1);
}

TEST_F(StageRules, TypesOutOfRangeAndUnloadedSlotsAreLoggedAndAnswerNone) {
  LogRecorder log;
  EXPECT_EQ(PomeloUnitRes::Brick().AssignBrick(7), nullptr);
  EXPECT_EQ(PomeloUnitRes::Brick().AssignBrick(-1), nullptr);
  EXPECT_EQ(PomeloUnitRes::Single().Assign(2), nullptr) << "never registered";
  EXPECT_EQ(PomeloUnitRes::Brick().AssignBrickGoalProjectile(9), nullptr);
  EXPECT_TRUE(log.Contains("PomeloUnitRes.Brick.Assign(7): Reject, invalid type!"));
  EXPECT_TRUE(log.Contains("PomeloUnitRes.Single.Assign(2): Reject, not registered!"));
}

TEST_F(StageRules, ARegisteredSlotStartsNoPassAndKeepsItsPool) {
  COpalObjectPoolT<MatchBrick>* pool = PomeloUnitRes::Brick().Pool(3);
  ASSERT_NE(pool, nullptr);
  PomeloUnitRes::Brick().RegisterUseBrick(3, true);
  EXPECT_TRUE(PomeloUnitRes::IsReady()) << "a registered slot starts no pass";
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(PomeloUnitRes::Brick().Pool(3), pool);
}

// A registration during play runs a pass of its own; the pools made by the
// earlier pass stay with the units waiting in them, which are handed out
// after it as before: none made again, none left unused under the earlier
// agent. A stage registers every brick colour with its scene, so the late
// registration here is a tile's (the pools are the same for every family).
TEST(StagePools, ALatePassKeepsThePoolsAndHandsOutTheUnitsWaitingInThem) {
  pomelo_stage::Options options;
  options.scene = "Stage_Obstacles01";
  CPomeloStage s(options);
  ASSERT_TRUE(s.Open());
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_GE(s.StepUntilSettled(), 0);
  auto& tiles = PomeloUnitRes::Tile();
  int late = -1;
  std::vector<COpalObjectPoolT<MatchTile>*> pools;
  std::vector<std::size_t> made;
  std::vector<std::vector<platform::Ref<MatchTile>>> waiting;
  for (int type = 0; type < tiles.SlotCount(); ++type) {
    if (!tiles.IsRegistered(type) && late < 0) late = type;
    COpalObjectPoolT<MatchTile>* pool = tiles.Pool(type);
    pools.push_back(pool);
    if (pool != nullptr) pool->Capacity(2);
    made.push_back(pool != nullptr ? pool->Made() : 0);
    waiting.emplace_back();
    if (pool == nullptr) continue;
    // The units waiting, in the order the pool hands them out.
    while (pool->Count() > 0) waiting.back().emplace_back(pool->Assign());
    for (auto it = waiting.back().rbegin(); it != waiting.back().rend(); ++it) pool->Release(it->Get());
  }
  ASSERT_GE(late, 0) << "the stage registered every tile";
  ASSERT_GT(std::count_if(pools.begin(), pools.end(), [](auto* p) { return p != nullptr; }), 0);

  tiles.Register(late, true);
  EXPECT_FALSE(PomeloUnitRes::IsReady()) << "the late registration runs a pass of its own";
  for (int i = 0; i < 600 && !PomeloUnitRes::IsReady(); ++i) s.runtime.Step(1);
  ASSERT_TRUE(PomeloUnitRes::IsReady());

  for (int type = 0; type < tiles.SlotCount(); ++type) {
    const auto at = static_cast<std::size_t>(type);
    if (pools[at] == nullptr) continue;
    SCOPED_TRACE(type);
    COpalObjectPoolT<MatchTile>* pool = tiles.Pool(type);
    ASSERT_EQ(pool, pools[at]) << "the pool outlives the pass";
    EXPECT_EQ(pool->Made(), made[at]) << "nothing made again";
    EXPECT_EQ(pool->Count(), waiting[at].size());
    for (const auto& expected : waiting[at]) {
      ASSERT_NE(expected.Get(), nullptr) << "a unit that waited is still there";
      MatchTile* out = tiles.Assign(type);
      EXPECT_EQ(out, expected.Get()) << "a unit that waited before the pass";
      tiles.Release(out, type);
      EXPECT_EQ(tiles.Assign(type), out) << "and one taken back goes to the same pool";
    }
  }
}

// Every brick of a pooled colour plays the clips its template names, and one
// taken back after playing a clip (its break, then a touch on another layer)
// comes out of its pool with every layer as a fresh brick has them.
TEST_F(StageRules, PooledBricksPlayTheirTemplatesClipsAndOneTakenBackStartsAsAFreshOne) {
  constexpr int kLayers = 5;
  constexpr int kLife = 4;
  CPomeloBrickResControl& bricks = PomeloUnitRes::Brick();
  const auto layers = [](const MatchBrickAnimController& anim) {
    std::vector<std::string> seen;
    const platform::AnimationState* state = anim.SkelAnim()->GetAnimationState();
    for (int layer = 0; layer < kLayers; ++layer) {
      const platform::TrackEntryPtr current = state->GetCurrent(layer);
      seen.push_back(current ? current->AnimationName() + (current->Loop() ? " loop" : "") : "none");
    }
    return seen;
  };
  int pooled = 0;
  for (int type = 0; type < bricks.SlotCount(); ++type) {
    if (bricks.Pool(type) == nullptr) continue;
    SCOPED_TRACE(type);
    ++pooled;
    const auto* table = bricks.Template(type)->GetGameObject().GetComponent<MatchBrickAnimConfig>();
    ASSERT_NE(table, nullptr);
    const std::vector<std::string> names = table->m_assets;
    ASSERT_FALSE(names.empty());
    MatchBrick* brick = bricks.AssignBrick(type);
    ASSERT_NE(brick, nullptr);
    auto* anim = brick->GetGameObject().GetComponent<MatchBrickAnimController>();
    ASSERT_NE(anim, nullptr);
    // Its player plays the effects of its own brick.
    using Player = CPomeloAnimPlayerT<CMatchAnimPlayer<MatchBlockAnimLayer>>;
    const auto* player = dynamic_cast<const Player*>(anim->AnimPlayer());
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->FXRes(), nullptr);
    EXPECT_EQ(player->FXRes(), brick->GetGameObject().GetComponent<MatchUnitFXResBase>());
    // Its skeleton plays the data its template names, whether the copy read
    // it again or took it from the copy it was made from.
    const platform::SkeletonAnimation* skel = anim->SkelAnim();
    ASSERT_TRUE(skel->IsValid());
    EXPECT_FALSE(skel->SkeletonDataAddress().empty());
    EXPECT_EQ(skel->GetSkeletonData(), platform::SkeletonAnimation::LoadByAddress(skel->SkeletonDataAddress()));
    const std::vector<std::string> fresh = layers(*anim);
    const auto breaks = [&] {
      const int entry = anim->DieEntry();
      anim->PlayDie();
      const platform::TrackEntryPtr played = anim->SkelAnim()->GetAnimationState()->GetCurrent(kLife);
      ASSERT_TRUE(played);
      EXPECT_EQ(played->AnimationName(), names[static_cast<std::size_t>(entry)]);
    };
    breaks();
    anim->PlayTouch(false);
    bricks.ReleaseBrick(brick);
    MatchBrick* again = bricks.AssignBrick(type);
    ASSERT_EQ(again, brick) << "the pool hands the brick taken back out first";
    EXPECT_EQ(layers(*anim), fresh);
    breaks();
    bricks.ReleaseBrick(brick);
  }
  EXPECT_GT(pooled, 0);
}

TEST_F(StageRules, AForcedPropBuildVanishesEachTestedCellUpToTheFirstThatFails) {
  PomeloUnitBuilder::__SetPropFootprint(0, 2, 2);
  MatchBrick* corner = s.BrickAt(8, 8);
  ASSERT_NE(corner, nullptr);
  ASSERT_NE(s.BrickAt(7, 8), nullptr);
  LogRecorder log;
  // The footprint runs (7,8), (7,9), (8,8), (8,9): (7,9) lies off the board.
  MatchGridUnit* built = PomeloUnitBuilder::Ext()->Build(CPoint(8, 8), std::make_shared<CSpawnUnitInfo>(
      MatchUnitLayer::PLAYGROUND, MatchUnitKind::PROP, 0, SpawnUnitFlag::NONE), true);
  EXPECT_EQ(built, nullptr) << "two of its cells lie off the board";
  EXPECT_EQ(s.BrickAt(7, 8), nullptr) << "the cell tested before the failing one was cleared";
  EXPECT_EQ(s.BrickAt(8, 8), corner) << "cells after the failing one are left alone";
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 80);
}
