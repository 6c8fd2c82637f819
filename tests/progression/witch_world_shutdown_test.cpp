// The end of a witch-world visit: the window closing shows the shutdown
// popup (at once on the map, after a popup's own request or confirmation,
// or once the stack is empty), closing it leaves the area; the close
// button leaves with the closing timeline; the hearts' way to the heart
// shop; the ready popup's goals and boosters; and the town HUD's button.
#include <gtest/gtest.h>

#include "match/screens/ready/booster_panel.h"
#include "match/screens/ready/stage_level_panels.h"
#include "progression/witch_world/witch_world_open_button.h"
#include "tests/progression/witch_world_fixture.h"

namespace {

using witch_test::WitchCalendarServer;

// Counts departures from the area in place of really leaving it, and offers the steps the tests
// share: an open map with a known end, a wait past that end, and timelines of a known length.
class WitchWorldShutdown : public witch_test::WitchWorldScreen {
 protected:
  void SetUp() override {
    WitchWorldScreen::SetUp();
    // Leaving goes through this hook, so the counter shows both that it happened and that it
    // happened once.
    WitchWorldHooks::__CloseWitchWorld = [this] { ++leaves; };
    // The maker is static and would outlive a test, so it is cleared on the way in as well as on
    // the way out.
    CMatchRegularStageData::__SetMaker(nullptr);
  }
  void TearDown() override {
    CMatchRegularStageData::__SetMaker(nullptr);
    // Tests set this hook to lambdas that refer to their own locals. Clearing it keeps a later
    // test from calling into variables that are gone.
    TownShopHooks::__OpenTownHeartShop = nullptr;
    WitchWorldScreen::TearDown();
  }
  // An open world whose window ends `seconds` after the calendar answers.
  TownWitchWorldMain_UICtrl& OpenMap(int seconds) {
    // The calendar's answer is set up before MakeTimer, which is what asks for it.
    WitchCalendarServer::open = true;
    WitchCalendarServer::openFor = std::chrono::seconds{seconds};
    MakeTimer();
    // One cleared stage makes index 1 the current rung, which is the piece the tests below press.
    SetStages({true, false, false, false});
    PomeloGame::MyPoints().Set(PointKind::HEART, 3);
    TownWitchWorldMain_UICtrl& main = MakeMain();
    main.CheckOpen();
    Frames(2);
    return main;
  }
  // Past the end of the window (one second is 60 frames).
  void RunOut(int seconds) { Frames(60 * seconds + 10); }
  // Asks about the whole chain of parents, so a popup under a hidden parent does not count as
  // shown.
  bool Shown(const platform::Component& c) { return c.GetGameObject().ActiveInHierarchy(); }
  // Gives a timeline of known length: 0.5 seconds is 30 frames, so the tests look once while it
  // runs and once after it.
  platform::PlayableDirector& Timeline(platform::GameObject& on, double seconds) {
    auto& d = world().AddComponent<platform::PlayableDirector>(on);
    d.m_duration = seconds;
    return d;
  }

