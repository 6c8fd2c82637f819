/*
 * Carries a cleared regular stage from the server report to the way out. SucceedMatch starts the
 * report, whose answer brings up the banner; the banner's close starts the remaining-turn bonus,
 * and the end of the bonus, or a click that cuts it, starts the hand-over. Report and bonus then
 * overlap, so the hand-over waits for m_recvClearMatch and m_pageDone before it plays a chapter
 * episode or opens the result screen. m_step records the phase, and one-time flags keep the
 * banner, bonus and hand-over from starting twice. Callbacks that can come late hold a Ref to the
 * view and test it with Live before use.
 */
#include "match/screens/views/basic_success_view.h"

#include <algorithm>
#include <chrono>

#include "framework/app/resources/opal_res.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "match/screens/views/stage_exit.h"
#include "framework/app/media/opal_sound_manager.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/table_reader.h"
#include "game/shell/user_activity_trigger.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_db.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/skill_projectiles.h"
#include "match/logic/stage_reward_projectiles.h"
#include "match/modes/regular_stage_data.h"
#include "match/screens/ready/basic_match_ready_listener.h"
#include "match/screens/views/clear_play_record.h"
#include "match/screens/views/clear_report.h"
#include "match/screens/views/remaining_turn_bonus.h"
#include "match/screens/views/result_counter.h"
#include "match/screens/views/result_rows.h"
#include "match/screens/views/result_rules.h"
#include "match/screens/views/stage_error_box.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "net/protocol/ad_manager.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/text/format.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"


namespace {

constexpr int kSpawnOriginMode = 1;

// A GameObject is switched directly, while a component is switched through the object that owns
// it. A ref that is empty or whose target is gone is skipped, so callers need no checks of their
// own.
template <class T>
void SetShown(const platform::Ref<T>& ref, bool shown) {
  if constexpr (std::is_same_v<T, platform::GameObject>) {
    if (platform::GameObject* o = pomelo_screen::Live(ref)) o->SetActive(shown);
  } else {
    if (T* c = pomelo_screen::Live(ref)) c->GetGameObject().SetActive(shown);
  }
}

void SetText(const platform::Ref<platform::Text>& ref, const std::string& text) { SetResultText(ref, text); }

// Falls back to the minimum date when no sphere manager exists, so the report still carries a
// stamp. Fractions are floored away: 12:00:05.9 is sent as 12:00:05.
std::string SphereStamp() {
  const timed::TimePoint stamp = MagicSphereManager::__IsExist() ? MagicSphereManager::FW()->Stamp() : timed::MinDate();
  return CPomeloHelper::ToUTCStr(std::chrono::floor<std::chrono::seconds>(stamp));
}

// Creates the record on first use, so callers can take the reference without a null test. It is
// the shared record itself: whoever needs values frozen in time has to copy it, as co_requestClear
// does.
CMatchPlayData& PlayRecord() {
  if (!MatchGame::PlayData) MatchGame::PlayData = std::make_shared<CMatchPlayData>();
  return *MatchGame::PlayData;
}

// Waits on an awaitable of the framework's kind.
platform::Routine Await(IOpalAsyncPtr async) {
  // The awaitable is stepped once per frame from here. A null or already finished one ends the
  // routine without costing a frame.
  while (async && !async->IsDone()) {
    async->MoveNext();
    co_yield platform::WaitNextFrame{};
  }
}

// Opens the reward popup and waits until it is closed or gone.
platform::Routine ShowRewards(PomeloMultiReward_UICtrl* popup) {
  // The flag is shared because the popup keeps the listener and may call it after this routine has
  // been stopped.
  auto closed = std::make_shared<bool>(false);
  // Added before OpenUI, so that a close during the opening is noticed too.
  popup->AddOnCloseListener([closed] { *closed = true; });
  // Covers a popup that is destroyed without reporting a close; waiting on the flag alone would
  // then go on forever.
  const platform::Ref<PomeloMultiReward_UICtrl> ref(popup);
  popup->OpenUI();
  while (!*closed && pomelo_screen::Live(ref) != nullptr) co_yield platform::WaitNextFrame{};
}

}  // namespace

// ---- the episode's listener ----------------------------------------------------------------------

class MatchRegularView_Basic_Success::CEpisodeListener final : public IEpisodeListener {
 public:
  explicit CEpisodeListener(MatchRegularView_Basic_Main* mainView) : m_mainView(mainView) {}
  void SetClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }

  // This lock is released by one of two callbacks: OnLoadedLocalization when the texts fail, or
  // OnSceneJobDone when the episode's scene is ready.
  void OnPreLoadLocalization() override { pomelo_screen::LockInput(); }
  void OnLoadedLocalization(bool loaded) override {
    // On success the input stays locked, since the scene is still to come.
    if (loaded) return;
    pomelo_screen::UnlockInput();
    // No episode plays without its texts: the result screen still opens.
    OpalLog::Error("Episode: its texts did not load, the result screen opens without it");
    if (m_onClosed) m_onClosed();
  }
  void OnSceneJobDone() override {
    // Releases the lock from OnPreLoadLocalization. The main view gives up focus while the episode
    // plays and gets it back in OnPreUnloadScene.
    pomelo_screen::UnlockInput();
    if (MatchRegularView_Basic_Main* main = pomelo_screen::Live(m_mainView)) main->SetFocus(false);
  }
  void OnPreUnloadScene() override {
    if (MatchRegularView_Basic_Main* main = pomelo_screen::Live(m_mainView)) main->SetFocus(true);
  }
  void OnUnloadedScene() override {
    // The stage's own music is started again once the episode's scene is gone, provided the main
    // view, its UI and the sound manager still exist.
    if (MatchRegularView_Basic_Main* main = pomelo_screen::Live(m_mainView); main != nullptr && main->MainUI() != nullptr) {
      if (OpalSoundManagerCore::IsExist()) OpalSoundManagerCore::DInst()->PlayAudioByMusic(main->MainUI()->m_bgmClip.Get());
    }
    // Copied to a local so that the lambda below captures the callback and not this listener,
    // which may be gone by the time the request answers.
    auto onClosed = m_onClosed;
    if (!EpisodeManager::__IsExist()) {
      if (onClosed) onClosed();
      return;
    }
    // The request's result is ignored: the flow moves on to the result screen whatever it says.
    // The callback runs before the manager is cleared.
    EpisodeManager::FW()->RequestClearChapter([onClosed](bool) {
      if (onClosed) onClosed();
      if (EpisodeManager::__IsExist()) EpisodeManager::FW()->Clear();
    });
  }

 private:
  platform::Ref<MatchRegularView_Basic_Main> m_mainView;
  std::function<void()> m_onClosed;
};

