/*
 * Keeps a grid's tiles in two maps with the same cell keys: the name in each cell, and beside it a
 * reference to the rule tile where one was placed. Both SetTile forms change the maps together and
 * recycle erased nodes through the spare lists. To find a cell's sprite, the renderer asks the
 * cell's rule tile, which looks at its neighbours through GetRuleTile, and falls back on the
 * cell's name. The remaining methods turn cells into local positions and world positions into
 * cells, and the world's component types are registered at the end.
 */
#include "platform/world/tilemap.h"

#include <array>
#include <cmath>

#include "platform/object/component_registry.h"
#include "platform/world/camera.h"
#include "platform/world/nav_mesh.h"
#include "platform/world/physics.h"

namespace platform {

// Tiles are compared by address, so an empty cell or a plain named tile (null) fails `This` and
// satisfies `NotThis`. Numbers without a case here match anything.
bool RuleTile::RuleMatch(int neighbor, const RuleTile* other) const {
  switch (neighbor) {
    case This:
      return other == this;
    case NotThis:
      return other != this;
    default:
      return true;
  }
}

const std::string& RuleTile::SpriteAt(const Tilemap& map, const TileCell& cell) const {
  static constexpr std::array<std::array<int, 2>, kNeighborCount> kOffsets{
      {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
  for (const TilingRule& rule : m_TilingRules) {
    bool matched = true;
    // A rule with fewer than eight conditions leaves the remaining neighbours free. One with no
    // conditions matches at once and hides every rule after it.
    for (std::size_t i = 0; i < kOffsets.size() && i < rule.m_Neighbors.size() && matched; ++i) {
      const TileCell at{cell.x + kOffsets[i][0], cell.y + kOffsets[i][1], cell.z};
      matched = RuleMatch(rule.m_Neighbors[i], map.GetRuleTile(at));
    }
    if (matched) return rule.m_Sprite;
  }
  return m_DefaultSprite;
}

namespace {

void Forget(std::string& name) { name.clear(); }
void Forget(Ref<RuleTile>& tile) { tile.Reset(); }

// Takes the cell's entry out of `map` into `spares`, emptied.
template <class Map>
void Spare(Map& map, std::vector<typename Map::node_type>& spares, const TileCell& cell) {
  // Unlike erase, extract hands over the node itself, so its memory can serve a later cell.
  typename Map::node_type node = map.extract(cell);
  if (node.empty()) return;
  Forget(node.mapped());
  spares.push_back(std::move(node));
}

// The cell's entry in `map`, made from a spare one when the cell is new.
template <class Map>
typename Map::mapped_type& Slot(Map& map, std::vector<typename Map::node_type>& spares, const TileCell& cell) {
  const auto at = map.lower_bound(cell);
  // lower_bound gives the first key not less than the cell, so if the cell is not less than that
  // key either, the two are equal. Otherwise `at` is the right hint for the insert.
  if (at != map.end() && !map.key_comp()(cell, at->first)) return at->second;
  if (spares.empty()) return map.emplace_hint(at, cell, typename Map::mapped_type{})->second;
  typename Map::node_type node = std::move(spares.back());
  spares.pop_back();
  // A key may be changed only while its node is outside a map.
  node.key() = cell;
  return map.insert(at, std::move(node))->second;
}

}  // namespace

void Tilemap::SetTile(const TileCell& cell, RuleTile* tile) {
  if (tile == nullptr) {
    EraseTile(cell);
    return;
  }
  // Both maps are written directly, because the name form of SetTile would drop the rule tile.
  Slot(m_tiles, m_spareTiles, cell).assign(tile->GetGameObject().Name());
  Slot(m_ruleTiles, m_spareRuleTiles, cell) = tile;
}

RuleTile* Tilemap::GetRuleTile(const TileCell& cell) const {
  const auto it = m_ruleTiles.find(cell);
  return it != m_ruleTiles.end() ? it->second.Get() : nullptr;
}

TileCell Tilemap::WorldToCell(const glm::vec3& world) const {
  const glm::vec3 local = world - GetGameObject().WorldPosition();
  const float planeY = m_orientation == TilemapOrientation::XZ ? local.z : local.y;
  // Floor, not a bare cast: with cells of size 1, local x -0.5 lies in cell -1, while a cast would
  // give 0. The cell size must not be zero.
  return {static_cast<int>(std::floor(local.x / m_cellSize.x)), static_cast<int>(std::floor(planeY / m_cellSize.y)), 0};
}

void Tilemap::SetTile(const TileCell& cell, std::string_view tile) {
  Spare(m_ruleTiles, m_spareRuleTiles, cell);
  if (tile.empty()) {
    Spare(m_tiles, m_spareTiles, cell);
    return;
  }
  Slot(m_tiles, m_spareTiles, cell).assign(tile);
}

const std::string& Tilemap::GetTile(const TileCell& cell) const {
  static const std::string none;
  const auto it = m_tiles.find(cell);
  return it != m_tiles.end() ? it->second : none;
}

glm::vec3 Tilemap::CellToLocal(const TileCell& cell) const {
  const float x = static_cast<float>(cell.x) * m_cellSize.x;
  const float y = static_cast<float>(cell.y) * m_cellSize.y;
  const float z = static_cast<float>(cell.z) * m_cellSize.z;
  // On an XZ map the cell's y runs along local z and its z becomes height: with size 1, cell (2,
  // 3, 0) lies at (2, 0, 3).
  return m_orientation == TilemapOrientation::XZ ? glm::vec3(x, z, y) : glm::vec3(x, y, z);
}

glm::vec3 Tilemap::PlaneToLocal(float x, float y) const {
  return m_orientation == TilemapOrientation::XZ ? glm::vec3(x, 0.0f, y) : glm::vec3(x, y, 0.0f);
}

glm::vec3 Tilemap::CellCenterToLocal(const TileCell& cell) const {
  return CellToLocal(cell) + PlaneToLocal(m_tileAnchor.x * m_cellSize.x, m_tileAnchor.y * m_cellSize.y);
}

Sprite* TilemapRenderer::SpriteOf(const Tilemap& map, const TileCell& cell, const std::string& tile) const {
  const SpriteAtlas* atlas = m_atlas.Get();
  if (atlas == nullptr) return nullptr;
  const RuleTile* rule = map.GetRuleTile(cell);
  return atlas->GetSprite(rule != nullptr ? rule->SpriteAt(map, cell) : tile);
}

void RegisterWorldTypes() {
  ComponentRegistry::Register<Tilemap>("Tilemap");
  ComponentRegistry::Register<TilemapRenderer>("TilemapRenderer");
  ComponentRegistry::Register<RuleTile>("RuleTile");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<PlaceholderShape>("PlaceholderShape");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<PlaneCollider>("PlaneCollider");
  ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
  ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace platform
