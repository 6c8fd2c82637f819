#pragma once
// A district's population of story characters: which kinds may walk in it
// (its cast, narrowed by the player's progress), the first of them placed
// when the district is set up, and a new one let in through a gate a few
// seconds after one has left, up to the district's most. The favour-
// mission character waits in the Market only, at its own spot.
#include <cstdint>

#include "framework/foundation/delegates.h"
#include "framework/foundation/rand_pick.h"
#include "platform/routine/routine.h"
#include "town/npc/travel_agency.h"

class NPCTourControl : public OpalComponent, public ITourControl {
 public:
  std::int32_t m_maxPopulation = 5;
  std::int32_t m_pouplationWaitSec = 3;
  std::uint32_t m_npcs = 0;
  bool m_startPlaceNPC = false;
  std::int32_t m_startPopulation = 5;
  FIELDS(m_maxPopulation, m_pouplationWaitSec, m_npcs, m_startPlaceNPC, m_startPopulation)

  // The kinds a district's stage gate takes out of its cast.
  static std::uint32_t StageGateMask(TownDistrictID district, std::int32_t matchStage);

  bool IsTouring() const override { return m_isTouring; }
  void StartTour() override;
  void StopTour() override;
  int Population() const { return m_population; }
  int RemainCount() const { return m_remainNpcs.Length(); }
  bool IsToppingUp() const { return !m_populationCo.IsDone(); }

 protected:
  void initialize() override;
  void setup() override;
  virtual TownDistrictID District() const = 0;
  // The district's own placement before the cast walks in.
  virtual void placeOwn() {}
  void setupPlaceNpcs();
  void onVanishedNPC(TownNpc* npc);
  void follow(TownNpc& npc);

  CRandPocket<NPCKind> m_remainNpcs;
  platform::RoutineHandle m_populationCo;
  int m_population = 0;
  bool m_isTouring = false;

 private:
  platform::Routine co_controlPopulation();
};

class SorvelFrontYardTourControl final : public NPCTourControl {
 protected:
  TownDistrictID District() const override { return TownDistrictID::SorvelFrontYard; }
};
class SorvelTourControl final : public NPCTourControl {
 public:
  // One character already holds the shop window's station.
  static inline bool __UsingWindow = false;

 protected:
  void initialize() override {
    __UsingWindow = false;
    NPCTourControl::initialize();
  }
  TownDistrictID District() const override { return TownDistrictID::Sorvel; }
};
class SchoolTourControl final : public NPCTourControl {
 protected:
  TownDistrictID District() const override { return TownDistrictID::School; }
};
// The favour-mission character is placed at MK_FM and waits there. Once
// the district is up in the town's main action its introduction plays
// (when the weekly play is due), then the Market's tutorial; a new favour
// character walks to the spot while the old one walks out.
class MarketTourControl final : public NPCTourControl {
 public:
  bool IsFollowingFavorChanges() const { return m_following; }

 protected:
  void setup() override;
  void disable() override;
  TownDistrictID District() const override { return TownDistrictID::Market; }
  void placeOwn() override;

 private:
  void onChangedNPC(NPCKind old, NPCKind cur);
  VoidDelegate<NPCKind, NPCKind> m_onChangedNPC;
  bool m_following = false;
};