// CEpisodeListener is complete only from its definition above, so the constructor and destructor
// are defaulted here, where code that destroys the listener can see the whole type.
MatchRegularView_Basic_Success::MatchRegularView_Basic_Success() = default;
MatchRegularView_Basic_Success::~MatchRegularView_Basic_Success() = default;

// ---- set-up ---------------------------------------------------------------------------------------

namespace {
// Looked up at each use instead of being stored, because the main view can go away while routines
// are suspended. Callers have to handle null.
MatchRegularView_Basic_Main* Main() {
  return MatchRegularView_Basic_Main::IsExist() ? MatchRegularView_Basic_Main::Ext() : nullptr;
}
// Gives the same view as its interface type, in the form of a plain function that the bonus can
// call whenever it needs the display.
IMatchRegularViewMain* TurnDisplay() { return Main(); }
// Null without a main view; the callers here then count zero remaining turns.
MatchTurnModeBase* Mode() {
  MatchRegularView_Basic_Main* main = Main();
  return main != nullptr ? main->Mode() : nullptr;
}
}  // namespace

// Buttons are not bound here but when the main view reports that its UI is prepared. The base
// set-up runs first.
void MatchRegularView_Basic_Success::setup() {
  CMatchRegularSuccessView::setup();
  if (MatchRegularView_Basic_Main* main = Main()) {
    const platform::Ref<MatchRegularView_Basic_Success> self(this);
    main->PushOnPrepareUI([self] {
      if (MatchRegularView_Basic_Success* view = pomelo_screen::Live(self)) view->onPrepareUI();
    });
  }
}

void MatchRegularView_Basic_Success::onCleanup() {
  // The chain was given the atlas handles, so it is dropped before they are disposed.
  m_chain.reset();
  if (m_pointAtlasAsset) m_pointAtlasAsset->Dispose();
  m_pointAtlasAsset.reset();
  for (auto& [address, handle] : m_itemAtlasAsset) {
    if (handle) handle->Dispose();
  }
  m_itemAtlasAsset.clear();
  // The manager was handed m_episodeListener as a raw pointer in playEpisode, so it is cleared
  // here while the listener still exists. Without an episode there is nothing to clear.
  if (m_episodeListener && EpisodeManager::__IsExist()) EpisodeManager::FW()->Clear();
}

void MatchRegularView_Basic_Success::onPrepareUI() {
  MatchRegularView_Basic_Main* main = Main();
  if (main == nullptr) return;
  const platform::Ref<MatchRegularView_Basic_Success> self(this);
  // Ties a button to a member handler. The listener holds a Ref instead of `this`, because a click
  // can come after the view is gone; a button the screen lacks is skipped.
  const auto bind = [self](platform::Button* button, void (MatchRegularView_Basic_Success::*handler)()) {
    if (button == nullptr) return;
    button->OnClick().AddListener([self, handler] {
      if (MatchRegularView_Basic_Success* view = pomelo_screen::Live(self)) (view->*handler)();
    });
  };
  if (MatchStageClearUI* clear = main->ClearUI()) bind(clear->m_closeBtn.Get(), &MatchRegularView_Basic_Success::onClickedClearUI_Close);
  if (MatchStageRewardUI* reward = main->RewardUI()) bind(reward->m_closeBtn.Get(), &MatchRegularView_Basic_Success::onClickedRewardUI_Close);
  if (MatchRegular_ResultUI_Basic* result = main->ResultUI()) {
    bind(result->m_closeUI.m_nextBtn.Get(), &MatchRegularView_Basic_Success::onClickedResultUI_Next);
    bind(result->m_closeUI.m_townBtn.Get(), &MatchRegularView_Basic_Success::onClickedResultUI_Town);
    bind(result->m_closeUI.m_extraRewardADBtn.Get(), &MatchRegularView_Basic_Success::onClickedResultUI_ExtraReward);
  }
}

// ---- the clear report ----------------------------------------------------------------------------

void MatchRegularView_Basic_Success::SucceedMatch() {
  // Only the first call gets through: the step leaves Idle at once and no code here sets it back,
  // so a repeated success signal cannot send a second report.
  if (m_step != Step::Idle) return;
  m_step = Step::Reporting;
  // Read before the report goes out, so the result screen can count up from what the player held
  // before this clear.
  m_simGoldPoint = PomeloGame::MyPoints().Get(PointKind::GOLD);
  m_matchInfo = PomeloGame::UserBasicMatchInfo();
  const CMyUserInfo& me = PomeloGame::MyUserInfo();
  // The hand-over writes the completed stage only from a page that came:
  // until then it keeps what the player had.
  tempCompletedMatchStage = me.CompletedMatchStage;
  // The atlases load while the report, banner and bonus run. co_waitClearMatch waits for this
  // chain, so the icons are there when the result rows are filled.
  m_chain = OpalAsync::MakeChain();
  m_pointAtlasAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(kPointAtlas);
  m_chain->SetAsync(m_pointAtlasAsset);
  if (m_matchInfo && m_matchInfo->BasicData.m_reward.HasReward()) {
    for (const RewardItemInfo& item : m_matchInfo->BasicData.m_reward.m_items) {
      const std::string address = CPomeloUIHelper::GetItemSpriteAtlas(item.UID);
      // Items can share an atlas, and each address is loaded once: three items over two atlases
      // give two loads. An empty address has nothing to load.
      if (address.empty() || m_itemAtlasAsset.contains(address)) continue;
      auto handle = OpalRes::GetAssetT<platform::SpriteAtlas>(address);
      m_chain->SetAsync(handle);
      m_itemAtlasAsset.emplace(address, std::move(handle));
    }
  }
  // Decided now because co_requestClear refreshes the user's stage data later, and the same
  // comparison could then come out differently. The result rows and the reward popup both rely on
  // this value.
  m_canRecvClearReward = CanReceiveClearReward(me.CurrentMatchStage, me.MatchStage, me.RecvRewardMatchStage);
  // Must come before the report starts, since co_requestClear copies the play record that this
  // call fills.
  calculateResult();
  platform::StartRoutine(*this, co_requestClear());
}

