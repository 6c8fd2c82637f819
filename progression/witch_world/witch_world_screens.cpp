/*
 * Runs the witch world's screens: the stage ladder, the ready popup that starts a match, the shop
 * with its purchase panel, and the notice that the window has ended. The main screen is reached
 * through a static instance and holds the shared state: whether the world has shut down, whether a
 * popup stands over it, and what follows when the last popup closes. The ready popup and the shop
 * hold that notice back with `m_pendingShutdown` while a request or question is open, then ask the
 * main screen again. `CheckOpen` starts a visit and `co_close` ends it.
 */
#include "progression/witch_world/witch_world_screens.h"

#include <memory>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/bit_mask.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "match/logic/match_assistant_helper.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/component_registry.h"
#include "platform/text/format.h"
#include "framework/app/resources/opal_res.h"
#include "framework/foundation/localization/localized_text.h"
#include "platform/core/random.h"
#include "progression/witch_world/witch_invitation.h"
#include "progression/witch_world/witch_reward_pickup.h"
#include "progression/witch_world/witch_world_open_button.h"
#include "town/npc/witch_world_timer.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/msg_box_extensions.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// The town's heart shop, opened through the town's menu as the town's own
// screens open it; with no town menu standing, straight through the shop's
// installed opener. False when neither can open it.
bool OpenTownHeartShop() {
  if (TownManager::IsExist() && TownMainUI::IsExist() && TownMainUI::Ext()->TownMenuUI() != nullptr) {
    TownManager::Inst()->OpenHeartShopUI();
    return true;
  }
  if (!TownShopHooks::__OpenTownHeartShop) return false;
  TownShopHooks::__OpenTownHeartShop();
  return true;
}

void Show(const platform::Ref<platform::GameObject>& object, bool active) {
  // A reference that is unset or whose object has gone is skipped, so callers pass optional scene
  // objects without testing them.
  if (platform::GameObject* o = Live(object)) o->SetActive(active);
}

bool Interactable(const platform::Ref<platform::CanvasGroup>& group) {
  const platform::CanvasGroup* g = Live(group);
  // A missing group counts as interactable, so a screen set up without one still takes input.
  return g == nullptr || g->Interactable();
}

}  // namespace

// ---- stage buttons ----------------------------------------------------------------------

void TownWitchWorldStagePiece_UICtrl::initialize() {
  const platform::Ref<TownWitchWorldStagePiece_UICtrl> self(this);
  if (platform::Button* b = m_button.Get()) b->OnClick().AddListener([self] {
      TownWitchWorldStagePiece_UICtrl* piece = Live(self);
      if (piece == nullptr) return;
      // A copy is called, because a listener may lead to `ClearListeners` and change the member
      // while the call is still running.
      const VoidDelegate<> listeners = piece->m_onClicked;
      if (listeners) listeners();
    });
}

void TownWitchWorldStagePiece_UICtrl::SetData(bool isClear, bool isDisable, int rewardPoint) {
  if (platform::Text* t = Live(m_pointText)) t->SetText(platform::Format("{0:#,##0}", rewardPoint));
  // Cleared wins over disabled: a cleared piece shows the clear panel alone and hides its points.
  // Only a stage that is neither can be pressed.
  const bool current = !isClear && !isDisable;
  if (platform::Button* b = Live(m_button)) b->SetInteractable(current);
  Show(m_disablePanel, !isClear && isDisable);
  Show(m_enablePanel, current);
  Show(m_clearPanel, isClear);
  Show(m_pointPanel, !isClear);
}

// ---- ready popup ------------------------------------------------------------------------

void TownWitchWorldReadyPopup_UICtrl::initialize() {
  const platform::Ref<TownWitchWorldReadyPopup_UICtrl> self(this);
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      TownWitchWorldReadyPopup_UICtrl* p = Live(self);
      // The group is off during the opening and closing clips, so a press then does not start a
      // close.
      if (p != nullptr && Interactable(p->m_canvasGroup)) p->CloseUI();
    });
  if (platform::Button* b = m_playBtn.Get()) b->OnClick().AddListener([self] {
      if (TownWitchWorldReadyPopup_UICtrl* p = Live(self)) p->onClickedPlay();
    });
  if (platform::Button* b = m_inventoryBtn.Get()) b->OnClick().AddListener([self] {
      if (TownWitchWorldReadyPopup_UICtrl* p = Live(self)) p->onClickedInventory();
    });
  // Bound in `enable` and unbound in `disable`, so the mark follows the count only while the popup
  // is active.
  m_redDotListener = VoidDelegate<int>([self](int count) {
    if (TownWitchWorldReadyPopup_UICtrl* p = Live(self)) Show(p->AssistantNewMark, count > 0);
  });
  m_stateListener = VoidDelegate<WitchState>([self](WitchState) {
    TownWitchWorldReadyPopup_UICtrl* p = Live(self);
    if (p == nullptr) return;
    // The first change is enough, and the new state is not read. The notice opens from here only
    // if the main screen's own listener has already set its shutdown flag and no request holds it
    // back.
    p->unsubscribeState();
    p->decisionShutdown();
  });
}

void TownWitchWorldReadyPopup_UICtrl::SetData(const PersistentWitchWorldData& witchData, CMatchStageDataPtr stageData) {
  m_witchData = witchData;
  // `setupCurStage` calls this twice: at once with the row alone, and again when the stage data
  // has been made. A null `stageData` keeps what is held, so a call with the row alone wipes
  // nothing.
  if (stageData) m_stageData = std::move(stageData);
  SetLabel(Live(m_title), "#" + witchData.m_title);
}

void TownWitchWorldReadyPopup_UICtrl::setup() {
  if (TownMatchBoosterPanel_UICtrl* panel = Live(m_boosterPanel)) {
    const platform::Ref<TownWitchWorldReadyPopup_UICtrl> self(this);
    // A touch on the boosters counts as activity, just as a released pointer does.
    panel->AddOnClicked(VoidDelegate<>([self] {
      if (TownWitchWorldReadyPopup_UICtrl* p = Live(self)) p->resetIdleTime();
    }));
  }
}

MatchAssistant TownWitchWorldReadyPopup_UICtrl::EquippedAssistant() {
  const std::uint32_t item =
      PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)];
  // An empty assistant slot (item 0) falls back to POMELO.
  return item == 0 ? MatchAssistant::POMELO : CMatchAssistantHelper::ConvertFromItemUID(item);
}

// Prepares the popup before it is seen: the goals, boosters and assistant table load on the first
// opening only, then the figure is made if its slot is dirty. The object is turned on last, so
// `enable` finds the table and the figure already there.
Routine TownWitchWorldReadyPopup_UICtrl::PreOpenImpl() {
  const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  // The boosters load beside the chain and are waited for after the figure, so the loads overlap.
  // The handle stays null on a later opening or without a panel, and that wait is then skipped.
  platform::RoutineHandle boosters;
  if (!m_isLoaded) {
    if (TownMatchReadyGoal_Regular_UICtrl* goals = Live(m_goalRegular)) chain->SetAsync(goals->LoadRes(m_stageData));
    if (TownMatchBoosterPanel_UICtrl* panel = Live(m_boosterPanel)) boosters = CPomeloRPCHelper::CallFor(panel->LoadRes());
    if (IOpalAsyncPtr rows = LoadAssistInfoTable(*this, m_matchAssistInfoDataAsset, m_matchAssistInfoData, "[Witch]")) {
      chain->SetAsync(rows);
    }
  }
  co_yield std::static_pointer_cast<IOpalAsync>(chain);
  // The figure is made again only after the inventory applied a change.
  if (m_figureSlot.Dirty()) {
    if (IOpalAsyncPtr figure = m_figureSlot.Spawn(*this, Live(m_modelView), EquippedAssistant(), "[Witch]")) {
      co_yield figure;
    }
  }
  if (!boosters.IsNull()) {
    const platform::WaitUntil loaded{[boosters] { return boosters.IsDone(); }};
    co_yield loaded;
  }
  // Set only after the waits above, so an opening cut short loads again the next time.
  m_isLoaded = true;
  GetGameObject().SetActive(true);
}

