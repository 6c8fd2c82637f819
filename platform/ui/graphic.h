#pragma once
// Drawn elements. A graphic that is live and a raycast target takes
// pointer hits over its whole rectangle, whatever its colour: a fully
// transparent image is how a screen blocks touches.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/content/assets.h"
#include "platform/content/material.h"
#include "platform/object/object.h"
#include "platform/ui/text_anchor.h"

namespace platform {

class Graphic : public Component {
 public:
  glm::vec4 Color() const { return m_color; }
  void SetColor(glm::vec4 color) { m_color = color; }
  bool RaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool target) { m_raycastTarget = target; }
  // A material of its own, for the named inputs an animation drives; none
  // draws with the default.
  Material* GetMaterial() const { return m_material.Get(); }
  void SetMaterial(Material* material) { m_material = material; }

 protected:
  glm::vec4 m_color{1.0f};
  bool m_raycastTarget = true;
  Ref<Material> m_material;
};

// How an image covers its rectangle: stretched whole; sliced into nine by
// its sprite's border (corners keep their size, edges and centre stretch);
// or filled to its fill amount.
enum class ImageType : std::int32_t { Simple = 0, Sliced = 1, Filled = 3 };

// A fill grows from its origin: horizontal from the left (origin 0) or the
// right (1); vertical from the bottom (0) or the top (1); radial fills sweep
// round a pivot: the bottom-left, top-left, top-right or bottom-right corner
// for a quarter turn (origins 0..3), the middle of the bottom, left, top or
// right edge for a half turn, and the centre for a whole one, starting at
// the bottom, right, top or left. Clockwise unless told otherwise.
enum class FillMethod : std::int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  ImageType Type() const { return m_type; }
  void SetType(ImageType type) { m_type = type; }
  FillMethod GetFillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod method) { m_fillMethod = method; }
  std::int32_t FillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(std::int32_t origin) { m_fillOrigin = origin; }
  bool FillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
  Sprite* GetSprite() const { return m_sprite.Get(); }
  void SetSprite(Sprite* sprite) { m_sprite = sprite; }
  float FillAmount() const { return m_fillAmount; }
  // Kept inside 0..1.
  void SetFillAmount(float amount);

 private:
  Ref<Sprite> m_sprite;
  float m_fillAmount = 1.0f;
  ImageType m_type = ImageType::Simple;
  FillMethod m_fillMethod = FillMethod::Radial360;
  std::int32_t m_fillOrigin = 0;
  bool m_fillClockwise = true;

 public:
  FIELDS(m_color, m_raycastTarget, m_sprite, m_fillAmount, m_type, m_fillMethod, m_fillOrigin, m_fillClockwise)
};

// Labels take rich-text tags unless told not to: <color=#rrggbb> or
// <color=#rrggbbaa>, <size=N> (pixels at the label's scale), <b> and <i>,
// each closed by its </tag>. Anything else between angle brackets is text.
// Lines wrap at the label's width (text_lines.h says where) unless word
// wrap is turned off.
class Text : public Graphic {
 public:
  TextAnchor Alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
  bool RichText() const { return m_richText; }
  void SetRichText(bool rich) { m_richText = rich; }
  const std::string& GetText() const { return m_text; }
  // Labels are set from frame loops: the same text again changes nothing,
  // and a new one is copied into the kept string, which keeps its room.
  void SetText(std::string_view text) {
    if (text != m_text) m_text.assign(text);
  }
  // Room for a text of `length` bytes, made now so that setting one up to
  // that length later allocates nothing.
  void ReserveText(std::size_t length) { m_text.reserve(length); }
  const std::string& FontName() const { return m_font; }
  void SetFont(std::string font) { m_font = std::move(font); }
  int FontSize() const { return m_fontSize; }
  void SetFontSize(int size) { m_fontSize = size; }
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool wrap) { m_wordWrap = wrap; }

  // The text's extent at its font size as drawn (wrapped at its
  // rectangle's width, tags aside), in canvas units; zero without a font.
  glm::vec2 PreferredSize() const;

 private:
  std::string m_text;
  std::string m_font = "DejaVuSans";
  int m_fontSize = 14;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  bool m_richText = true;
  bool m_wordWrap = true;

 public:
  FIELDS(m_color, m_raycastTarget, m_text, m_font, m_fontSize, m_alignment, m_richText, m_wordWrap)
};

// The width a label's lines wrap at, in canvas units: its rectangle's, or
// 0 (no wrap) when it does not wrap or stands in no rectangle.
float LabelWrapWidth(const Component& label, bool wrap);

}  // namespace platform