void MatchRegularView_Basic_Success::calculateResult() {
  const int remain = Mode() != nullptr ? Mode()->RemainTurn() : 0;
  CMatchStageRewardInfo reward;
  const PomeloSharedData* shared = PomeloGame::SharedData();
  // The cast to an unsigned type lets one comparison refuse both ends: a difficulty of -1 becomes
  // a huge number and fails the size test just as one past the table does. The record is then
  // filled from a default reward and the error is logged.
  const auto difficulty =
      static_cast<std::size_t>(m_matchInfo ? static_cast<int>(m_matchInfo->BasicData.m_difficulty) : 0);
  if (shared != nullptr && difficulty < shared->MatchStageRewardInfo.size()) {
    reward = shared->MatchStageRewardInfo[difficulty];
  } else {
    OpalLog::Error(platform::Format("MatchRegularView_Basic_Success: no stage reward for difficulty[{0}]", difficulty));
  }
  FillClearPlayRecord(PlayRecord(), remain, reward, StageClearPlayCounters());
}

platform::Routine MatchRegularView_Basic_Success::co_requestClear() {
  // The routine also serves retries, so the state of the last attempt is reset first.
  m_recvClearMatch = false;
  if (PomeloGame::IsAvailableQueensBuff()) {
    // Taken by reference, so the new tier lands in the shared buff info. It rises by one step and
    // stops at TIER_3, where a further clear leaves it unchanged.
    QueensBuffTier& tier = PomeloGame::MyQueensBuffInfo().m_tier;
    tier = static_cast<QueensBuffTier>(std::min(static_cast<int>(tier) + 1, static_cast<int>(QueensBuffTier::TIER_3)));
  }
  const int stage = PomeloGame::MyUserInfo().CurrentMatchStage;
  const int difficulty = m_matchInfo ? static_cast<int>(m_matchInfo->BasicData.m_difficulty) : 0;
  // A copy, so the report describes one moment even if the shared record changes while the request
  // is under way.
  const CMatchPlayData play = PlayRecord();
  // The answer's values live in shared pointers because the callback can outlast this routine. The
  // error starts as Unknown, so a request that was not sent or not answered counts as failed.
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  auto boxIndex = std::make_shared<int>(0);
  // Zeroed so that the banner shows no stars from an earlier attempt when no answer brings new
  // ones.
  m_star = 0;
  const platform::Ref<MatchRegularView_Basic_Success> self(this);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    platform::Routine op = req->ClearMatchRegular(
        stage, difficulty, SphereStamp(), PomeloGame::MyPoints().Get(PointKind::MAGIC_SPHERE), play,
        [answered, error, boxIndex, self](PomeloREQError e, int box, int stars) {
          *answered = true;
          *error = e;
          *boxIndex = box;
          // The stars are stored on the view itself, which may be gone when the answer comes,
          // hence the test that the shared values above do not need.
          if (MatchRegularView_Basic_Success* view = pomelo_screen::Live(self)) view->m_star = stars;
        });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  // The banner shows the stars just earned; a retried report does not show
  // it again (it has closed and begun the bonus already).
  if (!m_bannerShown) {
    // Set before the wait, so the banner belongs to the first attempt alone. Waiting here covers
    // its opening and its stars, not its closing, which runs on a timer.
    m_bannerShown = true;
    co_yield co_showClearUI();
  }
  // Checked only after the banner, so a failed report still lets the banner close and the bonus
  // run while the player deals with the error box.
  if (!*answered || *error != PomeloREQError::NONE) {
    const PomeloREQError code = *answered ? *error : PomeloREQError::Unknown;
    // For another stage, sending it again cannot help: the way out is the town.
    m_lastReportRetriable = code != PomeloREQError::NOT_SAME_MATCH_STAGE;
    // The retry option depends on the flag just set, which RetryClearReport tests again. Ending
    // here leaves m_recvClearMatch false, and this holds the hand-over back.
    pomelo_screen::ShowClearReportError("ClearMatchRegular", code, m_lastReportRetriable, self);
    co_return;
  }
  if (m_canRecvClearReward && IsLevelAchievedMilestone(stage)) {
    platform::Attribution::SendEvent(platform::Attribution::kLevelAchieved,
                                     {{platform::Attribution::kLevel, std::to_string(stage)}});
  }
  m_mysteryBoxReward.reset();
  // An index of 0 or less means no mystery box, and the table is then not loaded at all.
  if (*boxIndex >= 1) {
    auto table = std::make_shared<std::optional<PersistentMysteryBoxTable>>();
    // Parsing happens inside the callback and the result goes to a shared holder, so the asset
    // itself is not needed afterwards. A failed load or parse leaves the holder empty.
    IOpalAsyncPtr load = OpalRes::DisposableAssetT<platform::TextAsset>(
        PersistentMysteryBoxTable::kAddress, [table](COpalAssetT<platform::TextAsset>& handle) {
          const platform::TextAsset* text = handle.Asset();
          if (text == nullptr) return;
          std::string why;
          *table = ParseTable<PersistentMysteryBoxTable>(text->Text(), &why);
          if (!*table) OpalLog::Error(std::string(PersistentMysteryBoxTable::kAddress) + ": " + why);
        });
    co_yield Await(load);
    // The holder is a pointer to an optional, hence the double dereference; an empty one is passed
    // on as a null table.
    m_mysteryBoxReward = MysteryBoxRewardOf(*table ? &**table : nullptr, *boxIndex);
  }
  if (PomeloGame::__IsExist()) {
    // Finished before m_recvClearMatch is set, because the hand-over reads the player's stage and
    // next chapter as soon as that flag lets it through.
    co_yield PomeloGame::FW()->Co_UpdateUserStageData();
    PomeloGame::FW()->ClearTryStageCount();
  }
  // From here on the hand-over may proceed and RetryClearReport refuses. The list page below is
  // still to come and has a flag of its own.
  m_recvClearMatch = true;
  // When the bonus began before the answer, co_procReward left the panel hidden; it is shown now.
  // When the bonus has not begun, co_procReward will show it itself.
  if (IsRunning(m_procRewardCO)) showRewardPanel(true);
  CMatchPlayData& record = PlayRecord();
  CPomeloUserActivityTrigger::__Notify(UserActivityIDs::MatchPlay_Use_MagicSphere,
                                       static_cast<int>(record.m_consumedMagicSpheres));
  const CMyUserInfo& me = PomeloGame::MyUserInfo();
  // Sent for a stage beyond the completed one: completed 41 and current 42 notify, a replay of
  // stage 30 does not.
  if (me.CompletedMatchStage < me.CurrentMatchStage) {
    CPomeloUserActivityTrigger::__Notify(UserActivityIDs::MatchPlayEnd_BasicSucceed);
  }
  CPomeloUserActivityTrigger::__Notify(UserActivityIDs::MatchStar, m_star);
  // Cleared only after the notification above has used the count, so the same spheres are not
  // reported again with a later stage.
  record.m_consumedMagicSpheres = 0;

  // Read again after the refresh, so the page asked for is the one that holds the player's updated
  // stage.
  const int matchStage = PomeloGame::MyUserInfo().MatchStage;
  auto pageError = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  auto entries = std::make_shared<std::size_t>(0);
  auto pageAnswered = std::make_shared<bool>(false);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    platform::Routine op = req->GetMatchList(MatchListPageOf(matchStage),
                                             [pageAnswered, pageError, entries](PomeloREQError e, CMatchListData list) {
                                               *pageAnswered = true;
                                               *pageError = e;
                                               *entries = list.m_matches.size();
                                             });
    co_yield pomelo_screen::AwaitOperation(std::move(op), pageAnswered);
  }
  // Set whatever the outcome, because the hand-over waits on it without a time limit. No
  // suspension follows, so when the hand-over next runs, m_pageOk and the completed stage are
  // settled too.
  m_pageDone = true;
  if (!*pageAnswered || *pageError != PomeloREQError::NONE) {
    ShowStageErrorBox("GetMatchList", *pageAnswered ? *pageError : PomeloREQError::Unknown);
    co_return;
  }
  m_pageOk = true;
  tempCompletedMatchStage = CompletedStageOfPage(matchStage, *entries);
}

