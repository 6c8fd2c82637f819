// The regular success sequence over the shipped stage: the clear report,
// the banner, the remaining-turn bonus on the real board, the hand-over and
// the result screen's gold, with the report's failures.
#include <gtest/gtest.h>

#include "game/shell/pomelo_game.h"
#include "match/logic/match_game.h"
#include "match/screens/views/stage_exit.h"
#include "tests/match/screens/result_kit.h"
#include "tests/support/log_capture.h"

namespace {

using result_kit::CResultStage;
using result_kit::ScriptedServer;

// Starts each test on a stage that is already being played, with the win screens in place and
// known gold and progress. The tests queue the server's answers and then step the success sequence
// from one named step to the next.
class SuccessViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    screens = result_kit::MakeWinScreens(s, 4);
    view = MatchRegularView_Basic_Success::Ext();
    ASSERT_NE(view, nullptr);
    mode = MatchRegularView_Basic_Main::Ext()->Mode();
    ASSERT_NE(mode, nullptr);
    // The success sequence starts from a running stage, so the opening is stepped through first,
    // for at most 600 frames, with 30 more to let things settle.
    for (int i = 0; i < 600 && !__LOGIC_::IsPlaying(); ++i) s.Step(1);
    s.Step(30);
    // A known balance makes the final total predictable.
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 1234);
    CMyUserInfo& me = PomeloGame::MyUserInfo();
    // The player stands at the highest open stage, 4, with 3 completed. A completed stage of 4
    // afterwards can therefore only come from the sequence.
    me.CurrentMatchStage = 4;
    me.MatchStage = 4;
    me.CompletedMatchStage = 3;
    // The counter is static and keeps its value between tests, so each test compares against the
    // value it started with.
    townLoadsBefore = StageExit::__townLoads;
  }

  // Frames until the sequence reaches `step` (false when it never does).
  bool StepUntil(MatchRegularView_Basic_Success::Step step, int maxFrames = 2400) {
    // The step is looked at once per frame, so a step that begins and ends within one frame would
    // be passed over. The tests wait for steps that last.
    for (int i = 0; i < maxFrames && view->CurrentStep() != step; ++i) s.Step(1);
    return view->CurrentStep() == step;
  }
  bool Logged(const std::string& part) const {
    for (const std::string& e : log.errors) {
      if (e.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Declared first and so destroyed last: the screens and the raw pointers below refer to objects
  // that live in this stage.
  CResultStage s{modes_kit::RegularStage(10, {modes_kit::GoalOf(99, 1, {0})})};
  result_kit::CWinScreens screens;
  MatchRegularView_Basic_Success* view = nullptr;
  MatchTurnModeBase* mode = nullptr;
  int townLoadsBefore = 0;
  LogCapture log;
};

TEST_F(SuccessViewTest, AWinWithTenTurnsReportsConvertsTheTurnsAndCountsTheGold) {
  // The last number of the clear answer is the stars, 2 here.
  ScriptedServer::clearAnswers = {{PomeloREQError::NONE, 0, 2}};
  ScriptedServer::pageAnswers = {{PomeloREQError::NONE, 4}};
  ASSERT_EQ(mode->RemainTurn(), 10);
  view->SucceedMatch();
  s.Step(3);
  ASSERT_EQ(ScriptedServer::Count("ClearMatchRegular"), 1);
  // The clear report is the first call the server gets, ahead of the request for the list page.
  const ScriptedServer::Call& clear = ScriptedServer::calls.front();
  EXPECT_EQ(clear.args[0], "4") << "the played stage's index";
  EXPECT_EQ(ScriptedServer::lastPlay.RemainLimit, 10);
  EXPECT_EQ(ScriptedServer::lastPlay.m_gainGoldPoint, 20u) << "10 + 10 x 1 at the normal difficulty";

  ASSERT_TRUE(StepUntil(MatchRegularView_Basic_Success::Step::Bonus));
  EXPECT_EQ(view->Star(), 2);
  EXPECT_EQ(screens.clear->Star(), 2) << "the banner shows the stars of the answer";
  EXPECT_FALSE(screens.clear->GetGameObject().ActiveSelf());
  EXPECT_EQ(view->LastConverted(), 0) << "not planned before the change delay";
  // The bonus waits before it turns the remaining turns into blocks, so the count is polled until
  // it leaves zero or 120 frames pass.
  for (int i = 0; i < 120 && view->LastConverted() == 0; ++i) s.Step(1);
  EXPECT_EQ(view->LastConverted(), 10) << "one brick per turn left";
  EXPECT_FLOAT_EQ(view->LastLapTime(), 0.2f);

  ASSERT_TRUE(StepUntil(MatchRegularView_Basic_Success::Step::Result));
  EXPECT_EQ(view->HandOvers(), 1);
  EXPECT_EQ(view->Banners(), 1);
  EXPECT_EQ(PomeloGame::MyUserInfo().CompletedMatchStage, 4) << "the page lists the frontier's stage";
  // The buttons open up only after the result rows have been shown, so the loop waits for the town
  // button before the others are read.
  for (int i = 0; i < 600 && !screens.result->m_closeUI.m_townBtn->Interactable(); ++i) s.Step(1);
  EXPECT_TRUE(screens.result->m_closeUI.m_nextBtn->Interactable());
  s.Step(120);  // the player's total counts up after the row
  EXPECT_EQ(screens.result->m_resultUIs[0].Count->GetText(), "x 20");
  // The total starts from the balance before the clear: 1234 + 20 = 1254, shown with a thousands
  // separator.
  EXPECT_EQ(screens.result->m_userGoldUI.Count->GetText(), "1,254") << "1,234 before the clear, 20 earned";
  EXPECT_FALSE(screens.result->m_resultUIs[1].Root->ActiveSelf()) << "no first-clear reward: rows hidden";

  screens.result->m_closeUI.m_townBtn->OnClick().Invoke();
  // The second click comes before any frame has run, so the exit has to ignore it by itself.
  screens.result->m_closeUI.m_townBtn->OnClick().Invoke();
  s.Step(10);
  EXPECT_TRUE(MatchGame::IsClear);
  EXPECT_EQ(StageExit::__townLoads, townLoadsBefore + 1) << "Town loads the town, once";
}

TEST_F(SuccessViewTest, ARetriedReportRepeatsOnlyTheRequest) {
  // The answers are used in order: the first report fails, the repeated one succeeds with three
  // stars.
  ScriptedServer::clearAnswers = {{PomeloREQError::Unknown, 0, 0}, {PomeloREQError::NONE, 0, 3}};
  view->SucceedMatch();
  // The banner and the bonus do not wait for the report, so the sequence gets as far as the
  // hand-over with a failed answer and stops there.
  ASSERT_TRUE(StepUntil(MatchRegularView_Basic_Success::Step::HandOver));
  EXPECT_FALSE(view->RecvClearMatch()) << "the hand-over waits behind the busy indicator";
  EXPECT_TRUE(Logged("ClearMatchRegular: failed, error Unknown (1)"));
  view->RetryClearReport();  // the box's retry button
  ASSERT_TRUE(StepUntil(MatchRegularView_Basic_Success::Step::Result));
  EXPECT_EQ(ScriptedServer::Count("ClearMatchRegular"), 2);
  EXPECT_EQ(view->Star(), 3);
  EXPECT_EQ(view->Banners(), 1) << "the banner ran once";
  EXPECT_EQ(view->HandOvers(), 1) << "the bonus and the hand-over ran once";
}

TEST_F(SuccessViewTest, AReportThatCannotBeRetriedGoesBackToTheTown) {
  ScriptedServer::clearAnswers = {{PomeloREQError::NOT_SAME_MATCH_STAGE, 0, 0}};
  view->SucceedMatch();
  ASSERT_TRUE(StepUntil(MatchRegularView_Basic_Success::Step::HandOver));
  EXPECT_TRUE(Logged("ClearMatchRegular: failed, error NOT_SAME_MATCH_STAGE (35)"));
  // For this error a retry sends nothing and does not leave the stage either; the two checks below
  // cover both.
  view->RetryClearReport();
  s.Step(5);
  EXPECT_EQ(ScriptedServer::Count("ClearMatchRegular"), 1) << "no retry of this answer";
  EXPECT_EQ(StageExit::__townLoads, townLoadsBefore);
  // Leaving is a separate call, so the player goes back to the town only after confirming.
  view->AbandonClearReport();  // the box's confirm button
  s.Step(3);
  EXPECT_EQ(StageExit::__townLoads, townLoadsBefore + 1) << "the player gets back to the town";
}

TEST_F(SuccessViewTest, AFailedListPageWritesNoCompletedStage) {
  // Only the list page fails here. The sequence still reaches the result screen, so the page is
  // not needed to finish a win.
  ScriptedServer::pageAnswers = {{PomeloREQError::Unknown, 0}};
  view->SucceedMatch();
  ASSERT_TRUE(StepUntil(MatchRegularView_Basic_Success::Step::Result));
  EXPECT_EQ(PomeloGame::MyUserInfo().CompletedMatchStage, 3) << "kept, never overwritten with 0";
  EXPECT_TRUE(Logged("GetMatchList: failed"));
}

}  // namespace