void TownWitchWorldReadyPopup_UICtrl::enable() {
  // The row is looked up at each activation, since the loadout may have changed in the inventory.
  // Resetting first keeps a former assistant's row from staying when the table has none for the
  // new item.
  m_assistInfo.reset();
  if (m_matchAssistInfoData) {
    const std::uint32_t item =
        PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)];
    if (const PersistentMatchAssist* row = m_matchAssistInfoData->GetInfo(item)) m_assistInfo = *row;
  }
  // The flag keeps the listener from being bound twice and tells `disable` whether there is
  // anything to unbind.
  if (PomeloGame::__IsExist() && !m_redDotBound) {
    m_redDotBound = true;
    CPomeloRedDot::__GameItem().Bind(RedDotPos::Menu_Inventory_Assistant, m_redDotListener);
  }
  Show(m_modelView, true);
  m_figureSlot.Appear();
  Show(m_assistPanel, m_figureSlot.Figure() != nullptr);
  if (platform::PlayableDirector* open = Live(m_openPD)) {
    // Rests the opening director on its first frame, so activation shows the start pose until
    // `OpenImpl` plays the clip.
    open->SetTime(0.0);
    open->Evaluate();
  }
}

void TownWitchWorldReadyPopup_UICtrl::disable() {
  if (!m_redDotBound) return;
  m_redDotBound = false;
  if (PomeloGame::__IsExist()) CPomeloRedDot::__GameItem().Unbind(RedDotPos::Menu_Inventory_Assistant, m_redDotListener);
}

void TownWitchWorldReadyPopup_UICtrl::OnPointerDown(const platform::PointerEventData& /*data*/) {}
void TownWitchWorldReadyPopup_UICtrl::OnPointerUp(const platform::PointerEventData& /*data*/) { resetIdleTime(); }

// The popup closes for the visit and opens again once the inventory has
// gone; the main screen runs no last-closed action meanwhile.
void TownWitchWorldReadyPopup_UICtrl::onClickedInventory() {
  resetIdleTime();
  TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
  // Paired with `ResumeLastClose` in the callback below. While paused, `onLastClosed` returns at
  // once, so leaving for the inventory neither clears `m_openPopup` nor brings up the shutdown
  // notice.
  if (main != nullptr) main->PauseLastClose();
  // The slot watches the visit, and `PreOpenImpl` asks it on the way back whether the figure has
  // to be made again.
  m_figureSlot.WatchInventory();
  result_ready::VisitInventory(platform::Ref<PomeloPopupUIOpalComponent>(this), [] {
    if (TownWitchWorldMain_UICtrl* m = TownWitchWorldMain_UICtrl::UInst()) m->ResumeLastClose();
  });
}

Routine TownWitchWorldReadyPopup_UICtrl::OpenImpl() {
  // The town's news is held back while the popup opens and released once the clip has ended.
  if (TownManager* town = TownManager::IsExist() ? TownManager::Inst() : nullptr) town->TownNewsLock();
  if (Live(m_openPD) != nullptr) {
    // Input is not turned back on in this routine: `PostOpenImpl` decides that, as the world may
    // have shut down meanwhile.
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
    co_yield PlayAndWait(m_openPD);
  }
  if (TownManager* town = TownManager::IsExist() ? TownManager::Inst() : nullptr) town->TownNewsUnlock();
}

void TownWitchWorldReadyPopup_UICtrl::PostOpenImpl() {
  TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
  // The window may have ended while the popup was loading or opening, when its state listener was
  // not yet bound. So the main screen's flag is asked first, and only an open world gives input
  // and a subscription.
  if (main != nullptr && main->IsShutdown()) {
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
    main->openShutdownUI();
    return;
  }
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
  subscribeState();
}

Routine TownWitchWorldReadyPopup_UICtrl::CloseImpl() {
  Show(m_assistPanel, false);
  if (Live(m_closePD) != nullptr) {
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
    co_yield ReplayAndWait(m_closePD);
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
  }
}

void TownWitchWorldReadyPopup_UICtrl::PostCloseImpl() {
  unsubscribeState();
  PomeloPopupUIOpalComponent::PostCloseImpl();
  // The model view and the figure stay through the closing clip and go only here, while the
  // assistant's panel already went at the clip's start.
  Show(m_modelView, false);
  m_figureSlot.Hide();
}

void TownWitchWorldReadyPopup_UICtrl::onCleanup() {
  if (m_matchAssistInfoDataAsset) m_matchAssistInfoDataAsset->Dispose();
  m_matchAssistInfoDataAsset.reset();
  if (TownMatchReadyGoal_Regular_UICtrl* goals = m_goalRegular.Get()) goals->Cleanup();
}

void TownWitchWorldReadyPopup_UICtrl::onDestroy() { unsubscribeState(); }

void TownWitchWorldReadyPopup_UICtrl::subscribeState() {
  // With no manager the flag stays false, so a later opening tries again.
  if (m_stateBound || !TownWitchWorldMgr::IsExist()) return;
  TownWitchWorldMgr::Inst()->AddOnChangedState(m_stateListener);
  m_stateBound = true;
}

void TownWitchWorldReadyPopup_UICtrl::unsubscribeState() {
  // The state listener, the close, a started match and the destruction all lead here; the flag
  // makes the repeats do nothing.
  if (!m_stateBound) return;
  m_stateBound = false;
  if (TownWitchWorldMgr::IsExist()) TownWitchWorldMgr::Inst()->RemoveOnChangedState(m_stateListener);
}

void TownWitchWorldReadyPopup_UICtrl::onClickedPlay() {
  // A stage whose data has not arrived cannot start; a second press while
  // the start runs is the same press.
  if (!m_witchData || m_pendingShutdown) return;
  // A start needs a heart unless the passive holds. The hold stays on while the question stands.
  // Going to the shop releases it without asking for the shutdown notice, since another popup is
  // about to open; the other answer releases it and asks.
  if (PomeloGame::MyPoints().Get(PointKind::HEART) == 0 && !HeartMgr::IsPassive()) {
    pendingShutdownON();
    const platform::Ref<TownWitchWorldReadyPopup_UICtrl> self(this);
    MsgBox::Builder()
        .SetMessage("#ID_HEART_LACK")
        .SetActions({[self] {
                       if (TownWitchWorldReadyPopup_UICtrl* p = Live(self)) p->pendingShutdownOFF(false);
                       OpenTownHeartShop();
                     },
                     [self] {
                       if (TownWitchWorldReadyPopup_UICtrl* p = Live(self)) p->pendingShutdownOFF(true);
                     }})
        .Build();
    return;
  }
  // Taken before the routine starts, so the test at the top turns further presses away until the
  // answer is in.
  pendingShutdownON();
  platform::StartRoutine(*this, co_startMatch());
}

// Asks the server for the start and, on success, plays the closing clip and fills `MatchGame`
// before the loader hook runs. The failures release the hold with a check, so a window that ended
// during the request is announced then. A success keeps the hold, so neither a second press nor
// the shutdown notice comes in between.
Routine TownWitchWorldReadyPopup_UICtrl::co_startMatch() {
  const platform::Ref<TownWitchWorldReadyPopup_UICtrl> self(this);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    pendingShutdownOFF(true);
    co_return;
  }
  // A copy, since `SetData` can replace the member while the request is under way; the match then
  // starts with the row that was sent.
  const PersistentWitchWorldData witch = *m_witchData;
  std::vector<PointKind> boosters;
  if (const TownMatchBoosterPanel_UICtrl* panel = Live(m_boosterPanel)) Bitwise::ToEnums(panel->GetBoosterBit(), boosters);
  // The callback owns its share of these, so it can still write them after this routine has ended.
  auto answered = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  auto bits = std::make_shared<std::uint32_t>(0);
  ShowBusy();
  {
    Routine op = req->StartMatch_Witch(witch.m_witchID, std::move(boosters),
                                       [answered, ok, bits](bool result, std::uint32_t resultBits) {
                                         *answered = true;
                                         *ok = result;
                                         *bits = resultBits;
                                       });
    Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  // Comes before the `Live` test, so the busy cover goes even when the popup was destroyed during
  // the request.
  HideBusy();
  if (Live(self) == nullptr) co_return;
  // An operation that ended without calling back counts as a failure, the same as a refusal.
  if (!*answered || !*ok) {
    pendingShutdownOFF(true);
    co_return;
  }
  if (Live(m_closePD) != nullptr) {
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
    co_yield ReplayAndWait(m_closePD);
  }
  if (Live(self) == nullptr) co_return;
  // The start has been accepted, so a window that ends from now on must not bring up the notice
  // over the load.
  unsubscribeState();
  // The view type, booster bits and row are set before the hook runs, so they are in place when
  // the stage starts to load.
  MatchGame::SetViewType(MatchViewType::WITCH);
  MatchGame::SetBoosterPassive(*bits);
  MatchGame::SetWitchData(witch);
  if (WitchWorldHooks::__LoadStage) WitchWorldHooks::__LoadStage(witch);
}

