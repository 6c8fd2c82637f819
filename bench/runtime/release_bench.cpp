// The frame in which one object goes (its ten per-frame components freed in
// the destroy phase and the world's lists compacted behind them), in a
// world of 10,000 per-frame components: the newest object (a pooled effect
// or a brick made in play and put away), the oldest one, and one in the
// middle. Each timed frame holds the destroy and the frame's step; making
// the next object to destroy is untimed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/object/world.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr int kObjects = 1'000;
constexpr int kComponentsPerObject = 10;

class Ticker final : public platform::Component {
 public:
  void Update() override { ++m_updates; }

 private:
  std::uint64_t m_updates = 0;
};

platform::GameObject& MakeTickers(platform::World& world, const std::string& name) {
  platform::GameObject& object = world.CreateObject(name);
  for (int c = 0; c < kComponentsPerObject; ++c) world.AddComponent<Ticker>(object);
  return object;
}

enum class Where { Newest, Oldest, Middle };

void ReleaseFrame(benchmark::State& state, Where where) {
  platform::Log::SetConsoleEnabled(false);
  platform::RuntimeOptions options;
  options.seed = 1;
  platform::Runtime runtime(options);
  platform::World& world = runtime.GetWorld();
  std::vector<platform::GameObject*> objects;
  for (int i = 0; i < kObjects; ++i) objects.push_back(&MakeTickers(world, "o" + std::to_string(i)));
  runtime.Step(3);
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The one that goes: the newest is made anew each time; the oldest and
    // the middle one are replaced by a new one at the lists' end, so the
    // world keeps its size.
    platform::GameObject* target = nullptr;
    const std::size_t at = where == Where::Oldest ? 0 : objects.size() / 2;
    if (where == Where::Newest) {
      target = &MakeTickers(world, "new" + std::to_string(made++));
      runtime.Step(1);  // started, as an object in play is
    } else {
      target = objects[at];
      objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(at));
      objects.push_back(&MakeTickers(world, "new" + std::to_string(made++)));
      runtime.Step(1);
    }
    state.ResumeTiming();
    world.Destroy(*target);
    runtime.Step(1);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ReleaseNewestFrame(benchmark::State& state) { ReleaseFrame(state, Where::Newest); }
void BM_ReleaseOldestFrame(benchmark::State& state) { ReleaseFrame(state, Where::Oldest); }
void BM_ReleaseMiddleFrame(benchmark::State& state) { ReleaseFrame(state, Where::Middle); }
BENCHMARK(BM_ReleaseNewestFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseOldestFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseMiddleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
