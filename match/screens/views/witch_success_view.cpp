/*
 * Takes a won witch stage from the clear report to the town. The report runs beside the visible
 * steps: the banner, then the remaining-turn bonus, which plays out or is cut by a click. Both
 * ends of the bonus lead to co_waitClearMatch, which needs the report received and the icon atlas
 * loaded before it ends the match logic and shows the points won. A failed report can be sent
 * again or abandoned; m_recvClearMatch and m_reportAbandoned tell the waiting hand-over which it
 * was. The atlas is held from SucceedMatch until the view leaves or is cleaned up.
 */
#include "match/screens/views/witch_success_view.h"

#include <algorithm>
#include <vector>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/skill_projectiles.h"
#include "match/logic/stage_reward_projectiles.h"
#include "match/modes/regular_stage_data.h"
#include "match/screens/views/basic_success_view.h"
#include "match/screens/views/remaining_turn_bonus.h"
#include "match/screens/views/result_counter.h"
#include "match/screens/views/result_rules.h"
#include "match/screens/views/clear_banner.h"
#include "match/screens/views/clear_report.h"
#include "match/screens/views/stage_error_box.h"
#include "match/screens/views/stage_exit.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "net/protocol/pomelo_rpc.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

namespace {

using View = MatchRegularView_Witch_Success;

MatchRegularView_Witch_Main* Main() {
  return MatchRegularView_Witch_Main::IsExist() ? MatchRegularView_Witch_Main::Ext() : nullptr;
}

MatchRegular_ResultUI_Witch* ResultUI() {
  MatchRegularView_Witch_Main* main = Main();
  return main != nullptr ? main->ResultUI() : nullptr;
}

// Passed by address to the bonus as its display; it looks the main view up at each call and gives
// null once that view is gone.
IMatchRegularViewMain* TurnDisplay() { return Main(); }

MatchTurnModeBase* Mode() {
  MatchRegularView_Witch_Main* main = Main();
  return main != nullptr ? main->Mode() : nullptr;
}

void SetText(const platform::Ref<platform::Text>& ref, const std::string& text) { SetResultText(ref, text); }

}  // namespace

void View::setup() {
  CMatchRegularSuccessView::setup();
  if (MatchRegularView_Witch_Main* main = Main()) {
    // The main view keeps this callback until its UI is prepared, hence the Ref and the fresh
    // look-up inside.
    const platform::Ref<View> self(this);
    main->PushOnPrepareUI([self] {
      if (View* view = pomelo_screen::Live(self)) view->onPrepareUI();
    });
  }
}

// A stage that goes before its result screen closed still lets go of the
// icon atlas.
void View::onCleanup() { releasePointAtlas(); }

void View::releasePointAtlas() {
  // May be called repeatedly: after the first call the pointer is null and nothing is disposed
  // twice. Abandoning, closing and the cleanup all come through here.
  if (m_pointAtlasAsset) m_pointAtlasAsset->Dispose();
  m_pointAtlasAsset.reset();
}

void View::onPrepareUI() {
  MatchRegularView_Witch_Main* main = Main();
  if (main == nullptr) return;
  const platform::Ref<View> self(this);
  // Binds a handler to a button if the layout has it; a click after the view has gone finds no
  // live view and does nothing.
  const auto bind = [self](platform::Button* button, void (View::*handler)()) {
    if (button == nullptr) return;
    button->OnClick().AddListener([self, handler] {
      if (View* view = pomelo_screen::Live(self)) (view->*handler)();
    });
  };
  if (MatchStageClearUI* clear = main->ClearUI()) bind(clear->m_closeBtn.Get(), &View::onClickedClearUI_Close);
  if (MatchStageRewardUI* reward = main->RewardUI()) bind(reward->m_closeBtn.Get(), &View::onClickedRewardUI_Close);
  if (MatchRegular_ResultUI_Witch* result = main->ResultUI()) {
    bind(result->m_closeUI.CloseBtn.Get(), &View::onClickedResultUI_Close);
  }
}

// ---- the clear report -----------------------------------------------------------------------------

