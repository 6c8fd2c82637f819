/*
 * Keeps a pocket of witch kinds that are not in town and a count of those that are. Placing a
 * witch pops a kind and raises the count; her vanish listener pushes the kind back, lowers the
 * count and may start the top-up routine. The tour flag decides whether that routine may start,
 * and its handle keeps a second one from running beside it.
 */
#include "town/npc/witch_tour_control.h"

#include <memory>
#include <vector>

#include "framework/app/scene/opal_scene_sys.h"
#include "game/shell/pomelo_game.h"
#include "platform/core/random.h"
#include "platform/routine/scheduler.h"
#include "town/world/town_news.h"

void WitchTourControl::initialize() {
  for (platform::Component* c : GetGameObject().Components()) {
    if (auto* binder = dynamic_cast<ITouristInfomationCenterBinder*>(c)) {
      binder->RegisterWitchTourControl(*this);
      break;
    }
  }
}

// The set-up placement neither looks at the day's count nor announces.
void WitchTourControl::setup() {
  for (int k = 0; k < kNPCKindCount; ++k) {
    // Bit k of the mask stands for kind k, so a mask of 5 puts kinds 0 and 2 in the pocket.
    if ((m_witchs & (1u << k)) != 0) m_remainWitchs.Push(static_cast<NPCKind>(k));
  }
  if (m_maxPopulation > 0 && TownNPCManager::IsExist()) {
    TownNPCManager::Inst()->WarmPool(m_witchs, true);
    std::vector<platform::Routine> room;
    room.push_back(co_controlPopulation());
    TownNPCManager::Inst()->MakeRoutineRoom(std::move(room));
  }
  if (!m_startPlaceWitch || !m_remainWitchs.IsRemaining() || m_maxPopulation <= 0) return;
  m_population = 0;
  // A most of 5 gives 3 to 5 witches, and a most of 1 gives exactly 1.
  const int count = platform::Random::Looks().Range(m_maxPopulation / 2 + 1, m_maxPopulation + 1);
  TouristInfomationCenter* centre = TouristInfomationCenter::Current();
  for (int i = 0; i < count && m_remainWitchs.IsRemaining() && centre != nullptr; ++i) {
    TownNpc* witch = centre->PlaceTourist(m_remainWitchs.Pop());
    if (witch == nullptr) continue;
    follow(*witch);
    ++m_population;
  }
  // The flag is set without starting the routine. StartTour then returns at once, and the first
  // top-up comes from onVanishedWitch.
  m_isTouring = true;
}

void WitchTourControl::follow(TownNpc& witch) {
  if (!m_follower) {
    // The listener holds a reference it checks on each call, so a witch who outlasts this control
    // reports to nobody.
    const platform::Ref<WitchTourControl> self(this);
    m_follower = VoidDelegate<TownNpc*>([self](TownNpc* w) {
      if (WitchTourControl* c = self.Get()) c->onVanishedWitch(w);
    });
  }
  witch.AddVanishListener(m_follower);
}

void WitchTourControl::onVanishedWitch(TownNpc* witch) {
  --m_population;
  if (witch != nullptr) {
    // The kind goes back and the count drops before the routine starts, because its loop needs a
    // kind left and a free place. With 5 of 5 in town it would otherwise end at once.
    m_remainWitchs.Push(witch->Kind());
    if (witch->IsGoalIN() && TownNewsManager::IsExist()) {
      TownNewsManager::Ext()->AddIssue(std::make_shared<CTownIssueWitch>(witch->Kind(), false));
    }
  }
  if (m_isTouring && m_populationCo.IsDone()) m_populationCo = platform::StartRoutine(*this, co_controlPopulation());
}

void WitchTourControl::StartTour() {
  if (m_isTouring) return;
  m_isTouring = true;
  if (m_populationCo.IsDone()) m_populationCo = platform::StartRoutine(*this, co_controlPopulation());
}

void WitchTourControl::StopTour() {
  if (!m_isTouring) return;
  m_isTouring = false;
  // Witches already in town stay and are still counted when they vanish, but with the flag down no
  // new routine follows.
  platform::StopRoutine(m_populationCo);
  m_populationCo = {};
}

platform::Routine WitchTourControl::co_controlPopulation() {
  while (PomeloGame::MyUserInfo().RemainWitchCount > 0 && m_remainWitchs.IsRemaining() &&
         m_population < m_maxPopulation) {
    co_yield platform::WaitForSeconds{3.0f};
    co_yield platform::WaitUntil{[] { return !OpalSceneSYS::IsLoading(); }};
    // One pass in five goes on, so a new witch takes about 15 s on average, plus any loading time.
    if (platform::Random::Looks().Range(0, 5) != 0) continue;
    // The centre and the pocket are looked at after the waits, since either may have changed
    // meanwhile.
    TouristInfomationCenter* centre = TouristInfomationCenter::Current();
    if (centre == nullptr || !m_remainWitchs.IsRemaining()) break;
    TownNpc* witch = centre->PlaceTourist(m_remainWitchs.Pop());
    if (witch == nullptr) break;
    follow(*witch);
    ++m_population;
    if (TownNewsManager::IsExist()) TownNewsManager::Ext()->AddIssue(std::make_shared<CTownIssueWitch>(witch->Kind(), true));
  }
  m_populationCo = {};
}
