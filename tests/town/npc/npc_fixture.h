#pragma once
// The fixture district the population's tests walk in: six stations on a
// flat floor (two gates and four route stations), a graph of its own
// kind, and a runtime whose clock steps 0.1 s a frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/random.h"
#include "platform/runtime/runtime.h"
#include "platform/world/nav_mesh.h"
#include "town/npc/way_station.h"

namespace npc_test {

// A graph of the Market's number, kept apart from the shipped agencies.
class FixtureGraph final : public TownWayStationControl {
 public:
  TownDistrictID m_id = TownDistrictID::Market;
  bool m_memorize = false;
  TownDistrictID ID() const override { return m_id; }
  bool IsMemorize() const override { return m_memorize; }
};

// Stations: 0 GATE_A (-8, 0), 1 GATE_B (8, 0), 2 (-4, 0), 3 (0, 4),
// 4 (0, -4), 5 (4, 0). Routes: A-2, 2-3, 2-4, 3-5, 4-5, 5-B.
inline void FillFixtureDistrict(TownWayStationControl& g) {
  const auto station = [](float x, float z, std::uint32_t routes) {
    CTownWayStation s;
    s.m_position = {x, 0.0f, z};
    s.m_radius = 0.5f;
    s.m_routeFlags = routes;
    return s;
  };
  g.m_stations = {
      station(-8.0f, 0.0f, 1u << 2),
      station(8.0f, 0.0f, 1u << 5),
      station(-4.0f, 0.0f, (1u << 0) | (1u << 3) | (1u << 4)),
      station(0.0f, 4.0f, (1u << 2) | (1u << 5)),
      station(0.0f, -4.0f, (1u << 2) | (1u << 5)),
      station(4.0f, 0.0f, (1u << 3) | (1u << 4) | (1u << 1)),
  };
  g.BuildRoutes();
}

inline void BuildFloor(platform::World& world) {
  auto& surface = world.AddComponent<platform::NavMeshSurface>(world.CreateObject("Ground"));
  platform::NavGeometry ground;
  ground.settings.cellSize = 0.1f;
  ground.AddQuad({-12.0f, 0.0f, -12.0f}, {12.0f, 0.0f, 12.0f});
  std::string error;
  ASSERT_TRUE(surface.Build(ground, error)) << error;
}

}  // namespace npc_test
