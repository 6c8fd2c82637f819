// The weekly challenge's success sequence over the shipped stage: the
// report with the week's score list, the banner without stars, the result
// screen with the final score, the ways out and a refused report.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "game/shell/pomelo_game.h"
#include "match/logic/match_game.h"
#include "match/modes/weekly_report_outbox.h"
#include "match/screens/views/stage_exit.h"
#include "platform/storage/storage.h"
#include "tests/support/answer_wait.h"
#include "tests/match/screens/result_kit.h"
#include "tests/support/log_capture.h"

namespace {

using result_kit::CResultStage;
using result_kit::ScriptedServer;
using View = MatchRegularView_WeeklyChallenge_Success;

// Builds a weekly stage with just the widgets the success view touches and steps it until the
// match is playing. A test then wins through Win and follows the view's steps, the scripted
// server's record and the static exit counters.
class WeeklySuccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The outbox is a file: a folder of this process's own, so tests running
    // side by side cannot take each other's pending report.
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_weekly_success_" + std::to_string(::getpid()));
    // A process id can come round again, so a folder left by an earlier run is removed before it
    // is used. The data folder is set before Forget, which then clears the report in this folder.
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    CWeeklyReportOutbox::Forget();
    ASSERT_TRUE(s.Open());
    auto& hud = s.Element<MatchRegular_MainUI_WeeklyChallenge>("MainUI");
    hud.m_modeLimitText = &s.Element<platform::Text>("Limit", &hud.GetGameObject());
    clear = &s.Element<MatchStageClearUI>("ClearUI");
    clear->m_closeBtn = &s.Element<platform::Button>("Close", &clear->GetGameObject());
    clear->m_openPD = &s.Element<platform::PlayableDirector>("OpenPD", &clear->GetGameObject());
    // A short opening keeps the banner's own time small, so the tests need few frames.
    clear->m_openPD->m_duration = 0.3;
    clear->m_starObjs = &s.World().CreateObject("Stars");
    result = &s.Element<MatchRegular_ResultUI_WeeklyChallenge>("ResultUI");
    platform::GameObject* root = &result->GetGameObject();
    s.World().AddComponent<platform::CanvasGroup>(*root);
    result->finalScore = &s.Element<platform::Text>("FinalScore", root);
    result->m_closeUI.m_nextBtn = &s.Element<platform::Button>("Next", root);
    result->m_closeUI.m_townBtn = &s.Element<platform::Button>("Town", root);
    result->m_closeUI.m_extraRewardADBtn = &s.Element<platform::Button>("ExtraReward", root);
    result->m_lockAssistUI = &s.World().CreateObject("Locked");
    s.RunAutoSteps({&hud, clear, result});
    // The two screens are hidden only after the auto steps have bound them to the view; seeing
    // them active later then means that the success sequence showed them.
    clear->GetGameObject().SetActive(false);
    result->GetGameObject().SetActive(false);
    view = View::Ext();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 900 && !__LOGIC_::IsPlaying(); ++i) s.Step(1);
    s.Step(30);
    // The week's id is the first argument of the report, which is how the 42 in the server's
    // record is explained.
    PomeloGame::MyWeeklyChallengeInfo().idweek = 42;
    // The town counter is not reset, so the tests compare against this starting value; the ready
    // popup's counter is set back to zero instead.
    townLoadsBefore = StageExit::__townLoads;
    BasicMatchReadyOpener::__openCalls = 0;
  }
  // Forget runs while the folder override still holds, so it acts on this test's outbox. The
  // override is lifted next and the folder deleted last.
  void TearDown() override {
    CWeeklyReportOutbox::Forget();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }
  std::filesystem::path m_dir;

  // The report leaves once its file is on the device: the frames while a
  // save is on its way do not count.
  bool StepUntil(const std::function<bool()>& done, int frames = 1200) {
    return test_support::StepUntilAnswered([this] { s.Step(1); }, done, frames);
  }
  // The score has to be set before the match succeeds, because both the report and the result
  // screen take their value from it.
  void Win(const std::string& score) {
    view->SetFinalScore(score);
    view->SucceedMatch();
  }

  CResultStage s{modes_kit::WeeklyStage(10, {modes_kit::GoalOf(99, 1, {0})}), false, MatchViewType::WEEKLY_CHALLENGE};
  MatchStageClearUI* clear = nullptr;
  MatchRegular_ResultUI_WeeklyChallenge* result = nullptr;
  View* view = nullptr;
  int townLoadsBefore = 0;
  LogCapture log;
};

