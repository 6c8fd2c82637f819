/*
 * Takes a won weekly stage from the clear report to the way out. SucceedMatch starts the report
 * and opens the banner side by side; when the banner is done, co_waitClearMatch waits until the
 * report was received or abandoned, ends the match logic, and shows the result screen or loads the
 * town. The two sides meet only in the flags m_recvClearMatch and m_reportAbandoned. Callbacks
 * that may fire later hold a Ref and look the view up again, since the screen can go in the
 * meantime.
 */
#include "match/screens/views/weekly_success_view.h"

#include <charconv>
#include <memory>
#include <vector>

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/user_activity_trigger.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_logic.h"
#include "match/modes/weekly_report_outbox.h"
#include "match/screens/ready/basic_match_ready_listener.h"
#include "match/screens/views/clear_banner.h"
#include "match/screens/views/clear_report.h"
#include "match/screens/views/stage_error_box.h"
#include "match/screens/views/stage_exit.h"
#include "net/protocol/pomelo_rpc.h"
#include "ui/common/screen_ops.h"

namespace {

using View = MatchRegularView_WeeklyChallenge_Success;

// Existence is asked before the view is fetched, so callers get null once the main view is gone.
MatchRegularView_WeeklyChallenge_Main* Main() {
  return MatchRegularView_WeeklyChallenge_Main::IsExist() ? MatchRegularView_WeeklyChallenge_Main::Ext() : nullptr;
}

MatchRegular_ResultUI_WeeklyChallenge* ResultUI() {
  MatchRegularView_WeeklyChallenge_Main* main = Main();
  return main != nullptr ? main->ResultUI() : nullptr;
}

CMatchPlayData& PlayRecord() {
  // The record is made on first use, so callers can read and write it without a null test.
  if (!MatchGame::PlayData) MatchGame::PlayData = std::make_shared<CMatchPlayData>();
  return *MatchGame::PlayData;
}

// The final score as the mode wrote it; text that is no number counts 0
// (and says so), never a score of the server's guessing.
int TotalScoreOf(const std::string& text) {
  // The whole text has to be read: "120a", an empty text and a number too large for an int all end
  // in the error branch.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    OpalLog::Error("MatchRegularView_WeeklyChallenge_Success: the final score [" + text + "] is no number, 0 is sent");
    return 0;
  }
  return value;
}

}  // namespace

void View::setup() {
  CMatchRegularSuccessView::setup();
  if (MatchRegularView_WeeklyChallenge_Main* main = Main()) {
    // The buttons are bound when the main view prepares its UI, not here. The callback waits in
    // that view's list, so it holds a Ref instead of a bare pointer.
    const platform::Ref<View> self(this);
    main->PushOnPrepareUI([self] {
      if (View* view = pomelo_screen::Live(self)) view->onPrepareUI();
    });
  }
}

void View::onPrepareUI() {
  MatchRegularView_WeeklyChallenge_Main* main = Main();
  if (main == nullptr) return;
  const platform::Ref<View> self(this);
  // A button the layout lacks is passed over. The listener looks the view up at each click, so a
  // click after the view has gone does nothing.
  const auto bind = [self](platform::Button* button, void (View::*handler)()) {
    if (button == nullptr) return;
    button->OnClick().AddListener([self, handler] {
      if (View* view = pomelo_screen::Live(self)) (view->*handler)();
    });
  };
  if (MatchStageClearUI* clear = main->ClearUI()) bind(clear->m_closeBtn.Get(), &View::onClickedClearUI_Close);
  if (MatchRegular_ResultUI_WeeklyChallenge* result = main->ResultUI()) {
    bind(result->m_closeUI.m_nextBtn.Get(), &View::onClickedResultUI_Next);
    bind(result->m_closeUI.m_townBtn.Get(), &View::onClickedResultUI_Town);
    // No stage record of the week to send: the extra reward is not offered.
    if (platform::Button* extra = result->m_closeUI.m_extraRewardADBtn.Get()) extra->GetGameObject().SetActive(false);
  }
}

