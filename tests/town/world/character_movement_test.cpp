// Characters walk on the navigation mesh through their movement component:
// goals snapped to the mesh, arrival, pause and resume, warps, chases and
// turning towards the way they go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "town/world/character_movement.h"

using platform::NavMeshAgent;

namespace {

// One walker on a flat 20 by 20 ground. The movement component's callbacks write short strings
// into events, and the tests compare the whole list, so a missing, extra or misordered callback
// fails them alike.
struct MovementFixture : ::testing::Test {
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  TownCharacterMovement* movement = nullptr;
  NavMeshAgent* agent = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    auto& surface = world.AddComponent<platform::NavMeshSurface>(world.CreateObject("Ground"));
    platform::NavGeometry ground;
    ground.settings.cellSize = 0.1f;  // the mesh's edge lies 0.3 inside x, z = ±10
    ground.AddQuad({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, 10.0f});
    std::string error;
    ASSERT_TRUE(surface.Build(ground, error)) << error;
    platform::GameObject& body = world.CreateObject("Walker");
    agent = &world.AddComponent<NavMeshAgent>(body);
    agent->SetRadius(0.3f);
    agent->SetSpeed(4.0f);
    agent->SetAvoidancePriority(40);
    movement = &world.AddComponent<TownCharacterMovement>(body);
    movement->OnStartMoving() = [this] { events.push_back("start"); };
    movement->OnStopMoving() = [this] { events.push_back("stop"); };
    // The comparison becomes a digit: "goal:1" means the agent had at most 1.5 left to go when the
    // callback fired, "goal:0" that it had more.
    movement->OnGoal() = [this] { events.push_back("goal:" + std::to_string(agent->RemainingDistance() <= 1.5f)); };
    movement->OnCollidedTarget() = [this](platform::Collider* c) { events.push_back("touch:" + c->GetGameObject().Name()); };
    runtime.Step(1);
  }

  glm::vec3 At() const { return movement->GetGameObject().WorldPosition(); }

  platform::SphereCollider& Ball(const char* name, glm::vec3 at) {
    platform::GameObject& o = world.CreateObject(name);
    o.GetTransform().localPosition = at;
    auto& c = world.AddComponent<platform::SphereCollider>(o);
    c.SetRadius(0.5f);
    return c;
  }
};

}  // namespace

