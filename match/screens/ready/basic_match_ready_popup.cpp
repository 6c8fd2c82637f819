/*
 * Runs the popup shown before a regular stage, from loading its assets to handing a started stage
 * to the listener. PreOpenImpl() loads everything while the popup is still hidden and then
 * activates it; enable() subscribes to the game's managers, OpenImpl() plays the opening and
 * disable() unsubscribes. The buttons end in the listener, in the shop, or in co_play(), which
 * asks the server first and leaves the popup open on a refusal. m_isVanish decides whether a
 * closed popup is destroyed or kept with its loaded assets, while m_starting and m_closing block
 * the buttons once an exit is under way. The inventory seam at the top forwards to an installed
 * opener and keeps the list of listeners told about an applied assistant.
 */
#include "match/screens/ready/basic_match_ready_popup.h"

#include <algorithm>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/bit_mask.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/episode_manager.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "game/shell/user_activity_trigger.h"
#include "match/logic/match_assistant_helper.h"
#include "match/logic/match_game.h"
#include "match/screens/ready/ready_inventory.h"
#include "match/screens/ready/ready_shop_entry.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/object/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "ui/common/screen_ops.h"

using platform::Ref;
using platform::Routine;

// ---- the inventory seam ----------------------------------------------------------------------

void CReadyInventory::Open(Closed onClosed) {
  if (__Opener) {
    __Opener(std::move(onClosed));
    return;
  }
  // With no opener the visit ends in this same call: the listeners are dropped first, so none is
  // left when `onClosed` runs.
  OpalLog::Log("[Ready] the assistant inventory is not in the game yet; the visit ends at once");
  s_applied.clear();
  if (onClosed) onClosed();
}
void CReadyInventory::PushApplied(Applied listener) { s_applied.push_back(std::move(listener)); }
void CReadyInventory::__Apply(MatchAssistant kind, std::uint32_t skinUID) {
  // The loop walks a copy because a listener may call PushApplied() or __Close(), and changing
  // s_applied during the walk would invalidate its iterators.
  const std::vector<Applied> listeners = s_applied;
  for (const Applied& l : listeners) {
    if (l) l(kind, skinUID);
  }
}
void CReadyInventory::__Close() { s_applied.clear(); }
void CReadyInventory::__Reset() {
  s_applied.clear();
  __Opener = nullptr;
}

// ---- helpers ---------------------------------------------------------------------------------

namespace {
void Show(const Ref<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}
// Both the player's stage record and its StageData must be there; the callers dereference the
// record without a further check once this answers true.
bool HasStage() {
  if (!PomeloGame::__IsExist()) return false;
  const std::optional<CUserBasicMatchInfo>& info = PomeloGame::UserBasicMatchInfo();
  return info && info->StageData;
}
// The reference is looked up again each frame, so a director destroyed while playing ends the wait
// instead of leaving a dangling pointer.
Routine WaitWhilePlaying(Ref<platform::PlayableDirector> director) {
  while (director.Get() != nullptr && director.Get()->IsPlaying()) co_yield platform::WaitNextFrame{};
}
}  // namespace

bool BasicMatchReadyPopup_UICtrl::IsJump(int current, int completed, int maxStageIndex) {
  // With stages 1 to 10 in the table and maxStageIndex 11, replaying 10 after clearing it gives
  // false here. Replaying 5 with 10 completed gives true below, and a first try at 11 with 10
  // completed and a longer table gives false.
  if (current == completed && maxStageIndex == completed + 1) return false;
  return completed >= current;
}

bool BasicMatchReadyPopup_UICtrl::HoldsResources() const {
  return m_matchAssistInfoDataAsset != nullptr || m_episodeImgAsset != nullptr ||
         (m_goalRegular.Get() != nullptr && m_goalRegular->HoldsAtlas());
}

// ---- creation --------------------------------------------------------------------------------

