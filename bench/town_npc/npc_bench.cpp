// The town's population: a district frame with 20 characters walking
// their stations under their line balloons (logic, and logic with the
// software renderer's drawing), and the route finder over 100 stations.
// The balloons are copies of the shipped town scene's templates, so the
// district is laid out as the player sees it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "allocation_counter.h"
#include "bench/runtime/redraw_variants.h"
#include "framework/app/core/opal_app.h"
#include "framework/foundation/localization/localization_types.h"
#include "platform/anim/anim_types.h"
#include "platform/core/log.h"
#include "platform/content/object_tree.h"
#include "platform/core/random.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_types.h"
#include "platform/world/camera.h"
#include "platform/world/nav_mesh.h"
#include "town/npc/balloon_manager.h"
#include "town/npc/npc_manager.h"
#include "town/npc/town_npc_types.h"
#include "town/npc/travel_agency.h"

namespace {

class Graph final : public TownWayStationControl {
 public:
  TownDistrictID ID() const override { return TownDistrictID::Market; }
  bool IsMemorize() const override { return false; }
};

// A square of side n, each station joined to its four neighbours (the
// routes' bits name stations below 30, so the graph is split into rows of
// bit-addressable blocks: each station's routes point into its block).
void FillGrid(TownWayStationControl& g, int side) {
  g.m_stations.clear();
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) {
      CTownWayStation s;
      s.m_position = {3.0f * x, 0.0f, 3.0f * z};
      g.m_stations.push_back(s);
    }
  }
}

// 100 stations as routes allow: ten blocks of ten, each a ring with
// chords; the finder walks one block's graph and the bench steps a finder
// per block.
void BM_RouteFinder100Stations(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  platform::Runtime runtime;
  platform::World& w = runtime.GetWorld();
  std::vector<Graph*> blocks;
  for (int b = 0; b < 10; ++b) {
    auto& g = w.AddComponent<Graph>(w.CreateObject("Block"));
    FillGrid(g, 5);
    g.m_stations.resize(10);
    for (std::uint32_t s = 0; s < 10; ++s) {
      g.m_stations[s].m_routeFlags = (1u << ((s + 1) % 10)) | (1u << ((s + 9) % 10)) | (1u << ((s + 5) % 10));
      g.m_stations[s].m_trampCount = s % 3;
    }
    g.BuildRoutes();
    blocks.push_back(&g);
  }
  std::vector<CTownWayStationFinder> finders;
  for (Graph* g : blocks) finders.emplace_back(*g, 0, 30);
  const std::uint64_t before = bench::AllocationCount();
  std::uint32_t sum = 0;
  for (auto _ : state) {
    for (CTownWayStationFinder& f : finders) sum += f.Next(true);
  }
  benchmark::DoNotOptimize(sum);
  state.counters["allocs_per_iter"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_RouteFinder100Stations);

// The balloon manager as the shipped town scene lays it out, with its
// balloon templates; none when the scene does not read.
TownBalloonMgr* LoadShippedBalloons(platform::World& w, std::string& error) {
  platform::RegisterUiTypes();
  platform::RegisterAnimTypes();
  RegisterLocalizationTypes();
  RegisterTownNpcTypes();
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/scenes/town.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded() || !scene.contains("objects")) {
    error = "content/scenes/town.json does not read";
    return nullptr;
  }
  for (const nlohmann::json& o : scene.at("objects")) {
    if (o.value("name", "") != "TownBalloonMgr") continue;
    const auto loaded = platform::LoadObjectTree(w, nlohmann::json{{"objects", {o}}}, "town.json", w.ActiveScene());
    if (!loaded.ok || loaded.roots.empty()) {
      error = loaded.error;
      return nullptr;
    }
    return loaded.roots.front()->GetComponent<TownBalloonMgr>();
  }
  error = "the town scene has no balloon manager";
  return nullptr;
}

