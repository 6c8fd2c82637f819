// The HUD widgets of a running stage: goal counters, the magic-sphere
// counter, the booster bar, the skill cut-ins, the clear banner's star
// reveal, the combo gauge and the weekly medal slider.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "match/logic/match_input.h"
#include "platform/core/clock.h"
#include "match/screens/hud/match_combo_gauge.h"
#include "match/screens/hud/match_magic_spheres.h"
#include "match/screens/hud/match_shop_entry.h"
#include "match/screens/hud/match_skill_cut.h"
#include "platform/anim/skeleton_data.h"
#include "tests/match/screens/screens_kit.h"
#include "tests/support/log_recorder.h"

using screens_kit::CScreenStage;

namespace {

// The booster kind the board's input acts with (NONE for plain swapping).
int InputKind(const MatchInput& input) {
  // The kind is an int so it can be compared with a cast PointKind. A logic of neither type gives
  // -1, and so does a missing one, since dynamic_cast of a null pointer yields null.
  if (const auto* swap = dynamic_cast<const MatchInputSwapLogic*>(input.CurrentLogic())) return swap->BoosterKind();
  if (const auto* item = dynamic_cast<const MatchInputItemActionLogic*>(input.CurrentLogic())) return item->BoosterKind();
  return -1;
}

// The smallest stage these tests need: 20 turns and a single goal of three.
CScreenStage RegularScreens() { return CScreenStage(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})})); }

// Makes a timeline with no content, only a length: the seconds go straight into m_duration, so a
// test decides how long IsPlaying can stay true.
platform::PlayableDirector& Director(CScreenStage& s, const std::string& name, double seconds,
                                     platform::GameObject* parent = nullptr) {
  auto& director = s.Element<platform::PlayableDirector>(name, parent);
  director.m_duration = seconds;
  return director;
}

// Follows one piece from 3 through "2" and "1" to its marks, then gives it one landing too many.
TEST(GoalPiece, CountsDownToTheReachedMarksAndStopsAtZero) {
  CScreenStage s = RegularScreens();
  ASSERT_TRUE(s.LoadStage());
  MatchGoalPiece_UICtrl& piece = *s.GoalPieces(1, "Goal")[0].Get();
  piece.m_updateGoalPD = &Director(s, "UpdatePD", 0.1);
  CPersistentMatchRegularGoal row = modes_kit::GoalOf(3, 1, {0});
  CMatchRegularGoalData goal(CMatchRegularGoal(row), 0);
  piece.Setup(goal);
  EXPECT_EQ(piece.m_Text->GetText(), "3");
  EXPECT_FALSE(piece.m_reachImg[0]->GetGameObject().ActiveSelf());
  for (const char* shown : {"2", "1"}) {
    piece.SubtrackGoal();
    EXPECT_EQ(piece.m_Text->GetText(), shown);
  }
  // The third landing brings the count to zero, where the number gives way to the reached mark
  // instead of showing "0".
  piece.SubtrackGoal();
  EXPECT_FALSE(piece.m_Text->GetGameObject().ActiveSelf());
  EXPECT_TRUE(piece.m_reachImg[0]->GetGameObject().ActiveSelf());
  // The timeline started by an earlier landing may still be running. It is stopped here so that
  // IsPlaying can turn true again only if the fourth landing starts it.
  piece.m_updateGoalPD->Stop();
  piece.SubtrackGoal();
  EXPECT_EQ(piece.m_curGoal, 0);
  EXPECT_FALSE(piece.m_updateGoalPD->IsPlaying()) << "a fourth landing plays no timeline";

  // A goal reached at once shows the marks from its first display.
  CPersistentMatchRegularGoal done = modes_kit::GoalOf(0, 1, {0});
  // The same piece is set up again with a count of 0, so Setup itself has to choose the marks
  // without any landing.
  piece.Setup(CMatchRegularGoalData(CMatchRegularGoal(done), 0));
  EXPECT_FALSE(piece.m_Text->GetGameObject().ActiveSelf());
  EXPECT_TRUE(piece.m_reachImg[0]->GetGameObject().ActiveSelf());
}

