/*
 * Four components that hold scene references and a few tuning numbers for the code that plays
 * them. The main view keeps a handle to each of the four and reads their public members directly.
 * It tests a reference before using it, so an unassigned element mostly just drops its own effect.
 * The success and fail views do not keep their popup themselves: they ask the main view for it
 * each time, and do nothing with it when it was never bound.
 */
#pragma once
// The favour-mission interface scene's binders: the HUD of a timed score
// run (clock, time bars, assist counter, fever gauge, combo templates, the
// start-effect cut scene), the mission banner, the result popup and the
// fail popup. Each hands itself to the favour-mission main view in its
// set-up step; the HUD binder's prepare step tells the view the interface
// is complete.
#include <vector>

#include "framework/app/spawn/opal_auto_component.h"
#include "match/logic/match_combo_control.h"
#include "match/screens/hud/match_option_panel.h"
#include "match/screens/hud/match_skill_cut.h"
#include "match/screens/views/match_regular_binders.h"
#include "platform/anim/animator.h"
#include "platform/anim/playable_director.h"
#include "platform/audio/audio.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

// A panel shown while its timeline plays.
struct CDirectorData {
  // For the time-out warning the view activates the panel before it plays the director, and stops
  // the director before it hides the panel.
  platform::Ref<platform::GameObject> m_panel;
  platform::Ref<platform::PlayableDirector> m_director;
  FIELDS(m_panel, m_director)
};

class MatchTimeScore_MainUI_FM : public OpalAutoComponent {
 public:
  MatchTimeScore_MainUI_FM() : OpalAutoComponent(true) {}
  platform::Ref<platform::Canvas> m_canvas;
  platform::Ref<platform::PlayableDirector> m_startPD;
  platform::Ref<platform::Text> m_remainMinText;
  platform::Ref<platform::Text> m_remainSecText;
  platform::Ref<platform::Text> m_remainMSText;
  // Filled with remaining time over base time: 45 seconds left of a 60 second stage gives 0.75.
  platform::Ref<platform::Image> m_remainProgess;
  // Takes the time beyond the base: 75 seconds on a 60 second stage gives 0.25 here. It is emptied
  // once the time is back within the base.
  platform::Ref<platform::Image> m_remainProgessOver;
  // A point on screen. Only the x and z of its world position place the avatar; the height is a
  // constant in the view.
  platform::Ref<platform::RectTransform> m_playerPos;
  platform::Ref<platform::Text> m_assistGoalText;
  platform::Ref<platform::RectTransform> m_assistProjectilPos;
  platform::Ref<platform::PlayableDirector> m_chargePD;
  platform::Ref<platform::PlayableDirector> m_actionStartPD;
  platform::Ref<platform::PlayableDirector> m_actionLoopPD;
  platform::Ref<platform::PlayableDirector> m_actionEndPD;
  // Entry 0 belongs to fever count 1. Segments stay lit as the count grows, until the gauge is
  // reset.
  std::vector<platform::Ref<platform::GameObject>> m_feverLevelObj;
  // Marks the newest segment. A reset walks both lists by the length of m_feverLevelObj, so keep
  // the two lists equally long.
  std::vector<platform::Ref<platform::GameObject>> m_feverFocusLevelObj;
  platform::Ref<platform::PlayableDirector> m_doFeverPD;
  platform::Ref<platform::PlayableDirector> m_feverTimeOutPD;
  // Its controller needs a state called "Ani_Shuffle": the view plays it by that name and waits
  // for it to end.
  platform::Ref<platform::Animator> m_shuffleAnimator;
  platform::Ref<platform::GameObject> m_shufflePanel;
  platform::Ref<platform::GameObject> m_resumePanel;
  platform::Ref<platform::PlayableDirector> m_resumePD;
  // The order matters: entry 0 serves a first combo at level 0, and entry level + 1 serves the
  // others.
  std::vector<platform::Ref<MatchMatchingCombo_UICtrl>> m_comboPrefab;
  platform::Ref<platform::Button> m_optionBtn;
  platform::Ref<MatchOption_UICtrl> m_optionPanel;
  std::vector<platform::Ref<platform::GameObject>> m_boosterTime;
  std::vector<platform::Ref<platform::GameObject>> m_boosterTouchBomb;
  std::vector<platform::Ref<platform::GameObject>> m_boosterFever;
  platform::Ref<platform::RectTransform> m_targetTimePos;
  platform::Ref<platform::RectTransform> m_targetTouchBombPos;
  platform::Ref<platform::RectTransform> m_targetFeverPos;
  float m_projectileLength = 1.0f;
  float m_projectileEndDelay = 0.2f;
  CDirectorData m_cutsceneBooster;
  platform::Ref<platform::AudioClip> m_bgmClip;
  CDirectorData m_timeoutWarning;
  FIELDS(m_canvas, m_startPD, m_remainMinText, m_remainSecText, m_remainMSText, m_remainProgess, m_remainProgessOver,
         m_playerPos, m_assistGoalText, m_assistProjectilPos, m_chargePD, m_actionStartPD, m_actionLoopPD,
         m_actionEndPD, m_feverLevelObj, m_feverFocusLevelObj, m_doFeverPD, m_feverTimeOutPD, m_shuffleAnimator,
         m_shufflePanel, m_resumePanel, m_resumePD, m_comboPrefab, m_optionBtn, m_optionPanel, m_boosterTime,
         m_boosterTouchBomb, m_boosterFever, m_targetTimePos, m_targetTouchBombPos, m_targetFeverPos,
         m_projectileLength, m_projectileEndDelay, m_cutsceneBooster, m_bgmClip, m_timeoutWarning)

  platform::Ref<platform::Animator> m_animator;

 protected:
  void initialize() override;
  void setup() override;
  void prepare() override;
};

class MatchTimeScore_MissionUI_FM : public OpalAutoComponent {
 public:
  platform::Ref<platform::Text> m_timeText;
  FIELDS(m_timeText)

 protected:
  void setup() override;
};

class MatchTimeScore_ResultUI_FM : public OpalAutoComponent {
 public:
  platform::Ref<platform::Text> m_scoreText;
  // Hidden while the popup opens and the rewards are shown, so the player cannot leave early.
  CTouchCloseUI m_closeUI;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  float m_resultDelay = 0.2f;
  platform::Ref<platform::RectTransform> m_skeletonRoot;
  platform::Ref<MatchSkeletonUICtrl> m_skeletonUI;
  platform::Ref<platform::Text> m_npcNameText;
  platform::Ref<platform::GameObject> m_topScoreObj;
  FIELDS(m_scoreText, m_closeUI, m_openPD, m_closePD, m_resultDelay, m_skeletonRoot, m_skeletonUI, m_npcNameText,
         m_topScoreObj)

  platform::Ref<platform::CanvasGroup> m_canvasGroup;

 protected:
  void initialize() override;
  void setup() override;
};

class MatchTimeScore_StageFailUI_FM : public OpalAutoComponent {
 public:
  // A click here first reports the failed stage; the popup closes only after that report succeeds.
  platform::Ref<platform::Button> m_BGBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_BGBtn, m_openPD, m_closePD)

  platform::Ref<platform::CanvasGroup> m_canvasGroup;

 protected:
  void initialize() override;
  void setup() override;
};