void TownWitchWorldReadyPopup_UICtrl::pendingShutdownOFF(bool check) {
  m_pendingShutdown = false;
  // False drops the hold alone, for a caller that opens something else next.
  if (check) decisionShutdown();
}

void TownWitchWorldReadyPopup_UICtrl::decisionShutdown() {
  // A group that is off means a clip is running. A window that ends during the opening is picked
  // up by `PostOpenImpl`, and one that ends during the closing by the main screen's
  // `onLastClosed`.
  if (m_pendingShutdown || !Interactable(m_canvasGroup)) return;
  TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
  if (main != nullptr && main->IsShutdown()) main->openShutdownUI();
}

// ---- shutdown popup ---------------------------------------------------------------------

void TownWitchWorldShutdown_UICtrl::initialize() {
  const platform::Ref<TownWitchWorldShutdown_UICtrl> self(this);
  // Closing this notice ends the visit: `openShutdownUI` has set the last-closed action to
  // Shutdown, so when the popup stack empties `onLastClosed` starts the main screen's close.
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      TownWitchWorldShutdown_UICtrl* p = Live(self);
      if (p != nullptr && Interactable(p->m_canvasGroup)) p->CloseUI();
    });
}

Routine TownWitchWorldShutdown_UICtrl::OpenImpl() {
  // Without a director there is no wait, and the group keeps the state it had.
  if (Live(m_openPD) == nullptr) co_return;
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
  co_yield ReplayAndWait(m_openPD);
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
}

Routine TownWitchWorldShutdown_UICtrl::CloseImpl() {
  if (Live(m_closePD) == nullptr) co_return;
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
  co_yield ReplayAndWait(m_closePD);
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
}

// ---- main screen ------------------------------------------------------------------------

void TownWitchWorldMain_UICtrl::initialize() {
  // The popups find the main screen through this reference. The latest screen made takes it, and
  // `onDestroy` clears it only if it still points to the screen being destroyed.
  s_inst = platform::Ref<TownWitchWorldMain_UICtrl>(this);
  const platform::Ref<TownWitchWorldMain_UICtrl> self(this);
  m_stateListener = VoidDelegate<WitchState>([self](WitchState state) {
    if (TownWitchWorldMain_UICtrl* m = Live(self)) m->onChangedState(state);
  });
  m_timeListener = VoidDelegate<int, int, int>([self](int h, int m, int s) {
    if (TownWitchWorldMain_UICtrl* main = Live(self)) main->onRemainTime(h, m, s);
  });
  m_lastClosedListener = VoidDelegate<>([self] {
    if (TownWitchWorldMain_UICtrl* m = Live(self)) m->onLastClosed();
  });
  m_heartListener = UserPointContainer::ChangedListener([self](std::uint32_t before, std::uint32_t now) {
    TownWitchWorldMain_UICtrl* m = Live(self);
    if (m == nullptr) return;
    m->applyHearts(now);
    // The gain clip plays only when the count grows, from its start each time. Spending a heart
    // just rewrites the number.
    if (now > before) {
      if (platform::PlayableDirector* d = Live(m->m_incHeartDirector)) {
        d->SetTime(0.0);
        d->Play();
      }
    }
  });
  m_witchListener = UserPointContainer::ChangedListener([self](std::uint32_t, std::uint32_t now) {
    TownWitchWorldMain_UICtrl* m = Live(self);
    if (m == nullptr) return;
    if (platform::Text* t = Live(m->m_witchPointText)) t->SetText(platform::Format("{0:#,##0}", now));
  });
  // One helper serves the three buttons: it captures a member pointer and calls it on the screen
  // `Live` finds, so a press after the screen has gone does nothing.
  const auto bind = [&self](const platform::Ref<platform::Button>& button, void (TownWitchWorldMain_UICtrl::*handler)()) {
    if (platform::Button* b = button.Get()) b->OnClick().AddListener([self, handler] {
        if (TownWitchWorldMain_UICtrl* m = Live(self)) (m->*handler)();
      });
  };
  bind(m_closeBtn, &TownWitchWorldMain_UICtrl::onClickedClose);
  bind(m_shopBtn, &TownWitchWorldMain_UICtrl::onClickedShop);
  bind(m_heartGoToShopBtn, &TownWitchWorldMain_UICtrl::onClickedGoToHeartShop);
}

void TownWitchWorldMain_UICtrl::setup() {
  // The screen stays hidden until `CheckOpen` turns it on.
  GetGameObject().SetActive(false);
  if (HeartMgr::__IsExist()) {
    HeartMgr::FW()->AddListener(this);
    m_heartBound = true;
  }
  UserPointContainer& points = PomeloGame::MyPoints();
  points.AddOnChanged(PointKind::HEART, m_heartListener);
  points.AddOnChanged(PointKind::WITCH, m_witchListener);
  if (platform::PlayableDirector* d = Live(m_incHeartDirector)) {
    // Rests the gain effect on its first frame until a heart is gained.
    d->SetTime(0.0);
    d->Evaluate();
  }
}

void TownWitchWorldMain_UICtrl::onDestroy() {
  unsubscribeAll();
  // A newer screen may have taken the reference already, and it must not be cleared for that one.
  if (s_inst.Get() == this) s_inst = {};
}

// Drops only the world's state and time. The hearts and points stay bound, as the screen goes on
// showing them under the shutdown notice.
void TownWitchWorldMain_UICtrl::unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (TownWitchWorldMgr* mgr = TownWitchWorldMgr::IsExist() ? TownWitchWorldMgr::Inst() : nullptr) {
    mgr->RemoveOnChangedState(m_stateListener);
    mgr->RemoveOnUpdateRemainTime(m_timeListener);
  }
}

// For a screen that may be destroyed without going through `co_close`. The flags skip what has
// already been removed; the two point listeners carry no flag and are handed back here in either
// case.
void TownWitchWorldMain_UICtrl::unsubscribeAll() {
  unsubscribe();
  if (m_heartBound) {
    m_heartBound = false;
    if (HeartMgr::__IsExist()) HeartMgr::FW()->RemoveListener(this);
  }
  if (PomeloGame::__IsExist()) {
    UserPointContainer& points = PomeloGame::MyPoints();
    points.RemoveOnChanged(PointKind::HEART, m_heartListener);
    points.RemoveOnChanged(PointKind::WITCH, m_witchListener);
  }
  if (m_lastClosedBound) {
    m_lastClosedBound = false;
    if (PomeloPopupUIManager::IsExist()) PomeloPopupUIManager::Inst()->RemoveOnLastClosed(m_lastClosedListener);
  }
}

TownWitchWorldStagePiece_UICtrl* TownWitchWorldMain_UICtrl::pieceAt(std::size_t i) const {
  // The ladder is `m_pieces` followed by `m_bigPiece`: with four pieces, 0 to 3 come from the
  // list, 4 is the big one and 5 gives null. This is why the loops over the ladder run up to and
  // including `m_pieces.size()`.
  if (i < m_pieces.size()) return Live(m_pieces[i]);
  return i == m_pieces.size() ? Live(m_bigPiece) : nullptr;
}

// Starts a visit. An open world is subscribed to and its ladder built; a closed one shows zero
// time and no pieces, and `co_open` brings up the notice after the opening clip.
void TownWitchWorldMain_UICtrl::CheckOpen() {
  m_isShutdown = !TownWitchWorldMgr::IsOpen();
  if (!m_isShutdown) {
    if (!m_subscribed) {
      if (TownWitchWorldMgr* mgr = TownWitchWorldMgr::IsExist() ? TownWitchWorldMgr::Inst() : nullptr) {
        mgr->AddOnChangedState(m_stateListener);
        mgr->AddOnUpdateRemainTime(m_timeListener);
        m_subscribed = true;
      }
    }
    setupPieces();
  } else {
    showRemainTime(0, 0, 0);
    for (std::size_t i = 0; i <= m_pieces.size(); ++i) {
      if (TownWitchWorldStagePiece_UICtrl* p = pieceAt(i)) p->GetGameObject().SetActive(false);
    }
    m_current.reset();
  }
  if (platform::Text* t = Live(m_witchPointText)) {
    t->SetText(platform::Format("{0:#,##0}", PomeloGame::MyPoints().Get(PointKind::WITCH)));
  }
  applyHearts(PomeloGame::MyPoints().Get(PointKind::HEART));
  // The object has to be active before `co_open` starts on it, since a hidden host does not keep
  // its routine running.
  GetGameObject().SetActive(true);
  platform::StartRoutine(*this, co_open());
}

