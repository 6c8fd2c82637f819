// The regular fail screen over the shipped stage: what it shows, the paid
// retry and its price, leaving by close or restart with the failure
// report and its counters, and the abort.
#include <gtest/gtest.h>

#include "game/boot/boot_scene_loaders.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/user_activity_trigger.h"
#include "match/logic/match_game.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/services/attribution.h"
#include "match/screens/views/stage_exit.h"
#include "tests/match/screens/result_kit.h"
#include "tests/support/log_capture.h"

namespace {

using result_kit::CResultStage;
using result_kit::ScriptedServer;

// Holds a stage in play with its fail screen attached. Tests set gold, hearts or scripted answers,
// bring up the screen with Fail, or skip it with Abort, and then read what was sent to the
// scripted server and what the screen shows.
class FailViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    // The shared data arrives over several frames, so it is awaited before the screen is made. The
    // loop is capped and the assert below reports data that did not come.
    for (int i = 0; i < 200 && PomeloGame::SharedData() == nullptr; ++i) s.Step(1);
    ASSERT_NE(PomeloGame::SharedData(), nullptr);
    // Three goal slots against the stage's two goals, which leaves one slot over that has to be
    // hidden.
    ui = &s.MakeFailUI(3);
    view = MatchRegularView_Basic_Fail::Ext();
    ASSERT_NE(view, nullptr);
    mode = MatchRegularView_Basic_Main::Ext()->Mode();
    ASSERT_NE(mode, nullptr);
    BasicMatchReadyOpener::__openCalls = 0;
    // The town loads are compared with this starting number rather than reset, unlike the popup's
    // open count above.
    townLoadsBefore = StageExit::__townLoads;
  }

  // The screen shown and its open timeline done.
  void Fail() {
    // Can be called again after a retry, which is how the second price and the second countdown
    // are reached.
    view->FailedMatch();
    s.Step(3);
  }
  // Runs frames after the click so that the request and its answer are handled. Tests that follow
  // a report through to the town or the ready popup, or a retry back to the board, pass 20.
  void Press(const platform::Ref<platform::Button>& button, int frames = 6) {
    button->OnClick().Invoke();
    s.Step(frames);
  }
  std::string Text(const platform::Ref<platform::Text>& label) const { return label->GetText(); }
  // The screens asked for the town.
  bool Loading(const char*) const { return StageExit::__townLoads > townLoadsBefore; }
  bool Logged(const std::string& part) const {
    for (const std::string& e : log.errors) {
      // A part of the message is enough, so a test names the operation without the full wording.
      if (e.find(part) != std::string::npos) return true;
    }
    return false;
  }

  CResultStage s{modes_kit::RegularStage(20, {modes_kit::GoalOf(30, 1, {0}), modes_kit::GoalOf(20, 1, {1})})};
  MatchRegular_StageFailUI_Basic* ui = nullptr;
  MatchRegularView_Basic_Fail* view = nullptr;
  MatchTurnModeBase* mode = nullptr;
  int townLoadsBefore = 0;
  LogCapture log;
};

TEST_F(FailViewTest, ShowsTheOpenGoalsThePriceAndTheAddedTurns) {
  Fail();
  EXPECT_TRUE(ui->GetGameObject().ActiveSelf());
  EXPECT_TRUE(ui->m_goalPiece[0]->GetGameObject().ActiveSelf());
  // Nothing has been collected, so the open amounts are the full goals of 30 and 20.
  EXPECT_EQ(Text(ui->m_goalPiece[0]->m_Text), "30");
  EXPECT_EQ(Text(ui->m_goalPiece[1]->m_Text), "20");
  EXPECT_FALSE(ui->m_goalPiece[2]->GetGameObject().ActiveSelf()) << "a slot beyond the goals is hidden";
  EXPECT_EQ(Text(ui->m_modeUI.retryPointText), "300");
  EXPECT_EQ(Text(ui->m_modeUI.addLimitText), "+5");
  EXPECT_TRUE(ui->m_modeUI.retryBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(ui->m_modeUI.retryADBtn->Interactable()) << "no cooldown: the advert retry is open";
  EXPECT_FALSE(ui->m_modeUI.retryADCountBackwardText->GetGameObject().ActiveSelf());
}

TEST_F(FailViewTest, APaidRetryReportsClimbsTheTurnsAndPlaysOnAtTheNextPrice) {
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 300);  // exactly the price is enough
  // The price shown is 300, so this is the lower edge of enough; the next test takes 299.
  __LOGIC_::LockUserInput.ON();
  // Two holds on purpose: the lock counts them, and a retry that released just one would leave the
  // input blocked.
  __LOGIC_::LockUserInput.ON();
  Fail();
  Press(ui->m_modeUI.retryBtn, 20);
  EXPECT_EQ(ScriptedServer::Count("RetryMatchRegular"), 1);
  EXPECT_FALSE(ui->GetGameObject().ActiveSelf());
  // Just the five turns offered as +5 on the screen, matched by the label of the main screen
  // below.
  EXPECT_EQ(mode->RemainTurn(), 5);
  EXPECT_EQ(MatchRegularView_Basic_Main::Ext()->MainUI()->m_modeLimitText->GetText(), "5");
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON()) << "every hold of the stage's end is cleared";
  // One of the three retries is used up.
  EXPECT_EQ(mode->RemainRetryCount(), 2);

  Fail();
  EXPECT_EQ(Text(ui->m_modeUI.retryPointText), "500") << "the second retry costs the second price";
}

