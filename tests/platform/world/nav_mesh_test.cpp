// Navigation meshes are built from authored walkable geometry, answer
// samples and paths, and walk agents frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/world/nav_mesh.h"
#include "tests/support/log_capture.h"

using platform::NavGeometry;
using platform::NavMesh;
using platform::NavMeshAgent;
using platform::NavMeshHit;
using platform::NavMeshPath;
using platform::NavMeshSurface;

namespace {

// A U of three 4-unit-wide strips around a hole: from the left leg's foot to
// the right leg's foot the way goes over the top.
//   z 10 +--------------+
//        |  top strip   |
//   z  6 +----+    +----+
//        |left|hole|rght|
//   z -6 +----+    +----+
//      x -8  -4    4    8
NavGeometry UShape() {
  NavGeometry g;
  g.settings.cellSize = 0.1f;  // the agent radius is exactly 3 cells
  g.AddQuad({-8.0f, 0.0f, -6.0f}, {-4.0f, 0.0f, 6.0f});
  g.AddQuad({4.0f, 0.0f, -6.0f}, {8.0f, 0.0f, 6.0f});
  g.AddQuad({-8.0f, 0.0f, 6.0f}, {8.0f, 0.0f, 10.0f});
  return g;
}

struct NavFixture : ::testing::Test {
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  NavMeshSurface* surface = nullptr;

  void SetUp() override {
    surface = &world.AddComponent<NavMeshSurface>(world.CreateObject("Town"));
    std::string error;
    ASSERT_TRUE(surface->Build(UShape(), error)) << error;
    runtime.Step(1);
  }

  NavMeshAgent& Agent(const char* name, glm::vec3 at) {
    platform::GameObject& o = world.CreateObject(name);
    o.GetTransform().localPosition = at;
    auto& agent = world.AddComponent<NavMeshAgent>(o);
    agent.SetRadius(0.3f);
    return agent;
  }

  // Steps until the agent is within `near` of its destination; the frames
  // it took, or -1 after `limit`.
  int WalkUntilNear(const NavMeshAgent& agent, float near, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      runtime.Step(1);
      if (!agent.PathPending() && agent.RemainingDistance() <= near) return frame;
    }
    return -1;
  }
};

}  // namespace

TEST_F(NavFixture, SamplesFindTheNearestMeshPointWithinTheirRadius) {
  struct Case {
    const char* what;
    glm::vec3 source;
    float radius;
    bool found;
  };
  // The agent radius (0.3) keeps the mesh's edge 0.3 inside the strips',
  // at x = -7.7 on the left and 4.3 from the hole's middle.
  const Case cases[] = {
      {"above the mesh", {-6.0f, 0.5f, 0.0f}, 1.0f, true},
      {"one unit off the mesh, radius 1.3", {-8.7f, 0.0f, 0.0f}, 1.3f, true},
      {"one unit off the mesh, radius 0.3", {-8.7f, 0.0f, 0.0f}, 0.3f, false},
      {"four units off, radius 3.3", {-11.7f, 0.0f, 0.0f}, 3.3f, false},
      {"in the hole's middle, radius 4", {0.0f, 0.0f, 0.0f}, 4.0f, false},
      {"in the hole's middle, radius 5", {0.0f, 0.0f, 0.0f}, 5.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.radius, 1u), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (c.found) {
      EXPECT_LE(hit.distance, c.radius);
      EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
    }
  }
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({-6.0f, 0.0f, 0.0f}, hit, 1.0f, 1u << 2)) << "no triangle is in area 2";
}

