// The stage's opening over the shipped stage with the real start view: the
// mission intro's timelines, the boosters bought before the stage in their
// order behind the balloon, the turtle costume's count-up, the tutorial
// path and the one notification to the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/logic/match_assist.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_db.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/engine_state.h"
#include "tests/match/screens/screens_kit.h"

using screens_kit::CScreenStage;

namespace {

using Events = std::vector<std::string>;

// An assistant that enters at once, throws from (1, 0, 2) and says what it
// was asked to play.
class CFakeAssist final : public platform::Component, public IMatchAssist {
 public:
  MatchAssistantSkin skin = MatchAssistantSkin::DEFAULT;
  Events* events = nullptr;

  MatchAssistantSkin Skin() const override { return skin; }
  // Calls the callback at once and ends without waiting a frame, so the assistant's entry adds no
  // time of its own to the opening.
  platform::Routine Appear(VoidDelegate<glm::vec3> onStartShaftShifting) override {
    // The event list is optional; tests that only care about the skin pass null.
    if (events != nullptr) events->push_back("appear");
    if (onStartShaftShifting) onStartShaftShifting({1.0f, 0.0f, 2.0f});
    co_return;
  }
  void CalculateAssistGoal(MatchBrokenType, const CDamageInfoPtr&) override {}
  void PlayUseSkill() override {}
  void PlayFail() override {}
  void PlayRetry() override {}
  void PlayThink() override {}
  void PlayIdle() override {}
  void PlayBreakCombo(MatchBreakComboType) override {}
  void PlaySuccess() override {}
  void PlayHello() override {
    if (events != nullptr) events->push_back("hello");
  }
};

// A tutorial whose start-match step plays when the test says so.
class CFakeTutorial final : public IMatchStartTutorial {
 public:
  explicit CFakeTutorial(bool plays) : m_plays(plays) {}
  // Keeps the raw pointer without owning it. Tests call the stored listener themselves to act out
  // a tutorial that plays or closes.
  void AddListener(IMatchStartTutorialListener* listener) override { listeners.push_back(listener); }
  // Removing a listener that is not in the list does nothing. An empty list is how the tests see
  // that the start view has stopped listening.
  void RemoveListener(IMatchStartTutorialListener* listener) override { std::erase(listeners, listener); }
  // Counts each time it is asked, also when the answer is no, so a test can tell "asked and
  // refused" from "never asked".
  bool PlayStartMatch() override {
    ++plays;
    return m_plays;
  }
  std::vector<IMatchStartTutorialListener*> listeners;
  int plays = 0;

 private:
  bool m_plays;
};

// The stage with the HUD and the intro the opening drives, made in code;
// every timeline lasts 0.2 s.
template <class MainUI, class MissionUI>
struct COpening {
  // The user info must be in place before the opening runs, as it decides whether the mystery box
  // timeline plays.
  COpening(CScreenStage& s, bool mysteryBox) : stage(s) {
    CMyUserInfo user;
    user.MysteryBox = mysteryBox;
    s.game->SetMyUserInfo(user);
  }

  // The short fixed length keeps the tests quick while still spanning several frames, so that a
  // per-frame check can catch a timeline as it plays.
  platform::PlayableDirector* Director(const std::string& name) {
    auto& pd = stage.Element<platform::PlayableDirector>(name);
    pd.m_duration = 0.2;
    return &pd;
  }

