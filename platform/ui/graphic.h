#pragma once
// Drawn elements. A graphic that is live and a raycast target takes
// pointer hits over its whole rectangle, whatever its colour: a fully
// transparent image is how a screen blocks touches.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/content/assets.h"
#include "platform/object/object.h"

namespace platform {

class Graphic : public Component {
 public:
  glm::vec4 Color() const { return m_color; }
  void SetColor(glm::vec4 color) { m_color = color; }
  bool RaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool target) { m_raycastTarget = target; }

 protected:
  glm::vec4 m_color{1.0f};
  bool m_raycastTarget = true;
};

class Image : public Graphic {
 public:
  Sprite* GetSprite() const { return m_sprite.Get(); }
  void SetSprite(Sprite* sprite) { m_sprite = sprite; }
  float FillAmount() const { return m_fillAmount; }
  // Kept inside 0..1.
  void SetFillAmount(float amount);

 private:
  Ref<Sprite> m_sprite;
  float m_fillAmount = 1.0f;

 public:
  FIELDS(m_color, m_raycastTarget, m_sprite, m_fillAmount)
};

class Text : public Graphic {
 public:
  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  const std::string& FontName() const { return m_font; }
  void SetFont(std::string font) { m_font = std::move(font); }
  int FontSize() const { return m_fontSize; }
  void SetFontSize(int size) { m_fontSize = size; }

  // The text's extent at its font size, in canvas units; zero without a
  // font.
  glm::vec2 PreferredSize() const;

 private:
  std::string m_text;
  std::string m_font = "DejaVuSans";
  int m_fontSize = 14;

 public:
  FIELDS(m_color, m_raycastTarget, m_text, m_font, m_fontSize)
};

}  // namespace platform
