/*
 * Ends a favour mission: reports the outcome to the server, shows the matching popup and returns
 * to the town. On success the clear is reported first, then the popup opens, then the rewards
 * appear, and the player's close leads out. On failure the popup comes first and its close sends
 * the report, while an abort reports at once without a popup. Both views register with the main
 * view during set-up, because their buttons can be wired only once the binders are there. Answers
 * arrive through shared flags that start as failures, so a request that could not be made is
 * treated like one that was refused.
 */
#include "match/screens/views/favor_mission_result_views.h"

#include "framework/app/core/opal_app.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/town_game.h"
#include "match/logic/match_game.h"
#include "match/modes/time_score_mode.h"
#include "match/screens/views/favor_mission_main_view.h"
#include "match/screens/views/stage_error_box.h"
#include "match/screens/views/stage_exit.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"

namespace {

// Applies the timeline's first frame at once, without starting playback.
void Pose(platform::PlayableDirector* director) {
  if (director == nullptr) return;
  director->SetTime(0.0);
  director->Evaluate();
}

void SetInteractable(const platform::Ref<platform::CanvasGroup>& group, bool on) {
  if (platform::CanvasGroup* g = group.Get()) g->SetInteractable(on);
}

// The figure goes just before the town replaces the stage.
void DestroyFigure(MatchTimeScoreView_FM_Main* main) {
  if (main != nullptr && main->NPCObj() != nullptr) OpalAutoExtension::AutoDestroy(*main->NPCObj());
}

void EndPresentation(MatchTimeScoreView_FM_Main* main) {
  if (main == nullptr) return;
  // Used by success, fail and abort alike, so that no fever effect or time warning keeps running
  // behind the popups.
  main->FeverTimeout();
  main->StopTimeoutWarning();
}

}  // namespace

// ---- success ---------------------------------------------------------------------------------

void MatchTimeScoreView_FM_Success::setup() {
  m_mode = GetGameObject().GetComponent<MatchTimeScoreMode>();
  m_mainView = GetGameObject().GetComponent<MatchTimeScoreView_FM_Main>();
  const platform::Ref<MatchTimeScoreView_FM_Success> self(this);
  if (MatchTimeScoreView_FM_Main* main = m_mainView.Get()) {
    // Must be registered during set-up: the main view raises these callbacks once and then drops
    // them.
    main->PushOnPrepareUI([self] {
      if (auto* view = pomelo_screen::Live(self)) view->onPrepareUI();
    });
  }
}

void MatchTimeScoreView_FM_Success::onCleanup() {
  // The closing routine outlives the stage and disposes the atlas itself.
  if (!m_closing) disposeAtlas();
}

void MatchTimeScoreView_FM_Success::disposeAtlas() {
  if (m_pointAtlasAsset) m_pointAtlasAsset->Dispose();
  // The empty pointer makes a second call harmless, as both the clean-up and the closing routine
  // come through here.
  m_pointAtlasAsset.reset();
}

void MatchTimeScoreView_FM_Success::onPrepareUI() {
  MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchTimeScore_ResultUI_FM* ui = main != nullptr ? main->ResultUI() : nullptr;
  // Without a bound popup or a close button there is nothing to wire, and the view goes on without
  // a listener.
  if (ui == nullptr || ui->m_closeUI.CloseBtn.Get() == nullptr) return;
  const platform::Ref<MatchTimeScoreView_FM_Success> self(this);
  ui->m_closeUI.CloseBtn->OnClick().AddListener([self] {
    if (auto* view = pomelo_screen::Live(self)) view->onClickedResultUI_Close();
  });
}

void MatchTimeScoreView_FM_Success::SucceedMatch() {
  // A repeated call would send a second report. A retry after an error does not pass through here;
  // it restarts the request directly.
  if (m_succeeded) return;
  m_succeeded = true;
  ++m_atlasRequests;
  // Loading starts before the request goes out, so the two overlap; co_requestClear waits for
  // whatever is left of it.
  m_pointAtlasAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(kPointAtlas);
  EndPresentation(m_mainView.Get());
  // Must come before the request, which sends a copy of the play data filled in here.
  calculateResult();
  platform::StartRoutine(*this, co_requestClear());
}

void MatchTimeScoreView_FM_Success::calculateResult() {
  // Created only when missing, so that figures gathered during play are kept.
  if (!MatchGame::PlayData) MatchGame::PlayData = std::make_shared<CMatchPlayData>();
  const MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchGame::PlayData->RemainLimit = main != nullptr ? main->ExtraRemainTime : 0;
  MatchGame::PlayData->m_score = m_mode.Get() != nullptr ? m_mode->Score() : 0;
}