Routine TownWitchWorldMain_UICtrl::co_open() {
  const platform::Ref<TownWitchWorldMain_UICtrl> self(this);
  if (TownManager* town = TownManager::IsExist() ? TownManager::Inst() : nullptr) town->TownNewsLock();
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
  co_yield ReplayAndWait(m_openPD);
  if (Live(self) == nullptr) co_return;
  m_onLastClosed = LastClosed::Default;
  // Bound only after the opening clip, so a popup closed before then does not reach
  // `onLastClosed`. The flag keeps it from being added twice.
  if (!m_lastClosedBound && PomeloPopupUIManager::IsExist()) {
    PomeloPopupUIManager::Inst()->AddOnLastClosed(m_lastClosedListener);
    m_lastClosedBound = true;
  }
  if (m_isShutdown) {
    openShutdownUI();
    co_return;
  }
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
  if (TownManager* town = TownManager::IsExist() ? TownManager::Inst() : nullptr) town->TownNewsUnlock();
}

void TownWitchWorldMain_UICtrl::setupPieces() {
  const std::vector<CUserWitchStageInfo>& stages = PomeloGame::MyWitchInfo().Stages;
  const std::vector<witch_world::StageState> states = witch_world::LadderStates(stages);
  m_current = witch_world::CurrentStage(stages);
  const platform::Ref<TownWitchWorldMain_UICtrl> self(this);
  for (std::size_t i = 0; i <= m_pieces.size(); ++i) {
    TownWitchWorldStagePiece_UICtrl* piece = pieceAt(i);
    if (piece == nullptr) continue;
    // The ladder can be built more than once; without this a piece would keep its former listener,
    // and one press would be handled twice.
    piece->ClearListeners();
    // There can be more pieces than stages, and the surplus is hidden: with five places and three
    // stages, 3 and 4 go dark.
    if (i >= states.size()) {
      piece->GetGameObject().SetActive(false);
      continue;
    }
    piece->GetGameObject().SetActive(true);
    // Shows 0 while the table has no row for this stage.
    const int reward = i < s_witchData.size() ? s_witchData[i].m_rewardCount : 0;
    const witch_world::StageState state = states[i];
    // At most one stage is current, so the ready popup gets one stage's data and just one piece
    // reacts to a press.
    if (state == witch_world::StageState::Current) {
      setupCurStage(i);
      piece->AddListener(VoidDelegate<>([self] {
        if (TownWitchWorldMain_UICtrl* m = Live(self)) m->onClickedPiece();
      }));
    }
    piece->SetData(state == witch_world::StageState::Cleared, state == witch_world::StageState::Locked, reward);
  }
}

void TownWitchWorldMain_UICtrl::setupCurStage(std::size_t i) {
  TownWitchWorldReadyPopup_UICtrl* ready = Live(m_readyUI);
  if (ready == nullptr || i >= s_witchData.size()) return;
  // The row goes in at once, so the title is right before the stage data has been made. The match
  // table goes by the same stage index as the witch table.
  ready->SetData(s_witchData[i]);
  if (i >= s_matchData.size()) return;
  const platform::Ref<TownWitchWorldReadyPopup_UICtrl> popup(ready);
  // Held by value in the callback, which may run after this method has returned.
  const PersistentWitchWorldData row = s_witchData[i];
  CMatchRegularStageData::Make(s_matchData[i], VoidDelegate<CMatchStageDataPtr>([popup, row](CMatchStageDataPtr data) {
    if (TownWitchWorldReadyPopup_UICtrl* p = Live(popup)) p->SetData(row, std::move(data));
  }));
}

void TownWitchWorldMain_UICtrl::onClickedPiece() {
  TownWitchWorldReadyPopup_UICtrl* ready = Live(m_readyUI);
  if (ready == nullptr || !Interactable(m_canvasGroup)) return;
  // The stage's data comes with the witch-world tables; a touch before it
  // is there opens nothing.
  if (!ready->HasData()) return;
  // Marks a popup as standing. A world that ends meanwhile is then announced by the popup itself
  // or, once the stack is empty, by `onLastClosed`.
  m_openPopup = true;
  ready->OpenUI();
}

void TownWitchWorldMain_UICtrl::onClickedShop() {
  TownWitchWorldShop_UICtrl* shop = Live(m_shopUI);
  if (shop == nullptr || !Interactable(m_canvasGroup)) return;
  m_openPopup = true;
  shop->OpenUI();
}

void TownWitchWorldMain_UICtrl::onClickedGoToHeartShop() {
  if (!Interactable(m_canvasGroup)) return;
  // Takes the opener's answer: with no shop opened there is no popup whose closing would clear the
  // flag again, and a set flag would hold the shutdown notice back.
  m_openPopup = OpenTownHeartShop();
}

void TownWitchWorldMain_UICtrl::onClickedClose() {
  // `co_close` sets `m_closed` and turns the group off, so presses during the closing clip stop
  // here.
  if (m_closed || !Interactable(m_canvasGroup)) return;
  platform::StartRoutine(*this, co_close());
}

// The new state is not read. `CheckOpen` subscribes only while the world is open, so a change
// means the window has ended. With a popup standing the notice is left to that popup or to
// `onLastClosed`.
void TownWitchWorldMain_UICtrl::onChangedState(WitchState) {
  unsubscribe();
  showRemainTime(0, 0, 0);
  m_isShutdown = true;
  if (!m_openPopup) openShutdownUI();
}

void TownWitchWorldMain_UICtrl::onRemainTime(int hours, int minutes, int seconds) {
  showRemainTime(hours, minutes, seconds);
}

void TownWitchWorldMain_UICtrl::showRemainTime(int hours, int minutes, int seconds) {
  platform::Text* t = Live(m_remainTimeText);
  // The label is tested first because `Changed` also records the time. Asked without a label, it
  // would count a time as shown that was never written.
  if (t != nullptr && m_shownRemain.Changed(hours, minutes, seconds)) {
    t->SetText(witch_world::RemainText(hours, minutes, seconds));
  }
}

void TownWitchWorldMain_UICtrl::openShutdownUI() {
  TownWitchWorldShutdown_UICtrl* popup = Live(m_shutdownUI);
  if (popup == nullptr) {
    // Without the popup there is nothing to confirm: the visit ends.
    if (!m_closed) platform::StartRoutine(*this, co_close());
    return;
  }
  // Set before the popup opens, so that its closing is read as the end of the visit.
  m_onLastClosed = LastClosed::Shutdown;
  popup->RootOpenUI();
}

void TownWitchWorldMain_UICtrl::onLastClosed() {
  // Set while the ready popup is away for the inventory: that close is not the end of a popup's
  // stay.
  if (m_pauseLastClosed) return;
  if (m_onLastClosed == LastClosed::Shutdown) {
    if (!m_closed) platform::StartRoutine(*this, co_close());
    return;
  }
  // An ordinary popup has gone. A world that shut down while it stood is announced now.
  m_openPopup = false;
  if (m_isShutdown) openShutdownUI();
}

