#pragma once
// A district's graph of way stations (discs on the ground joined by
// routes) and the per-character cursor that picks the next station: the
// goal when it is a neighbour, else the least-used neighbour, avoiding the
// way back. Station numbers index the district's list and are the bits of
// route and gate masks; 30 is no station (as a goal: wander).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "game/shell/town_district.h"
#include "platform/object/reflection.h"

enum class SorvelFrontYardStation : std::int32_t {
  GATE_00 = 0, GATE_01, SFY_00, SFY_01, SFY_02, SFY_03, SFY_04, SFY_05, SFY_06, SFY_07, SFY_08, SFY_09, SFY_10,
  SFY_11, FISHING_00, FISHING_01, DRIBBLE,
};
enum class SorvelStation : std::int32_t {
  SV_00 = 0, SV_01, SV_02, SV_03, SV_04, SV_05, SV_06, SV_07, SV_08, SV_09, SV_10, SV_11, SV_12, SV_13, SV_14,
  SV_15, SV_16, SV_17, WINDOW,
};
enum class MarketStation : std::int32_t { GATE_00 = 0, GATE_01, MK_00, MK_01, MK_02, MK_03, MK_04, MK_05, MK_FM };
enum class SchoolStation : std::int32_t {
  GATE_00 = 0, GATE_01, GATE_02, SC_00, SC_01, SC_02, SC_03, SC_04, SC_05, SC_06, SC_07, SC_08, SC_09, SC_10,
  SC_11, SC_12, SC_13, SC_14, SC_15, SC_16, SC_17, SC_18, SC_19, SC_20, TRUMPET,
};

// LAST, COUNT, ROUTE_FIRST, ROUTE_LAST of each district's stations.
struct CStationLayout {
  std::uint32_t LAST;
  std::uint32_t COUNT;
  std::uint32_t ROUTE_FIRST;
  std::uint32_t ROUTE_LAST;
};
inline constexpr CStationLayout SorvelFrontYardStationLayout{16, 17, 2, 13};
inline constexpr CStationLayout SorvelStationLayout{18, 19, 0, 17};
inline constexpr CStationLayout MarketStationLayout{8, 9, 2, 7};
inline constexpr CStationLayout SchoolStationLayout{24, 25, 3, 23};

class CTownWayStation {
 public:
  glm::vec3 m_position{0.0f};
  float m_radius = 1.0f;
  std::uint32_t m_routeFlags = 0;
  std::uint32_t m_trampCount = 0;
  std::int32_t m_enterProbability = 0;
  FIELDS(m_position, m_radius, m_routeFlags, m_trampCount, m_enterProbability)

  // Built after loading: the route mask's station numbers, ascending;
  // empty for a dead end. A choice walks it from a random start, up or
  // down with equal chance, wrapping.
  std::vector<int> m_routes;
};

class TownWayStationControl : public OpalComponent {
 public:
  static constexpr std::uint32_t INVALID_STATION = 30;

  std::vector<CTownWayStation> m_stations;
  std::uint32_t m_maxPopulation = 10;
  FIELDS(m_stations, m_maxPopulation)

  virtual TownDistrictID ID() const = 0;
  virtual bool IsMemorize() const = 0;

  int Count() const { return static_cast<int>(m_stations.size()); }
  const CTownWayStation& GetWayStation(std::uint32_t station) const { return m_stations.at(station); }
  CTownWayStation& WayStation(std::uint32_t station) { return m_stations.at(station); }
  glm::vec3 PickWayPosition(std::uint32_t station) const;
  // Route bits that name no station (or a number of 30 and above) are
  // dropped with one log line, so a cursor never steps off the list.
  void BuildRoutes();

 protected:
  void initialize() override { BuildRoutes(); }
};

class CTownWayStationFinder {
 public:
  static constexpr std::uint32_t INVALID_STATION = 30;

  CTownWayStationFinder(TownWayStationControl& graph, std::uint32_t origin, std::uint32_t goal);
  // A finder of no graph yet whose cost table has room for `stations`:
  // `Reinit` points it at a graph without making the table anew.
  explicit CTownWayStationFinder(std::size_t stations);
  // As a finder made anew for these, its cost table's room kept.
  void Reinit(TownWayStationControl& graph, std::uint32_t origin, std::uint32_t goal);

  bool ChangeOrigin(std::uint32_t origin);
  void SetGoal(std::uint32_t goal);
  void Wander();
  std::uint32_t Next(bool tramp);

  bool HasGoal() const { return m_destination != INVALID_STATION; }
  bool InGoal() const { return m_current == m_destination; }
  bool IsTramp() const { return m_trampCount != 0; }
  std::uint32_t WalkInBlock() const { return (1u << (m_current % 32)) | (1u << (m_previous % 32)); }
  TownDistrictID DistrictID() const;
  bool IsMemorize() const;
  std::uint32_t PreviousStation() const { return m_previous; }
  std::uint32_t CurrentStation() const { return m_current; }
  std::uint32_t GoalStation() const { return m_destination; }
  TownWayStationControl* Graph() const { return m_stationCtrl.Get(); }
  // Set the current station without a choice (a re-pointed trip).
  void SetCurrent(std::uint32_t station) {
    m_previous = m_current;
    m_current = station;
  }

 private:
  platform::Ref<TownWayStationControl> m_stationCtrl;
  std::uint32_t m_previous;
  std::uint32_t m_current;
  std::uint32_t m_destination;
  std::uint32_t m_trampCount = 0;
  std::vector<int> m_costs;
};