// Starts from one sphere and spends it through the main view, so the count, the gauges, the buy
// button and the play data are seen to change together.
TEST(MagicSpheres, ACharacterSkillSpendsTheLastSphereAndTheCounterFollows) {
  CScreenStage s = RegularScreens();
  ASSERT_TRUE(s.Configure());
  ASSERT_TRUE(s.LoadStage());
  s.spheres->Init(std::chrono::time_point_cast<std::chrono::seconds>(platform::Time::UtcNow()), 5, 60);
  // Set after Init, so the test starts from exactly one sphere whatever Init left behind.
  PomeloGame::MyPoints().Set(PointKind::MAGIC_SPHERE, 1);
  auto& counter = s.Element<MatchMagicSpheres_UICtrl>("Spheres");
  // More gauges than spheres: with one sphere, gauge 0 is on and gauge 1 is off.
  for (int i = 0; i < 3; ++i) counter.m_gauges.emplace_back(&s.World().CreateObject("Gauge" + std::to_string(i)));
  counter.m_countText = &s.Element<platform::Text>("Count");
  counter.m_buyBtn = &s.Element<platform::Button>("Buy");
  // The control's fields are filled before its automatic steps run, because the first display,
  // "x1", is expected straight after them.
  s.RunAutoSteps({&counter});
  EXPECT_EQ(counter.m_countText->GetText(), "x1");
  EXPECT_TRUE(counter.m_gauges[0]->ActiveSelf());
  EXPECT_FALSE(counter.m_gauges[1]->ActiveSelf());

  MatchRegularView_Basic_Main* view = MatchRegularView_Basic_Main::Ext();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(MatchGame::PlayData);
  // The one sphere goes: the count falls from 1 to 0, the counter reads "x0" and the play data
  // records 1 consumed.
  EXPECT_TRUE(view->ConsumeMagicSpheres());
  EXPECT_EQ(counter.m_countText->GetText(), "x0");
  EXPECT_FALSE(counter.m_gauges[0]->ActiveSelf());
  EXPECT_TRUE(counter.m_buyBtn->Interactable());
  EXPECT_EQ(MatchGame::PlayData->m_consumedMagicSpheres, 1u);
  // With nothing left the call returns false and must not be counted, so the consumed total stays
  // at 1.
  EXPECT_FALSE(view->ConsumeMagicSpheres()) << "none left";
  EXPECT_EQ(MatchGame::PlayData->m_consumedMagicSpheres, 1u);

  // The open counter is static and may already hold openings from other tests, so the check is on
  // the difference and not on a fixed number.
  const int opened = CMatchShopEntry::__OpenCount();
  counter.m_buyBtn->OnClick().Invoke();
  EXPECT_EQ(CMatchShopEntry::__OpenCount(), opened + 1);
}

// Builds a two-slot booster bar by hand in the stage's world. It holds only a reference to the
// bar, so it must not outlive the CScreenStage passed in.
struct CBar {
  explicit CBar(CScreenStage& s) : bar(s.Element<MatchBoosterActive_UICtrl>("BoosterPanel")) {
    bar.DescPanel = &s.World().CreateObject("Desc");
    for (PointKind kind : {PointKind::BOOSTER_SWAP, PointKind::BOOSTER_ONE_HIT}) {
      // Authored fields are in place before the slot wakes, as a scene has them.
      platform::GameObject& o = s.World().CreateInactiveObject("Slot" + std::to_string(static_cast<int>(kind)));
      auto& piece = s.World().AddComponent<MatchBoosterActivePiece_UICtrl>(o);
      piece.SelectBtn = &s.World().AddComponent<platform::Button>(o);
      piece.ActivationPanel = &s.World().CreateObject("On");
      piece.DeactivatePanel = &s.World().CreateObject("Off");
      piece.LockPanel = &s.World().CreateObject("Lock");
      piece.InfoPanel = &s.World().CreateObject("Info");
      piece.ItemCountText = &s.Element<platform::Text>("Count");
      piece.PlusActiveImg = &s.World().CreateObject("PlusEmpty");
      piece.PlusInactiveImg = &s.World().CreateObject("PlusStocked");
      piece.SelectedItemImg = &s.World().CreateObject("Selected");
      s.World().SetActive(o, true);
      // The kind and its slot are appended in the same pass, so an index means the same booster in
      // both lists: 0 is the swap, 1 the one-hit.
      bar.ActhvesType.push_back(kind);
      bar.BoosterPiece.emplace_back(&piece);
    }
  }
  MatchBoosterActivePiece_UICtrl& Slot(int i) { return *bar.BoosterPiece[static_cast<std::size_t>(i)].Get(); }
  // Invokes the button's handler directly, with no pointer event, so the result does not depend on
  // layout or on what lies over the slot.
  void Touch(int i) { Slot(i).SelectBtn->OnClick().Invoke(); }
  MatchBoosterActive_UICtrl& bar;
};

