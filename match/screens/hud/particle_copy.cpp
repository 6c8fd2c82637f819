#include "match/screens/hud/particle_copy.h"

#include <vector>

#include "platform/anim/particle_system.h"
#include "platform/object/world.h"

namespace {
// Particles here have no lifetime of their own: a system is alive while it
// emits, and the root is alive while it or a system below it emits.
bool Alive(const platform::Ref<platform::ParticleSystem>& root) {
  platform::ParticleSystem* system = root.Get();
  if (system == nullptr) return false;
  for (const platform::ParticleSystem* s : system->GetGameObject().GetComponentsInChildren<platform::ParticleSystem>()) {
    if (s->IsPlaying()) return true;
  }
  return false;
}

void DestroyLive(const platform::Ref<platform::GameObject>& particle) {
  platform::GameObject* object = particle.Get();
  platform::World* world = platform::World::Current();
  if (object != nullptr && world != nullptr) world->Destroy(*object);
}
}  // namespace

platform::Routine Co_DestroyParticle(platform::Ref<platform::GameObject> particle, double timeoutSeconds) {
  platform::GameObject* object = particle.Get();
  if (object == nullptr) co_return;
  const std::vector<platform::ParticleSystem*> systems = object->GetComponentsInChildren<platform::ParticleSystem>();
  if (systems.empty()) {
    co_yield platform::WaitForSeconds{timeoutSeconds > 0.0 ? timeoutSeconds : 0.0};
    DestroyLive(particle);
    co_return;
  }
  for (platform::ParticleSystem* system : systems) system->SetLoop(false);
  const platform::Ref<platform::ParticleSystem> root(systems.front());
  while (Alive(root)) co_yield platform::WaitNextFrame{};
  DestroyLive(particle);
}