  // Departures since the start of the test.
  int leaves = 0;
};

TEST_F(WitchWorldShutdown, TheWindowEndingOnTheMapShowsTheShutdownPopupAndClosingItLeavesTheArea) {
  TownWitchWorldMain_UICtrl& main = OpenMap(2);
  ASSERT_FALSE(main.IsShutdown());
  EXPECT_FALSE(Shown(*main.m_shutdownUI));
  RunOut(2);
  EXPECT_TRUE(main.IsShutdown());
  EXPECT_EQ(main.m_remainTimeText->GetText(), "00:00:00");
  ASSERT_TRUE(Shown(*main.m_shutdownUI));
  EXPECT_EQ(leaves, 0) << "the player confirms first";

  main.m_shutdownUI->m_closeBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_FALSE(Shown(*main.m_shutdownUI));
  EXPECT_EQ(leaves, 1);
  EXPECT_TRUE(main.IsClosed());
  // The visit's subscriptions went with it.
  PomeloGame::MyPoints().Set(PointKind::WITCH, 77);
  EXPECT_NE(main.m_witchPointText->GetText(), "77");
}

TEST_F(WitchWorldShutdown, AnAreaEnteredAfterTheWindowShowsTheShutdownPopupOnceItHasOpened) {
  // No timer is made and the calendar stays closed, so the area is already shut when it is
  // entered.
  SetStages({true, false, false, false});
  TownWitchWorldMain_UICtrl& main = MakeMain();
  // Set before CheckOpen, so that there is an opening to wait for. It lasts 30 frames: the check
  // after 5 falls inside it, the one after 45 behind it.
  main.m_openPD = &Timeline(main.GetGameObject(), 0.5);
  main.CheckOpen();
  Frames(5);
  EXPECT_TRUE(main.IsShutdown());
  EXPECT_FALSE(Shown(*main.m_shutdownUI)) << "not before the opening has played";
  EXPECT_FALSE(main.m_canvasGroup->Interactable());
  Frames(40);
  ASSERT_TRUE(Shown(*main.m_shutdownUI));
  EXPECT_FALSE(main.m_canvasGroup->Interactable()) << "the map stays shut behind the popup";
  main.m_shutdownUI->m_closeBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(leaves, 1);
}

// Where the window ends decides when the popup shows: over the ready popup
// at once, held back by a start under way, and behind the heart shop until
// the stack is empty.
class WitchWorldShutdownHeld : public WitchWorldShutdown,
                               public ::testing::WithParamInterface<std::pair<bool, bool>> {};

TEST_P(WitchWorldShutdownHeld, APopupOfTheScreenHoldsTheShutdownBackUntilItsOwnWorkEnds) {
  // The first flag means a start is under way, the second that the heart shop is open. They must
  // not both be true: a start is pressed in the ready popup, which is not opened when the heart
  // shop is.
  const auto [startRunning, heartShopOpen] = GetParam();
  platform::GameObject& shopHost = world().CreateInactiveObject("HeartShop");
  // A bare popup plays the heart shop. It has to be a real one, since the screen waits for it to
  // close.
  auto& heartShop = world().AddComponent<PomeloPopupUIOpalComponent>(shopHost);
  TownShopHooks::__OpenTownHeartShop = [&heartShop] { heartShop.OpenUI(); };
  TownWitchWorldMain_UICtrl& main = OpenMap(2);
  TownWitchWorldReadyPopup_UICtrl& ready = *main.m_readyUI.Get();
  if (heartShopOpen) {
    // The way to the heart shop can be pressed only with no hearts left.
    PomeloGame::MyPoints().Set(PointKind::HEART, 0);
    main.m_heartGoToShopBtn->OnClick().Invoke();
    Frames(5);
    ASSERT_TRUE(Shown(heartShop));
  } else {
    main.m_pieces[1]->m_button->OnClick().Invoke();
    Frames(5);
    ASSERT_TRUE(Shown(ready));
  }
  if (startRunning) {
    // The server's reply is held so that the window can end while the start is still waiting. The
    // reply is to be a refusal, which brings the player back to the screen where the shutdown can
    // show.
    WitchCalendarServer::holdStart = true;
    WitchCalendarServer::startOk = false;
    ready.m_playBtn->OnClick().Invoke();
    Frames(2);
  }
  RunOut(2);
  // The world counts as shut as soon as the window ends, whatever is open; just the popup is
  // delayed.
  ASSERT_TRUE(main.IsShutdown());
  if (startRunning) {
    EXPECT_FALSE(Shown(*main.m_shutdownUI)) << "the refused start is awaited first";
    // Letting the refusal through ends the popup's own request, and the shutdown follows within a
    // few frames.
    WitchCalendarServer::holdStart = false;
    Frames(5);
  } else if (heartShopOpen) {
    EXPECT_FALSE(Shown(*main.m_shutdownUI)) << "the heart shop is left first";
    heartShop.CloseUI();
    Frames(5);
  }
  // All three cases end alike. In the plain ready popup case nothing closed that popup by hand, so
  // the shutdown must have taken it down.
  EXPECT_TRUE(Shown(*main.m_shutdownUI));
  EXPECT_FALSE(Shown(ready));
  EXPECT_FALSE(Shown(heartShop));
  main.m_shutdownUI->m_closeBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(leaves, 1);
}

// The generator gives each case a readable name. GoogleTest needs these to be unique and made of
// letters, digits or underscores, so a new pair needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Where, WitchWorldShutdownHeld,
                         ::testing::Values(std::pair{false, false}, std::pair{true, false}, std::pair{false, true}),
                         [](const auto& info) {
                           return std::string(info.param.first    ? "StartUnderWay"
                                              : info.param.second ? "HeartShop"
                                                                  : "ReadyPopup");
                         });

TEST_F(WitchWorldShutdown, TheCloseButtonPlaysTheClosingAndLeavesOnce) {
  // An hour is far more than the 45 or so frames this test runs, so the departure cannot come from
  // the window ending.
  TownWitchWorldMain_UICtrl& main = OpenMap(3600);
  main.m_closePD = &Timeline(main.GetGameObject(), 0.5);
  main.m_closeBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(leaves, 0) << "the closing plays first";
  EXPECT_FALSE(main.m_canvasGroup->Interactable());
  // A second press while the closing still plays. It must not start another departure, which the
  // count of 1 after the timeline shows.
  main.m_closeBtn->OnClick().Invoke();
  Frames(40);
  EXPECT_EQ(leaves, 1);
  EXPECT_FALSE(Shown(*main.m_shutdownUI));
}

