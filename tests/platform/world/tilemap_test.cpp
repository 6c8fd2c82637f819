// Tilemaps keep one named tile per cell, set, erased and read back.
#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"
#include "platform/world/tilemap.h"

using platform::TileCell;
using platform::Tilemap;

// Every change is followed by the count: two cells give 2, redrawing {2, 3} leaves it at 2,
// erasing that cell gives 1 and clearing gives 0.
TEST(TilemapTest, CellsAreSetErasedAndReadBack) {
  platform::Runtime runtime;
  auto& map = runtime.GetWorld().AddComponent<Tilemap>(runtime.GetWorld().CreateObject("Map"));
  map.SetTile({2, 3}, "floor_a");
  map.SetTile({-1, 0}, "floor_b");
  EXPECT_EQ(map.GetTile({2, 3}), "floor_a");
  EXPECT_EQ(map.TileCount(), 2u);
  map.SetTile({2, 3}, "floor_c");  // a redraw replaces the tile
  EXPECT_EQ(map.GetTile({2, 3}), "floor_c");
  EXPECT_EQ(map.TileCount(), 2u);
  map.EraseTile({2, 3});
  EXPECT_FALSE(map.HasTile({2, 3}));
  // A cell without a tile reads back as an empty name.
  EXPECT_EQ(map.GetTile({2, 3}), "");
  map.EraseTile({9, 9});  // erasing an empty cell is harmless
  EXPECT_EQ(map.TileCount(), 1u);
  map.ClearAllTiles();
  EXPECT_EQ(map.TileCount(), 0u);
}

TEST(TilemapTest, TheGroundPlaneLaysCellsAlongXAndZ) {
  platform::Runtime runtime;
  auto& map = runtime.GetWorld().AddComponent<Tilemap>(runtime.GetWorld().CreateObject("Map"));
  map.SetCellSize({2.0f, 3.0f, 1.0f});
  // The cell is scaled by the cell size: 1 * 2 and 2 * 3 give 2 and 6. By default the second
  // coordinate runs along y; under XZ the same 6 lands on z and y stays 0.
  EXPECT_EQ(map.CellToLocal({1, 2}), glm::vec3(2.0f, 6.0f, 0.0f));
  map.SetOrientation(platform::TilemapOrientation::XZ);
  EXPECT_EQ(map.CellToLocal({1, 2}), glm::vec3(2.0f, 0.0f, 6.0f));
}