void View::SucceedMatch() {
  // Only the first call passes, as the step never returns to Idle.
  if (m_step != Step::Idle) return;
  m_step = Step::Reporting;
  // Read before the report goes out: the result screen counts up from what the player had before
  // this win.
  m_oldWitchPoint = PomeloGame::MyPoints().Get(PointKind::WITCH);
  // The load starts this early so that it can run during the banner and the bonus;
  // co_waitClearMatch waits for whatever is left of it.
  m_pointAtlasAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(kPointAtlas);
  // The play record of a witch stage earns no gold and no story points.
  if (!MatchGame::PlayData) MatchGame::PlayData = std::make_shared<CMatchPlayData>();
  // The turns left are recorded here, ahead of the bonus that works on them. Without a mode the
  // record says 0.
  MatchGame::PlayData->RemainLimit = Mode() != nullptr ? Mode()->RemainTurn() : 0;
  MatchGame::PlayData->m_gainGoldPoint = 0;
  MatchGame::PlayData->m_gainStoryPoint = 0;
  platform::StartRoutine(*this, co_requestClear());
  MatchRegularView_Witch_Main* main = Main();
  const platform::Ref<View> self(this);
  m_banner.Open(*this, main != nullptr ? main->ClearUI() : nullptr, [self] {
    if (View* view = pomelo_screen::Live(self)) {
      view->m_step = Step::Bonus;
      // The handle is kept so that a click on the reward panel can cut the bonus short.
      view->m_procRewardCO = platform::StartRoutine(*view, view->co_procReward());
    }
  });
}

