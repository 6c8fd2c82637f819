#include "platform/world/tilemap.h"

#include "platform/object/component_registry.h"
#include "platform/world/camera.h"

namespace platform {

void Tilemap::SetTile(const TileCell& cell, std::string_view tile) {
  if (tile.empty()) {
    m_tiles.erase(cell);
    return;
  }
  m_tiles[cell] = std::string(tile);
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
  return m_orientation == TilemapOrientation::XZ ? glm::vec3(x, z, y) : glm::vec3(x, y, z);
}

void RegisterWorldTypes() {
  ComponentRegistry::Register<Tilemap>("Tilemap");
  ComponentRegistry::Register<TilemapRenderer>("TilemapRenderer");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<PlaceholderShape>("PlaceholderShape");
}

}  // namespace platform