// A flat walkable square of 40 m, as wide as any district the benches fill.
bool BuildFlatGround(platform::World& w) {
  platform::NavGeometry ground;
  ground.settings.cellSize = 0.2f;
  ground.AddQuad({-20.0f, 0.0f, -20.0f}, {20.0f, 0.0f, 20.0f});
  std::string error;
  return w.AddComponent<platform::NavMeshSurface>(w.CreateObject("Ground")).Build(ground, error);
}

class District {
 public:
  explicit District(bool drawn) {
    platform::Log::SetConsoleEnabled(false);
    platform::Random::Seed(5);
    if (drawn) {
      std::string error;
      m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false, true, !bench::WholeRedraws()}, &error);
      if (m_backend == nullptr) return;
    }
    platform::Screen::SetSize(720, 1280);
    m_runtime = std::make_unique<platform::Runtime>();
    // The scene singletons' registry (the NPC manager, the balloons).
    OpalApp::__runtimeInitialize();
    platform::World& w = m_runtime->GetWorld();
    m_ok = BuildFlatGround(w);
    platform::GameObject& floor = w.CreateObject("Floor");
    floor.GetTransform().localPosition = {0.0f, -0.1f, 0.0f};
    auto& shape = w.AddComponent<platform::PlaceholderShape>(floor);
    shape.SetSize({40.0f, 0.2f, 40.0f});
    shape.SetColor({0.55f, 0.62f, 0.45f, 1.0f});
    platform::GameObject& eye = w.CreateObject("TownCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localPosition = {0.0f, 30.0f, -24.0f};
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
                                       glm::angleAxis(glm::radians(-50.0f), glm::vec3(1, 0, 0));
    auto& cam = w.AddComponent<platform::Camera>(eye);
    cam.SetOrthographic(false);
    cam.SetFieldOfView(50.0f);
    w.AddComponent<TownNPCManager>(w.CreateObject("TownNPCManager"));
    TownBalloonMgr* balloons = LoadShippedBalloons(w, m_error);
    if (balloons == nullptr) return;
    m_balloons = platform::Ref(balloons);

    // Six stations on a ring of 12 with a wide radius, no gates: the
    // characters wander for good.
    platform::GameObject& o = w.CreateInactiveObject("District");
    auto& agency = w.AddComponent<TravelAgencyDistrict>(o);
    for (int i = 0; i < 6; ++i) {
      CTownWayStation s;
      const float a = glm::radians(60.0f * i);
      s.m_position = {12.0f * std::cos(a), 0.0f, 12.0f * std::sin(a)};
      s.m_radius = 3.0f;
      s.m_routeFlags = (1u << ((i + 1) % 6)) | (1u << ((i + 5) % 6)) | (1u << ((i + 3) % 6));
      agency.m_stations.push_back(s);
    }
    agency.m_routeFirst = 0;
    agency.m_routeLast = 5;
    auto& centre = w.AddComponent<TouristInfomationCenter>(o);
    w.SetActive(o, true);
    m_runtime->Step(1);
    m_balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask);
    m_balloons->ShowBalloon();
    NPCLocLoader::SetSource([](NPCKind, bool) -> std::optional<std::vector<std::string>> {
      return std::vector<std::string>{"Good morning!", "Fine weather."};
    });
    for (int k = 0; k < 20; ++k) {
      TownNpc* npc = centre.PlaceTourist(static_cast<NPCKind>(k),
                                         CDistrictInfo(TownDistrictID::Market, static_cast<std::uint32_t>(k % 6)),
                                         CDistrictInfo::__WANDER);
      if (npc == nullptr) continue;
      m_npcs.push_back(platform::Ref(npc));
    }
    m_runtime->Step(1);
    for (auto& n : m_npcs) n->GoTravel(true);
    // Warm: a minute of the town (every line, action and emotion has come
    // and gone at least once, so the pools hold what the town shows at
    // once), then drawn frames, every character under a line of its own.
    for (int i = 0; i < 3600; ++i) Frame(false);
    for (int i = 0; i < 120; ++i) Frame();
  }
  ~District() { NPCLocLoader::__Reset(); }

  bool Ok() const { return m_ok && m_runtime != nullptr && m_npcs.size() == 20 && Shown() > 0; }
  const std::string& Error() const { return m_error; }
  int Count() const { return m_ok ? static_cast<int>(m_npcs.size()) : -1; }
  std::size_t Objects() const { return m_runtime->GetWorld().ObjectCount(); }
  int Shown() const { return m_balloons ? static_cast<int>(m_balloons->LiveBalloons().size()) : 0; }
  void Frame(bool draw = true) {
    for (auto& n : m_npcs) {
      TownNpc* npc = n.Get();
      if (npc != nullptr && npc->Balloon()->ActionBalloon() == nullptr) npc->PlayActionBalloon(nullptr);
    }
    m_runtime->Step(1);
    if (draw && m_backend) m_backend->DrawScene();
  }

 private:
  std::unique_ptr<platform::SdlBackend> m_backend;
  std::unique_ptr<platform::Runtime> m_runtime;
  std::vector<platform::Ref<TownNpc>> m_npcs;
  platform::Ref<TownBalloonMgr> m_balloons;
  bool m_ok = false;
  std::string m_error;
};