platform::Routine View::co_requestClear() {
  // Lowered for each sending, a repeated one included, so the hand-over keeps waiting until an
  // answer is good.
  m_recvClearMatch = false;
  const PersistentWitchWorldData* witch = MatchGame::WitchData();
  // Shared with the answer's callback, which may come after this routine has ended.
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  // Nothing is sent without a stage. `answered` then stays false, so this case goes through the
  // error branch below as Unknown and cannot be sent again.
  if (witch == nullptr) {
    OpalLog::Error("MatchRegularView_Witch_Success.co_requestClear(): no witch-world stage is running");
  } else if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    platform::Routine op = req->ClearMatchRegular_Witch(witch->m_witchID, [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  if (!*answered || *error != PomeloREQError::NONE) {
    const PomeloREQError code = *answered ? *error : PomeloREQError::Unknown;
    // Without a stage to name, or for another stage, sending again cannot
    // help: the way out is the town.
    m_lastReportRetriable = witch != nullptr && code != PomeloREQError::NOT_SAME_MATCH_STAGE;
    pomelo_screen::ShowClearReportError("ClearMatchRegular_Witch", code, m_lastReportRetriable, platform::Ref<View>(this));
    co_return;
  }
  // Reached only after an answer of NONE; this is what the hand-over waits for.
  m_recvClearMatch = true;
}

void View::RetryClearReport() {
  // A repeat is refused once the report was received or abandoned, or when the last failure was
  // one that sending again cannot mend.
  if (m_recvClearMatch || m_reportAbandoned || !m_lastReportRetriable) return;
  platform::StartRoutine(*this, co_requestClear());
}

// Only raises the flag. The hand-over that waits on it does the leaving, so nothing is loaded from
// here.
void View::AbandonClearReport() { m_reportAbandoned = true; }

// ---- the clear banner ----------------------------------------------------------------------------

void View::onClickedClearUI_Close() { m_banner.Close(); }

void View::showRewardPanel(bool shown) {
  MatchRegularView_Witch_Main* main = Main();
  if (MatchStageRewardUI* reward = main != nullptr ? main->RewardUI() : nullptr) reward->GetGameObject().SetActive(shown);
}

// ---- the remaining-turn bonus ----------------------------------------------------------------------

platform::Routine View::co_procReward() {
  showRewardPanel(true);
  // m_brickToSkillCO is handed in so that the running conversion can be cut along with the bonus.
  // The turns are read afresh at each call and count as 0 once the mode is gone.
  co_yield Co_RemainingTurnBonus(
      *this, m_brickToSkillCO,
      {.turnsLeft = [] { return Mode() != nullptr ? Mode()->RemainTurn() : 0; },
       .skill =
           [this] {
             // One direction, drawn once, for every missile of the bonus.
             m_lastMissileType = CMissileSpawnInfo::RandMissile();
             return std::make_shared<CSkillSpawnInfo>(m_lastMissileType, SpawnUnitFlag::NONE, CMatchBlockExtInfos{},
                                                      nullptr, -1, MatchSkill::NATIVE_ORIGIN);
           },
       .start = [] { return BonusProjectileStart(Main()); },
       .display = &TurnDisplay},
      m_lastBonus);
  // The bonus that plays to its end goes on to the hand-over from here; a cut one never reaches
  // this line and is handed over by the click instead.
  co_yield co_waitClearMatch();
}

void View::onClickedRewardUI_Close() {
  // The cut routine would have started the hand-over as its last step, so it is started here. When
  // nothing was cut, the click does nothing.
  if (pomelo_screen::CutBonus(m_procRewardCO, m_brickToSkillCO)) platform::StartRoutine(*this, co_waitClearMatch());
}

// ---- the hand-over and the result screen -------------------------------------------------------------

platform::Routine View::co_waitClearMatch() {
  // A hand-over that is already under way ends this call before it changes anything.
  if (!pomelo_screen::BeginHandOver(m_handOverBegun, m_handOvers)) co_return;
  m_step = Step::HandOver;
  // When the bonus ran out by itself, this code runs inside the very routine the handle names. The
  // handle is dropped so that a late click has no bonus to cut.
  m_procRewardCO = {};
  showRewardPanel(false);
  // The callback prepares the leaving after an abandoned report. The atlas is released in it
  // because co_closeResultUI, which does so otherwise, is not reached on that way.
  co_yield pomelo_screen::AwaitClearReportOrLeave(m_recvClearMatch, m_reportAbandoned, [this] {
    m_step = Step::Leaving;
    releasePointAtlas();
  });
  // The wait above also returns after an abandoned report; only a received one goes on to the
  // result.
  if (!m_recvClearMatch) co_return;
  while (m_pointAtlasAsset && !m_pointAtlasAsset->IsDone()) co_yield platform::WaitNextFrame{};
  // The busy indicator stays up until the atlas is loaded too, not just until the report is in.
  pomelo_screen::HideBusy();
  if (PomeloLogic* logic = PomeloLogic::Inst()) {
    platform::Routine quit = logic->Co_QuitLogic();
    // Waits for the logic to quit, so the result screen is filled and shown only after the stage
    // has ended.
    co_yield std::move(quit);
  }
  m_step = Step::Result;
  setupResultUI();
  platform::StartRoutine(*this, co_showResultUI());
}

void View::setupResultUI() {
  MatchRegular_ResultUI_Witch* ui = ResultUI();
  if (ui == nullptr) return;
  // The counter starts at the old points and the row at 0; co_procRewardPoint later counts both up
  // from there.
  SetText(ui->m_userWitchUI.Count, Thousands(m_oldWitchPoint));
  if (!ui->m_resultUIs.empty()) {
    ResultPointUI& witch = ui->m_resultUIs[0];
    if (platform::GameObject* root = pomelo_screen::Live(witch.Root)) root->SetActive(true);
    SetText(witch.Count, "0");
    if (platform::GameObject* sub = pomelo_screen::Live(witch.subIcon)) sub->SetActive(witch.IsSubIcon);
    // Null when no atlas was obtained; the image then keeps the sprite it has.
    const platform::SpriteAtlas* atlas = m_pointAtlasAsset ? m_pointAtlasAsset->Asset() : nullptr;
    if (platform::Image* img = pomelo_screen::Live(witch.Img); img != nullptr && atlas != nullptr) {
      img->SetSprite(CPomeloUIHelper::GetPointIconSprite(*atlas, PointKind::WITCH));
    }
  }
  // A witch stage pays in one kind of point, so the rows after the first are hidden. With no rows
  // or one the loop does not run.
  for (std::size_t i = 1; i < ui->m_resultUIs.size(); ++i) {
    if (platform::GameObject* root = pomelo_screen::Live(ui->m_resultUIs[i].Root)) root->SetActive(false);
  }
  // The witch main view always loads its figure.
  MatchRegularView_Witch_Main* main = Main();
  if (platform::GameObject* figure = main != nullptr ? main->NPCObj() : nullptr) {
    if (platform::RectTransform* root = ui->m_skeletonRoot.Get()) {
      // The pose is reset so that the figure stands at the root's origin in the screen, whatever
      // its place in the stage was.
      figure->GetTransform().localPosition = glm::vec3(0.0f);
      figure->GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      platform::World::Current()->SetParent(*figure, &root->GetGameObject(), false);
    }
    figure->SetActive(true);
    // `main` needs no test here: a figure was found, so the main view is there.
    if (MatchSkeletonUICtrl* skeleton = ui->m_skeletonUI.Get()) skeleton->SetSkeletonView(*figure, main->NPCSkeletonUI());
  }
}

platform::Routine View::co_showResultUI() {
  MatchRegular_ResultUI_Witch* ui = ResultUI();
  if (ui == nullptr) co_return;
  // Held across the count, during which the screen may go.
  const platform::Ref<MatchRegular_ResultUI_Witch> screen(ui);
  // The closing part stays hidden until the points have been counted, so the player cannot close
  // the screen midway with its button.
  ui->m_closeUI.SetActive(false);
  ui->GetGameObject().SetActive(true);
  if (platform::CanvasGroup* group = ui->m_canvasGroup.Get()) group->SetInteractable(true);
  const PersistentWitchWorldData* witch = MatchGame::WitchData();
  // Clamped to 0 before the cast: a count of -1 would otherwise turn into 4294967295 points. No
  // stage data counts as nothing won.
  const auto won = static_cast<std::uint32_t>(std::max(witch != nullptr ? witch->m_rewardCount : 0, 0));
  co_yield co_procRewardPoint(m_oldWitchPoint, won);
  // Looked up again after the wait; with the screen gone, the tip and the button are left alone.
  if (MatchRegular_ResultUI_Witch* live = pomelo_screen::Live(screen)) {
    if (platform::PlayableDirector* tip = pomelo_screen::Live(live->m_openTipPD)) tip->Play();
    live->m_closeUI.SetActive(true);
  }
}

// The row counts up to what was won, a projectile flies to the player's
// counter, then the counter counts up from what the player had.
platform::Routine View::co_procRewardPoint(std::uint32_t myPoint, std::uint32_t sumPoint) {
  MatchRegular_ResultUI_Witch* ui = ResultUI();
  if (ui == nullptr) co_return;
  const platform::Ref<MatchRegular_ResultUI_Witch> screen(ui);
  if (ui->m_resultUIs.empty()) {
    // Without a row there is nothing to count, so the final sum is written at once. It is added in
    // 64 bits: 4294967290 + 10 reads "4,294,967,300" instead of wrapping round to 4.
    SetText(ui->m_userWitchUI.Count, Thousands(std::uint64_t{myPoint} + sumPoint));
    co_return;
  }
  // Row 0 is the one setupResultUI prepared. The target holds the screen's Ref and the row's
  // index, not pointers, so it can notice a screen that goes during the count.
  co_yield Co_CountResultRow(ResultCountTargetOf(screen, 0, &MatchRegular_ResultUI_Witch::m_userWitchUI), myPoint,
                             sumPoint, ui->m_resultDelay);
}

// ---- leaving -------------------------------------------------------------------------------------------

void View::onClickedResultUI_Close() {
  // The step refuses clicks before the result is up, and m_leaving refuses a second one once the
  // closing was started.
  if (m_leaving || m_step != Step::Result) return;
  m_leaving = true;
  platform::StartRoutine(*this, co_closeResultUI());
}

platform::Routine View::co_closeResultUI() {
  m_step = Step::Leaving;
  MatchGame::IsClear = true;
  if (MatchRegular_ResultUI_Witch* ui = ResultUI()) {
    const platform::Ref<MatchRegular_ResultUI_Witch> screen(ui);
    // The tip goes before the closing animation starts.
    if (platform::GameObject* tip = pomelo_screen::Live(ui->m_tipUI)) tip->SetActive(false);
    // No input is taken while the closing animation plays.
    if (platform::CanvasGroup* group = ui->m_canvasGroup.Get()) group->SetInteractable(false);
    co_yield pomelo_screen::ReplayAndWait(ui->m_closePD);
    if (MatchRegular_ResultUI_Witch* live = pomelo_screen::Live(screen)) live->GetGameObject().SetActive(false);
  }
  // Released after the closing animation, since the row's icon comes from this atlas. This and the
  // way to the town also run when there is no result screen to close.
  releasePointAtlas();
  StageExit::ToTown();
}