void MatchRegularView_Basic_Success::RetryClearReport() {
  // Refused once a report got through, once the player gave up, or when the last error cannot be
  // cured by sending again.
  if (m_recvClearMatch || m_reportAbandoned || !m_lastReportRetriable) return;
  platform::StartRoutine(*this, co_requestClear());
}

// Raises a flag and nothing more: the hand-over, which waits on the report, acts on it, and later
// retries are refused.
void MatchRegularView_Basic_Success::AbandonClearReport() { m_reportAbandoned = true; }

// ---- the clear banner --------------------------------------------------------------------------

platform::Routine MatchRegularView_Basic_Success::co_showClearUI() {
  MatchRegularView_Basic_Main* main = Main();
  MatchStageClearUI* clear = main != nullptr ? main->ClearUI() : nullptr;
  // Without a banner there is nothing to animate, but the bonus hangs on the banner's close, so
  // the close is called directly to keep the flow going.
  if (clear == nullptr) {
    closeClearUI();
    co_return;
  }
  ++m_banners;
  clear->GetGameObject().SetActive(true);
  // The order is opening, idle loop, stars. The opening and the stars are waited for; the loop
  // keeps playing under them.
  co_yield pomelo_screen::ReplayAndWait(clear->m_openPD);
  if (platform::PlayableDirector* loop = pomelo_screen::Live(clear->m_loopPD)) loop->Play();
  clear->SetStar(m_star);
  co_yield clear->PlayStarPD();
  // The banner's close follows by timer while the report goes on.
  const platform::Ref<MatchRegularView_Basic_Success> self(this);
  // The lambda captures nothing and takes its values as parameters. Parameters are copied into the
  // routine's own frame, whereas captures would vanish with the temporary lambda at the first
  // suspension. The handle is kept so that the close button can stop the timer.
  m_showClearUICO = platform::StartRoutine(*this, [](float length, platform::Ref<MatchRegularView_Basic_Success> view)
                                                      -> platform::Routine {
    co_yield platform::WaitForSeconds{length};
    if (MatchRegularView_Basic_Success* v = pomelo_screen::Live(view)) v->closeClearUI();
  }(MatchGame::ClearLength, self));
}

void MatchRegularView_Basic_Success::onClickedClearUI_Close() {
  // The close button skips the wait on the banner: the timer is dropped
  // and the banner closes now.
  if (!IsRunning(m_showClearUICO)) return;
  platform::StopRoutine(m_showClearUICO);
  closeClearUI();
}

void MatchRegularView_Basic_Success::closeClearUI() {
  // Dropping the handle makes later clicks on the close button do nothing. The timer, the button
  // and a screen without a banner all end up here, and the test below lets just one of them start
  // the close.
  m_showClearUICO = {};
  if (IsRunning(m_closeClearUICO) || m_bonusBegun) return;
  m_closeClearUICO = platform::StartRoutine(*this, co_closeClearUI());
}

platform::Routine MatchRegularView_Basic_Success::co_closeClearUI() {
  MatchRegularView_Basic_Main* main = Main();
  if (MatchStageClearUI* clear = main != nullptr ? main->ClearUI() : nullptr) {
    // Clicks are shut out during the closing animation. The group is made interactable again
    // before it is hidden, so the banner is usable if it is shown another time.
    if (platform::CanvasGroup* group = clear->CanvasGroup()) group->SetInteractable(false);
    co_yield pomelo_screen::ReplayAndWait(clear->m_closePD);
    if (platform::CanvasGroup* group = clear->CanvasGroup()) group->SetInteractable(true);
    clear->GetGameObject().SetActive(false);
  }
  // Tested again because the animation suspended this routine. The flag is set before the bonus
  // starts, so there is no gap in which a second bonus could slip in.
  if (m_bonusBegun) co_return;
  m_bonusBegun = true;
  m_step = Step::Bonus;
  m_procRewardCO = platform::StartRoutine(*this, co_procReward());
}

void MatchRegularView_Basic_Success::showRewardPanel(bool shown) {
  MatchRegularView_Basic_Main* main = Main();
  if (MatchStageRewardUI* reward = main != nullptr ? main->RewardUI() : nullptr) {
    reward->GetGameObject().SetActive(shown);
  }
}

// ---- the remaining-turn bonus ----------------------------------------------------------------------

