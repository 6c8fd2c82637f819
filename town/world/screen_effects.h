#pragma once
// Three small components of authored effect templates and animated
// interface pieces; nothing creates them by name, they run when what
// carries them is spawned or animated. A shockwave bends what lies behind
// its mesh along a normal map; a fire wave grows one such ring, facing the
// camera, while its distortion swells and fades, then removes it; the
// assistant effect hands an image's three animated values to its material.
#include <memory>

#include <glm/vec4.hpp>

#include "framework/app/resources/opal_resource.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "platform/content/material.h"
#include "platform/object/ref.h"
#include "platform/world/camera.h"

class ShockwaveEffect final : public OpalAutoComponent {
 public:
  static constexpr const char* kShader = "Assets/Contents/Remote/Graphics/00_Shaders/DistortNormal.shader";

  float intensity = 3.0f;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float normalThreshold = 0.0f;
  platform::Ref<platform::Object> normalMap;
  std::int32_t m_SortingLayer = 0;
  std::int32_t m_OrderInLayer = 0;
  FIELDS(intensity, color, normalThreshold, normalMap, m_SortingLayer, m_OrderInLayer)

  platform::Material* Material() const { return m_Material.Get(); }
  bool IsLoading() const { return m_shader != nullptr; }
  void Update() override;

 protected:
  void initialize() override;
  void onCleanup() override;

 private:
  // The mesh it draws on: the object's shape, looked up once.
  platform::Ref<platform::PlaceholderShape> m_MeshRenderer;
  platform::Ref<platform::Material> m_Material;
  std::shared_ptr<COpalAssetT<platform::Shader>> m_shader;
};

class Firewave final : public platform::Component {
 public:
  float m_StartScale = 0.0f;
  float m_EndScale = 1.0f;
  float m_Intensity = 0.5f;
  float m_Duration = 0.5f;
  FIELDS(m_StartScale, m_EndScale, m_Intensity, m_Duration)

  float ElapsedTime() const { return m_Time; }
  void Start() override;
  void Update() override;

 private:
  float m_Time = 0.0f;
};

class S_Assistant_Effect final : public platform::Component {
 public:
  float Additive_Value = 1.0f;
  float Additive_Alpha = 0.0f;
  float Dissolve_Amount = 1.0f;
  FIELDS(Additive_Value, Additive_Alpha, Dissolve_Amount)

  static constexpr const char* m_strAdditive_Value = "_Addtive_Value";
  static constexpr const char* m_strAdditive_Alpha = "_Addtive_Alpha";
  static constexpr const char* m_strDissolve_Amount = "_Dissolve_Amount";

  void Awake() override;
  // After the frame's updates, so an animation's values of this frame reach
  // the material in it.
  void LateUpdate() override;

 private:
  platform::Ref<platform::Material> m_material;
  float m_curAdditive_Value = 0.0f;
  float m_curAdditive_Alpha = 0.0f;
  float m_curDissolve_Amount = 0.0f;
};
