#pragma once
// The board's short-lived visuals: particle effects that play once and
// remove themselves, the effect resources of a unit kind (the particles
// and sounds its animation events name), and the skeletal afterimage a
// unit leaves behind. An effect that holds blocks for the hit it carries
// (`PossessBlock`) lets them go when it ends or is destroyed, so a block is
// never left possessed by an effect that is gone.
#include <memory>
#include <string_view>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "match_engine/flow/features/unit_anim.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio.h"
#include "platform/object/ref.h"
#include "platform/routine/scheduler.h"

class MatchBlock;
class MatchFXControlBase;

// Blocks held for an effect's hit, with the damage id that holds each.
class CPossessedBlocks {
 public:
  // Possesses the block for `dmgID` and remembers it.
  void Possess(MatchBlock& block, int dmgID);
  // Frees every remembered block still held by its id (a block the hit
  // already reached holds no id any more and is left alone).
  void ReleaseAll();
  int Count() const { return static_cast<int>(m_blocks.size()); }

 private:
  struct Held {
    platform::Ref<MatchBlock> block;
    int dmgID;
  };
  std::vector<Held> m_blocks;
};

class MatchUnitFXResBase : public OpalComponent {
 public:
  MatchFXControlBase* GetParticle(int eventID) { return assignParticle(eventID); }
  // The clip of a sound id; none (logged) for an id outside the table.
  platform::AudioClip* GetAudioClip(int eventID) const;

 protected:
  virtual const std::vector<platform::Ref<platform::AudioClip>>& audioClips() const = 0;
  virtual MatchFXControlBase* assignParticle(int index) = 0;
};

class MatchFXControlBase : public OpalComponent {
 public:
  // Ignored while playing; the effect lives for its system's duration.
  void Play();
  void Play(float delay);
  // Starts after `delay` and ends at `stopTime`.
  void Play(float delay, float stopTime);
  void Clear();
  platform::ParticleSystem* Particle() const { return m_particleSystem.Get(); }
  void SetParticle(platform::ParticleSystem* system) { m_particleSystem = system; }
  bool IsPlaying() const { return m_playing; }
  float VanishTime() const { return m_vanishTime; }

  void PossessBlock(MatchBlock& block, int dmgID) { m_possessed.Possess(block, dmgID); }
  int PossessedCount() const { return m_possessed.Count(); }

  void Update() override;

 protected:
  // Base: destroys the effect's object; the game's pools take it back.
  virtual void vanish();
  void onDestroy() override { m_possessed.ReleaseAll(); }

  platform::Ref<platform::ParticleSystem> m_particleSystem;
  bool m_playing = false;
  float m_vanishTime = 0.0f;

 private:
  void start(float delay, float vanishTime);
  void _playFX();
  void _vanish();

  CPossessedBlocks m_possessed;
  platform::InvokeId m_pendingCall = 0;

 public:
  FIELDS(m_particleSystem)
};

// The same play forms without the stage checks; always destroys itself.
class MatchFXSimpleCtrl : public platform::Component {
 public:
  void Play();
  void Play(float delay);
  void Play(float delay, float stopTime);
  bool IsPlaying() const { return m_playing; }
  void SetParticle(platform::ParticleSystem* system) { m_particleSystem = system; }

 private:
  void start(float delay, float vanishTime);
  void playFX();
  void end();

  platform::Ref<platform::ParticleSystem> m_particleSystem;
  bool m_playing = false;
  float m_vanishTime = 0.0f;

 public:
  FIELDS(m_particleSystem)
};

class MatchAfterimage : public OpalComponent {
 public:
  // The animation's duration once it plays; 0 without a skeleton or an
  // animation of that name.
  float PlayAnim(const std::string& animName, bool loop);
  // Destroys the object at once after `delay`.
  void Vanish(float delay);
  platform::SkeletonAnimation* SkelAnim() const { return m_skeletonAnim.Get(); }

 protected:
  void initialize() override;
  virtual void onFXSound(int /*soundID*/) {}
  virtual void onFX(int /*fxID*/) {}

  platform::Ref<platform::SkeletonAnimation> m_skeletonAnim;

 private:
  CSkeletonEventHook m_events;
};

// Clears every track to empty (mix 0), sets `animName` on track 0 and
// answers its duration; 0 and nothing played for a missing one.
float PlaySkeletonAnimation(platform::SkeletonAnimation* skeleton, std::string_view animName, bool loop);
