#pragma once
// A 2D sprite drawn in the world (not on a canvas), centred on its object,
// one world unit per `PixelsPerUnit` sprite pixels. World drawing sorts by
// sorting layer, then order in the layer, then distance (farthest first).
#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/content/assets.h"
#include "platform/object/object.h"

namespace platform {

class SpriteRenderer : public Component {
 public:
  Sprite* GetSprite() const { return m_sprite.Get(); }
  void SetSprite(Sprite* sprite) { m_sprite = sprite; }
  glm::vec4 Color() const { return m_color; }
  void SetColor(glm::vec4 color) { m_color = color; }
  std::int32_t SortingLayer() const { return m_sortingLayer; }
  void SetSortingLayer(std::int32_t layer) { m_sortingLayer = layer; }
  std::int32_t SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(std::int32_t order) { m_sortingOrder = order; }
  float PixelsPerUnit() const { return m_pixelsPerUnit; }
  void SetPixelsPerUnit(float ppu) { m_pixelsPerUnit = ppu; }

 private:
  Ref<Sprite> m_sprite;
  glm::vec4 m_color{1.0f};
  std::int32_t m_sortingLayer = 0;
  std::int32_t m_sortingOrder = 0;
  float m_pixelsPerUnit = 100.0f;

 public:
  FIELDS(m_sprite, m_color, m_sortingLayer, m_sortingOrder, m_pixelsPerUnit)
};

}  // namespace platform
