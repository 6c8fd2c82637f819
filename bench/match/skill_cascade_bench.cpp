// A scripted skill cascade on the game's 9 x 9 stage: a mirror ball fires
// on one colour while two bombs are swapped into their fusion, and the
// board refills until it settles.
//
// BM_SkillCascade: per cascade (after six warm-up cascades), the peak
// frame time, the frames until the board settles, and the units made during
// the cascade that are still alive: skills, fusions and skill projectiles
// (pooled: aim 0) apart from bricks (their pools grow with the colours a
// refill happens to need). The mirror ball's shots are fresh copies by
// design (its pool does not take them back) and are counted apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "match/units/pomelo_skill.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/log.h"
#include "tests/match/units/skill_stage_kit.h"

namespace {

struct QuietLog {
  // As the game runs: no console, and no record of skeleton calls.
  QuietLog() {
    platform::Log::SetConsoleEnabled(false);
    platform::SkeletonCallLog::SetRecording(false);
  }
};

// The creation number the next component gets.
std::uint64_t NextCreation(platform::World& world) {
  platform::GameObject& probe = world.CreateObject("Probe");
  const std::uint64_t order = world.AddComponent<platform::Component>(probe).CreationOrder();
  world.Destroy(probe);
  return order;
}

struct Made {
  int skillFamilies = 0;
  int bricks = 0;
};

void CountMade(const platform::GameObject& object, std::uint64_t after, Made& made) {
  for (platform::Component* c : object.Components()) {
    if (c->CreationOrder() <= after) continue;
    if (dynamic_cast<MatchSkill*>(c) != nullptr || dynamic_cast<MatchFusion*>(c) != nullptr ||
        dynamic_cast<MatchMissileProjectile*>(c) != nullptr || dynamic_cast<MatchAirplaneProjectile*>(c) != nullptr) {
      ++made.skillFamilies;
    }
    if (dynamic_cast<MatchBrick*>(c) != nullptr) ++made.bricks;
  }
  for (const platform::GameObject* child : object.Children()) CountMade(*child, after, made);
}

struct Run {
  double peakMs = 0.0;
  int frames = -1;
  int shots = 0;
};

Run Cascade(skill_stage::CSkillStage& s) {
  Run run;
  PomeloSkill* ball = s.Place(MatchSkillType::MIRROR_BALL, 6, 4);
  PomeloSkill* first = s.Place(MatchSkillType::BOMB, 2, 3);
  PomeloSkill* second = s.Place(MatchSkillType::BOMB, 2, 4);
  if (ball == nullptr || first == nullptr || second == nullptr) return run;
  s.stage.runtime.Step(30);
  // The ball turns the colour most present: one shot per brick of it.
  int counts[7] = {};
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      CGrid* cell = s.Cell(row, col);
      const MatchBrick* brick = cell != nullptr ? cell->Block<MatchBrick>() : nullptr;
      const int type = brick != nullptr ? brick->UnitType() : -1;
      if (type >= 0 && type < 7) ++counts[type];
    }
  }
  run.shots = *std::max_element(std::begin(counts), std::end(counts));
  s.stage.mode->SwapTo(first, second);
  ball->DoAction();
  auto settled = std::make_shared<bool>(false);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled] { *settled = true; });
  for (int frame = 1; frame <= 3000; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    s.stage.runtime.Step(1);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMs = std::max(run.peakMs, ms);
    if (*settled) {
      run.frames = frame;
      break;
    }
  }
  return run;
}

void BM_SkillCascade(benchmark::State& state) {
  QuietLog quiet;
  skill_stage::CSkillStage s;
  if (!s.Open(true)) {
    state.SkipWithError("the stage did not start");
    return;
  }
  for (int warm = 0; warm < 6; ++warm) Cascade(s);
  Run last;
  Made made;
  for (auto _ : state) {
    const std::uint64_t before = NextCreation(s.stage.world);
    last = Cascade(s);
    made = {};
    s.stage.world.ForEachRoot([&](const platform::GameObject& root) { CountMade(root, before, made); });
    if (__MODE_::IsCleared() || last.frames < 0) {
      state.SkipWithError("the board did not settle");
      return;
    }
  }
  state.counters["peak_frame_ms"] = last.peakMs;
  state.counters["frames_to_settle"] = last.frames;
  state.counters["skill_units_made"] = made.skillFamilies;
  state.counters["bricks_made"] = made.bricks;
  state.counters["mirror_ball_shots"] = last.shots;
}
BENCHMARK(BM_SkillCascade)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