TEST_F(WitchWorldShutdown, TheHeartShopButtonAndTheRechargePictureWaitForAnEmptyHeartCount) {
  bool opened = false;
  TownShopHooks::__OpenTownHeartShop = [&opened] { opened = true; };
  TownWitchWorldMain_UICtrl& main = OpenMap(3600);
  // Assigned after the screen is laid out, which works because it is looked at when the heart
  // count rises.
  main.m_incHeartDirector = &Timeline(main.GetGameObject(), 0.5);
  EXPECT_EQ(main.m_heartTMP->GetText(), "3");
  EXPECT_FALSE(main.m_heartGoToShopBtn->IsInteractable());
  EXPECT_FALSE(main.m_heartChargeImg->GetGameObject().ActiveSelf());
  // No frames pass between this and the checks: a change of points reaches the texts and buttons
  // at once, through the screen's subscription.
  PomeloGame::MyPoints().Set(PointKind::HEART, 0);
  EXPECT_EQ(main.m_heartTMP->GetText(), "0");
  EXPECT_TRUE(main.m_heartGoToShopBtn->IsInteractable());
  EXPECT_TRUE(main.m_heartChargeImg->GetGameObject().ActiveSelf());
  // The count went down from 3 to 0, and a fall must not play the increase.
  EXPECT_FALSE(main.m_incHeartDirector->IsPlaying());
  main.m_heartGoToShopBtn->OnClick().Invoke();
  EXPECT_TRUE(opened);

  PomeloGame::MyPoints().Set(PointKind::HEART, 1);
  EXPECT_TRUE(main.m_incHeartDirector->IsPlaying()) << "a rise plays the increase";
  EXPECT_FALSE(main.m_heartGoToShopBtn->IsInteractable());
  EXPECT_FALSE(main.m_heartChargeImg->GetGameObject().ActiveSelf());
  PomeloGame::MyPoints().Set(PointKind::WITCH, 12345);
  EXPECT_EQ(main.m_witchPointText->GetText(), "12,345");
}

