#pragma once
// The in-play view of turn-limited stages: the HUD (stage number, turns
// left, goal counters, options, booster bar), the shuffle notice, the six
// skill cut-ins with the assistant figure and the stage's magic-sphere
// spending. The play mode drives it through `IMatchRegularViewMain`; the
// start, success and fail views of its family read the binders it was
// given. Three twins share one body: regular, witch-world and weekly.
#include <string>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "match/logic/match_stage_rule.h"
#include "match/modes/match_mode_views.h"
#include "match/modes/match_turn_mode.h"
#include "match/modes/weekly_challenge.h"
#include "match/screens/hud/match_stage_clear.h"
#include "match/screens/views/match_regular_binders.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

enum class MatchRegularFamily { BASIC, WITCH, WEEKLY_CHALLENGE };

// What the three twins share; `Self` is the view class (its `Ext`).
class CMatchRegularMainViewCore : public IMatchWeeklyViewMain, public IMatchSceneLightListener {
 public:
  // ---- IMatchRegularViewMain ---------------------------------------------------------------
  glm::vec3 GoalPosition() const override;
  void UpdateRemainTurn(int count) override { updateRemainTurn(count); }
  void UpdateGoalPiece(const CMatchRegularGoalData& goal) override;
  void OnReachedGoalProjectile(const CMatchRegularGoalData& goal) override;
  void OnBoosterAction() override;
  void StartShuffleUI(const VoidDelegate<>& callback) override;
  void ShowSkillCut_Airplane() override;
  void ShowSkillCut_Missile() override;
  void ShowSkillCut_Bomb() override;
  void ShowSkillCut_MirrorBall() override;
  void ShowSkillCut_Mix() override;
  void ShowSkillCut_Assist() override;
  bool ConsumeMagicSpheres() override;
  // Weekly only; the other twins ignore it.
  void UpdateScore(const std::string& score) override;

  // ---- IMatchSceneLightListener -------------------------------------------------------------
  void SetSceneLight(platform::GameObject* lightPanel) override;

  // ---- the meeting with the binders ---------------------------------------------------------
  // Callbacks raised once, after the HUD is filled in the main binder's
  // prepare step; one added after that is never raised.
  void PushOnPrepareUI(const VoidDelegate<>& callback) { m_onPrepareUI += callback; }
  void OnPrepareUI();
  void notifyOnPrepareUI();
  int PrepareCount() const { return m_prepareCount; }

  // ---- own operations -----------------------------------------------------------------------
  platform::RectTransform* LimitPosition() const;
  platform::GameObject* NPCObj() const { return m_npcObj.Get(); }
  platform::SkeletonAnimation* NPCSkeletonUI() const { return m_npcSkeletonUI.Get(); }
  platform::GameObject* SkillCutObj() const { return m_skillCutObj.Get(); }
  // Hands the cut-in figure over (the loaded one, or one a test made).
  void SetSkillCutFigure(platform::GameObject* figure);
  void SetFocus(bool focus);
  // Turns a pre-bought booster into skill blocks (regular and weekly).
  void DoPassiveBooster(PointKind kind, std::vector<CPoint>* outCells);
  void SetupScoreLevels();
  MatchTurnModeBase* Mode() const { return m_mode.Get(); }
  MatchStageClearUI* ClearUI() const { return m_clearUI.Get(); }
  MatchStageRewardUI* RewardUI() const { return m_rewardUI.Get(); }
  void BindClearUI(MatchStageClearUI& ui) { m_clearUI = &ui; }
  void BindRewardUI(MatchStageRewardUI& ui) { m_rewardUI = &ui; }

  bool alreadyTopLevel = false;

  // The address of an NPC figure by its kind's name.
  static std::string NPCPrefabAddress(const std::string& kindName);

 protected:
  explicit CMatchRegularMainViewCore(MatchRegularFamily family) : m_family(family) {}

  // The twin's binder elements, read generically.
  struct HudRefs {
    platform::Text* stageText = nullptr;
    platform::Text* limitText = nullptr;
    const std::vector<platform::Ref<MatchGoalPiece_UICtrl>>* goalPieces = nullptr;
    platform::RectTransform* goalPos = nullptr;
    platform::Animator* shuffleAnimator = nullptr;
    platform::Button* optionBtn = nullptr;
    MatchOption_UICtrl* optionPanel = nullptr;
    MatchBoosterActive_UICtrl* boosterPanel = nullptr;
    platform::GameObject* shufflePanel = nullptr;
    MatchSkillCutCtrl* skillCuts[6] = {};
    // Weekly only.
    platform::Text* scoreText = nullptr;
    const std::vector<platform::Ref<platform::Text>>* scoreLevelTexts = nullptr;
    WeeklyChallengeMatchLevelSliderController* slider = nullptr;
  };
  struct MissionRefs {
    platform::Text* descText = nullptr;
    const std::vector<platform::Ref<MatchGoalPiece_UICtrl>>* goalPieces = nullptr;
  };
  virtual HudRefs hud() const = 0;
  virtual MissionRefs mission() const = 0;
  virtual platform::Component& host() = 0;
  virtual bool isHostDestroyed() const = 0;

  void coreSetup(MatchTurnModeBase* mode);
  void updateRemainTurn(int count);
  void setupGoalPieces(const std::vector<platform::Ref<MatchGoalPiece_UICtrl>>* pieces);

 private:
  void makeNPC(const std::string& npcKey, const std::string& cutInAddress);
  void showSkillCut(int which);
  platform::Routine co_shuffle(VoidDelegate<> callback);

