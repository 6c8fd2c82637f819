// A whole town frame: the town manager with the player walking through
// its character movement, 19 more characters on the shipped walkable
// ground, the chasing town camera, and the shipped HUD drawn over the town.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "allocation_counter.h"
#include "bench/runtime/redraw_variants.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/foundation/localization/localization_types.h"
#include "match/screens/match_screens.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/world/nav_geometry.h"
#include "platform/world/nav_mesh.h"
#include "town/npc/town_npc_types.h"
#include "town/world/character_movement.h"
#include "town/world/town_camera.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "progression/progression_types.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/timeline_pauser.h"
#include "story/tutorial/tutorial_mgr.h"
#include "town/world/town_world_types.h"
#include "ui/common/common_ui_types.h"

namespace {

const glm::vec3 kCorners[] = {{-42, 1, -30}, {-18, 1, -30}, {6, 1, -30}, {30, 1, -30}, {42, 1, -6},
                              {18, 1, -6},   {-6, 1, -6},   {-30, 1, -6}, {-42, 1, 18}, {-18, 1, 18},
                              {6, 1, 18},    {30, 1, 30},   {42, 1, 18}, {-18, 1, 30}};
constexpr int kCornerCount = static_cast<int>(sizeof(kCorners) / sizeof(kCorners[0]));

class TownWithHud {
 public:
  explicit TownWithHud(bool prescale) {
    platform::Log::SetConsoleEnabled(false);
    m_listener = platform::Log::AddListener([this](platform::LogLevel level, std::string_view text) {
      if (level == platform::LogLevel::Error) m_lastError = std::string(text);
    });
    std::string error;
    m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false, prescale, !bench::WholeRedraws()}, &error);
    if (m_backend == nullptr) {
      m_error = "the offscreen SDL renderer did not start: " + error;
      return;
    }
    platform::Screen::SetSize(720, 1280);
    m_runtime = std::make_unique<platform::Runtime>(
        platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"});
    RegisterFrameworkTypes();
    RegisterCommonUiTypes();
    RegisterTownWorldTypes();
    RegisterProgressionTypes();
    // The shipped HUD scene also carries the town's NPC hints (the witch
    // tip, the brief icon) and the stage-level panel of the ready screens.
    RegisterTownNpcTypes();
    RegisterReadyScreens();
    platform::World& w = m_runtime->GetWorld();
    std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/town/town_walkable.json");
    std::stringstream text;
    text << in.rdbuf();
    platform::NavGeometry geometry;
    platform::ReadNavGeometry(text.str(), "town_walkable.json", geometry);
    if (!w.AddComponent<platform::NavMeshSurface>(w.CreateObject("Ground")).Build(geometry, error)) {
      m_error = "the walkable ground did not build: " + error;
      return;
    }
    platform::GameObject& ground = Shape(w, "Street", {0, 0.9f, 0}, {96, 0.2f, 72}, {0.55f, 0.62f, 0.45f, 1});
    ground.SetLayer(9);
    w.AddComponent<platform::PlaneCollider>(ground).SetCenter({0, 0.1f, 0});
    for (int j = 1; j < 6; j += 2) {
      for (int i = 1; i < 8; i += 2) {
        Shape(w, "Building", {-42.0f + 12.0f * i, 4.0f, -30.0f + 12.0f * j}, {11, 6, 11}, {0.7f, 0.45f, 0.3f, 1});
      }
    }
    platform::GameObject& hub = w.CreateInactiveObject("TownManager");
    auto& input = w.AddComponent<TownTouchInput>(hub);
    auto& town = w.AddComponent<TownManager>(hub);
    town.m_touchInput = platform::Ref(&input);
    for (int i = 0; i < 20; ++i) {
      platform::GameObject& body = w.CreateInactiveObject(i == 0 ? "Player" : "Npc");
      body.GetTransform().localPosition = kCorners[i % kCornerCount];
      w.AddComponent<platform::NavMeshAgent>(body).SetSpeed(4.0f);
      auto& movement = w.AddComponent<TownCharacterMovement>(body);
      if (i == 0) m_player = platform::Ref(&w.AddComponent<TownPlayer>(body));
      Shape(w, "Body", {0, 0.9f, 0}, {1, 1.8f, 1}, {0.85f, 0.15f, 0.2f, 1}, &body);
      w.SetActive(body, true);
      m_walkers.push_back(platform::Ref(&movement));
      m_next.push_back(i + 5);
    }
    w.SetActive(hub, true);
    platform::GameObject& eye = w.CreateObject("TownCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0));
    auto& cam = w.AddComponent<platform::Camera>(eye);
    cam.SetOrthographic(false);
    cam.SetFieldOfView(40.0f);
    m_camera = platform::Ref(&w.AddComponent<TownCamera>(eye));
    m_camera->SetFloorMask(1u << 9);
    if (!m_runtime->Scenes().LoadNow("Assets/Contents/Local/Scenes/Town_UI", platform::LoadSceneMode::Additive)) {
      m_error = "the HUD scene Town_UI did not load: " + m_lastError;
      return;
    }
    m_runtime->Step(1);
    town.EnterTown();
    m_camera->Chasing(&m_walkers[0]->GetGameObject(), 0.5f);
    for (std::size_t i = 0; i < m_walkers.size(); ++i) SendOn(i);
    if (!TownMainUI::IsExist()) {
      m_error = "the HUD scene loaded without its TownMainUI" + (m_lastError.empty() ? "" : ": " + m_lastError);
      return;
    }
    m_ok = true;
  }
  ~TownWithHud() { platform::Log::RemoveListener(m_listener); }
  TownWithHud(const TownWithHud&) = delete;
  TownWithHud& operator=(const TownWithHud&) = delete;

  bool Ok() const { return m_ok; }
  // What kept the town from being built, for the benchmark's error.
  const std::string& Error() const { return m_error; }
  // Loads a shipped tutorial step scene over the town and plays it until
  // its timeline holds at a line's pause; false when it never does.
  bool HoldStep(const std::string& address) {
    RegisterLocalizationTypes();
    RegisterStoryTypes();
    // The step's cut-scene manager is a framework singleton.
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    if (!m_runtime->Scenes().LoadNow(address, platform::LoadSceneMode::Additive)) return false;
    const auto held = [] {
      return CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Pauser() != nullptr && CutSceneMgr::Inst()->Pauser()->IsPaused();
    };
    for (int i = 0; i < 600 && !held(); ++i) Frame();
    return held();
  }
  void Frame() {
    for (std::size_t i = 0; i < m_walkers.size(); ++i) {
      if (!m_walkers[i]->IsGoing()) SendOn(i);
    }
    m_runtime->Step(1);
    m_backend->DrawScene();
  }

 private:
  static platform::GameObject& Shape(platform::World& w, const char* name, glm::vec3 at, glm::vec3 size,
                                     glm::vec4 colour, platform::GameObject* parent = nullptr) {
    platform::GameObject& o = w.CreateObject(name, parent);
    o.GetTransform().localPosition = at;
    auto& shape = w.AddComponent<platform::PlaceholderShape>(o);
    shape.SetSize(size);
    shape.SetColor(colour);
    return o;
  }
  // The player walks by the town's own rules; the others by their movement.
  void SendOn(std::size_t i) {
    const glm::vec3 goal = kCorners[m_next[i] % kCornerCount];
    if (i == 0) {
      m_player->MoveTo(goal, nullptr);
    } else {
      m_walkers[i]->MoveTo(goal);
    }
    m_next[i] += 3;
  }

  std::unique_ptr<platform::SdlBackend> m_backend;
  std::unique_ptr<platform::Runtime> m_runtime;
  std::vector<platform::Ref<TownCharacterMovement>> m_walkers;
  std::vector<int> m_next;
  platform::Ref<TownPlayer> m_player;
  platform::Ref<TownCamera> m_camera;
  bool m_ok = false;
  std::string m_error;
  std::string m_lastError;  // the last error line logged while building
  std::uint32_t m_listener = 0;
};

void BM_TownFrameWithHud(benchmark::State& state) {
  TownWithHud town(state.range(0) != 0);
  if (!town.Ok()) {
    state.SkipWithError(town.Error().c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) town.Frame();  // warm: paths found, glyphs and textures cached
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) town.Frame();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
// prescale:1 draws settled image sizes from their pre-scaled copies.
POMELO_SCREEN_BENCHMARK(BM_TownFrameWithHud, ->ArgName("prescale")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond));

// The same frame while the town's first shipped tutorial step holds over
// it: the dimming overlay with its cut-out over the play button, the speech
// box and the skip button drawn over the HUD.
void BM_TownFrameWithTutorialStep(benchmark::State& state) {
  TownWithHud town(state.range(0) != 0);
  if (!town.Ok()) {
    state.SkipWithError(town.Error().c_str());
    return;
  }
  if (!town.HoldStep("Assets/Contents/Remote/Tutorial/Scenes/Tutorial_1-1")) {
    state.SkipWithError("the tutorial step did not load or never held");
    return;
  }
  for (int i = 0; i < 120; ++i) town.Frame();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) town.Frame();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
POMELO_SCREEN_BENCHMARK(BM_TownFrameWithTutorialStep, ->ArgName("prescale")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond));

}  // namespace
