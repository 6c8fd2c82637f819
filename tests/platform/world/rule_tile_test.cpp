// A rule tile picks its sprite from its eight neighbours: the first rule
// whose conditions all hold, else its default sprite; the tilemap keeps a
// cell's rule tile until the cell is erased or named.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/world/tilemap.h"

namespace {

TEST(RuleTileTest, TheFirstMatchingRuleGivesTheSpriteAndErasingForgetsTheTile) {
  platform::Runtime runtime{platform::RuntimeOptions{}};
  platform::World& world = runtime.GetWorld();
  auto& map = world.AddComponent<platform::Tilemap>(world.CreateObject("map"));
  auto& honey = world.AddComponent<platform::RuleTile>(world.CreateObject("honey"));
  auto& other = world.AddComponent<platform::RuleTile>(world.CreateObject("other"));
  honey.m_DefaultSprite = "single";
  constexpr int T = platform::RuleTile::This;
  constexpr int N = platform::RuleTile::NotThis;
  // upper-left, up, upper-right, left, right, lower-left, down, lower-right
  honey.m_TilingRules = {{{0, 0, 0, 0, T, 0, 0, 0}, "left_end"}, {{0, 0, 0, T, N, 0, 0, 0}, "right_end"}};

  map.SetTile({0, 0}, &honey);
  EXPECT_EQ(map.GetTile({0, 0}), "honey") << "the cell shows the tile's name";
  EXPECT_EQ(honey.SpriteAt(map, {0, 0}), "single");
  map.SetTile({1, 0}, &other);
  EXPECT_EQ(honey.SpriteAt(map, {0, 0}), "single") << "another tile is not this";
  map.SetTile({1, 0}, &honey);
  EXPECT_EQ(honey.SpriteAt(map, {0, 0}), "left_end");
  EXPECT_EQ(honey.SpriteAt(map, {1, 0}), "right_end");

  map.EraseTile({0, 0});
  EXPECT_EQ(map.GetRuleTile({0, 0}), nullptr);
  EXPECT_EQ(honey.SpriteAt(map, {1, 0}), "single");
  map.SetTile({1, 0}, "plain");
  EXPECT_EQ(map.GetRuleTile({1, 0}), nullptr) << "a named tile replaces the rule tile";
}

TEST(RuleTileTest, WorldPositionsFallIntoCellsOfTheGroundPlane) {
  platform::Runtime runtime{platform::RuntimeOptions{}};
  platform::World& world = runtime.GetWorld();
  auto& map = world.AddComponent<platform::Tilemap>(world.CreateObject("map"));
  map.SetOrientation(platform::TilemapOrientation::XZ);
  const platform::TileCell cell = map.WorldToCell({2.5f, 7.0f, 4.5f});
  EXPECT_EQ(cell, (platform::TileCell{2, 4, 0}));
  EXPECT_EQ(map.WorldToCell({-0.5f, 0.0f, -0.5f}), (platform::TileCell{-1, -1, 0}));
}

}  // namespace

// Erased cells hand their entries on to the next new cells: whatever order
// cells are drawn, named and erased in, every cell reads back what was last
// put there, and a reused entry carries nothing of the cell it came from.
TEST(RuleTileTest, CellsDrawnNamedAndErasedInAnyOrderReadBackWhatWasLastPut) {
  platform::Runtime runtime{platform::RuntimeOptions{}};
  platform::World& world = runtime.GetWorld();
  auto& map = world.AddComponent<platform::Tilemap>(world.CreateObject("map"));
  auto& honey = world.AddComponent<platform::RuleTile>(world.CreateObject("honey"));
  auto& moss = world.AddComponent<platform::RuleTile>(world.CreateObject("a_moss_tile_with_a_long_name"));
  platform::RuleTile* const rules[] = {&honey, &moss};
  const std::string names[] = {"plain", "a_plain_floor_with_a_long_name"};

  struct Put {
    std::string name;
    platform::RuleTile* rule = nullptr;
  };
  std::map<platform::TileCell, Put> model;
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  for (int step = 0; step < 2000; ++step) {
    const platform::TileCell cell{static_cast<int>(next(3)), static_cast<int>(next(3)), 0};
    switch (next(4)) {
      case 0:
        map.EraseTile(cell);
        model.erase(cell);
        break;
      case 1: {
        const std::string& name = names[next(2)];
        map.SetTile(cell, name);
        model[cell] = {name, nullptr};
        break;
      }
      default: {
        platform::RuleTile* rule = rules[next(2)];
        map.SetTile(cell, rule);
        model[cell] = {rule->GetGameObject().Name(), rule};
        break;
      }
    }
    ASSERT_EQ(map.TileCount(), model.size()) << "step " << step;
    for (int x = 0; x < 3; ++x) {
      for (int y = 0; y < 3; ++y) {
        const platform::TileCell at{x, y, 0};
        const auto it = model.find(at);
        ASSERT_EQ(map.GetTile(at), it != model.end() ? it->second.name : "") << "step " << step;
        ASSERT_EQ(map.GetRuleTile(at), it != model.end() ? it->second.rule : nullptr) << "step " << step;
      }
    }
  }
  map.ClearAllTiles();
  EXPECT_EQ(map.TileCount(), 0u);
  map.SetTile({1, 1, 0}, "plain");
  EXPECT_EQ(map.GetRuleTile({1, 1, 0}), nullptr);
  EXPECT_EQ(map.GetTile({1, 1, 0}), "plain");
}
