// The witch-world stage's success sequence over the shipped stage: the
// report by the witch's id, the banner, the remaining-turn bonus, the
// result screen where the witch points won fly into the counter, the close
// to the town, and the reports that fail.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "game/shell/pomelo_game.h"
#include "match/logic/match_game.h"
#include "match/screens/views/stage_exit.h"
#include "tests/match/screens/result_kit.h"
#include "tests/support/log_capture.h"

namespace {

using result_kit::CResultStage;
using result_kit::ScriptedServer;
using View = MatchRegularView_Witch_Success;

// Drives the success view frame by frame against a scripted server and reads what the player would
// see. Build makes a fresh stage with its UI objects, fills the static witch data and point count,
// and leaves the match in play; the tests then call SucceedMatch and wait for steps with
// StepUntil. The raw pointers clear, result and view belong to the current stage, so they are good
// just until the next Build.
class WitchSuccessTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }
  // The witch data is static and would otherwise carry over into the next test.
  void TearDown() override { MatchGame::SetWitchData(std::nullopt); }

  // A fresh stage with the witch screens, played up to its turns.
  void Build() {
    // Destroys the old stage before the new one is constructed; with the assignment alone both
    // would exist for a moment, since make_unique runs first.
    stage.reset();
    stage = std::make_unique<CResultStage>(modes_kit::RegularStage(6, {modes_kit::GoalOf(30, 1, {0})}), false,
                                           MatchViewType::WITCH);
    CResultStage& s = *stage;
    ASSERT_TRUE(s.Open());
    auto& hud = s.Element<MatchRegular_MainUI_Witch>("MainUI");
    hud.m_modeLimitText = &s.Element<platform::Text>("Limit", &hud.GetGameObject());
    clear = &s.Element<MatchStageClearUI>("ClearUI");
    clear->m_closeBtn = &s.Element<platform::Button>("Close", &clear->GetGameObject());
    clear->m_openPD = &s.Element<platform::PlayableDirector>("OpenPD", &clear->GetGameObject());
    clear->m_openPD->m_duration = 0.3;
    result = &s.Element<MatchRegular_ResultUI_Witch>("ResultUI");
    platform::GameObject* root = &result->GetGameObject();
    s.World().AddComponent<platform::CanvasGroup>(*root);
    result->m_userWitchUI.Count = &s.Element<platform::Text>("WitchCount", root);
    ResultPointUI row;
    row.Root = &s.World().CreateObject("Row0", root);
    row.Count = &s.Element<platform::Text>("Row0Count", row.Root.Get());
    result->m_resultUIs.push_back(row);
    result->m_resultUIs.push_back(ResultPointUI{&s.World().CreateObject("Row1", root)});
    result->m_closeUI.TouchText = &s.Element<platform::Text>("TouchText", root);
    result->m_closeUI.CloseBtn = &s.Element<platform::Button>("CloseBtn", root);
    result->m_tipUI = &s.World().CreateObject("Tip", root);
    result->m_openTipPD = &s.Element<platform::PlayableDirector>("OpenTipPD", root);
    result->m_openTipPD->m_duration = 5.0;
    s.RunAutoSteps({&hud, clear, result});
    // Both screens start hidden, because the tests take ActiveSelf turning true as the sign that a
    // screen has opened.
    clear->GetGameObject().SetActive(false);
    result->GetGameObject().SetActive(false);
    view = View::Ext();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 900 && !__LOGIC_::IsPlaying(); ++i) s.Step(1);
    s.Step(30);
    PersistentWitchWorldData witch;
    witch.m_witchID = 7001;
    witch.m_rewardCount = 30;
    MatchGame::SetWitchData(witch);
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::WITCH, 1200);
    // The counter is static, so the tests compare against this snapshot instead of a fixed number.
    townLoadsBefore = StageExit::__townLoads;
    MatchGame::IsClear = false;
  }

  // Tests the condition before a frame is stepped and again at the end, so one that already holds
  // costs no frame. done may run again after it first returns true, so it must not change
  // anything.
  bool StepUntil(const std::function<bool()>& done, int frames = 1500) {
    for (int i = 0; i < frames && !done(); ++i) stage->Step(1);
    return done();
  }
  bool Shown(const platform::Ref<platform::Button>& b) const { return b->GetGameObject().ActiveSelf(); }

  std::unique_ptr<CResultStage> stage;
  MatchStageClearUI* clear = nullptr;
  MatchRegular_ResultUI_Witch* result = nullptr;
  View* view = nullptr;
  int townLoadsBefore = 0;
  LogCapture log;
};

