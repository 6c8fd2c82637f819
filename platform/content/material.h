#pragma once
// Shaders and materials as data. Drawing goes through SDL's renderer, which
// has no programmable stages, so a shader is the way its pixels are blended
// and a material is a shader with the values the drawing reads: a tint for
// what it draws, and for text an outline colour and width.
//
// Files (catalogue types "Shader" and "Material"):
//   shader:   {"blend": "alpha" | "additive" | "multiply"}
//   material: {"shader": "<address of a Shader entry>",
//              "color": [r, g, b, a], "outlineColor": [r, g, b, a],
//              "outlineWidth": pixels}      (all but "shader" optional)
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/object/object.h"

namespace platform {

enum class BlendMode : std::int32_t { Alpha = 0, Additive = 1, Multiply = 2 };

class Shader : public Object {
 public:
  BlendMode Blend() const { return m_blend; }
  void SetBlend(BlendMode blend) { m_blend = blend; }

 private:
  BlendMode m_blend = BlendMode::Alpha;
};

class Material : public Object {
 public:
  Shader* GetShader() const { return m_shader.Get(); }
  void SetShader(Shader* shader) { m_shader = shader; }
  // Alpha blending without a shader.
  BlendMode Blend() const { return m_shader ? m_shader.Get()->Blend() : BlendMode::Alpha; }
  glm::vec4 Color() const { return m_color; }
  void SetColor(glm::vec4 color) { m_color = color; }
  glm::vec4 OutlineColor() const { return m_outlineColor; }
  void SetOutlineColor(glm::vec4 color) { m_outlineColor = color; }
  // In pixels; 0 draws no outline.
  float OutlineWidth() const { return m_outlineWidth; }
  void SetOutlineWidth(float width) { m_outlineWidth = width; }

  // Named values for a shader's own inputs, set at run time; the drawing
  // reads only the tint and outline above. `PropertyWrites` counts the sets.
  void SetFloat(const std::string& name, float value) {
    m_floats[name] = value;
    ++m_propertyWrites;
  }
  float GetFloat(const std::string& name) const {
    const auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
  }
  bool HasFloat(const std::string& name) const { return m_floats.contains(name); }
  void SetColor(const std::string& name, glm::vec4 value) {
    m_colors[name] = value;
    ++m_propertyWrites;
  }
  glm::vec4 GetColor(const std::string& name) const {
    const auto it = m_colors.find(name);
    return it == m_colors.end() ? glm::vec4(0.0f) : it->second;
  }
  void SetTexture(const std::string& name, Object* texture) {
    m_textures[name] = Ref<Object>(texture);
    ++m_propertyWrites;
  }
  Object* GetTexture(const std::string& name) const {
    const auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.Get();
  }
  int PropertyWrites() const { return m_propertyWrites; }

 private:
  std::map<std::string, float, std::less<>> m_floats;
  std::map<std::string, glm::vec4, std::less<>> m_colors;
  std::map<std::string, Ref<Object>, std::less<>> m_textures;
  int m_propertyWrites = 0;
  Ref<Shader> m_shader;
  glm::vec4 m_color{1.0f};
  glm::vec4 m_outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float m_outlineWidth = 0.0f;
};

}  // namespace platform
