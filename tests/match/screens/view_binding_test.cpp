// How a stage's views and the interface binders meet: which views the
// stage gets, the order of registration and the prepare callbacks.
#include <gtest/gtest.h>

#include "tests/match/kit/match_mode_stubs.h"
#include "tests/match/screens/screens_kit.h"
#include "tests/support/log_recorder.h"

using screens_kit::CScreenStage;

namespace {

// Each round builds its own stage, which is destroyed at the end of the loop body, so the views
// found in one round belong to that round's view type.
TEST(ViewBinding, EachTurnLimitedViewTypeGetsItsFourViewsAndTheModeFindsThem) {
  struct Case {
    MatchViewType view;
    bool weekly;
  } cases[] = {{MatchViewType::BASIC, false}, {MatchViewType::WITCH, false}, {MatchViewType::WEEKLY_CHALLENGE, true}};
  for (const Case& c : cases) {
    // The weekly view type runs over weekly stage data and the two regular types over regular
    // data, so the flag and the view type in a row have to agree.
    CScreenStage s(c.weekly ? modes_kit::WeeklyStage(20, {modes_kit::GoalOf(3, 1, {0})})
                            : modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})}),
                   c.view);
    ASSERT_TRUE(s.LoadStage());
    platform::GameObject& logic = s.play.stage.logic->GetGameObject();
    EXPECT_NE(logic.GetComponent<IMatchModeViewStart>(), nullptr);
    EXPECT_NE(logic.GetComponent<IMatchRegularViewMain>(), nullptr);
    EXPECT_NE(logic.GetComponent<IMatchModeViewSuccess>(), nullptr);
    EXPECT_NE(logic.GetComponent<IMatchModeViewFail>(), nullptr);
    EXPECT_EQ(logic.GetComponent<MatchViewStub>(), nullptr) << "no stand-in view is left";
    // The cast goes sideways from one interface of the component to another, which works at run
    // time without the two being related by inheritance. The listener the logic holds is expected
    // to be the main view's own component.
    EXPECT_EQ(PomeloLogic::LightListener(), dynamic_cast<IMatchSceneLightListener*>(
                                                logic.GetComponent<IMatchRegularViewMain>()));
    // Ext() is asked on the concrete class of the case. The default branch stands for the weekly
    // type, the one value in the table without its own label.
    switch (c.view) {
      case MatchViewType::BASIC: EXPECT_NE(MatchRegularView_Basic_Main::Ext(), nullptr); break;
      case MatchViewType::WITCH: EXPECT_NE(MatchRegularView_Witch_Main::Ext(), nullptr); break;
      default: EXPECT_NE(MatchRegularView_WeeklyChallenge_Main::Ext(), nullptr); break;
    }
  }
}

// The binders of a regular interface scene, made in code.
struct CBasicInterface {
  // The binders are references, so they are bound in the initialiser list, in the order the
  // members are declared. The texts and goal pieces follow in the body because the texts are
  // parented under the finished main binder.
  explicit CBasicInterface(CScreenStage& s)
      : main(s.Element<MatchRegular_MainUI_Basic>("MainUI")),
        mission(s.Element<MatchRegular_MissionUI_Basic>("MissionUI")),
        fail(s.Element<MatchRegular_StageFailUI_Basic>("FailUI")),
        result(s.Element<MatchRegular_ResultUI_Basic>("ResultUI")),
        clear(s.Element<MatchStageClearUI>("ClearUI")),
        reward(s.Element<MatchStageRewardUI>("RewardUI")) {
    // These fields have to be set before the auto steps run, since the prepare step writes the
    // stage number, the turn limit and the goals into them.
    main.m_curStageText = &s.Element<platform::Text>("Stage", &main.GetGameObject());
    main.m_modeLimitText = &s.Element<platform::Text>("Turns", &main.GetGameObject());
    main.m_goalPiece = s.GoalPieces(4, "HudGoal");
    mission.m_goalPiece = s.GoalPieces(4, "IntroGoal");
  }
  // The main binder is in the list handed to RunAutoSteps because the prepare callbacks wait for
  // it; the test with the mission binder alone shows what happens without it.
  std::vector<OpalAutoComponent*> Autos() { return {&main, &mission, &fail, &result, &clear, &reward}; }

  // The struct stores references and owns none of the binders.
  MatchRegular_MainUI_Basic& main;
  MatchRegular_MissionUI_Basic& mission;
  MatchRegular_StageFailUI_Basic& fail;
  MatchRegular_ResultUI_Basic& result;
  MatchStageClearUI& clear;
  MatchStageRewardUI& reward;
};

