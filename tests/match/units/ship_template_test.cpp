// The ship as shipped: the match config names its template, a fairway with
// a ship builds it from that template through the catalogue, and a warping
// ship leaves its after image playing the shipped "warp" clip for as long
// as the clip lasts (its passenger's copy plays the hole clip beside it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/units/pomelo_fixtures.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/clock.h"
#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;

namespace {

// Sets up two fairways that point at each other, each with a ship, and checks first what was built
// and then one warp between them. The fixture fills in and links both fairways while their objects
// are inactive, then starts them and lets the stage settle. The warp test calls the manager's
// between-turn step directly instead of playing a turn, and follows the after images by looking up
// root objects by name. Times are compared with game time, with a tolerance given in frames of
// this length.
constexpr double kFrame = 1.0 / 60.0;

// A warp from (7,7) into (8,7), coming in from its west side, and back up.
const CPoint kWarpFrom(7, 7);
const CPoint kWarpTo(8, 7);

class ShippedShip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    manager = &s.world.AddComponent<PomeloShipManager>(s.logic->GetGameObject());
    for (const CPoint& point : {kWarpFrom, kWarpTo}) {
      // Created inactive so that the point, the ship flag and the links are all in place before
      // the fairway is started.
      platform::GameObject& object = s.world.CreateInactiveObject("Fairway" + point.ToString());
      object.SetWorldPosition(s.logic->PointToWorld(point));
      auto& fairway = s.world.AddComponent<PomeloFairway>(object);
      fairway.m_point = point;
      fairway.m_hasShip = true;
      route.push_back(&fairway);
    }
    // Only the first fairway is set to warp; the second keeps its default move type. The links
    // form a ring of two, so each ship has a fairway to go to.
    route[0]->m_moveType = FairwayMove::WARP;
    route[0]->m_entryDirection = CardinalDirection::WEST;
    route[0]->m_nextFairway = route[1];
    route[1]->m_nextFairway = route[0];
    // As the stage scene starts its automatic components.
    for (PomeloFairway* fairway : route) {
      // Each fairway is initialised, then activated, then set up. The links were made before this
      // loop, so the first fairway already has its neighbour when it starts.
      fairway->DoInitialize();
      s.world.SetActive(fairway->GetGameObject(), true);
      fairway->DoSetup();
    }
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
  }

  MatchShip* ShipAt(const CPoint& point) const {
    return dynamic_cast<MatchShip*>(s.board->Item(point)->ShipAtAnchor());
  }

  platform::GameObject* Root(const char* name) const {
    return s.world.FindRootObject(s.world.ActiveScene(), name);
  }

  // Gives an empty string when there is no skeleton, no animation state or nothing on track 0, so
  // a missing clip fails a comparison instead of crashing the test.
  static std::string CurrentClip(const platform::GameObject& object) {
    const auto* skel = object.GetComponent<platform::SkeletonAnimation>();
    if (skel == nullptr || skel->GetAnimationState() == nullptr) return {};
    platform::TrackEntryPtr entry = skel->GetAnimationState()->GetCurrent(0);
    return entry ? entry->AnimationName() : std::string{};
  }

  CPomeloStage s;
  PomeloShipManager* manager = nullptr;
  std::vector<PomeloFairway*> route;
};

