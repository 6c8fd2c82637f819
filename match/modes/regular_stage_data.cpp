/*
 * Turns a row of a mode's table into the record a stage runs on, and keeps the live counts of its
 * goals. A registered maker loads the table asset, parses it, hands the stage row to a builder and
 * answers through a callback, with null after a failure. A goal counter holds two figures that
 * move separately, the count still to clear and a total, and derives the shortage again whenever
 * either changes. The block tuning is one shared optional, which reaches the engine when Apply
 * copies it.
 */
#include "match/modes/regular_stage_data.h"

#include <set>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/table_reader.h"
#include "match/modes/match_mode_views.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/content/assets.h"
#include "platform/text/format.h"

namespace {
constexpr const char* kRegularTable = "Assets/Contents/Remote/ScriptDatas/PersistentRegularDataTable";
constexpr const char* kTimeScoreTable = "Assets/Contents/Remote/ScriptDatas/PersistentTimeScoreDataTable";

// The static sits inside the function, so it is built on first use and does not depend on the
// start-up order of other source files. Empty means that no tuning is set.
std::optional<MatchRegularConfig>& LoadedRegularConfig() {
  static std::optional<MatchRegularConfig> config;
  return config;
}

// Returns null with `error` filled, prefixed by the asset address, both when the asset is absent
// and when its text does not parse.
template <class TTable>
std::shared_ptr<const TTable> ReadTable(COpalAssetT<platform::TextAsset>& handle, const char* address,
                                        std::string* error) {
  const platform::TextAsset* text = handle.AssetT();
  if (text == nullptr) {
    *error = std::string(address) + ": the table did not load";
    return nullptr;
  }
  std::string failure;
  std::shared_ptr<const TTable> table = ParseTableKept<TTable>(text->Text(), &failure);
  if (!table) *error = std::string(address) + ": " + failure;
  return table;
}

// The load may finish after this call has returned, so the callback holds its own copies of the
// row, the listener and the builder. `address` is kept as a bare pointer and must outlive the
// load, as the string constants above do.
template <class TTable, class TBuild>
void MakeFromTable(const char* address, const CPersistentMatchStageData& row,
                   const VoidDelegate<CMatchStageDataPtr>& onMade, TBuild build) {
  OpalRes::DisposableAssetT<platform::TextAsset>(
      address, VoidDelegate<COpalAssetT<platform::TextAsset>&>([address, row, onMade, build](auto& handle) {
        std::string error;
        CMatchStageDataPtr data;
        if (const std::shared_ptr<const TTable> table = ReadTable<TTable>(handle, address, &error)) {
          data = build(row, *table, &error);
        }
        if (!data) OpalLog::Error("[Pomelo] " + error);
        // Runs after a failure too, with null, so that the one who asked is not left waiting.
        if (onMade) onMade(data);
      }),
      true);
}
}  // namespace

// ---- the goal counter -------------------------------------------------------------------

CMatchRegularGoalData::CMatchRegularGoalData(const CMatchRegularGoal& goal, int goalIndex)
    : m_goalIndex(goalIndex), m_goal(goal), m_currentCount(goal.m_goalCount) {
  // The total is still 0 here, so the first shortage equals the whole goal count.
  _calculateShortage();
}

// How far the total lags behind the count, never below 0: count 10 with total 4 gives 6, and total
// 12 gives 0. The result is stored, so code that changes either figure must call this afterwards.
void CMatchRegularGoalData::_calculateShortage() {
  m_shortage = m_total < m_currentCount ? m_currentCount - m_total : 0;
}

void CMatchRegularGoalData::IncTotal() {
  ++m_total;
  _calculateShortage();
}

void CMatchRegularGoalData::DecTotal() {
  --m_total;
  _calculateShortage();
}

bool CMatchRegularGoalData::IncGoal() {
  ++m_currentCount;
  // Refreshed before the listeners run, so one that reads Shortage() finds it in step with the
  // count it is given.
  _calculateShortage();
  if (m_onChangedGoal) m_onChangedGoal(m_currentCount);
  return m_currentCount == 0;
}

// True on the step that lands on 0: going from 1 to 0 returns true, while a further call moves to
// -1 and returns false.
bool CMatchRegularGoalData::DecGoal() {
  --m_currentCount;
  _calculateShortage();
  if (m_onChangedGoal) m_onChangedGoal(m_currentCount);
  return m_currentCount == 0;
}

// Const because it writes to the shared goal table and leaves this counter alone. Kinds and types
// outside the table are skipped. Each write is a plain false, so neither the reverse walk nor a
// repeated pair affects the outcome.
void CMatchRegularGoalData::MarkGoalTable() const {
  auto& table = __GOAL_::Table();
  for (auto kind = m_goal.m_kindTable.rbegin(); kind != m_goal.m_kindTable.rend(); ++kind) {
    if (kind->m_goalKind < 0 || kind->m_goalKind >= kGoalKindCount) continue;
    auto& row = table[static_cast<std::size_t>(kind->m_goalKind)];
    for (auto type = kind->m_goalTypes.rbegin(); type != kind->m_goalTypes.rend(); ++type) {
      if (*type >= 0 && *type < static_cast<int>(row.size())) row[static_cast<std::size_t>(*type)] = false;
    }
  }
}

// ---- tuning -----------------------------------------------------------------------------

