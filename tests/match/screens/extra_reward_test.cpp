// The result screen's extra reward for an advert over the shipped stage:
// the button's states with the cooldown, the advert through the local ads
// service, the request and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "match/logic/match_game.h"
#include "platform/services/analytics.h"
#include "platform/services/mobile_ads.h"
#include "match/screens/views/result_rules.h"
#include "tests/match/screens/result_kit.h"
#include "tests/support/log_capture.h"

namespace {

using result_kit::CResultStage;
using result_kit::ScriptedServer;
using Step = MatchRegularView_Basic_Success::Step;

// Opens a stage that is ready to be won, with the result screen's extra widgets in place. A test
// sets the cooldown stamp or the completed stage first, then lets ToResult win the stage, then
// looks at the button or presses it. The order matters because the screen decides the button's
// state while it opens.
class ExtraRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The advert and analytics services are static. They are reset before and after a test so that
    // logged events and a changed advert behaviour do not reach the next one.
    platform::MobileAds::Reset();
    platform::Analytics::Reset();
    // A fatal failure here ends SetUp, and gtest then skips the test body, so the pointers set
    // below are not used unset.
    ASSERT_TRUE(s.Open());
    screens = result_kit::MakeWinScreens(s, 4);
    platform::GameObject* root = &screens.result->GetGameObject();
    CloseUI& close = screens.result->m_closeUI;
    close.extraRewardCountBackwardText = &s.Element<platform::Text>("ExtraCountdown", root);
    close.extraRewardText = &s.Element<platform::Text>("ExtraLabel", root);
    close.extraRewardNumberText = &s.Element<platform::Text>("ExtraNumber", root);
    close.extraRewardImages = {&s.Element<platform::Image>("ExtraFace", root)};
    view = MatchRegularView_Basic_Success::Ext();
    ASSERT_NE(view, nullptr);
    // The win needs a stage in play. The cap of 900 frames keeps a stage that does not start from
    // hanging the run.
    for (int i = 0; i < 900 && !__LOGIC_::IsPlaying(); ++i) s.Step(1);
    s.Step(30);
    // A known starting total, from which the advert test works out 1234 + 20 = 1254.
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 1234);
    CMyUserInfo& me = PomeloGame::MyUserInfo();
    // Nothing is completed yet, so the win counts as a first clear, which the button depends on.
    // The replay test overrides the completed stage before it wins.
    me.CurrentMatchStage = 1;
    me.MatchStage = 1;
    me.CompletedMatchStage = 0;
    ScriptedServer::pageAnswers = {{PomeloREQError::NONE, 1}};
    // The played stage's record, as the ready popup rebuilds it.
    platform::StartRoutine(*PomeloGame::FW(), PomeloGame::FW()->Co_UpdateUserStageData());
    // The advert test reads the difficulty out of this optional record, so it has to be filled
    // before a test starts.
    ASSERT_TRUE(StepUntil([] { return PomeloGame::UserBasicMatchInfo().has_value(); }, 300));
  }
  void TearDown() override {
    platform::MobileAds::Reset();
    platform::Analytics::Reset();
  }

  // Wins the stage and waits for the result screen's buttons.
  void ToResult() {
    view->SucceedMatch();
    ASSERT_TRUE(StepUntil([this] { return view->CurrentStep() == Step::Result; }));
    // The Result step comes before the buttons can be pressed, so the town button is awaited
    // separately as the sign that the screen has settled.
    ASSERT_TRUE(StepUntil([this] { return screens.result->m_closeUI.m_townBtn->Interactable(); }));
  }
  bool StepUntil(const std::function<bool()>& done, int frames = 2400) {
    // The condition is checked before each step, so one that already holds costs no frame. It is
    // called once more for the return value, so a condition with side effects has to bear repeated
    // calls.
    for (int i = 0; i < frames && !done(); ++i) s.Step(1);
    return done();
  }
  // Seconds of the fixed clock.
  void StepSeconds(double seconds) { s.Step(static_cast<int>(seconds / s.play.stage.runtime.FixedDelta() + 0.5)); }

  platform::Button& Button() { return *screens.result->m_closeUI.m_extraRewardADBtn; }
  std::string Countdown() { return screens.result->m_closeUI.extraRewardCountBackwardText->GetText(); }
  bool CountdownShown() { return screens.result->m_closeUI.extraRewardCountBackwardText->GetGameObject().ActiveSelf(); }
  bool LabelShown() { return screens.result->m_closeUI.extraRewardText->GetGameObject().ActiveSelf(); }
  glm::vec4 Tint() { return screens.result->m_closeUI.extraRewardImages[0]->Color(); }
  // Counts exact event names, not parts of them.
  int Logged(const std::string& event) {
    const auto& events = platform::Analytics::LoggedEvents();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  // Declared first and therefore destroyed last, after the members that point into the stage. Its
  // 10 turns are untouched when the win comes, which is why the request carries 10 as the turns
  // left.
  CResultStage s{modes_kit::RegularStage(10, {modes_kit::GoalOf(99, 1, {0})}), true};
  result_kit::CWinScreens screens;
  MatchRegularView_Basic_Success* view = nullptr;
  LogCapture log;
};

