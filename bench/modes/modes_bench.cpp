// The play modes' hot paths.
//
// BM_PickTargetPoints: three airplane targets picked on the shipped 9 x 9
// stage with three open brick goals (the cells are unlocked again after
// each pick); allocations per pick once warm.
// BM_MirrorBallSchedule: the hits of a mirror ball over 60 bricks.
// BM_MirrorBallMirrorBallSchedule: two fused mirror balls over the whole
// 9 x 9 window, 81 hits. Both report heap allocations per scheduled hit.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "match/modes/skill_schedule.h"
#include "platform/core/log.h"
#include "tests/match/modes/modes_kit.h"

namespace {

struct QuietLog {
  QuietLog() { platform::Log::SetConsoleEnabled(false); }
};

void BM_PickTargetPoints(benchmark::State& state) {
  static QuietLog quiet;
  modes_kit::CModeStage play(modes_kit::RegularStage(
      20, {modes_kit::GoalOf(10, 1, {0}), modes_kit::GoalOf(10, 1, {2}), modes_kit::GoalOf(10, 1, {4})}));
  if (!play.Open()) {
    state.SkipWithError("the stage did not open");
    return;
  }
  CAirplaneGoalControl control;
  control.Begin();
  for (const int type : {0, 2, 4}) {
    control.Register();
    control.AddGoal(1, type);
  }
  control.End();
  MatchBrick* launcher = play.stage.BrickAt(4, 4);
  std::vector<CPoint> points;
  points.reserve(8);
  const auto pick = [&] {
    control.PickTargetPointsInto(3, launcher, points);
    for (const CPoint& p : points) play.stage.board->Item(p)->LockOFF();
  };
  for (int i = 0; i < 16; ++i) pick();
  const std::uint64_t before = bench::AllocationCount();
  std::int64_t picks = 0;
  for (auto _ : state) {
    pick();
    benchmark::DoNotOptimize(points.data());
    ++picks;
  }
  state.counters["allocs_per_pick"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(picks > 0 ? picks : 1);
}
BENCHMARK(BM_PickTargetPoints);

struct CScheduleBoard {
  CScheduleBoard() {
    CCastHelper::Clear();
    CCastHelper::Init();
    board = std::make_unique<CMatchBoard>(9, 9);
    board->SetAvailableArea(CRect(0, 0, 9, 9));
  }
  std::unique_ptr<CMatchBoard> board;
  CSkillSchedule schedule;
  CBombLapTable laps;
  CSkillTuning tuning;
};

template <class Fill>
void RunSchedule(benchmark::State& state, CScheduleBoard& s, Fill fill) {
  fill();
  const std::uint64_t before = bench::AllocationCount();
  std::int64_t hits = 0;
  for (auto _ : state) {
    s.schedule.Clear();
    fill();
    hits += static_cast<std::int64_t>(s.schedule.Hits().size());
    benchmark::DoNotOptimize(s.schedule.Hits().data());
  }
  // Read before the counters are set: each new counter is a map node.
  const std::uint64_t allocations = bench::AllocationCount() - before;
  state.counters["hits"] = static_cast<double>(s.schedule.Hits().size());
  state.counters["allocs_per_hit"] = static_cast<double>(allocations) / static_cast<double>(hits > 0 ? hits : 1);
  state.SetItemsProcessed(hits);
}

void BM_MirrorBallSchedule(benchmark::State& state) {
  CScheduleBoard s;
  std::vector<CPoint> bricks;
  for (int i = 0; i < 60; ++i) bricks.emplace_back(i / 9, i % 9);
  RunSchedule(state, s, [&] { skill_schedule::MirrorBall(bricks, s.tuning, s.schedule); });
}
BENCHMARK(BM_MirrorBallSchedule);

void BM_MirrorBallMirrorBallSchedule(benchmark::State& state) {
  CScheduleBoard s;
  RunSchedule(state, s, [&] {
    skill_schedule::Fusion(static_cast<int>(MatchFusionType::MIRROR_BALL_MIRROR_BALL), *s.board, CPoint(4, 4),
                           s.tuning, s.laps, s.schedule, nullptr);
  });
}
BENCHMARK(BM_MirrorBallMirrorBallSchedule);

}  // namespace
