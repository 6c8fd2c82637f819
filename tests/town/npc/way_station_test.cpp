// The route finder over a district's stations and the trip that walks it:
// lingering, the way back avoided, the adjacent goal always taken, and a
// station listener re-pointing the trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_recorder.h"
#include "tests/town/npc/npc_fixture.h"
#include "town/npc/trip_control.h"

using npc_test::FixtureGraph;

namespace {

// Provides six stations, 0 to 5, with the gates at 0 and 1. Station 2 leads to 0, 3 and 4;
// stations 3 and 4 lead on to 5, and 5 to gate 1. The runtime must stay declared above the world
// reference, which is initialised from it. The fixed seed makes the random choices repeatable.
struct FinderTest : ::testing::Test {
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  FixtureGraph* graph = nullptr;
  void SetUp() override {
    platform::Random::Seed(7);
    graph = &world.AddComponent<FixtureGraph>(world.CreateObject("District"));
    npc_test::FillFixtureDistrict(*graph);
  }
};

}  // namespace

TEST_F(FinderTest, LingersItsCountThenMovesToANeighbour) {
  graph->WayStation(2).m_trampCount = 2;
  CTownWayStationFinder finder(*graph, 2, 30);
  EXPECT_EQ(finder.Next(true), 2u);
  EXPECT_TRUE(finder.IsTramp());
  EXPECT_EQ(finder.Next(true), 2u);
  // A count of 2 gives two calls that stay at 2 with the tramp flag set; the third call moves on
  // and clears it.
  const std::uint32_t neighbour = finder.Next(true);
  EXPECT_TRUE(neighbour == 0 || neighbour == 3 || neighbour == 4) << neighbour;
  EXPECT_FALSE(finder.IsTramp());
  EXPECT_EQ(finder.PreviousStation(), 2u);
  // Station 3 and 4 linger 0 times: the next call leaves at once, and not
  // back to 2 while 5 is free.
  if (neighbour != 0) {
    // Skipped when gate 0 was drawn, because its only route leads back to 2.
    EXPECT_EQ(finder.Next(true), 5u);
  }
}

TEST_F(FinderTest, ChoosesTheGoalOnceAdjacentAndAvoidsTheWayBack) {
  struct Case {
    const char* what;
    std::uint32_t from, at, goal, expected;
  };
  // An expected value of 99 stands for any station except the one the character came from, since
  // several answers are then right.
  const Case cases[] = {
      {"goal adjacent wins over the costs", 3, 5, 1, 1},
      {"the way back is avoided when another neighbour costs the same", 3, 2, 30, 99},
      {"a dead end keeps the character", 2, 0, 30, 0},
  };
  // Clearing the flags makes station 0 a dead end. The finder reads the built routes, so they have
  // to be rebuilt after the flags change.
  graph->WayStation(0).m_routeFlags = 0;
  graph->BuildRoutes();
  for (const Case& c : cases) {
    // Repeated because the choice may be random; a rule that held only by luck would be likely to
    // break within twenty runs.
    for (int run = 0; run < 20; ++run) {
      CTownWayStationFinder finder(*graph, c.from, c.goal);
      // Moving the origin turns the constructor's station into the previous one, which gives the
      // finder a way back to avoid.
      finder.ChangeOrigin(c.at);
      const std::uint32_t next = finder.Next(false);
      if (c.expected == 99) {
        EXPECT_NE(next, c.from) << c.what;
      } else {
        EXPECT_EQ(next, c.expected) << c.what;
      }
    }
  }
}

TEST_F(FinderTest, TurnsBackOnlyFromItsOnlyRouteAndWandersEverywhere) {
  CTownWayStationFinder finder(*graph, 1, 30);
  EXPECT_EQ(finder.Next(false), 5u);
  finder.ChangeOrigin(0);
  CTownWayStationFinder fromGate(*graph, 0, 30);
  EXPECT_EQ(fromGate.Next(false), 2u);
  // Goal 30: over many steps every station is visited.
  std::vector<int> seen(6, 0);
  CTownWayStationFinder wanderer(*graph, 2, 30);
  // To visit every station the walker must turn round at both gates, where the only route is the
  // way it came. Without that exception it would stick at the first gate reached.
  for (int i = 0; i < 200; ++i) ++seen[wanderer.Next(false)];
  for (int s = 0; s < 6; ++s) EXPECT_GT(seen[static_cast<std::size_t>(s)], 0) << s;
}