// Keeps three things in step through every change: the bar's selected index, the kind the board
// input acts with, and the slot's own marks. An index of -1 goes with an input kind of NONE.
TEST(BoosterBar, AStockedSlotSelectsAndDeselectsAndTheInputFollowsAnEmptySlotOpensTheShop) {
  CScreenStage s = RegularScreens();
  ASSERT_TRUE(s.Configure());
  // One stocked and one empty slot, set before the stage and the bar exist, so the first display
  // already shows 2 and 0.
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_SWAP, 2);
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_ONE_HIT, 0);
  ASSERT_TRUE(s.LoadStage());
  CBar ui(s);
  ASSERT_GT(s.play.stage.StepUntilPlaying(), 0);
  ASSERT_GT(s.play.Settle(), 0);
  // The touches below are meant for a board that accepts input, so the lock must be off before the
  // first one.
  ASSERT_FALSE(__LOGIC_::LockUserInput.IsON());
  auto* input = s.play.stage.logic->GetGameObject().GetComponent<MatchInput>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(ui.Slot(0).ItemCountText->GetText(), "2");
  EXPECT_EQ(ui.Slot(1).ItemCountText->GetText(), "0");
  EXPECT_TRUE(ui.Slot(1).DeactivatePanel->ActiveSelf());

  ui.Touch(0);
  EXPECT_EQ(ui.bar.SelectedIndex(), 0);
  EXPECT_EQ(InputKind(*input), static_cast<int>(PointKind::BOOSTER_SWAP));
  EXPECT_TRUE(ui.bar.DescPanel->ActiveSelf());
  EXPECT_TRUE(ui.Slot(0).SelectedItemImg->ActiveSelf());
  ui.Touch(0);
  EXPECT_EQ(ui.bar.SelectedIndex(), -1);
  EXPECT_EQ(InputKind(*input), static_cast<int>(PointKind::NONE));
  EXPECT_FALSE(ui.bar.DescPanel->ActiveSelf());
  EXPECT_FALSE(ui.Slot(0).SelectedItemImg->ActiveSelf());

  // Slot 0 is selected first so that touching the empty slot has a selection to clear; otherwise
  // the -1 below would prove nothing.
  ui.Touch(0);
  const int opened = CMatchShopEntry::__OpenCount();
  ui.Touch(1);
  EXPECT_EQ(CMatchShopEntry::__OpenCount(), opened + 1) << "an empty slot opens the shop";
  EXPECT_EQ(ui.bar.SelectedIndex(), -1) << "and leaves no selection";
  EXPECT_EQ(InputKind(*input), static_cast<int>(PointKind::NONE));

  ui.Touch(0);
  // Stands in for a spent booster: the stock drops from 2 to 1 by hand, and OnUsedBooster then has
  // to clear the selection, put the input back to NONE and refresh the slot's number.
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_SWAP, 1);
  MatchRegularView_Basic_Main::Ext();
  ui.bar.OnUsedBooster();
  EXPECT_EQ(ui.bar.SelectedIndex(), -1);
  EXPECT_EQ(ui.Slot(0).ItemCountText->GetText(), "1");
  EXPECT_EQ(InputKind(*input), static_cast<int>(PointKind::NONE));
}

