#pragma once
// Shaders and materials as assets. Headless runs draw nothing, so a shader
// is a name and a material is the shader it uses.
#include <string>

#include "platform/object/object.h"

namespace platform {

class Shader : public Object {};

class Material : public Object {
 public:
  Shader* GetShader() const { return m_shader.Get(); }
  void SetShader(Shader* shader) { m_shader = shader; }

 private:
  Ref<Shader> m_shader;
};

}  // namespace platform