TEST_F(FailViewTest, TooLittleGoldSendsNothingAndAFailedRetryKeepsTheScreen) {
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 299);
  Fail();
  // With 299 gold against a price of 300 the press is stopped before a request goes out.
  Press(ui->m_modeUI.retryBtn);
  EXPECT_EQ(ScriptedServer::Count("RetryMatchRegular"), 0);
  EXPECT_TRUE(ui->GetGameObject().ActiveSelf());

  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 1000);
  // The gold now suffices locally, so the press gets as far as the server, and the refusal comes
  // from there.
  ScriptedServer::retryAnswers = {PomeloREQError::NotEnoughGold};
  Press(ui->m_modeUI.retryBtn);
  EXPECT_EQ(ScriptedServer::Count("RetryMatchRegular"), 1);
  EXPECT_TRUE(ui->GetGameObject().ActiveSelf());
  // A refused retry uses up none of the three.
  EXPECT_EQ(mode->RemainRetryCount(), 3);
  EXPECT_FALSE(view->IsBusy()) << "the retry can be pressed again";
  EXPECT_TRUE(Logged("RetryMatchRegular: failed, error NotEnoughGold (2)"));
}

TEST_F(FailViewTest, CloseReportsOnceCountsTheFailureAndGoesToTheTown) {
  PomeloGame::MyQueensBuffInfo().m_tier = QueensBuffTier::TIER_2;
  MatchGame::PlayData->m_consumedMagicSpheres = 2;
  const int failuresBefore = PomeloGame::RealCashPackageMatchFailedCount();
  // The value -1 stands for a listener that was not called, so it cannot be mistaken for a count
  // of 0.
  int consumed = -1;
  // Kept in a variable because the same delegate is needed again to remove it. The trigger is
  // static and the lambda refers to a local, so it must be removed before the test ends.
  const VoidDelegate<int> listener = [&consumed](int n) { consumed = n; };
  CPomeloUserActivityTrigger::__Add(UserActivityIDs::MatchPlay_Use_MagicSphere, listener);
  Fail();
  ui->m_closeBtn->OnClick().Invoke();
  // The background leaves the screen just like the close button. No frame runs between the two
  // presses, so the first report is still open and the second press must not send another.
  ui->m_BGBtn->OnClick().Invoke();  // a second press while the report is on its way
  s.Step(20);
  CPomeloUserActivityTrigger::__Remove(UserActivityIDs::MatchPlay_Use_MagicSphere, listener);
  ASSERT_EQ(ScriptedServer::Count("FailMatch"), 1);
  EXPECT_EQ(ScriptedServer::calls.back().args[0], "fail");
  EXPECT_EQ(ScriptedServer::calls.back().args[3], "2");
  EXPECT_EQ(PomeloGame::RealCashPackageMatchFailedCount(), failuresBefore + 1);
  // The buff falls from tier 2 to tier 0 with the reported failure.
  EXPECT_EQ(PomeloGame::MyQueensBuffInfo().m_tier, QueensBuffTier::TIER_0);
  EXPECT_EQ(consumed, 2);
  EXPECT_TRUE(Loading(CTownSceneLoader::kTownScene)) << "the town loads";
}