// The stage is loaded first, then the interface is built and its auto steps run, and by then both
// the registration and the prepare step must be complete.
TEST(ViewBinding, EveryBinderRegistersAndThePrepareStepFillsTheHudThenRaisesTheCallbacksOnce) {
  // The amounts 30, 20 and 10 differ, so a text on a goal piece tells which goal filled it. Three
  // goals on four pieces leave the last one unused.
  CScreenStage s(modes_kit::RegularStage(
      20, {modes_kit::GoalOf(30, 1, {0}), modes_kit::GoalOf(20, 1, {1}), modes_kit::GoalOf(10, 1, {2})}));
  // The user is set before the stage loads, so the stage number is in place when the prepare step
  // reads it.
  CMyUserInfo user;
  user.CurrentMatchStage = 5;
  s.game->SetMyUserInfo(user);
  ASSERT_TRUE(s.LoadStage());
  CBasicInterface ui(s);
  LogRecorder log;
  s.RunAutoSteps(ui.Autos());

  MatchRegularView_Basic_Main* view = MatchRegularView_Basic_Main::Ext();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->MainUI(), &ui.main);
  EXPECT_EQ(view->MissionUI(), &ui.mission);
  EXPECT_EQ(view->FailUI(), &ui.fail);
  EXPECT_EQ(view->ResultUI(), &ui.result);
  EXPECT_EQ(view->ClearUI(), &ui.clear);
  EXPECT_EQ(view->RewardUI(), &ui.reward);

  // The HUD counts stages from one while the user's field counts from zero: a stored 5 is shown as
  // 6.
  EXPECT_EQ(ui.main.m_curStageText->GetText(), "6");
  EXPECT_EQ(ui.main.m_modeLimitText->GetText(), "20");
  for (const auto* pieces : {&ui.main.m_goalPiece, &ui.mission.m_goalPiece}) {
    EXPECT_EQ((*pieces)[0]->m_Text->GetText(), "30");
    EXPECT_EQ((*pieces)[2]->m_Text->GetText(), "10");
    EXPECT_TRUE((*pieces)[2]->GetGameObject().ActiveSelf());
    EXPECT_FALSE((*pieces)[3]->GetGameObject().ActiveSelf()) << "a fourth piece for three goals is hidden";
  }

  auto* success = s.play.stage.logic->GetGameObject().GetComponent<MatchRegularView_Basic_Success>();
  auto* fail = s.play.stage.logic->GetGameObject().GetComponent<MatchRegularView_Basic_Fail>();
  EXPECT_EQ(success->PreparedCount(), 1);
  EXPECT_EQ(fail->PreparedCount(), 1);
  // The auto steps have already raised the callbacks, so this direct second call must leave both
  // counters at 1.
  view->notifyOnPrepareUI();
  EXPECT_EQ(success->PreparedCount(), 1) << "the callbacks are raised once per stage load";
  EXPECT_EQ(log.Count("instance is NULL"), 0);
}

// Only the mission binder registers here. The view accepts it, as the last check shows, but the
// prepare step stays held back while the main binder is missing.
TEST(ViewBinding, WithoutAMainBinderNoPrepareCallbackRuns) {
  CScreenStage s(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})}));
  ASSERT_TRUE(s.LoadStage());
  auto& mission = s.Element<MatchRegular_MissionUI_Basic>("MissionUI");
  s.RunAutoSteps({&mission});
  // Two further frames give a late prepare step the chance to run, so the zero below is not just a
  // matter of looking too early.
  s.play.stage.runtime.Step(2);
  auto* success = s.play.stage.logic->GetGameObject().GetComponent<MatchRegularView_Basic_Success>();
  EXPECT_EQ(success->PreparedCount(), 0);
  EXPECT_EQ(MatchRegularView_Basic_Main::Ext()->MissionUI(), &mission);
}

// The clear and reward widgets are the same classes in the three view types, so they have to find
// the running main view through its shared core class. The basic view alone keeps the stars.
TEST(ViewBinding, TheSharedWidgetsBindToTheMainViewOfTheRunningViewType) {
  struct Case {
    MatchViewType view;
    bool starsShown;
  } cases[] = {{MatchViewType::BASIC, true}, {MatchViewType::WITCH, false}, {MatchViewType::WEEKLY_CHALLENGE, false}};
  for (const Case& c : cases) {
    CScreenStage s(c.view == MatchViewType::WEEKLY_CHALLENGE ? modes_kit::WeeklyStage(20, {modes_kit::GoalOf(3, 1, {0})})
                                                             : modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})}),
                   c.view);
    ASSERT_TRUE(s.LoadStage());
    auto& clear = s.Element<MatchStageClearUI>("ClearUI");
    // The stars object has to be assigned before the auto steps, during which the widget binds and
    // settles whether it stays active.
    clear.m_starObjs = &s.World().CreateObject("Stars");
    auto& reward = s.Element<MatchStageRewardUI>("RewardUI");
    s.RunAutoSteps({&clear, &reward});
    CMatchRegularMainViewCore* main = MainViewOfViewType("test");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ClearUI(), &clear);
    EXPECT_EQ(main->RewardUI(), &reward);
    EXPECT_EQ(clear.m_starObjs->ActiveSelf(), c.starsShown);
  }
}

}  // namespace
