#pragma once
// The weekly challenge: its stage record, the town's copy of the week's
// challenge, the clear report's counters and check value, and the weekly
// mode, which plays the turn-limited goal rules to the end of its turns
// and adds a score.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/match_stage_contract.h"
#include "game/shell/user_state_records.h"
#include "game/shell/weekly_report.h"
#include "match/modes/match_turn_mode.h"

class WeeklyChallengeStageData : public CMatchStageData {
 public:
  WeeklyChallengeStageData(const CPersistentMatchStageData& stage, const CPersistentMatchRegularData& data,
                           MatchAssistant assistant);

  std::int32_t m_turnCount = 0;
  MatchAssistant m_assistant = MatchAssistant::POMELO;
  std::vector<CMatchRegularGoal> m_goals;
};

// "Assets/Contents/Remote/ScriptDatas/WeeklyChallengeTableTBL": three
// parallel lists, one entry per weekly stage.
struct WeeklyChallengeTable {
  std::vector<CPersistentMatchStageData> stage;
  std::vector<MatchAssistant> assistant;
  std::vector<CPersistentMatchRegularData> m_Goals;

  FIELDS(stage, assistant, m_Goals)
};

// The first row whose scene name is `stageName` (exact), else none; a row
// without its goal row or assistant is refused (none, with the reason).
std::shared_ptr<WeeklyChallengeStageData> GetWeeklyChallengeStageData(const std::string& stageName,
                                                                      const WeeklyChallengeTable& table,
                                                                      std::string* error);
// The town's copy of the answer: the score level reached by the best score
// and the three prices (parts the text lacks read as empty).
WeeklyChallengeInfo MakeWeeklyChallengeInfo(const CMyWeeklyChallengeInfo& answer);

// ---- the clear report ---------------------------------------------------------------------

// The 25 counters of the report, read from the stage's unit database.
WeeklyCounters ReadWeeklyCounters();
// The 25 counters then the check value: the request's "scores".
void CalculateCode(std::vector<int>& scores, int totalScore);

// ---- the mode -----------------------------------------------------------------------------

// The weekly views add the score text and the two fields the mode writes.
class IMatchWeeklyViewSuccess : public IMatchModeViewSuccess {
 public:
  virtual void SetGoalClear(bool isGoalClear) = 0;
  virtual void SetFinalScore(const std::string& finalScore) = 0;
};

class MatchWeeklyChallengeMode : public MatchTurnModeBase {
 public:
  int goalClearScore = 5000;

  std::string CalculateScore(int goalClear) const;
  bool IsGoalClear() const { return m_isGoalClear; }
  // Empty until the final decision.
  const std::string& FinalScore() const { return m_finalScore; }
  bool IsFinished() const { return m_finished; }

  void OnAssistBrickBroken(MatchBrokenType brokenType, const CDamageInfoPtr& dmg) override;

 protected:
  bool isChallenge() const override { return true; }
  // Also sends again a clear report of an earlier weekly stage that never
  // reached the server.
  void setup() override;
  bool readStageData(int& turns, const std::vector<CMatchRegularGoal>*& goals) const override;
  void showFailUI() override;
  void calculateResult() override;

 private:
  void showScore(const std::string& score);
  void finish();

  bool m_isGoalClear = false;
  bool m_finished = false;
  std::string m_finalScore;
};
