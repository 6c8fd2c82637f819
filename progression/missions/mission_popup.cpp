/*
 * Shows the missions in a tabbed popup and claims their rewards. The popup loads the reward
 * atlases before it becomes active, switches the tabs and forwards its reward-all button through
 * OnRewardAll. The shown tab fills its list from its tracker's detectors, and each row follows its
 * own detector. A claim for one or all missions runs through takeReward, which asks the server and
 * then lets afterReward move the detectors on and redraw. m_requesting keeps a tab to one request
 * at a time, and the atlases in s_atlases live from PreOpenImpl to PostCloseImpl.
 */
#include "progression/missions/mission_popup.h"

#include <algorithm>

#include "framework/foundation/opal_async.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/town_events.h"
#include "game/shell/user_activity_trigger.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/text/format.h"
#include "ui/common/loading_screens.h"
#include "ui/common/screen_ops.h"
#include "town/world/town_menu.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = Live(object)) o->SetActive(active);
}

// Keeps a Ref to the target and resolves it at click time, so a button that outlives its screen
// calls nothing.
template <class T>
void OnClick(const platform::Ref<platform::Button>& button, platform::Ref<T> self, void (T::*handler)()) {
  if (platform::Button* b = button.Get()) b->OnClick().AddListener([self, handler] {
      if (T* t = Live(self)) (t->*handler)();
    });
}

}  // namespace

// Reports through the shared `answer` because the server's callback may come after this routine
// was stopped; the callback's own reference keeps the object alive. The local `answered` flag is
// what AwaitOperation watches.
Routine RequestMissionRewards(PomeloMissionKind kind, std::vector<std::uint32_t> uids,
                              std::shared_ptr<CMissionTakeAnswer> answer) {
  IPomeloProtocol* req = PomeloRPC::REQ();
  // Leaves `answer` untouched, so the caller sees a request that was never answered.
  if (req == nullptr) co_return;
  auto answered = std::make_shared<bool>(false);
  const VoidDelegate<PomeloREQError> onAnswer([answered, answer](PomeloREQError e) {
    *answered = true;
    answer->answered = true;
    answer->error = e;
  });
  Routine op;
  switch (kind) {
    case PomeloMissionKind::Daily:
      op = req->TakeDailyReward(std::move(uids), onAnswer);
      break;
    case PomeloMissionKind::Week:
      op = req->TakeWeekReward(std::move(uids), onAnswer);
      break;
    case PomeloMissionKind::EventDaily:
      op = req->TakeEventDailyReward(std::move(uids), onAnswer);
      break;
    case PomeloMissionKind::Achievement:
      // Achievements need a callback of their own, as their reply also carries the next levels. A
      // reply without a list leaves nextLevels as it was.
      op = req->TakeAchievementReward(
          std::move(uids), [answered, answer](std::optional<std::vector<CPomeloMissionInfo>> next, PomeloREQError e) {
            *answered = true;
            answer->answered = true;
            answer->error = e;
            if (next) answer->nextLevels = std::move(*next);
          });
      break;
  }
  co_yield AwaitOperation(std::move(op), answered);
}