// Priority 40 belongs to a walk in motion: it shows after MoveTo() and Resume(), while Pause() and
// Stop() bring it down to 0. Resume() has to find the 40 again although the agent itself holds 0
// by then.
TEST_F(MovementFixture, TheAgentWaitsDisabledAndKeepsItsPriorityForWalks) {
  EXPECT_FALSE(agent->IsEnabled());
  EXPECT_FALSE(agent->UpdateRotation());
  EXPECT_FALSE(movement->IsGoing());
  EXPECT_EQ(movement->MaxSpeed(), 4.0f);
  ASSERT_TRUE(movement->MoveTo({3.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(agent->IsEnabled());
  EXPECT_EQ(agent->AvoidancePriority(), 40);
  movement->Pause();
  EXPECT_EQ(agent->AvoidancePriority(), 0);
  movement->Resume();
  EXPECT_EQ(agent->AvoidancePriority(), 40);
  movement->Stop();
  EXPECT_EQ(agent->AvoidancePriority(), 0);
}

TEST_F(MovementFixture, GoalsAreSnappedToTheMeshWithinThreeRadii) {
  struct Case {
    const char* what;
    glm::vec3 goal;
    bool walks;
  };
  // With the mesh ending near x = 9.7, the last three goals lie 1, 3 and 4 units outside it. The
  // widest search radius is 3.3, so 12.7 is still caught and 13.7 is not.
  const Case cases[] = {
      {"on the mesh", {5.0f, 0.0f, 5.0f}, true},
      {"one unit off the mesh's edge", {10.7f, 0.0f, 0.0f}, true},
      {"three units off", {12.7f, 0.0f, 0.0f}, true},
      {"four units off", {13.7f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    glm::vec3 snapped = c.goal;
    EXPECT_EQ(TownCharacterMovement::__DetectNavMeshPosition(snapped), c.walks);
    EXPECT_EQ(movement->MoveTo(c.goal), c.walks);
    EXPECT_EQ(movement->IsGoing(), c.walks);
    if (!c.walks) {
      EXPECT_EQ(snapped, c.goal) << "a miss leaves the point alone";
      EXPECT_TRUE(events.empty());
      continue;
    }
    EXPECT_NEAR(glm::distance(movement->GoalPosition(), snapped), 0.0f, 0.05f);
    EXPECT_LE(snapped.x, 9.75f);
    // The walker isn't put back between cases. The second walk starts near (5, 5), and the third
    // goal snaps to about the edge point where the second walk ended, so even a walk with hardly
    // any way to go must give start, stop and goal in that order.
    runtime.Step(300);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "goal:1"}));
    EXPECT_FALSE(movement->IsGoing());
  }
}

TEST_F(MovementFixture, ArrivalComesOnTheFirstFrameWithinTheThreshold) {
  ASSERT_TRUE(movement->MoveTo({8.0f, 0.0f, 0.0f}, 1.5f));
  // What the arrival check saw on the frame before the one it stopped on.
  int frames = 0;
  float lastSeen = 99.0f, seen = 99.0f;
  // seen is read before each step, so it holds what that step starts from. With readings of 1.56,
  // 1.52 and 1.48, the step after 1.48 ends the walk and leaves seen at 1.48 and lastSeen at 1.52.
  // The 300-frame cap makes a walk that doesn't arrive fail instead of hang.
  while (movement->IsGoing() && frames < 300) {
    lastSeen = seen;
    // A pending path has no usable distance yet, so it counts as far away.
    seen = agent->PathPending() ? 99.0f : agent->RemainingDistance();
    runtime.Step(1);
    ++frames;
  }
  EXPECT_LE(seen, 1.5f);
  ASSERT_FALSE(movement->IsGoing());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "goal:1"}));
  EXPECT_GT(lastSeen, 1.5f) << "the frame before arrival was still outside the threshold";
  EXPECT_NEAR(At().x, 6.5f, 0.3f) << "it stops about 1.5 short of the goal";
}

TEST_F(MovementFixture, PauseAndResumeOnlyActOnAWalk) {
  movement->Pause();
  movement->Stop();
  movement->Resume();
  EXPECT_TRUE(events.empty()) << "a standing character fires nothing";

  ASSERT_TRUE(movement->MoveTo({8.0f, 0.0f, 0.0f}));
  runtime.Step(10);
  movement->Pause();
  EXPECT_TRUE(movement->IsGoing());
  EXPECT_TRUE(movement->IsPausing());
  const glm::vec3 held = At();
  const glm::quat facing = movement->GetGameObject().GetTransform().localRotation;
  runtime.Step(600);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"})) << "a paused walk never arrives";
  EXPECT_NEAR(glm::distance(At(), held), 0.0f, 1e-3f);
  EXPECT_EQ(movement->GetGameObject().GetTransform().localRotation, facing) << "no velocity keeps the facing";
  movement->Resume();
  EXPECT_FALSE(movement->IsPausing());
  runtime.Step(300);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "start", "stop", "goal:1"}));
}

TEST_F(MovementFixture, WarpsSnapWhileStandingAndKeepAWalkGoing) {
  // Three units above and about one beside the mesh's edge: only the
  // third radius (3.3) reaches it.
  EXPECT_TRUE(movement->WarpTo({10.5f, 3.0f, 2.0f}));
  // From (10.5, 3, 2) the nearest mesh point is about 0.8 aside and 3 down, roughly 3.1 away and
  // so inside 3.3.
  EXPECT_NEAR(At().x, 9.65f, 0.1f);
  EXPECT_NEAR(At().y, 0.0f, 0.2f);
  EXPECT_FALSE(movement->WarpTo({20.0f, 0.0f, 0.0f}));
  EXPECT_NEAR(At().x, 9.65f, 0.1f);

  ASSERT_TRUE(movement->MoveTo({-8.0f, 0.0f, 0.0f}));
  runtime.Step(5);
  EXPECT_TRUE(movement->WarpTo({-5.0f, 0.0f, 5.0f}));
  EXPECT_TRUE(movement->IsGoing());
  EXPECT_NEAR(glm::distance(At(), glm::vec3(-5.0f, At().y, 5.0f)), 0.0f, 0.1f);
  runtime.Step(300);
  // A single start shows that the warp neither stopped the walk nor began a new one; the goal set
  // before it still stands.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "goal:1"}));
  EXPECT_NEAR(glm::distance(At(), glm::vec3(-8.0f, At().y, 0.0f)), 0.0f, 0.35f);
}

