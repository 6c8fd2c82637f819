/*
 * Builds stage records from authored rows. Each mode has one maker slot, and its static `Make`
 * goes through a shared helper that prefers the installed maker and otherwise builds the plain
 * record. The fuller constructors copy the mode's own row on top of the stage row.
 */
#include "game/shell/match_stage_contract.h"

#include <algorithm>
#include <utility>

namespace {

// A function-local static is constructed on first use, so a maker can be installed during start-up
// whatever the order of static initialisation.
StageDataMaker& RegularMaker() {
  static StageDataMaker maker;
  return maker;
}

StageDataMaker& TimeScoreMaker() {
  static StageDataMaker maker;
  return maker;
}

template <class TData>
void MakeWith(const StageDataMaker& maker, const CPersistentMatchStageData& row,
              const VoidDelegate<CMatchStageDataPtr>& onMade) {
  // An installed maker takes over completely, including the duty to call `onMade`.
  if (maker) return maker(row, onMade);
  if (onMade) onMade(std::make_shared<TData>(row));
}

}  // namespace

CMatchRegularGoal::CMatchRegularGoal(const CPersistentMatchRegularGoal& goal)
    : m_goalCount(goal.m_goalCount), m_iconName(goal.m_iconName) {
  // A row may hold fewer containers than there are kinds; extra ones are ignored.
  const int kinds = std::min(static_cast<int>(goal.m_typeTable.size()), kGoalTypeTableSize);
  for (int kind = 0; kind < kinds; ++kind) {
    const std::vector<std::int32_t>& types = goal.m_typeTable[static_cast<std::size_t>(kind)].Types();
    // The kind is stored because positions shift: types under kinds 0 and 3 only give two entries,
    // and kind 3 sits at position 1.
    if (!types.empty()) m_kindTable.push_back(CRegularGoalKindInfo{kind, types});
  }
}

CMatchRegularStageData::CMatchRegularStageData(const CPersistentMatchStageData& row,
                                               const CPersistentMatchRegularData& data)
    : CMatchStageData(row), m_turnCount(data.m_turnCount), Star2(data.m_Star2), Star3(data.m_Star3) {
  m_goals.reserve(data.m_goals.size());
  for (const CPersistentMatchRegularGoal& goal : data.m_goals) m_goals.emplace_back(goal);
}

CMatchTimeScoreStageData::CMatchTimeScoreStageData(const CPersistentMatchStageData& row,
                                                   const CPersistentMatchTimeScoreData& data)
    : CMatchStageData(row), m_goalSec(data.m_goalSec), m_scoreTable(data.m_scoreTable),
      m_dataIndex(row.m_modeDataIndex) {}

void CMatchRegularStageData::Make(const CPersistentMatchStageData& row,
                                  const VoidDelegate<CMatchStageDataPtr>& onMade) {
  MakeWith<CMatchRegularStageData>(RegularMaker(), row, onMade);
}

void CMatchRegularStageData::__SetMaker(StageDataMaker maker) { RegularMaker() = std::move(maker); }

void CMatchTimeScoreStageData::Make(const CPersistentMatchStageData& row,
                                    const VoidDelegate<CMatchStageDataPtr>& onMade) {
  MakeWith<CMatchTimeScoreStageData>(TimeScoreMaker(), row, onMade);
}

void CMatchTimeScoreStageData::__SetMaker(StageDataMaker maker) { TimeScoreMaker() = std::move(maker); }