  // Right after the stage scene, before the board settles: the binders
  // register and prepare as the interface scene's auto control runs them.
  void Bind() {
    // Elements are made and wired first and the auto steps run last, because the binders work on
    // the references set here.
    hud = &stage.Element<MainUI>("MainUI");
    hud->m_curStageText = &stage.Element<platform::Text>("Stage", &hud->GetGameObject());
    hud->m_modeLimitText = &stage.Element<platform::Text>("Turns", &hud->GetGameObject());
    hud->m_showPD = Director("ShowPD");
    hud->m_addTurnPD = Director("AddTurnPD");
    auto& balloon = stage.Element<MatchBoosterBalloon_UICtrl>("Balloon");
    balloon.m_img = &stage.Element<platform::Image>("Icon", &balloon.GetGameObject());
    balloon.m_director = Director("BalloonPD");
    // The balloon, the airplane panel and the intro start hidden, so if one is seen active later,
    // the opening has shown it.
    balloon.GetGameObject().SetActive(false);
    hud->m_boosterBalloonUI = &balloon;
    hud->m_cutsceneBoosterAirplane.m_panel = &stage.World().CreateObject("AirplaneCut");
    hud->m_cutsceneBoosterAirplane.m_panel->SetActive(false);
    hud->m_cutsceneBoosterAirplane.m_director = Director("AirplanePD");
    mission = &stage.Element<MissionUI>("MissionUI");
    mission->m_startPD = Director("IntroStartPD");
    // The witch intro has only a start timeline. The check on the member's name is made at compile
    // time, so one template serves all three interfaces.
    if constexpr (requires { mission->m_endPD; }) {
      mission->m_endPD = Director("IntroEndPD");
      mission->m_mysteryBoxPD = Director("IntroBoxPD");
    }
    mission->GetGameObject().SetActive(false);
    stage.RunAutoSteps({hud, mission});
  }

  CScreenStage& stage;
  MainUI* hud = nullptr;
  MissionUI* mission = nullptr;
};

using CBasicOpening = COpening<MatchRegular_MainUI_Basic, MatchRegular_MissionUI_Basic>;

CMatchStageDataPtr Regular(int turns) { return modes_kit::RegularStage(turns, {modes_kit::GoalOf(999, 1, {0})}); }

// The assistant of the stage's scene gives way to the fake one.
CFakeAssist& FakeAssist(CScreenStage& s, MatchAssistantSkin skin, Events* events) {
  platform::GameObject& logic = s.play.stage.logic->GetGameObject();
  for (platform::Component* c : logic.Components()) {
    // Removed at once and not at the end of the frame, so that the fake added below is the only
    // assistant on the object when the opening looks for one.
    if (dynamic_cast<IMatchAssist*>(c) != nullptr) s.World().DestroyImmediate(*c);
  }
  auto& fake = s.World().AddComponent<CFakeAssist>(logic);
  fake.skin = skin;
  fake.events = events;
  return fake;
}

// Counts of the skill blocks on the board. Text gives a short form for event lists: one mirror
// ball, one bomb and one missile read "m1 b1 x1".
struct SkillCount {
  int mirrorBalls = 0, bombs = 0, missiles = 0;
  std::string Text() const {
    return "m" + std::to_string(mirrorBalls) + " b" + std::to_string(bombs) + " x" + std::to_string(missiles);
  }
};

SkillCount CountSkills(CScreenStage& s) {
  SkillCount n;
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      const MatchSkill* skill = s.play.stage.board->Item(row, col)->Block<MatchSkill>();
      // A cell whose block is not a skill gives null and is skipped.
      if (skill == nullptr) continue;
      const auto type = static_cast<MatchSkillType>(skill->UnitType());
      n.mirrorBalls += type == MatchSkillType::MIRROR_BALL ? 1 : 0;
      n.bombs += type == MatchSkillType::BOMB ? 1 : 0;
      // Horizontal and vertical missiles share one count, so the expected text does not depend on
      // which way the placed missile points.
      n.missiles += type == MatchSkillType::H_MISSILE || type == MatchSkillType::V_MISSILE ? 1 : 0;
    }
  }
  return n;
}

// The start view sits on the same object as the stage logic. It is looked up on each call and may
// be null, which one test asserts against before using it.
CMatchRegularStartViewCore* StartView(CScreenStage& s) {
  return s.play.stage.logic->GetGameObject().GetComponent<CMatchRegularStartViewCore>();
}

// Steps frames, calling `each` after every one, until `done` or `frames`.
bool StepUntil(CScreenStage& s, const std::function<bool()>& done, const std::function<void()>& each = {},
               int frames = 3000) {
  // The observer runs after each step and before the condition is tested again, so it also sees
  // the frame in which the condition becomes true.
  for (int i = 0; i < frames && !done(); ++i) {
    s.play.stage.runtime.Step(1);
    if (each) each();
  }
  return done();
}

