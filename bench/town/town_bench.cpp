// The town's path queries and frames on the shipped walkable ground.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "allocation_counter.h"
#include "bench/runtime/redraw_variants.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/world/nav_geometry.h"
#include "platform/world/nav_mesh.h"
#include "town/world/character_movement.h"
#include "town/world/town_camera.h"

namespace {

// The path is built from POMELO_SOURCE_DIR, so the bench finds the ground whatever directory it is
// started from. The file is read and parsed anew on each call, so callers do this in their set-up
// and never inside a timed loop.
platform::NavGeometry TownGround() {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/town/town_walkable.json");
  std::stringstream text;
  text << in.rdbuf();
  platform::NavGeometry geometry;
  platform::ReadNavGeometry(text.str(), "town_walkable.json", geometry);
  return geometry;
}

// Street corners the characters walk between: never on a block whose
// column ((x + 48) / 12) and row ((z + 36) / 12) are both odd.
const glm::vec3 kCorners[] = {{-42, 1, -30}, {-18, 1, -30}, {6, 1, -30}, {30, 1, -30}, {42, 1, -6},
                              {18, 1, -6},   {-6, 1, -6},   {-30, 1, -6}, {-42, 1, 18}, {-18, 1, 18},
                              {6, 1, 18},    {30, 1, 30},   {42, 1, 18}, {-18, 1, 30}};
// Taken from the array itself, so the modulo that picks a corner stays in range when corners are
// added or removed.
constexpr int kCornerCount = static_cast<int>(sizeof(kCorners) / sizeof(kCorners[0]));

class Town {
 public:
  // Two failures end differently. Without a renderer the constructor returns before m_runtime
  // exists; when the mesh fails to build it goes on with the set-up and leaves m_ok false. Either
  // way m_error holds the reason, and a caller must check Ok() before Frame().
  explicit Town(bool drawn) {
    platform::Log::SetConsoleEnabled(false);
    if (drawn) {
      m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false, true, !bench::WholeRedraws()}, &m_error);
      if (m_backend == nullptr) {
        m_error = "no offscreen SDL renderer: " + m_error;
        return;
      }
    }
    platform::Screen::SetSize(720, 1280);
    m_runtime = std::make_unique<platform::Runtime>();
    platform::World& w = m_runtime->GetWorld();
    m_ok = w.AddComponent<platform::NavMeshSurface>(w.CreateObject("Town")).Build(TownGround(), m_error);
    if (!m_ok) m_error = "the town's navigation mesh could not be built: " + m_error;
    // The slab is centred at y 0.9 and is 0.2 thick, so its top lies at y 1, the height of the
    // corners. The plane collider's offset of 0.1 puts it at the same level.
    platform::GameObject& ground = Shape(w, "Ground", {0, 0.9f, 0}, {96, 0.2f, 72}, {0.55f, 0.62f, 0.45f, 1});
    // Must match the bit in the camera's floor mask, 1u << 9, set below.
    ground.SetLayer(9);
    w.AddComponent<platform::PlaneCollider>(ground).SetCenter({0, 0.1f, 0});
    // Only odd columns and rows get a building, twelve in all, which is what keeps the corners
    // clear. For i = 1, j = 1 the centre is x -30, z -18, and (-30 + 48) / 12 and (-18 + 36) / 12
    // both round down to 1.
    for (int j = 1; j < 6; j += 2) {
      for (int i = 1; i < 8; i += 2) {
        Shape(w, "Building", {-42.0f + 12.0f * i, 4.0f, -30.0f + 12.0f * j}, {11, 6, 11}, {0.7f, 0.45f, 0.3f, 1});
      }
    }
    // There are 20 characters and 14 corners, so characters 14 to 19 start on the same corners as
    // 0 to 5.
    for (int i = 0; i < 20; ++i) {
      platform::GameObject& body = w.CreateObject(i == 0 ? "Player" : "Npc");
      body.GetTransform().localPosition = kCorners[i % kCornerCount];
      auto& agent = w.AddComponent<platform::NavMeshAgent>(body);
      agent.SetSpeed(4.0f);
      auto& movement = w.AddComponent<TownCharacterMovement>(body);
      // Parented to the character, so the offset is local: a box 1.8 high centred at 0.9 has its
      // feet at the character's origin.
      Shape(w, "Body", {0, 0.9f, 0}, {1, 1.8f, 1}, {0.85f, 0.15f, 0.2f, 1}, &body);
      Shape(w, "Head", {0, 2.3f, 0}, {1, 1, 1}, {0.95f, 0.85f, 0.2f, 1}, &body, platform::PlaceholderKind::Billboard);
      m_walkers.push_back(platform::Ref(&movement));
      // Starting five corners ahead means the first goal is never the corner the character stands
      // on.
      m_next.push_back(i + 5);
    }
    platform::GameObject& eye = w.CreateObject("TownCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0));
    auto& cam = w.AddComponent<platform::Camera>(eye);
    cam.SetOrthographic(false);
    cam.SetFieldOfView(40.0f);
    auto& boundary = w.AddComponent<TownCameraBoundary>(eye);
    CCameraBoundary band;
    band.m_bottomBase = {-60, 8, -40};
    band.m_bottomSize = {120, 100};
    band.m_topBase = {-40, 40, -20};
    band.m_topSize = {80, 80};
    boundary.SetBoundary(band);
    m_camera = platform::Ref(&w.AddComponent<TownCamera>(eye));
    m_camera->SetFloorMask(1u << 9);
    m_runtime->Step(1);
    m_camera->ChangeArea(m_walkers[0]->GetGameObject().WorldPosition());
    m_camera->Chasing(&m_walkers[0]->GetGameObject(), 0.5f);
    for (std::size_t i = 0; i < m_walkers.size(); ++i) SendOn(i);
  }

