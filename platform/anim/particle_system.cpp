#include "platform/anim/particle_system.h"

#include "platform/object/world.h"
#include "platform/ui/material.h"

namespace platform {

Material& ParticleSystemRenderer::GetMaterial() {
  if (Material* m = m_material.Get()) return *m;
  Material& made = World::Current()->CreateAsset<Material>();
  made.SetName(GetGameObject().Name() + " (Instance)");
  m_material = &made;
  return made;
}

}  // namespace platform