TEST_F(FailViewTest, AFailedReportKeepsTheScreenAndCountsNothing) {
  const int failuresBefore = PomeloGame::RealCashPackageMatchFailedCount();
  // One failed answer is queued, so the first report fails and the repeated one succeeds.
  ScriptedServer::failAnswers = {false};
  Fail();
  Press(ui->m_closeBtn, 20);
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 1);
  EXPECT_TRUE(ui->GetGameObject().ActiveSelf());
  EXPECT_EQ(PomeloGame::RealCashPackageMatchFailedCount(), failuresBefore);
  EXPECT_TRUE(Logged("FailMatch: failed"));
  Press(ui->m_closeBtn, 20);
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 2) << "pressing again repeats the report";
  // Two reports were sent but one failure is counted, since the count rises with the successful
  // report.
  EXPECT_EQ(PomeloGame::RealCashPackageMatchFailedCount(), failuresBefore + 1);
}

TEST_F(FailViewTest, WithAMysteryBoxTheFirstLeaveShowsTheAdviceOnce) {
  PomeloGame::MyUserInfo().MysteryBox = true;
  // One heart, because the restart further down is refused without it.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 1);
  Fail();
  EXPECT_FALSE(ui->m_adviceUI.panel->ActiveInHierarchy());
  Press(ui->m_closeBtn);
  // The first press is spent on the advice and sends nothing.
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 0);
  EXPECT_EQ(view->AdviceCount(), 0);
  EXPECT_TRUE(ui->m_adviceUI.panel->ActiveInHierarchy()) << "the press that brings the advice shows it";
  EXPECT_TRUE(ui->m_adviceUI.mysteryBoxIcon->ActiveSelf());
  // The player has a mystery box but no buff tier set here, so just the box's icon belongs in the
  // advice.
  EXPECT_FALSE(ui->m_adviceUI.queenBuffIcon->ActiveSelf());
  // A different button than the first press: the advice shown for close also counts for restart.
  Press(ui->m_restartBtn, 20);
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 1) << "the second leave reports";
  EXPECT_EQ(BasicMatchReadyOpener::__openCalls, 1) << "restart opens the ready popup";
}

TEST_F(FailViewTest, RestartWithoutAHeartReportsNothing) {
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 0);
  Fail();
  Press(ui->m_restartBtn);
  // The missing heart is noticed before the report, so the failure is not sent and the screen
  // stays usable for the second press below.
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 0);
  EXPECT_TRUE(ui->GetGameObject().ActiveSelf());
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 1);
  Press(ui->m_restartBtn, 20);
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 1);
  EXPECT_EQ(BasicMatchReadyOpener::__openCalls, 1);
}

TEST_F(FailViewTest, AbortReportsAsAFailWithoutTheScreenAndRepeatsUntilItSucceeds) {
  const int failuresBefore = PomeloGame::RealCashPackageMatchFailedCount();
  ScriptedServer::failAnswers = {false};
  // Called without Fail before it, straight from the running board.
  view->Abort();
  s.Step(10);
  EXPECT_EQ(ScriptedServer::Count("FailMatch"), 1);
  EXPECT_FALSE(ui->GetGameObject().ActiveSelf()) << "the abort shows no fail screen";
  // The failure is counted with the successful report, as it is when leaving by the close button.
  EXPECT_EQ(PomeloGame::RealCashPackageMatchFailedCount(), failuresBefore);
  EXPECT_FALSE(Loading(CTownSceneLoader::kTownScene)) << "the player stays on the board";
  view->Abort();  // what the box's button does
  s.Step(10);
  // The second abort sends a new report, so the failed one did not leave the view blocked.
  ASSERT_EQ(ScriptedServer::Count("FailMatch"), 2);
  EXPECT_EQ(ScriptedServer::calls.back().args[0], "fail") << "the server reads an abort as a fail";
  EXPECT_EQ(PomeloGame::RealCashPackageMatchFailedCount(), failuresBefore + 1);
  EXPECT_TRUE(Loading(CTownSceneLoader::kTownScene));
}

