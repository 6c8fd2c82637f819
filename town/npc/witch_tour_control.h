#pragma once
// The wandering witches of a district: a random number placed at set-up
// (half the most plus one up to the most), standing where they were put
// until the player finds one; after one has gone, now and then (one pass
// in five, every 3 s) a new one appears while the player may still find
// witches today, announced as news.
#include <cstdint>

#include "framework/foundation/rand_pick.h"
#include "platform/routine/routine.h"
#include "town/npc/travel_agency.h"

class WitchTourControl final : public OpalComponent, public ITourControl {
 public:
  std::int32_t m_maxPopulation = 5;
  std::uint32_t m_witchs = 0;
  bool m_startPlaceWitch = false;
  FIELDS(m_maxPopulation, m_witchs, m_startPlaceWitch)

  bool IsTouring() const override { return m_isTouring; }
  void StartTour() override;
  void StopTour() override;
  int Population() const { return m_population; }
  int RemainCount() const { return m_remainWitchs.Length(); }
  bool IsToppingUp() const { return !m_populationCo.IsDone(); }

 protected:
  void initialize() override;
  void setup() override;

 private:
  void follow(TownNpc& witch);
  void onVanishedWitch(TownNpc* witch);
  platform::Routine co_controlPopulation();

  CRandPocket<NPCKind> m_remainWitchs{platform::RandomKind::Looks};
  // Made once: every witch followed shares it.
  VoidDelegate<TownNpc*> m_follower;
  platform::RoutineHandle m_populationCo;
  int m_population = 0;
  bool m_isTouring = false;
};