// The booster bits, the installed tutorial and the turtle's extra turns are global. They are put
// back after each test, so that one test's opening does not change the next.
class StartViewTest : public ::testing::Test {
 protected:
  void SetUp() override { MatchGame::SetBoosterPassive(0); }
  void TearDown() override {
    IMatchStartTutorial::Set(nullptr);
    MatchGame::SetBoosterPassive(0);
    MatchGame::AssistTurtleTurn = 3;
  }
};

TEST_F(StartViewTest, TheMissionIntroPlaysItsTimelinesInTurnBeforeTheStageStarts) {
  // The mystery box timeline needs both the basic view and a player who has the box. The weekly
  // view skips it even with the box.
  struct Case {
    MatchViewType view;
    bool mysteryBox;
    int boxPlays;
  } cases[] = {{MatchViewType::BASIC, true, 1}, {MatchViewType::BASIC, false, 0},
               {MatchViewType::WEEKLY_CHALLENGE, true, 0}};
  for (const Case& c : cases) {
    const bool weekly = c.view == MatchViewType::WEEKLY_CHALLENGE;
    CScreenStage s(weekly ? modes_kit::WeeklyStage(20, {modes_kit::GoalOf(999, 1, {0})}) : Regular(20), c.view);
    ASSERT_TRUE(s.LoadStage());
    // The opening helper lives only inside its branch, but the elements belong to the stage, so
    // these pointers stay usable after the helper is gone.
    platform::PlayableDirector *start = nullptr, *box = nullptr, *end = nullptr;
    platform::GameObject* intro = nullptr;
    if (weekly) {
      COpening<MatchRegular_MainUI_WeeklyChallenge, MatchRegular_MissionUI_WeeklyChallenge> o(s, c.mysteryBox);
      o.Bind();
      start = o.mission->m_startPD.Get(), box = o.mission->m_mysteryBoxPD.Get(), end = o.mission->m_endPD.Get();
      intro = &o.mission->GetGameObject();
    } else {
      CBasicOpening o(s, c.mysteryBox);
      o.Bind();
      start = o.mission->m_startPD.Get(), box = o.mission->m_mysteryBoxPD.Get(), end = o.mission->m_endPD.Get();
      intro = &o.mission->GetGameObject();
    }
    bool shownDuringIntro = false;
    bool endBeforePlay = true;
    ASSERT_TRUE(StepUntil(s, [] { return __LOGIC_::IsPlaying(); }, [&] {
      shownDuringIntro = shownDuringIntro || (start->IsPlaying() && intro->ActiveSelf());
      // Evaluated in the frame in which play begins, which is also the last one observed. The end
      // timeline must have played once and be over by then.
      if (__LOGIC_::IsPlaying()) endBeforePlay = end->PlayCount() == 1 && !end->IsPlaying();
      // If a later timeline is running, the start timeline must have stopped; an overlap in any
      // single frame fails the test.
      if (box->IsPlaying() || end->IsPlaying()) {
        EXPECT_FALSE(start->IsPlaying()) << "one after the other";
      }
    }));
    EXPECT_EQ(start->PlayCount(), 1);
    EXPECT_EQ(box->PlayCount(), c.boxPlays) << "mystery box " << c.mysteryBox << " weekly " << weekly;
    EXPECT_TRUE(endBeforePlay) << "the stage starts after the intro's last timeline";
    EXPECT_TRUE(shownDuringIntro);
    EXPECT_FALSE(intro->ActiveSelf()) << "the intro hides when it ends";
  }
}

TEST_F(StartViewTest, TheWitchIntroPlaysItsOneTimeline) {
  CScreenStage s(Regular(20), MatchViewType::WITCH);
  ASSERT_TRUE(s.LoadStage());
  // The player has the mystery box here too, but this intro has no timeline for it, so its single
  // start timeline is all that can play.
  COpening<MatchRegular_MainUI_Witch, MatchRegular_MissionUI_Witch> o(s, true);
  o.Bind();
  ASSERT_TRUE(StepUntil(s, [] { return __LOGIC_::IsPlaying(); }));
  EXPECT_EQ(o.mission->m_startPD->PlayCount(), 1);
  // Play starting is not the end of the opening, so the test goes on until the start view itself
  // reports that it is done.
  ASSERT_TRUE(StepUntil(s, [&s] { return StartView(s)->Finished(); }));
}

