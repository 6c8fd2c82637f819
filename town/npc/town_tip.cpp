/*
 * Shows the town's hints. TownTipManager takes turns between two lists of tips, moving on by a
 * quiet-time timer or a touch, while TownTipWitch collects condition bits and shows its single tip
 * when they are complete. Both do nothing until InitTip hooks them to touch input and town state,
 * and onDestroy takes the hooks off again. Leaving the town's main action hides the tips of both.
 */
#include "town/npc/town_tip.h"

#include "game/shell/pomelo_game.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "town/world/town_manager.h"
#include "town/npc/witch_world_timer.h"
#include "town/world/town_touch.h"

// Holds while the user still has a stage ahead; at the last stage the tip no longer applies.
bool CTownTipMatchStage::Condition() const {
  return PomeloGame::MyUserInfo().MatchStage < PomeloGame::MaxStageIndex();
}

void TownTipManager::initialize() { m_schedulerSecond.push_back(std::make_unique<CTownTipMatchStage>()); }

void TownTipManager::setup() { hideAll(); }

void TownTipManager::onDestroy() {
  // The listeners exist only once InitTip has run. They are kept as members because taking one off
  // needs the same delegate that was added.
  if (!m_initialised || !TownManager::IsExist()) return;
  TownManager& town = *TownManager::Inst();
  if (TownTouchInput* input = town.TouchInput()) {
    ITwoFingerInput& r = input->Recogniser();
    r.SetOnBeginTouch(r.OnBeginTouch() - m_touch);
  }
  town.RemoveOnChangedState(m_stateListener);
}

void TownTipManager::InitTip() {
  // Returns before m_initialised is set, so a call made without a town can be repeated later with
  // full effect.
  if (!TownManager::IsExist()) return;
  TownManager& town = *TownManager::Inst();
  if (!m_initialised) {
    m_initialised = true;
    const platform::Ref<TownTipManager> self(this);
    m_touch = [self](TouchPos p) {
      if (TownTipManager* m = self.Get()) m->onInput(p);
    };
    m_stateListener = [self](TownStateWord flags) {
      if (TownTipManager* m = self.Get()) m->onChangedTownState(flags);
    };
    if (TownTouchInput* input = town.TouchInput()) {
      ITwoFingerInput& r = input->Recogniser();
      r.SetOnBeginTouch(r.OnBeginTouch() + m_touch);
    }
    town.AddOnChangedState(m_stateListener);
  }
  // The state listener hears only later changes, so a town already in its main action is picked up
  // here.
  if (town.IsMainAction()) procSchedulerFirst();
}

void TownTipManager::show(int index, bool on) {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. A tip with no matching entry in TipUIs simply shows nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= TipUIs.size()) return;
  if (platform::GameObject* o = TipUIs[static_cast<std::size_t>(index)].Get()) {
    platform::World::Current()->SetActive(*o, on);
  }
}

void TownTipManager::hideAll() {
  for (int i = 0; i < static_cast<int>(TipUIs.size()); ++i) show(i, false);
}

void TownTipManager::startTimer(void (TownTipManager::*step)()) {
  platform::StopRoutine(m_timerCO);
  m_timerCO = platform::StartRoutine(*this, co_timer(step));
}

// Despite its name, m_elapsedTime is the moment the timer ends, and onInput moves it back. If
// TimerSecond were 10, a timer begun at 100 would end at 110, but a touch at 105 makes that 115.
// The clock is read once a second, so the step can come up to about a second late.
platform::Routine TownTipManager::co_timer(void (TownTipManager::*step)()) {
  m_elapsedTime = platform::Time::GameTime() + TimerSecond;
  do {
    co_yield platform::WaitForSeconds{1.0f};
  } while (m_elapsedTime > platform::Time::GameTime());
  // Cleared before the step runs, because the step may call startTimer, which would otherwise stop
  // the very routine it is called from.
  m_timerCO = {};
  (this->*step)();
}