void MatchRegularConfig::Apply() const {
  MatchBlock::__BlockMoveLapTime = BlockMoveLapTime;
  MatchBlock::__BlockSpeed = BlockSpeed;
  MatchBlock::__BlockAcceleration = BlockAcceleration;
  MatchBlock::__BlockMaxSpeed = BlockMaxSpeed;
  MatchBlock::__BlockDeployLapTime = BlockDeployLapTime;
  MatchBlock::__BlockDeathDelay = BlockDeathDelay;
  MatchBlock::__BlockMixDelay = BlockMixDelay;
}

// The reference may point into the shared optional, so don't hold it across a __SetLoaded call.
// Passing an empty optional there brings the defaults back.
const MatchRegularConfig& MatchRegularConfig::Loaded() {
  static const MatchRegularConfig defaults;
  return LoadedRegularConfig() ? *LoadedRegularConfig() : defaults;
}

void MatchRegularConfig::__SetLoaded(std::optional<MatchRegularConfig> config) {
  LoadedRegularConfig() = std::move(config);
}

// False until the time stamp is reached, then true whether or not the view was updated. The number
// shown is the one given when the job was made, not the turns left at the moment it runs.
bool CUpdateRemainTurnUIJob::Run(float currentTime) {
  if (currentTime < m_timeStamp) return false;
  if (__LOGIC_::IsPlaying() && m_UIComp != nullptr) m_UIComp->UpdateRemainTurn(m_limitCnt);
  return true;
}

// ---- stage records ----------------------------------------------------------------------

std::string CheckRegularGoals(const CPersistentMatchRegularData& data) {
  // One set spans all goals of the row, so equal pairs collide even when different goals list
  // them.
  std::set<int> hashes;
  for (std::size_t g = 0; g < data.m_goals.size(); ++g) {
    const auto& typeTable = data.m_goals[g].m_typeTable;
    if (typeTable.size() > static_cast<std::size_t>(kGoalTypeTableSize)) {
      return platform::Format("goal {0} lists {1} goal kinds, at most {2}", g, typeTable.size(), kGoalTypeTableSize);
    }
    for (std::size_t kind = 0; kind < typeTable.size(); ++kind) {
      for (const int type : typeTable[kind].Types()) {
        // A type may use 27 bits: 0x7FFFFFF << 4 is 0x7FFFFFF0, which still fits a positive int. A
        // larger one would overflow in the shift below.
        if (type < 0 || type > 0x7FFFFFF) return platform::Format("goal {0} lists type {1} of kind {2}", g, type, kind);
        // The kind takes the low four bits and the type those above: kind 2 with type 3 gives 2 |
        // 48 = 50.
        const int hash = static_cast<int>(kind) | (type << 4);
        if (!hashes.insert(hash).second) {
          return platform::Format("goal {0} repeats kind {1} type {2} of an earlier goal", g, kind, type);
        }
      }
    }
  }
  return {};
}

CRegularStageBuild BuildRegularStageData(const CPersistentMatchStageData& row, const MatchRegularDataTable& table) {
  CRegularStageBuild build;
  const int index = row.m_modeDataIndex;
  // With 5 rows, indices 0 to 4 pass and 5 is refused.
  if (index < 0 || static_cast<std::size_t>(index) >= table.m_data.size()) {
    build.error = platform::Format("{0}: stage \"{1}\" names row {2} of {3}", kRegularTable, row.m_sceneName, index,
                                   table.m_data.size());
    return build;
  }
  const CPersistentMatchRegularData& data = table.m_data[static_cast<std::size_t>(index)];
  if (std::string fault = CheckRegularGoals(data); !fault.empty()) {
    build.error = platform::Format("{0}: /m_data/{1}: {2}", kRegularTable, index, fault);
    return build;
  }
  build.data = std::make_shared<CMatchRegularStageData>(row, data);
  return build;
}

CMatchStageDataPtr BuildTimeScoreStageData(const CPersistentMatchStageData& row, const MatchTimeScoreDataTable& table,
                                           std::string* error) {
  const int index = row.m_modeDataIndex;
  if (index < 0 || static_cast<std::size_t>(index) >= table.m_data.size()) {
    *error = platform::Format("{0}: stage \"{1}\" names row {2} of {3}", kTimeScoreTable, row.m_sceneName, index,
                              table.m_data.size());
    return nullptr;
  }
  const CPersistentMatchTimeScoreData& data = table.m_data[static_cast<std::size_t>(index)];
  // A stage without a threshold could not be cleared, so the row is refused here instead of at
  // play time.
  if (data.m_scoreTable.empty()) {
    *error = platform::Format("{0}: /m_data/{1}/m_scoreTable: no clear threshold", kTimeScoreTable, index);
    return nullptr;
  }
  return std::make_shared<CMatchTimeScoreStageData>(row, data);
}

void RegisterStageDataMakers() {
  CMatchRegularStageData::__SetMaker([](const CPersistentMatchStageData& row, VoidDelegate<CMatchStageDataPtr> onMade) {
    MakeFromTable<MatchRegularDataTable>(
        kRegularTable, row, onMade,
        [](const CPersistentMatchStageData& r, const MatchRegularDataTable& table, std::string* error) {
          // The regular builder returns record and reason together, so this lambda splits them
          // into the pointer and `error` that MakeFromTable expects. The time-score builder
          // already has that shape and is passed directly.
          CRegularStageBuild build = BuildRegularStageData(r, table);
          *error = build.error;
          return CMatchStageDataPtr(build.data);
        });
  });
  CMatchTimeScoreStageData::__SetMaker(
      [](const CPersistentMatchStageData& row, VoidDelegate<CMatchStageDataPtr> onMade) {
        MakeFromTable<MatchTimeScoreDataTable>(kTimeScoreTable, row, onMade, BuildTimeScoreStageData);
      });
}
