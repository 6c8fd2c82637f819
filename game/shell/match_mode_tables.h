#pragma once
// The authored rows of the play modes' own tables (turn-limited goal stages,
// the weekly challenge and time score stages) and the goal records a stage's
// data is built from. Plain values: the play modes read the tables and keep
// copies of the rows they use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/reflection.h"

constexpr int kGoalTypeTableSize = 8;

struct CPersistentGoalTypeContainer {
  std::vector<std::int32_t> m_types;

  const std::vector<std::int32_t>& Types() const { return m_types; }
  void Add(std::int32_t goalType) { m_types.push_back(goalType); }

  FIELDS(m_types)
};

struct CPersistentMatchRegularGoal {
  std::int32_t m_goalCount = 0;
  std::string m_iconName;
  // One container per goal kind, by the kind's number.
  std::vector<CPersistentGoalTypeContainer> m_typeTable = std::vector<CPersistentGoalTypeContainer>(kGoalTypeTableSize);

  FIELDS(m_goalCount, m_iconName, m_typeTable)
};

struct CPersistentMatchRegularData {
  std::int32_t m_turnCount = 0;
  std::vector<CPersistentMatchRegularGoal> m_goals;
  std::int32_t m_Star2 = 0;
  std::int32_t m_Star3 = 0;

  FIELDS(m_turnCount, m_goals, m_Star2, m_Star3)
};

// "Assets/Contents/Remote/ScriptDatas/PersistentRegularDataTable"
struct MatchRegularDataTable {
  std::vector<CPersistentMatchRegularData> m_data;

  FIELDS(m_data)
};

// The types of one goal kind that a goal counts (a copy of the authored
// list, so the record outlives the table).
struct CRegularGoalKindInfo {
  std::int32_t m_goalKind = 0;
  std::vector<std::int32_t> m_goalTypes;
};

class CMatchRegularGoal {
 public:
  CMatchRegularGoal() = default;
  // Kinds in ascending order, only those that list at least one type.
  explicit CMatchRegularGoal(const CPersistentMatchRegularGoal& goal);

  std::int32_t m_goalCount = 0;
  std::string m_iconName;
  std::vector<CRegularGoalKindInfo> m_kindTable;
};

struct CPersistentMatchTimeScore {
  std::int32_t m_score = 0;

  FIELDS(m_score)
};

struct CPersistentMatchTimeScoreData {
  std::int32_t m_goalSec = 0;
  std::vector<CPersistentMatchTimeScore> m_scoreTable;

  FIELDS(m_goalSec, m_scoreTable)
};

// "Assets/Contents/Remote/ScriptDatas/PersistentTimeScoreDataTable"
struct MatchTimeScoreDataTable {
  std::vector<CPersistentMatchTimeScoreData> m_data;

  FIELDS(m_data)
};