Routine TownWitchWorldMain_UICtrl::co_close() {
  const platform::Ref<TownWitchWorldMain_UICtrl> self(this);
  // Set before the first wait, since the callers test it before they start a close. The listeners
  // go next, so neither hearts nor time change the screen during the closing clip.
  m_closed = true;
  unsubscribe();
  if (m_heartBound) {
    m_heartBound = false;
    if (HeartMgr::__IsExist()) HeartMgr::FW()->RemoveListener(this);
  }
  UserPointContainer& points = PomeloGame::MyPoints();
  points.RemoveOnChanged(PointKind::HEART, m_heartListener);
  points.RemoveOnChanged(PointKind::WITCH, m_witchListener);
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
  co_yield ReplayAndWait(m_closePD);
  if (Live(self) == nullptr) co_return;
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
  // Bound until the clip has played; should it fire in between, `m_closed` keeps it from starting
  // a second close.
  if (m_lastClosedBound) {
    m_lastClosedBound = false;
    if (PomeloPopupUIManager::IsExist()) PomeloPopupUIManager::Inst()->RemoveOnLastClosed(m_lastClosedListener);
  }
  // Comes last, when the screen has let go of its listeners. A screen destroyed during the clip
  // returns above and does not reach it.
  if (WitchWorldHooks::__CloseWitchWorld) WitchWorldHooks::__CloseWitchWorld();
}

void TownWitchWorldMain_UICtrl::SetActiveCamera(bool active) { Show(m_camera, active); }

void TownWitchWorldMain_UICtrl::applyHearts(std::uint32_t count) {
  // While the passive holds, a fixed sign stands in for the count and the shop button is off, even
  // at 0 hearts. Without it, the button and the charge image come on only at 0.
  const bool passive = HeartMgr::IsPassive();
  if (platform::Text* t = Live(m_heartTMP)) {
    t->SetText(passive ? std::string("\xE2\x88\x9E") : platform::Format("{0:#,##0}", count));
  }
  const bool empty = !passive && count == 0;
  if (platform::Button* b = Live(m_heartGoToShopBtn)) b->SetInteractable(empty);
  if (platform::Image* img = Live(m_heartChargeImg)) img->GetGameObject().SetActive(empty);
}

void TownWitchWorldMain_UICtrl::OnChangedMode(bool) {
  // The parameter is not needed: `applyHearts` asks `HeartMgr` for the mode itself.
  if (PomeloGame::__IsExist()) applyHearts(PomeloGame::MyPoints().Get(PointKind::HEART));
}

void TownWitchWorldMain_UICtrl::OnChangedRemainChargeTime(const std::string& text) {
  // This and `OnChangedPassiveTime` write the same label; the opposite tests leave it to the one
  // whose mode holds.
  if (HeartMgr::IsPassive()) return;
  if (platform::Text* t = Live(m_heartTimeText)) t->SetText(text);
}

void TownWitchWorldMain_UICtrl::OnChangedPassiveTime(const std::string& text) {
  if (!HeartMgr::IsPassive()) return;
  if (platform::Text* t = Live(m_heartTimeText)) t->SetText(text);
}

// ---- shop -------------------------------------------------------------------------------

namespace {

const PersistentShopData* ShopTable() { return PomeloGame::__IsExist() ? PomeloGame::FW()->ShopTable() : nullptr; }

// A message with a single action. Callers use `after` to take back a selection or release a hold
// once the player has confirmed.
void Tell(const std::string& message, VoidDelegate<> after = {}) {
  MsgBox::Builder().SetMessage(message).SetActions({std::move(after)}).Build();
}

}  // namespace

void TownWItchWorldShopPiece_UICtrl::initialize() {
  const platform::Ref<TownWItchWorldShopPiece_UICtrl> self(this);
  if (platform::Button* b = m_button.Get()) b->OnClick().AddListener([self] {
      TownWItchWorldShopPiece_UICtrl* piece = Live(self);
      if (piece == nullptr || piece->m_soldOut) return;
      // The mark goes on before the shop has answered. Too few points, a failed purchase and the
      // panel's close button take it off again.
      Show(piece->m_selectDeco, true);
      const VoidDelegate<TownWItchWorldShopPiece_UICtrl*> listeners = piece->m_onClick;
      if (listeners) listeners(piece);
    });
}

namespace {

void DisposeAtlas(std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>& atlas) {
  if (atlas) atlas->Dispose();
  atlas.reset();
}

// Waits frame by frame until the atlas is loaded or disposed. The second case arises when the
// piece is given other goods or is hidden meanwhile; the routine then sets nothing, and the image
// keeps its sprite.
Routine CoShowIcon(std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> atlas, platform::Ref<platform::Image> icon,
                   std::uint32_t itemUID, std::optional<PointKind> point) {
  while (atlas && !atlas->IsDone() && !atlas->IsDisposed()) co_yield platform::WaitNextFrame{};
  const platform::SpriteAtlas* loaded = atlas && !atlas->IsDisposed() ? atlas->AssetT() : nullptr;
  platform::Image* image = Live(icon);
  if (loaded == nullptr || image == nullptr) co_return;
  image->SetSprite(point ? CPomeloUIHelper::GetPointIconSprite(*loaded, *point)
                         : CPomeloUIHelper::GetItemSpriteAtlas(*loaded, itemUID));
}

// The amount a goods' panel shows: a passive item's duration, "1" for any
// other item, the first point amount for point goods.
std::string GoodsAmountText(const PersistentWitchShopGoods& goods) {
  // Items are looked at first, so goods holding both an item and points are shown as the item.
  if (goods.Items.empty()) return goods.Points.empty() ? std::string() : platform::Format("{0:#,##0}", goods.Points.front().Count);
  const std::uint32_t uid = goods.Items.front().UID;
  if (IsPassiveItem(uid) && PomeloGame::PassiveItemTBL()) {
    const auto row = PomeloGame::PassiveItemTBL()->find(uid);
    // A passive item without a row in the table falls through to "1".
    if (row != PomeloGame::PassiveItemTBL()->end()) return CPomeloUIHelper::PassiveDurationText(row->second.Value);
  }
  return "1";
}

}  // namespace

void ShowWitchGoodsIcon(platform::Component& host, const PersistentWitchShopGoods& goods,
                        std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>& atlas, platform::Ref<platform::Image> icon) {
  // The former atlas goes first. A `CoShowIcon` still waiting on it then finds it disposed and
  // ends, so a late icon cannot replace the new goods' one. `atlas` is the caller's slot and holds
  // the new handle until the caller disposes it.
  DisposeAtlas(atlas);
  std::optional<PointKind> point;
  std::uint32_t itemUID = 0;
  if (!goods.Items.empty()) {
    itemUID = goods.Items.front().UID;
    atlas = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::GetItemSpriteAtlas(itemUID));
  } else if (!goods.Points.empty()) {
    point = goods.Points.front().Kind;
    atlas = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
  } else {
    return;
  }
  platform::StartRoutine(host, CoShowIcon(atlas, std::move(icon), itemUID, point));
}

void TownWItchWorldShopPiece_UICtrl::SetData(bool purchased, const PersistentWitchShopGoods& goods) {
  // The piece keeps its own copy, which the shop and the purchase panel read later through
  // `ShopData`.
  m_goods = goods;
  if (platform::Text* t = Live(m_price)) t->SetText(platform::Format("{0:#,##0}", goods.Price));
  const bool isItem = !goods.Items.empty();
  const std::uint32_t itemUID = isItem ? goods.Items.front().UID : 0;
  const bool owned = isItem && PomeloGame::MyUserInfo().Items.contains(itemUID);
  const bool passive = isItem && IsPassiveItem(itemUID);
  if (isItem) Show(m_textPanel, passive);
  if (platform::Text* t = Live(m_text); t != nullptr && (passive || !isItem)) t->SetText(GoodsAmountText(goods));
  ShowWitchGoodsIcon(*this, goods, m_atlasAsset, m_iconImg);
  for (const auto& deco : m_pointDeco) Show(deco, !isItem);
  for (const auto& deco : m_itemDeco) Show(deco, isItem);
  // The click listener tests this flag as well, so a sold-out piece does not rely on its button's
  // state alone.
  m_soldOut = witch_world::SoldOut(purchased, isItem, owned);
  for (const auto& deco : m_soldOutDeco) Show(deco, m_soldOut);
  Show(m_selectDeco, false);
  if (platform::Button* b = Live(m_button)) b->SetInteractable(!m_soldOut);
}

// Turns the piece sold out on the spot, without filling it again from the user's record.
void TownWItchWorldShopPiece_UICtrl::SetPurchased() {
  m_soldOut = true;
  Show(m_selectDeco, false);
  for (const auto& deco : m_soldOutDeco) Show(deco, true);
  if (platform::Button* b = Live(m_button)) b->SetInteractable(false);
}

void TownWItchWorldShopPiece_UICtrl::procUnselect() { Show(m_selectDeco, false); }

