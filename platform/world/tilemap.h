#pragma once
// A tilemap: one named tile per cell of an integer grid laid out in a
// plane of its object. Cells are (x, y, z) with z 0 for a flat map.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <glm/vec3.hpp>

#include "platform/object/object.h"

namespace platform {

enum class TilemapOrientation : std::int32_t { XY = 0, XZ = 1 };

struct TileCell {
  int x = 0;
  int y = 0;
  int z = 0;
  bool operator<(const TileCell& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
  bool operator==(const TileCell& o) const = default;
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
  void EraseTile(const TileCell& cell) { SetTile(cell, {}); }
  // The cell's tile, or the empty name.
  const std::string& GetTile(const TileCell& cell) const;
  bool HasTile(const TileCell& cell) const { return m_tiles.count(cell) != 0; }
  std::size_t TileCount() const { return m_tiles.size(); }
  void ClearAllTiles() { m_tiles.clear(); }
  const std::map<TileCell, std::string>& Tiles() const { return m_tiles; }
  // The local position of a cell's corner in the map's plane.
  glm::vec3 CellToLocal(const TileCell& cell) const;

 private:
  TilemapOrientation m_orientation = TilemapOrientation::XY;
  glm::vec3 m_cellSize{1.0f};
  std::map<TileCell, std::string> m_tiles;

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
