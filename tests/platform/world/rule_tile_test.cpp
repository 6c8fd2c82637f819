// A rule tile picks its sprite from its eight neighbours: the first rule
// whose conditions all hold, else its default sprite; the tilemap keeps a
// cell's rule tile until the cell is erased or named.
#include <gtest/gtest.h>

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