// The icon's atlas is held only while the piece is active.
void TownWItchWorldShopPiece_UICtrl::disable() { DisposeAtlas(m_atlasAsset); }

// ---- purchase panel ----------------------------------------------------------------------

void TownWitchWorldShopPurchase_UICtrl::initialize() {
  const platform::Ref<TownWitchWorldShopPurchase_UICtrl> self(this);
  if (platform::Button* b = PurchaseBtn.Get()) b->OnClick().AddListener([self] {
      TownWitchWorldShopPurchase_UICtrl* p = Live(self);
      if (p == nullptr || !Interactable(p->m_canvasGroup)) return;
      const VoidDelegate<TownWItchWorldShopPiece_UICtrl*> onPurchase = p->m_onPurchase;
      // The piece may have gone while the panel stood open; null is passed on then, and the shop's
      // `onPurchase` returns on it.
      if (onPurchase) onPurchase(Live(p->m_piece));
    });
  if (platform::Button* b = CloseBtn.Get()) b->OnClick().AddListener([self] {
      TownWitchWorldShopPurchase_UICtrl* p = Live(self);
      if (p == nullptr || !Interactable(p->m_canvasGroup)) return;
      // Taking the mark off and closing come before the report, because the report releases the
      // shop's hold and may bring up the shutdown notice.
      if (TownWItchWorldShopPiece_UICtrl* piece = Live(p->m_piece)) piece->procUnselect();
      p->CloseUI();
      const VoidDelegate<> onClose = p->m_onClose;
      if (onClose) onClose();
    });
}

void TownWitchWorldShopPurchase_UICtrl::OpenUI(TownWItchWorldShopPiece_UICtrl* piece) {
  m_piece = platform::Ref<TownWItchWorldShopPiece_UICtrl>(piece);
  // Turned on first, since both the icon and the opening clip run as routines on this object.
  GetGameObject().SetActive(true);
  if (piece != nullptr && piece->ShopData()) {
    const PersistentWitchShopGoods& goods = *piece->ShopData();
    if (platform::Text* t = Live(PriceText)) t->SetText(platform::Format("{0:#,##0}", goods.Price));
    if (platform::Text* t = Live(ItemText)) t->SetText(GoodsAmountText(goods));
    ShowWitchGoodsIcon(*this, goods, m_atlasAsset, IconImg);
  }
  platform::StartRoutine(*this, co_open());
}

Routine TownWitchWorldShopPurchase_UICtrl::co_open() {
  if (Live(m_openPD) == nullptr) co_return;
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
  co_yield ReplayAndWait(m_openPD);
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
}

void TownWitchWorldShopPurchase_UICtrl::CloseUI() {
  // An object that is not active in the scene cannot run the closing clip, so the end of
  // `co_close` is done directly.
  if (!GetGameObject().ActiveInHierarchy()) {
    DisposeAtlas(m_atlasAsset);
    GetGameObject().SetActive(false);
    return;
  }
  platform::StartRoutine(*this, co_close());
}

Routine TownWitchWorldShopPurchase_UICtrl::co_close() {
  if (Live(m_closePD) != nullptr) {
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
    co_yield ReplayAndWait(m_closePD);
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
  }
  // The atlas goes after the clip, as the icon is on show until then.
  DisposeAtlas(m_atlasAsset);
  GetGameObject().SetActive(false);
}

void TownWitchWorldShop_UICtrl::initialize() {
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      if (TownWitchWorldShop_UICtrl* p = Live(self)) p->CloseUI();
    });
  if (platform::Button* b = m_refreshBtn.Get()) b->OnClick().AddListener([self] {
      if (TownWitchWorldShop_UICtrl* p = Live(self)) p->onClickedRefresh();
    });
  // Like the ready popup, the shop takes the first change as the end of the window;
  // `decisionShutdown` keeps quiet while a purchase or refresh holds it.
  m_stateListener = VoidDelegate<WitchState>([self](WitchState) {
    TownWitchWorldShop_UICtrl* p = Live(self);
    if (p == nullptr) return;
    p->unsubscribeState();
    p->decisionShutdown();
  });
  // The pieces are bound once here. New offers reach them through `SetData`, which leaves their
  // listeners alone.
  for (const auto& ref : m_pieces) {
    if (TownWItchWorldShopPiece_UICtrl* piece = ref.Get()) {
      piece->AddOnClick(VoidDelegate<TownWItchWorldShopPiece_UICtrl*>([self](TownWItchWorldShopPiece_UICtrl* touched) {
        if (TownWitchWorldShop_UICtrl* p = Live(self)) p->onClickedPiece(touched);
      }));
    }
  }
  if (platform::Button* b = m_npcBtn.Get()) b->OnClick().AddListener([self] {
      if (TownWitchWorldShop_UICtrl* p = Live(self)) p->onClickedNpc();
    });
  if (TownWitchWorldShopPurchase_UICtrl* panel = m_purchaseUI.Get()) {
    panel->SetOnPurchase(VoidDelegate<TownWItchWorldShopPiece_UICtrl*>([self](TownWItchWorldShopPiece_UICtrl* piece) {
      if (TownWitchWorldShop_UICtrl* p = Live(self)) p->onPurchase(piece);
    }));
    // An offer given up in the panel ends the hold, so another can be
    // chosen and a window that ended meanwhile is announced.
    panel->SetOnClose(VoidDelegate<>([self] {
      if (TownWitchWorldShop_UICtrl* p = Live(self)) p->pendingShutdownOFF();
    }));
  }
  m_timeListener = VoidDelegate<int, int, int>([self](int h, int m, int sec) {
    TownWitchWorldShop_UICtrl* p = Live(self);
    if (p == nullptr) return;
    platform::Text* t = Live(p->m_remainTimeText);
    if (t != nullptr && p->m_shownRemain.Changed(h, m, sec)) t->SetText(witch_world::RemainText(h, m, sec));
  });
}

bool TownWitchWorldShop_UICtrl::interactable() const { return Interactable(m_canvasGroup); }

void TownWitchWorldShop_UICtrl::onClickedNpc() {
  // `m_reactionCO` is set while a line is being said, so touches during it are ignored.
  if (!interactable() || m_reactionCO) return;
  startReaction();
}

void TownWitchWorldShop_UICtrl::startReaction() {
  const platform::RoutineHandle running = platform::StartRoutine(*this, co_procNPCReaction());
  // The reaction can finish inside `StartRoutine`, when there is no animation to wait for, and it
  // clears `m_reactionCO` before the handle comes back. Storing the finished handle would block
  // the later touches, so only a running one is kept.
  if (!running.IsDone()) m_reactionCO = running;
}

// A new line each touch: never the one said last while there are two or
// more.
Routine TownWitchWorldShop_UICtrl::co_procNPCReaction() {
  const int n = static_cast<int>(m_reactionInfos.size());
  // Steps on by 1 to n - 1 and wraps: with four lines, index 3 and a step of 2 give 5 % 4 = 1.
  // This relies on `Range` leaving out its upper bound, as a step of 4 would repeat the line.
  if (n > 1) m_reactionIndex = (m_reactionIndex + platform::Random::Looks().Range(1, n)) % n;
  if (n > 0) {
    if (platform::Text* t = Live(m_npcText)) {
      LocalizedText_Helper::SetLocalizedText(*t, m_reactionInfos[static_cast<std::size_t>(m_reactionIndex)].m_textKey);
    }
  }
  double wait = 0.0;
  if (platform::SkeletonAnimation* spine = Live(m_npcSpine)) {
    if (platform::AnimationState* state = spine->GetAnimationState()) {
      const platform::TrackEntryPtr touch = state->SetAnimation(0, "Humbrok/Touch", false);
      state->AddAnimation(0, "Humbrok/idle", true, 0.0f);
      // The wait covers the touch animation, with the idle loop queued behind it. Without a
      // skeleton it stays 0, and the next touch is taken at once.
      if (touch) wait = touch->AnimationEnd();
    }
  }
  if (wait > 0.0) co_yield platform::WaitForSeconds{wait};
  m_reactionCO.reset();
}

void TownWitchWorldShop_UICtrl::unsubscribeTime() {
  if (!m_timeBound) return;
  m_timeBound = false;
  if (TownWitchWorldMgr::IsExist()) TownWitchWorldMgr::Inst()->RemoveOnUpdateRemainTime(m_timeListener);
}

