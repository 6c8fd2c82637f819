#pragma once
// What the shell reads of the match's stage data: the stage and basic-match
// table rows, the stage-data record and its makers, the assistant ids. The
// match logic and the play modes stand above the shell, so the makers are
// slots they fill at start-up; until then a maker builds the plain record
// from the stage row and answers at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "game/shell/match_mode_tables.h"
#include "game/shell/reward_records.h"
#include "platform/object/reflection.h"

enum class MatchAssistant : std::int32_t { POMELO = 0, TIRSA = 1, BELVA = 2, QUIBA = 3, KESTI = 4 };
enum class MatchAssistantLayout : std::int32_t { NONE = 5 };
enum class MatchAssistantSkin : std::int32_t { DEFAULT = 0, RANGER = 1, PAJAMAS = 2, TURTLE = 3 };
enum class MatchModeType : std::int32_t { REGULAR = 0, TIME_SCORE = 1, WEEKLY_CHALLENGE = 2 };
enum class MatchThemeType : std::int32_t { NORMAL = 0 };
enum class MatchStageDifficulty : std::int32_t { NORMAL = 0, HARD = 1, HELL = 2, COUNT = 3 };

struct CMatchStageRewardInfo {
  CMatchStageRewardInfo() = default;
  CMatchStageRewardInfo(int defaultPoint, int addedTurnPoint, int defaultAssistExp, int addedAssistExp)
      : DefaultPoint(defaultPoint),
        AddedTurnPoint(addedTurnPoint),
        DefaultAssistExp(defaultAssistExp),
        AddedAssistExp(addedAssistExp) {}

  int DefaultPoint = 0;
  int AddedTurnPoint = 0;
  int DefaultAssistExp = 0;
  int AddedAssistExp = 0;

  bool operator==(const CMatchStageRewardInfo&) const = default;
  FIELDS(DefaultPoint, AddedTurnPoint, DefaultAssistExp, AddedAssistExp)
};

struct CPersistentMatchStageData {
  MatchModeType m_mode = MatchModeType::REGULAR;
  MatchThemeType m_theme = MatchThemeType::NORMAL;
  std::string m_sceneName;
  std::string m_desc;
  int m_modeDataIndex = 0;

  FIELDS(m_mode, m_theme, m_sceneName, m_desc, m_modeDataIndex)
};

// "Assets/Contents/Remote/ScriptDatas/PersistentStageTable"
struct MatchStageTable {
  std::vector<CPersistentMatchStageData> m_stageData;

  FIELDS(m_stageData)
};

struct CPersistentBasicMatchData {
  MatchStageDifficulty m_difficulty = MatchStageDifficulty::NORMAL;
  MatchAssistant m_assistant = MatchAssistant::POMELO;
  int m_stageIndex = 0;
  CRewardInfo m_reward;
  int Limit = 0;
  int Star2 = 0;
  int Star3 = 0;

  FIELDS(m_difficulty, m_assistant, m_stageIndex, m_reward, Limit, Star2, Star3)
};

// "Assets/Contents/Remote/ScriptDatas/PersistentBasicMatchTable": one row
// per regular stage in play order.
struct PersistentBasicMatchTable {
  std::vector<CPersistentBasicMatchData> m_table;

  FIELDS(m_table)
};

// The stage about to be played. The play modes derive their own records.
class CMatchStageData {
 public:
  explicit CMatchStageData(const CPersistentMatchStageData& row)
      : m_mode(row.m_mode), m_theme(row.m_theme), m_sceneName(row.m_sceneName), m_desc(row.m_desc) {}
  virtual ~CMatchStageData() = default;

  MatchModeType m_mode;
  MatchThemeType m_theme;
  std::string m_sceneName;
  std::string m_desc;
};

using CMatchStageDataPtr = std::shared_ptr<CMatchStageData>;
using StageDataMaker = std::function<void(const CPersistentMatchStageData&, VoidDelegate<CMatchStageDataPtr>)>;

class CMatchRegularStageData : public CMatchStageData {
 public:
  using CMatchStageData::CMatchStageData;
  // The stage row's base fields, then the turns, goals and stars of the
  // mode's own row (copied: the table is released once the record is made).
  CMatchRegularStageData(const CPersistentMatchStageData& row, const CPersistentMatchRegularData& data);

  std::int32_t m_turnCount = 0;
  std::vector<CMatchRegularGoal> m_goals;
  std::int32_t Star2 = 0;
  std::int32_t Star3 = 0;

  // Answers once through `onMade`, at once or frames later.
  static void Make(const CPersistentMatchStageData& row, const VoidDelegate<CMatchStageDataPtr>& onMade);
  // The play modes' own maker; none restores the plain one.
  static void __SetMaker(StageDataMaker maker);
};

class CMatchTimeScoreStageData : public CMatchStageData {
 public:
  using CMatchStageData::CMatchStageData;
  CMatchTimeScoreStageData(const CPersistentMatchStageData& row, const CPersistentMatchTimeScoreData& data);

  std::int32_t m_goalSec = 0;
  std::vector<CPersistentMatchTimeScore> m_scoreTable;
  std::int32_t m_dataIndex = 0;

  static void Make(const CPersistentMatchStageData& row, const VoidDelegate<CMatchStageDataPtr>& onMade);
  static void __SetMaker(StageDataMaker maker);
};
