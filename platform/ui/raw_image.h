#pragma once
#include "platform/content/render_texture.h"
#include "platform/ui/graphic.h"

namespace platform {

// Shows a camera's target texture over its rectangle, tinted by its
// colour; nothing until the camera has drawn into it.
class RawImage : public Graphic {
 public:
  RenderTexture* Texture() const { return m_texture.Get(); }
  void SetTexture(RenderTexture* texture) { m_texture = texture; }

 private:
  Ref<RenderTexture> m_texture;

 public:
  FIELDS(m_color, m_raycastTarget, m_texture)
};

}  // namespace platform