void BasicMatchReadyPopup_UICtrl::initialize() {
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  // The callbacks capture a Ref and not `this`, and resolve it when they fire, so a call that
  // arrives after the popup is gone does nothing.
  const Ref<BasicMatchReadyPopup_UICtrl> self(this);
  const auto bind = [&self](const Ref<platform::Button>& button, void (BasicMatchReadyPopup_UICtrl::*handler)()) {
    if (platform::Button* b = button.Get()) {
      b->OnClick().AddListener([self, handler] {
        if (BasicMatchReadyPopup_UICtrl* popup = pomelo_screen::Live(self)) (popup->*handler)();
      });
    }
  };
  bind(CloseBtn, &BasicMatchReadyPopup_UICtrl::onClickedClose);
  bind(PlayBtn, &BasicMatchReadyPopup_UICtrl::onClickedPlay);
  bind(MatchListBtn, &BasicMatchReadyPopup_UICtrl::onClickMatchList);
  bind(m_inventoryBtn, &BasicMatchReadyPopup_UICtrl::onClickedInventory);
  bind(m_buyMagicSphereBtn, &BasicMatchReadyPopup_UICtrl::onClickedBuyMagicSphere);
  // This listener and the red-dot one are members because disable() must pass the same objects to
  // the remove calls that enable() passed to the add calls.
  m_sphereListener = UserPointContainer::ChangedListener([self](std::uint32_t, std::uint32_t count) {
    if (BasicMatchReadyPopup_UICtrl* popup = self.Get()) popup->onChangedSpheres(count);
  });
  m_redDotListener = VoidDelegate<int>([self](int count) {
    if (BasicMatchReadyPopup_UICtrl* popup = self.Get()) Show(popup->AssistantNewMark, count > 0);
  });
}

// ---- preparation -----------------------------------------------------------------------------

Routine BasicMatchReadyPopup_UICtrl::PreOpenImpl() {
  // The chain collects the goal, chapter and assistant table loads so that one wait covers them.
  // The booster panel loads in a routine of its own beside the chain and is waited for separately
  // below.
  const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  platform::RoutineHandle booster;
  // A popup that was closed but kept comes through here again with its assets still held, so the
  // loads are skipped and only a dirty figure is spawned anew.
  if (!m_isLoaded) {
    const std::optional<CUserBasicMatchInfo>& info = PomeloGame::UserBasicMatchInfo();
    if (TownMatchReadyGoal_Regular_UICtrl* goals = m_goalRegular.Get()) {
      chain->SetAsync(goals->LoadRes(info ? info->StageData : nullptr));
    }
    chain->SetAsync(loadChapterProgress());
    if (TownMatchBoosterPanel_UICtrl* panel = BoosterPanel.Get()) booster = CPomeloRPCHelper::CallFor(panel->LoadRes());
    if (IOpalAsyncPtr rows = LoadAssistInfoTable(*this, m_matchAssistInfoDataAsset, m_matchAssistInfoData, "[Ready]")) {
      chain->SetAsync(rows);
    }
  }
  // Queued behind the assistant table: the figure needs its row.
  if (m_figureSlot.Dirty()) {
    const Ref<BasicMatchReadyPopup_UICtrl> self(this);
    const platform::RoutineHandle spawn = CPomeloRPCHelper::CallFor([](Ref<BasicMatchReadyPopup_UICtrl> popup,
                                                                       std::shared_ptr<IAsyncChain> loads) -> Routine {
      // The figure is chosen from the table's row, so the spawn starts after the chain has
      // finished. Waiting for this routine therefore waits for the chain too.
      co_yield std::static_pointer_cast<IOpalAsync>(loads);
      if (BasicMatchReadyPopup_UICtrl* p = popup.Get()) {
        if (IOpalAsyncPtr figure = p->spawnFigure()) co_yield figure;
      }
    }(self, chain));
    // Named first: a braced temporary with captures in a yield is destroyed
    // twice by GCC 12's coroutine lowering.
    const platform::WaitUntil spawned{[spawn] { return spawn.IsDone(); }};
    co_yield spawned;
  } else {
    co_yield std::static_pointer_cast<IOpalAsync>(chain);
  }
  // The handle stays null on a repeated opening or without a booster panel, and then there is
  // nothing to wait for.
  if (!booster.IsNull()) {
    const platform::WaitUntil boosted{[booster] { return booster.IsDone(); }};
    co_yield boosted;
  }
  // Set after the waits, and before the object is activated, so that the first visible frame
  // already has its assets and slots.
  m_isLoaded = true;
  GetGameObject().SetActive(true);
  if (ModalPanel* modal = m_modal.Get()) modal->Show();
}

