#pragma once
// The game's own stage with a real play mode: the shipped stage scene its
// record names (Stage_0001 for the records made here) loaded headless, the running stage's record made in code, and one component that
// stands for every view and the assistant, recording what the mode tells
// them. Shared by the tests and the benchmarks; knows nothing of the test
// framework.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/modes/match_modes.h"
#include "match/modes/match_turn_mode.h"
#include "match/modes/time_score_mode.h"
#include "match/modes/weekly_challenge.h"
#include "match_engine/board/match_directions.h"
#include "tests/match/logic/pomelo_stage_kit.h"

namespace modes_kit {

class CRecordingViews final : public platform::Component,
                              public IMatchModeViewStart,
                              public IMatchWeeklyViewSuccess,
                              public IMatchModeViewFail,
                              public IMatchWeeklyViewMain,
                              public IMatchTimeScoreViewMain {
 public:
  // ---- start: the intro ends at once ----------------------------------------------------
  void PushFinishedStartView(const VoidDelegate<>& callback) override { m_onFinished = callback; }
  void Play() override {
    ++plays;
    if (m_onFinished) m_onFinished();
  }
  // ---- success and fail -------------------------------------------------------------------
  void SucceedMatch() override { ++successes; }
  void SetGoalClear(bool clear) override { goalClear = clear; }
  void SetFinalScore(const std::string& score) override { finalScore = score; }
  void FailedMatch() override { ++fails; }
  void Abort() override { ++aborts; }
  // ---- the turn modes' HUD ---------------------------------------------------------------
  glm::vec3 GoalPosition() const override { return {1.0f, 2.0f, 3.0f}; }
  void UpdateRemainTurn(int count) override { turnsShown.push_back(count); }
  void UpdateGoalPiece(const CMatchRegularGoalData& goal) override { goalsShown.push_back(goal.Count()); }
  void OnReachedGoalProjectile(const CMatchRegularGoalData&) override {}
  void OnBoosterAction() override { ++boosterActions; }
  void StartShuffleUI(const VoidDelegate<>& callback) override {
    ++shuffles;
    if (onShuffle) onShuffle();
    if (callback) callback();
  }
  bool ConsumeMagicSpheres() override {
    if (spheres <= 0) return false;
    --spheres;
    return true;
  }
  void UpdateScore(const std::string& score) override { scoresShown.push_back(score); }
  // ---- the time score HUD ----------------------------------------------------------------
  glm::vec3 TouchBombStartPos() const override { return {}; }
  void UpdateRemainTime(float sec) override { remainTime = sec; }
  void UpdateScore(int score) override { timeScore = score; }
  void UpdateAssistCountText(int remaining) override { assistCount = remaining; }
  void OnActivatedAssist() override { ++assistActivations; }
  void UpdateFeverCount(int count) override { feverCount = count; }
  void OnDoFever() override { ++fevers; }
  void ResetFeverCombo() override { ++feverResets; }
  void FeverTimeout() override { ++feverTimeouts; }
  void UpdateComboUI(int, int, const glm::vec3&) override {}

  int plays = 0, successes = 0, fails = 0, aborts = 0, boosterActions = 0, shuffles = 0, spheres = 0;
  // Called as each shuffle is asked for, before it is made.
  std::function<void()> onShuffle;
  bool goalClear = false;
  std::string finalScore;
  std::vector<int> turnsShown;
  std::vector<int> goalsShown;
  std::vector<std::string> scoresShown;
  float remainTime = 0.0f;
  int timeScore = 0, assistCount = -1, assistActivations = 0, feverCount = 0, fevers = 0, feverResets = 0,
      feverTimeouts = 0;

 private:
  VoidDelegate<> m_onFinished;
};

inline CPersistentMatchRegularGoal GoalOf(int count, int kind, std::vector<int> types) {
  CPersistentMatchRegularGoal goal;
  goal.m_goalCount = count;
  goal.m_typeTable[static_cast<std::size_t>(kind)].m_types = std::move(types);
  return goal;
}

inline CPersistentMatchRegularData RowOf(int turns, std::vector<CPersistentMatchRegularGoal> goals) {
  CPersistentMatchRegularData data;
  data.m_turnCount = turns;
  data.m_goals = std::move(goals);
  return data;
}

inline CPersistentMatchStageData StageRowOf(MatchModeType mode) {
  CPersistentMatchStageData row;
  row.m_mode = mode;
  row.m_sceneName = "Stage_0001";
  return row;
}

inline CMatchStageDataPtr RegularStage(int turns, std::vector<CPersistentMatchRegularGoal> goals) {
  return std::make_shared<CMatchRegularStageData>(StageRowOf(MatchModeType::REGULAR), RowOf(turns, std::move(goals)));
}

inline CMatchStageDataPtr WeeklyStage(int turns, std::vector<CPersistentMatchRegularGoal> goals) {
  return std::make_shared<WeeklyChallengeStageData>(StageRowOf(MatchModeType::WEEKLY_CHALLENGE),
                                                    RowOf(turns, std::move(goals)), MatchAssistant::POMELO);
}

inline CMatchStageDataPtr TimeScoreStage(int seconds, int threshold) {
  CPersistentMatchTimeScoreData data;
  data.m_goalSec = seconds;
  data.m_scoreTable = {{threshold}};
  return std::make_shared<CMatchTimeScoreStageData>(StageRowOf(MatchModeType::TIME_SCORE), data);
}

inline MatchViewType ViewOf(MatchModeType mode) {
  switch (mode) {
    case MatchModeType::REGULAR: return MatchViewType::BASIC;
    case MatchModeType::TIME_SCORE: return MatchViewType::FAVOR_MISSION;
    case MatchModeType::WEEKLY_CHALLENGE: return MatchViewType::WEEKLY_CHALLENGE;
  }
  return MatchViewType::BASIC;
}

class CModeStage {
 public:
  CModeStage(CMatchStageDataPtr data, std::uint64_t seed = 7, bool withViews = true,
             std::optional<MatchViewType> view = std::nullopt)
      : stage(optionsOf(data->m_mode, data->m_sceneName, seed, view)), m_withViews(withViews) {
    RegisterMatchModes();
    MatchGame::SetupStage(std::move(data));
  }