platform::Routine MatchTimeScoreView_FM_Success::co_requestClear() {
  // Counts attempts, retries included.
  ++m_requests;
  pomelo_screen::ShowBusy();
  // Shared with the callback, which may still be called after this routine's own frame is gone.
  auto answered = std::make_shared<bool>(false);
  // Starts as Unknown, so a missing protocol object ends in the error box and not in a result
  // popup.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  const platform::Ref<MatchTimeScoreView_FM_Success> self(this);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    const CMatchPlayData play = MatchGame::PlayData ? *MatchGame::PlayData : CMatchPlayData{};
    const std::uint32_t stageUID = PomeloGame::__IsExist() ? PomeloGame::MyFavorMissionInfo().m_stageUID : 0;
    platform::Routine op = req->ClearMatchTimeScore_FM(
        TownGame::FavorMissionKind, play, stageUID,
        [self, answered, error](PomeloREQError e, std::vector<PointInfo> rewards, bool isTopScore) {
          *answered = true;
          *error = e;
          // The answer is recorded before the view is checked, so the waiting side is released
          // even if the view has gone.
          MatchTimeScoreView_FM_Success* view = pomelo_screen::Live(self);
          if (e != PomeloREQError::NONE || view == nullptr) return;
          // Kept for co_showResultUI, which runs later. The top score mark is set right away,
          // while the popup is not yet open.
          view->m_rewards = std::move(rewards);
          MatchTimeScoreView_FM_Main* main = view->m_mainView.Get();
          MatchTimeScore_ResultUI_FM* ui = main != nullptr ? main->ResultUI() : nullptr;
          if (ui != nullptr && ui->m_topScoreObj.Get() != nullptr) ui->m_topScoreObj->SetActive(isTopScore);
        });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  if (*error != PomeloREQError::NONE) {
    // The busy indicator stays: the box's button retries, or (for a stage
    // the server no longer has) leaves the screen as it is.
    std::vector<StageErrorButton> buttons;
    // For this error a retry is not offered, and the confirm button carries no action.
    if (*error == PomeloREQError::NOT_SAME_MATCH_STAGE) {
      buttons.push_back({"#ID_CONFIRM", {}});
    } else {
      buttons.push_back({"#ID_RETRY", [self] {
                           if (auto* view = pomelo_screen::Live(self)) view->RetryClearReport();
                         }});
    }
    ShowStageErrorBox("ClearMatchTimeScore_FM", *error, std::move(buttons));
    // This attempt ends here; the retry button starts a new routine from the top.
    co_return;
  }
  while (m_pointAtlasAsset && !m_pointAtlasAsset->IsDone()) co_yield platform::WaitNextFrame{};
  pomelo_screen::HideBusy();
  setupResultUI();
  co_yield co_showResultUI();
}

void MatchTimeScoreView_FM_Success::RetryClearReport() {
  // Takes down the indicator left up by the failed attempt, since the new request shows its own.
  pomelo_screen::HideBusy();
  platform::StartRoutine(*this, co_requestClear());
}

void MatchTimeScoreView_FM_Success::setupResultUI() {
  MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchTimeScore_ResultUI_FM* ui = main != nullptr ? main->ResultUI() : nullptr;
  if (ui == nullptr) return;
  const int score = m_mode.Get() != nullptr ? m_mode->Score() : 0;
  // The pattern groups thousands: 12345 reads "12,345", and 0 still reads "0".
  if (platform::Text* text = ui->m_scoreText.Get()) text->SetText(platform::Format("{0:#,##0}", score));
  platform::GameObject* figure = main->NPCObj();
  if (figure != nullptr && ui->m_skeletonRoot.Get() != nullptr) {
    figure->GetTransform().localPosition = glm::vec3(0.0f);
    figure->GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    platform::World::Current()->SetParent(*figure, &ui->m_skeletonRoot->GetGameObject(), false);
    // Activated only after it has its new parent and a reset pose, so it is not seen at its old
    // place.
    figure->SetActive(true);
    if (MatchSkeletonUICtrl* skeleton = ui->m_skeletonUI.Get()) skeleton->SetSkeletonView(*figure, main->NPCSkeletonUI());
  }
  // Every favour mission has its character; without one the popup shows
  // the score under an empty name.
  const int npc = MatchGame::m_npcKind;
  // The bound repeats kNoNPC of the main view and has to change with it. Outside the range the
  // name text is left as it is.
  if (platform::Text* name = ui->m_npcNameText.Get(); name != nullptr && npc >= 0 && npc < 28) {
    LocalizedText_Helper::SetLocalizedText(*name, "ID_NPC_NAME_" + platform::EnumToString(static_cast<NPCKind>(npc)));
  }
}

