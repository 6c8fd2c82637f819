// The flights of the board's own units over the shipped stage: the gift
// box's reward and the big stone's middle stones are fresh copies of the
// templates the match config names, and the extension tower's shot comes
// from a pool under its own agent, one shot built ahead, and goes back to
// it once it has landed. A registration made during play renews the pool
// under a new agent. Nothing is handed out before its registration or
// after the stage's clean-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/logic/match_sprites.h"
#include "match/logic/prop_box_reward.h"
#include "match/logic/skill_projectiles.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_recorder.h"

namespace {

// The picture a flight shows while it flies.
std::string PictureOf(const platform::GameObject* visual) {
  if (visual == nullptr) return {};
  const std::vector<MatchSprite*> sprites = visual->GetComponentsInChildren<MatchSprite>(true);
  return sprites.size() == 1 ? sprites.front()->m_sprite : std::string();
}

class UnitFlights : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.Open());
    ASSERT_GT(stage.StepUntilPlaying(), 0);
  }
  // Registered during play: a new pass runs until it ends.
  void RegisterAll() {
    PomeloUnitRes::Prop().RegisterRewardProjectile();
    PomeloUnitRes::Prop().RegisterSpawMiddleStonProjectile();
    PomeloUnitRes::Tower().RegisterTowerProjectile();
    EXPECT_FALSE(PomeloUnitRes::IsReady()) << "play waits for the flights' templates";
    for (int i = 0; i < 600 && !PomeloUnitRes::IsReady(); ++i) stage.runtime.Step(1);
    ASSERT_TRUE(PomeloUnitRes::IsReady());
  }

  pomelo_stage::CPomeloStage stage;
};

TEST_F(UnitFlights, ThePropFlightsAreCopiesOfTheirShippedTemplates) {
  ASSERT_NO_FATAL_FAILURE(RegisterAll());
  struct Case {
    const char* name;
    MatchPropRewardProjectile* (CPomeloPropResControl::*assign)();
    const char* picture;
  };
  const Case cases[] = {
      {"PropRewardProjectile", &CPomeloPropResControl::AssignRewardProjectile, "match/tower_shot_1"},
      {"SpawnMiddleStoneProjectile", &CPomeloPropResControl::AssignSpawMiddleStonProjectile, "match/prop_5"},
  };
  for (const Case& c : cases) {
    MatchPropRewardProjectile* first = (PomeloUnitRes::Prop().*c.assign)();
    MatchPropRewardProjectile* second = (PomeloUnitRes::Prop().*c.assign)();
    ASSERT_NE(first, nullptr) << c.name;
    ASSERT_NE(second, nullptr) << c.name;
    EXPECT_NE(first, second) << c.name << ": each flight is a copy of its own";
    EXPECT_EQ(first->GetGameObject().Name().rfind(c.name, 0), 0u) << first->GetGameObject().Name();
    EXPECT_FALSE(first->GetGameObject().ActiveSelf()) << c.name << ": the caller launches it";
    EXPECT_EQ(PictureOf(first->m_projectile.Get()), c.picture) << c.name;
  }
}

TEST_F(UnitFlights, TheTowerShotComesFromItsPoolAndGoesBackOnceLanded) {
  ASSERT_NO_FATAL_FAILURE(RegisterAll());
  CMatchTowerProjectilePool* pool = PomeloUnitRes::Tower().ProjectilePool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Count(), 1u) << "one shot is built ahead";
  MatchTowerProjectile* shot = PomeloUnitRes::Tower().AssignTowerProjectile();
  ASSERT_NE(shot, nullptr);
  ASSERT_NE(shot->GetGameObject().Parent(), nullptr);
  EXPECT_EQ(shot->GetGameObject().Parent()->Name(), "_PoolTowerProjectileAgent");
  EXPECT_EQ(PictureOf(shot->m_projectile.Get()), "match/tower_shot_1");
  EXPECT_EQ(pool->Count(), 0u);
  shot->Launch(CPoint(1, 1), CPoint(1, 3), 0.2f, 0.0f, 0.0f);
  for (int i = 0; i < 120 && pool->Count() == 0; ++i) stage.runtime.Step(1);
  EXPECT_EQ(pool->Count(), 1u) << "the landed shot waits in its pool again";
  EXPECT_EQ(PomeloUnitRes::Tower().AssignTowerProjectile(), shot) << "and is the next one handed out";
}

TEST_F(UnitFlights, NothingIsHandedOutBeforeItsRegistrationOrAfterTheCleanup) {
  const auto none = [] {
    return PomeloUnitRes::Prop().AssignRewardProjectile() == nullptr &&
           PomeloUnitRes::Prop().AssignSpawMiddleStonProjectile() == nullptr &&
           PomeloUnitRes::Tower().AssignTowerProjectile() == nullptr;
  };
  {
    LogRecorder log;
    EXPECT_TRUE(none());
    EXPECT_EQ(log.Matching("not registered").size(), 3u);
  }
  ASSERT_NO_FATAL_FAILURE(RegisterAll());
  PomeloUnitRes::__Cleanup();
  EXPECT_EQ(PomeloUnitRes::Tower().ProjectilePool(), nullptr);
  LogRecorder log;
  EXPECT_TRUE(none());
  EXPECT_EQ(log.Matching("not registered").size(), 3u);
}

// A registration after the pass has ended starts a new pass: the shot's
// pool is made again under a new agent, and the earlier agent stays in the
// scene with what waited in it.
TEST_F(UnitFlights, ALateRegistrationRenewsTheShotsPoolUnderANewAgent) {
  ASSERT_NO_FATAL_FAILURE(RegisterAll());
  CMatchTowerProjectilePool* before = PomeloUnitRes::Tower().ProjectilePool();
  ASSERT_NE(before, nullptr);
  MatchTowerProjectile* first = PomeloUnitRes::Tower().AssignTowerProjectile();
  ASSERT_NE(first, nullptr);
  const platform::Ref<platform::GameObject> oldAgent(first->GetGameObject().Parent());
  ASSERT_NE(oldAgent.Get(), nullptr);

  int unregistered = -1;
  for (int type = 0; type < PomeloUnitRes::Tower().SlotCount() && unregistered < 0; ++type) {
    if (!PomeloUnitRes::Tower().IsRegistered(type)) unregistered = type;
  }
  ASSERT_GE(unregistered, 0) << "the stage registered every tower";
  PomeloUnitRes::Tower().Register(unregistered, false);
  EXPECT_FALSE(PomeloUnitRes::IsReady()) << "the late registration runs a pass of its own";
  for (int i = 0; i < 600 && !PomeloUnitRes::IsReady(); ++i) stage.runtime.Step(1);
  ASSERT_TRUE(PomeloUnitRes::IsReady());

  CMatchTowerProjectilePool* after = PomeloUnitRes::Tower().ProjectilePool();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Count(), 1u) << "the new pool has its shot built ahead";
  MatchTowerProjectile* second = PomeloUnitRes::Tower().AssignTowerProjectile();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  platform::GameObject* newAgent = second->GetGameObject().Parent();
  ASSERT_NE(newAgent, nullptr);
  EXPECT_EQ(newAgent->Name(), "_PoolTowerProjectileAgent");
  EXPECT_NE(newAgent, oldAgent.Get()) << "the pool is renewed under a new agent";
  EXPECT_NE(oldAgent.Get(), nullptr) << "the earlier agent stays in the scene";
}

}  // namespace