// With six stations the last valid goal is 5. Six is the first beyond them and is stored as 30,
// the value for no goal; 40 likewise leaves the finder without one.
TEST_F(FinderTest, AGoalBeyondTheStationsMeansWandering) {
  EXPECT_EQ(CTownWayStationFinder(*graph, 2, 6).GoalStation(), 30u);
  EXPECT_EQ(CTownWayStationFinder(*graph, 2, 5).GoalStation(), 5u);
  EXPECT_FALSE(CTownWayStationFinder(*graph, 2, 40).HasGoal());
}

TEST_F(FinderTest, RouteBitsNamingNoStationAreDroppedWithALogLine) {
  // Bit 5 names a real station and bit 9 does not. The log prints the dropped bits as a mask, so 1
  // << 9 appears as 512. The recorder has to exist before the routes are built to catch the line.
  graph->WayStation(3).m_routeFlags = (1u << 5) | (1u << 9);
  LogRecorder log;
  graph->BuildRoutes();
  EXPECT_EQ(graph->GetWayStation(3).m_routes, (std::vector<int>{5}));
  EXPECT_EQ(log.Count("name no station"), 1) << "one line";
  EXPECT_EQ(log.Count("[Town] District: station 3: routes 512 name no station"), 1)
      << "naming the district, the station and the dropped bits";
  EXPECT_EQ(log.ErrorCount(), 1);
}

namespace {

// Adds a walker on a floor to the fixture graph and records what its trip reports as short
// strings: "2>3" for arriving at 3 from 2, a trailing "t" while lingering, and "goal:1" at the
// end. The runtime is stepped once after the components are added and before they are used.
struct TripTest : FinderTest {
  TownCharacterMovement* movement = nullptr;
  TownTripControl* trip = nullptr;
  std::vector<std::string> reports;

  void SetUp() override {
    FinderTest::SetUp();
    npc_test::BuildFloor(world);
    platform::GameObject& body = world.CreateObject("Walker");
    auto& agent = world.AddComponent<platform::NavMeshAgent>(body);
    agent.SetRadius(0.3f);
    agent.SetSpeed(6.0f);
    movement = &world.AddComponent<TownCharacterMovement>(body);
    trip = &world.AddComponent<TownTripControl>(body);
    runtime.Step(1);
    trip->SetReachedStationListener([this](std::uint32_t from, std::uint32_t to, bool tramp) {
      reports.push_back(std::to_string(from) + ">" + std::to_string(to) + (tramp ? "t" : ""));
    });
    trip->SetReachedGoalListener([this](std::uint32_t goal) { reports.push_back("goal:" + std::to_string(goal)); });
  }
  void Start(std::uint32_t origin, std::uint32_t goal) {
    // The body is put on its origin station first, so that the walk really begins where the trip
    // believes it does.
    movement->WarpTo(graph->GetWayStation(origin).m_position);
    trip->InitTrip(*graph, origin, TownDistrictID::Market, goal);
    trip->Go(true);
  }
  void WalkUntil(std::size_t count, int maxFrames = 3000) {
    // The frame limit lets a stuck walker end in a failed size check instead of an endless loop.
    for (int i = 0; i < maxFrames && reports.size() < count; ++i) runtime.Step(1);
  }
};

}  // namespace

TEST_F(TripTest, WalksGateToGateAndReportsOnlyTheGoalAtTheEnd) {
  Start(0, 1);
  EXPECT_TRUE(trip->IsGoing());
  WalkUntil(4);
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0], "0>2");
  EXPECT_TRUE(reports[1] == "2>3" || reports[1] == "2>4") << reports[1];
  // The third report depends on the branch taken: "2>3" yields "3" from position 2, so "3>5" must
  // follow, and "2>4" calls for "4>5".
  EXPECT_EQ(reports[2], reports[1].substr(2) + ">5");
  // Arriving at the goal calls the goal listener alone; no "5>1" comes before it.
  EXPECT_EQ(reports[3], "goal:1");
  EXPECT_FALSE(trip->IsGoing());
  EXPECT_TRUE(trip->IsGoalIN());
}

