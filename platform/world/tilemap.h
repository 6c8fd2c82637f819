#pragma once
// A tilemap: one named tile per cell of an integer grid laid out in a
// plane of its object. Cells are (x, y, z) with z 0 for a flat map.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/object/reflection.h"

namespace platform {

class Tilemap;
struct TileCell;

enum class TilemapOrientation : std::int32_t { XY = 0, XZ = 1 };

struct TileCell {
  int x = 0;
  int y = 0;
  int z = 0;
  bool operator<(const TileCell& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
  bool operator==(const TileCell& o) const = default;
};

// A tile that picks its sprite from its eight neighbours: the first rule
// whose every neighbour condition holds gives the sprite, else the default
// one. Neighbour conditions are numbers (0 any, `This`, `NotThis`); a kind
// of tile may give numbers of its own a meaning by overriding `RuleMatch`.
// Neighbours are listed row by row from the upper left: (-1, 1), (0, 1),
// (1, 1), (-1, 0), (1, 0), (-1, -1), (0, -1), (1, -1) in cell (x, y).
class RuleTile : public Component {
 public:
  static constexpr int This = 1;
  static constexpr int NotThis = 2;
  static constexpr int kNeighborCount = 8;

  struct TilingRule {
    std::vector<int> m_Neighbors;
    std::string m_Sprite;
    FIELDS(m_Neighbors, m_Sprite)
  };

  std::string m_DefaultSprite;
  std::vector<TilingRule> m_TilingRules;

  // Whether the tile `other` (none for an empty cell) satisfies condition
  // `neighbor`.
  virtual bool RuleMatch(int neighbor, const RuleTile* other) const;
  // The sprite this tile shows at `cell` of `map`.
  const std::string& SpriteAt(const Tilemap& map, const TileCell& cell) const;

  FIELDS(m_DefaultSprite, m_TilingRules)
};

class Tilemap : public Component {
 public:
  TilemapOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TilemapOrientation orientation) { m_orientation = orientation; }
  // The size of one cell in the map's plane.
  glm::vec3 CellSize() const { return m_cellSize; }
  void SetCellSize(glm::vec3 size) { m_cellSize = size; }

  // An empty name erases the cell.
  void SetTile(const TileCell& cell, std::string_view tile);
  void EraseTile(const TileCell& cell) { SetTile(cell, std::string_view{}); }
  // A rule tile: the cell shows the tile's name and keeps the tile for its
  // neighbours' rules; none erases the cell.
  void SetTile(const TileCell& cell, RuleTile* tile);
  // The cell's rule tile, or none (an empty cell, a named tile, a rule tile
  // that is gone).
  RuleTile* GetRuleTile(const TileCell& cell) const;
  // The cell's tile, or the empty name.
  const std::string& GetTile(const TileCell& cell) const;
  bool HasTile(const TileCell& cell) const { return m_tiles.count(cell) != 0; }
  std::size_t TileCount() const { return m_tiles.size(); }
  void ClearAllTiles() {
    m_tiles.clear();
    m_ruleTiles.clear();
  }
  const std::map<TileCell, std::string>& Tiles() const { return m_tiles; }
  // The local position of a cell's corner in the map's plane.
  glm::vec3 CellToLocal(const TileCell& cell) const;
  // The cell under a world position (the map's object stands unrotated
  // and unscaled).
  TileCell WorldToCell(const glm::vec3& world) const;

 private:
  TilemapOrientation m_orientation = TilemapOrientation::XY;
  glm::vec3 m_cellSize{1.0f};
  std::map<TileCell, std::string> m_tiles;
  std::map<TileCell, Ref<RuleTile>> m_ruleTiles;

 public:
  FIELDS(m_orientation, m_cellSize)
};

class TilemapRenderer : public Component {
 public:
  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

 private:
  int m_sortingOrder = 0;

 public:
  FIELDS(m_sortingOrder)
};

void RegisterWorldTypes();

}  // namespace platform