platform::Routine MatchRegularView_Basic_Success::co_procReward() {
  // The panel appears at once if the report is already in; otherwise it stays hidden until
  // co_requestClear shows it.
  showRewardPanel(m_recvClearMatch);
  // m_brickToSkillCO is passed in so that the bonus's inner routine has a handle on the view,
  // which the reward panel's close button needs to cut the bonus short.
  co_yield Co_RemainingTurnBonus(
      *this, m_brickToSkillCO,
      {.turnsLeft = [] { return Mode() != nullptr ? Mode()->RemainTurn() : 0; },
       .skill = [] {
         return std::make_shared<CMissileSpawnInfo>(SpawnUnitFlag::NONE, CMatchBlockExtInfos{}, nullptr, -1,
                                                    kSpawnOriginMode);
       },
       .start = [] { return BonusProjectileStart(Main()); },
       .display = &TurnDisplay},
      m_lastBonus);
  // The normal way into the hand-over. When the bonus is cut, this line is not reached and
  // onClickedRewardUI_Close starts the hand-over instead.
  co_yield co_waitClearMatch();
}

// ---- the hand-over ------------------------------------------------------------------------------

void MatchRegularView_Basic_Success::onClickedRewardUI_Close() {
  // Stopping the bonus also stops the hand-over call at its end, so a successful cut has to start
  // that routine itself.
  if (pomelo_screen::CutBonus(m_procRewardCO, m_brickToSkillCO)) platform::StartRoutine(*this, co_waitClearMatch());
}

platform::Routine MatchRegularView_Basic_Success::co_waitClearMatch() {
  // The bonus's end and a click can both lead here; the flag lets the first one through and ends
  // the other.
  if (!pomelo_screen::BeginHandOver(m_handOverBegun, m_handOvers)) co_return;
  m_step = Step::HandOver;
  // With the handle gone the bonus no longer counts as running, so a report that arrives later
  // does not bring the reward panel back.
  m_procRewardCO = {};
  showRewardPanel(false);
  // The bonus can end long before the report succeeds, for instance while the player retries from
  // the error box. The callback marks the step when the player leaves instead.
  co_yield pomelo_screen::AwaitClearReportOrLeave(m_recvClearMatch, m_reportAbandoned,
                                                  [this] { m_step = Step::Leaving; });
  // Reached without a report only when it was given up, in which case no result screen opens.
  if (!m_recvClearMatch) co_return;
  // The result rows read their sprites straight from the loaded atlases, so loading has to be
  // finished first.
  if (m_chain) co_yield Await(m_chain);
  m_chain.reset();
  // The completed stage comes from the list page, which follows the flag.
  while (!m_pageDone) co_yield platform::WaitNextFrame{};
  pomelo_screen::HideBusy();
  if (PomeloLogic* logic = PomeloLogic::Inst()) co_yield logic->Co_QuitLogic();
  // Read after the report has refreshed the player's data. If an episode is due, the result screen
  // opens from its closing callback, so this routine ends without opening it.
  const CUserChapterInfo next = PomeloGame::UserNextChapterInfo();
  if (ShouldPlayEpisode(next, PomeloGame::MyUserInfo().MatchStage)) {
    playEpisode(next);
    co_return;
  }
  showResultUI();
}


// ---- the result screen ----------------------------------------------------------------------

void MatchRegularView_Basic_Success::setGoldCounter(std::uint64_t gold) {
  MatchRegularView_Basic_Main* main = Main();
  if (MatchRegular_ResultUI_Basic* ui = main != nullptr ? main->ResultUI() : nullptr) {
    SetText(ui->m_userGoldUI.Count, Thousands(gold));
  }
}

void MatchRegularView_Basic_Success::showResultUI() {
  m_step = Step::Result;
  // Has to run before the completed stage is written below, because setupExtraReward keeps the old
  // value. For a first clear of stage 42, the old 41 is below 42 and the advert is offered; the
  // new value 42 would rule it out.
  setupResultUI();
  platform::StartRoutine(*this, co_showResultUI());
  // Written only from a list page that came: a failed page keeps what the
  // player had.
  if (m_pageOk) PomeloGame::MyUserInfo().CompletedMatchStage = tempCompletedMatchStage;
}

void MatchRegularView_Basic_Success::setupResultUI() {
  MatchRegularView_Basic_Main* main = Main();
  MatchRegular_ResultUI_Basic* ui = main != nullptr ? main->ResultUI() : nullptr;
  if (ui == nullptr) return;
  setGoldCounter(m_simGoldPoint);
  m_showRewardFilter.clear();
  m_showRewardUI = false;
  // Row 0 is the gold row. It starts at 0 and co_procRewardPoint counts it up once the screen is
  // open.
  if (!ui->m_resultUIs.empty()) {
    ResultPointUI& gold = ui->m_resultUIs[0];
    SetShown(gold.Root, true);
    SetText(gold.Count, "0");
    SetShown(gold.subIcon, gold.IsSubIcon);
  }
  // Rewards are placed from row 1 on, after the gold.
  std::size_t next = 1;
  if (m_canRecvClearReward && m_matchInfo && m_matchInfo->BasicData.m_reward.HasReward()) {
    // Five rows leave four for rewards. The empty case is split off because the size is unsigned
    // and 0 - 1 would wrap to a huge number.
    const std::size_t free = ui->m_resultUIs.empty() ? 0 : ui->m_resultUIs.size() - 1;
    const ResultRowPlan plan = PlanResultRows(m_matchInfo->BasicData.m_reward, free, GameResultRowLookups());
    m_showRewardUI = plan.showRewardUI;
    m_showRewardFilter = plan.filter;
    const platform::SpriteAtlas* points = m_pointAtlasAsset ? m_pointAtlasAsset->Asset() : nullptr;
    for (const ResultRowPlan::Row& row : plan.rows) {
      // The index is not checked here, so the plan must hold no more rows than the `free` count it
      // was given.
      ResultPointUI& r = ui->m_resultUIs[next++];
      SetShown(r.Root, true);
      SetText(r.Count, "");
      SetShown(r.subIcon, r.IsSubIcon);
      platform::Image* img = r.Img.Get();
      // Only the icon is skipped; the row stays visible and keeps its place.
      if (img == nullptr) continue;
      // A non-zero item number means the icon comes from that item's own atlas, zero that it comes
      // from the shared point atlas. If the atlas did not load, the image keeps the sprite it had.
      if (row.ownIconItem != 0) {
        const auto it = m_itemAtlasAsset.find(CPomeloUIHelper::GetItemSpriteAtlas(row.ownIconItem));
        const platform::SpriteAtlas* atlas = it != m_itemAtlasAsset.end() && it->second ? it->second->Asset() : nullptr;
        if (atlas != nullptr) img->SetSprite(CPomeloUIHelper::GetItemSpriteAtlas(*atlas, row.ownIconItem));
      } else if (points != nullptr) {
        img->SetSprite(points->GetSprite(row.sprite));
      }
    }
  }
  // Hides what the plan left over: with five rows and two rewards, rows 0 to 2 show and rows 3 and
  // 4 are hidden.
  for (std::size_t i = next; i < ui->m_resultUIs.size(); ++i) SetShown(ui->m_resultUIs[i].Root, false);
  if (platform::GameObject* figure = main->NPCObj()) {
    if (platform::RectTransform* root = ui->m_skeletonRoot.Get()) {
      // The character figure is moved from the stage into the result screen. Its local position
      // and rotation are cleared, the quaternion being the identity with w first, so that it
      // stands exactly on its new parent.
      figure->GetTransform().localPosition = glm::vec3(0.0f);
      figure->GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      platform::World::Current()->SetParent(*figure, &root->GetGameObject(), false);
    }
    figure->SetActive(true);
    SetShown(ui->m_lockAssistUI, false);
  } else {
    SetShown(ui->m_lockAssistUI, true);
  }
  const CMyUserInfo& me = PomeloGame::MyUserInfo();
  // The hook may be unset, hence the first test. It is asked about the stage after the player's,
  // so at stage 20 about 21; a tutorial waiting there hides the next button.
  if (StageResultHooks::__HasPendingDistrictTutorial && StageResultHooks::__HasPendingDistrictTutorial(me.MatchStage + 1)) {
    SetShown(ui->m_closeUI.m_nextBtn, false);
  }
  setupExtraReward();
}

