/*
 * Measures labels by passing their text and wrap width to the named font, and bounds an image's
 * fill.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"

namespace platform {

float LabelWrapWidth(const Component& label, bool wrap) {
  if (!wrap || label.IsDestroyed()) return 0.0f;
  const RectTransform* rect = FindRectTransform(label.GetGameObject());
  // A rectangle of zero or negative width gives 0, so its label breaks at line feeds only.
  return rect != nullptr ? std::max(0.0f, rect->CanvasRect().size.x) : 0.0f;
}

void Image::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

glm::vec2 Text::PreferredSize() const {
  // Looked up on each call, so no pointer is kept past FontLibrary::Forget.
  Font* font = FontLibrary::Find(m_font);
  if (font == nullptr) return glm::vec2(0.0f);
  return font->MeasureLines(m_text, m_fontSize, m_richText, LabelWrapWidth(*this, m_wordWrap));
}

}  // namespace platform