// The first tip in list order whose condition holds is shown, and the timer ends it. If none
// holds, the layer is marked as used up and the second layer follows after a quiet spell; with
// both used up, no timer starts.
void TownTipManager::procSchedulerFirst() {
  for (const auto& tip : m_schedulerFirst) {
    if (!tip->Condition()) continue;
    m_firstIdx = static_cast<int>(tip->GetTip());
    show(m_firstIdx, true);
    startTimer(&TownTipManager::stoppedFirst);
    return;
  }
  m_lockBits |= TipSchedulerLayerFlag::FIRST;
  if ((m_lockBits & TipSchedulerLayerFlag::SECOND) == 0) startTimer(&TownTipManager::procSchedulerSecond);
}

void TownTipManager::stoppedFirst() {
  // With the second layer used up there is nothing to change to, so the first tip stays on screen.
  if ((m_lockBits & TipSchedulerLayerFlag::SECOND) != 0) return;
  show(m_firstIdx, false);
  procSchedulerSecond();
}

void TownTipManager::procSchedulerSecond() {
  for (const auto& tip : m_schedulerSecond) {
    if (!tip->Condition()) continue;
    m_secondIdx = static_cast<int>(tip->GetTip());
    show(m_secondIdx, true);
    // Tips of this layer have no timer: they stay until a touch reaches stoppedSecond through
    // m_onInput.
    m_onInput = &TownTipManager::stoppedSecond;
    return;
  }
  m_lockBits |= TipSchedulerLayerFlag::SECOND;
  if ((m_lockBits & TipSchedulerLayerFlag::FIRST) == 0) procSchedulerFirst();
}

void TownTipManager::stoppedSecond() {
  // Cleared first, so one touch ends the tip once and the steps below are free to set a new
  // handler.
  m_onInput = nullptr;
  show(m_secondIdx, false);
  if ((m_lockBits & TipSchedulerLayerFlag::FIRST) == 0) {
    procSchedulerFirst();
  } else {
    startTimer(&TownTipManager::procSchedulerSecond);
  }
}

void TownTipManager::onInput(TouchPos) {
  // Touching the town counts as activity and puts off the next step by the full time. This comes
  // before the handler, which may start a timer of its own.
  if (!m_timerCO.IsDone()) m_elapsedTime = platform::Time::GameTime() + TimerSecond;
  if (m_onInput != nullptr) (this->*m_onInput)();
}

void TownTipManager::onChangedTownState(TownStateWord flags) {
  if (TownStateFlagHelper::IsMainAction(flags)) {
    procSchedulerFirst();
    return;
  }
  hideAll();
  platform::StopRoutine(m_timerCO);
  m_timerCO = {};
  m_onInput = nullptr;
}

// ---- the witch tip -------------------------------------------------------------------------

void TownTipWitch::setup() { show(false); }

void TownTipWitch::onDestroy() {
  if (m_initialised && TownManager::IsExist()) {
    TownManager& town = *TownManager::Inst();
    if (TownTouchInput* input = town.TouchInput()) {
      ITwoFingerInput& r = input->Recogniser();
      r.SetOnBeginTouch(r.OnBeginTouch() - m_touch);
    }
    town.RemoveOnChangedState(m_stateListener);
  }
  // Checked apart from the town, as either of the two may already be gone when the tip is
  // destroyed.
  if (TownWitchWorldMgr::IsExist()) {
    TownWitchWorldMgr& witch = *TownWitchWorldMgr::Inst();
    witch.RemoveOnUnlock(m_unlockListener);
    witch.RemoveOnChangedState(m_witchState);
    witch.RemoveOnUpdateRemainTime(m_remainTime);
  }
}

void TownTipWitch::InitTip() {
  if (!TownManager::IsExist()) return;
  TownManager& town = *TownManager::Inst();
  if (!m_initialised) {
    m_initialised = true;
    const platform::Ref<TownTipWitch> self(this);
    m_touch = [self](TouchPos p) {
      if (TownTipWitch* t = self.Get()) t->onInput(p);
    };
    m_stateListener = [self](TownStateWord flags) {
      if (TownTipWitch* t = self.Get()) t->onChangedTownState(flags);
    };
    m_unlockListener = [self] {
      if (TownTipWitch* t = self.Get()) t->onUnlock();
    };
    m_witchState = [self](WitchState state) {
      if (TownTipWitch* t = self.Get()) t->onChangedState(state);
    };
    m_remainTime = [self](int h, int m, int sec) {
      if (TownTipWitch* t = self.Get()) t->onUpdateRemainTime(h, m, sec);
    };
    if (TownTouchInput* input = town.TouchInput()) {
      ITwoFingerInput& r = input->Recogniser();
      r.SetOnBeginTouch(r.OnBeginTouch() + m_touch);
    }
    town.AddOnChangedState(m_stateListener);
    // Only the unlock is listened for at this point; onUnlock adds the state and countdown
    // listeners.
    if (TownWitchWorldMgr::IsExist()) TownWitchWorldMgr::Inst()->AddOnUnlock(m_unlockListener);
  }
  // The countdown tells the unlock on its first frame, which may have
  // passed before the town was handed over.
  if (TownWitchWorldMgr::IsExist() && TownWitchWorldMgr::IsUnlock()) onUnlock();
  if (town.IsMainAction()) meet(TipConditionFlag::MAIN_ACTION);
}