// Fills the bar and labels for the next chapter at once and returns the load of the episode
// picture, or a finished step when there is no picture to fetch.
IOpalAsyncPtr BasicMatchReadyPopup_UICtrl::loadChapterProgress() {
  const CUserChapterInfo& next = PomeloGame::UserNextChapterInfo();
  if (!next.PersistentData) {
    // The last chapter is open: the bar is full and the step has nothing to load.
    if (platform::Image* slider = m_episodeSlider.Get()) slider->SetFillAmount(1.0f);
    if (platform::Text* stage = m_episodeStageText.Get()) stage->SetText("MAX");
    return OpalAsync::Break();
  }
  const PersistentChapter& chapter = *next.PersistentData;
  const bool hasEpisodes = EpisodeManager::__IsExist();
  const std::vector<PersistentChapter>* chapters = hasEpisodes ? &EpisodeManager::FW()->GetChapterTable() : nullptr;
  // The bar starts at the previous chapter's stage. It stays at 0 for the first chapter, or when
  // the chapter table is not available.
  double previous = 0.0;
  if (next.ChapterIndex >= 1 && chapters != nullptr && static_cast<std::size_t>(next.ChapterIndex - 1) < chapters->size()) {
    previous = (*chapters)[static_cast<std::size_t>(next.ChapterIndex - 1)].MatchStage;
  }
  const double span = static_cast<double>(chapter.MatchStage) - previous;
  const double done = static_cast<double>(PomeloGame::MyUserInfo().MatchStage) - previous;
  // With the previous chapter at stage 20, the next at 50 and the player at 35, this is 15 / 30 =
  // 0.5. The clamp keeps a player outside that span within 0 and 1, and an empty span counts as
  // full, which also avoids a division by zero.
  const double value = span > 0.0 ? std::clamp(done / span, 0.0, 1.0) : 1.0;
  if (platform::Image* slider = m_episodeSlider.Get()) slider->SetFillAmount(static_cast<float>(value));
  if (platform::Text* stage = m_episodeStageText.Get()) stage->SetText(std::to_string(chapter.MatchStage));
  if (platform::Text* num = m_episodeNumText.Get()) num->SetText(platform::Format("Episode {0}", chapter.EpisodeUID));
  pomelo_screen::SetLabel(m_episodeTitleText.Get(), "#" + chapter.Name);
  const std::vector<PersistentEpisode>* episodes = hasEpisodes ? &EpisodeManager::FW()->GetEpisodeTable() : nullptr;
  // Episode UIDs start at 1 and index the table less one, so UID 3 reads entry 2. UID 0 must be
  // turned away here, as the subtraction would wrap around. The labels are already set by then;
  // just the picture is left out.
  if (episodes == nullptr || chapter.EpisodeUID == 0 || chapter.EpisodeUID > episodes->size()) return OpalAsync::Break();
  const PersistentEpisode& episode = (*episodes)[chapter.EpisodeUID - 1];
  m_episodeImgAsset = OpalRes::GetAssetT<platform::Sprite>(std::string(kEpisodeAtlas) + ".spriteatlas[" + episode.Image + "]");
  if (!m_episodeImgAsset) return OpalAsync::Break();
  const Ref<BasicMatchReadyPopup_UICtrl> self(this);
  m_episodeImgAsset->SetCompleted(VoidDelegate<COpalAssetT<platform::Sprite>&>([self](COpalAssetT<platform::Sprite>& asset) {
    BasicMatchReadyPopup_UICtrl* popup = self.Get();
    if (popup == nullptr) return;
    if (platform::Image* image = popup->m_episodeImg.Get()) image->SetSprite(asset.AssetT());
  }));
  return m_episodeImgAsset;
}

IOpalAsyncPtr BasicMatchReadyPopup_UICtrl::spawnFigure() {
  if (!HasStage()) return nullptr;
  const MatchAssistant assistant = PomeloGame::UserBasicMatchInfo()->BasicData.m_assistant;
  // Cleared first so that a missing row does not leave the previous assistant behind: co_play()
  // passes this value on to the match.
  m_assistInfo.reset();
  if (m_matchAssistInfoData) {
    if (const PersistentMatchAssist* row = m_matchAssistInfoData->GetInfo(assistant)) m_assistInfo = *row;
  }
  return m_figureSlot.Spawn(*this, m_modelView.Get(), assistant, "[Ready]");
}