TEST_F(NavFixture, PathsGoAroundTheHole) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-6.0f, 0.0f, -4.0f}, {6.0f, 0.0f, -4.0f}, 1u, path));
  EXPECT_EQ(path.status, platform::NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 4u);
  EXPECT_NEAR(glm::distance(path.corners.front(), glm::vec3(-6.0f, 0.0f, -4.0f)), 0.0f, 0.2f);
  EXPECT_NEAR(glm::distance(path.corners.back(), glm::vec3(6.0f, 0.0f, -4.0f)), 0.0f, 0.2f);
  // Up the left leg to the top strip (z >= 6), across and down: about
  // 10 + 8 + 10 units, far more than the 12 straight across the hole.
  float highest = -100.0f;
  for (const glm::vec3& c : path.corners) highest = std::max(highest, c.z);
  EXPECT_GE(highest, 5.9f);
  EXPECT_GT(path.Length(), 26.0f);
  EXPECT_LT(path.Length(), 31.0f);

  EXPECT_FALSE(NavMesh::CalculatePath({0.0f, 0.0f, -30.0f}, {6.0f, 0.0f, -4.0f}, 1u, path)) << "start off the mesh";
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavFixture, AnAgentWalksItsPathAndItsObjectFollows) {
  NavMeshAgent& agent = Agent("Walker", {-6.0f, 0.0f, -4.0f});
  agent.SetSpeed(6.0f);
  runtime.Step(1);
  ASSERT_TRUE(agent.IsOnNavMesh());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f) << "no destination yet";
  ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, -4.0f}));
  EXPECT_TRUE(agent.PathPending());
  EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
  runtime.Step(2);
  EXPECT_FALSE(agent.PathPending());
  EXPECT_TRUE(agent.HasPath());
  EXPECT_GT(agent.RemainingDistance(), 26.0f);
  EXPECT_GT(glm::length(agent.DesiredVelocity()), 0.0f);
  // About 28 units at 6 per second: under 6 seconds with braking.
  const int frames = WalkUntilNear(agent, 0.3f, 360);
  ASSERT_GT(frames, 0);
  EXPECT_GT(frames, 240) << "at most 6 units a second";
  const glm::vec3 at = agent.GetGameObject().WorldPosition();
  EXPECT_LT(glm::distance(at, glm::vec3(6.0f, at.y, -4.0f)), 0.35f);
  EXPECT_NEAR(glm::distance(agent.Destination(), glm::vec3(6.0f, agent.Destination().y, -4.0f)), 0.0f, 0.05f);
}

TEST_F(NavFixture, AStoppedAgentHoldsItsPlaceAndItsPath) {
  NavMeshAgent& agent = Agent("Walker", {-6.0f, 0.0f, -4.0f});
  runtime.Step(1);
  ASSERT_TRUE(agent.SetDestination({-6.0f, 0.0f, 4.0f}));
  runtime.Step(20);
  const float left = agent.RemainingDistance();
  agent.SetStopped(true);
  agent.SetVelocity(glm::vec3(0.0f));
  const glm::vec3 held = agent.GetGameObject().WorldPosition();
  runtime.Step(60);
  EXPECT_NEAR(glm::distance(agent.GetGameObject().WorldPosition(), held), 0.0f, 1e-3f);
  EXPECT_NEAR(agent.RemainingDistance(), left, 0.01f);
  EXPECT_NEAR(glm::length(agent.DesiredVelocity()), 0.0f, 1e-4f);
  agent.SetStopped(false);
  EXPECT_GT(WalkUntilNear(agent, 0.3f, 600), 0);
}

TEST_F(NavFixture, WarpJumpsAtOnceAndTheWalkGoesOn) {
  NavMeshAgent& agent = Agent("Walker", {-6.0f, 0.0f, -4.0f});
  runtime.Step(1);
  ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, -4.0f}));
  runtime.Step(5);
  ASSERT_TRUE(agent.Warp({6.0f, 0.0f, 8.0f}));
  EXPECT_NEAR(glm::distance(agent.GetGameObject().WorldPosition(), glm::vec3(6.0f, 0.0f, 8.0f)), 0.0f, 0.2f);
  runtime.Step(3);
  EXPECT_LT(agent.RemainingDistance(), 13.0f) << "from the top strip it is 12 units down the right leg";
  EXPECT_GT(WalkUntilNear(agent, 0.3f, 600), 0);
  EXPECT_FALSE(agent.Warp({0.0f, 0.0f, -30.0f}));
  agent.ResetPath();
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
}

TEST_F(NavFixture, AnAgentFarFromTheMeshStaysOffItAndSaysSo) {
  LogCapture log;
  NavMeshAgent& agent = Agent("Lost", {0.0f, 0.0f, -40.0f});
  runtime.Step(1);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(log.lines, std::vector<std::string>{
                           "[Platform] NavMeshAgent Lost: not close enough to the navigation mesh to join it"});
  EXPECT_FALSE(agent.SetDestination({-6.0f, 0.0f, 0.0f}));
}

TEST_F(NavFixture, AgentsLeaveAGoneSurfaceAndJoinARebuiltOne) {
  NavMeshAgent& agent = Agent("Walker", {-6.0f, 0.0f, -4.0f});
  runtime.Step(1);
  ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, -4.0f}));
  std::string error;
  NavGeometry square;
  square.AddQuad({-8.0f, 0.0f, -8.0f}, {8.0f, 0.0f, 8.0f});
  ASSERT_TRUE(surface->Build(square, error)) << error;
  EXPECT_TRUE(agent.IsOnNavMesh()) << "rejoined the rebuilt mesh where it stood";
  ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, -4.0f}));
  runtime.Step(3);
  EXPECT_LT(agent.RemainingDistance(), 12.5f) << "straight across, the hole is gone";
  world.Destroy(surface->GetGameObject());
  runtime.Step(1);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  EXPECT_FALSE(agent.SetDestination({0.0f, 0.0f, 0.0f}));
  runtime.Step(1);
}

