/*
 * Drives three visual effects by writing values into materials and transforms every frame. The
 * fire wave computes a progress from 0 to 1 and sets the scale of its object and the intensity of
 * a shockwave on the same object. The shockwave passes that intensity and its other settings to a
 * material it creates once its shader has loaded. The assistant effect works on a material the
 * image already has, and writes a value only when it changes.
 */
#include "town/world/screen_effects.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "framework/app/resources/opal_res.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/ui/graphic.h"

// --- the shockwave ------------------------------------------------------------------

void ShockwaveEffect::initialize() {
  platform::PlaceholderShape* mesh = GetGameObject().GetComponent<platform::PlaceholderShape>();
  // Without a mesh there is nothing to bend and nothing to load.
  if (mesh == nullptr) return;
  m_MeshRenderer = platform::Ref<platform::PlaceholderShape>(mesh);
  m_shader = OpalRes::GetAssetT<platform::Shader>(kShader);
  const platform::Ref<ShockwaveEffect> self(this);
  // The material is made only after both checks, so a failed load or an effect that has gone
  // creates no asset. Until then the mesh keeps whatever material it had.
  m_shader->SetCompleted(VoidDelegate<COpalAssetT<platform::Shader>&>([self](COpalAssetT<platform::Shader>& handle) {
    ShockwaveEffect* effect = self.Get();
    platform::Shader* shader = handle.AssetT();
    if (effect == nullptr || shader == nullptr) return;
    platform::Material& material = platform::World::Current()->CreateAsset<platform::Material>();
    material.SetShader(shader);
    effect->m_Material = platform::Ref<platform::Material>(&material);
    if (platform::PlaceholderShape* shape = effect->m_MeshRenderer.Get()) shape->SetSharedMaterial(&material);
  }));
}

void ShockwaveEffect::Update() {
  platform::PlaceholderShape* mesh = m_MeshRenderer.Get();
  if (mesh == nullptr) return;
  // Sorting is applied even before the shader arrives, as it belongs to the mesh and not to the
  // material.
  mesh->SetSortingLayer(m_SortingLayer);
  mesh->SetSortingOrder(m_OrderInLayer);
  platform::Material* material = m_Material.Get();
  if (material == nullptr) return;
  material->SetTexture("_MainTex", normalMap.Get());
  // The shader receives the unclamped value: the default 3.0 goes through as 3, while the alpha
  // factor below stops at 1.
  material->SetFloat("_Intensity", intensity);
  material->SetColor("_Color", color);
  material->SetFloat("_Threshold", normalThreshold);
  // What bends the picture behind the ring on a GPU is drawn here as the
  // ring in its colour, as strong as the distortion (so it swells and
  // fades with it).
  material->SetColor(glm::vec4(glm::vec3(color), color.a * std::clamp(intensity, 0.0f, 1.0f)));
}

void ShockwaveEffect::onCleanup() {
  if (m_shader) m_shader->Dispose();
  m_shader.reset();
  // The effect created this material itself, so it must destroy it; the shader is given back
  // through its handle.
  if (platform::Material* material = m_Material.Get()) platform::World::Current()->DestroyAsset(*material);
}

// --- the fire wave ------------------------------------------------------------------

void Firewave::Start() { GetGameObject().GetTransform().localScale = glm::vec3(m_StartScale); }

void Firewave::Update() {
  platform::GameObject& self = GetGameObject();
  // The rest of this frame's step still runs; the object goes at its end.
  if (m_Time >= m_Duration) platform::World::Current()->Destroy(self);
  if (const platform::Camera* camera = platform::Camera::Main()) {
    const glm::vec3 toCamera = camera->GetGameObject().WorldPosition() - self.WorldPosition();
    // A camera at the wave's own position gives no direction to normalize, so the last rotation is
    // kept. quatLookAt points the object's -Z axis at the camera.
    if (glm::length(toCamera) > 1e-6f) {
      self.GetTransform().localRotation = glm::quatLookAt(glm::normalize(toCamera), glm::vec3(0.0f, 1.0f, 0.0f));
    }
  }
  // Time is added after the expiry check, so the frame that reaches full size still runs, and
  // removal is requested on the next Update.
  m_Time += static_cast<float>(platform::Time::DeltaTime());
  // With the default fields, 0.25 s of 0.5 gives t = 0.5: scale 0.5 and intensity 0.5 * sin(pi /
  // 2) = 0.5, the peak. At t = 1 the scale is 1 and the intensity is back to about 0. A duration
  // of zero goes straight to t = 1, avoiding the division.
  const float t = m_Duration > 0.0f ? std::clamp(m_Time / m_Duration, 0.0f, 1.0f) : 1.0f;
  self.GetTransform().localScale = glm::vec3(m_StartScale + (m_EndScale - m_StartScale) * t);
  if (auto* wave = self.GetComponent<ShockwaveEffect>()) {
    wave->intensity = m_Intensity * std::sin(t * glm::pi<float>());
  }
}

// --- the assistant's image effect -------------------------------------------------

void S_Assistant_Effect::Awake() {
  const auto* graphic = GetGameObject().GetComponent<platform::Graphic>();
  platform::Material* material = graphic != nullptr ? graphic->GetMaterial() : nullptr;
  if (material == nullptr) return;
  m_material = platform::Ref<platform::Material>(material);
  // The cached values start from the material, not from the fields, so the first LateUpdate writes
  // each field that differs from what the material holds.
  m_curAdditive_Value = material->GetFloat(m_strAdditive_Value);
  m_curAdditive_Alpha = material->GetFloat(m_strAdditive_Alpha);
  m_curDissolve_Amount = material->GetFloat(m_strDissolve_Amount);
}

void S_Assistant_Effect::LateUpdate() {
  platform::Material* material = m_material.Get();
  if (material == nullptr) return;
  const auto push = [material](float input, float& current, const char* name) {
    // The comparison is with the last value seen here, so a change made to the material elsewhere
    // stays until the field itself changes.
    if (input == current) return;
    current = input;
    material->SetFloat(name, input);
  };
  push(Additive_Value, m_curAdditive_Value, m_strAdditive_Value);
  push(Additive_Alpha, m_curAdditive_Alpha, m_strAdditive_Alpha);
  push(Dissolve_Amount, m_curDissolve_Amount, m_strDissolve_Amount);
}