// Turns everything the opening does into one list of events and compares it as a whole, so a wrong
// order, a missing step or a repeated one all fail at the same check.
TEST_F(StartViewTest, BoughtBoostersComeInTheirOrderEachBehindItsBalloonThenHintHelloAndOneNotification) {
  CScreenStage s(Regular(20));
  ASSERT_TRUE(s.LoadStage());
  // Set after the load but before any step of the opening runs, since the start view reads the
  // bits when it reaches the boosters.
  MatchGame::SetBoosterPassive(0x118);
  Events events;
  FakeAssist(s, MatchAssistantSkin::DEFAULT, &events);
  CBasicOpening o(s, false);
  o.Bind();
  CMatchRegularStartViewCore* view = StartView(s);
  ASSERT_NE(view, nullptr);
  int finished = 0;
  // The notification goes into the same list as the other events, so its place after the greeting
  // is checked as well.
  view->PushFinishedStartView(VoidDelegate<>([&] {
    ++finished;
    events.push_back("finished");
  }));
  MatchBoosterBalloon_UICtrl& balloon = *o.hud->m_boosterBalloonUI;
  platform::PlayableDirector& balloonPD = *balloon.m_director;
  platform::PlayableDirector& airplanePD = *o.hud->m_cutsceneBoosterAirplane.m_director;
  platform::PlayableDirector& showPD = *o.hud->m_showPD;
  MatchTurnModeBase* mode = MatchRegularView_Basic_Main::Ext()->Mode();
  // One director serves every balloon, so a change in its play count, and not its playing state,
  // tells a new balloon from the one before.
  int balloonPlays = 0, airplanePlays = 0;
  bool showHeldBeforePlay = false;
  ASSERT_TRUE(StepUntil(s, [&] { return finished > 0; }, [&] {
    // A timeline that is playing at speed 0 stands still on its frame. Seeing this once before
    // play begins is enough.
    if (!__LOGIC_::IsPlaying() && showPD.IsPlaying()) showHeldBeforePlay = showPD.RootSpeed() == 0.0;
    if (balloonPD.PlayCount() != balloonPlays) {
      balloonPlays = balloonPD.PlayCount();
      // The board is counted in the frame the balloon starts, which shows that a booster's blocks
      // are already there when its balloon appears.
      events.push_back("balloon " + CountSkills(s).Text());
      EXPECT_FALSE(airplanePD.IsPlaying()) << "each booster waits for the balloon before";
    }
    if (airplanePD.PlayCount() != airplanePlays) {
      airplanePlays = airplanePD.PlayCount();
      // The suffix is added only if the balloon is still active. It is not in the expected list,
      // so an overlap makes the comparison fail.
      events.push_back(std::string("airplane cut") + (balloon.GetGameObject().ActiveSelf() ? " over the balloon" : ""));
    }
    // The mode's flag stays on once set, so the search through the list keeps it to a single
    // entry, placed where it was first seen.
    if (mode->PassiveBoosterAirplane() && (events.empty() || events.back() != "airplane on")) {
      if (std::find(events.begin(), events.end(), "airplane on") == events.end()) events.push_back("airplane on");
    }
  }));
  // The first balloon comes with the mirror ball, the second with a bomb and a missile together.
  // The third adds nothing to the board and leads to the airplane's cut scene, after which the
  // mode's flag comes on. The greeting and the notification close the list.
  EXPECT_EQ(events, (Events{"appear", "balloon m1 b0 x0", "balloon m1 b1 x1", "balloon m1 b1 x1", "airplane cut",
                            "airplane on", "hello", "finished"}));
  EXPECT_TRUE(showHeldBeforePlay) << "the HUD holds its show timeline's first frame until the board settles";
  EXPECT_FALSE(o.hud->m_cutsceneBoosterAirplane.m_panel->ActiveSelf());
  EXPECT_EQ(MatchGame::m_boosterPassiveBits, 0x118u) << "the start view reads the bits and leaves them";
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON()) << "the mode takes turns once told";
  // Runs on well past the end, so that a second notification or a second placement would show up.
  s.play.stage.runtime.Step(120);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(CountSkills(s).mirrorBalls, 1);
}

