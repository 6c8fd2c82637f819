#pragma once
// A district's travel agency (its way-station graph plus the rules for
// the characters travelling in it) and the tourist information centre on
// the same object, through which the population controls place
// characters: a start station and a goal gate drawn from shuffle bags, the
// character made by the NPC manager and spawned by the agency, which then
// hears every station reached, passes it to the character's behaviour,
// lets a character passing its goal gate enter it directly with a set
// chance, and makes it vanish at its goal.
#include <array>
#include <cstdint>

#include "framework/foundation/rand_pick.h"
#include "town/npc/npc_manager.h"
#include "town/npc/way_station.h"
#include "town/world/town_state_flag.h"

class ITourControl {
 public:
  virtual ~ITourControl() = default;
  virtual bool IsTouring() const = 0;
  virtual void StartTour() = 0;
  virtual void StopTour() = 0;
};

class ITownTravelAgency {
 public:
  virtual ~ITownTravelAgency() = default;
  virtual TownDistrictID AgencyID() const = 0;
  virtual int StationCount() const = 0;
  virtual std::uint32_t GateFlags() const = 0;
  virtual std::uint32_t RouteFirst() const = 0;
  virtual std::uint32_t RouteLast() const = 0;
  virtual void Spawn(TownNpc& npc, std::uint32_t origin, const CDistrictInfo& finalGoal) = 0;
  virtual glm::vec3 PickWay(std::uint32_t station) const = 0;
  virtual void Join(TownNpc& npc) = 0;
};

// The agency of one district. The four shipped districts fix their
// numbers and gate shortcut rules; `TravelAgencyDistrict` takes its
// numbers from its fields (scenes and fixtures of other shapes).
class TownTravelAgency : public TownWayStationControl, public ITownTravelAgency {
 public:
  std::int32_t m_gates = 0;
  FIELDS(m_stations, m_maxPopulation, m_gates)

  TownDistrictID ID() const override { return AgencyID(); }
  bool IsMemorize() const override { return false; }
  int StationCount() const override { return Count(); }
  std::uint32_t GateFlags() const override { return static_cast<std::uint32_t>(m_gates); }
  void Spawn(TownNpc& npc, std::uint32_t origin, const CDistrictInfo& finalGoal) override;
  glm::vec3 PickWay(std::uint32_t station) const override { return PickWayPosition(station); }
  void Join(TownNpc& npc) override;
  platform::GameObject* NpcGroup() const { return m_groupOfNPC.Get(); }

 protected:
  void initialize() override;
  virtual const char* GroupName() const = 0;
  // Whether arriving at `to` from `from` while heading for `goal` may
  // enter the goal gate directly.
  virtual bool IsGateShortcut(std::uint32_t from, std::uint32_t to, std::uint32_t goal) const = 0;

 private:
  void onReachedStation(TownNpc& npc, std::uint32_t from, std::uint32_t to, bool tramp);
  void makeReachListeners();

  platform::Ref<platform::GameObject> m_groupOfNPC;
  // The listeners every character spawned here gets, made once: a copy
  // shares its targets, so an arrival makes none.
  VoidDelegate<TownNpc*, std::uint32_t> m_onReachedGoal;
  VoidDelegate<TownNpc*, std::uint32_t, std::uint32_t, bool> m_onReachedStation;
};

class TravelAgencyMarket final : public TownTravelAgency {
 public:
  TownDistrictID AgencyID() const override { return TownDistrictID::Market; }
  std::uint32_t RouteFirst() const override { return 2; }
  std::uint32_t RouteLast() const override { return 7; }

 protected:
  const char* GroupName() const override { return "_npcsInMarket"; }
  bool IsGateShortcut(std::uint32_t from, std::uint32_t to, std::uint32_t goal) const override {
    return (to == 2 && from != 0 && goal == 0) || (to == 7 && from != 1 && goal == 1);
  }
};

class TravelAgencySorvelFrontYard final : public TownTravelAgency {
 public:
  TownDistrictID AgencyID() const override { return TownDistrictID::SorvelFrontYard; }
  std::uint32_t RouteFirst() const override { return 2; }
  std::uint32_t RouteLast() const override { return 13; }

