/*
 * Runs the roulette event's mission panel inside the event popup, from the hooks it gives the
 * popup to the reward request sent for its rows. Opening switches the object on and plays a
 * routine that waits for the icon atlases before it fills the list; closing plays its own routine
 * and ends in the popup's callback. While the panel is on, it listens to the event's tracker, and
 * a changed goal rebuilds the rows and lights the take-all button. Switching it off at any moment
 * must undo what a cut-off routine left behind: input locks, the busy display, the subscription
 * and the atlases.
 */
#include "progression/missions/roulette_mission_panel.h"

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_async.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "ui/common/roulette_popup.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = Live(object)) o->SetActive(active);
}

// The `true` takes in inactive children. A closed panel is only switched off, so without it each
// press after a close would miss the existing panel and spawn another.
TownMissionRouletteEvent_UICtrl* PanelIn(platform::GameObject& popup) {
  const auto panels = popup.GetComponentsInChildren<TownMissionRouletteEvent_UICtrl>(true);
  return panels.empty() ? nullptr : panels.front();
}

// The listener is stored before opening and replaces the previous one, so the panel calls back
// only its latest opener.
void OpenPanel(TownMissionRouletteEvent_UICtrl& panel, VoidDelegate<> onClose) {
  panel.AddOnCloseListener(std::move(onClose));
  panel.OpenUI();
}

}  // namespace

void TownMissionRouletteEvent_UICtrl::InstallRouletteHooks() {
  CRouletteMissionHooks hooks;
  hooks.openList = &OpenIn;
  // Answers for the popup without needing a panel, since it asks the tracker directly. With no
  // tracker the answer is false.
  hooks.hasClaimable = [] {
    const CPomeloMissionAnalyzer* tracker = Tracker();
    return tracker != nullptr && tracker->HasActiveAndComplete();
  };
  PomeloRouletteUI_Ctrl::SetMissionHooks(std::move(hooks));
}

void TownMissionRouletteEvent_UICtrl::OpenIn(platform::GameObject& popup, VoidDelegate<> onClose) {
  if (TownMissionRouletteEvent_UICtrl* panel = PanelIn(popup)) return OpenPanel(*panel, std::move(onClose));
  // The popup's library lies below the missions', so its template cannot
  // carry the panel: the panel joins the popup the first time it is asked.
  const platform::Ref<platform::GameObject> host(&popup);
  // The spawn finishes later, so the popup is held by a weak reference and checked again on
  // arrival. A popup destroyed in between ends in the log line, and onClose is then not called.
  OpalAutoAsync::SpawnAsyncT<TownMissionRouletteEvent_UICtrl>(
      kTemplate, popup, false,
      VoidDelegate<TownMissionRouletteEvent_UICtrl*>([host, onClose](TownMissionRouletteEvent_UICtrl* panel) {
        if (panel == nullptr || host.Get() == nullptr) {
          OpalLog::Error("[Pomelo] the roulette event's mission panel could not be made");
          return;
        }
        OpenPanel(*panel, onClose);
      }));
}

CPomeloMissionAnalyzer* TownMissionRouletteEvent_UICtrl::Tracker() {
  return PomeloMission::EventDaily(PomeloMissionEventType::Roulette);
}

void TownMissionRouletteEvent_UICtrl::initialize() {
  // The listeners hold a weak reference rather than `this`, so a click that arrives after the
  // panel is gone does nothing.
  const platform::Ref<TownMissionRouletteEvent_UICtrl> self(this);
  if (platform::Button* close = Live(m_closeBtn)) close->OnClick().AddListener([self] {
      if (auto* p = Live(self)) p->onClickedClose();
    });
  if (platform::Button* all = Live(m_rewardAllBtn)) all->OnClick().AddListener([self] {
      if (auto* p = Live(self)) p->onClickedRewardAll();
    });
  if (RouletteEventDailyScrollControl* list = Live(m_eventDailyScroll)) list->SetParentUI(this);
}

void TownMissionRouletteEvent_UICtrl::OpenUI() {
  // The object goes active first, because a routine of this component ends when its object is
  // switched off.
  GetGameObject().SetActive(true);
  platform::StartRoutine(*this, co_open());
}

