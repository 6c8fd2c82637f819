#pragma once
// A character's travel over a district's way-station graph: it owns the
// character's route finder, walks the movement component one way point at
// a time and turns arrivals into three reports: a station reached, the
// goal reached, and stale (no way point of the station can be reached).
// Behaviours stop it, make it stand and resume it, or re-point it.
#include <cstdint>
#include <map>
#include <optional>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "town/npc/way_station.h"
#include "town/world/character_movement.h"
#include "town/world/town_state_flag.h"

class TownTripControl final : public OpalComponent {
 public:
  void SetReachedGoalListener(VoidDelegate<std::uint32_t> listener) { m_onReahchedGoal = std::move(listener); }
  void SetReachedStationListener(VoidDelegate<std::uint32_t, std::uint32_t, bool> listener) {
    m_onReahchedStation = std::move(listener);
  }
  void SetWayPointStaleListener(VoidDelegate<> listener) { m_onWayPointStale = std::move(listener); }

  TownDistrictID DistrictID() const;
  std::uint32_t PreviousStation() const;
  std::uint32_t CurrentStation() const;
  std::uint32_t GoalStation() const;
  bool HasGoal() const { return GoalStation() != CTownWayStationFinder::INVALID_STATION; }
  bool WakingForGoal() const { return m_currentFinder && CurrentStation() == GoalStation(); }
  std::uint32_t WalkInBlock() const { return m_currentFinder ? m_currentFinder->WalkInBlock() : 0; }
  bool IsGoing() const { return m_going; }
  bool IsStanding() const { return m_standing; }
  bool IsGoalIN() const { return m_goalIN; }
  bool IsInitialised() const { return m_finderROMTable.has_value(); }
  const CDistrictInfo& FinalGoalInfo() const { return m_finalDistrict; }
  CTownWayStationFinder* Finder() { return m_currentFinder ? &*m_currentFinder : nullptr; }

  void InitTrip(TownWayStationControl& origin, std::uint32_t originStation, TownDistrictID finalDistrict,
                std::uint32_t finalStation);
  void SetFinalDistrict(TownDistrictID district, std::uint32_t station);
  bool ChangeDistrict(TownWayStationControl& graph, std::uint32_t origin);
  void Go(bool next);
  void ChangeStation(std::uint32_t station);
  void Stop();
  void Standing();
  void StopStanding();
  void ResumeGoing();
  void Clear();
  // As `Clear`, the listeners kept: the character is kept for reuse.
  void Reset();
  // Marks the trip re-pointed, so the arrival being handled does not pick
  // its own next station (a shortcut taken by the agency).
  void MarkStationDirty() { _m_stationDirty = true; }
  // Walks to a way point of the current station, up to three tries.
  bool MoveToWayPoint();

 protected:
  void initialize() override;

 private:
  void onGoal();
  void stale() {
    if (m_onWayPointStale) m_onWayPointStale();
  }

  platform::Ref<TownCharacterMovement> m_movement;
  VoidDelegate<std::uint32_t> m_onReahchedGoal;
  VoidDelegate<std::uint32_t, std::uint32_t, bool> m_onReahchedStation;
  VoidDelegate<> m_onWayPointStale;
  bool m_going = false;
  bool _m_stationDirty = false;
  bool m_standing = false;
  // Present once the trip is initialised; holds the finders of memorising
  // graphs by district.
  std::optional<std::map<TownDistrictID, CTownWayStationFinder>> m_finderROMTable;
  std::optional<CTownWayStationFinder> m_currentFinder;
  // The finder of the last trip, kept by a reset for the next one.
  std::optional<CTownWayStationFinder> m_spareFinder;
  bool m_goalIN = false;
  CDistrictInfo m_finalDistrict{TownDistrictID::SorvelFrontYard, CTownWayStationFinder::INVALID_STATION};
};