  MatchRegularFamily m_family;
  platform::Ref<MatchTurnModeBase> m_mode;
  platform::Ref<MatchStageClearUI> m_clearUI;
  platform::Ref<MatchStageRewardUI> m_rewardUI;
  platform::Ref<platform::GameObject> m_npcObj;
  platform::Ref<platform::SkeletonAnimation> m_npcSkeletonUI;
  platform::Ref<platform::GameObject> m_skillCutObj;
  platform::Ref<platform::SkeletonAnimation> m_skillCutSkeletonUI;
  platform::Ref<platform::GameObject> m_light;
  VoidDelegate<> m_onPrepareUI;
  int m_prepareCount = 0;
};

template <class Self, class TMainUI, class TMissionUI, class TFailUI, class TResultUI, MatchRegularFamily F>
class CMatchRegularMainView : public OpalSingletonBehaviour<Self>, public CMatchRegularMainViewCore {
 public:
  CMatchRegularMainView() : CMatchRegularMainViewCore(F) {}

  TMainUI* MainUI() const { return m_mainUI.Get(); }
  TMissionUI* MissionUI() const { return m_missionUI.Get(); }
  TFailUI* FailUI() const { return m_failUI.Get(); }
  TResultUI* ResultUI() const { return m_resultUI.Get(); }

  // The main binder: kept. (Screen-space canvases draw over the board
  // without a camera, so there is no camera to hand it.)
  void BindMainUI(TMainUI& ui) { m_mainUI = &ui; }
  void BindMissionUI(TMissionUI& ui) { m_missionUI = &ui; }
  void BindResultUI(TResultUI& ui) { m_resultUI = &ui; }
  void BindStageFailUI(TFailUI& ui) { m_failUI = &ui; }

 protected:
  void setup() override {
    MatchTurnModeBase* mode = nullptr;
    if constexpr (F == MatchRegularFamily::WEEKLY_CHALLENGE) {
      mode = this->GetGameObject().template GetComponent<MatchWeeklyChallengeMode>();
    } else {
      mode = this->GetGameObject().template GetComponent<MatchRegularMode>();
    }
    coreSetup(mode);
  }

  HudRefs hud() const override {
    HudRefs r;
    const TMainUI* ui = m_mainUI.Get();
    if (ui == nullptr) return r;
    r.stageText = ui->m_curStageText.Get();
    r.limitText = ui->m_modeLimitText.Get();
    r.goalPieces = &ui->m_goalPiece;
    r.goalPos = ui->m_goalPos.Get();
    r.shuffleAnimator = ui->m_shuffleAnimator.Get();
    r.optionBtn = ui->m_optionBtn.Get();
    r.optionPanel = ui->m_optionPanel.Get();
    r.boosterPanel = ui->m_boosterPanel.Get();
    r.shufflePanel = ui->m_shufflePanel.Get();
    r.skillCuts[0] = ui->m_skillCut_Airplane.Get();
    r.skillCuts[1] = ui->m_skillCut_Missile.Get();
    r.skillCuts[2] = ui->m_skillCut_Bomb.Get();
    r.skillCuts[3] = ui->m_skillCut_MirrorBall.Get();
    r.skillCuts[4] = ui->m_skillCut_Mix.Get();
    r.skillCuts[5] = ui->m_skillCut_Assist.Get();
    if constexpr (F == MatchRegularFamily::WEEKLY_CHALLENGE) {
      r.scoreText = ui->m_scoreText.Get();
      r.scoreLevelTexts = &ui->m_scoreLevelValueText;
      r.slider = ui->sliderController.Get();
    }
    return r;
  }
  MissionRefs mission() const override {
    MissionRefs r;
    if (const TMissionUI* ui = m_missionUI.Get()) {
      r.descText = ui->m_descText.Get();
      r.goalPieces = &ui->m_goalPiece;
    }
    return r;
  }
  platform::Component& host() override { return *this; }
  bool isHostDestroyed() const override { return this->IsDestroyed(); }
  // A cut-in whose routine went with this view must not block the cut-ins
  // of the next stage.
  void onDestroy() override { MatchSkillCutCtrl::__ResetPlaying(); }

 private:
  platform::Ref<TMainUI> m_mainUI;
  platform::Ref<TMissionUI> m_missionUI;
  platform::Ref<TFailUI> m_failUI;
  platform::Ref<TResultUI> m_resultUI;
};

class MatchRegularView_Basic_Main final
    : public CMatchRegularMainView<MatchRegularView_Basic_Main, MatchRegular_MainUI_Basic, MatchRegular_MissionUI_Basic,
                                   MatchRegular_StageFailUI_Basic, MatchRegular_ResultUI_Basic,
                                   MatchRegularFamily::BASIC> {};

class MatchRegularView_Witch_Main final
    : public CMatchRegularMainView<MatchRegularView_Witch_Main, MatchRegular_MainUI_Witch, MatchRegular_MissionUI_Witch,
                                   MatchRegular_StageFailUI_Witch, MatchRegular_ResultUI_Witch,
                                   MatchRegularFamily::WITCH> {};

class MatchRegularView_WeeklyChallenge_Main final
    : public CMatchRegularMainView<MatchRegularView_WeeklyChallenge_Main, MatchRegular_MainUI_WeeklyChallenge,
                                   MatchRegular_MissionUI_WeeklyChallenge, MatchRegular_StageFailUI_WeeklyChallenge,
                                   MatchRegular_ResultUI_WeeklyChallenge, MatchRegularFamily::WEEKLY_CHALLENGE> {};

// The main view of the running stage's view type (BASIC, WITCH,
// WEEKLY_CHALLENGE); none, with a not-implemented error, for any other.
CMatchRegularMainViewCore* MainViewOfViewType(const char* caller);