 protected:
  const char* GroupName() const override { return "_npcsInSorvelFrontYard"; }
  bool IsGateShortcut(std::uint32_t from, std::uint32_t to, std::uint32_t goal) const override {
    return to == 2 && from >= 2 && (goal == 0 || goal == 1);
  }
};

class TravelAgencySorvel final : public TownTravelAgency {
 public:
  TownDistrictID AgencyID() const override { return TownDistrictID::Sorvel; }
  std::uint32_t RouteFirst() const override { return 0; }
  std::uint32_t RouteLast() const override { return 17; }

 protected:
  const char* GroupName() const override { return "_npcsInSorvel"; }
  bool IsGateShortcut(std::uint32_t, std::uint32_t, std::uint32_t) const override { return false; }
};

class TravelAgencySchool final : public TownTravelAgency {
 public:
  TownDistrictID AgencyID() const override { return TownDistrictID::School; }
  std::uint32_t RouteFirst() const override { return 3; }
  std::uint32_t RouteLast() const override { return 23; }

 protected:
  const char* GroupName() const override { return "_npcsInSchool"; }
  bool IsGateShortcut(std::uint32_t from, std::uint32_t to, std::uint32_t goal) const override {
    return (to == 17 && from != 0 && goal == 0) || ((to == 3 || to == 12) && from != 2 && goal == 2);
  }
};

// A district of any shape: its number, route range and one shortcut
// station per gate from fields (station 30: no shortcut).
class TravelAgencyDistrict final : public TownTravelAgency {
 public:
  TownDistrictID m_district = TownDistrictID::Market;
  std::uint32_t m_routeFirst = 0;
  std::uint32_t m_routeLast = 0;
  FIELDS(m_stations, m_maxPopulation, m_gates, m_district, m_routeFirst, m_routeLast)

  TownDistrictID AgencyID() const override { return m_district; }
  std::uint32_t RouteFirst() const override { return m_routeFirst; }
  std::uint32_t RouteLast() const override { return m_routeLast; }

 protected:
  const char* GroupName() const override { return "_npcsInDistrict"; }
  bool IsGateShortcut(std::uint32_t, std::uint32_t, std::uint32_t) const override { return false; }
};

class ITouristInfomationCenterBinder {
 public:
  virtual ~ITouristInfomationCenterBinder() = default;
  virtual void RegisterAgency(ITownTravelAgency& agency) = 0;
  virtual void RegisterNPCTourControl(ITourControl& control) = 0;
  virtual void RegisterWitchTourControl(ITourControl& control) = 0;
};

class TouristInfomationCenter final : public OpalComponent, public ITouristInfomationCenterBinder {
 public:
  // The centre of the loaded district, if any.
  static TouristInfomationCenter* Current() { return s_current.Get(); }

  void RegisterAgency(ITownTravelAgency& agency) override;
  void RegisterNPCTourControl(ITourControl& control) override;
  void RegisterWitchTourControl(ITourControl& control) override;

  TownNpc* PlaceTourist(NPCKind kind);
  TownNpc* PlaceTourist(NPCKind kind, const CDistrictInfo& start, const CDistrictInfo& goal);
  TownNpc* Tour(NPCKind kind);
  void JoinTo(TownNpc& npc);
  void NPCPopulationControlON();
  void NPCPopulationControlOFF();
  void WitchPopulationControlON();
  void WitchPopulationControlOFF();

  int GateCount() { return m_gateTable.Length(); }
  int SpawnCount() { return m_spawnPosTable.Length(); }

 protected:
  void initialize() override { s_current = platform::Ref<TouristInfomationCenter>(this); }
  void onDestroy() override;

 private:
  TownNpc* place(NPCKind kind, const CDistrictInfo& start, const CDistrictInfo& goal);
  ITownTravelAgency* agency(TownDistrictID id) const;
  ITourControl* control(const platform::Ref<platform::Component>& ref) const;

  std::array<platform::Ref<platform::Component>, 4> m_agencyTable;
  CRandTable<CDistrictInfo> m_gateTable{platform::RandomKind::Looks};
  CRandTable<CDistrictInfo> m_spawnPosTable{platform::RandomKind::Looks};
  platform::Ref<platform::Component> m_npcTourCtrl;
  platform::Ref<platform::Component> m_witchTourCtrl;
  static inline platform::Ref<TouristInfomationCenter> s_current;
};
