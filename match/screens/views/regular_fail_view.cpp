/*
 * Runs the fail screen from its opening to a leave or a retry, and the abort, which closes no fail
 * screen. A button handler tests m_busy and then starts a routine on the host component; the
 * routine sends the server request, waits for the answer and moves on only if it succeeded.
 * Pointers to the screen's elements come from failRefs() and are read again after a wait, since
 * the binder may have gone by then. The witch stage shares these routines but has its own requests
 * and leaves out the advert, the restart and the counters.
 */
#include "match/screens/views/regular_fail_view.h"

#include <chrono>
#include <memory>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "match/screens/views/stage_exit.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/user_activity_trigger.h"
#include "match/logic/match_game.h"
#include "match/screens/views/result_rules.h"
#include "match/screens/views/stage_error_box.h"
#include "match_engine/flow/stage/engine_state.h"
#include "net/protocol/ad_manager.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/services/attribution.h"
#include "ui/common/screen_ops.h"

namespace {

// Puts a timeline on its first frame without playing it. Evaluate() applies time 0 to the animated
// objects at once, so the pose is there before the next frame is drawn.
void Pose(platform::PlayableDirector* director) {
  if (director == nullptr) return;
  director->SetTime(0.0);
  director->Evaluate();
}

void Show(platform::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
void Show(platform::Component* component, bool shown) {
  if (component != nullptr) component->GetGameObject().SetActive(shown);
}

void SetInteractable(platform::CanvasGroup* group, bool on) {
  if (group != nullptr) group->SetInteractable(on);
}

std::uint32_t ConsumedSpheres() { return MatchGame::PlayData ? MatchGame::PlayData->m_consumedMagicSpheres : 0; }

std::string SphereStamp() {
  // The stamp goes out in whole seconds, rounded down: 12:00:05.9 is sent as 12:00:05. Without a
  // sphere manager the smallest date takes its place.
  const timed::TimePoint stamp = MagicSphereManager::__IsExist() ? MagicSphereManager::FW()->Stamp() : timed::MinDate();
  return CPomeloHelper::ToUTCStr(std::chrono::floor<std::chrono::seconds>(stamp));
}

bool HasQueensBuff() {
  // Tiers compare by their enum order, so TIER_0 counts as no buff. countFailure() sets that tier,
  // after which this answers false until a higher one is stored.
  return PomeloGame::IsAvailableQueensBuff() && PomeloGame::MyQueensBuffInfo().m_tier > QueensBuffTier::TIER_0;
}

}  // namespace

// ---- showing the screen ---------------------------------------------------------------------

void CRegularFailCore::showFailUI() { platform::StartRoutine(failHost(), co_showFailUI()); }

void CRegularFailCore::abort() { platform::StartRoutine(failHost(), co_abort()); }

void CRegularFailCore::bindButtons() {
  const FailRefs ui = failRefs();
  platform::Component* host = &failHost();
  // The listeners keep a reference to the host component instead of a bare this: a click that
  // comes after the view is destroyed finds nothing live and does nothing.
  const platform::Ref<platform::Component> self(host);
  const auto bind = [&self](platform::Button* button, void (CRegularFailCore::*handler)()) {
    if (button == nullptr) return;
    button->OnClick().AddListener([self, handler] {
      // The core is no component itself, so the cast goes across, from the host component to the
      // other base of the same view object.
      auto* view = dynamic_cast<CRegularFailCore*>(pomelo_screen::Live(self));
      if (view != nullptr) (view->*handler)();
    });
  };
  // The witch view leaves retryADBtn and restartBtn null, and bind skips them.
  bind(ui.retryBtn, &CRegularFailCore::onClickedFailUI_Retry);
  bind(ui.retryADBtn, &CRegularFailCore::onClickedFailUI_RetryAD);
  bind(ui.closeBtn, &CRegularFailCore::onClickedFailUI_Close);
  bind(ui.restartBtn, &CRegularFailCore::onClickedFailUI_Restart);
  // A tap on the background is a press on close, with the same advice and the same report.
  bind(ui.BGBtn, &CRegularFailCore::onClickedFailUI_Close);
}

// Shows the screen in two steps: the panel is filled and its opening timeline held at time 0, then
// one frame later the canvas takes input and the timeline runs. Without a binder or a mode it
// shows nothing; prepareRetryPanel() relies on that check, as it uses the mode untested.
platform::Routine CRegularFailCore::co_showFailUI() {
  const FailRefs ui = failRefs();
  MatchTurnModeBase* mode = failMode();
  if (ui.root == nullptr || mode == nullptr) co_return;
  // A leave that succeeds keeps this flag set, so it is cleared here or the buttons of the next
  // showing would be dead.
  m_busy = false;
  if (ui.goalPieces != nullptr) {
    const auto& goals = mode->GoalTable();
    for (std::size_t i = 0; i < ui.goalPieces->size(); ++i) {
      MatchGoalPiece_UICtrl* piece = (*ui.goalPieces)[i].Get();
      if (piece == nullptr) continue;
      // Pieces and goals pair up by position: with 4 pieces and 2 goals, pieces 0 and 1 are set up
      // and pieces 2 and 3 are hidden. An empty goal slot hides its piece too.
      if (i < goals.size() && goals[i]) {
        piece->Setup(*goals[i]);
      } else {
        piece->GetGameObject().SetActive(false);
      }
    }
  }
  prepareRetryPanel();
  ui.root->SetActive(true);
  Pose(ui.openPD);
  co_yield platform::WaitNextFrame{};
  const FailRefs now = failRefs();
  SetInteractable(now.canvasGroup, true);
  if (now.openPD != nullptr) now.openPD->Play();
}

// ---- the retry panel ------------------------------------------------------------------------------

void CRegularFailCore::prepareRetryPanel() {
  const FailRefs ui = failRefs();
  MatchTurnModeBase* mode = failMode();
  const bool paid = mode->IsAvailableRetry();
  if (paid) {
    const PomeloSharedData* shared = PomeloGame::SharedData();
    // The price depends on the number of retries left. When the shared data or a price for that
    // number is missing, the button is hidden, so the 0 kept in m_retryPrice cannot be pressed on
    // the screen as a free retry.
    const std::optional<std::uint32_t> price =
        shared != nullptr ? RetryPriceOf(shared->RetryPrice, mode->RemainRetryCount()) : std::nullopt;
    if (!price) OpalLog::Error("Fail screen: no retry price for the retries left; the paid retry is not offered");
    m_retryPrice = price.value_or(0);
    if (ui.retryPointText != nullptr) ui.retryPointText->SetText(std::to_string(m_retryPrice));
    Show(ui.retryBtn, price.has_value());
  } else {
    Show(ui.retryBtn, false);
  }
  if (ui.addLimitText != nullptr) ui.addLimitText->SetText("+" + std::to_string(MatchGame::RetryAddTurn));
  // What follows deals with the advert button, which the witch stage does not have.
  if (witch()) return;
  Show(ui.retryADBtn, mode->IsAvailableADRetry());
  // A countdown of an earlier showing of the screen stops: one writes the text.
  stopCountdown();
  const platform::UtcStamp end = PomeloGame::MyADInfo().m_matchBasicEndStamp;
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  // An end still ahead locks the button and starts the countdown: an end 90 seconds after now
  // gives sec = 90.0. An end equal to now counts as over, and the button is live.
  if (end > now) {
    SetRetryADBtnInteractable(false);
    const double sec = std::chrono::duration<double>(end - now).count();
    ADTimeBackward = platform::StartRoutine(failHost(), co_ADTimeBackward(sec));
  } else {
    SetRetryADBtnInteractable(true);
  }
}

// Switches the advert button between two looks: live, with its images at full brightness and its
// texts shown, or cooling down, with the images at half brightness and the countdown text in place
// of those texts.
void CRegularFailCore::SetRetryADBtnInteractable(bool active) {
  const FailRefs ui = failRefs();
  if (ui.retryADBtn != nullptr) ui.retryADBtn->SetInteractable(active);
  Show(ui.retryADCountBackwardText, !active);
  const float t = active ? 1.0f : 0.5f;
  if (ui.retryADCountBackwardImages != nullptr) {
    for (const auto& image : *ui.retryADCountBackwardImages) {
      if (platform::Image* i = image.Get()) i->SetColor({t, t, t, 1.0f});
    }
  }
  if (ui.retryADCountBackwardTexts != nullptr) {
    for (const auto& text : *ui.retryADCountBackwardTexts) Show(text.Get(), active);
  }
}

// Counts down in steps of one second and unlocks the button at the first value at or below 0. From
// 2.5 it writes 2.5, 1.5 and 0.5 and unlocks after the third wait, so a fraction stretches the
// cooldown to the next whole second. A start at 0 would never reach the unlocking line; the caller
// starts it only for an end in the future.
platform::Routine CRegularFailCore::co_ADTimeBackward(double sec) {
  while (sec > 0.0) {
    if (platform::Text* text = failRefs().retryADCountBackwardText) text->SetText(SecToHour(sec));
    co_yield platform::WaitForSeconds{1.0f};
    sec -= 1.0;
    if (sec <= 0.0) SetRetryADBtnInteractable(true);
  }
}

void CRegularFailCore::stopCountdown() {
  if (IsRunning(ADTimeBackward)) platform::StopRoutine(ADTimeBackward);
  // The handle is dropped as well, so no later call acts on a routine that has ended.
  ADTimeBackward = {};
}

// ---- leaving ----------------------------------------------------------------------------------------

bool CRegularFailCore::hasAdvice() const {
  const MatchTurnModeBase* mode = failMode();
  // Advice is tied to the paid retry: once the mode offers none, or the one advice has been used,
  // a press leaves without a stop.
  if (m_adviceCount < 1 || mode == nullptr || !mode->IsAvailableRetry()) return false;
  // The witch stage has its advice whatever the user holds; the other kinds need a mystery box or
  // a queen's buff to show.
  if (witch()) return true;
  return PomeloGame::MyUserInfo().MysteryBox || HasQueensBuff();
}

// The first press may only bring up the advice; co_advice() uses up the count, so the next press
// goes on to the report. Restart draws on the same count, so advice seen through one button is not
// shown again by the other.
void CRegularFailCore::onClickedFailUI_Close() {
  if (m_busy) return;
  if (hasAdvice()) {
    platform::StartRoutine(failHost(), co_advice());
    return;
  }
  stopCountdown();
  platform::StartRoutine(failHost(), co_fail(false));
}

void CRegularFailCore::onClickedFailUI_Restart() {
  if (m_busy || witch()) return;
  if (hasAdvice()) {
    platform::StartRoutine(failHost(), co_advice());
    return;
  }
  // The heart is checked before anything is reported. With 0 hearts the box comes up, no request
  // is sent and the fail screen stays as it is.
  if (PomeloGame::MyPoints().Get(PointKind::HEART) >= 1) {
    stopCountdown();
    platform::StartRoutine(failHost(), co_fail(true));
    return;
  }
  // Read at the press and captured by value, so the shop gets this count however long the box
  // stays open.
  const std::uint32_t consumed = ConsumedSpheres();
  MsgBox::Builder()
      .SetMessage("#ID_HEART_LACK")
      .SetActions({[consumed] {
                     if (StageShopHooks::__OpenHeartShop) StageShopHooks::__OpenHeartShop(consumed);
                   },
                   VoidDelegate<>{}})
      .Build();
}

platform::Routine CRegularFailCore::co_advice() {
  // The flag turns the handlers away and the canvas group takes no input until the timeline ends.
  // Both are released afterwards, because the user now has to choose again.
  m_busy = true;
  --m_adviceCount;
  const FailRefs ui = failRefs();
  if (witch()) {
    Show(ui.witchIcon, true);
  } else {
    Show(ui.mysteryBoxIcon, PomeloGame::MyUserInfo().MysteryBox);
    Show(ui.queenBuffIcon, HasQueensBuff());
  }
  // The panel comes up with its timeline and stays until the screen
  // closes: the press that brought it is answered on the screen.
  Show(ui.advicePanel, true);
  SetInteractable(ui.canvasGroup, false);
  co_yield pomelo_screen::PlayAndWait(ui.openAdvicePD);
  SetInteractable(failRefs().canvasGroup, true);
  m_busy = false;
}

// Runs only after the server has accepted the failure, so a report that is refused and sent again
// counts once. The saved count needs the game object; the other steps run without it.
void CRegularFailCore::countFailure() {
  if (PomeloGame::__IsExist()) {
    PomeloGame* game = PomeloGame::FW();
    game->SetSaveCashPackageMatchFailedCount(NextSavedFailCount(game->SaveCashPackageMatchFailedCount()));
  }
  PomeloGame::IncRealCashPackageMatchFailedCount();
  PomeloGame::MyQueensBuffInfo().m_tier = QueensBuffTier::TIER_0;
  CPomeloUserActivityTrigger::__Notify(UserActivityIDs::MatchPlay_Use_MagicSphere,
                                       static_cast<int>(ConsumedSpheres()));
}

// Sends the report first and closes the screen only when the server took it. After a refusal the
// flag is cleared and the screen is still up, so the press can be made again. After a success
// m_busy stays set, which keeps the buttons dead while the stage is left.
platform::Routine CRegularFailCore::co_fail(bool restart) {
  m_busy = true;
  pomelo_screen::ShowBusy();
  // Both flags are shared with the callback, which may outlive this routine; plain locals would be
  // gone by then. Without a protocol object ok stays false and the failure box follows.
  auto answered = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    const VoidDelegate<bool> cb = [answered, ok](bool success) {
      *answered = true;
      *ok = success;
    };
    // Kept as the server reads it: a fail is no abort.
    platform::Routine op = witch() ? req->FailMatch_Witch(false, cb)
                                   : req->FailMatch(false, SphereStamp(),
                                                    PomeloGame::MyPoints().Get(PointKind::MAGIC_SPHERE),
                                                    ConsumedSpheres(), cb);
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  if (!*ok) {
    m_busy = false;
    ShowStageFailedBox(witch() ? "FailMatch_Witch" : "FailMatch");
    co_return;
  }
  co_yield co_closeFailUI();
  if (!witch()) countFailure();
  if (restart) {
    BasicMatchReadyOpener::Open(m_kind == RegularFailKind::WEEKLY_CHALLENGE ? BasicMatchReadyOpener::From::WeeklyFail
                                                                            : BasicMatchReadyOpener::From::BasicFail);
  } else {
    StageExit::ToTown();
  }
}

// Plays the closing timeline, then sets it back to time 0 before the root is hidden, so the next
// showing does not begin in the closed pose. The advice panel is hidden here too, or it would
// still be up at the next showing.
platform::Routine CRegularFailCore::co_closeFailUI() {
  const FailRefs ui = failRefs();
  if (ui.root == nullptr) co_return;
  SetInteractable(ui.canvasGroup, false);
  co_yield pomelo_screen::PlayAndWait(ui.closePD);
  const FailRefs after = failRefs();
  Pose(after.closePD);
  Show(after.advicePanel, false);
  Show(after.root, false);
}

// Sends a failure report like co_fail(), but has no screen to close. After a refusal the stage
// goes on existing, and the confirm button of the box calls abort() again, as often as it takes.
platform::Routine CRegularFailCore::co_abort() {
  pomelo_screen::ShowBusy();
  auto answered = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    const VoidDelegate<bool> cb = [answered, ok](bool success) {
      *answered = true;
      *ok = success;
    };
    // The regular and weekly aborts go as a plain failure, as the server
    // expects; the witch abort is marked.
    platform::Routine op = witch() ? req->FailMatch_Witch(true, cb)
                                   : req->FailMatch(false, SphereStamp(),
                                                    PomeloGame::MyPoints().Get(PointKind::MAGIC_SPHERE),
                                                    ConsumedSpheres(), cb);
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  if (!*ok) {
    const platform::Ref<platform::Component> self(&failHost());
    ShowStageFailedBox(witch() ? "FailMatch_Witch" : "FailMatch",
                       {{"#ID_CONFIRM", [self] {
                           if (auto* view = dynamic_cast<CRegularFailCore*>(pomelo_screen::Live(self))) view->abort();
                         }}});
    co_return;
  }
  if (!witch()) countFailure();
  // The hook may be empty. It runs before the way to town, and only once the server has taken the
  // abort.
  if (MatchTurnModeBase::__AbortTutorial) MatchTurnModeBase::__AbortTutorial();
  StageExit::ToTown();
}

// ---- retries ----------------------------------------------------------------------------------------

void CRegularFailCore::onClickedFailUI_Retry() {
  if (m_busy) return;
  // Gold equal to the price is enough: at a price of 900, a user with 900 goes on to the server
  // and one with 899 gets the shop. No gold is taken here.
  if (PomeloGame::MyPoints().Get(PointKind::GOLD) < m_retryPrice) {
    // The shop installs both openers at start-up (the hook-slot guard test
    // holds the game to it).
    if (witch()) {
      if (StageShopHooks::__OpenGoldShop) StageShopHooks::__OpenGoldShop();
    } else if (StageShopHooks::__OpenMatchGoldShop) {
      StageShopHooks::__OpenMatchGoldShop(ConsumedSpheres());
    }
    return;
  }
  platform::StartRoutine(failHost(), co_retry());
  stopCountdown();
}

void CRegularFailCore::onClickedFailUI_RetryAD() {
  if (m_busy || witch()) return;
  platform::StartRoutine(failHost(), co_retryAD());
}

platform::Routine CRegularFailCore::co_retry() {
  // The witch-world stage is known to the server by its witch's id; a stage
  // without its row asks nothing.
  const PersistentWitchWorldData* witchData = MatchGame::WitchData();
  if (witch() && witchData == nullptr) {
    OpalLog::Error("MatchRegularView_Witch_Fail.co_retry(): no witch-world stage is running");
    ShowStageErrorBox("RetryMatchWitch", PomeloREQError::Unknown);
    co_return;
  }
  // The 0 stands for a stage without a witch row; the regular request below does not use it.
  const std::uint32_t witchID = witchData != nullptr ? witchData->m_witchID : 0;
  m_busy = true;
  pomelo_screen::ShowBusy();
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    const VoidDelegate<PomeloREQError> cb = [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    };
    platform::Routine op = witch() ? req->RetryMatchWitch(witchID, cb) : req->RetryMatchRegular(cb);
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  // The error starts as Unknown, so a missing protocol object ends here just like a refusal, with
  // the fail screen still open.
  if (*error != PomeloREQError::NONE) {
    m_busy = false;
    ShowStageErrorBox(witch() ? "RetryMatchWitch" : "RetryMatchRegular", *error);
    co_return;
  }
  // The order matters: the screen closes, the count-up plays on the HUD that is now in view, the
  // input lock is cleared, and only then does the mode go on.
  co_yield co_closeFailUI();
  co_yield co_addTurns();
  __LOGIC_::LockUserInput.Clear();
  // true stands for the paid retry; co_retryAD() passes false.
  if (MatchTurnModeBase* mode = failMode()) mode->Retry(true);
  m_busy = false;
}

platform::Routine CRegularFailCore::co_retryAD() {
  m_busy = true;
  // The advert ends through one of two callbacks. The first brings the reward flag; the second
  // shows a message and lets go only when that is confirmed, so m_busy keeps the buttons shut
  // while the message is up.
  auto waiting = std::make_shared<bool>(true);
  auto rewarded = std::make_shared<bool>(false);
  pomelo_screen::ShowBusy();
  if (PomeloADManager::__IsExist()) {
    PomeloADManager::FW()->Show(
        ADViewPlace::RetryMatchRegular,
        [waiting, rewarded](bool paid) {
          pomelo_screen::HideBusy();
          *rewarded = paid;
          *waiting = false;
        },
        [waiting](std::string text) {
          pomelo_screen::HideBusy();
          MsgBox::Builder().SetMessage(text).SetDetails({{"#ID_CONFIRM", [waiting] { *waiting = false; }}}).Build();
        });
  } else {
    pomelo_screen::HideBusy();
    *waiting = false;
  }
  while (*waiting) co_yield platform::WaitNextFrame{};
  // The click event is sent whatever the outcome. The view event and the server request below need
  // the reward.
  platform::Attribution::SendEvent(platform::Attribution::kAdClick,
                                   {{platform::Attribution::kAdRevenueType, "BasicMatch"}});
  if (!*rewarded) {
    m_busy = false;
    co_return;
  }
  platform::Attribution::SendEvent(platform::Attribution::kAdView,
                                   {{platform::Attribution::kAdRevenueType, "BasicMatch"}});
  pomelo_screen::ShowBusy();
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    platform::Routine op = req->RetryMatchRegularAD([answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  if (*error != PomeloREQError::NONE) {
    m_busy = false;
    ShowStageErrorBox("RetryMatchRegularAD", *error);
    co_return;
  }
  CPomeloUserActivityTrigger::__Notify(UserActivityIDs::Show_AD);
  // The countdown is left running until the server has agreed, so a refused request does not stop
  // it.
  stopCountdown();
  co_yield co_closeFailUI();
  co_yield co_addTurns();
  __LOGIC_::LockUserInput.Clear();
  if (MatchTurnModeBase* mode = failMode()) mode->Retry(false);
  m_busy = false;
}

// Only the text counts up here; the mode's own count is not touched, and the callers run Retry()
// afterwards. With 0 turns left and RetryAddTurn at 5 the text goes from 0 to 5, and each added
// turn waits for its timeline.
platform::Routine CRegularFailCore::co_addTurns() {
  MatchTurnModeBase* mode = failMode();
  const int remain = mode != nullptr ? mode->RemainTurn() : 0;
  if (platform::Text* text = limitText()) text->SetText(std::to_string(remain));
  for (int i = 1; i <= MatchGame::RetryAddTurn; ++i) {
    if (platform::Text* text = limitText()) text->SetText(std::to_string(remain + i));
    co_yield pomelo_screen::PlayAndWait(addTurnPD());
  }
}