TEST_F(WitchWorldShutdown, TheReadyPopupShowsTheGoalsOfTheStageBuiltFromItsMatchRow) {
  // Answers each request for stage data at once with 20 turns and a single goal of 14, the number
  // the popup has to show.
  CMatchRegularStageData::__SetMaker([](const CPersistentMatchStageData& row, VoidDelegate<CMatchStageDataPtr> made) {
    CPersistentMatchRegularData data;
    data.m_turnCount = 20;
    CPersistentMatchRegularGoal goal;
    goal.m_goalCount = 14;
    goal.m_typeTable[1].m_types = {0};
    data.m_goals = {goal};
    made(std::make_shared<CMatchRegularStageData>(row, data));
  });
  // One match row for each of the four stages set below, so that the current stage finds a row to
  // be built from.
  for (int i = 0; i < 4; ++i) TownWitchWorldMain_UICtrl::MatchData().emplace_back();
  PomeloGame::MyUserInfo().MatchStage = 30;
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_AIRPLANE, 2);
  // These are the steps of OpenMap written out, because the goal and booster panels have to be
  // attached after MakeMain and before CheckOpen.
  WitchCalendarServer::open = true;
  MakeTimer();
  SetStages({true, false, false, false});
  PomeloGame::MyPoints().Set(PointKind::HEART, 3);
  TownWitchWorldMain_UICtrl& main = MakeMain();
  TownWitchWorldReadyPopup_UICtrl& ready = *main.m_readyUI.Get();
  platform::GameObject& goals = Obj(ready.GetGameObject(), "Goals", {0.0f, 30.0f}, {200.0f, 50.0f});
  auto& goalPanel = world().AddComponent<TownMatchReadyGoal_Regular_UICtrl>(goals);
  // Two goal pieces for a stage with one goal: the first must show it and the second must be
  // hidden.
  for (int i = 0; i < 2; ++i) {
    platform::GameObject& o = Obj(goals, "Goal" + std::to_string(i), {-40.0f + 80.0f * i, 0.0f}, {60.0f, 40.0f});
    auto& piece = world().AddComponent<TownMatchReadyGoalPiece_Regular_UICtrl>(o);
    piece.m_Image = &world().AddComponent<platform::Image>(Obj(o, "Icon", {0.0f, 0.0f}, {30.0f, 30.0f}));
    piece.m_Text = &Label(o, "Count", {0.0f, -20.0f}, {60.0f, 20.0f});
    goalPanel.m_pieces.emplace_back(&piece);
  }
  platform::GameObject& boosters = Obj(ready.GetGameObject(), "Boosters", {0.0f, -20.0f}, {200.0f, 40.0f});
  auto& panel = world().AddComponent<TownMatchBoosterPanel_UICtrl>(boosters);
  // One booster type for the one piece added below, which takes its kind from this list when the
  // panel is loaded.
  panel.PassivesType = {PointKind::BOOSTER_AIRPLANE};
  platform::GameObject& slot = Obj(boosters, "Airplane", {0.0f, 0.0f}, {40.0f, 40.0f});
  auto& piece = world().AddComponent<TownMatchBoosterPiece_UICtrl>(slot);
  piece.SelectBtn = &world().AddComponent<platform::Button>(slot);
  // Each of these fields gets an object of its own, so that switching one part on or off leaves
  // the others alone.
  for (auto* field : {&piece.LockPanel, &piece.InfoLockPanel, &piece.ActivationPanel, &piece.DeactivatePanel,
                      &piece.InfoPanel, &piece.ItemEmptyImg, &piece.SelectedItemImg}) {
    *field = &Obj(slot, "Part");
  }
  piece.ItemCountText = &Label(slot, "Count", {0.0f, 0.0f}, {40.0f, 20.0f});
  piece.m_passiveTimeText = &Label(slot, "Time", {0.0f, 0.0f}, {40.0f, 20.0f});
  panel.Pieces.emplace_back(&piece);
  ready.m_goalRegular = &goalPanel;
  ready.m_boosterPanel = &panel;
  main.CheckOpen();
  Frames(2);
  // The data is there before the popup is opened, since CheckOpen has it built for the current
  // stage.
  ASSERT_NE(ready.StageData(), nullptr) << "the current stage's data was built for the popup";

  main.m_pieces[1]->m_button->OnClick().Invoke();
  // Leaves the popup time to open and finish loading before its goals are read.
  Frames(30);
  ASSERT_TRUE(Shown(ready));
  EXPECT_TRUE(ready.IsLoaded());
  EXPECT_EQ(goalPanel.m_pieces[0]->m_Text->GetText(), "14");
  EXPECT_FALSE(goalPanel.m_pieces[1]->GetGameObject().ActiveSelf());
  EXPECT_EQ(piece.Kind(), PointKind::BOOSTER_AIRPLANE) << "the booster panel was loaded with the popup";
  ready.m_playBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("StartMatch_Witch"), 1);
  // The player owns two airplane boosters, yet the start sends none: owning one does not choose
  // it.
  EXPECT_TRUE(WitchCalendarServer::boosters.empty()) << "nothing was chosen";
}