// ---- activation ------------------------------------------------------------------------------

void BasicMatchReadyPopup_UICtrl::setup() {
  // Without a stage there are no goals to show and nothing to start, so the popup closes itself
  // before it touches the stage panel.
  if (!HasStage()) {
    OpalLog::Error("[Ready] the player has no current stage; the ready popup closes");
    CloseUI();
    return;
  }
  if (TownMatchStageLevelPanel_UICtrl* stage = m_stageUI.Get()) stage->Show(PomeloGame::MyUserInfo().CurrentMatchStage, false);
  if (TownMatchBoosterPanel_UICtrl* panel = BoosterPanel.Get()) {
    // A click on a booster counts as activity and restarts the figure's idle time, just as
    // releasing the pointer on the popup does.
    const Ref<BasicMatchReadyPopup_UICtrl> self(this);
    panel->AddOnClicked(VoidDelegate<>([self] {
      if (BasicMatchReadyPopup_UICtrl* popup = self.Get()) popup->resetIdleTime();
    }));
  }
}

void BasicMatchReadyPopup_UICtrl::enable() {
  if (m_listener) m_listener->OnEnable();
  // m_bound pairs the three registrations with their removal in disable(), so a repeated enable()
  // cannot register the same listeners twice.
  if (PomeloGame::__IsExist() && !m_bound) {
    m_bound = true;
    CPomeloRedDot::__GameItem().Bind(RedDotPos::Menu_Inventory_Assistant, m_redDotListener);
    PomeloGame::MyPoints().AddOnChanged(PointKind::MAGIC_SPHERE, m_sphereListener);
    if (MagicSphereManager::__IsExist()) MagicSphereManager::FW()->AddListener(this);
  }
  // From here on a close keeps the popup for reuse, unless the close button or a successful start
  // sets the flag again.
  m_isVanish = false;
  if (PomeloGame::__IsExist()) Show(m_mysteryBoxPanel, PomeloGame::MyUserInfo().MysteryBox);
  Show(m_queensBuffUI, PomeloGame::IsAvailableQueensBuff());
  if (m_figureSlot.Figure() != nullptr) {
    m_figureSlot.Appear();
    Show(m_assistPanel, true);
  } else {
    Show(m_assistPanel, false);
  }
  // Evaluating the timeline at time 0 puts the widgets into their starting pose now, so the
  // finished layout does not flash up before OpenImpl() plays it.
  if (platform::PlayableDirector* open = m_openPD.Get()) {
    open->SetTime(0.0);
    open->Evaluate();
  }
}

void BasicMatchReadyPopup_UICtrl::disable() {
  if (!m_bound) return;
  m_bound = false;
  // The flag is already cleared at this point: when the game object is gone, its containers can no
  // longer be asked to remove anything.
  if (!PomeloGame::__IsExist()) return;
  CPomeloRedDot::__GameItem().Unbind(RedDotPos::Menu_Inventory_Assistant, m_redDotListener);
  PomeloGame::MyPoints().RemoveOnChanged(PointKind::MAGIC_SPHERE, m_sphereListener);
  if (MagicSphereManager::__IsExist()) MagicSphereManager::FW()->RemoveListener(this);
}

void BasicMatchReadyPopup_UICtrl::onChangedSpheres(std::uint32_t count) {
  // Gauges fill from the front: a count of 2 lights indexes 0 and 1, and a count above the number
  // of gauges lights them all.
  for (std::size_t i = 0; i < m_magicSphereGauges.size(); ++i) Show(m_magicSphereGauges[i], i < count);
  pomelo_screen::SetLabel(m_magicSphereCountText.Get(), "x{0}", LocArgs{std::to_string(count)});
  if (platform::Button* buy = m_buyMagicSphereBtn.Get()) {
    const PomeloSharedData* shared = PomeloGame::SharedData();
    const int max = shared != nullptr ? shared->MaxGameItemCount : 999;
    // At the limit the purchase is closed: with a maximum of 999, a count of 998 still allows
    // buying and 999 does not.
    buy->SetInteractable(static_cast<int>(count) < max);
  }
}