// ---- the extra reward for an advert ------------------------------------------------------------

void MatchRegularView_Basic_Success::setupExtraReward() {
  // Eligibility is read from the completed stage before this clear raises
  // it, and stays so while the screen is open.
  m_extraRewardCompletedStage = PomeloGame::MyUserInfo().CompletedMatchStage;
  const platform::UtcStamp end = PomeloGame::MyADInfo().m_extraRewardEndStamp;
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  // The reward is still cooling down: the button shows but cannot be pressed, and a countdown
  // runs. An older countdown is stopped first, or two would write to the same text.
  if (end > now) {
    SetExtraRewardBtnInteractable(false, true);
    if (IsRunning(ADTimeBackward)) platform::StopRoutine(ADTimeBackward);
    ADTimeBackward = platform::StartRoutine(*this, co_ADTimeBackward(std::chrono::duration<double>(end - now).count()));
  } else {
    SetExtraRewardBtnInteractable(true, true);
  }
}

// The callers use three states: (true, true) is ready, (false, true) is waiting with a countdown,
// and (false, false) hides the button after the reward was given. A stage already completed before
// this clear overrides them all and keeps the button hidden.
void MatchRegularView_Basic_Success::SetExtraRewardBtnInteractable(bool active, bool showBtn) {
  MatchRegularView_Basic_Main* main = Main();
  MatchRegular_ResultUI_Basic* ui = main != nullptr ? main->ResultUI() : nullptr;
  if (ui == nullptr) return;
  const CloseUI& close = ui->m_closeUI;
  const bool eligible = m_extraRewardCompletedStage < PomeloGame::MyUserInfo().CurrentMatchStage;
  SetShown(close.m_extraRewardADBtn, eligible && showBtn);
  if (platform::Button* button = pomelo_screen::Live(close.m_extraRewardADBtn)) button->SetInteractable(eligible && active);
  SetShown(close.extraRewardCountBackwardText, !active);
  SetShown(close.extraRewardText, active);
  const float t = active ? 1.0f : 0.5f;
  if (platform::Text* number = pomelo_screen::Live(close.extraRewardNumberText)) number->SetColor({t, t, t, 1.0f});
  for (const auto& image : close.extraRewardImages) {
    if (platform::Image* i = pomelo_screen::Live(image)) i->SetColor({t, t, t, 1.0f});
  }
}

platform::Routine MatchRegularView_Basic_Success::co_ADTimeBackward(double sec) {
  // Counts by one-second waits, not by the clock. From 2.5 it shows 2.5, 1.5 and 0.5, reaches -0.5
  // after the third wait and enables the button. The screen is looked up on every round because it
  // may go away in between.
  while (sec > 0.0) {
    MatchRegularView_Basic_Main* main = Main();
    MatchRegular_ResultUI_Basic* ui = main != nullptr ? main->ResultUI() : nullptr;
    if (ui != nullptr) SetText(ui->m_closeUI.extraRewardCountBackwardText, SecToHour(sec));
    co_yield platform::WaitForSeconds{1.0f};
    sec -= 1.0;
    if (sec <= 0.0) SetExtraRewardBtnInteractable(true, true);
  }
}

void MatchRegularView_Basic_Success::onClickedResultUI_ExtraReward() {
  // One advert at a time: the ads service ignores a second show while one
  // is pending, and a routine waiting on it would never end.
  if (m_extraRewardRunning) return;
  platform::StartRoutine(*this, co_ExtraRewardAD());
}

