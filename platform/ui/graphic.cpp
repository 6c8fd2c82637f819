#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/ui/font.h"

namespace platform {

void Image::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

glm::vec2 Text::PreferredSize() const {
  Font* font = FontLibrary::Find(m_font);
  if (font == nullptr) return glm::vec2(0.0f);
  return font->Measure(m_text, m_fontSize);
}

}  // namespace platform