// ---- the clear report -----------------------------------------------------------------------------

void View::SucceedMatch() {
  // The step leaves Idle on the next line and never returns to it, so a second call sends no
  // second report.
  if (m_step != Step::Idle) return;
  m_step = Step::Reporting;
  // The report does not hold up the banner. It also has to begin before the hand-over waits:
  // m_recvClearMatch starts out true, and co_requestClear is what lowers it.
  platform::StartRoutine(*this, co_requestClear());
  MatchRegularView_WeeklyChallenge_Main* main = Main();
  const platform::Ref<View> self(this);
  m_banner.Open(*this, main != nullptr ? main->ClearUI() : nullptr, [self] {
    // No remaining-turn bonus: the week ends when no turn is left.
    if (View* view = pomelo_screen::Live(self)) platform::StartRoutine(*view, view->co_waitClearMatch());
  });
}

platform::Routine View::co_requestClear() {
  m_recvClearMatch = false;
  CWeeklyClearReport report;
  report.idWeek = PomeloGame::MyWeeklyChallengeInfo().idweek;
  // The score list is worked out from the same total that is sent, so the total is set first.
  report.totalScore = TotalScoreOf(FinalScore());
  CalculateCode(report.scores, report.totalScore);
  // The answer's callback shares these two values with the routine, so they stay valid even if the
  // routine ends before the answer comes.
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    // Kept until the server has it: a lost answer is sent again later.
    platform::Routine op = CWeeklyReportOutbox::Send(CWeeklyReportOutbox::SenderOf(*req), report,
                                                     [answered, error](PomeloREQError e) {
                                                       *answered = true;
                                                       *error = e;
                                                     });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  // No protocol, no answer and a refusal all end here; the first two are shown as Unknown. The
  // flag stays false, so the hand-over goes on waiting until the box's button abandons the report.
  if (!*answered || *error != PomeloREQError::NONE) {
    const platform::Ref<View> self(this);
    ShowStageErrorBox("ClearMatchWeeklyChallenge", *answered ? *error : PomeloREQError::Unknown,
                      {{"#ID_CONFIRM", [self] {
                          if (View* view = pomelo_screen::Live(self)) view->AbandonClearReport();
                        }}});
    co_return;
  }
  // Raised only after a good answer, which lets co_waitClearMatch go on.
  m_recvClearMatch = true;
  CMatchPlayData& record = PlayRecord();
  CPomeloUserActivityTrigger::__Notify(UserActivityIDs::MatchPlay_Use_MagicSphere,
                                       static_cast<int>(record.m_consumedMagicSpheres));
  // Cleared once notified, so the same spheres are not counted again. A failed report returns
  // earlier and leaves the count as it was.
  record.m_consumedMagicSpheres = 0;
  co_yield platform::WaitNextFrame{};
}

void View::AbandonClearReport() {
  // The report cannot be taken now (the outbox sends it again later): the
  // player is not left behind the busy indicator.
  m_reportAbandoned = true;
}

// ---- the clear banner ----------------------------------------------------------------------------

void View::onClickedClearUI_Close() { m_banner.Close(); }

// ---- the hand-over and the result screen -------------------------------------------------------------

platform::Routine View::co_waitClearMatch() {
  // Lets the hand-over run once per view, however often it is started.
  if (m_handOverBegun) co_return;
  m_handOverBegun = true;
  m_step = Step::HandOver;
  // Either flag ends the wait. Which one it was is looked at further down, after the logic has
  // quit, so both ways out end the stage first.
  co_yield pomelo_screen::AwaitClearReport(m_recvClearMatch, m_reportAbandoned);
  co_yield platform::WaitNextFrame{};
  pomelo_screen::HideBusy();
  if (PomeloLogic* logic = PomeloLogic::Inst()) {
    platform::Routine quit = logic->Co_QuitLogic();
    // Yielding the routine waits for its end: the result screen or the town comes up only after
    // the match logic has stopped.
    co_yield std::move(quit);
  }
  if (m_reportAbandoned) {
    m_step = Step::Leaving;
    StageExit::ToTown();
    // An abandoned report leads straight to the town; the result screen is not filled or shown.
    co_return;
  }
  m_step = Step::Result;
  setupResultUI();
  platform::StartRoutine(*this, co_showResultUI());
}