void BasicMatchReadyPopup_UICtrl::OnChangedRemainChargeTime(const std::string& text) {
  if (platform::Text* time = m_magicSphereTimeText.Get()) time->SetText(text);
}

void BasicMatchReadyPopup_UICtrl::OnPointerDown(const platform::PointerEventData& /*data*/) {}
void BasicMatchReadyPopup_UICtrl::OnPointerUp(const platform::PointerEventData& /*data*/) { resetIdleTime(); }
void BasicMatchReadyPopup_UICtrl::resetIdleTime() { m_figureSlot.ResetIdleTime(); }

// ---- opening and closing ---------------------------------------------------------------------

Routine BasicMatchReadyPopup_UICtrl::OpenImpl() {
  const Ref<platform::PlayableDirector> open = m_openPD;
  // Without an opening timeline the routine ends here, so the group is never locked and OnOpened()
  // is not reported.
  if (open.Get() == nullptr) co_return;
  // Input is off while the timeline runs, and onClickedClose() reads this same flag to ignore a
  // close during the opening.
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(false);
  open->Play();
  co_yield WaitWhilePlaying(open);
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(true);
  if (m_listener) m_listener->OnOpened();
}

Routine BasicMatchReadyPopup_UICtrl::CloseImpl() { return co_playClose(); }

// Shared by the stack's close, the listener's custom close and a successful start. The group
// becomes interactable again at the end, so from then on it is m_starting or m_closing that keeps
// further clicks out.
Routine BasicMatchReadyPopup_UICtrl::co_playClose() {
  Show(m_assistPanel, false);
  const Ref<platform::PlayableDirector> close = m_closePD;
  if (close.Get() == nullptr) co_return;
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(false);
  close->Play();
  co_yield WaitWhilePlaying(close);
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(true);
}

void BasicMatchReadyPopup_UICtrl::PostCloseImpl() {
  PomeloPopupUIOpalComponent::PostCloseImpl();
  if (ModalPanel* modal = m_modal.Get()) modal->Hide();
  Show(m_modelView, false);
  m_figureSlot.Hide();
  // This must stay the last step, because vanish() destroys the object the lines above work on.
  // When the flag is off the popup stays hidden with its assets loaded, ready for the next
  // opening.
  if (m_isVanish) vanish();
}

// Resetting the handles lets this run twice, as it does when vanish() is followed by onCleanup():
// the second call finds them null and disposes of nothing again.
void BasicMatchReadyPopup_UICtrl::resCleanup() {
  if (m_matchAssistInfoDataAsset) m_matchAssistInfoDataAsset->Dispose();
  m_matchAssistInfoDataAsset.reset();
  if (TownMatchReadyGoal_Regular_UICtrl* goals = m_goalRegular.Get()) goals->Cleanup();
  if (m_episodeImgAsset) m_episodeImgAsset->Dispose();
  m_episodeImgAsset.reset();
}

void BasicMatchReadyPopup_UICtrl::vanish() {
  resCleanup();
  if (!IsDestroyed()) platform::World::Current()->Destroy(GetGameObject());
}

// A popup destroyed by the stack without closing (another popup opened as
// the root) lets its handles go all the same.
void BasicMatchReadyPopup_UICtrl::onCleanup() { resCleanup(); }

// ---- buttons ---------------------------------------------------------------------------------

void BasicMatchReadyPopup_UICtrl::onClickedClose() {
  const platform::CanvasGroup* group = m_canvasGroup.Get();
  if ((group != nullptr && !group->Interactable()) || m_starting || m_closing) return;
  platform::StartRoutine(*this, co_close());
}

Routine BasicMatchReadyPopup_UICtrl::co_close() {
  m_isVanish = true;
  // A listener with its own way of closing gets just the animation and its callback, past the
  // popup stack. Otherwise CloseUI() takes the normal path, and PostCloseImpl() destroys the popup
  // because of the flag set above.
  if (m_listener && m_listener->IsCustomClose()) {
    m_closing = true;
    co_yield co_playClose();
    // The local copy keeps the listener alive for the whole call, even if the callback gives this
    // popup another one.
    const std::shared_ptr<IBasicMatchReadyListener> listener = m_listener;
    listener->OnClickedClose();
    vanish();
    co_return;
  }
  CloseUI();
}

