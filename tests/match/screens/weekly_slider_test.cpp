// The weekly challenge's score slider and medals, driven through the weekly
// main view's score updates over the week's score levels.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match/screens/hud/weekly_level_slider.h"
#include "tests/match/screens/screens_kit.h"
#include "tests/support/log_recorder.h"

using screens_kit::CScreenStage;

namespace {

// A medal animator whose trigger sends it to "Reach" from any state.
platform::AnimatorController MedalController() {
  platform::AnimatorController c;
  c.parameters = {{"isReach", platform::AnimatorParameterType::Trigger}};
  platform::AnimatorLayer base;
  base.name = "Base";
  base.defaultState = "Gray";
  base.states = {{"Gray", "", "", 1.0f, 1.0f, true}, {"Reach", "", "", 10.0f}};
  base.transitions = {{"", "Reach", {{"isReach", platform::AnimatorConditionMode::If}}}};
  c.layers = {base};
  return c;
}

struct CWeeklyHud {
  CWeeklyHud(CScreenStage& s, const std::string& levels)
      : main(s.Element<MatchRegular_MainUI_WeeklyChallenge>("MainUI")),
        sliderObject(s.World().CreateInactiveObject("Slider")),
        slider(s.World().AddComponent<WeeklyChallengeMatchLevelSliderView>(sliderObject)),
        controller(s.World().AddComponent<WeeklyChallengeMatchLevelSliderController>(sliderObject)) {
    // Its fields are in place before the slider first wakes, as a scene has them.
    s.World().SetParent(sliderObject, &main.GetGameObject(), false);
    PomeloGame::MyWeeklyChallengeInfo().scoreLevels = levels;
    main.m_scoreText = &s.Element<platform::Text>("Score", &main.GetGameObject());
    for (int i = 0; i < 4; ++i) main.m_scoreLevelValueText.emplace_back(&s.Element<platform::Text>("Level"));
    main.sliderController = &controller;
    controller.view = &slider;
    slider.scoreSlider = &s.Element<platform::Image>("Fill", &slider.GetGameObject());
    for (int level = 1; level <= 4; ++level) {
      auto& medal = s.Element<platform::Image>("Medal", &slider.GetGameObject());
      auto& animator = s.World().AddComponent<platform::Animator>(medal.GetGameObject());
      animator.SetController(MedalController());
      *MedalField(level) = &medal;
      *AnimatorField(level) = &animator;
    }
    s.World().SetActive(sliderObject, true);
    s.RunAutoSteps({&main});
  }

  platform::Ref<platform::Image>* MedalField(int level) {
    platform::Ref<platform::Image>* fields[] = {&slider.level1Medal, &slider.level2Medal, &slider.level3Medal,
                                                &slider.level4Medal};
    return fields[level - 1];
  }
  platform::Ref<platform::Animator>* AnimatorField(int level) {
    platform::Ref<platform::Animator>* fields[] = {&slider.level1Animator, &slider.level2Animator,
                                                   &slider.level3Animator, &slider.level4Animator};
    return fields[level - 1];
  }

  // The levels whose trigger fired on one score change, the animators
  // sent back to gray first so that a repeated trigger shows.
  std::set<int> Fired(const std::string& score) {
    for (int level = 1; level <= 4; ++level) (*AnimatorField(level))->Play("Gray");
    MatchRegularView_WeeklyChallenge_Main::Ext()->UpdateScore(score);
    std::set<int> fired;
    for (int level = 1; level <= 4; ++level) {
      platform::Animator& animator = *AnimatorField(level)->Get();
      animator.Advance(0.01f);
      if (animator.GetCurrentAnimatorStateInfo(0).IsName("Reach")) fired.insert(level);
    }
    return fired;
  }
  float Fill() const { return slider.scoreSlider->FillAmount(); }

  MatchRegular_MainUI_WeeklyChallenge& main;
  platform::GameObject& sliderObject;
  WeeklyChallengeMatchLevelSliderView& slider;
  WeeklyChallengeMatchLevelSliderController& controller;
};

CScreenStage WeeklyScreens() {
  return CScreenStage(modes_kit::WeeklyStage(20, {modes_kit::GoalOf(3, 1, {0})}), MatchViewType::WEEKLY_CHALLENGE);
}

TEST(WeeklySlider, MedalsLightFromTheHighestLevelReachedAndTheTopLevelIsHandledOnce) {
  CScreenStage s = WeeklyScreens();
  ASSERT_TRUE(s.LoadStage());
  CWeeklyHud hud(s, "100:200:300:400");
  ASSERT_NE(MatchRegularView_WeeklyChallenge_Main::Ext(), nullptr);
  EXPECT_EQ(hud.main.m_scoreLevelValueText[2]->GetText(), "300");
  EXPECT_FLOAT_EQ(hud.Fill(), 0.0f);
  for (int level = 1; level <= 4; ++level) {
    EXPECT_EQ((*hud.MedalField(level))->Color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "medal " << level << " gray";
  }

  const glm::vec4 white(1.0f);
  const struct Step {
    const char* score;
    int whiten;  // the medal the reached animation has turned white first (0: none)
    std::set<int> fired;
    float fill;
  } steps[] = {
      {"50", 0, {}, 0.125f},
      {"350", 0, {3, 2, 1}, 0.875f},        // a jump past two levels lights the three at once
      {"360", 0, {3, 2, 1}, 0.9f},          // not white yet: the same level fires again
      {"370", 3, {}, 0.925f},               // white: the level is done
      {"400", 0, {4, 3, 2, 1}, 1.0f},       // a score equal to a threshold reaches it
      {"900", 0, {}, 1.0f},                 // after the top level only the slider moves
  };
  for (const Step& step : steps) {
    if (step.whiten != 0) (*hud.MedalField(step.whiten))->SetColor(white);
    EXPECT_EQ(hud.Fired(step.score), step.fired) << "score " << step.score;
    EXPECT_FLOAT_EQ(hud.Fill(), step.fill) << "score " << step.score;
    EXPECT_EQ(hud.main.m_scoreText->GetText(), step.score);
  }
  EXPECT_TRUE(MatchRegularView_WeeklyChallenge_Main::Ext()->alreadyTopLevel);
}

TEST(WeeklySlider, AnUnreadableTopLevelLeavesTheSliderEmptyAndSaysSo) {
  CScreenStage s = WeeklyScreens();
  ASSERT_TRUE(s.LoadStage());
  LogRecorder log;
  CWeeklyHud hud(s, "100:200:300:lots");
  EXPECT_EQ(hud.Fired("250"), (std::set<int>{2, 1}));
  EXPECT_FLOAT_EQ(hud.Fill(), 0.0f) << "no top level: nothing to divide by";
  EXPECT_TRUE(log.Contains("\"lots\"")) << "the unreadable level is named in the log";
}

}  // namespace