void TownTipWitch::show(bool on) {
  if (platform::GameObject* o = TipUI.Get()) platform::World::Current()->SetActive(*o, on);
}

void TownTipWitch::meet(std::uint32_t flag) {
  m_bits |= flag;
  // This tests for equality, so once ONCE is added the bits no longer match the mask. Leaving the
  // main action and coming back sets its bit again, but the tip does not return within the same
  // opening.
  if (m_bits == TipConditionFlagLayout::SHOW_CONDITION_MASK) {
    m_bits |= TipConditionFlag::ONCE;
    show(true);
  }
}

void TownTipWitch::onUnlock() {
  // Both InitTip and the unlock listener can lead here; m_following keeps the two listeners below
  // from being added twice.
  if (!TownWitchWorldMgr::IsExist() || m_following) return;
  m_following = true;
  TownWitchWorldMgr& witch = *TownWitchWorldMgr::Inst();
  witch.RemoveOnUnlock(m_unlockListener);
  witch.AddOnChangedState(m_witchState);
  witch.AddOnUpdateRemainTime(m_remainTime);
  // An opening told before the tip listened still counts.
  if (TownWitchWorldMgr::IsOpen()) onChangedState(WitchState::OPEN);
}

void TownTipWitch::onChangedState(WitchState state) {
  if (state == WitchState::OPEN) {
    if ((m_bits & TipConditionFlag::WITCH_STATE_OPEN) == 0) meet(TipConditionFlag::WITCH_STATE_OPEN);
    return;
  }
  if (state != WitchState::CLOSE || (m_bits & TipConditionFlag::WITCH_STATE_OPEN) == 0) return;
  // Closing clears ONCE as well, so the next opening can show the tip again. MAIN_ACTION is kept,
  // because it follows the town and not the witch.
  m_bits &= ~(TipConditionFlag::WITCH_STATE_OPEN | TipConditionFlag::IN_TIME);
  if ((m_bits & TipConditionFlag::ONCE) != 0) show(false);
  m_bits &= ~TipConditionFlag::ONCE;
}

void TownTipWitch::onUpdateRemainTime(int hours, int minutes, int) {
  if (hours > 0 || (m_bits & TipConditionFlag::WITCH_STATE_OPEN) == 0 || (m_bits & TipConditionFlag::IN_TIME) != 0 ||
      minutes > TipInTimeMin) {
    return;
  }
  // The hours are told within the day: a day and ten minutes left reads
  // as ten minutes.
  if (TownWitchWorldMgr::IsExist() && TownWitchWorldMgr::Inst()->RemainTime() >= 3600.0f) return;
  meet(TipConditionFlag::IN_TIME);
}

void TownTipWitch::onChangedTownState(TownStateWord flags) {
  // Only a change of the main action counts; other changes in the state word leave the bits alone.
  const bool main = TownStateFlagHelper::IsMainAction(flags);
  const bool was = (m_bits & TipConditionFlag::MAIN_ACTION) != 0;
  if (main && !was) {
    meet(TipConditionFlag::MAIN_ACTION);
  } else if (!main && was) {
    m_bits &= ~TipConditionFlag::MAIN_ACTION;
    if ((m_bits & TipConditionFlag::ONCE) != 0) show(false);
  }
}

void TownTipWitch::onInput(TouchPos) {
  // ONCE stays set after the touch, so the tip is gone until the witch's next opening.
  if ((m_bits & TipConditionFlag::ONCE) != 0) show(false);
}