Routine TownWitchWorldShop_UICtrl::OpenImpl() {
  if (Live(m_openPD) != nullptr) {
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
    co_yield ReplayAndWait(m_openPD);
  }
  // The shop greets with a line once it has opened, unless one is still running.
  if (!m_reactionCO) startReaction();
}

Routine TownWitchWorldShop_UICtrl::CloseImpl() {
  if (Live(m_closePD) != nullptr) {
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
    co_yield ReplayAndWait(m_closePD);
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
  }
}

void TownWitchWorldShop_UICtrl::enable() {
  // The offers, the refresh button and the points are read again from the user's record at each
  // activation, so the shop does not show a former visit's state.
  setupPieces();
  setupRefresh();
  // The time is bound as soon as the shop is active, the state listener only after the opening, in
  // `PostOpenImpl`.
  if (!m_timeBound && TownWitchWorldMgr::IsExist()) {
    TownWitchWorldMgr::Inst()->AddOnUpdateRemainTime(m_timeListener);
    m_timeBound = true;
  }
  if (platform::Text* t = Live(m_myPointText)) {
    t->SetText(platform::Format("{0:#,##0}", PomeloGame::MyPoints().Get(PointKind::WITCH)));
  }
}

void TownWitchWorldShop_UICtrl::PostOpenImpl() {
  TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
  // The window may have ended during the opening, before the state listener was bound. Input then
  // stays off and the notice comes instead.
  if (main != nullptr && main->IsShutdown()) {
    main->openShutdownUI();
    return;
  }
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
  if (m_stateBound || !TownWitchWorldMgr::IsExist()) return;
  TownWitchWorldMgr::Inst()->AddOnChangedState(m_stateListener);
  m_stateBound = true;
}

void TownWitchWorldShop_UICtrl::PostCloseImpl() {
  // The atlases cached for purchase notices last for one opening of the shop. `onDestroy` repeats
  // these steps for a shop that goes without closing; what has been released already is skipped.
  releaseItemAtlases();
  unsubscribeState();
  unsubscribeTime();
  PomeloPopupUIOpalComponent::PostCloseImpl();
}

void TownWitchWorldShop_UICtrl::onDestroy() {
  releaseItemAtlases();
  unsubscribeState();
  unsubscribeTime();
}

void TownWitchWorldShop_UICtrl::unsubscribeState() {
  if (!m_stateBound) return;
  m_stateBound = false;
  if (TownWitchWorldMgr::IsExist()) TownWitchWorldMgr::Inst()->RemoveOnChangedState(m_stateListener);
}

// A window that ended during a purchase or refresh is announced once its
// answer has been confirmed.
void TownWitchWorldShop_UICtrl::pendingShutdownOFF() {
  // Has to be cleared first, because `decisionShutdown` returns while the hold is on.
  m_pendingShutdown = false;
  decisionShutdown();
}

void TownWitchWorldShop_UICtrl::decisionShutdown() {
  if (m_pendingShutdown) return;
  TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
  if (main != nullptr && main->IsShutdown()) main->openShutdownUI();
}

void TownWitchWorldShop_UICtrl::setupPieces() {
  const std::vector<CUserWitchShopInfo>& shop = PomeloGame::MyWitchInfo().Shop;
  const PersistentShopData* table = ShopTable();
  const auto goods = table != nullptr ? table->WitchShopGoodsToDic() : std::nullopt;
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    TownWItchWorldShopPiece_UICtrl* piece = Live(m_pieces[i]);
    if (piece == nullptr) continue;
    // The value-initialised iterator only gives `row` its type when there is nothing to look up.
    // The next test stops at one of its first two conditions in that case, so the iterator is not
    // compared. An offer missing from the table hides its piece as well.
    const auto row = goods && i < shop.size() ? goods->find(shop[i].m_shopUID) : decltype(goods->find(0)){};
    if (!goods || i >= shop.size() || row == goods->end()) {
      piece->GetGameObject().SetActive(false);
      continue;
    }
    piece->SetData(shop[i].m_purchased, row->second);
    piece->GetGameObject().SetActive(true);
  }
}

void TownWitchWorldShop_UICtrl::setupRefresh() {
  const PomeloSharedData* shared = PomeloGame::SharedData();
  // Missing shared data gives an empty table, which `RefreshLayout` reports as used up, so the
  // button is disabled.
  const witch_world::RefreshButton b = witch_world::RefreshLayout(
      shared != nullptr ? shared->RefreshWitchWorldShopPrice : std::vector<std::uint32_t>{}, PomeloGame::MyWitchInfo().Refresh);
  // Kept for the question in `onClickedRefresh` and for the gold test in `onRefresh`, so both use
  // the price on show.
  m_refreshPrice = b.price;
  if (platform::Text* t = Live(m_refreshPriceText)) t->SetText(b.priceText);
  Show(m_refreshTollPanel, b.toll);
  Show(m_refreshFreePanel, !b.toll);
  if (b.countText) {
    if (platform::Text* t = Live(m_refreshCountText)) t->SetText(*b.countText);
  }
  if (platform::Button* btn = Live(m_refreshBtn)) btn->SetInteractable(b.enabled);
  Show(m_refreshEnableDeco, !b.exhausted);
  for (const auto& deco : m_refreshDisableDeco) Show(deco, b.exhausted);
}

void TownWitchWorldShop_UICtrl::onClickedPiece(TownWItchWorldShopPiece_UICtrl* piece) {
  if (piece == nullptr || !piece->ShopData() || m_pendingShutdown) return;
  const PersistentWitchShopGoods& goods = *piece->ShopData();
  // Turned away before the hold is taken, so confirming the message only has to take the mark off.
  if (PomeloGame::MyPoints().Get(PointKind::WITCH) < goods.Price) {
    const platform::Ref<TownWItchWorldShopPiece_UICtrl> ref(piece);
    Tell("#ID_WITCH_WORLD_LACK_POINT", [ref] {
      if (TownWItchWorldShopPiece_UICtrl* p = Live(ref)) Show(p->m_selectDeco, false);
    });
    return;
  }
  // Held from here until the panel is given up, the request fails or the purchase notice is
  // confirmed. Other offers and the refresh button do nothing meanwhile.
  m_pendingShutdown = true;
  if (TownWitchWorldShopPurchase_UICtrl* panel = Live(m_purchaseUI)) {
    panel->OpenUI(piece);
    return;
  }
  // Without a purchase panel there is nothing to confirm in, and the offer is bought at once.
  onPurchase(piece);
}

// The purchase panel's buy button.
void TownWitchWorldShop_UICtrl::onPurchase(TownWItchWorldShopPiece_UICtrl* piece) {
  if (piece == nullptr || !piece->ShopData()) return;
  // The goods' id is passed by value, so the request does not depend on the piece still being
  // there.
  platform::StartRoutine(*this, co_purchase(platform::Ref<TownWItchWorldShopPiece_UICtrl>(piece), piece->ShopData()->UID));
}

// Sends the purchase, marks the offer in the user's record and then shows the notice. The hold
// taken in `onClickedPiece` is on throughout; the paths that end early release it here, while a
// success passes it on to the notice.
Routine TownWitchWorldShop_UICtrl::co_purchase(platform::Ref<TownWItchWorldShopPiece_UICtrl> piece, std::uint32_t goodsUID) {
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    m_pendingShutdown = false;
    co_return;
  }
  auto answered = std::make_shared<bool>(false);
  // Starts as `Unknown`, so it cannot read as a success before the callback has written it.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    Routine op = req->PurchaseWitchWorld(goodsUID, [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  // Ahead of the `Live` test, so the busy cover is taken away even when the shop has gone.
  HideBusy();
  TownWitchWorldShop_UICtrl* shop = Live(self);
  if (shop == nullptr) co_return;
  if (!*answered) {
    shop->m_pendingShutdown = false;
    co_return;
  }
  if (*error != PomeloREQError::NONE) {
    // The hold stays until the failure is confirmed.
    Tell("#ID_MSG_BUY_FAILD", [self, piece] {
      if (TownWItchWorldShopPiece_UICtrl* p = Live(piece)) Show(p->m_selectDeco, false);
      if (TownWitchWorldShop_UICtrl* s = Live(self)) s->pendingShutdownOFF();
    });
    co_return;
  }
  std::vector<CUserWitchShopInfo>& offers = PomeloGame::MyWitchInfo().Shop;
  // Searched from the end and stopped at the first match, so if the same goods are listed twice
  // only the last entry is marked.
  for (auto it = offers.rbegin(); it != offers.rend(); ++it) {
    if (it->m_shopUID == goodsUID) {
      it->m_purchased = true;
      break;
    }
  }
  if (platform::Text* t = Live(shop->m_myPointText)) {
    t->SetText(platform::Format("{0:#,##0}", PomeloGame::MyPoints().Get(PointKind::WITCH)));
  }
  const TownWItchWorldShopPiece_UICtrl* bought = Live(piece);
  // Without the piece there are no goods to show, so the hold ends here without a notice.
  if (bought == nullptr || !bought->ShopData()) {
    shop->pendingShutdownOFF();
    co_return;
  }
  // The hold lasts until the notice is confirmed.
  platform::StartRoutine(*shop, shop->co_showPurchased(piece, *bought->ShopData()));
}