// Times a district's frames with their heap allocations and the objects
// made over them (balloons and characters come back to their pools:
// nothing is made over the timed frames).
template <class TDistrict>
void TimeFrames(benchmark::State& state, TDistrict& district) {
  const std::size_t objectsBefore = district.Objects();
  const std::uint64_t before = bench::AllocationCount();
  {
    // POMELO_ALLOC_BACKTRACE=1 reports where a timed frame allocates.
    const bench::AllocationTrace trace;
    for (auto _ : state) district.Frame();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["objects_made"] = static_cast<double>(district.Objects()) - static_cast<double>(objectsBefore);
}

void RunDistrict(benchmark::State& state, bool drawn) {
  District district(drawn);
  if (!district.Ok()) {
    // Each character must stand under its line when the timing starts, or
    // the frames would time asking for balloons instead of showing them.
    state.SkipWithError(("the district did not build: " + std::to_string(district.Count()) + " characters, " +
                         std::to_string(district.Shown()) + " balloons shown " + district.Error())
                            .c_str());
    return;
  }
  TimeFrames(state, district);
  state.counters["balloons"] = district.Shown();
}

// A district whose people come and go: a cast of 12 kinds, at most five
// in town, each walking from a route station to one of two gates, where it
// vanishes; a new one of the kinds not in town is placed the frame after
// one has left. The cast is made ahead as a district's set-up makes it;
// then every coming and going must only reuse the kept characters.
class BusyDistrict {
 public:
  static constexpr int kCast = 12;
  static constexpr int kAtOnce = 5;

  BusyDistrict() {
    platform::Log::SetConsoleEnabled(false);
    platform::Random::Seed(9);
    platform::Screen::SetSize(720, 1280);
    m_runtime = std::make_unique<platform::Runtime>();
    OpalApp::__runtimeInitialize();
    platform::World& w = m_runtime->GetWorld();
    m_ok = BuildFlatGround(w);
    platform::GameObject& eye = w.CreateObject("TownCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localPosition = {0.0f, 30.0f, -24.0f};
    w.AddComponent<platform::Camera>(eye);
    m_manager = platform::Ref(&w.AddComponent<TownNPCManager>(w.CreateObject("TownNPCManager")));
    TownBalloonMgr* balloons = LoadShippedBalloons(w, m_error);
    if (balloons == nullptr) return;
    // Gates 0 and 1 at either end, route stations 2..5 between them, every
    // station joined to every other.
    platform::GameObject& o = w.CreateInactiveObject("District");
    auto& agency = w.AddComponent<TravelAgencyDistrict>(o);
    const glm::vec3 at[6] = {{-14, 0, 0}, {14, 0, 0}, {-5, 0, -6}, {5, 0, -6}, {-5, 0, 6}, {5, 0, 6}};
    for (int i = 0; i < 6; ++i) {
      CTownWayStation s;
      s.m_position = at[i];
      s.m_radius = 1.5f;
      s.m_routeFlags = 0x3Fu & ~(1u << i);
      agency.m_stations.push_back(s);
    }
    agency.m_gates = 0x3;
    agency.m_routeFirst = 2;
    agency.m_routeLast = 5;
    m_centre = platform::Ref(&w.AddComponent<TouristInfomationCenter>(o));
    w.SetActive(o, true);
    m_runtime->Step(1);
    NPCLocLoader::SetSource([](NPCKind, bool) -> std::optional<std::vector<std::string>> {
      return std::vector<std::string>{"Good morning!", "Fine weather."};
    });
    m_manager->WarmPool((1u << kCast) - 1u, false);
    // Warm: three minutes of comings and goings.
    for (int i = 0; i < 60 * 180; ++i) Frame();
    m_arrivals = 0;
  }
  ~BusyDistrict() { NPCLocLoader::__Reset(); }

  bool Ok() const { return m_ok && m_centre.Get() != nullptr && m_manager.Get() != nullptr; }
  const std::string& Error() const { return m_error; }
  std::size_t Objects() const { return m_runtime->GetWorld().ObjectCount(); }
  int Arrivals() const { return m_arrivals; }
  void Frame() {
    TownNPCManager& manager = *m_manager;
    int inTown = 0;
    for (int k = 0; k < kCast; ++k) inTown += manager.FindNpc(static_cast<NPCKind>(k)) != nullptr ? 1 : 0;
    if (inTown < kAtOnce) {
      const int from = platform::Random::Range(0, kCast);
      for (int i = 0; i < kCast; ++i) {
        const auto kind = static_cast<NPCKind>((from + i) % kCast);
        if (manager.FindNpc(kind) != nullptr) continue;
        const auto start = static_cast<std::uint32_t>(platform::Random::Range(2, 6));
        const auto gate = static_cast<std::uint32_t>(platform::Random::Range(0, 2));
        TownNpc* npc = m_centre->PlaceTourist(kind, CDistrictInfo(TownDistrictID::Market, start),
                                              CDistrictInfo(TownDistrictID::Market, gate));
        if (npc != nullptr) {
          npc->GoTravel(true);
          ++m_arrivals;
        }
        break;
      }
    }
    m_runtime->Step(1);
  }

 private:
  std::unique_ptr<platform::Runtime> m_runtime;
  platform::Ref<TownNPCManager> m_manager;
  platform::Ref<TouristInfomationCenter> m_centre;
  bool m_ok = false;
  int m_arrivals = 0;
  std::string m_error;
};

void BM_DistrictComingsAndGoings(benchmark::State& state) {
  BusyDistrict district;
  if (!district.Ok()) {
    state.SkipWithError(("the district did not build: " + district.Error()).c_str());
    return;
  }
  TimeFrames(state, district);
  state.counters["arrivals"] = district.Arrivals();
}
BENCHMARK(BM_DistrictComingsAndGoings)->Unit(benchmark::kMillisecond);

void BM_DistrictFrame20NpcsLogic(benchmark::State& state) { RunDistrict(state, false); }
void BM_DistrictFrame20NpcsDrawn(benchmark::State& state) { RunDistrict(state, true); }
BENCHMARK(BM_DistrictFrame20NpcsLogic)->Unit(benchmark::kMillisecond);
POMELO_SCREEN_BENCHMARK(BM_DistrictFrame20NpcsDrawn, ->Unit(benchmark::kMillisecond));

}  // namespace
