/*
 * Counts matches and broken bricks, shows pooled popups and queued banners for them, and drops
 * each count once the board has been stable for a delay. A match or break with no task pending
 * clears its deadline and queues a stabilizer task that sets a new one, which Run then compares
 * with the game clock. Init comes before Setup, as the popups made there take the owner as their
 * parent, and nothing is counted until Setup activates the control in the BASIC view.
 */
#include "match/logic/match_combo_control.h"

#include <algorithm>
#include <array>

#include "framework/app/spawn/opal_auto_core.h"
#include "match/logic/match_config.h"
#include "match/logic/pomelo_logic.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"

// ---- popups and banners ---------------------------------------------------------------------

void MatchMatchingCombo_UICtrl::SetData(int count, const glm::vec3& position,
                                        VoidDelegate<MatchMatchingCombo_UICtrl*> release) {
  m_count = count;
  // The count itself is kept uncapped: a twelfth match shows match/combo_9 while Count() gives 12.
  m_spriteName = "match/combo_" + std::to_string(std::clamp(count, 1, 9));
  m_release = std::move(release);
  GetGameObject().SetWorldPosition(position);
  GetGameObject().SetActive(true);
  if (MatchSprite* sprite = m_countSprite.Get()) sprite->SetSprite(m_spriteName);
  // A routine left from an earlier use would give the popup back before its new time is up.
  platform::StopRoutine(m_playCO);
  m_playCO = platform::StartRoutine(*this, co_play());
}

platform::Routine MatchMatchingCombo_UICtrl::co_play() {
  co_yield platform::WaitForSeconds{m_length};
  if (m_release) m_release(this);
}

void MatchBreakCombo_UICtrl::SetData(CMatchComboControl* ctrl) {
  m_ctrl = ctrl;
  GetGameObject().SetActive(false);
}

void MatchBreakCombo_UICtrl::Play() {
  ++m_plays;
  GetGameObject().SetActive(true);
  // A replay starts the full length again, and the run cut short never reports its end to the
  // control.
  platform::StopRoutine(m_playCO);
  m_playCO = platform::StartRoutine(*this, co_play());
}

platform::Routine MatchBreakCombo_UICtrl::co_play() {
  co_yield platform::WaitForSeconds{m_length};
  // Switched off before the control is told, because the next queued banner may be this same one,
  // and its Play switches it on again.
  GetGameObject().SetActive(false);
  if (m_ctrl != nullptr) m_ctrl->OnStoppedBreakCombo();
}

// ---- the control ----------------------------------------------------------------------------

CMatchComboControl::CMatchComboControl() {
  // Made once: a delegate made per popup would allocate in every match.
  std::weak_ptr<int> alive = m_alive;
  // The weak pointer expires with the control, so a popup that ends later does not call into a
  // destroyed object.
  m_releasePopup = [this, alive](MatchMatchingCombo_UICtrl* popup) {
    if (!alive.expired()) ReleaseMatchingCombo(popup);
  };
  // Room for every threshold twice over, since a new burst can reach them again while banners of
  // the last one still wait.
  m_breakQueue.reserve(2 * kBreakComboCount);
}

template <void (CMatchComboControl::*Handler)()>
std::function<void()> CMatchComboControl::whenStable() {
  // A capture of one pointer fits in the task's own storage, so queueing it
  // allocates nothing; the handler runs only while this control is still the
  // logic's.
  return [self = this] {
    if (PomeloLogic::ComboCTRL() == self) (self->*Handler)();
  };
}

void CMatchComboControl::Init(platform::GameObject* owner) { m_owner = owner; }

