#pragma once
// A 2D sprite drawn in the world (not on a canvas).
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

 private:
  Ref<Sprite> m_sprite;
  glm::vec4 m_color{1.0f};

 public:
  FIELDS(m_sprite, m_color)
};

}  // namespace platform
