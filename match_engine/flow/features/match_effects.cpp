/*
 * Runs one-shot particle effects from start to removal, holds blocks for the hits they carry, and
 * plays skeletal afterimages. An effect goes from Play through an optional delay to the particle
 * start, which schedules its own end; the end releases the held blocks and then removes the
 * object. The playing flag covers this whole span, so a repeated Play is ignored even during the
 * delay. The simple variant follows the same path without held blocks or a reaction to the stage
 * quitting.
 */
#include "match_engine/flow/features/match_effects.h"

#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "platform/object/world.h"

// ---- possession ---------------------------------------------------------------------------

void CPossessedBlocks::Possess(MatchBlock& block, int dmgID) {
  // A block that is already held keeps its first holder. The state is read again after the call,
  // so only a block that was really taken is remembered for release.
  if (block.IsPossessed()) return;
  block.Possess(dmgID);
  if (block.IsPossessed()) m_blocks.push_back({&block, dmgID});
}

void CPossessedBlocks::ReleaseAll() {
  // The list is moved out first, so a release that leads back here finds it empty and frees
  // nothing twice.
  std::vector<Held> held = std::move(m_blocks);
  m_blocks.clear();
  for (const Held& h : held) {
    MatchBlock* block = h.block.Get();
    // A block may have been destroyed or have left its cell since it was taken; both are skipped.
    if (block != nullptr && block->HasGrid()) block->ReleasePossessed(h.dmgID);
  }
}

// ---- resources ------------------------------------------------------------------------------

platform::AudioClip* MatchUnitFXResBase::GetAudioClip(int eventID) const {
  const auto& clips = audioClips();
  if (eventID < 0 || eventID >= static_cast<int>(clips.size())) {
    _ERR(".GetAudioClip(" + std::to_string(eventID) + "): Reject, Invalid id!");
    return nullptr;
  }
  return clips[static_cast<std::size_t>(eventID)].Get();
}

// ---- effects --------------------------------------------------------------------------------

namespace {

float configuredDuration(const platform::Ref<platform::ParticleSystem>& system) {
  const platform::ParticleSystem* s = system.Get();
  // Without a particle system the duration is 0, so the end is scheduled with no wait after the
  // start.
  return s != nullptr ? s->Duration() : 0.0f;
}

void activate(platform::Component& component) {
  platform::GameObject& object = component.GetGameObject();
  if (!object.ActiveSelf()) platform::World::Current()->SetActive(object, true);
}

}  // namespace

void MatchFXControlBase::Play() { start(0.0f, configuredDuration(m_particleSystem)); }

void MatchFXControlBase::Play(float delay) { start(delay, configuredDuration(m_particleSystem)); }

// The end is counted from the moment the particles start, so the delay is taken off: a delay of
// 0.5 with a stop time of 2.0 leaves 1.5 seconds of play.
void MatchFXControlBase::Play(float delay, float stopTime) { start(delay, stopTime - delay); }

void MatchFXControlBase::start(float delay, float vanishTime) {
  if (m_playing) return;
  m_playing = true;
  m_vanishTime = vanishTime;
  if (delay <= 0.0f) {
    _playFX();
    return;
  }
  // One id is enough for both waits, since the delayed start has already fired when _playFX stores
  // the call that ends the effect.
  m_pendingCall = platform::RoutineScheduler::Current()->Invoke(*this, delay, [this] { _playFX(); });
}

void MatchFXControlBase::_playFX() {
  // Nothing is played or scheduled once the stage has quit. The playing flag stays set, which is
  // the state Update looks for.
  if (__LOGIC_::IsQuit()) return;
  activate(*this);
  if (platform::ParticleSystem* system = m_particleSystem.Get()) system->Play(true);
  m_pendingCall = platform::RoutineScheduler::Current()->Invoke(*this, m_vanishTime, [this] { _vanish(); });
}

void MatchFXControlBase::_vanish() {
  if (!m_playing) return;
  m_playing = false;
  // Blocks are let go before vanish, because an override may pool the object instead of destroying
  // it, and onDestroy would then not release them.
  m_possessed.ReleaseAll();
  vanish();
}

