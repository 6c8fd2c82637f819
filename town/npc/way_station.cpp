/*
 * Builds the neighbour lists of the station graph, draws standing points inside stations, and
 * moves each character's cursor along the graph. BuildRoutes has to run before a cursor steps,
 * because Next reads the built lists and stays put at a station whose list is empty. A cursor
 * keeps one cost per station, indexed by station number, so its table must match the graph's
 * station count. The costs steer later choices away from stations it has already left.
 */
#include "town/npc/way_station.h"

#include <cmath>

#include "framework/foundation/bit_mask.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/random.h"
#include "platform/text/format.h"

void TownWayStationControl::BuildRoutes() {
  const auto count = static_cast<std::uint32_t>(m_stations.size());
  for (std::uint32_t s = 0; s < count; ++s) {
    CTownWayStation& station = m_stations[s];
    std::uint32_t flags = station.m_routeFlags;
    const std::uint32_t limit = count < INVALID_STATION ? count : INVALID_STATION;
    // With 5 stations the limit is 5 and the valid mask is 31. A mask of 37 (bits 0, 2 and 5)
    // loses bit 5 and gives the list {0, 2}. Only the local copy is trimmed; m_routeFlags keeps
    // its bits.
    const std::uint32_t valid = limit >= 32 ? ~0u : ((1u << limit) - 1u);
    if ((flags & ~valid) != 0) {
      OpalLog::Error(platform::Format("[Town] {0}: station {1}: routes {2} name no station", GetGameObject().Name(), s,
                                      flags & ~valid));
      flags &= valid;
    }
    station.m_routes = flags != 0 ? Bitwise::ToIndices(flags) : std::vector<int>{};
  }
}

glm::vec3 TownWayStationControl::PickWayPosition(std::uint32_t station) const {
  const CTownWayStation& s = GetWayStation(station);
  // A point of the unit disc by rejection: uniform over the area.
  float u = 0.0f;
  float v = 0.0f;
  // The disc fills about 78% of the square, so a point takes 1.27 draws on average.
  do {
    u = platform::Random::Looks().Range(-1.0f, 1.0f);
    v = platform::Random::Looks().Range(-1.0f, 1.0f);
  } while (u * u + v * v > 1.0f);
  return {s.m_position.x + u * s.m_radius, s.m_position.y, s.m_position.z + v * s.m_radius};
}

CTownWayStationFinder::CTownWayStationFinder(TownWayStationControl& graph, std::uint32_t origin, std::uint32_t goal)
    : m_stationCtrl(&graph),
      m_previous(origin),
      m_current(origin),
      m_destination(goal < static_cast<std::uint32_t>(graph.Count()) ? goal : INVALID_STATION),
      m_costs(static_cast<std::size_t>(graph.Count()), 0) {}

// Reserving gives room but no entries. Until Reinit sets a graph, Next returns INVALID_STATION.
CTownWayStationFinder::CTownWayStationFinder(std::size_t stations)
    : m_previous(INVALID_STATION), m_current(INVALID_STATION), m_destination(INVALID_STATION) {
  m_costs.reserve(stations);
}

void CTownWayStationFinder::Reinit(TownWayStationControl& graph, std::uint32_t origin, std::uint32_t goal) {
  m_stationCtrl = platform::Ref<TownWayStationControl>(&graph);
  m_previous = m_current = origin;
  m_destination = goal < static_cast<std::uint32_t>(graph.Count()) ? goal : INVALID_STATION;
  m_trampCount = 0;
  m_costs.assign(static_cast<std::size_t>(graph.Count()), 0);
}

bool CTownWayStationFinder::ChangeOrigin(std::uint32_t origin) {
  // Returning early keeps m_previous, so the penalty on the way back still points at the station
  // really left.
  if (origin == m_current) return false;
  m_previous = m_current;
  m_current = origin;
  return true;
}

void CTownWayStationFinder::SetGoal(std::uint32_t goal) {
  // The goal is stored as given; Next compares it with the station count before stepping to it.
  m_destination = goal;
  m_trampCount = 0;
  std::fill(m_costs.begin(), m_costs.end(), 0);
}

void CTownWayStationFinder::Wander() { SetGoal(INVALID_STATION); }

TownDistrictID CTownWayStationFinder::DistrictID() const {
  const TownWayStationControl* g = m_stationCtrl.Get();
  return g != nullptr ? g->ID() : TownDistrictID::SorvelFrontYard;
}

bool CTownWayStationFinder::IsMemorize() const {
  const TownWayStationControl* g = m_stationCtrl.Get();
  return g != nullptr && g->IsMemorize();
}

std::uint32_t CTownWayStationFinder::Next(bool tramp) {
  TownWayStationControl* graph = m_stationCtrl.Get();
  if (graph == nullptr || m_current >= static_cast<std::uint32_t>(graph->Count())) return m_current;
  const CTownWayStation& s = graph->GetWayStation(m_current);
  const std::vector<int>& routes = s.m_routes;
  if (routes.empty()) return m_current;
  if (tramp) {
    ++m_trampCount;
    // A station with m_trampCount 2 holds the character for two tramp calls and lets it go on the
    // third. Getting the current station back means no move was made.
    if (s.m_trampCount >= m_trampCount) return m_current;
  }
  m_trampCount = 0;
  std::uint32_t choice = m_current;
  // The station's mask may still hold bits that BuildRoutes dropped from the list, hence the
  // second test against the count.
  if (m_destination != INVALID_STATION && (s.m_routeFlags & (1u << (m_destination % 32))) != 0 &&
      m_destination < static_cast<std::uint32_t>(graph->Count())) {
    choice = m_destination;
  } else {
    const int n = static_cast<int>(routes.size());
    const int start = platform::Random::Looks().Range(0, n);
    const bool ascending = platform::Random::Looks().Range(0, 2) == 0;
    long best = 0;
    for (int k = 0; k < n; ++k) {
      // With n = 4 and start = 1 the walk is 1, 2, 3, 0 upwards or 1, 0, 3, 2 downwards. Adding n
      // keeps the index from going negative.
      const int i = ascending ? (start + k) % n : (start - k + n) % n;
      const auto b = static_cast<std::uint32_t>(routes[static_cast<std::size_t>(i)]);
      // The extra 500 makes turning back a last resort, for a dead end or when the other
      // neighbours cost about 500 more.
      const long score = m_costs[b] + (b == m_previous ? 500 : 0);
      // On equal scores the later one in the walk wins.
      if (k == 0 || score <= best) {
        best = score;
        choice = b;
      }
    }
    // The charge goes to the station being left, and a direct step to the goal adds none.
    ++m_costs[m_current];
  }
  m_previous = m_current;
  m_current = choice;
  return choice;
}