TEST_F(StartViewTest, WithoutBoughtBoostersNothingIsShownAndNothingPlaced) {
  CScreenStage s(Regular(20));
  ASSERT_TRUE(s.LoadStage());
  CBasicOpening o(s, false);
  o.Bind();
  // SetUp has cleared the booster bits, so the opening must reach its end without waiting for a
  // balloon.
  ASSERT_TRUE(StepUntil(s, [&s] { return StartView(s)->Finished(); }));
  EXPECT_EQ(o.hud->m_boosterBalloonUI->m_director->PlayCount(), 0);
  EXPECT_EQ(o.hud->m_cutsceneBoosterAirplane.m_director->PlayCount(), 0);
  const SkillCount n = CountSkills(s);
  EXPECT_EQ(n.mirrorBalls + n.bombs + n.missiles, 0);
  EXPECT_FALSE(MatchRegularView_Basic_Main::Ext()->Mode()->PassiveBoosterAirplane());
}

TEST_F(StartViewTest, TheTurtleCostumeCountsTheExtraTurnsUpAndTheModeTakesThemAfterward) {
  // Only the turtle skin with a positive number of turns adds any: 20 turns and 3 extra show 21,
  // 22 and 23. Zero extra turns or another skin leave the count at 20.
  struct Case {
    MatchAssistantSkin skin;
    int turtleTurns;
    Events shown;
    int after;
  } cases[] = {{MatchAssistantSkin::TURTLE, 3, {"21", "22", "23"}, 23},
               {MatchAssistantSkin::TURTLE, 0, {}, 20},
               {MatchAssistantSkin::RANGER, 3, {}, 20},
               {MatchAssistantSkin::PAJAMAS, 3, {}, 20}};
  for (const Case& c : cases) {
    CScreenStage s(Regular(20));
    ASSERT_TRUE(s.LoadStage());
    MatchGame::AssistTurtleTurn = c.turtleTurns;
    // No event list is passed; this test needs the fake only for its skin.
    FakeAssist(s, c.skin, nullptr);
    CBasicOpening o(s, false);
    o.Bind();
    MatchTurnModeBase* mode = MatchRegularView_Basic_Main::Ext()->Mode();
    platform::Text& turns = *o.hud->m_modeLimitText;
    Events shown;
    std::vector<int> modeWhileCounting;
    ASSERT_TRUE(StepUntil(s, [&s] { return StartView(s)->Finished(); }, [&] {
      // The text is read every frame but stored only when it changes, and the starting "20" is
      // left out. A count-up of three turns therefore gives three entries, however many frames
      // each one stays on screen.
      if (turns.GetText() != "20" && (shown.empty() || shown.back() != turns.GetText())) {
        shown.push_back(turns.GetText());
        // Taken in the same frame as the text, so each entry pairs what the player sees with what
        // the mode holds.
        modeWhileCounting.push_back(mode->RemainTurn());
      }
    }));
    EXPECT_EQ(shown, c.shown) << "skin " << static_cast<int>(c.skin) << ", turns " << c.turtleTurns;
    for (int held : modeWhileCounting) EXPECT_EQ(held, 20) << "the mode's count changes after the count-up";
    // The timeline plays once for each extra turn and not once for the whole count-up.
    EXPECT_EQ(o.hud->m_addTurnPD->PlayCount(), static_cast<int>(c.shown.size()));
    EXPECT_EQ(mode->RemainTurn(), c.after);
  }
}

