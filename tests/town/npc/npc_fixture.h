#pragma once
// The fixture district the population's tests walk in: six stations on a
// flat floor (two gates and four route stations), a graph of its own
// kind, and a runtime whose clock steps 0.1 s a frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/random.h"
#include "platform/runtime/runtime.h"
#include "platform/world/nav_mesh.h"
#include "town/npc/way_station.h"

namespace npc_test {

// A graph of the Market's number, kept apart from the shipped agencies.
class FixtureGraph final : public TownWayStationControl {
 public:
  TownDistrictID m_id = TownDistrictID::Market;
  bool m_memorize = false;
  TownDistrictID ID() const override { return m_id; }
  bool IsMemorize() const override { return m_memorize; }
};

// Stations: 0 GATE_A (-8, 0), 1 GATE_B (8, 0), 2 (-4, 0), 3 (0, 4),
// 4 (0, -4), 5 (4, 0). Routes: A-2, 2-3, 2-4, 3-5, 4-5, 5-B.
inline void FillFixtureDistrict(TownWayStationControl& g) {
  const auto station = [](float x, float z, std::uint32_t routes) {
    CTownWayStation s;
    s.m_position = {x, 0.0f, z};
    s.m_radius = 0.5f;
    s.m_routeFlags = routes;
    return s;
  };
  g.m_stations = {
      station(-8.0f, 0.0f, 1u << 2),
      station(8.0f, 0.0f, 1u << 5),
      station(-4.0f, 0.0f, (1u << 0) | (1u << 3) | (1u << 4)),
      station(0.0f, 4.0f, (1u << 2) | (1u << 5)),
      station(0.0f, -4.0f, (1u << 2) | (1u << 5)),
      station(4.0f, 0.0f, (1u << 3) | (1u << 4) | (1u << 1)),
  };
  g.BuildRoutes();
}

inline void BuildFloor(platform::World& world) {
  auto& surface = world.AddComponent<platform::NavMeshSurface>(world.CreateObject("Ground"));
  platform::NavGeometry ground;
  ground.settings.cellSize = 0.1f;
  ground.AddQuad({-12.0f, 0.0f, -12.0f}, {12.0f, 0.0f, 12.0f});
  std::string error;
  ASSERT_TRUE(surface.Build(ground, error)) << error;
}

}  // namespace npc_test

#include <chrono>
#include <deque>
#include <fstream>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/object_tree.h"
#include "platform/object/world.h"

#include "tests/town/world/town_fixture.h"
#include "platform/world/camera.h"
#include "town/npc/balloon_manager.h"
#include "town/npc/npc_manager.h"
#include "town/npc/npc_meeting.h"
#include "town/world/town_activity_hooks.h"
#include "town/world/town_screen_openers.h"
#include "town/npc/tour_control.h"
#include "town/npc/travel_agency.h"
#include "town/npc/town_npc_types.h"
#include "town/npc/witch_tour_control.h"

namespace npc_test {

// The town's server with the witch catch scripted: the answer, and the
// count of witches left that a success stores as the protocol does.
class WitchServer : public town_test::TownServer {
 public:
  static inline PomeloREQError witchAnswer = PomeloREQError::NONE;
  static inline int remainAfter = 0;
  static inline int countWhileAsking = -99;
  // Witch-world times: each request takes the next answer (none left:
  // refused); a yes opens the world for `openFor` from now.
  static inline std::deque<bool> timeAnswers;
  static inline int timeRequests = 0;
  static inline std::chrono::seconds openFor{0};
  platform::Routine RequestWitchWorldTime(VoidDelegate<bool> cb) override {
    ++timeRequests;
    co_yield platform::WaitNextFrame{};
    const bool ok = !timeAnswers.empty() && timeAnswers.front();
    if (!timeAnswers.empty()) timeAnswers.pop_front();
    if (ok) {
      CUserWitchInfo& info = PomeloGame::MyWitchInfo();
      info.State = WitchState::OPEN;
      info.m_remainStamp = std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow()) + openFor;
    }
    if (cb) cb(ok);
  }
  platform::Routine TouchTownWitch(int tableIndex, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"TouchTownWitch", std::to_string(tableIndex)});
    countWhileAsking = PomeloGame::MyUserInfo().RemainWitchCount;
    co_yield platform::WaitNextFrame{};
    if (witchAnswer == PomeloREQError::NONE) PomeloGame::MyUserInfo().RemainWitchCount = remainAfter;
    if (cb) cb(witchAnswer);
  }
};

// The clips every fixture character has, as data: their lengths decide
// the timed actions' ends.
inline const std::vector<std::pair<std::string, float>> kClips = {
    {"Vanish", 1.2f}, {"Spawn", 3.5f}, {"Hi", 2.5f}, {"Happy", 2.5f}, {"Act01_Begin", 1.0f}};

// The balloon manager as the shipped town scene lays it out, with its
// four balloon templates.
inline TownBalloonMgr* LoadShippedBalloons(platform::World& w) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/scenes/town.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  for (const nlohmann::json& o : scene.at("objects")) {
    if (o.value("name", "") != "TownBalloonMgr") continue;
    const auto loaded = platform::LoadObjectTree(w, nlohmann::json{{"objects", {o}}}, "town.json", w.ActiveScene());
    EXPECT_TRUE(loaded.ok) << loaded.error;
    if (!loaded.ok || loaded.roots.empty()) return nullptr;
    return loaded.roots.front()->GetComponent<TownBalloonMgr>();
  }
  ADD_FAILURE() << "the town scene has no balloon manager";
  return nullptr;
}