void MatchFXControlBase::vanish() { platform::World::Current()->Destroy(GetGameObject()); }

// Only the particles are wiped. The scheduled end stays, so a cleared effect keeps its blocks
// until its time is up.
void MatchFXControlBase::Clear() {
  platform::ParticleSystem* system = m_particleSystem.Get();
  if (system == nullptr) return;
  system->Stop(true);
  system->Clear(true);
}

void MatchFXControlBase::Update() {
  if (!m_playing || !__LOGIC_::IsQuit()) return;
  // The pending start or end is cancelled first, so it cannot fire into a later play of a pooled
  // object.
  platform::RoutineScheduler::Current()->CancelInvoke(m_pendingCall);
  _vanish();
}

void MatchFXSimpleCtrl::Play() { start(0.0f, configuredDuration(m_particleSystem)); }

void MatchFXSimpleCtrl::Play(float delay) { start(delay, configuredDuration(m_particleSystem)); }

void MatchFXSimpleCtrl::Play(float delay, float stopTime) { start(delay, stopTime - delay); }

void MatchFXSimpleCtrl::start(float delay, float vanishTime) {
  if (m_playing) return;
  m_playing = true;
  m_vanishTime = vanishTime;
  if (delay <= 0.0f) {
    playFX();
    return;
  }
  // No call id is kept here, so a started effect cannot be cut short through this class.
  platform::RoutineScheduler::Current()->Invoke(*this, delay, [this] { playFX(); });
}

void MatchFXSimpleCtrl::playFX() {
  activate(*this);
  if (platform::ParticleSystem* system = m_particleSystem.Get()) system->Play(true);
  platform::RoutineScheduler::Current()->Invoke(*this, m_vanishTime, [this] { end(); });
}

void MatchFXSimpleCtrl::end() {
  m_playing = false;
  platform::World::Current()->Destroy(GetGameObject());
}

// ---- afterimage -----------------------------------------------------------------------------

float PlaySkeletonAnimation(platform::SkeletonAnimation* skeleton, std::string_view animName, bool loop) {
  if (skeleton == nullptr || !skeleton->IsValid() || animName.empty()) return 0.0f;
  const platform::SkeletonAnimationData* animation = skeleton->GetSkeletonData()->FindAnimation(animName);
  // The lookup comes before the tracks are emptied, so a missing name leaves the current animation
  // running.
  if (animation == nullptr) return 0.0f;
  platform::AnimationState& state = *skeleton->GetAnimationState();
  // Animations left on higher tracks would otherwise go on playing over the new one on track 0.
  for (int track = 0; track < state.TrackCount(); ++track) state.SetEmptyAnimation(track, 0.0f);
  state.SetAnimation(0, animName, loop);
  return animation->duration;
}

void MatchAfterimage::initialize() {
  // A skeleton that is already assigned wins; the object is searched only when there is none.
  if (m_skeletonAnim.Get() == nullptr) m_skeletonAnim = GetGameObject().GetComponent<platform::SkeletonAnimation>();
  m_events.Bind(m_skeletonAnim.Get(), [this](const platform::SkeletonEvent& ev) {
    switch (ClassifyAnimEvent(ev)) {
      case MatchAnimEventKind::SOUND:
        onFXSound(ev.Int());
        break;
      case MatchAnimEventKind::FX:
        onFX(ev.Int());
        break;
      case MatchAnimEventKind::NONE:
        break;
    }
  });
}

float MatchAfterimage::PlayAnim(const std::string& animName, bool loop) {
  return PlaySkeletonAnimation(m_skeletonAnim.Get(), animName, loop);
}

void MatchAfterimage::Vanish(float delay) {
  // The delay is not tied to the animation; a caller who wants it to finish can pass the duration
  // PlayAnim answered.
  platform::RoutineScheduler::Current()->Invoke(
      *this, delay, [this] { platform::World::Current()->DestroyImmediate(GetGameObject()); });
}
