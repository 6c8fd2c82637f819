#pragma once
// A district's population of story characters: which kinds may walk in it
// (its cast, narrowed by the player's progress), the first of them placed
// when the district is set up, and a new one let in through a gate a few
// seconds after one has left, up to the district's most. The favour-
// mission character waits in the Market only, at its own spot. Each
// district's control also runs what entering the district starts once its
// scene job is done: the district's tutorial and the mail pull.
#include <cstdint>

#include "framework/foundation/delegates.h"
#include "framework/foundation/rand_pick.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "town/npc/travel_agency.h"
#include "town/world/town_contracts.h"
#include "town/world/town_furniture_area.h"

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
  // The favour character and the district's stage gate leave the cast.
  void narrowCast();
  // The district's own placement before the cast walks in.
  virtual void placeOwn() {}
  void setupPlaceNpcs();
  void onVanishedNPC(TownNpc* npc);
  void follow(TownNpc& npc);

  CRandPocket<NPCKind> m_remainNpcs{platform::RandomKind::Looks};
  // Made once: every character followed shares it.
  VoidDelegate<TownNpc*> m_follower;
  platform::RoutineHandle m_populationCo;
  int m_population = 0;
  bool m_isTouring = false;

 private:
  platform::Routine co_controlPopulation();
};

// In the town's main action, entering the front yard pulls the mail.
class SorvelFrontYardTourControl final : public NPCTourControl {
 protected:
  void setup() override;
  TownDistrictID District() const override { return TownDistrictID::SorvelFrontYard; }
};

// Up to three of the cast sit at the interior's furniture that asks for
// them before the rest walk in; the interior's tutorial and the mail pull
// follow the district's scene job, and two tutorial steps end with a one-
// time guide.
class SorvelTourControl final : public NPCTourControl, public ITownTutorialListener {
 public:
  // One character already holds the shop window's station.
  static inline bool __UsingWindow = false;

  platform::Ref<TownIndoorFurnitureAreaMgr> m_furnitureAreaMgr;
  FIELDS(m_maxPopulation, m_pouplationWaitSec, m_npcs, m_startPlaceNPC, m_startPopulation, m_furnitureAreaMgr)

  bool IsPlacing() const { return !m_placeNpcsCo.IsDone(); }

  void OnPrePlay(std::int32_t) override {}
  void OnPlay(std::int32_t) override {}
  void OnClose(std::int32_t id) override;

 protected:
  void initialize() override {
    __UsingWindow = false;
    NPCTourControl::initialize();
  }
  void setup() override;
  void enable() override;
  void disable() override;
  TownDistrictID District() const override { return TownDistrictID::Sorvel; }

 private:
  platform::Routine co_placeNpcs();
  // Seats up to `count` of the cast at the interactive areas, visited in
  // random order.
  void placeInteractors(TownIndoorFurnitureAreaMgr& areas, int count);
  platform::RoutineHandle m_placeNpcsCo;
  bool m_listening = false;
};

// After the School's tutorial the entry pulls the mail and, for a club
// member, hands out a finished club event's reward; each date change while
// the district is up looks for that reward again. Both hold the input, the
// main action and the town news while they run.
class SchoolTourControl final : public NPCTourControl {
 public:
  bool IsFollowingDateChanges() const { return m_following; }
  bool IsEntering() const { return !m_entryCo.IsDone(); }
  bool IsChangingDate() const { return !m_postChangeDateCo.IsDone(); }

 protected:
  void setup() override;
  void disable() override;
  TownDistrictID District() const override { return TownDistrictID::School; }

 private:
  platform::Routine co_entryProcess();
  platform::Routine co_postChangeDate();
  platform::Routine co_clubEventReward();
  VoidDelegate<> m_onPostChangeDate;
  platform::RoutineHandle m_entryCo;
  platform::RoutineHandle m_postChangeDateCo;
  bool m_following = false;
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