void CMatchComboControl::Setup() {
  m_isAvailable = MatchGame::ViewType() == MatchViewType::BASIC;
  if (!m_isAvailable) return;
  m_activate = true;
  // The popups of a cascade's matches shown at once are made here, not in
  // the frames of its first turns.
  constexpr int kReadyPopups = 4;
  std::array<MatchMatchingCombo_UICtrl*, kReadyPopups> ready{};
  // All popups are taken before any is given back; releasing each at once would hand out the same
  // one again. On a later Setup the counter has already reached four, so the entries stay null and
  // the release skips them.
  for (auto& popup : ready) popup = m_popupsMade < kReadyPopups ? assignPopup() : nullptr;
  for (MatchMatchingCombo_UICtrl* popup : ready) ReleaseMatchingCombo(popup);
  m_matchingResetDelay = MatchGame::MatchingComboResetDelay;
  m_breakResetDelay = MatchGame::BreakComboResetDelay;
  m_breakList = MatchGame::BreakComboList;
  m_maxComboGauge = MatchGame::MaxComboGauge;
  MatchConfig* config = MatchGame::CFG();
  platform::World& world = *platform::World::Current();
  for (int k = 0; k < kBreakComboCount; ++k) {
    MatchBreakCombo_UICtrl* banner = nullptr;
    if (config != nullptr && k < static_cast<int>(config->BreakComboEffectUI.size())) {
      if (platform::GameObject* prefab = config->BreakComboEffectUI[static_cast<std::size_t>(k)].Get()) {
        if (auto* source = prefab->GetComponent<MatchBreakCombo_UICtrl>()) {
          banner = COpalAutoCore::Inst().InstantiateT<MatchBreakCombo_UICtrl>(source);
        }
      }
    }
    // Without a usable template a bare banner stands in. It draws nothing of its own but still
    // runs its length and reports its end, which is what moves the banner queue on.
    if (banner == nullptr) {
      banner = &world.AddComponent<MatchBreakCombo_UICtrl>(world.CreateObject("BreakCombo" + std::to_string(k)));
    }
    banner->SetData(this);
    m_breakList[static_cast<std::size_t>(k)].ComboUI = banner;
  }
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    std::weak_ptr<int> alive = m_alive;
    // The mode may keep this listener longer than the control lives, so it checks the weak pointer
    // before touching the control.
    mode->AddTurnListener([this, alive] {
      if (!alive.expired()) onTurn();
    });
  }
}

MatchMatchingCombo_UICtrl* CMatchComboControl::assignPopup() {
  // A pooled popup may have been destroyed in the meantime; its empty reference is dropped and the
  // next one tried.
  while (!m_matchingUIPool.empty()) {
    MatchMatchingCombo_UICtrl* popup = m_matchingUIPool.back().Get();
    m_matchingUIPool.pop_back();
    if (popup != nullptr) return popup;
  }
  ++m_popupsMade;
  // Room for every popup made, so giving them back never grows the pool.
  m_matchingUIPool.reserve(static_cast<std::size_t>(m_popupsMade));
  MatchConfig* config = MatchGame::CFG();
  if (config != nullptr) {
    if (platform::GameObject* prefab = config->MatchingComboEffectUI.Get()) {
      if (auto* source = prefab->GetComponent<MatchMatchingCombo_UICtrl>()) {
        MatchMatchingCombo_UICtrl* copy = COpalAutoCore::Inst().InstantiateT<MatchMatchingCombo_UICtrl>(source);
        if (copy != nullptr && m_owner) platform::World::Current()->SetParent(copy->GetGameObject(), m_owner.Get());
        if (copy != nullptr) return copy;
      }
    }
  }
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = world.CreateObject("MatchingCombo");
  if (m_owner) world.SetParent(object, m_owner.Get());
  return &world.AddComponent<MatchMatchingCombo_UICtrl>(object);
}

void CMatchComboControl::ReleaseMatchingCombo(MatchMatchingCombo_UICtrl* popup) {
  if (popup == nullptr) return;
  popup->GetGameObject().SetActive(false);
  m_matchingUIPool.emplace_back(popup);
}

void CMatchComboControl::AddMatchingCombo(const glm::vec3& position) {
  if (!m_activate) return;
  ++m_matching;
  assignPopup()->SetData(m_matching, position, m_releasePopup);
  if (m_pendingMatching) return;
  // Zero means no deadline. Three matches of one cascade show 1, 2 and 3 but queue one task. If
  // the board settles at 10.0 with a delay of 0.5, the count ends at 10.5; a match at 10.3 shows 4
  // and cancels that deadline until the board settles again.
  m_matchingResetTime = 0.0f;
  m_pendingMatching = true;
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, whenStable<&CMatchComboControl::onStabilized_Matching>());
}