TEST_F(WitchSuccessTest, TheClearIsReportedByTheWitchsIdTheBonusRunsAndTheWonPointsFlyIntoTheCounter) {
  view->SucceedMatch();
  view->SucceedMatch();  // a second call changes nothing
  ASSERT_TRUE(StepUntil([this] { return clear->GetGameObject().ActiveSelf(); }, 10));
  ASSERT_TRUE(StepUntil([this] { return view->CurrentStep() == View::Step::Bonus; }));
  EXPECT_FALSE(clear->GetGameObject().ActiveSelf()) << "the banner closes on its time";
  // Checked at the Bonus step: the request has gone out before the bonus runs, and the doubled
  // SucceedMatch sent it once.
  ASSERT_EQ(ScriptedServer::Count("ClearMatchRegular_Witch"), 1);
  EXPECT_EQ(ScriptedServer::calls.back().args, (std::vector<std::string>{"7001"}));
  EXPECT_EQ(view->OldWitchPoint(), 1200u);
  ASSERT_TRUE(StepUntil([this] { return view->CurrentStep() == View::Step::Result; }));
  EXPECT_EQ(view->LastConverted(), 6) << "one brick for each of the 6 turns left";
  EXPECT_TRUE(view->LastMissileType() == 1 || view->LastMissileType() == 2) << "a missile of one direction";
  EXPECT_EQ(view->Banners(), 1);
  EXPECT_EQ(view->HandOvers(), 1);
  EXPECT_TRUE(result->GetGameObject().ActiveSelf());
  EXPECT_EQ(result->m_userWitchUI.Count->GetText(), "1,200") << "the counter starts from the points before the clear";
  EXPECT_FALSE(result->m_resultUIs[1].Root->ActiveSelf()) << "only the witch-point row";
  EXPECT_FALSE(Shown(result->m_closeUI.CloseBtn)) << "no way out while the points fly";

  // The close button doubles as the sign that the flight is over, so the texts below are final:
  // 1200 + 30 shown as 1,230.
  ASSERT_TRUE(StepUntil([this] { return Shown(result->m_closeUI.CloseBtn); }));
  EXPECT_EQ(result->m_resultUIs[0].Count->GetText(), "x 30");
  EXPECT_EQ(result->m_userWitchUI.Count->GetText(), "1,230");
  EXPECT_TRUE(result->m_closeUI.TouchText->GetGameObject().ActiveSelf());
  EXPECT_TRUE(result->m_openTipPD->IsPlaying()) << "the tip opens with the points";
  EXPECT_TRUE(result->m_tipUI->ActiveSelf());

  // Two clicks with no frame between them must still load the town a single time.
  result->m_closeUI.CloseBtn->OnClick().Invoke();
  result->m_closeUI.CloseBtn->OnClick().Invoke();
  stage->Step(10);
  EXPECT_TRUE(MatchGame::IsClear);
  EXPECT_FALSE(result->m_tipUI->ActiveSelf());
  EXPECT_FALSE(result->GetGameObject().ActiveSelf());
  EXPECT_EQ(StageExit::__townLoads, townLoadsBefore + 1) << "the close leads to the town, once";
}

// A report that fails: a retriable error sends only the request again and
// the sequence goes on once; one that cannot be retried (another stage, or
// no witch stage to name) leaves by its box to the town.
TEST_F(WitchSuccessTest, AFailedReportIsRetriedAloneOrLeadsToTheTown) {
  // One row of the table: answers is the queue of errors the server gives, witchRow says whether a
  // witch stage is set, and reports is the number of requests expected. In the first row the
  // report takes the single Unknown and the retry finds the queue empty and succeeds, which makes
  // 2.
  struct Case {
    const char* name;
    std::deque<PomeloREQError> answers;
    bool witchRow;
    int reports;
    bool reachesResult;
  } cases[] = {
      {"retried", {PomeloREQError::Unknown}, true, 2, true},
      {"another stage", {PomeloREQError::NOT_SAME_MATCH_STAGE}, true, 1, false},
      {"no witch stage", {}, false, 0, false},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has already built the stage for the first case; later cases need their own, with witch
    // data and the town snapshot set again.
    if (!first) Build();
    first = false;
    // Lines left from the case before would satisfy the search at the end of the loop.
    log.errors.clear();
    ScriptedServer::witchClearAnswers = c.answers;
    if (!c.witchRow) MatchGame::SetWitchData(std::nullopt);
    view->SucceedMatch();
    ASSERT_TRUE(StepUntil([this] { return view->CurrentStep() == View::Step::HandOver; }));
    // Thirty idle frames show that the step does not move on by itself.
    stage->Step(30);
    EXPECT_EQ(view->CurrentStep(), View::Step::HandOver) << "waits behind the busy indicator";
    if (c.reachesResult) {
      view->RetryClearReport();  // the box's retry
      ASSERT_TRUE(StepUntil([this] { return view->CurrentStep() == View::Step::Result; }, 120));
      EXPECT_EQ(view->Banners(), 1) << "the retry repeats only the request";
      EXPECT_EQ(view->HandOvers(), 1);
    } else {
      view->RetryClearReport();  // nothing to retry: the box offered none
      view->AbandonClearReport();  // its confirm
      ASSERT_TRUE(StepUntil([this] { return StageExit::__townLoads > townLoadsBefore; }, 120));
      EXPECT_FALSE(result->GetGameObject().ActiveSelf());
    }
    // This also covers the retry call above: in the failing cases that call must not add a
    // request.
    EXPECT_EQ(ScriptedServer::Count("ClearMatchRegular_Witch"), c.reports);
    bool logged = false;
    for (const std::string& e : log.errors) logged = logged || e.find("ClearMatchRegular_Witch") != std::string::npos;
    EXPECT_TRUE(logged) << "the failure is one log line naming the operation";
  }
}

}  // namespace