platform::Routine MatchTimeScoreView_FM_Success::co_showResultUI() {
  MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchTimeScore_ResultUI_FM* ui = main != nullptr ? main->ResultUI() : nullptr;
  if (ui == nullptr) co_return;
  const platform::Ref<MatchTimeScore_ResultUI_FM> result(ui);
  // Switched off before the popup appears and on again as the last step, so closing cannot overlap
  // the opening timeline or the rewards.
  ui->m_closeUI.SetActive(false);
  ui->GetGameObject().SetActive(true);
  co_yield pomelo_screen::PlayAndWait(ui->m_openPD);
  // Filled only by a successful answer that reached this view.
  if (m_rewards) {
    if (PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn()) {
      popup->AddReward(*m_rewards);
      auto closed = std::make_shared<bool>(false);
      popup->AddOnCloseListener([closed] { *closed = true; });
      // Lets the wait below also end when the popup is destroyed without reporting a close;
      // otherwise the close control would never come back.
      const platform::Ref<PomeloMultiReward_UICtrl> ref(popup);
      popup->OpenUI();
      while (!*closed && pomelo_screen::Live(ref) != nullptr) co_yield platform::WaitNextFrame{};
    }
  }
  if (MatchTimeScore_ResultUI_FM* live = pomelo_screen::Live(result)) live->m_closeUI.SetActive(true);
}

void MatchTimeScoreView_FM_Success::onClickedResultUI_Close() {
  if (m_closing) return;
  // Besides blocking a second click, this flag tells onCleanup to leave the atlas to the closing
  // routine.
  m_closing = true;
  // Runs on the application agent: it ends with the scene change.
  OpalApp::RunCo(co_closeResultUI(platform::Ref<MatchTimeScoreView_FM_Success>(this)));
}

platform::Routine MatchTimeScoreView_FM_Success::co_closeResultUI(platform::Ref<MatchTimeScoreView_FM_Success> self) {
  // Set before the view is looked up, so the clear counts even if the view is already gone.
  MatchGame::IsClear = true;
  MatchTimeScoreView_FM_Success* view = pomelo_screen::Live(self);
  if (view == nullptr) co_return;
  MatchTimeScoreView_FM_Main* main = view->m_mainView.Get();
  MatchTimeScore_ResultUI_FM* ui = main != nullptr ? main->ResultUI() : nullptr;
  if (ui != nullptr) {
    const platform::Ref<MatchTimeScore_ResultUI_FM> result(ui);
    // No more input while the closing timeline plays.
    SetInteractable(ui->m_canvasGroup, false);
    co_yield pomelo_screen::PlayAndWait(ui->m_closePD);
    if (MatchTimeScore_ResultUI_FM* live = pomelo_screen::Live(result)) live->GetGameObject().SetActive(false);
  }
  // Looked up again because the stage may have gone during the timeline. The way to the town is
  // taken either way.
  view = pomelo_screen::Live(self);
  if (view != nullptr) {
    view->disposeAtlas();
    DestroyFigure(view->m_mainView.Get());
  }
  StageExit::ToTown();
}

// ---- fail ------------------------------------------------------------------------------------

void MatchTimeScoreView_FM_Fail::setup() {
  m_mode = GetGameObject().GetComponent<MatchTimeScoreMode>();
  m_mainView = GetGameObject().GetComponent<MatchTimeScoreView_FM_Main>();
  const platform::Ref<MatchTimeScoreView_FM_Fail> self(this);
  if (MatchTimeScoreView_FM_Main* main = m_mainView.Get()) {
    main->PushOnPrepareUI([self] {
      if (auto* view = pomelo_screen::Live(self)) view->onPrepareUI();
    });
  }
}

void MatchTimeScoreView_FM_Fail::onPrepareUI() {
  MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchTimeScore_StageFailUI_FM* ui = main != nullptr ? main->FailUI() : nullptr;
  // With no fail popup or no button bound, no click can start the report.
  if (ui == nullptr || ui->m_BGBtn.Get() == nullptr) return;
  const platform::Ref<MatchTimeScoreView_FM_Fail> self(this);
  ui->m_BGBtn->OnClick().AddListener([self] {
    if (auto* view = pomelo_screen::Live(self)) view->onClickedFailUI_Close();
  });
}