// The fixture district (gates 0 and 1, route stations 2..5) with its
// centre, a front-yard tour control, the NPC manager and the balloons,
// under a camera looking down on it, in the booted framework.
struct DistrictTest : town_test::TownTest {
  TravelAgencyDistrict* agency = nullptr;
  TouristInfomationCenter* centre = nullptr;
  SorvelFrontYardTourControl* tour = nullptr;
  TownNPCManager* manager = nullptr;
  TownBalloonMgr* balloons = nullptr;
  platform::Camera* eyeCamera = nullptr;
  std::map<std::pair<int, bool>, std::vector<std::string>> lines;
  // Whether characters get their kind's behaviour (it draws random
  // numbers, so the walks of tests without it stay as they were).
  bool withActions = false;

  void SetUp() override {
    TownTest::SetUp();
    platform::Random::Seed(11);
    RegisterTownNpcTypes();
    TownNPCManager::SetNpcBuilder(
        [this](NPCKind kind, bool witch) { return BuildPlaceholderNpc(kind, witch, kClips, withActions); });
    NPCLocLoader::SetSource([this](NPCKind kind, bool action) -> std::optional<std::vector<std::string>> {
      const auto it = lines.find({static_cast<int>(kind), action});
      if (it == lines.end()) return std::nullopt;
      return it->second;
    });
    WitchServer::witchAnswer = PomeloREQError::NONE;
    WitchServer::remainAfter = 0;
    WitchServer::countWhileAsking = -99;
    WitchServer::timeAnswers.clear();
    WitchServer::timeRequests = 0;
    WitchServer::openFor = std::chrono::seconds{0};
    BootFramework<WitchServer>();
    BuildFloor(world());
    platform::GameObject& eye = world().CreateObject("TownCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localPosition = {0.0f, 18.0f, -14.0f};
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
                                       glm::angleAxis(glm::radians(-50.0f), glm::vec3(1, 0, 0));
    eyeCamera = &world().AddComponent<platform::Camera>(eye);
    eyeCamera->SetOrthographic(false);
    eyeCamera->SetFieldOfView(50.0f);
    eyeCamera->SetBackgroundColor({0.45f, 0.65f, 0.90f, 1.0f});
    manager = &world().AddComponent<TownNPCManager>(world().CreateObject("TownNPCManager"));
    balloons = LoadShippedBalloons(world());
    Frames(1);
  }
  void TearDown() override {
    TownNPCManager::__ResetHooks();
    NPCLocLoader::__Reset();
    TownNpc::__ResetHooks();
    TownNpcMeeting::__Reset();
    TownScreenOpeners::__OpenFavorMissionReady = nullptr;
    TownActivityHooks::__OnEnterFinished = nullptr;
    TownTest::TearDown();
  }

  // The district object: agency, centre and, when `cast` is not 0, a tour
  // control with that cast placing its first characters.
  // As the Market, the district also has the favour spot MK_FM (8) at
  // (0, -8), a dead end, behind two unused stations.
  void MakeDistrict(std::uint32_t cast, bool startPlace = true, bool market = false) {
    platform::World& w = world();
    platform::GameObject& o = w.CreateInactiveObject("District");
    agency = &w.AddComponent<TravelAgencyDistrict>(o);
    FillFixtureDistrict(*agency);
    agency->m_district = market ? TownDistrictID::Market : TownDistrictID::SorvelFrontYard;
    if (market) {
      CTownWayStation spot;
      spot.m_position = {0.0f, 0.0f, -8.0f};
      spot.m_radius = 0.5f;
      agency->m_stations.resize(8, spot);
      agency->m_stations.push_back(spot);
    }
    agency->m_gates = 0x3;
    agency->m_routeFirst = 2;
    agency->m_routeLast = 5;
    centre = &w.AddComponent<TouristInfomationCenter>(o);
    if (cast != 0 && market) {
      auto& t = w.AddComponent<MarketTourControl>(o);
      t.m_npcs = cast;
      t.m_startPlaceNPC = startPlace;
    } else if (cast != 0) {
      tour = &w.AddComponent<SorvelFrontYardTourControl>(o);
      tour->m_npcs = cast;
      tour->m_startPlaceNPC = startPlace;
    }
    witches = &w.AddComponent<WitchTourControl>(o);
    witches->m_witchs = witchCast;
    witches->m_startPlaceWitch = witchCast != 0;
    w.SetActive(o, true);
    Frames(1);
  }
  std::uint32_t witchCast = 0;
  WitchTourControl* witches = nullptr;

  std::vector<TownNpc*> Npcs() const { return manager->ToNPCList(); }
  // Whether a character has left the town: gone, or waiting in its pool.
  bool Left(const platform::Ref<TownNpc>& ref) const {
    return ref.Get() == nullptr || (manager->IsPooled(*ref) && !ref->GetGameObject().ActiveInHierarchy());
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace npc_test