  // Frame() uses m_runtime unchecked, so this has to hold before the first frame.
  bool Ok() const { return m_ok && m_runtime != nullptr; }
  // What kept the town from being built, for the benchmark's error.
  const std::string& Error() const { return m_error; }
  // A frame: every character that arrived walks on to its next corner.
  void Frame() {
    // Goals are handed out before the step, so a character that stopped in the last frame has its
    // new one when this frame runs.
    for (std::size_t i = 0; i < m_walkers.size(); ++i) {
      if (!m_walkers[i]->IsGoing()) SendOn(i);
    }
    m_runtime->Step(1);
    if (m_backend) m_backend->DrawScene();
  }

 private:
  // With a parent, the position is relative to it; without one, the object is a root and the
  // position is in the world.
  static platform::GameObject& Shape(platform::World& w, const char* name, glm::vec3 at, glm::vec3 size,
                                     glm::vec4 colour, platform::GameObject* parent = nullptr,
                                     platform::PlaceholderKind kind = platform::PlaceholderKind::Box) {
    platform::GameObject& o = w.CreateObject(name, parent);
    o.GetTransform().localPosition = at;
    auto& shape = w.AddComponent<platform::PlaceholderShape>(o);
    shape.SetKind(kind);
    shape.SetSize(size);
    shape.SetColor(colour);
    return o;
  }
  // Steps of 3 share no factor with 14, so a character visits every corner before repeating one:
  // character 0 goes to 5, 8, 11, then 14 % 14 = 0, then 3.
  void SendOn(std::size_t i) {
    m_walkers[i]->MoveTo(kCorners[m_next[i] % kCornerCount]);
    m_next[i] += 3;
  }

  // Declared before m_runtime so that it is destroyed after it.
  std::unique_ptr<platform::SdlBackend> m_backend;
  std::unique_ptr<platform::Runtime> m_runtime;
  // Runs parallel to m_next, one entry per character at the same index; index 0 is the player that
  // the camera follows.
  std::vector<platform::Ref<TownCharacterMovement>> m_walkers;
  std::vector<int> m_next;
  platform::Ref<TownCamera> m_camera;
  std::string m_error;
  bool m_ok = false;
};

// Queries a mesh built directly from the ground, with no runtime or world, so the time is that of
// the path search alone.
void BM_TownPathQuery(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  std::string error;
  const auto mesh = platform::NavMeshData::Build(TownGround(), error);
  if (!mesh) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::NavMeshPath path;
  path.corners.reserve(64);
  // One query before the count starts, so that whatever first-use allocation it makes stays out of
  // allocs_per_query. The same path object is then reused by the timed queries.
  mesh->CalculatePath({-42, 1, -30}, {42, 1, 18}, 1u, path);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    mesh->CalculatePath({-42, 1, -30}, {42, 1, 18}, 1u, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  // The max keeps the division valid if no iteration ran.
  state.counters["allocs_per_query"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["corners"] = static_cast<double>(path.corners.size());
  // The ends are 84 apart in x and 48 in z, about 96.7 in a straight line, which gives a yardstick
  // for this length.
  state.counters["length"] = path.Length();
  state.counters["polygons"] = mesh->PolygonCount();
}
BENCHMARK(BM_TownPathQuery)->Unit(benchmark::kMicrosecond);

// Shared by both frame benchmarks, so they differ only in whether a renderer exists. Building the
// town and the warm-up frames stay outside the timed loop.
void RunFrames(benchmark::State& state, bool drawn) {
  Town town(drawn);
  if (!town.Ok()) {
    state.SkipWithError(town.Error().c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) town.Frame();  // warm: paths found, caches filled
  const std::uint64_t before = bench::AllocationCount();
  {
    // POMELO_ALLOC_BACKTRACE prints where a timed frame allocates.
    const bench::AllocationTrace trace;
    for (auto _ : state) town.Frame();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

// With no renderer Frame() skips DrawScene(), so comparing this with the drawn variant shows what
// drawing costs.
void BM_TownAgentsFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_TownAgentsFrame)->Unit(benchmark::kMillisecond);

void BM_TownFrameDrawn(benchmark::State& state) { RunFrames(state, true); }
POMELO_SCREEN_BENCHMARK(BM_TownFrameDrawn, ->Unit(benchmark::kMillisecond));

}  // namespace
