#pragma once
// Particle systems, timing-only: a system plays for its duration on the
// game clock (or until stopped when it loops); its particles stay until
// they are cleared or the system plays again. Play, stop and clear reach
// the child systems too unless asked otherwise. The renderer holds the
// material its particles are drawn with. Every call is counted so tests
// can assert on them.
#include "platform/object/object.h"
#include "platform/content/material.h"

namespace platform {

class ParticleSystem final : public Component {
 public:
  float Duration() const { return m_duration; }
  void SetDuration(float seconds) { m_duration = seconds; }
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emitting: played and neither stopped nor past its duration.
  bool IsPlaying() const { return m_playing; }
  bool HasParticles() const { return m_hasParticles; }
  float Time() const { return m_time; }

  int PlayCount() const { return m_plays; }
  int StopCount() const { return m_stops; }
  int ClearCount() const { return m_clears; }

  void Update() override;

 private:
  template <class Fn>
  void each(bool withChildren, Fn fn);

  float m_duration = 1.0f;
  bool m_loop = false;
  bool m_playing = false;
  bool m_hasParticles = false;
  float m_time = 0.0f;
  int m_plays = 0;
  int m_stops = 0;
  int m_clears = 0;

 public:
  FIELDS(m_duration, m_loop)
};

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