void TownMissionRouletteEvent_UICtrl::enable() {
  // Looked up on every opening: the day change or a new login builds the
  // event's tracker anew, and a panel made before it must still see it.
  CPomeloMissionAnalyzer* tracker = Tracker();
  if (tracker == nullptr) {
    // Without a tracker there is nothing to subscribe to, and m_subscribedTo stays null, so
    // unsubscribe() returns at once.
    setActiveRewardUI(false);
    return;
  }
  const platform::Ref<TownMissionRouletteEvent_UICtrl> self(this);
  // Kept in a member because unsubscribe() must hand the same delegate to `-=`.
  m_onChangedGoal = [self](int, bool) {
    if (auto* p = Live(self)) p->onChangedGoal();
  };
  tracker->OnChangedGoal += m_onChangedGoal;
  m_subscribedTo = tracker;
  setActiveRewardUI(tracker->HasActiveAndComplete());
}

void TownMissionRouletteEvent_UICtrl::unsubscribe() {
  if (m_subscribedTo == nullptr) return;
  // The remembered pointer is compared and never dereferenced: a rebuilt tracker has replaced the
  // old one, which may already be destroyed along with its listener list.
  if (CPomeloMissionAnalyzer* tracker = Tracker(); tracker == m_subscribedTo) tracker->OnChangedGoal -= m_onChangedGoal;
  m_subscribedTo = nullptr;
}

void TownMissionRouletteEvent_UICtrl::disable() {
  // The reward routine ends with the object, so its busy display and flag are cleared here. A flag
  // left true would make OnReward and onClickedRewardAll refuse every press after reopening.
  if (m_requesting) HideBusy();
  m_requesting = false;
  // Gives back just the locks this panel still holds. Switched off halfway through co_open the
  // count is 1 and one unlock follows; after a finished opening it is 0 and none does.
  for (; m_inputLocks > 0; --m_inputLocks) UnlockInput();
  unsubscribe();
  if (RouletteEventDailyScrollControl* list = Live(m_eventDailyScroll)) list->Unbind();
  releaseAtlases();
}

// Builds a sorted snapshot of copies, so later progress does not show in it and refresh() has to
// bind a new one. Without a tracker the list is empty, not null.
std::shared_ptr<const std::vector<CPomeloMissionDetail>> TownMissionRouletteEvent_UICtrl::getDetails() const {
  auto details = std::make_shared<std::vector<CPomeloMissionDetail>>();
  if (const CPomeloMissionAnalyzer* tracker = Tracker()) {
    details->reserve(tracker->Detectors().size());
    for (const auto& detector : tracker->Detectors()) details->push_back(detector->Detail());
  }
  TownMissionTab_UICtrl::_sort(*details);
  return details;
}

Routine TownMissionRouletteEvent_UICtrl::co_open() {
  LockInput();
  ++m_inputLocks;
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    // Puts the panel in the first pose of its opening animation while the atlases load.
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  const std::shared_ptr<IAsyncChain> chain = s_atlases.TakeAll();
  // The rows ask this panel for their icons, so the list is bound only after this wait.
  co_yield std::static_pointer_cast<IOpalAsync>(chain);
  if (RouletteEventDailyScrollControl* list = Live(m_eventDailyScroll)) {
    list->BindTo(getDetails());
    list->ResetContent(0);
  }
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    const platform::Ref<platform::PlayableDirector> ref(pd);
    pd->Play();
    while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  --m_inputLocks;
  UnlockInput();
}

void TownMissionRouletteEvent_UICtrl::onClickedClose() { platform::StartRoutine(*this, co_close()); }