// The playing flag is shared by the cut-ins through a static, so one that plays blocks the others.
// The test covers the ways it must be released: a request without a figure, a normal end, and the
// view being destroyed midway.
TEST(SkillCut, ACutInAskedForWhileAnotherPlaysIsDroppedAndTheNextOnePlays) {
  CScreenStage s = RegularScreens();
  ASSERT_TRUE(s.LoadStage());
  auto& main = s.Element<MatchRegular_MainUI_Basic>("MainUI");
  // Walks over the two fields themselves, so each pass can build a cut-in and store it in the main
  // UI. The remaining cut-in fields are left alone because the test asks for only these two.
  for (auto* field : {&main.m_skillCut_Airplane, &main.m_skillCut_Bomb}) {
    auto& cut = s.Element<MatchSkillCutCtrl>("Cut");
    cut.m_director = &Director(s, "PD", 0.5, &cut.GetGameObject());
    cut.m_skeletonRoot = &s.World().AddComponent<platform::RectTransform>(s.World().CreateObject("Root"));
    // Cut-ins rest inactive, so an active object later means that a request started it.
    cut.GetGameObject().SetActive(false);
    *field = &cut;
  }
  s.RunAutoSteps({&main});
  MatchRegularView_Basic_Main* view = MatchRegularView_Basic_Main::Ext();
  // Asked for before any figure is set. The flag must stay off, or this request would block those
  // that follow.
  view->ShowSkillCut_Airplane();
  s.play.stage.runtime.Step(1);
  EXPECT_FALSE(MatchSkillCutCtrl::IsPlaying()) << "no figure loaded: nothing plays and nothing blocks";
  platform::GameObject& figure = s.World().CreateObject("Figure");
  view->SetSkillCutFigure(&figure);

  view->ShowSkillCut_Airplane();
  s.play.stage.runtime.Step(1);
  EXPECT_TRUE(main.m_skillCut_Airplane->GetGameObject().ActiveSelf());
  EXPECT_TRUE(figure.ActiveSelf());
  view->ShowSkillCut_Bomb();
  s.play.stage.runtime.Step(1);
  EXPECT_FALSE(main.m_skillCut_Bomb->GetGameObject().ActiveSelf()) << "dropped, not queued";
  // Sixty frames are about one second, well past the 0.5 s timeline. That leaves time for a queued
  // bomb cut-in to appear if requests were kept.
  s.play.stage.runtime.Step(60);
  EXPECT_FALSE(MatchSkillCutCtrl::IsPlaying());
  EXPECT_FALSE(main.m_skillCut_Airplane->GetGameObject().ActiveSelf());
  EXPECT_FALSE(figure.ActiveSelf());
  EXPECT_FALSE(main.m_skillCut_Bomb->GetGameObject().ActiveSelf()) << "the dropped request never comes back";
  view->ShowSkillCut_Bomb();
  s.play.stage.runtime.Step(1);
  EXPECT_TRUE(main.m_skillCut_Bomb->GetGameObject().ActiveSelf());

  // The stage goes while the cut-in plays: the next stage's cut-ins play.
  s.World().Destroy(view->GetGameObject());
  // The bomb cut-in was one frame into its 0.5 s when its view was destroyed, so the flag cannot
  // have cleared by the timeline running out.
  s.play.stage.runtime.Step(1);
  EXPECT_FALSE(MatchSkillCutCtrl::IsPlaying());
}

// Feeds weights to the mixer directly, without a timeline, and reads back which clip it remembers
// as the active one.
TEST(SkeletonTrack, EachClipIsAppliedOnceWhenItBecomesActiveAndTheLowerInputWins) {
  CScreenStage s = RegularScreens();
  ASSERT_TRUE(s.LoadStage());
  auto& ctrl = s.Element<MatchSkeletonUICtrl>("Figure");
  MatchSkeletonUIBehaviour a{"skinA", "idle", true};
  MatchSkeletonUIBehaviour b{"skinB", "jump", false};
  MatchSkeletonUIMixerBehaviour mixer;
  const std::vector<const MatchSkeletonUIBehaviour*> clips{&a, &b};
  // The rows run in order and share the mixer's memory. Weights {0, 0} select no clip, so index 0
  // is kept from the row before; {0, 1} moves it to 1; {1, 1} has both active and goes back to 0,
  // the lower one.
  struct Frame {
    std::vector<float> weights;
    int active;
  } frames[] = {{{1, 0}, 0}, {{1, 0}, 0}, {{0, 0}, 0}, {{0, 1}, 1}, {{1, 1}, 0}};
  for (const Frame& f : frames) {
    mixer.ProcessFrame(&ctrl, f.weights, clips);
    EXPECT_EQ(mixer.OldIndex(), f.active);
  }
  // These weights would select clip 1 if a control were bound. With a null one the remembered
  // index must stay 0, or the clip would count as applied without having reached a figure.
  mixer.ProcessFrame(nullptr, {0, 1}, clips);
  EXPECT_EQ(mixer.OldIndex(), 0) << "nothing bound: nothing changes";
}

