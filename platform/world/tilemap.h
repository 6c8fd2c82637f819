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
#include <glm/vec4.hpp>

#include "platform/content/assets.h"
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
  // Where in its cell a tile's centre lies, in cells from the cell's corner
  // ((0.5, 0.5) the middle of the cell; (0, 0) centres the tile on the
  // corner's point).
  glm::vec3 TileAnchor() const { return m_tileAnchor; }
  void SetTileAnchor(glm::vec3 anchor) { m_tileAnchor = anchor; }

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
    m_spareTiles.clear();
    m_spareRuleTiles.clear();
  }
  const std::map<TileCell, std::string>& Tiles() const { return m_tiles; }
  // The local position of a cell's corner in the map's plane.
  glm::vec3 CellToLocal(const TileCell& cell) const;
  // The local position of the centre of a tile drawn in that cell.
  glm::vec3 CellCenterToLocal(const TileCell& cell) const;
  // A local position from a position in the map's plane (x along the
  // cells' x, y along their y).
  glm::vec3 PlaneToLocal(float x, float y) const;
  // The cell under a world position (the map's object stands unrotated
  // and unscaled).
  TileCell WorldToCell(const glm::vec3& world) const;

 private:
  TilemapOrientation m_orientation = TilemapOrientation::XY;
  glm::vec3 m_cellSize{1.0f};
  glm::vec3 m_tileAnchor{0.5f, 0.5f, 0.0f};
  std::map<TileCell, std::string> m_tiles;
  std::map<TileCell, Ref<RuleTile>> m_ruleTiles;
  // Cells are erased and drawn again all through play (a spreading tile's
  // copy comes and goes every turn): an erased cell's entries are kept here
  // and taken by the next new cell, so a warm frame allocates nothing.
  std::vector<std::map<TileCell, std::string>::node_type> m_spareTiles;
  std::vector<std::map<TileCell, Ref<RuleTile>>::node_type> m_spareRuleTiles;

 public:
  FIELDS(m_orientation, m_cellSize, m_tileAnchor)
};

// Draws the tilemap on its object: each cell's sprite, named by the cell's
// tile (a rule tile's choice from its neighbours, else the tile's name),
// taken from the renderer's atlas and stretched over one cell. A cell whose
// sprite the atlas lacks is left empty.
class TilemapRenderer : public Component {
 public:
  int SortingLayer() const { return m_sortingLayer; }
  void SetSortingLayer(int layer) { m_sortingLayer = layer; }
  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  SpriteAtlas* Atlas() const { return m_atlas.Get(); }
  void SetAtlas(SpriteAtlas* atlas) { m_atlas = atlas; }
  glm::vec4 Color() const { return m_color; }
  void SetColor(glm::vec4 color) { m_color = color; }

  // The sprite drawn in a cell of `map`, or none.
  Sprite* SpriteOf(const Tilemap& map, const TileCell& cell, const std::string& tile) const;

 private:
  int m_sortingLayer = 0;
  int m_sortingOrder = 0;
  Ref<SpriteAtlas> m_atlas;
  glm::vec4 m_color{1.0f};

 public:
  FIELDS(m_sortingLayer, m_sortingOrder, m_atlas, m_color)
};

void RegisterWorldTypes();

}  // namespace platform