TEST_F(StartViewTest, TheTutorialPathNotifiesOnceWhileItRunsAndPlacesTheBoostersAfterItClosesUnderAnInputHold) {
  CScreenStage s(Regular(20));
  ASSERT_TRUE(s.LoadStage());
  MatchGame::SetBoosterPassive(0x10);
  Events events;
  FakeAssist(s, MatchAssistantSkin::DEFAULT, &events);
  auto owned = std::make_unique<CFakeTutorial>(true);
  // Moving the owner hands over the pointer but leaves the object where it is, so this reference
  // still works after the tutorial is installed.
  CFakeTutorial& tutorial = *owned;
  IMatchStartTutorial::Set(std::move(owned));
  CBasicOpening o(s, false);
  o.Bind();
  CMatchRegularStartViewCore* view = StartView(s);
  int finished = 0;
  view->PushFinishedStartView(VoidDelegate<>([&finished] { ++finished; }));
  // From here the start view has handed over to the tutorial and waits for its calls; the test
  // plays the tutorial's part through the registered listener.
  ASSERT_TRUE(StepUntil(s, [&tutorial] { return tutorial.plays > 0; }));
  ASSERT_EQ(tutorial.listeners.size(), 1u);
  s.play.stage.runtime.Step(60);
  EXPECT_EQ(finished, 0) << "nothing is told before the tutorial runs";

  // Called twice on purpose: a repeated call must not give the mode a second notification.
  tutorial.listeners[0]->OnTutorialPlay();
  tutorial.listeners[0]->OnTutorialPlay();
  ASSERT_TRUE(StepUntil(s, [&finished] { return finished > 0; }));
  s.play.stage.runtime.Step(30);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(CountSkills(s).mirrorBalls, 0) << "the boosters wait for the tutorial's close";

  tutorial.listeners[0]->OnTutorialClose();
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON()) << "input is held while the boosters are placed";
  // The view stops listening once the boosters are placed, so the empty list marks the end of this
  // path, and the input hold must be gone by then.
  ASSERT_TRUE(StepUntil(s, [&tutorial] { return tutorial.listeners.empty(); }));
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON());
  EXPECT_EQ(CountSkills(s).mirrorBalls, 1);
  EXPECT_EQ(o.hud->m_boosterBalloonUI->m_director->PlayCount(), 1);
  EXPECT_EQ(finished, 1) << "once over both paths";
  EXPECT_EQ(std::count(events.begin(), events.end(), "hello"), 0) << "no hello on the tutorial path";
}

TEST_F(StartViewTest, WithNoStartMatchStepTheViewStopsListeningSoALaterStepsClosePlacesNothingTwice) {
  CScreenStage s(Regular(20));
  ASSERT_TRUE(s.LoadStage());
  MatchGame::SetBoosterPassive(0x10);
  // This tutorial answers that it has nothing to play, so the opening goes on by its normal path
  // and places the booster itself.
  auto owned = std::make_unique<CFakeTutorial>(false);
  CFakeTutorial& tutorial = *owned;
  IMatchStartTutorial::Set(std::move(owned));
  CBasicOpening o(s, false);
  o.Bind();
  CMatchRegularStartViewCore* view = StartView(s);
  ASSERT_TRUE(StepUntil(s, [view] { return view->Finished(); }));
  EXPECT_EQ(tutorial.plays, 1);
  EXPECT_TRUE(tutorial.listeners.empty());
  // The fake's list is empty by now, so the view is called directly, as a late close from another
  // step would do. The mirror ball and the balloon must both stay at one.
  view->OnTutorialClose();
  s.play.stage.runtime.Step(120);
  EXPECT_EQ(CountSkills(s).mirrorBalls, 1);
  EXPECT_EQ(o.hud->m_boosterBalloonUI->m_director->PlayCount(), 1);
}

TEST_F(StartViewTest, AStepThatClosesWithoutPlayingStillLetsTheModeTakeTurnsOnce) {
  CScreenStage s(Regular(20));
  ASSERT_TRUE(s.LoadStage());
  // The tutorial says it plays, but the test sends only the close. The notification normally comes
  // with the play call, so here the close has to bring it, or the mode would never start taking
  // turns.
  auto owned = std::make_unique<CFakeTutorial>(true);
  CFakeTutorial& tutorial = *owned;
  IMatchStartTutorial::Set(std::move(owned));
  CBasicOpening o(s, false);
  o.Bind();
  CMatchRegularStartViewCore* view = StartView(s);
  int finished = 0;
  view->PushFinishedStartView(VoidDelegate<>([&finished] { ++finished; }));
  ASSERT_TRUE(StepUntil(s, [&tutorial] { return tutorial.plays > 0; }));
  tutorial.listeners[0]->OnTutorialClose();
  ASSERT_TRUE(StepUntil(s, [&finished] { return finished > 0; }));
  EXPECT_TRUE(__MODE_::IsStarted());
  // The extra frames would show a second notification if closing led to more than one.
  s.play.stage.runtime.Step(60);
  EXPECT_EQ(finished, 1);
}

}  // namespace