TEST_F(MovementFixture, TheCharacterTurnsTowardsItsWayAndLooksWhereItIsTold) {
  ASSERT_TRUE(movement->MoveTo({0.0f, 0.0f, -8.0f}));
  runtime.Step(60);
  const glm::vec3 facing = movement->GetGameObject().GetTransform().localRotation * glm::vec3(0, 0, 1);
  EXPECT_LT(facing.z, -0.95f) << "facing down -Z, the way it walks";

  // The height is dropped: (1, 5, 0) gives a level facing along +X. LookAt() takes a point instead
  // of a direction, and the 3 units of height in it vanish likewise.
  movement->Look({1.0f, 5.0f, 0.0f});
  EXPECT_NEAR(glm::distance(movement->GetGameObject().GetTransform().localRotation * glm::vec3(0, 0, 1),
                            glm::vec3(1, 0, 0)),
              0.0f, 1e-4f);
  movement->LookAt(At() + glm::vec3(0.0f, 3.0f, 2.0f));
  EXPECT_NEAR(glm::distance(movement->GetGameObject().GetTransform().localRotation * glm::vec3(0, 0, 1),
                            glm::vec3(0, 0, 1)),
              0.0f, 1e-4f);
  // The expected facing is a fixed direction, (-0.5, 0, 0.6) scaled to length 1, about (-0.64, 0,
  // 0.77), and not the +Z the character faced just before.
  movement->LookFront();
  EXPECT_NEAR(glm::distance(movement->GetGameObject().GetTransform().localRotation * glm::vec3(0, 0, 1),
                            glm::normalize(glm::vec3(-0.5f, 0.0f, 0.6f))),
              0.0f, 1e-4f);
}

TEST_F(MovementFixture, AChaseFollowsItsTargetAndEndsWhenTheTargetGoes) {
  auto& trigger = world.AddComponent<platform::SphereCollider>(movement->GetGameObject());
  trigger.SetTrigger(true);
  platform::SphereCollider& runner = Ball("Runner", {6.0f, 0.0f, 6.0f});
  EXPECT_FALSE(movement->Chase(nullptr));
  ASSERT_TRUE(movement->Chase(&runner));
  runtime.Step(30);
  // Moves the target 12 units away in mid-chase, so a path computed once at the start would end in
  // the wrong place.
  runner.GetGameObject().GetTransform().localPosition = {-6.0f, 0.0f, 6.0f};
  runtime.Step(400);
  EXPECT_LT(glm::distance(At(), glm::vec3(-6.0f, At().y, 6.0f)), 1.5f) << "it followed the target's new place";
  EXPECT_EQ(events, (std::vector<std::string>{"start", "touch:Runner"}));
  world.Destroy(runner.GetGameObject());
  runtime.Step(2);
  // No goal is fired in a chase: the contact is reported once, the chase goes on, and the target's
  // removal is what brings the stop.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "touch:Runner", "stop"}));
  EXPECT_FALSE(movement->IsGoing());
}

TEST_F(MovementFixture, ApproachingAnObjectReportsOnlyTheContact) {
  auto& trigger = world.AddComponent<platform::SphereCollider>(movement->GetGameObject());
  trigger.SetTrigger(true);
  platform::SphereCollider& bench = Ball("Bench", {0.0f, 0.0f, 6.0f});
  // z = 40 is about 30 units beyond the mesh, so the call is refused, and the event list below
  // shows that the refusal fired nothing.
  EXPECT_FALSE(movement->MoveTo(&Ball("Far", {0.0f, 0.0f, 40.0f}), 2.0f)) << "no mesh near it";
  ASSERT_TRUE(movement->MoveTo(&bench, 2.0f));
  runtime.Step(300);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "touch:Bench"})) << "no goal event for an object";
}
