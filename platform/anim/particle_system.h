#pragma once
// The renderer of a particle system: the material its particles are drawn
// with. Particles themselves are authored timing data played elsewhere.
#include "platform/object/object.h"
#include "platform/ui/material.h"

namespace platform {

class ParticleSystemRenderer : public Component {
 public:
  // The renderer's own material, made on first use so that changing it
  // never touches a shared one.
  Material& GetMaterial();
  Material* SharedMaterial() const { return m_material.Get(); }

 private:
  Ref<Material> m_material;
};

}  // namespace platform