// A cut-in's timeline drives the borrowed figure through its skeleton
// track: clip A from 0 to 0.5 s, a gap, clip B from 0.6 s to the end.
TEST(SkeletonTrack, ACutInsTimelineAppliesEachClipOnceAsItBecomesActiveAndAgainOnTheNextPlay) {
  CScreenStage s = RegularScreens();
  ASSERT_TRUE(s.LoadStage());
  auto& cut = s.Element<MatchSkillCutCtrl>("Cut");
  // One second long, so that clip B, starting at 0.6 s and lasting 0.4 s, ends together with the
  // timeline.
  cut.m_director = &Director(s, "PD", 1.0, &cut.GetGameObject());
  cut.m_skeletonRoot = &s.World().AddComponent<platform::RectTransform>(s.World().CreateObject("Root"));
  cut.m_skeletonUI = &s.Element<MatchSkeletonUICtrl>("FigureCtrl");
  cut.m_skeletonUI->m_scale = 0.5f;
  auto& track = s.Element<MatchSkeletonUITrack>("SkeletonTrack", &cut.m_director->GetGameObject());
  track.m_binding = cut.m_skeletonUI;
  // Each entry is a start time followed by skin, animation, loop flag and length: A covers 0 to
  // 0.5 s, B covers 0.6 to 1.0 s, and the 0.1 s between them has no clip.
  track.m_clips = {{0.0, {"skinA", "idle", true, 0.5}}, {0.6, {"skinB", "jump", false, 0.4}}};
  cut.GetGameObject().SetActive(false);

  platform::GameObject& figure = s.World().CreateObject("Figure");
  auto& view = s.World().AddComponent<platform::SkeletonAnimation>(figure);
  // A minimal skeleton parsed from text. Its skin and animation names have to match those in the
  // clips, and the extra "default" skin lets the test see whether a clip was applied again.
  view.SetSkeletonData(platform::SkeletonData::Read(
      nlohmann::json::parse(R"({"name": "figure", "skins": ["default", "skinA", "skinB"],
                                "animations": [{"name": "idle", "duration": 1.0}, {"name": "jump", "duration": 0.3}]})"),
      "figure"));
  view.Initialize(false);
  auto skin = [&view] { return view.GetSkeleton()->Skin(); };
  // Reads track 0 and adds the loop flag to the name, so one string comparison checks both; an
  // empty track gives "none".
  auto animation = [&view] {
    const platform::TrackEntryPtr entry = view.GetAnimationState()->GetCurrent(0);
    return entry != nullptr ? entry->AnimationName() + (entry->Loop() ? " loop" : " once") : std::string("none");
  };
  // Started on a live component, as the main view starts it on itself.
  auto play = [&] {
    // ShowSkillCut only supplies the routine. StartRoutine runs it, and the step after it lets the
    // timeline reach its first clip before anything is checked.
    platform::StartRoutine(*cut.m_skeletonUI.Get(), cut.ShowSkillCut(&figure, &view));
    s.play.stage.runtime.Step(1);
  };

  play();
  EXPECT_EQ(skin(), "skinA");
  EXPECT_EQ(animation(), "idle loop");
  EXPECT_FLOAT_EQ(figure.GetTransform().localScale.x, 0.5f) << "the figure takes the control's scale";
  // Something else changes the figure: an applied clip is not applied again.
  view.GetSkeleton()->SetSkin("default");
  // Frames add up from the one in play(), at about 60 a second: 21 frames are 0.35 s, inside A; 33
  // are 0.55 s, in the gap; 39 are 0.65 s, inside B; 69 are 1.15 s, past the end.
  s.play.stage.runtime.Step(20);
  EXPECT_EQ(skin(), "default") << "A is applied once, when it starts";
  s.play.stage.runtime.Step(12);  // about 0.55 s: in the gap
  EXPECT_EQ(skin(), "default") << "no clip active: nothing changes";
  EXPECT_EQ(animation(), "idle loop");
  s.play.stage.runtime.Step(6);  // past 0.6 s
  EXPECT_EQ(skin(), "skinB");
  EXPECT_EQ(animation(), "jump once");
  s.play.stage.runtime.Step(30);
  EXPECT_FALSE(MatchSkillCutCtrl::IsPlaying());
  EXPECT_FALSE(figure.ActiveSelf()) << "handed back hidden";

  // Every cut-in builds a new graph, so its first clip is applied again,
  // even after a cut-in stopped while that same clip was the active one.
  for (int round = 0; round < 2; ++round) {
    // The skin is put back first, so finding "skinA" after play() shows that this round applied
    // it.
    view.GetSkeleton()->SetSkin("default");
    play();
    EXPECT_TRUE(MatchSkillCutCtrl::IsPlaying());
    EXPECT_EQ(skin(), "skinA") << "round " << round;
    EXPECT_EQ(animation(), "idle loop");
    // Stopped one frame in, while A is active. The next round therefore begins with the very clip
    // that was active last, the case in which a remembered index would wrongly skip it.
    cut.m_director->Stop();
    // The routine waiting on the director needs frames to notice the stop and clear the playing
    // flag.
    s.play.stage.runtime.Step(2);
    EXPECT_FALSE(MatchSkillCutCtrl::IsPlaying());
  }
}