// Walks the whole reward table, not just the missions on show, so a row can look up any item that
// the table pays. Each atlas address is leased once however many items share it, and the point
// atlas is leased at the first reward that has rubies or points. Without a table the chain stays
// empty.
std::shared_ptr<IAsyncChain> CMissionRewardAtlases::TakeAll() {
  const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  if (PomeloGame::__IsExist() && PomeloGame::MissionRewardTBL()) {
    for (const auto& [uid, reward] : *PomeloGame::MissionRewardTBL()) {
      for (const RewardItemInfo& item : reward.Items) {
        const std::string address = CPomeloUIHelper::GetItemSpriteAtlas(item.UID);
        if (m_items.contains(address)) continue;
        auto lease = CRewardAtlasLease::Take(address);
        // Load has to be called before the lease is moved into the map on the next line.
        chain->SetAsync(lease->Load());
        m_items.emplace(address, std::move(lease));
      }
      if (!m_point && (reward.FreeRubyPoint != 0 || !reward.Points.empty())) {
        m_point = CRewardAtlasLease::Take(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
        chain->SetAsync(m_point->Load());
      }
    }
  }
  return chain;
}

// Null for an address that was not leased; the row then shows the amount without a picture.
const platform::SpriteAtlas* CMissionRewardAtlases::Item(const std::string& address) const {
  const auto it = m_items.find(address);
  return it != m_items.end() ? it->second->Atlas() : nullptr;
}

// `requesting` refers to a member of the calling screen and works in both directions: it blocks
// further claims while set, and the screen clears it when it goes away. `granted` becomes true
// only after an answer without an error, so callers test that one flag.
Routine TakeMissionRewards(PomeloMissionKind kind, std::vector<std::uint32_t> uids,
                           std::shared_ptr<CMissionTakeAnswer> answer, bool& requesting) {
  requesting = true;
  ShowBusy();
  co_yield RequestMissionRewards(kind, std::move(uids), answer);
  // The screen's disable has then hidden the busy screen already; going on would hide it a second
  // time.
  if (!requesting) co_return;  // the screen went meanwhile
  requesting = false;
  HideBusy();
  // A request that got no answer ends quietly, without an error box.
  if (!answer->answered) co_return;
  if (answer->error != PomeloREQError::NONE) {
    SystemErrorBox(answer->error);
    co_return;
  }
  answer->granted = true;
}

// Null when the tracker holds no such mission, for instance after it was rebuilt; OnReward then
// sends no request.
CPomeloMissionAnalyzer::DetectorPtr DetectorOf(const CPomeloMissionAnalyzer& tracker, std::uint32_t uid) {
  for (const auto& detector : tracker.Detectors()) {
    if (detector->Detail().m_uid == uid) return detector;
  }
  return nullptr;
}

void AddMissionRewards(PomeloMultiReward_UICtrl& popup, const CPomeloMissionDetail& detail) {
  popup.AddReward(detail.m_items);
  popup.AddReward(detail.m_points);
  if (detail.m_freeRuby != 0) popup.AddReward(detail.m_freeRuby);
}

// ---- row ------------------------------------------------------------------------------

std::string MissionScrollPieceCtrl::CountText(int cur, int goal) { return platform::Format(" ({0}/{1}) ", cur, goal); }

// m_isReward is tested first because a paid mission can still stand at its goal. 4/5 is Ing, 5/5
// unpaid is Reward, and 5/5 paid is Complete.
MissionScrollPieceCtrl::State MissionScrollPieceCtrl::StateOf(const CPomeloMissionDetail& detail) {
  if (detail.m_isReward) return State::Complete;
  return detail.m_curVal >= detail.m_goalVal ? State::Reward : State::Ing;
}

void MissionScrollPieceCtrl::Awake() {
  platform::Component::Awake();
  OnClick(m_rewardBtn, platform::Ref<MissionScrollPieceCtrl>(this), &MissionScrollPieceCtrl::onClicked);
}

// Prefers the live detector to the bound data, which is a copy from when the list was filled and
// does not follow progress. The pointer does not keep the detector alive, so use it at once and do
// not store it.
const CPomeloMissionDetail* MissionScrollPieceCtrl::current() const {
  if (const auto detector = std::dynamic_pointer_cast<CPomeloMissionDetector>(m_watched.lock())) {
    return &detector->Detail();
  }
  return Data() ? &*Data() : nullptr;
}

void MissionScrollPieceCtrl::onSetupData() {
  // A row can be given new data while it still follows another mission; without this release the
  // old detector would go on redrawing it.
  onRelease();
  if (!Data()) return;
  m_watched = Data()->m_detector;
  if (const auto detector = std::dynamic_pointer_cast<CPomeloMissionDetector>(m_watched.lock())) {
    const platform::Ref<MissionScrollPieceCtrl> self(this);
    m_onChangeValue = [self] {
      if (MissionScrollPieceCtrl* row = Live(self)) row->updateUI();
    };
    detector->OnChangeValue += m_onChangeValue;
  }
  updateUI();
}

// Removes the same delegate that onSetupData added, then clears both members, so a second call
// finds nothing to remove.
void MissionScrollPieceCtrl::onRelease() {
  if (const auto detector = std::dynamic_pointer_cast<CPomeloMissionDetector>(m_watched.lock())) {
    if (m_onChangeValue) detector->OnChangeValue -= m_onChangeValue;
  }
  m_onChangeValue = nullptr;
  m_watched.reset();
}

void MissionScrollPieceCtrl::updateUI() {
  const CPomeloMissionDetail* detail = current();
  if (detail == nullptr) return;
  // Kept for onClicked, which acts only in the Reward state.
  m_state = StateOf(*detail);
  if (platform::Text* count = Live(m_countText)) count->SetText(CountText(detail->m_curVal, detail->m_goalVal));
  // The goal value is the argument of the localised name, so one text can serve missions with
  // different goals.
  SetLabel(Live(m_nameText), detail->m_name, LocArgs{detail->m_goalVal});
  if (platform::Button* reward = Live(m_rewardBtn)) reward->SetInteractable(m_state == State::Reward);
  SetActive(m_rewardInactiveBG, m_state == State::Ing);
  SetActive(m_rewardActiveBG, m_state == State::Reward);
  SetActive(m_rewardCompleteBG, m_state == State::Complete);
  setIcons(*detail);
}

// Fills the slots with free rubies, then points, then items, and drops what no longer fits. With
// three slots, rubies, one point kind and two items show the rubies, the point and the first item.
// The second item is missing from the row only; AddMissionRewards still passes it to the reward
// popup.
void MissionScrollPieceCtrl::setIcons(const CPomeloMissionDetail& detail) {
  const std::size_t n = m_icons.size();
  std::size_t used = 0;
  const auto fill = [&](const IconData& icon) {
    // There is no bounds check here, so callers must make sure that `used` is below `n`. The index
    // moves on even if the slot object is gone, and that icon is then skipped.
    MissionPieceIcon_UICtrl* slot = Live(m_icons[used++]);
    if (slot == nullptr) return;
    slot->GetGameObject().SetActive(true);
    if (platform::Image* image = Live(slot->m_iconImg)) image->SetSprite(icon.first);
    if (platform::Text* text = Live(slot->m_countText)) text->SetText(icon.second);
  };
  const IMissionRowHost* host = m_parentUI.Get();
  const platform::SpriteAtlas* points = host != nullptr ? host->RowPointAtlas() : nullptr;
  if (n > 0 && detail.m_freeRuby != 0) {
    // Without an atlas the slot still shows the amount, with no sprite.
    fill(points != nullptr ? CPomeloUIHelper::__GetIconData(*points, detail.m_freeRuby)
                           : IconData{nullptr, CPomeloUIHelper::PointCountText(detail.m_freeRuby)});
  }
  for (const PointInfo& point : detail.m_points) {
    if (used >= n) break;
    fill(points != nullptr ? CPomeloUIHelper::__GetIconData(*points, point)
                           : IconData{nullptr, CPomeloUIHelper::PointCountText(point.Count)});
  }
  for (const RewardItemInfo& item : detail.m_items) {
    if (used >= n) break;
    const platform::SpriteAtlas* atlas =
        host != nullptr ? host->RowItemAtlas(CPomeloUIHelper::GetItemSpriteAtlas(item.UID)) : nullptr;
    fill(atlas != nullptr ? CPomeloUIHelper::__GetIconData(*atlas, item)
                          : IconData{nullptr, CPomeloUIHelper::PointCountText(item.Count)});
  }
  // Slots may still show icons of the mission this row held before, so the unused ones are
  // switched off.
  for (std::size_t i = used; i < n; ++i) {
    if (MissionPieceIcon_UICtrl* slot = Live(m_icons[i])) slot->GetGameObject().SetActive(false);
  }
}

void MissionScrollPieceCtrl::onClicked() {
  if (m_state != State::Reward) return;
  const CPomeloMissionDetail* detail = current();
  // The host can be gone while the row remains; the click is then dropped.
  IMissionRowHost* host = m_parentUI.Get();
  if (detail != nullptr && host != nullptr) host->OnReward(*detail);
}

void MissionScrollControl::setupPiece(Piece* piece) {
  // The row needs its host to look up atlases and to pass on a claim; pieces of another type are
  // left alone.
  if (auto* row = dynamic_cast<MissionScrollPieceCtrl*>(piece)) row->SetParentUI(m_parentUI.Get());
}

// ---- tab ------------------------------------------------------------------------------

void TownMissionTab_UICtrl::Init(TownMission_UICtrl* popup) {
  // Must happen before the tab is switched on: enable subscribes to nothing and fills no list
  // while the parent is missing.
  m_parentUI = popup;
  if (MissionScrollControl* list = Live(m_scroll)) list->SetParentUI(this);
}

void TownMissionTab_UICtrl::SetActiveUI(bool active) { GetGameObject().SetActive(active); }

const platform::SpriteAtlas* TownMissionTab_UICtrl::RowPointAtlas() const { return TownMission_UICtrl::PointAtlas(); }
const platform::SpriteAtlas* TownMissionTab_UICtrl::RowItemAtlas(const std::string& address) const {
  return TownMission_UICtrl::ItemAtlas(address);
}

// Asked anew each time rather than stored, because a tracker can be replaced while the tab is
// open. Callers have to expect null.
CPomeloMissionAnalyzer* TownMissionTab_UICtrl::Tracker() const {
  switch (Kind()) {
    case PomeloMissionKind::Daily:
      return PomeloMission::Daily();
    case PomeloMissionKind::Week:
      return PomeloMission::Week();
    case PomeloMissionKind::Achievement:
      return PomeloMission::Achievement();
    case PomeloMissionKind::EventDaily:
      return PomeloMission::EventDaily(PomeloMissionEventType::Roulette);
  }
  return nullptr;
}

// Puts claimable missions first, those in progress next and paid ones last. The sort is stable, so
// the tracker's order holds inside each group: paid, 2/5, 5/5, 1/3 becomes 5/5, 2/5, 1/3, paid.
void TownMissionTab_UICtrl::_sort(std::vector<CPomeloMissionDetail>& details) {
  const auto group = [](const CPomeloMissionDetail& d) {
    if (d.m_isReward) return 2;
    return d.m_curVal >= d.m_goalVal ? 0 : 1;
  };
  std::stable_sort(details.begin(), details.end(),
                   [&](const CPomeloMissionDetail& a, const CPomeloMissionDetail& b) { return group(a) < group(b); });
}

// Builds a fresh list of copies on each call, so sorting leaves the tracker's own order alone.
// Without a tracker the list is empty, not null.
std::shared_ptr<const std::vector<CPomeloMissionDetail>> TownMissionTab_UICtrl::getDetails() const {
  auto details = std::make_shared<std::vector<CPomeloMissionDetail>>();
  if (const CPomeloMissionAnalyzer* tracker = Tracker()) {
    details->reserve(tracker->Detectors().size());
    for (const auto& detector : tracker->Detectors()) details->push_back(detector->Detail());
  }
  _sort(*details);
  return details;
}

// Listens to the popup's reward-all button and to the tracker only while the tab is active. Since
// changeTab keeps one tab active, the button claims the missions of the tab on show and no others.
void TownMissionTab_UICtrl::enable() {
  CPomeloMissionAnalyzer* tracker = Tracker();
  TownMission_UICtrl* popup = Live(m_parentUI);
  if (tracker == nullptr || popup == nullptr) return;
  const platform::Ref<TownMissionTab_UICtrl> self(this);
  m_onRewardAll = [self] {
    if (TownMissionTab_UICtrl* tab = Live(self)) tab->onRewardAll();
  };
  m_onChangedGoal = [self](int, bool) {
    if (TownMissionTab_UICtrl* tab = Live(self)) tab->onChangedGoal();
  };
  popup->OnRewardAll += m_onRewardAll;
  tracker->OnChangedGoal += m_onChangedGoal;
  // Remembered so that disable can tell whether the tracker is still the one subscribed to here.
  m_subscribedTo = tracker;
  if (MissionScrollControl* list = Live(m_scroll)) {
    list->BindTo(getDetails());
    list->ResetContent(0);
  }
  popup->SetActiveRewardUI(tracker->HasActiveAndComplete());
}

void TownMissionTab_UICtrl::disable() {
  // A running claim owns one busy screen. It is hidden here, and the cleared flag tells
  // TakeMissionRewards not to hide it again.
  if (m_requesting) HideBusy();
  m_requesting = false;
  // Null when enable returned early, in which case there is nothing to undo.
  if (m_subscribedTo == nullptr) return;
  if (TownMission_UICtrl* popup = Live(m_parentUI)) popup->OnRewardAll -= m_onRewardAll;
  // The tracker may have been rebuilt meanwhile; only a live one is told.
  if (CPomeloMissionAnalyzer* tracker = Tracker(); tracker == m_subscribedTo) tracker->OnChangedGoal -= m_onChangedGoal;
  m_subscribedTo = nullptr;
  if (MissionScrollControl* list = Live(m_scroll)) list->Unbind();
}

void TownMissionTab_UICtrl::refresh() {
  if (MissionScrollControl* list = Live(m_scroll)) {
    list->BindTo(getDetails());
    list->RefreshContent(0);
  }
}

void TownMissionTab_UICtrl::onChangedGoal() {
  refresh();
  // Switches the button on without asking the tracker; afterReward is where it is worked out again
  // and can go off.
  if (TownMission_UICtrl* popup = Live(m_parentUI)) popup->SetActiveRewardUI(true);
}

// Looks the detector up again by uid instead of relying on the row's data, which may stem from an
// earlier tracker. Clicks during a running request are ignored.
void TownMissionTab_UICtrl::OnReward(const CPomeloMissionDetail& detail) {
  CPomeloMissionAnalyzer* tracker = Tracker();
  if (tracker == nullptr || m_requesting) return;
  if (auto detector = DetectorOf(*tracker, detail.m_uid)) platform::StartRoutine(*this, takeReward({detail.m_uid}, {detector}));
}

void TownMissionTab_UICtrl::onRewardAll() {
  CPomeloMissionAnalyzer* tracker = Tracker();
  if (tracker == nullptr || m_requesting) return;
  auto [uids, detectors] = tracker->ActiveAndCompleteDatas();
  // With nothing to claim, no request is sent.
  if (uids.empty()) return;
  platform::StartRoutine(*this, takeReward(std::move(uids), std::move(detectors)));
}

// `taken` holds the detectors themselves, so they are still there to be updated when the answer
// arrives, even if the tracker has been rebuilt by then.
Routine TownMissionTab_UICtrl::takeReward(std::vector<std::uint32_t> uids,
                                          std::vector<CPomeloMissionAnalyzer::DetectorPtr> taken) {
  if (PomeloRPC::REQ() == nullptr) co_return;
  const PomeloMissionKind kind = Kind();
  // Both values must be taken before the request, because `uids` is moved into it.
  const bool single = uids.size() == 1 && taken.size() == 1;
  const int count = static_cast<int>(uids.size());
  auto answer = std::make_shared<CMissionTakeAnswer>();
  co_yield TakeMissionRewards(kind, std::move(uids), answer, m_requesting);
  if (!answer->granted) co_return;
  // The count becomes the amount of mission conditions 3 and 33: claiming three daily missions at
  // once adds 3, not 1.
  if (kind == PomeloMissionKind::Daily) CPomeloUserActivityTrigger::__Notify<int>(UserActivityIDs::CompleteDaily, count);
  if (kind == PomeloMissionKind::Week) CPomeloUserActivityTrigger::__Notify<int>(UserActivityIDs::CompleteWeek, count);
  afterReward(taken, answer->nextLevels, single);
}

// Adds the rewards to one popup and moves each detector on: to its next level for an achievement
// that has one, otherwise to the paid state. If the reward popup cannot be made, the detectors
// still move on, as the server has already granted the claim.
void TownMissionTab_UICtrl::afterReward(const std::vector<CPomeloMissionAnalyzer::DetectorPtr>& taken,
                                        const std::vector<CPomeloMissionInfo>& nextLevels, bool single) {
  PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn();
  for (const auto& detector : taken) {
    // A copy, taken before OnNext or OnReward changes the detector, so the popup lists what was
    // just earned and not the next level's reward.
    const CPomeloMissionDetail detail = detector->Detail();
    if (reward != nullptr) AddMissionRewards(*reward, detail);
    auto* achievement = dynamic_cast<CPomeloAchievementDetector*>(detector.get());
    const CPomeloMissionInfo* next = nullptr;
    // A single claim takes the first returned level without comparing uids.
    if (achievement != nullptr && single && !nextLevels.empty()) next = &nextLevels.front();
    if (achievement != nullptr && !single) {
      // In a claim of several, a level belongs to the detector with the same uid; if a uid came
      // twice, the later entry would win. An achievement without a match is marked as paid.
      for (const CPomeloMissionInfo& info : nextLevels) {
        if (info.m_uid == detail.m_uid) next = &info;
      }
    }
    if (next != nullptr) {
      achievement->OnNext(*next);
    } else {
      detector->OnReward();
    }
  }
  if (reward != nullptr) reward->OpenUI();
  refresh();
  if (TownMission_UICtrl* popup = Live(m_parentUI)) {
    const CPomeloMissionAnalyzer* tracker = Tracker();
    // Other missions may still be waiting after a single claim, so the button's state is worked
    // out from the tracker again.
    popup->SetActiveRewardUI(tracker != nullptr && tracker->HasActiveAndComplete());
    popup->SetRedDot(Kind());
  }
}

// ---- popup ----------------------------------------------------------------------------

bool TownMission_UICtrl::Open(platform::GameObject* parent) {
  // True means only that a popup stack exists. Spawning reports through the callbacks below, and a
  // failure there brings the town menu back.
  if (!PomeloPopupUIManager::IsExist()) return false;
  // The HUD hid itself for the popup; without one it comes back.
  pomelo_screen::SpawnScreen<TownMission_UICtrl>(
      kTemplate, parent, "[Pomelo] the missions popup could not be made; the town menu comes back",
      [] {
        if (TownMainUI::IsExist()) TownMainUI::Ext()->OpenMenuUI();
      },
      [](TownMission_UICtrl* popup) {
        // Kept inactive until PreOpenImpl has loaded the atlases and switches it on; otherwise
        // enable would fill the rows before their icons are available.
        popup->GetGameObject().SetActive(false);
        popup->OpenUI();
      });
  return true;
}

void TownMission_UICtrl::initialize() {
  const platform::Ref<TownMission_UICtrl> self(this);
  OnClick(m_closeBtn, self, &TownMission_UICtrl::onClickedClose);
  OnClick(m_rewardAllBtn, self, &TownMission_UICtrl::onClickedRewardAll);
  const auto tab = [self](const platform::Ref<platform::Button>& button, TabType type) {
    if (platform::Button* b = button.Get()) b->OnClick().AddListener([self, type] {
        if (TownMission_UICtrl* p = Live(self)) p->onClickedTab(type);
      });
  };
  tab(m_dailyTabBtn, TabType::Daily);
  tab(m_weekTabBtn, TabType::Week);
  tab(m_achievementTabBtn, TabType::Achievement);
  // Hands each tab its parent before enable calls changeTab, because a tab without one stays
  // empty.
  for (const TabType t : {TabType::Daily, TabType::Week, TabType::Achievement}) {
    if (TownMissionTab_UICtrl* content = TabUI(t)) content->Init(this);
  }
}

TownMissionTab_UICtrl* TownMission_UICtrl::TabUI(TabType tab) const {
  switch (tab) {
    case TabType::Daily:
      return Live(m_dailyUI);
    case TabType::Week:
      return Live(m_weekUI);
    case TabType::Achievement:
      return Live(m_achievUI);
  }
  return nullptr;
}

void TownMission_UICtrl::enable() {
  // The old day's counts must not stay on screen across the day change.
  const platform::Ref<TownMission_UICtrl> self(this);
  m_dateListener = CTownEvents::OnPreChangeDate().Add([self] {
    if (TownMission_UICtrl* popup = Live(self)) popup->CloseUI();
  });
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  // Each opening starts on the daily tab, whichever was shown last. changeTab has to follow, as it
  // is what activates the tab's content.
  m_tab = TabType::Daily;
  changeTab();
  SetAllMissionRewardRedDot();
}

void TownMission_UICtrl::disable() {
  if (m_dateListener != 0) CTownEvents::OnPreChangeDate().Remove(m_dateListener);
  m_dateListener = 0;
}

void TownMission_UICtrl::changeTab() {
  SetActive(m_dailyActiveBG, m_tab == TabType::Daily);
  SetActive(m_dailyInactiveBG, m_tab != TabType::Daily);
  SetActive(m_weekActiveBG, m_tab == TabType::Week);
  SetActive(m_weekInactiveBG, m_tab != TabType::Week);
  SetActive(m_achievementActiveBG, m_tab == TabType::Achievement);
  SetActive(m_achievementInactiveBG, m_tab != TabType::Achievement);
  // Switching the content objects runs the tabs' own enable and disable, which move the
  // subscriptions and refill the list.
  for (const TabType t : {TabType::Daily, TabType::Week, TabType::Achievement}) {
    if (TownMissionTab_UICtrl* content = TabUI(t)) content->SetActiveUI(m_tab == t);
  }
}

void TownMission_UICtrl::onClickedTab(TabType tab) {
  // A click on the tab already shown must not rebuild its list.
  if (tab == m_tab) return;
  m_tab = tab;
  changeTab();
}

void TownMission_UICtrl::onClickedRewardAll() {
  // Calls a copy, so a listener that changes OnRewardAll while running does not disturb this call.
  const VoidDelegate<> listeners = OnRewardAll;
  if (listeners) listeners();
}

void TownMission_UICtrl::SetActiveRewardUI(bool isActive) {
  m_rewardAllActive = isActive;
  if (platform::Button* all = Live(m_rewardAllBtn)) all->SetInteractable(isActive);
  SetActive(m_rewardAllActiveBG, isActive);
  SetActive(m_rewardAllInactiveBG, !isActive);
}

void TownMission_UICtrl::SetDailyMissionRewardRedDot() {
  SetActive(m_dailyMissionRedDot, CPomeloAllMissionAnalyzer::CheckDailyMissionDetectorsGoal());
}
void TownMission_UICtrl::SetWeekMissionRewardRedDot() {
  SetActive(m_weekMissionRedDot, CPomeloAllMissionAnalyzer::CheckWeekMissionDetectorsGoal());
}
void TownMission_UICtrl::SetAchievementMissionRewardRedDot() {
  SetActive(m_achievementMissionRedDot, CPomeloAllMissionAnalyzer::CheckAchievementMissionDetectorsGoal());
}
void TownMission_UICtrl::SetAllMissionRewardRedDot() {
  SetDailyMissionRewardRedDot();
  SetWeekMissionRewardRedDot();
  SetAchievementMissionRewardRedDot();
}
// EventDaily matches none of the three, since this popup has no tab or dot for it.
void TownMission_UICtrl::SetRedDot(PomeloMissionKind kind) {
  if (kind == PomeloMissionKind::Daily) SetDailyMissionRewardRedDot();
  if (kind == PomeloMissionKind::Week) SetWeekMissionRewardRedDot();
  if (kind == PomeloMissionKind::Achievement) SetAchievementMissionRewardRedDot();
}

const platform::SpriteAtlas* TownMission_UICtrl::PointAtlas() { return s_atlases.Point(); }

const platform::SpriteAtlas* TownMission_UICtrl::ItemAtlas(const std::string& address) {
  return s_atlases.Item(address);
}

std::size_t TownMission_UICtrl::ItemAtlasCount() { return s_atlases.ItemCount(); }

// Input stays locked while the atlases load, so nothing can be pressed before the popup is
// visible. SetActive comes last because it triggers enable, whose rows look their icons up at
// once.
Routine TownMission_UICtrl::PreOpenImpl() {
  LockInput();
  const std::shared_ptr<IAsyncChain> chain = s_atlases.TakeAll();
  co_yield std::static_pointer_cast<IOpalAsync>(chain);
  UnlockInput();
  GetGameObject().SetActive(true);
}

Routine TownMission_UICtrl::OpenImpl() {
  return PomeloInformationUI::PlayThenGuide(Live(m_openPD), PomeloInformationType::Mission, true);
}
Routine TownMission_UICtrl::CloseImpl() {
  return PomeloInformationUI::PlayThenGuide(Live(m_closePD), PomeloInformationType::Mission, false);
}

// The atlases go back only after closing has finished, as the rows still show their sprites during
// the closing animation.
void TownMission_UICtrl::PostCloseImpl() {
  PomeloPopupUIOpalComponent::PostCloseImpl();
  releaseAtlases();
}

void TownMission_UICtrl::releaseAtlases() {
  s_atlases.Release();
}

void RegisterMissionPopupTypes() {
  platform::ComponentRegistry::Register<TownMission_UICtrl>("TownMission_UICtrl");
  platform::ComponentRegistry::Register<TownDaily_UICtrl>("TownDaily_UICtrl");
  platform::ComponentRegistry::Register<TownWeek_UICtrl>("TownWeek_UICtrl");
  platform::ComponentRegistry::Register<TownAchievement_UICtrl>("TownAchievement_UICtrl");
  platform::ComponentRegistry::Register<MissionScrollControl>("MissionScrollControl");
  platform::ComponentRegistry::Register<MissionScrollPieceCtrl>("MissionScrollPieceCtrl");
  platform::ComponentRegistry::Register<MissionPieceIcon_UICtrl>("MissionPieceIcon_UICtrl");
}