void BasicMatchReadyPopup_UICtrl::onClickedPlay() {
  if (m_starting || m_closing) return;
  // Set before the routine starts, so a second click while the server is still answering cannot
  // send another start.
  m_starting = true;
  platform::StartRoutine(*this, co_play());
}

Routine BasicMatchReadyPopup_UICtrl::co_play() {
  pomelo_screen::ShowBusy();
  const TownMatchBoosterPanel_UICtrl* panel = BoosterPanel.Get();
  const bool tutorial = panel != nullptr && panel->IsTutorial();
  const std::uint32_t chosen = panel != nullptr ? panel->GetBoosterBit() : 0u;
  std::vector<PointKind> useBoosters;
  // In a tutorial the request names no boosters, and the chosen bits are granted locally further
  // down.
  if (!tutorial) Bitwise::ToEnums(chosen, useBoosters);
  const CMyUserInfo& me = PomeloGame::MyUserInfo();
  const int current = me.CurrentMatchStage;
  const int completed = me.CompletedMatchStage;
  const bool isJump = IsJump(current, completed, PomeloGame::MaxStageIndex());
  // The results live in shared pointers because the reply callback holds them too, and it must be
  // able to write even if this routine has already ended.
  auto ok = std::make_shared<bool>(false);
  auto granted = std::make_shared<std::uint32_t>(tutorial ? chosen : 0u);
  auto answered = std::make_shared<bool>(false);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    Routine op = req->StartMatch(std::move(useBoosters), current, isJump,
                                 [ok, granted, answered, tutorial](bool success, std::uint32_t used) {
                                   *answered = true;
                                   *ok = success;
                                   // Outside a tutorial the server's answer replaces the choice:
                                   // the match gets the boosters the server reports as used.
                                   if (!tutorial) *granted = used;
                                 });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  // `ok` starts as false, so a missing protocol or a missing reply ends up here as well. Clearing
  // m_starting lets the player try again.
  if (!*ok) {
    m_starting = false;
    OpalLog::Warning("[Ready] the stage's start was refused; the popup stays");
    co_return;
  }
  co_yield co_playClose();
  if (PomeloGame::__IsExist()) PomeloGame::FW()->AddTryStageCount();
  // The view type and the boosters are static match state and have to be set before LoadMatch()
  // hands control to the listener.
  MatchGame::SetViewType(MatchViewType::BASIC);
  MatchGame::SetBoosterPassive(*granted);
  // Reported just for a stage not cleared yet: stage 11 with 10 completed notifies, a replay of
  // stage 5 does not.
  if (completed < current) CPomeloUserActivityTrigger::__Notify(UserActivityIDs::MatchPlay_Basic);
  const MatchAssistant assistant = m_assistInfo ? m_assistInfo->Assistant : CMatchSceneLoader::kNoAssistant;
  const std::optional<CUserBasicMatchInfo>& info = PomeloGame::UserBasicMatchInfo();
  // The listener is held locally so that it outlives LoadMatch(), whatever the callback does with
  // the popup; vanish() then comes after the hand-over.
  const std::shared_ptr<IBasicMatchReadyListener> listener = m_listener;
  m_isVanish = true;
  if (listener) listener->LoadMatch(info ? info->StageData : nullptr, assistant);
  vanish();
}

void BasicMatchReadyPopup_UICtrl::onClickMatchList() {
  if (m_starting || m_closing) return;
  // The player may come back from the list, so a close that makes room for it must not destroy the
  // popup. The inventory button does the same.
  m_isVanish = false;
  if (m_listener) m_listener->OpenMatchList();
}

void BasicMatchReadyPopup_UICtrl::onClickedInventory() {
  if (m_starting || m_closing) return;
  m_isVanish = false;
  resetIdleTime();
  if (m_listener) m_listener->OpenInventory();
  m_figureSlot.WatchInventory();
}

void BasicMatchReadyPopup_UICtrl::onClickedBuyMagicSphere() { CReadyShopEntry::OpenGameItemShop(); }

// ---- the figure's routines -------------------------------------------------------------------