// Plays the timeline's part by hand: for each star it sends the sound signal and then the end
// signal, and sees where the reveal stops.
TEST(StageClearBanner, TheStarRevealStopsAfterTheEarnedStarsAndPlaysOnlyTheirSounds) {
  const int cases[] = {0, 1, 2, 3};
  for (const int stars : cases) {
    // A new stage for each count, so no reveal or timeline carries over into the next case.
    CScreenStage s = RegularScreens();
    ASSERT_TRUE(s.LoadStage());
    auto& clear = s.Element<MatchStageClearUI>("ClearUI");
    // Ten seconds is far more than the few frames stepped below, so the timeline cannot run out by
    // itself: if it is not playing at the end, it was stopped or never started.
    clear.m_starPD = &Director(s, "StarPD", 10.0);
    s.RunAutoSteps({&clear});
    clear.SetStar(stars);
    const platform::RoutineHandle reveal = platform::StartRoutine(clear, clear.PlayStarPD());
    // At most three stars, and the loop ends early once the reveal is done, so one or two stars
    // get no signals beyond their last star.
    for (int k = 0; k < 3 && !platform::RoutineScheduler::Current()->IsDone(reveal); ++k) {
      clear.ReceiveStarSoundTimeLineSignal();
      s.play.stage.runtime.Step(1);
      clear.ReceiveStarTimeLineEnd();
      s.play.stage.runtime.Step(1);
    }
    s.play.stage.runtime.Step(2);
    // The routine must finish for every count, even for three stars, where the timeline itself
    // goes on playing.
    EXPECT_TRUE(platform::RoutineScheduler::Current()->IsDone(reveal)) << stars << " stars";
    // One or two stars stop the timeline at their last star; three let it
    // play on to its end; none never starts it.
    EXPECT_EQ(clear.m_starPD->IsPlaying(), stars == 3) << stars << " stars";
  }
}

