#pragma once
// The weekly challenge's score slider and its four medals: the slider
// fills toward the top level and each medal lights, through its animator,
// when the score reaches its level. The thresholds are read from the level
// labels of the weekly HUD, lowest first.
#include <string>

#include <glm/vec4.hpp>

#include "platform/anim/animator.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"

class MatchRegularView_WeeklyChallenge_Main;

class WeeklyChallengeMatchLevelSliderView : public platform::Component {
 public:
  // A filled image stands for the slider: its fill amount is the value.
  platform::Ref<platform::Image> scoreSlider;
  platform::Ref<platform::Image> level1Medal;
  platform::Ref<platform::Image> level2Medal;
  platform::Ref<platform::Image> level3Medal;
  platform::Ref<platform::Image> level4Medal;
  platform::Ref<platform::Animator> level1Animator;
  platform::Ref<platform::Animator> level2Animator;
  platform::Ref<platform::Animator> level3Animator;
  platform::Ref<platform::Animator> level4Animator;
  glm::vec4 grayColor{0.5f, 0.5f, 0.5f, 1.0f};
  FIELDS(scoreSlider, level1Medal, level2Medal, level3Medal, level4Medal, level1Animator, level2Animator,
         level3Animator, level4Animator, grayColor)

  std::string triggerName = "isReach";

  void SetAllMedalDisable();
  void SetMedalStatus(int score);
  void SetSliderValue(float value);
  platform::Image* Medal(int level) const;
  platform::Animator* LevelAnimator(int level) const;
};

class WeeklyChallengeMatchLevelSliderController : public platform::Component {
 public:
  platform::Ref<WeeklyChallengeMatchLevelSliderView> view;
  FIELDS(view)

  void OnEnable() override;
  void Initial();
  void SetValue(int score);
  void SetSlider(int score);

 private:
  bool m_initialised = false;
};

// Threshold i (1..4) from the weekly HUD's level labels; 0 when missing or
// not a number.
int WeeklyLevelThreshold(int level);