TEST_F(FailViewTest, TheAdvertCooldownCountsDownAndOpensTheButton) {
  // Two hours, so the countdown cannot end by itself while the first half of the test runs.
  PomeloGame::MyADInfo().m_matchBasicEndStamp = CPomeloHelper::UtcNow() + std::chrono::hours(2);
  Fail();
  EXPECT_FALSE(ui->m_modeUI.retryADBtn->Interactable());
  EXPECT_TRUE(ui->m_modeUI.retryADCountBackwardText->GetGameObject().ActiveSelf());
  // The clock may tick between the stamp and the screen.
  const std::string first = Text(ui->m_modeUI.retryADCountBackwardText);
  EXPECT_TRUE(first == "02:00:00" || first == "01:59:59") << first;
  EXPECT_EQ(ui->m_modeUI.retryADCountBackwardImages[0]->Color(), (glm::vec4{0.5f, 0.5f, 0.5f, 1.0f}));
  // The button's usual text gives way to the countdown and returns when the cooldown is over.
  EXPECT_FALSE(ui->m_modeUI.retryADCountBackwardTexts[0]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(view->CountdownRunning());
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 1000);
  Press(ui->m_modeUI.retryBtn, 20);
  // A countdown left running would go on changing the button of a screen that is already closed.
  EXPECT_FALSE(view->CountdownRunning()) << "the paid retry stops the countdown";

  // A new stamp before the second Fail: the screen reads it when it opens and starts a fresh
  // countdown.
  PomeloGame::MyADInfo().m_matchBasicEndStamp = CPomeloHelper::UtcNow() + std::chrono::seconds(1);
  Fail();
  // Waits for the button instead of first checking that it is closed, since a single second may
  // pass while the screen opens.
  for (int i = 0; i < 300 && !ui->m_modeUI.retryADBtn->Interactable(); ++i) s.Step(1);
  EXPECT_TRUE(ui->m_modeUI.retryADBtn->Interactable());
  EXPECT_EQ(ui->m_modeUI.retryADCountBackwardImages[0]->Color(), (glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(ui->m_modeUI.retryADCountBackwardTexts[0]->GetGameObject().ActiveSelf());
}

}  // namespace

namespace {

// The witch-world stage's paid retry names the stage by its witch's id.
TEST(WitchFailView, ThePaidRetryNamesTheStageByItsWitchsIdAndAStageWithoutItsRowAsksNothing) {
  struct Case {
    std::optional<std::uint32_t> witchID;
    // With an id one request is expected; without one the retry has to stop before the server and
    // log the reason.
    int requests;
  } cases[] = {{7001u, 1}, {std::nullopt, 0}};
  for (const Case& c : cases) {
    // A new stage for each case, so the retry of the first does not carry over into the second.
    CResultStage s(modes_kit::RegularStage(20, {modes_kit::GoalOf(30, 1, {0})}), false, MatchViewType::WITCH);
    ASSERT_TRUE(s.Open());
    LogCapture log;
    if (c.witchID) {
      PersistentWitchWorldData row;
      row.m_witchID = *c.witchID;
      MatchGame::SetWitchData(row);
    }
    // Built by hand with the few widgets this path needs: the price, the retry button and the turn
    // label of the main screen.
    auto& fail = s.Element<MatchRegular_StageFailUI_Witch>("FailUI");
    s.World().AddComponent<platform::CanvasGroup>(fail.GetGameObject());
    fail.m_modeUI.retryPointText = &s.Element<platform::Text>("Price", &fail.GetGameObject());
    fail.m_modeUI.retryBtn = &s.Element<platform::Button>("Retry", &fail.GetGameObject());
    auto& hud = s.Element<MatchRegular_MainUI_Witch>("MainUI");
    hud.m_modeLimitText = &s.Element<platform::Text>("Limit", &hud.GetGameObject());
    s.RunAutoSteps({&hud, &fail});
    for (int i = 0; i < 900 && !__LOGIC_::IsPlaying(); ++i) s.Step(1);
    // Far more gold than the retry costs, so a missing request in the second case cannot be put
    // down to the price.
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 100000);
    MatchRegularView_Witch_Fail::Ext()->FailedMatch();
    s.Step(3);
    fail.m_modeUI.retryBtn->OnClick().Invoke();
    s.Step(10);
    ASSERT_EQ(ScriptedServer::Count("RetryMatchWitch"), c.requests);
    if (c.witchID) {
      EXPECT_EQ(ScriptedServer::calls.back().args[0], "7001");
    } else {
      bool logged = false;
      for (const std::string& e : log.errors) logged = logged || e.find("no witch-world stage") != std::string::npos;
      EXPECT_TRUE(logged);
    }
    // The witch's row is static in MatchGame. It is cleared here because the second case relies on
    // there being none.
    MatchGame::SetWitchData(std::nullopt);
  }
}

}  // namespace