Routine TownMissionRouletteEvent_UICtrl::co_close() {
  LockInput();
  ++m_inputLocks;
  if (platform::PlayableDirector* pd = Live(m_closePD)) {
    const platform::Ref<platform::PlayableDirector> ref(pd);
    pd->SetTime(0.0);
    pd->Play();
    while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  // The lock is returned before the object goes off; otherwise disable() would find the count at 1
  // and release it as well.
  --m_inputLocks;
  UnlockInput();
  // The callback is taken before the object goes off: switching it off
  // ends this routine.
  const VoidDelegate<> onClose = m_onClose;
  GetGameObject().SetActive(false);
  if (onClose) onClose();
}

void TownMissionRouletteEvent_UICtrl::setActiveRewardUI(bool isActive) {
  m_rewardAllActive = isActive;
  if (platform::Button* all = Live(m_rewardAllBtn)) all->SetInteractable(isActive);
  SetActive(m_rewardAllActiveBG, isActive);
  SetActive(m_rewardAllInactiveBG, !isActive);
}

void TownMissionRouletteEvent_UICtrl::refresh() {
  if (RouletteEventDailyScrollControl* list = Live(m_eventDailyScroll)) {
    list->BindTo(getDetails());
    list->RefreshContent(0);
  }
}

void TownMissionRouletteEvent_UICtrl::onChangedGoal() {
  refresh();
  setActiveRewardUI(true);
}

void TownMissionRouletteEvent_UICtrl::OnReward(const CPomeloMissionDetail& detail) {
  CPomeloMissionAnalyzer* tracker = Tracker();
  if (tracker == nullptr || m_requesting) return;
  // An uid the current tracker no longer has yields no detector, and no request is sent.
  if (auto detector = DetectorOf(*tracker, detail.m_uid)) platform::StartRoutine(*this, takeReward({detail.m_uid}, {detector}));
}

void TownMissionRouletteEvent_UICtrl::onClickedRewardAll() {
  CPomeloMissionAnalyzer* tracker = Tracker();
  if (tracker == nullptr || m_requesting) return;
  // Both lists come from the same call, so the uids sent and the detectors marked afterwards name
  // the same missions.
  auto [uids, detectors] = tracker->ActiveAndCompleteDatas();
  if (uids.empty()) return;
  platform::StartRoutine(*this, takeReward(std::move(uids), std::move(detectors)));
}

// The shared pointers keep the detectors alive across the wait, even if the tracker is rebuilt
// meanwhile.
Routine TownMissionRouletteEvent_UICtrl::takeReward(std::vector<std::uint32_t> uids,
                                                    std::vector<CPomeloMissionAnalyzer::DetectorPtr> taken) {
  auto answer = std::make_shared<CMissionTakeAnswer>();
  co_yield TakeMissionRewards(PomeloMissionKind::EventDaily, std::move(uids), answer, m_requesting);
  // A refusal leaves the detectors, rows and button as they were, so the rewards can be asked for
  // again.
  if (!answer->granted) co_return;
  // The event's missions tell the mission conditions nothing.
  PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn();
  for (const auto& detector : taken) {
    // The detail is read before OnReward() changes the detector's state. A missing reward popup
    // skips only the display; the missions are still marked as taken.
    if (reward != nullptr) AddMissionRewards(*reward, detector->Detail());
    detector->OnReward();
  }
  if (reward != nullptr) reward->OpenUI();
  refresh();
  // Looked up again because the tracker may have been replaced during the wait.
  const CPomeloMissionAnalyzer* tracker = Tracker();
  setActiveRewardUI(tracker != nullptr && tracker->HasActiveAndComplete());
}

const platform::SpriteAtlas* TownMissionRouletteEvent_UICtrl::PointAtlas() {
  return s_atlases.Point();
}

const platform::SpriteAtlas* TownMissionRouletteEvent_UICtrl::ItemAtlas(const std::string& address) {
  return s_atlases.Item(address);
}

void TownMissionRouletteEvent_UICtrl::releaseAtlases() {
  // The atlases are static, shared by all instances of this class, so releasing them here empties
  // them for every one.
  s_atlases.Release();
}

void RegisterRouletteMissionTypes() {
  platform::ComponentRegistry::Register<TownMissionRouletteEvent_UICtrl>("TownMissionRouletteEvent_UICtrl");
  platform::ComponentRegistry::Register<RouletteEventDailyScrollControl>("RouletteEventDailyScrollControl");
  platform::ComponentRegistry::Register<RouletteEventDailyScrollPieceCtrl>("RouletteEventDailyScrollPieceCtrl");
}
