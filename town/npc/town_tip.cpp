#include "town/npc/town_tip.h"

#include "game/shell/pomelo_game.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "town/world/town_manager.h"
#include "town/world/town_touch.h"

bool CTownTipMatchStage::Condition() const {
  return PomeloGame::MyUserInfo().MatchStage < PomeloGame::MaxStageIndex();
}

void TownTipManager::initialize() { m_schedulerSecond.push_back(std::make_unique<CTownTipMatchStage>()); }

void TownTipManager::setup() { hideAll(); }

void TownTipManager::onDestroy() {
  if (!m_initialised || !TownManager::IsExist()) return;
  TownManager& town = *TownManager::Inst();
  if (TownTouchInput* input = town.TouchInput()) {
    ITwoFingerInput& r = input->Recogniser();
    r.SetOnBeginTouch(r.OnBeginTouch() - m_touch);
  }
  town.RemoveOnChangedState(m_stateListener);
}

void TownTipManager::InitTip() {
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
  if (town.IsMainAction()) procSchedulerFirst();
}

void TownTipManager::show(int index, bool on) {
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

platform::Routine TownTipManager::co_timer(void (TownTipManager::*step)()) {
  m_elapsedTime = platform::Time::GameTime() + TimerSecond;
  do {
    co_yield platform::WaitForSeconds{1.0f};
  } while (m_elapsedTime > platform::Time::GameTime());
  m_timerCO = {};
  (this->*step)();
}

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
  if ((m_lockBits & TipSchedulerLayerFlag::SECOND) != 0) return;
  show(m_firstIdx, false);
  procSchedulerSecond();
}

void TownTipManager::procSchedulerSecond() {
  for (const auto& tip : m_schedulerSecond) {
    if (!tip->Condition()) continue;
    m_secondIdx = static_cast<int>(tip->GetTip());
    show(m_secondIdx, true);
    m_onInput = &TownTipManager::stoppedSecond;
    return;
  }
  m_lockBits |= TipSchedulerLayerFlag::SECOND;
  if ((m_lockBits & TipSchedulerLayerFlag::FIRST) == 0) procSchedulerFirst();
}

void TownTipManager::stoppedSecond() {
  m_onInput = nullptr;
  show(m_secondIdx, false);
  if ((m_lockBits & TipSchedulerLayerFlag::FIRST) == 0) {
    procSchedulerFirst();
  } else {
    startTimer(&TownTipManager::procSchedulerSecond);
  }
}

void TownTipManager::onInput(TouchPos) {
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
