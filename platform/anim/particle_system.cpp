#include "platform/anim/particle_system.h"

#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/content/material.h"

namespace platform {

namespace {

// The systems `GetComponentsInChildren` would list, in its order, without
// the list: effects play and clear theirs inside frames, and a frame
// allocates nothing. The calls only set the systems' own fields, so the
// walk never sees the hierarchy change under it.
template <class Fn>
void EachInChildren(const GameObject& object, Fn& fn) {
  if (object.IsDestroyed()) return;
  for (Component* c : object.Components()) {
    if (c->IsDestroyed()) continue;
    if (auto* system = detail::ComponentAs<ParticleSystem>(c)) fn(*system);
  }
  for (const GameObject* child : object.Children()) EachInChildren(*child, fn);
}

}  // namespace

template <class Fn>
void ParticleSystem::each(bool withChildren, Fn fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  EachInChildren(GetGameObject(), fn);
}

void ParticleSystem::Play(bool withChildren) {
  each(withChildren, [](ParticleSystem& s) {
    ++s.m_plays;
    s.m_playing = true;
    s.m_hasParticles = true;
    s.m_time = 0.0f;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  each(withChildren, [](ParticleSystem& s) {
    ++s.m_stops;
    s.m_playing = false;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  each(withChildren, [](ParticleSystem& s) {
    ++s.m_clears;
    s.m_hasParticles = false;
  });
}

void ParticleSystem::Update() {
  if (!m_playing) return;
  m_time += static_cast<float>(Time::DeltaTime());
  if (!m_loop && m_time >= m_duration) m_playing = false;
}

Material& ParticleSystemRenderer::GetMaterial() {
  if (Material* m = m_material.Get()) return *m;
  Material& made = World::Current()->CreateAsset<Material>();
  made.SetName(GetGameObject().Name() + " (Instance)");
  m_material = &made;
  return made;
}

}  // namespace platform