TEST_F(ExtraRewardTest, AtTheEndStampOfTheCooldownTheButtonIsActiveAtOnce) {
  // Opened exactly at the end stamp: not later than now, so active.
  PomeloGame::MyADInfo().m_extraRewardEndStamp = CPomeloHelper::UtcNow();
  ToResult();
  // The win has already raised the completed stage here, yet the button shows: it goes by the
  // value from before the win.
  EXPECT_GT(PomeloGame::MyUserInfo().CompletedMatchStage, 0) << "the screen raised the completed stage";
  EXPECT_TRUE(Button().GetGameObject().ActiveSelf());
  EXPECT_TRUE(Button().Interactable());
  EXPECT_TRUE(LabelShown());
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(Tint(), (glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(ExtraRewardTest, AReplayedStageCompletedBeforeNeverShowsTheButton) {
  // The completed stage 2 lies past the current stage 1, so this win is a replay. No cooldown is
  // set, so the missing button is due to the replay.
  PomeloGame::MyUserInfo().CompletedMatchStage = 2;
  ToResult();
  EXPECT_FALSE(Button().GetGameObject().ActiveSelf());
  EXPECT_FALSE(Button().Interactable());
}

TEST_F(ExtraRewardTest, ACooldownCountsDownGreyedAndOpensTheButtonAfterItsLastSecond) {
  // The wall clock stands at a fixed moment until the screen is filled.
  const auto t0 = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours(10);
  // Sets the wall clock back to t0. Called before each check while waiting, it keeps the frames up
  // to the result from eating into the cooldown.
  const auto hold = [this, t0] { s.play.stage.runtime.Clock().SetUtcNow(std::chrono::system_clock::time_point(t0)); };
  hold();
  PomeloGame::MyADInfo().m_extraRewardEndStamp = platform::UtcStamp(t0 + std::chrono::seconds(3725));
  view->SucceedMatch();
  ASSERT_TRUE(StepUntil([this, &hold] {
    hold();
    return view->CurrentStep() == Step::Result;
  }));
  EXPECT_TRUE(Button().GetGameObject().ActiveSelf());
  EXPECT_FALSE(Button().Interactable());
  EXPECT_TRUE(CountdownShown());
  EXPECT_FALSE(LabelShown());
  EXPECT_EQ(Tint(), (glm::vec4{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(screens.result->m_closeUI.extraRewardNumberText->Color(), (glm::vec4{0.5f, 0.5f, 0.5f, 1.0f}));
  // 3725 seconds are 3600 + 2 x 60 + 5, which reads 01:02:05.
  EXPECT_EQ(Countdown(), "01:02:05");
  // Checked half a second past each tick: the countdown's second starts
  // when the result's sequence gets there, not on a frame the test knows.
  StepSeconds(0.5);
  EXPECT_EQ(Countdown(), "01:02:05");
  // Now 1.5 seconds in, so one tick has passed; the 2 seconds further down make it 3.5 and three
  // ticks, down to 01:02:02.
  StepSeconds(1.0);
  EXPECT_EQ(Countdown(), "01:02:04") << "one second later, one second less";
  StepSeconds(2.0);
  EXPECT_EQ(Countdown(), "01:02:02");
}

TEST_F(ExtraRewardTest, AShortCooldownOpensTheButtonEvenThoughTheCompletedStageWasRaised) {
  PomeloGame::MyADInfo().m_extraRewardEndStamp = CPomeloHelper::UtcNow() + std::chrono::seconds(40);
  ToResult();
  // The 40 seconds have to outlast the way to the result screen. This check proves the cooldown is
  // still running, so the wait below sees the button open.
  ASSERT_FALSE(Button().Interactable());
  // The completed stage was raised long before this moment, so the end of the countdown must not
  // take the stage for a replay.
  ASSERT_TRUE(StepUntil([this] { return Button().Interactable(); }, 2400));
  EXPECT_TRUE(Button().GetGameObject().ActiveSelf());
  EXPECT_TRUE(LabelShown());
  EXPECT_FALSE(CountdownShown());
}

TEST_F(ExtraRewardTest, AWatchedAdvertAsksForTheRewardOnceAndTheButtonGoes) {
  ScriptedServer::extraGold = 20;
  ToResult();
  // Read after the result is reached, so it also shows that the win itself left the gold alone.
  const std::uint32_t before = PomeloGame::MyPoints().Get(PointKind::GOLD);
  Button().OnClick().Invoke();
  Button().OnClick().Invoke();  // a second press while the advert runs
  // The button disappearing marks the end of the whole chain: advert, request and reward.
  ASSERT_TRUE(StepUntil([this] { return !Button().GetGameObject().ActiveSelf(); }, 900));
  ASSERT_EQ(ScriptedServer::Count("StageClearExtraRewardAD"), 1);
  const ScriptedServer::Call* call = nullptr;
  // Keeps the last matching call. The count asserted above guarantees there is one, so the pointer
  // is not null when read.
  for (const auto& c : ScriptedServer::calls) call = c.op == "StageClearExtraRewardAD" ? &c : call;
  EXPECT_EQ(call->args[0], "2") << "the played stage's number";
  EXPECT_EQ(call->args[1], std::to_string(static_cast<int>(PomeloGame::UserBasicMatchInfo()->BasicData.m_difficulty)));
  EXPECT_EQ(call->args[2], "10") << "the turns left in the play";
  // One event for two presses: the second press started no advert of its own.
  EXPECT_EQ(Logged("ad_click_ResultMatchAdBonus"), 1);
  ASSERT_EQ(before, 1234u) << "the scripted clear changes no points";
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 1254u);
  EXPECT_EQ(screens.result->m_userGoldUI.Count->GetText(), "1,254") << "the counter shows the real total";
}

TEST_F(ExtraRewardTest, AnAdvertNotPaidOrARefusedRequestKeepsTheButtonForAnotherTry) {
  ToResult();
  platform::LocalAdBehaviour early;
  // The advert runs but pays nothing, as when the player closes it early.
  early.earnsReward = false;
  platform::MobileAds::SetLocalBehaviour(early);
  Button().OnClick().Invoke();
  // There is no request to wait for, so the test gives the advert a fixed time to end before it
  // checks that nothing was sent.
  StepSeconds(4.0);
  EXPECT_EQ(ScriptedServer::Count("StageClearExtraRewardAD"), 0) << "an advert closed early asks nothing";
  EXPECT_EQ(Logged("ad_click_ResultMatchAdBonus"), 1) << "logged whether or not it paid";
  EXPECT_TRUE(Button().Interactable());

  platform::MobileAds::SetLocalBehaviour(platform::LocalAdBehaviour{});
  // One refusal is queued, so the first request fails and the one after the next press gets
  // through.
  ScriptedServer::extraAnswers = {PomeloREQError::Unknown};
  Button().OnClick().Invoke();
  ASSERT_TRUE(StepUntil([] { return ScriptedServer::Count("StageClearExtraRewardAD") == 1; }, 900));
  // The count rises when the request is made; a few more frames let its answer be handled.
  s.Step(5);
  EXPECT_TRUE(Button().GetGameObject().ActiveSelf()) << "a refused request leaves the button";
  EXPECT_TRUE(Button().Interactable());
  bool named = false;
  for (const std::string& e : log.errors) named = named || e.find("StageClearExtraRewardAD: failed") != std::string::npos;
  EXPECT_TRUE(named) << "the failure is logged with the operation";

  Button().OnClick().Invoke();
  ASSERT_TRUE(StepUntil([this] { return !Button().GetGameObject().ActiveSelf(); }, 900));
  EXPECT_EQ(ScriptedServer::Count("StageClearExtraRewardAD"), 2) << "a second press plays a new advert";
  // Three presses played three adverts, but the unpaid one sent no request, hence 3 events against
  // 2 requests.
  EXPECT_EQ(Logged("ad_click_ResultMatchAdBonus"), 3);
}

}  // namespace
