#pragma once
#include "platform/object/object.h"

namespace platform {

// A picture a camera draws into (instead of the screen) and an interface
// image shows; its pixels live in the drawing backend.
class RenderTexture : public Object {
 public:
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void SetSize(int width, int height) {
    m_width = width;
    m_height = height;
  }

 private:
  int m_width = 256;
  int m_height = 256;
};

}  // namespace platform