TEST_F(NavFixture, TwentyAgentsAllReachTheirGoals) {
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 20; ++i) {
    const float z = -5.0f + static_cast<float>(i % 10);
    agents.push_back(&Agent("Walker", {i < 10 ? -6.0f : 6.0f, 0.0f, z}));
  }
  runtime.Step(1);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(agents[i]->IsOnNavMesh());
    ASSERT_TRUE(agents[i]->SetDestination({i < 10 ? 6.0f : -6.0f, 0.0f, -5.0f + static_cast<float>(i % 10)}));
  }
  runtime.Step(60 * 30);
  for (NavMeshAgent* a : agents) EXPECT_LT(a->RemainingDistance(), 1.0f);
}

TEST(NavBuildTest, GeometryThatBuildsNothingIsRefusedWithItsReason) {
  platform::Runtime runtime;
  struct Case {
    const char* what;
    NavGeometry geometry;
    const char* error;
  };
  NavGeometry tooWide;
  tooWide.AddQuad({0.0f, 0.0f, 0.0f}, {1000.0f, 0.0f, 1.0f});
  NavGeometry tiny;
  tiny.AddQuad({0.0f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.3f});
  NavGeometry wall;  // rises at about 60 degrees
  wall.vertices = {{0, 0, 0}, {0, 0, 5}, {5, 9, 5}};
  wall.triangles = {0, 1, 2};
  wall.areas = {0};
  const Case cases[] = {
      {"empty", NavGeometry{}, "no walkable triangles"},
      {"too wide", tooWide, "the walkable area spans 5000 cells, more than 2048 along a side"},
      {"smaller than the agent", tiny, "no walkable polygon (the geometry is too small or too steep for the agent)"},
      {"too steep", wall, "no walkable polygon (the geometry is too small or too steep for the agent)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& surface = runtime.GetWorld().AddComponent<NavMeshSurface>(runtime.GetWorld().CreateObject("S"));
    std::string error;
    EXPECT_FALSE(surface.Build(c.geometry, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(surface.Data(), nullptr);
  }
}

// A geometry built again answers as itself, never as one built before it:
// whether a mesh point lies near the hole of the U (filled in one
// geometry) or near a leg's outer edge (eroded by a wider agent in
// another), whatever was built between, and after the meshes built before
// it are gone.
TEST(NavBuildTest, EachBuildAnswersItsOwnGeometry) {
  platform::Runtime runtime;
  NavGeometry filled = UShape();
  filled.AddQuad({-4.0f, 0.0f, -6.0f}, {4.0f, 0.0f, 6.0f});
  NavGeometry wide = UShape();
  wide.settings.agentRadius = 1.0f;
  struct Case {
    const char* what;
    const NavGeometry* geometry;
    bool nearHole;
    bool nearEdge;
  };
  const NavGeometry u = UShape();
  const Case cases[] = {
      {"the U", &u, false, true},
      {"the U filled", &filled, true, true},
      {"the U for a wide agent", &wide, false, false},
      {"the U again", &u, false, true},
      {"the U filled again", &filled, true, true},
  };
  std::vector<std::unique_ptr<platform::NavMeshData>> built;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (round == 0 ? "" : ", second round"));
      std::string error;
      built.push_back(platform::NavMeshData::Build(*c.geometry, error));
      ASSERT_NE(built.back(), nullptr) << error;
      // The meshes built before it are gone before it is asked.
      built.erase(built.begin(), built.end() - 1);
      NavMeshHit hit;
      EXPECT_EQ(built.back()->SamplePosition({0.0f, 0.0f, 0.0f}, hit, 0.5f, platform::kAllNavAreas), c.nearHole);
      EXPECT_EQ(built.back()->SamplePosition({-7.5f, 0.0f, 0.0f}, hit, 0.2f, platform::kAllNavAreas), c.nearEdge);
      NavMeshPath path;
      ASSERT_TRUE(built.back()->CalculatePath({-6.0f, 0.0f, -4.0f}, {6.0f, 0.0f, -4.0f}, platform::kAllNavAreas, path));
      // Over the top of the U, or straight across the filled hole.
      if (c.nearHole) {
        EXPECT_NEAR(path.Length(), 12.0f, 0.5f);
      } else {
        EXPECT_GT(path.Length(), 24.0f);
      }
    }
    // More geometries than are kept, built in between.
    for (int i = 0; i < 6; ++i) {
      NavGeometry other;
      other.AddQuad({0.0f, 0.0f, 0.0f}, {5.0f + static_cast<float>(i), 0.0f, 5.0f});
      std::string error;
      ASSERT_NE(platform::NavMeshData::Build(other, error), nullptr) << error;
    }
  }
}