// The banner is left alone here, so it closes by its own timer and the sequence reaches the result
// after the report was accepted. The report must be sent once although SucceedMatch is called
// twice.
TEST_F(WeeklySuccessTest, TheWeeksScoreIsReportedOnceTheBannerClosesOnItsTimeAndTheResultShowsTheScore) {
  Win("12345");
  view->SucceedMatch();  // a second call changes nothing
  ASSERT_TRUE(StepUntil([this] { return clear->GetGameObject().ActiveSelf(); }, 10));
  EXPECT_FALSE(clear->m_starObjs->ActiveSelf()) << "the weekly banner has no stars";
  ASSERT_TRUE(StepUntil([this] { return view->CurrentStep() == View::Step::Result; }));
  // The count is asserted first, as the next line reads the last call in the list.
  ASSERT_EQ(ScriptedServer::Count("ClearMatchWeeklyChallenge"), 1);
  EXPECT_EQ(ScriptedServer::calls.back().args, (std::vector<std::string>{"42", "12345"}));
  EXPECT_EQ(ScriptedServer::lastWeeklyScores.size(), 26u) << "25 counters and the check value";
  EXPECT_FALSE(CWeeklyReportOutbox::Pending().has_value()) << "forgotten once the server took it";
  EXPECT_FALSE(clear->GetGameObject().ActiveSelf());
  EXPECT_EQ(view->Banners(), 1);
  EXPECT_TRUE(result->GetGameObject().ActiveSelf());
  EXPECT_EQ(result->finalScore->GetText(), "12345");
  EXPECT_TRUE(result->m_lockAssistUI->ActiveSelf()) << "no figure: the locked face";
  EXPECT_FALSE(result->m_closeUI.m_extraRewardADBtn->GetGameObject().ActiveSelf())
      << "the week has no stage record to send for an extra reward";
  EXPECT_TRUE(result->m_closeUI.m_townBtn->Interactable());

  // Both exits are pressed in a row. The first press wins: the town is loaded once and the ready
  // popup does not open.
  result->m_closeUI.m_townBtn->OnClick().Invoke();
  result->m_closeUI.m_nextBtn->OnClick().Invoke();
  s.Step(10);
  EXPECT_TRUE(MatchGame::IsClear);
  EXPECT_EQ(StageExit::__townLoads, townLoadsBefore + 1);
  EXPECT_EQ(BasicMatchReadyOpener::__openCalls, 0) << "one way out only";
}

TEST_F(WeeklySuccessTest, TheBannersCloseButtonClosesItOnceAndNextOpensTheRegularReadyPopup) {
  // The regular stage number is noted before the win, to be compared after the way out has been
  // taken.
  const int stage = PomeloGame::MyUserInfo().CurrentMatchStage;
  Win("700");
  ASSERT_TRUE(StepUntil([this] { return clear->GetGameObject().ActiveSelf(); }, 10));
  clear->m_closeBtn->OnClick().Invoke();
  // The second press finds the banner already closing and must not carry the sequence on a second
  // time.
  clear->m_closeBtn->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([this] { return view->CurrentStep() == View::Step::Result; }, 60))
      << "closed early, well before the banner's time";
  s.Step(180);  // the scheduled close finds the banner closed
  EXPECT_FALSE(clear->GetGameObject().ActiveSelf());
  EXPECT_TRUE(result->GetGameObject().ActiveSelf());
  result->m_closeUI.m_nextBtn->OnClick().Invoke();
  s.Step(10);
  EXPECT_EQ(BasicMatchReadyOpener::__openCalls, 1);
  EXPECT_EQ(PomeloGame::MyUserInfo().CurrentMatchStage, stage) << "the week does not advance the regular stage";
}

TEST_F(WeeklySuccessTest, ARefusedReportIsKeptForLaterAndItsBoxLeadsToTheTown) {
  // One refusal is scripted. The view then stops at HandOver, before the result screen, and the
  // report stays in the outbox.
  ScriptedServer::weeklyAnswers = {PomeloREQError::Unknown};
  Win("500");
  ASSERT_TRUE(StepUntil([this] { return view->CurrentStep() == View::Step::HandOver; }));
  // The error list is searched by a part of the message, so other errors logged in the same test
  // do not matter.
  const auto logged = [this] {
    for (const std::string& e : log.errors) {
      if (e.find("ClearMatchWeeklyChallenge: failed") != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(StepUntil(logged, 30));
  // Another 30 frames pass after the failure is logged, to show that the sequence does not slip on
  // to the result by itself.
  s.Step(30);
  EXPECT_EQ(view->CurrentStep(), View::Step::HandOver) << "waits behind the busy indicator";
  EXPECT_TRUE(CWeeklyReportOutbox::Pending().has_value()) << "the week's score is not lost";
  view->AbandonClearReport();  // the box's confirm
  // Giving up the report leads straight to the town, so the result screen must still be hidden
  // afterwards.
  ASSERT_TRUE(StepUntil([this] { return StageExit::__townLoads > townLoadsBefore; }, 120));
  EXPECT_FALSE(result->GetGameObject().ActiveSelf());
}

}  // namespace