platform::Routine MatchRegularView_Basic_Success::co_ExtraRewardAD() {
  // Every way out of this routine has to clear this flag again, or the button would stay dead for
  // as long as the screen is open.
  m_extraRewardRunning = true;
  // Shared with the callbacks of the ads service, which may answer after this routine is gone.
  auto running = std::make_shared<bool>(true);
  auto rewarded = std::make_shared<bool>(false);
  pomelo_screen::ShowBusy();
  if (PomeloADManager::__IsExist()) {
    PomeloADManager::FW()->Show(
        ADViewPlace::StageClearExtraReward,
        [running, rewarded](bool paid) {
          pomelo_screen::HideBusy();
          *rewarded = paid;
          *running = false;
        },
        [running](std::string text) {
          pomelo_screen::HideBusy();
          // The wait ends when the player confirms the message, not when the error arrives, so a
          // second advert cannot start while the box is open.
          MsgBox::Builder().SetMessage(text).SetDetails({{"#ID_CONFIRM", [running] { *running = false; }}}).Build();
        });
  } else {
    pomelo_screen::HideBusy();
    *running = false;
  }
  while (*running) co_yield platform::WaitNextFrame{};
  // Logged once the attempt is over, whether it was rewarded, declined or failed.
  platform::Analytics::LogEvent(kExtraRewardAdEvent);
  if (!*rewarded || !m_matchInfo) {
    if (*rewarded) OpalLog::Error("Result screen: no stage record, the extra reward cannot be asked");
    m_extraRewardRunning = false;
    co_return;
  }
  pomelo_screen::ShowBusy();
  auto answered = std::make_shared<bool>(false);
  // Starts as Unknown, so a request that could not be sent or got no answer takes the error path
  // below.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    const CMyUserInfo& me = PomeloGame::MyUserInfo();
    platform::Routine op = req->StageClearExtraRewardAD(
        me.CurrentMatchStage + 1, m_matchInfo->BasicData.m_difficulty, PlayRecord().RemainLimit,
        m_matchInfo->BasicData.m_reward, [answered, error](PomeloREQError e) {
          *answered = true;
          *error = e;
        });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  if (*error != PomeloREQError::NONE) {
    // The button keeps its state: the player may try again.
    ShowStageErrorBox("StageClearExtraRewardAD", *error);
    m_extraRewardRunning = false;
    co_return;
  }
  CPomeloUserActivityTrigger::__Notify(UserActivityIDs::Show_AD);
  // Waits until the popup is closed, and only then hides the button for good; the reward is given
  // once per result screen.
  co_yield co_procStageExtraReward(PlayRecord().m_gainGoldPoint);
  SetExtraRewardBtnInteractable(false, false);
  m_extraRewardRunning = false;
}

platform::Routine MatchRegularView_Basic_Success::co_procStageExtraReward(std::uint32_t gold) {
  PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn();
  if (popup != nullptr && m_matchInfo) {
    const CRewardInfo& reward = m_matchInfo->BasicData.m_reward;
    // Gold comes from the caller and not from the stage record, whose ruby, items and points are
    // added after it.
    popup->AddReward(std::vector<PointInfo>{PointInfo{PointKind::GOLD, gold}});
    popup->AddReward(reward.m_freeRuby);
    for (const RewardItemInfo& item : reward.m_items) {
      ItemKind kind{};
      // The order of the tests matters: `kind` holds a usable value only once the lookup has
      // succeeded. The filter was filled with the result rows, so the popup offers the kinds that
      // were planned there.
      if (item.UID <= kExtraRewardMaxItemUID && GameResultRowLookups().itemKind(item.UID, kind) &&
          m_showRewardFilter.contains(kind)) {
        popup->AddReward(item);
      }
    }
    popup->AddReward(reward.m_points);
    co_yield ShowRewards(popup);
  }
  // Runs even when no popup could be opened, so the counter still ends on the player's stored
  // gold.
  setGoldCounter(PomeloGame::MyPoints().Get(PointKind::GOLD));
}

platform::Routine MatchRegularView_Basic_Success::co_procRewardPoint(std::size_t row, std::uint32_t myPoint,
                                                                    std::uint32_t sumPoint,
                                                                    std::shared_ptr<bool> rowFull) {
  MatchRegularView_Basic_Main* main = Main();
  MatchRegular_ResultUI_Basic* ui = main != nullptr ? main->ResultUI() : nullptr;
  // The flag must be raised on this path as well, since co_showResultUI waits on it. The total is
  // added in 64 bits, so two large 32-bit amounts do not wrap.
  if (ui == nullptr || row >= ui->m_resultUIs.size()) {
    // A screen without the row still ends on the player's true total.
    if (ui != nullptr) SetText(ui->m_userGoldUI.Count, Thousands(std::uint64_t{myPoint} + sumPoint));
    *rowFull = true;
    co_return;
  }
  // The count runs over many frames, so it gets a Ref that shows when the screen is gone, not the
  // bare pointer.
  const platform::Ref<MatchRegular_ResultUI_Basic> screen(ui);
  if (platform::Image* img = ui->m_resultUIs[row].Img.Get(); img != nullptr && m_pointAtlasAsset) {
    if (const platform::SpriteAtlas* atlas = m_pointAtlasAsset->Asset()) {
      img->SetSprite(CPomeloUIHelper::GetPointIconSprite(*atlas, PointKind::GOLD));
    }
  }
  co_yield Co_CountResultRow(ResultCountTargetOf(screen, row, &MatchRegular_ResultUI_Basic::m_userGoldUI), myPoint,
                             sumPoint, ui->m_resultDelay, std::move(rowFull));
}

platform::Routine MatchRegularView_Basic_Success::co_showResultUI() {
  MatchRegularView_Basic_Main* main = Main();
  MatchRegular_ResultUI_Basic* ui = main != nullptr ? main->ResultUI() : nullptr;
  if (ui == nullptr) co_return;
  // The buttons stay off until the count and the popups are done, so the player cannot leave
  // halfway through the rewards.
  ui->m_closeUI.SetEnable(false);
  ui->GetGameObject().SetActive(true);
  if (platform::CanvasGroup* group = ui->m_canvasGroup.Get()) group->SetInteractable(true);
  const CMatchPlayData& play = PlayRecord();
  const std::uint32_t amount = play.m_gainGoldPoint + play.AddedAssistGold;
  auto rowFull = std::make_shared<bool>(false);
  // Runs on the result screen rather than on this view, so the count is tied to the object it
  // draws on. The starting gold is passed by value, which is why it can be raised on the next line
  // without shifting the count.
  platform::StartRoutine(*ui, co_procRewardPoint(0, m_simGoldPoint, amount, rowFull));
  m_simGoldPoint += amount;
  while (!*rowFull) co_yield platform::WaitNextFrame{};
  // The popups come one after the other, each closed before the next opens: the stage's reward
  // first, then the mystery box.
  if (m_canRecvClearReward && m_showRewardUI) co_yield co_procStageReward();
  if (m_mysteryBoxReward) co_yield co_procMysteryBoxReward();
  // Looked up again, since the screen may have gone during the waits above.
  if (MatchRegular_ResultUI_Basic* live = main->ResultUI()) live->m_closeUI.SetEnable(true);
}