// Fills the screen before co_showResultUI switches it on, so the player does not see it half set
// up.
void View::setupResultUI() {
  MatchRegular_ResultUI_WeeklyChallenge* ui = ResultUI();
  if (ui == nullptr) return;
  if (platform::Text* score = pomelo_screen::Live(ui->finalScore)) score->SetText(FinalScore());
  MatchRegularView_WeeklyChallenge_Main* main = Main();
  // The main view's own figure is moved here rather than a new one made. Its local pose is reset
  // so that it stands at the origin of the screen's root. Without a figure the locked picture
  // takes its place.
  if (platform::GameObject* figure = main != nullptr ? main->NPCObj() : nullptr) {
    if (platform::RectTransform* root = ui->m_skeletonRoot.Get()) {
      figure->GetTransform().localPosition = glm::vec3(0.0f);
      figure->GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      platform::World::Current()->SetParent(*figure, &root->GetGameObject(), false);
    }
    figure->SetActive(true);
    if (platform::GameObject* locked = pomelo_screen::Live(ui->m_lockAssistUI)) locked->SetActive(false);
  } else if (platform::GameObject* locked = pomelo_screen::Live(ui->m_lockAssistUI)) {
    locked->SetActive(true);
  }
  if (platform::Button* extra = pomelo_screen::Live(ui->m_closeUI.m_extraRewardADBtn)) extra->GetGameObject().SetActive(false);
}

platform::Routine View::co_showResultUI() {
  MatchRegular_ResultUI_WeeklyChallenge* ui = ResultUI();
  if (ui == nullptr) co_return;
  ui->m_closeUI.SetEnable(false, false);
  ui->GetGameObject().SetActive(true);
  ui->m_closeUI.SetEnable(true, false);
  co_yield platform::WaitNextFrame{};
}

platform::Routine View::co_closeResultUI() {
  MatchRegular_ResultUI_WeeklyChallenge* ui = ResultUI();
  if (ui == nullptr) co_return;
  // Held across the closing animation, during which the screen may go; it is looked up again
  // before being switched off.
  const platform::Ref<MatchRegular_ResultUI_WeeklyChallenge> screen(ui);
  // Input goes off first, so no button reacts while the animation plays.
  if (platform::CanvasGroup* group = ui->m_canvasGroup.Get()) group->SetInteractable(false);
  co_yield pomelo_screen::ReplayAndWait(ui->m_closePD);
  if (MatchRegular_ResultUI_WeeklyChallenge* live = pomelo_screen::Live(screen)) live->GetGameObject().SetActive(false);
}

// ---- leaving -------------------------------------------------------------------------------------------

void View::onClickedResultUI_Next() {
  // Next and Town share this flag: the first click wins, and a later click on either button during
  // the closing does nothing.
  if (m_leaving) return;
  m_leaving = true;
  platform::StartRoutine(*this, co_next());
}

void View::onClickedResultUI_Town() {
  if (m_leaving) return;
  m_leaving = true;
  platform::StartRoutine(*this, co_town());
}

// The regular ready popup for the player's current regular stage; the week
// does not advance it.
platform::Routine View::co_next() {
  m_step = Step::Leaving;
  MatchGame::IsClear = true;
  // The popup opens only after the closing has finished. Without a result screen the closing ends
  // at once and the popup still opens.
  co_yield co_closeResultUI();
  BasicMatchReadyOpener::Open(BasicMatchReadyOpener::From::WeeklySuccess);
}

platform::Routine View::co_town() {
  m_step = Step::Leaving;
  MatchGame::IsClear = true;
  // As with Next, the town waits for the closing animation.
  co_yield co_closeResultUI();
  StageExit::ToTown();
}