TEST_F(TripTest, AStationListenerChangingStationOverridesTheFinder) {
  trip->SetReachedStationListener([this](std::uint32_t from, std::uint32_t to, bool) {
    reports.push_back(std::to_string(from) + ">" + std::to_string(to));
    // The change is made inside the report, before the walker heads on. The finder could have
    // picked 3 or 4 here, and the listener's 4 must win.
    if (to == 2) trip->ChangeStation(4);
  });
  Start(0, 1);
  WalkUntil(2);
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports[0], "0>2");
  EXPECT_EQ(reports[1], "2>4");
}

TEST_F(TripTest, LingeringReportsTheSameStationWithTramp) {
  graph->WayStation(2).m_trampCount = 2;
  Start(0, 1);
  WalkUntil(4);
  ASSERT_GE(reports.size(), 4u);
  EXPECT_EQ(reports[0], "0>2");
  // While lingering, the previous station stays 0, so the same pair is reported twice with the
  // flag. Only the fourth report starts from 2.
  EXPECT_EQ(reports[1], "0>2t");
  EXPECT_EQ(reports[2], "0>2t");
  EXPECT_NE(reports[3].substr(0, 1), "0");
}

TEST_F(TripTest, StandingKeepsThePointUntilResumedAndInitTwiceKeepsTheFirst) {
  trip->InitTrip(*graph, 2, TownDistrictID::Market, 30);
  EXPECT_EQ(trip->CurrentStation(), 2u);
  EXPECT_EQ(trip->GoalStation(), 30u);
  // A second initialisation is ignored whole: neither its origin 4 nor its goal 1 replaces the
  // first values.
  trip->InitTrip(*graph, 4, TownDistrictID::Market, 1);
  EXPECT_EQ(trip->CurrentStation(), 2u);
  EXPECT_EQ(trip->GoalStation(), 30u);
  trip->SetReachedStationListener([this](std::uint32_t, std::uint32_t to, bool) {
    reports.push_back(std::to_string(to));
    trip->Standing();
  });
  movement->WarpTo(graph->GetWayStation(2).m_position);
  trip->Go(false);
  WalkUntil(1);
  ASSERT_EQ(reports.size(), 1u);
  // The station is noted while the trip stands, then compared after resuming, to show that the
  // pause did not make the trip choose afresh.
  const std::uint32_t chosen = trip->CurrentStation();
  EXPECT_NE(chosen, 2u);
  runtime.Step(60);
  EXPECT_FALSE(movement->IsGoing());
  trip->ResumeGoing();
  EXPECT_TRUE(movement->IsGoing());
  EXPECT_EQ(trip->CurrentStation(), chosen);
}

TEST_F(TripTest, FinalDistrictRetargetsAndAStaleStationIsReported) {
  trip->InitTrip(*graph, 2, TownDistrictID::Market, 1);
  // A goal in another district is no station of this graph, so the trip has none, although station
  // 1 exists here too. Naming the trip's own district again brings a goal back.
  trip->SetFinalDistrict(TownDistrictID::School, 1);
  EXPECT_FALSE(trip->HasGoal());
  trip->SetFinalDistrict(TownDistrictID::Market, 5);
  EXPECT_EQ(trip->GoalStation(), 5u);
  trip->SetFinalDistrict(TownDistrictID::Market, 30);
  EXPECT_FALSE(trip->HasGoal());
  int stale = 0;
  trip->SetWayPointStaleListener([&stale] { ++stale; });
  // The station is moved after the graph was set up, so that heading for it triggers the stale
  // report. Asking for the same station again adds no second report.
  graph->WayStation(3).m_position = {50.0f, 0.0f, 50.0f};
  movement->WarpTo(graph->GetWayStation(2).m_position);
  trip->Go(false);
  ASSERT_TRUE(trip->IsGoing());
  trip->ChangeStation(3);
  EXPECT_EQ(stale, 1);
  trip->ChangeStation(3);
  EXPECT_EQ(stale, 1);
}