platform::Routine MatchRegularView_Basic_Success::co_procStageReward() {
  PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn();
  if (popup == nullptr || !m_matchInfo) co_return;
  const CRewardInfo& reward = m_matchInfo->BasicData.m_reward;
  // No gold from play is added here, because the first result row has already counted it.
  popup->AddReward(reward.m_freeRuby);
  for (const RewardItemInfo& item : reward.m_items) {
    ItemKind kind{};
    // Items whose kind is unknown, or was not planned for the result rows, are left out of the
    // popup.
    if (GameResultRowLookups().itemKind(item.UID, kind) && m_showRewardFilter.contains(kind)) popup->AddReward(item);
  }
  popup->AddReward(reward.m_points);
  co_yield ShowRewards(popup);
  // Until now the counter showed a total worked out on the client; it is replaced by the stored
  // one.
  setGoldCounter(PomeloGame::MyPoints().Get(PointKind::GOLD));
}

platform::Routine MatchRegularView_Basic_Success::co_procMysteryBoxReward() {
  PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn();
  if (popup == nullptr || !m_mysteryBoxReward) co_return;
  const CMatchPlayData& play = PlayRecord();
  switch (m_mysteryBoxReward->m_kind) {
    case MysteryBoxRewardKind::DOUBLE_POINT:
      // Pays the stage's gold a second time: 250 gained and 50 from assists were counted as 300 on
      // the result row, and the popup adds another 300.
      popup->AddReward(PointInfo{PointKind::GOLD, play.m_gainGoldPoint + play.AddedAssistGold});
      break;
    case MysteryBoxRewardKind::POINT: popup->AddReward(m_mysteryBoxReward->Point); break;
    case MysteryBoxRewardKind::ITEM: popup->AddReward(m_mysteryBoxReward->Item); break;
  }
  co_yield ShowRewards(popup);
  setGoldCounter(PomeloGame::MyPoints().Get(PointKind::GOLD));
}

platform::Routine MatchRegularView_Basic_Success::co_closeResultUI() {
  MatchRegularView_Basic_Main* main = Main();
  MatchRegular_ResultUI_Basic* ui = main != nullptr ? main->ResultUI() : nullptr;
  if (ui == nullptr) co_return;
  // Blocks further clicks while the closing animation plays. The screen is hidden only afterwards,
  // or the animation would not be seen.
  if (platform::CanvasGroup* group = ui->m_canvasGroup.Get()) group->SetInteractable(false);
  co_yield pomelo_screen::ReplayAndWait(ui->m_closePD);
  if (MatchRegular_ResultUI_Basic* live = main->ResultUI()) live->GetGameObject().SetActive(false);
}

// ---- leaving: next stage and town ------------------------------------------------------------

void MatchRegularView_Basic_Success::onClickedResultUI_Next() {
  // One flag serves both exits, so the first click decides and a click on the other button during
  // the closing has no effect.
  if (m_leaving) return;
  m_leaving = true;
  platform::StartRoutine(*this, co_next());
}

void MatchRegularView_Basic_Success::onClickedResultUI_Town() {
  if (m_leaving) return;
  m_leaving = true;
  platform::StartRoutine(*this, co_town());
}

platform::Routine MatchRegularView_Basic_Success::co_next() {
  m_step = Step::Leaving;
  // Held through the data refresh and the closing animation, and released before the ready popup
  // opens, which needs the player's input.
  pomelo_screen::LockInput();
  MatchGame::IsClear = true;
  CMyUserInfo& me = PomeloGame::MyUserInfo();
  // Moved on before the refresh and before the ready popup opens, so both work with the stage to
  // be played next.
  me.CurrentMatchStage = NextCurrentStage(me.CurrentMatchStage, me.MatchStage);
  if (PomeloGame::__IsExist()) co_yield PomeloGame::FW()->Co_UpdateUserStageData();
  co_yield co_closeResultUI();
  pomelo_screen::UnlockInput();
  BasicMatchReadyOpener::Open(BasicMatchReadyOpener::From::BasicSuccess);
}

platform::Routine MatchRegularView_Basic_Success::co_town() {
  m_step = Step::Leaving;
  // The current stage is left as it is: only the next button moves it on.
  MatchGame::IsClear = true;
  co_yield co_closeResultUI();
  StageExit::ToTown();
}

// ---- the chapter episode -----------------------------------------------------------------------

void MatchRegularView_Basic_Success::playEpisode(const CUserChapterInfo& next) {
  m_step = Step::Episode;
  // With 12 chapters the indexes 0 to 11 pass. 12 fails the size test; -1 is raised to 0 for the
  // unsigned comparison and is caught by the last test.
  if (!EpisodeManager::__IsExist() || EpisodeManager::FW()->GetChapterTable().size() <= static_cast<std::size_t>(std::max(0, next.ChapterIndex)) || next.ChapterIndex < 0) {
    // An index outside the table plays nothing: the result screen opens.
    OpalLog::Error(platform::Format("Episode: chapter index[{0}] is outside the table, the result screen opens",
                                    next.ChapterIndex));
    showResultUI();
    return;
  }
  // The view owns the listener and the manager gets a bare pointer, so it has to live on until the
  // episode is over.
  m_episodeListener = std::make_unique<CEpisodeListener>(Main());
  const platform::Ref<MatchRegularView_Basic_Success> self(this);
  // Set before Play, because a failure to load the texts calls it, and without it the result
  // screen would not open.
  m_episodeListener->SetClosed([self] {
    if (MatchRegularView_Basic_Success* view = pomelo_screen::Live(self)) platform::StartRoutine(*view, view->co_procChangedChapter());
  });
  EpisodeManager::FW()->Play(next.ChapterIndex, m_episodeListener.get());
}

platform::Routine MatchRegularView_Basic_Success::co_procChangedChapter() {
  // Ignores a closing signal that comes after the result screen has opened, when the step is no
  // longer Episode.
  if (m_step != Step::Episode) co_return;
  pomelo_screen::LockInput();
  // The chapter data is brought up to date before the result screen opens, with input locked so
  // that nothing can be pressed in between.
  if (PomeloGame::__IsExist()) co_yield PomeloGame::FW()->Co_UpdateUserNextChapterInfo();
  pomelo_screen::UnlockInput();
  showResultUI();
}
