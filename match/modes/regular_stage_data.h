#pragma once
// What a turn-limited goal stage runs on: the live counter of one goal,
// the block tuning of the turn modes, the timed job that shows the turns
// left, and the maker that builds a stage's record from the mode's table.
#include <memory>
#include <optional>
#include <string>

#include "framework/foundation/delegates.h"
#include "framework/foundation/time_stamp_jobs.h"
#include "game/shell/match_stage_contract.h"
#include "platform/object/reflection.h"

class IMatchRegularViewMain;

// The live counter of one goal of the running stage.
class CMatchRegularGoalData {
 public:
  CMatchRegularGoalData(const CMatchRegularGoal& goal, int goalIndex);

  int Count() const { return m_currentCount; }
  int Shortage() const { return m_shortage; }
  int Total() const { return m_total; }
  bool IsReached() const { return m_currentCount == 0; }
  int GoalIndex() const { return m_goalIndex; }
  const CMatchRegularGoal& Goal() const { return m_goal; }

  void IncTotal();
  void DecTotal();
  // Both tell the listeners the new count; true when it is now 0.
  bool IncGoal();
  bool DecGoal();
  // Clears the goal table's flag of every (kind, type) of this goal.
  void MarkGoalTable() const;

  VoidDelegate<int> m_onChangedGoal;

 private:
  void _calculateShortage();

  int m_goalIndex = -1;
  CMatchRegularGoal m_goal;
  int m_currentCount = -1;
  int m_total = 0;
  int m_shortage = -1;
};

// The block movement tuning the turn modes copy into the engine at start.
struct MatchRegularConfig {
  float BlockMoveLapTime = 0.15f;
  float BlockSpeed = 6.0f;
  float BlockAcceleration = 5.0f;
  float BlockMaxSpeed = 30.0f;
  float BlockDeployLapTime = 0.1f;
  float BlockDeathDelay = 0.25f;
  float BlockMixDelay = 0.8f;

  FIELDS(BlockMoveLapTime, BlockSpeed, BlockAcceleration, BlockMaxSpeed, BlockDeployLapTime, BlockDeathDelay,
         BlockMixDelay)

  static constexpr const char* kAddress = "Assets/Contents/Remote/ScriptDatas/MatchRegularCfg";

  // The engine's block settings take these values.
  void Apply() const;
  // The asset the match loader loaded, else the defaults.
  static const MatchRegularConfig& Loaded();
  static void __SetLoaded(std::optional<MatchRegularConfig> config);
};

// Shows the turn count on the main view once its time has come, if the
// stage still plays.
class CUpdateRemainTurnUIJob final : public ITimeStampJob {
 public:
  CUpdateRemainTurnUIJob(float timeStamp, IMatchRegularViewMain* uiComp, int limitCnt)
      : m_timeStamp(timeStamp), m_UIComp(uiComp), m_limitCnt(limitCnt) {}
  bool Run(float currentTime) override;

 private:
  float m_timeStamp;
  IMatchRegularViewMain* m_UIComp;
  int m_limitCnt;
};

// Builds the turn-limited stage record of a stage row from its row of the
// regular table; empty (with the reason) when the row index is outside the
// table or the row names one (kind, type) pair in two goals, which would
// let the later goal hide the earlier and the stage never be won.
struct CRegularStageBuild {
  std::shared_ptr<CMatchRegularStageData> data;
  std::string error;
};
CRegularStageBuild BuildRegularStageData(const CPersistentMatchStageData& row, const MatchRegularDataTable& table);
// The same check on one row; empty when the row is sound.
std::string CheckRegularGoals(const CPersistentMatchRegularData& data);

CMatchStageDataPtr BuildTimeScoreStageData(const CPersistentMatchStageData& row, const MatchTimeScoreDataTable& table,
                                           std::string* error);

// The makers the shell asks for a stage's record: they load the table,
// build the record and answer once, with none (after one error line) when
// the table or the row is bad, so a caller never waits for ever.
void RegisterStageDataMakers();