  // The stage loaded, its views on the logic object, played until the
  // board is full and the mode started; false when any step failed.
  bool Open() {
    if (!stage.LoadConfig() || !stage.LoadScene()) return false;
    if (m_withViews) views = &stage.world.AddComponent<CRecordingViews>(stage.logic->GetGameObject());
    return stage.StepUntilPlaying() > 0 && Settle() > 0;
  }

  MatchModeBase* Base() const { return dynamic_cast<MatchModeBase*>(__LOGIC_::Mode()); }
  MatchTurnModeBase* Turn() const { return dynamic_cast<MatchTurnModeBase*>(__LOGIC_::Mode()); }
  MatchWeeklyChallengeMode* Weekly() const { return dynamic_cast<MatchWeeklyChallengeMode*>(__LOGIC_::Mode()); }
  MatchTimeScoreMode* TimeScore() const { return dynamic_cast<MatchTimeScoreMode*>(__LOGIC_::Mode()); }

  // The hint search's move swapped; false when the board has none.
  bool SwapHint() {
    const CHintInfoPtr hint = PomeloDB::Ext()->GetHint();
    if (!hint) return false;
    CGrid* a = stage.board->Item(hint->m_point);
    CGrid* b = stage.board->Item(MatchPointHelper::Navigate(hint->m_point, hint->m_direction));
    MatchBlock* first = a != nullptr ? a->Block<MatchBlock>() : nullptr;
    MatchBlock* second = b != nullptr ? b->Block<MatchBlock>() : nullptr;
    if (first == nullptr || second == nullptr) return false;
    Base()->SwapTo(first, second);
    return true;
  }

  // Frames until the decision is pending (the turn's swap proved good).
  int StepUntilPending(int maxFrames = 600) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      stage.runtime.Step(1);
      if (__MODE_::IsPendingResultDecision()) return frame;
    }
    return -1;
  }

  // Settled with no decision step left: the board is still and the LOW_2
  // slot has run.
  int Settle(int maxFrames = 3000) {
    int total = 0;
    for (int round = 0; round < 4; ++round) {
      const int frames = stage.StepUntilSettled(maxFrames);
      if (frames < 0) return -1;
      total += frames;
      if (!__MODE_::IsPendingResultDecision()) break;
    }
    stage.runtime.Step(2);
    return total + 2;
  }

  // Whether the stage has reached its end: the turn modes' clear or fail,
  // the weekly final score, the time score's result.
  bool Decided() const {
    if (MatchWeeklyChallengeMode* weekly = Weekly()) return weekly->IsFinished();
    return views != nullptr && views->successes + views->fails > 0;
  }

  // Plays the hint search's move every turn until the stage decides;
  // false (with the reason) when it never does.
  bool Autoplay(std::string* why, int maxActions = 600) {
    for (int action = 0; action < maxActions && !Decided(); ++action) {
      // A player cannot swap while input is locked (a decision, a shuffle).
      if (__MODE_::IsPendingResultDecision() || __LOGIC_::LockUserInput.IsON() || !SwapHint()) {
        stage.runtime.Step(10);
        continue;
      }
      if (Settle() < 0) {
        *why = "the board did not settle";
        return false;
      }
    }
    for (int frame = 0; frame < 4000 && !Decided(); ++frame) stage.runtime.Step(1);
    if (!Decided()) *why = "no decision";
    return Decided();
  }

  pomelo_stage::CPomeloStage stage;
  CRecordingViews* views = nullptr;

 private:
  static pomelo_stage::Options optionsOf(MatchModeType mode, const std::string& scene, std::uint64_t seed,
                                         std::optional<MatchViewType> view) {
    pomelo_stage::Options options;
    options.scene = scene;
    options.mode = mode;
    options.view = view.value_or(ViewOf(mode));
    options.seed = seed;
    return options;
  }

  bool m_withViews;
};

}  // namespace modes_kit