void CMatchComboControl::onStabilized_Matching() {
  m_pendingMatching = false;
  m_matchingResetTime = static_cast<float>(platform::Time::GameTime()) + m_matchingResetDelay;
}

// A turn drops the matching count at once, without waiting for the delay. The break count is left
// to its own deadline.
void CMatchComboControl::onTurn() {
  m_matching = 0;
  m_matchingResetTime = 0.0f;
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, whenStable<&CMatchComboControl::onStabilized_Matching>());
}

void CMatchComboControl::playBanner(int index) {
  if (MatchBreakCombo_UICtrl* banner = m_breakList[static_cast<std::size_t>(index)].ComboUI.Get()) banner->Play();
}

void CMatchComboControl::AddBreakCombo() {
  if (!m_activate) return;
  ++m_break;
  // The scan starts at the last threshold reached, so targets have to rise along the list. The
  // count grows by one and each target is met exactly: with targets 10 and 20, the tenth break
  // gives index 0, the next nine give nothing and the twentieth gives 1.
  for (int k = m_breakIdx; k < kBreakComboCount; ++k) {
    if (m_breakList[static_cast<std::size_t>(k)].Target != m_break) continue;
    m_breakIdx = k;
    // The queue's front is the banner now playing, so only an empty queue lets this one start at
    // once. The test must come before the push.
    if (m_breakQueue.empty()) playBanner(k);
    m_breakQueue.push_back(k);
    if (IMatchMode* mode = __LOGIC_::Mode()) mode->InvokeBreakCombo(k);
    break;
  }
  if (m_pendingBreak) return;
  m_breakResetTime = 0.0f;
  m_pendingBreak = true;
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, whenStable<&CMatchComboControl::onStabilized_Break>());
}

void CMatchComboControl::onStabilized_Break() {
  m_pendingBreak = false;
  m_breakResetTime = static_cast<float>(platform::Time::GameTime()) + m_breakResetDelay;
}

void CMatchComboControl::OnStoppedBreakCombo() {
  if (!m_activate || m_breakQueue.empty()) return;
  // The entry of the banner that just ended is still at the front; it stayed there so that combos
  // reached meanwhile would wait.
  m_breakQueue.erase(m_breakQueue.begin());
  if (m_breakQueue.empty()) return;
  // A combo that waited for its banner is told to the mode again as the
  // banner starts, so the assistant reacts with the banner as well as when
  // the combo was reached.
  const int next = m_breakQueue.front();
  playBanner(next);
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->InvokeBreakCombo(next);
}

void CMatchComboControl::Run() {
  if (!m_activate) return;
  const float now = static_cast<float>(platform::Time::GameTime());
  if (m_matchingResetTime > 0.0f && now >= m_matchingResetTime) {
    m_matching = 0;
    m_matchingResetTime = 0.0f;
  }
  if (m_breakResetTime > 0.0f && now >= m_breakResetTime) {
    m_break = 0;
    // The index goes back with the count; otherwise the next burst would skip the thresholds below
    // the last one reached.
    m_breakIdx = 0;
    m_breakResetTime = 0.0f;
  }
}

// Clearing the flag also makes a banner still playing end quietly, as OnStoppedBreakCombo then
// returns before it starts another.
void CMatchComboControl::Stop() {
  m_activate = false;
  m_breakQueue.clear();
}

void CMatchComboControl::AddOnChangedComboGauge(const VoidDelegate<float, std::uint32_t>& listener) {
  if (!m_activate) return;
  m_onChangedComboGauge += listener;
}

void CMatchComboControl::RemoveOnChangedComboGauge(const VoidDelegate<float, std::uint32_t>& listener) {
  m_onChangedComboGauge -= listener;
}