void MatchTimeScoreView_FM_Fail::FailedMatch() {
  // Nothing is sent to the server yet; the report waits until the player closes the popup.
  EndPresentation(m_mainView.Get());
  platform::StartRoutine(*this, co_showFailUI());
}

platform::Routine MatchTimeScoreView_FM_Fail::co_showFailUI() {
  MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchTimeScore_StageFailUI_FM* ui = main != nullptr ? main->FailUI() : nullptr;
  if (ui == nullptr) co_return;
  const platform::Ref<MatchTimeScore_StageFailUI_FM> fail(ui);
  ui->GetGameObject().SetActive(true);
  // Puts the freshly activated popup into its first frame, so that it does not show a leftover
  // pose during the one-frame wait.
  Pose(ui->m_openPD.Get());
  co_yield platform::WaitNextFrame{};
  // The popup may have been destroyed in that frame, so it is looked up again before input is
  // allowed and the timeline starts.
  MatchTimeScore_StageFailUI_FM* live = pomelo_screen::Live(fail);
  if (live == nullptr) co_return;
  SetInteractable(live->m_canvasGroup, true);
  if (platform::PlayableDirector* open = live->m_openPD.Get()) open->Play();
}

void MatchTimeScoreView_FM_Fail::onClickedFailUI_Close() {
  // One report at a time: a tap while one is on its way is ignored.
  if (m_busy) return;
  platform::StartRoutine(*this, co_fail());
}

platform::Routine MatchTimeScoreView_FM_Fail::co_fail() {
  // Cleared only when the report fails. After a success it stays set, so taps during the closing
  // timeline cannot send another report.
  m_busy = true;
  pomelo_screen::ShowBusy();
  auto answered = std::make_shared<bool>(false);
  // Stays false when there is no protocol object, which then counts as a failed report.
  auto ok = std::make_shared<bool>(false);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    // The first argument separates the two reports: false for a lost match, true in co_abort.
    platform::Routine op = req->FailMatch_FM(false, TownGame::FavorMissionKind, [answered, ok](bool success) {
      *answered = true;
      *ok = success;
    });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  if (!*ok) {
    // The popup is still open at this point, so another tap on it sends the report again.
    m_busy = false;
    ShowStageFailedBox("FailMatch");
    co_return;
  }
  // Waits for the closing timeline before the stage is left; with no popup bound it returns at
  // once.
  co_yield co_closeFailUI();
  leave();
}

platform::Routine MatchTimeScoreView_FM_Fail::co_closeFailUI() {
  MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchTimeScore_StageFailUI_FM* ui = main != nullptr ? main->FailUI() : nullptr;
  if (ui == nullptr) co_return;
  const platform::Ref<MatchTimeScore_StageFailUI_FM> fail(ui);
  SetInteractable(ui->m_canvasGroup, false);
  co_yield pomelo_screen::PlayAndWait(ui->m_closePD);
  MatchTimeScore_StageFailUI_FM* live = pomelo_screen::Live(fail);
  if (live == nullptr) co_return;
  // Rewinds the closing timeline before hiding, so the popup is not left in its closed pose.
  Pose(live->m_closePD.Get());
  live->GetGameObject().SetActive(false);
}

void MatchTimeScoreView_FM_Fail::Abort() {
  // Done here and not in the routine, so that repeated attempts do not play the fever time-out
  // again.
  EndPresentation(m_mainView.Get());
  platform::StartRoutine(*this, co_abort());
}

platform::Routine MatchTimeScoreView_FM_Fail::co_abort() {
  pomelo_screen::ShowBusy();
  auto answered = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    platform::Routine op = req->FailMatch_FM(true, TownGame::FavorMissionKind, [answered, ok](bool success) {
      *answered = true;
      *ok = success;
    });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  if (!*ok) {
    const platform::Ref<MatchTimeScoreView_FM_Fail> self(this);
    // An abort has no popup to tap again, so the box itself carries the next attempt. It repeats
    // until a report succeeds, and the stage is not left before that.
    ShowStageFailedBox("FailMatch", {{"#ID_CONFIRM", [self] {
                                        if (auto* view = pomelo_screen::Live(self)) {
                                          platform::StartRoutine(*view, view->co_abort());
                                        }
                                      }}});
    co_return;
  }
  leave();
}

void MatchTimeScoreView_FM_Fail::leave() {
  // The figure has to go before the scene change is requested.
  DestroyFigure(m_mainView.Get());
  StageExit::ToTown();
}