// The town HUD's button: the lock explained before the unlocking chapter;
// after it, an entry while the world is open and the town idle.
TEST_F(WitchWorldShutdown, TheTownButtonExplainsTheLockOrEntersAnOpenWorld) {
  int entries = 0;
  WitchWorldHooks::__ComeFromTown = [&entries] { ++entries; };
  MakeTown();
  Town().UIStateON(TownStateFlag::MAIN_UI);  // the HUD is up and nothing else runs
  ASSERT_TRUE(Town().IsMainAction());
  // The button is made inactive, given its parts and then switched on, because it works out its
  // state on being shown.
  const auto makeButton = [this] {
    platform::GameObject& o = world().CreateInactiveObject("WitchButton");
    world().AddComponent<platform::RectTransform>(o);
    auto& button = world().AddComponent<TownWitchWorldOpen_UICtrl>(o);
    button.m_button = &world().AddComponent<platform::Button>(o);
    button.m_timeText = &Label(o, "Time", {0.0f, 0.0f}, {80.0f, 20.0f});
    button.m_activeImg = &world().AddComponent<platform::Image>(Obj(o, "Lit"));
    world().SetActive(o, true);
    Frames(1);
    return &button;
  };
  // Set before the button is made. 32 still leaves the world locked, 33 below unlocks it.
  PomeloGame::MyUserInfo().ChapterID = 32;
  TownWitchWorldOpen_UICtrl* button = makeButton();
  EXPECT_EQ(button->CurrentClick(), TownWitchWorldOpen_UICtrl::Click::Guide);
  EXPECT_FALSE(button->m_activeImg->GetGameObject().ActiveSelf());
  button->m_button->OnClick().Invoke();
  Frames(3);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{game_framework::Shown("#ID_Locked_Witcher")}));
  EXPECT_EQ(Town().MainActionLockCount(), 1) << "the town waits behind the message";
  ASSERT_TRUE(PressBox(game_framework::Shown("#ID_Locked_Witcher"), 0));
  // The lock taken for the message must be given back when it is confirmed, or the town would
  // never count as idle again and the entries below would fail.
  EXPECT_EQ(Town().MainActionLockCount(), 0);
  EXPECT_TRUE(Town().IsMainAction());
  EXPECT_EQ(entries, 0);

  // The chapter is cleared elsewhere; the HUD shows the button again.
  PomeloGame::MyUserInfo().ChapterID = 33;
  WitchCalendarServer::open = true;
  // The manager is made before the button is shown again, so that the button finds an open world
  // and lights up.
  MakeTimer();
  // Switching it off and on makes the button look at the chapter again.
  world().SetActive(button->GetGameObject(), false);
  world().SetActive(button->GetGameObject(), true);
  EXPECT_EQ(button->CurrentClick(), TownWitchWorldOpen_UICtrl::Click::OpenByTutorial);
  EXPECT_TRUE(button->m_activeImg->GetGameObject().ActiveSelf());
  Frames(2);
  EXPECT_EQ(button->m_timeText->GetText().size(), 5u) << "hh:mm";
  const std::string shown = button->m_timeText->GetText();
  // 61 seconds of frames. The text has no seconds, so a little over a minute is needed for it to
  // be certain to change.
  Frames(60 * 61);
  EXPECT_NE(button->m_timeText->GetText(), shown) << "the minutes count down on the button";
  button->m_button->OnClick().Invoke();
  EXPECT_EQ(entries, 1);
  // The first entry uses up the tutorial state; from then on the button is an ordinary entry.
  EXPECT_EQ(button->CurrentClick(), TownWitchWorldOpen_UICtrl::Click::Open);

  // The ordinary entry waits for an idle town.
  Town().LockMainAction();
  button->m_button->OnClick().Invoke();
  EXPECT_EQ(entries, 1);
  // Each lock is counted, so this one unlock brings the count back to 0 and the next press goes
  // through.
  Town().UnlockMainAction();
  button->m_button->OnClick().Invoke();
  EXPECT_EQ(entries, 2);
}

}  // namespace

// The unlocking chapter cleared while the HUD is up: the manager tells the
// button, which enters at once without being shown again, and tells it once.
TEST_F(WitchWorldShutdown, TheTownButtonHearsTheUnlockWhileShown) {
  int entries = 0;
  WitchWorldHooks::__ComeFromTown = [&entries] { ++entries; };
  MakeTown();
  Town().UIStateON(TownStateFlag::MAIN_UI);
  // The chapter is still locked when the manager is made, so the manager is there to see it change
  // later.
  PomeloGame::MyUserInfo().ChapterID = 32;
  WitchCalendarServer::open = true;
  MakeTimer();
  platform::GameObject& o = world().CreateInactiveObject("WitchButton");
  world().AddComponent<platform::RectTransform>(o);
  auto& button = world().AddComponent<TownWitchWorldOpen_UICtrl>(o);
  button.m_button = &world().AddComponent<platform::Button>(o);
  button.m_timeText = &Label(o, "Time", {0.0f, 0.0f}, {80.0f, 20.0f});
  button.m_activeImg = &world().AddComponent<platform::Image>(Obj(o, "Lit"));
  world().SetActive(o, true);
  Frames(2);
  ASSERT_EQ(button.CurrentClick(), TownWitchWorldOpen_UICtrl::Click::Guide);
  // The calendar is open already, yet the button is unlit: the chapter lock comes first.
  EXPECT_FALSE(button.m_activeImg->GetGameObject().ActiveSelf());

  PomeloGame::MyUserInfo().ChapterID = 33;
  // The button is not touched here. These frames let the manager notice the new chapter and pass
  // it on.
  Frames(2);
  EXPECT_EQ(button.CurrentClick(), TownWitchWorldOpen_UICtrl::Click::OpenByTutorial);
  EXPECT_TRUE(button.m_activeImg->GetGameObject().ActiveSelf()) << "lit: the world is open";
  button.m_button->OnClick().Invoke();
  EXPECT_EQ(entries, 1);
  // Shown again later, it stays the ordinary entry.
  world().SetActive(o, false);
  // In the test before, showing the button at chapter 33 gave the tutorial entry. Here the unlock
  // has been told and used, so showing it again must not bring that back.
  world().SetActive(o, true);
  EXPECT_EQ(button.CurrentClick(), TownWitchWorldOpen_UICtrl::Click::Open);
}
