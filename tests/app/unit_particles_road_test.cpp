// The board units' particles on the shipped game: a fresh data folder, the
// first stage played to its decision by the hint each turn. The bricks'
// breaks ask their effect resource for the break burst, which comes from the
// class's pool under its agent object: a few copies are made and played
// again and again.
#include <gtest/gtest.h>

#include <string>

#include "match/logic/pomelo_fx_controller.h"
#include "platform/anim/particle_system.h"
#include "platform/object/world.h"
#include "tests/app/road_fixture.h"

namespace {

class UnitParticles : public stage_road::CRoadTest {
 protected:
  UnitParticles() : CRoadTest("pomelo_unit_particles") {}
};

struct PoolSeen {
  int copies = 0;
  int plays = 0;
};

// The copies under the pool agent `agent` and how often their particle
// systems were played.
PoolSeen SeenUnder(const char* agent) {
  PoolSeen seen;
  platform::World::Current()->ForEachRoot([&](platform::GameObject& root) {
    if (root.Name() != agent) return;
    for (PomeloFXController* fx : root.GetComponentsInChildren<PomeloFXController>()) {
      ++seen.copies;
      if (const platform::ParticleSystem* system = fx->Particle()) seen.plays += system->PlayCount();
    }
  });
  return seen;
}

TEST_F(UnitParticles, TheBricksBreakBurstIsPooledAndPlayedAgainOnAShippedStage) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  std::string why;
  road.PlayStage(0, &why);
  ASSERT_TRUE(why.empty()) << why;
  const PoolSeen bricks = SeenUnder("_PoolBrickFXResAgent");
  EXPECT_GT(bricks.copies, 0) << "no brick's break took a burst from its pool";
  EXPECT_GT(bricks.plays, bricks.copies) << "every burst was a new copy: none went back to the pool and out again";
}

}  // namespace
