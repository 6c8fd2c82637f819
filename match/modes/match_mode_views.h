#pragma once
// What the play modes expect of the stage screens beside them: the four
// views of a view set and the assistant on screen. The modes find them on
// their own object; a stage without one (a headless test, a stage before
// its screens exist) plays on without that presentation.
#include <glm/vec3.hpp>
#include <string>

#include "framework/foundation/delegates.h"
#include "match_engine/board/damage_info.h"
#include "match/logic/match_assist.h"
#include "match_engine/board/grid_unit.h"

class CMatchRegularGoalData;

class IMatchModeViewStart {
 public:
  virtual ~IMatchModeViewStart() = default;
  virtual void PushFinishedStartView(const VoidDelegate<>& callback) = 0;
  virtual void Play() = 0;
};

class IMatchModeViewSuccess {
 public:
  virtual ~IMatchModeViewSuccess() = default;
  virtual void SucceedMatch() = 0;
};

class IMatchModeViewFail {
 public:
  virtual ~IMatchModeViewFail() = default;
  virtual void FailedMatch() = 0;
  virtual void Abort() = 0;
};

class IMatchRegularViewMain {
 public:
  virtual ~IMatchRegularViewMain() = default;
  virtual glm::vec3 GoalPosition() const = 0;
  virtual void UpdateRemainTurn(int count) = 0;
  virtual void UpdateGoalPiece(const CMatchRegularGoalData& goal) = 0;
  virtual void OnReachedGoalProjectile(const CMatchRegularGoalData& goal) = 0;
  virtual void OnBoosterAction() = 0;
  virtual void StartShuffleUI(const VoidDelegate<>& callback) = 0;
  virtual void ShowSkillCut_Airplane() {}
  virtual void ShowSkillCut_Missile() {}
  virtual void ShowSkillCut_Bomb() {}
  virtual void ShowSkillCut_MirrorBall() {}
  virtual void ShowSkillCut_Mix() {}
  virtual void ShowSkillCut_Assist() {}
  // One magic sphere for an assistant skill; false when none was taken.
  virtual bool ConsumeMagicSpheres() = 0;
};

// The weekly HUD adds the score.
class IMatchWeeklyViewMain : public IMatchRegularViewMain {
 public:
  virtual void UpdateScore(const std::string& score) = 0;
};

class IMatchTimeScoreViewMain {
 public:
  virtual ~IMatchTimeScoreViewMain() = default;
  virtual glm::vec3 TouchBombStartPos() const = 0;
  virtual void StartShuffleUI(const VoidDelegate<>& callback) = 0;
  virtual void UpdateRemainTime(float sec) = 0;
  virtual void UpdateScore(int score) = 0;
  virtual void UpdateAssistCountText(int remaining) = 0;
  virtual void OnActivatedAssist() = 0;
  virtual void UpdateFeverCount(int count) = 0;
  virtual void OnDoFever() = 0;
  virtual void ResetFeverCombo() = 0;
  virtual void FeverTimeout() = 0;
  virtual void UpdateComboUI(int combo, int level, const glm::vec3& worldPosition) = 0;
};