// Queues three changes and times each one separately, then checks that a change to the same amount
// does not hold up the queue.
TEST(ComboGauge, ChangesAreShownOneAfterAnotherAndALowerAmountDrainsToZero) {
  CScreenStage s = RegularScreens();
  ASSERT_TRUE(s.LoadStage());
  ASSERT_GT(s.play.stage.StepUntilPlaying(), 0);
  auto& gauge = s.Element<MatchComboGauge_UICtrl>("Gauge");
  gauge.m_progress = &s.Element<platform::Image>("Bar");
  gauge.m_progressText = &s.Element<platform::Text>("Percent");
  gauge.m_valueText = &s.Element<platform::Text>("Points");
  // The gauge's fields are filled before this first frame, after which it must be visible and read
  // "0%".
  s.play.stage.runtime.Step(1);
  ASSERT_TRUE(gauge.GetGameObject().ActiveSelf()) << "a basic stage shows the gauge";
  EXPECT_EQ(gauge.m_progressText->GetText(), "0%");
  // The three calls come with no frame between them, so the later two have to wait their turn. The
  // points 10, 20 and 30 differ so that CurPoint tells which change has finished.
  gauge.OnChangedGauge(0.5f, 10);
  gauge.OnChangedGauge(0.8f, 20);
  gauge.OnChangedGauge(0.2f, 30);
  // Each fill ends on its target with its points after the one before;
  // the drain runs at the rate toward 0.2 (1.2 a second) down to 0.
  const struct {
    float amount;
    std::uint32_t points;
    double seconds;
  } steps[] = {{0.5f, 10, 0.5}, {0.8f, 20, 0.5}, {0.0f, 30, 0.8 / 1.2}};
  for (const auto& step : steps) {
    // Counted afresh for each change, so it measures that change alone and not the time spent
    // waiting behind the others.
    double seconds = 0.0;
    // The points change when a step finishes, which makes them the end signal. The two-second
    // limit lets a stuck gauge fail the checks below instead of looping forever.
    while (gauge.CurPoint() != step.points && seconds < 2.0) {
      s.play.stage.runtime.Step(1);
      seconds += platform::Time::DeltaTime();
    }
    EXPECT_FLOAT_EQ(gauge.CurAmount(), step.amount);
    EXPECT_EQ(gauge.m_valueText->GetText(), std::to_string(step.points));
    // The drain's time follows from its rate: 0.8 to 0.2 is 0.6 in 0.5 s, or 1.2 a second, so
    // going all the way from 0.8 to 0 takes about 0.67 s. The tolerance of 0.1 s covers whole
    // frames.
    EXPECT_NEAR(seconds, step.seconds, 0.1);
  }
  EXPECT_FALSE(gauge.IsFilling());
  // The gauge is already at 0 after the drain, so there is no distance to fill. Three frames must
  // be enough, far fewer than a normal 0.5 s fill.
  gauge.OnChangedGauge(0.0f, 40);
  s.play.stage.runtime.Step(3);
  EXPECT_EQ(gauge.CurPoint(), 40u) << "an unchanged amount takes its points without holding the queue";
  EXPECT_FALSE(gauge.IsFilling());
}

TEST(ComboGauge, AZeroFillTimeShowsTheNewAmountAtOnceWithoutDividingByIt) {
  CScreenStage s = RegularScreens();
  ASSERT_TRUE(s.LoadStage());
  ASSERT_GT(s.play.stage.StepUntilPlaying(), 0);
  auto& gauge = s.Element<MatchComboGauge_UICtrl>("Gauge");
  gauge.m_progress = &s.Element<platform::Image>("Bar");
  gauge.m_progressText = &s.Element<platform::Text>("Percent");
  gauge.m_valueText = &s.Element<platform::Text>("Points");
  // Set before the first frame. A rate worked out as distance over this time would divide by zero,
  // so the gauge has to treat zero as an immediate change.
  gauge.m_fillTime = 0.0f;
  s.play.stage.runtime.Step(1);
  // Goes up to 0.6 and then down to 0, so both the fill and the drain are tried with a zero time.
  for (const float amount : {0.6f, 0.0f}) {
    gauge.OnChangedGauge(amount, 7);
    s.play.stage.runtime.Step(3);
    EXPECT_FLOAT_EQ(gauge.CurAmount(), amount);
    // The bar's image is checked beside the stored amount, because an infinite or undefined rate
    // could spoil one and not the other.
    EXPECT_FLOAT_EQ(gauge.m_progress->FillAmount(), amount);
    EXPECT_FALSE(gauge.IsFilling());
  }
}

}  // namespace