// Takes the goods by value, since the piece can be filled anew or destroyed while the atlas loads.
Routine TownWitchWorldShop_UICtrl::co_showPurchased(platform::Ref<TownWItchWorldShopPiece_UICtrl> piece,
                                                    PersistentWitchShopGoods goods) {
  std::string address;
  std::uint32_t amount = 0;
  if (!goods.Items.empty()) {
    address = CPomeloUIHelper::GetItemSpriteAtlas(goods.Items.front().UID);
    amount = goods.Items.front().Count;
  } else if (!goods.Points.empty()) {
    address = CPomeloUIHelper::_POINT_SPRITE_ATLAS;
    amount = goods.Points.front().Count;
  }
  // A second purchase of an item of the same atlas takes it from the cache.
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> atlas;
  if (!address.empty()) {
    auto& cached = m_itemSpriteAssets[address];
    if (!cached || cached->IsDisposed()) cached = OpalRes::GetAssetT<platform::SpriteAtlas>(address);
    // The routine keeps its own share of the handle, because closing the shop disposes the atlases
    // and clears the cache during the wait. The loop then ends on `IsDisposed`, and the notice
    // comes without an icon.
    atlas = cached;
  }
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  while (atlas && !atlas->IsDone() && !atlas->IsDisposed()) co_yield platform::WaitNextFrame{};
  TownWitchWorldShop_UICtrl* shop = Live(self);
  if (shop == nullptr) co_return;
  const platform::SpriteAtlas* loaded = atlas && !atlas->IsDisposed() ? atlas->AssetT() : nullptr;
  platform::Sprite* icon = nullptr;
  if (loaded != nullptr) {
    // A loaded atlas means an address was found, so one of the two lists is not empty and
    // `Points.front()` is valid when there is no item.
    icon = !goods.Items.empty() ? CPomeloUIHelper::GetItemSpriteAtlas(*loaded, goods.Items.front().UID)
                                : CPomeloUIHelper::GetPointIconSprite(*loaded, goods.Points.front().Kind);
  }
  shop->showPurchaseMsgBox(piece, icon, amount);
}

void TownWitchWorldShop_UICtrl::showPurchaseMsgBox(platform::Ref<TownWItchWorldShopPiece_UICtrl> piece,
                                                   platform::Sprite* icon, std::uint32_t amount) {
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  MsgBox::Builder b;
  PomeloMsgBoxExtensions::SetPurchased(b, icon, amount);
  b.SetActions({VoidDelegate<>([self, piece] {
     TownWitchWorldShop_UICtrl* shop = Live(self);
     if (shop == nullptr) return;
     // `CloseUI` does not call the panel's close delegate, so the hold is not released by it. That
     // is left to the last line, after the piece reads sold out, because the release may bring up
     // the shutdown notice.
     if (TownWitchWorldShopPurchase_UICtrl* panel = Live(shop->m_purchaseUI)) panel->CloseUI();
     if (TownWItchWorldShopPiece_UICtrl* p = Live(piece)) p->SetPurchased();
     shop->pendingShutdownOFF();
   })})
      .Build();
}

void TownWitchWorldShop_UICtrl::releaseItemAtlases() {
  for (auto& [address, atlas] : m_itemSpriteAssets) {
    // Disposed one by one, since clearing the map gives up only the shop's share of each handle.
    if (atlas) atlas->Dispose();
  }
  m_itemSpriteAssets.clear();
}

void TownWitchWorldShop_UICtrl::onClickedRefresh() {
  if (m_pendingShutdown) return;
  // Held across the question and, after a yes, across the request. It ends when the player
  // declines, gold is short, the request cannot be sent or goes unanswered, a failure is
  // confirmed, or the shop has been filled again.
  m_pendingShutdown = true;
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  MsgBox::Builder b;
  if (m_refreshPrice == 0) {
    b.SetMessage("#ID_WITCH_WORLD_SHOP_REFRESH_FREE");
  } else {
    // The price goes into the text already grouped: 1500 is passed as "1,500".
    b.SetMessage("#ID_WITCH_WORLD_SHOP_REFRESH", LocArgs{platform::Format("{0:#,##0}", m_refreshPrice)});
  }
  // Either answer releases the hold; the refresh takes it again.
  b.SetActions({[self] {
                  if (TownWitchWorldShop_UICtrl* p = Live(self)) p->onRefresh();
                },
                [self] {
                  if (TownWitchWorldShop_UICtrl* p = Live(self)) p->m_pendingShutdown = false;
                }})
      .Build();
}

void TownWitchWorldShop_UICtrl::onRefresh() {
  // Tested only after the player agreed, against the price kept by `setupRefresh`. The hold is
  // dropped before the message, whose first action leads to the gold shop and whose second does
  // nothing.
  if (PomeloGame::MyPoints().Get(PointKind::GOLD) < m_refreshPrice) {
    m_pendingShutdown = false;
    MsgBox::Builder()
        .SetMessage("#ID_MESSAGE_LACK_GAME_POINT")
        .SetActions({[] {
                       if (TownShopHooks::__OpenGoldShop) TownShopHooks::__OpenGoldShop();
                     },
                     VoidDelegate<>{}})
        .Build();
    return;
  }
  platform::StartRoutine(*this, co_refresh());
}

Routine TownWitchWorldShop_UICtrl::co_refresh() {
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    m_pendingShutdown = false;
    co_return;
  }
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    Routine op = req->RefreshWitchWorldShop([answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  TownWitchWorldShop_UICtrl* shop = Live(self);
  if (shop == nullptr) co_return;
  // The operation ended without calling back: the hold is dropped and the offers stay as they
  // were.
  if (!*answered) {
    shop->m_pendingShutdown = false;
    co_return;
  }
  if (*error != PomeloREQError::NONE) {
    // The hold stays on until the failure is confirmed; a window that ended meanwhile is announced
    // only then.
    Tell("#ID_MSG_BUY_FAILD", [self] {
      if (TownWitchWorldShop_UICtrl* s = Live(self)) s->pendingShutdownOFF();
    });
    co_return;
  }
  // Both read the user's record again, so the new offers and refresh count have to be in
  // `MyWitchInfo` by the time the request answers. The hold ends last, so a shutdown notice does
  // not come before the shop is filled.
  shop->setupPieces();
  shop->setupRefresh();
  shop->pendingShutdownOFF();
}

void RegisterWitchWorldTypes() {
  platform::ComponentRegistry::Register<TownWitchWorldStagePiece_UICtrl>("TownWitchWorldStagePiece_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldStageBigPiece_UICtrl>("TownWitchWorldStageBigPiece_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldReadyPopup_UICtrl>("TownWitchWorldReadyPopup_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldMain_UICtrl>("TownWitchWorldMain_UICtrl");
  platform::ComponentRegistry::Register<TownWItchWorldShopPiece_UICtrl>("TownWItchWorldShopPiece_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldShopPurchase_UICtrl>("TownWitchWorldShopPurchase_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldShop_UICtrl>("TownWitchWorldShop_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldShutdown_UICtrl>("TownWitchWorldShutdown_UICtrl");
  // One call covers these screens as well as the HUD button, the invitation and the reward pickup.
  RegisterWitchWorldButtonTypes();
  RegisterWitchInvitationTypes();
  RegisterWitchRewardPickupTypes();
}