TEST_F(ShippedShip, AFairwayBuildsItsShipFromTheConfiguredTemplateWithItsWarpSkeleton) {
  ASSERT_NE(MatchGame::CFG(), nullptr);
  EXPECT_EQ(MatchGame::CFG()->Ship.RuntimeKey(), "73686970000000000000000000000000");
  for (const CPoint& point : {kWarpFrom, kWarpTo}) {
    SCOPED_TRACE(point.ToString());
    MatchShip* ship = ShipAt(point);
    ASSERT_NE(ship, nullptr) << "built from the template and anchored at its fairway";
    // The two points differ in row, 7 against 8, so the row alone tells which fairway the ship
    // belongs to.
    EXPECT_EQ(ship->Fairway(), point.m_row == kWarpFrom.m_row ? route[0] : route[1]);
    platform::SkeletonAnimation* skel = ship->SkelAnim();
    ASSERT_NE(skel, nullptr) << "the template links its skeleton";
    EXPECT_NE(&skel->GetGameObject(), &ship->GetGameObject()) << "on a body of its own, hidden with the ship";
    ASSERT_TRUE(skel->IsValid()) << "its data came from the catalogue";
    EXPECT_EQ(skel->SkeletonDataAddress(), "Assets/Contents/Local/Match/Anim/Ship");
    const platform::SkeletonAnimationData* warp = skel->GetSkeletonData()->FindAnimation("warp");
    ASSERT_NE(warp, nullptr);
    // The warp test relies on this length when it expects the after image to be gone after 0.5 s.
    EXPECT_FLOAT_EQ(warp->duration, 0.5f);
  }
}

TEST_F(ShippedShip, AWarpLeavesTheShipsAfterImagePlayingWarpForItsLengthAndThePassengersBeside) {
  MatchShip* ship = ShipAt(kWarpFrom);
  ASSERT_NE(ship, nullptr);
  ASSERT_NE(s.BrickAt(kWarpFrom.m_row, kWarpFrom.m_col), nullptr) << "a passenger on board";
  ASSERT_EQ(s.logic->TurnIntervalControl().Count(), 1) << "the manager waits between turns";
  // Read before the step, because the ship moves on while its after image stays where the ship
  // was.
  const glm::vec3 shipAt = ship->GetGameObject().WorldPosition();

  // Kept so the brick found at the far end can be shown to be the same object, carried over and
  // not replaced.
  MatchBrick* rider = s.BrickAt(kWarpFrom.m_row, kWarpFrom.m_col);
  // The between-turn step the end of a turn hands the manager.
  manager->Enter();
  platform::GameObject* image = nullptr;
  // The image may take up to two frames to appear. Stepping one frame at a time keeps the start
  // time below on the frame where it was first seen.
  for (int i = 0; i < 2 && image == nullptr; ++i) {
    s.runtime.Step(1);
    image = Root("ShipAfterimage");
  }
  ASSERT_NE(image, nullptr) << "the turn's warp leaves the ship's after image";
  const double madeAt = platform::Time::GameTime();
  EXPECT_EQ(CurrentClip(*image), "warp");
  EXPECT_NEAR(image->WorldPosition().x, shipAt.x, 1e-4f);
  // The image shares the ship's x and z but has a height of its own, 9, and the passenger's copy
  // stands one unit above it at 10.
  EXPECT_NEAR(image->WorldPosition().y, 9.0f, 1e-4f);
  EXPECT_NEAR(image->WorldPosition().z, shipAt.z, 1e-4f);
  platform::GameObject* passenger = Root("PassengerAfterimage");
  ASSERT_NE(passenger, nullptr) << "the shipped brick's skeleton copies";
  EXPECT_EQ(CurrentClip(*passenger), "public/wormhole_In");
  EXPECT_NEAR(passenger->WorldPosition().y, 10.0f, 1e-4f);

  // Bounded at 60 frames, twice the clip's length, so an image that stays fails the next check
  // instead of looping on.
  for (int i = 0; i < 60 && Root("ShipAfterimage") != nullptr; ++i) s.runtime.Step(1);
  EXPECT_EQ(Root("ShipAfterimage"), nullptr);
  EXPECT_NEAR(platform::Time::GameTime() - madeAt, 0.5, 2.5 * kFrame) << "gone once its clip has played";
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(ShipAt(kWarpTo), ship) << "it sailed on to the next fairway";
  EXPECT_EQ(s.BrickAt(kWarpTo.m_row, kWarpTo.m_col), rider) << "with its passenger";
}

}  // namespace
