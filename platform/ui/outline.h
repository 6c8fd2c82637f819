#pragma once
// The outline effect of a label or image: the colour and offset of the
// edge drawn around what its graphic shows. Screens recolour it per state
// (a stage's difficulty, a selected tab).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/object/object.h"
#include "platform/object/reflection.h"

namespace platform {

class Outline : public Component {
 public:
  glm::vec4 m_effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 m_effectDistance{1.0f, -1.0f};
  FIELDS(m_effectColor, m_effectDistance)

  glm::vec4 EffectColor() const { return m_effectColor; }
  void SetEffectColor(glm::vec4 color) { m_effectColor = color; }
};

}  // namespace platform
