// One game event dispatched to many enabled mission conditions, and the
// missions popup's row order built over a hundred missions.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/shell/user_activity_trigger.h"
#include "progression/missions/mission_condition.h"
#include "progression/missions/mission_popup.h"

namespace {

// 200 star conditions, each counting into its own total, hear one clear.
void BM_OneStimulusTo200Conditions(benchmark::State& state) {
  CPomeloUserActivityTrigger::__ResetInstance();
  std::vector<std::unique_ptr<CPomeloMissionCondition>> conditions;
  std::vector<long long> totals(200, 0);
  for (std::size_t i = 0; i < totals.size(); ++i) {
    conditions.push_back(CPomeloMissionConditionFactory::Make(MissionCondIDs::_36));
    long long* total = &totals[i];
    conditions.back()->OnTesting += VoidDelegate<int>([total](int amount) { *total += amount; });
    conditions.back()->Enable();
  }
  for (auto _ : state) {
    CPomeloUserActivityTrigger::__Notify<int>(UserActivityIDs::MatchStar, 3);
    benchmark::DoNotOptimize(totals.data());
  }
  conditions.clear();
  CPomeloUserActivityTrigger::__ResetInstance();
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_OneStimulusTo200Conditions);

// The popup's list order (ready, in progress, rewarded) over 100 missions.
void BM_SortOneHundredMissionRows(benchmark::State& state) {
  std::vector<CPomeloMissionDetail> source(100);
  for (std::size_t i = 0; i < source.size(); ++i) {
    source[i].m_uid = static_cast<std::uint32_t>(1000 + i);
    source[i].m_goalVal = 5;
    source[i].m_curVal = static_cast<int>(i % 7);
    source[i].m_isReward = i % 5 == 0;
    source[i].m_name = "#ID_MISSION_DAILY_PLAY";
  }
  for (auto _ : state) {
    std::vector<CPomeloMissionDetail> rows = source;
    TownMissionTab_UICtrl::_sort(rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_SortOneHundredMissionRows);

}  // namespace
