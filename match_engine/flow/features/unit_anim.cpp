/*
 * Plays a board unit's skeleton clips on numbered layers and switches the skeleton component on
 * and off with them. A play form turns a clip into one or more track entries, and record keeps the
 * newest non-looping one as the layer's end mark. The state's start callback sets the layer's bit
 * and enables the skeleton; completion of the end mark clears the bit, and the last bit to go
 * disables it. Skin changes that wait for a clip go through a routine instead of the completion
 * callback. The prop controller at the end maps lives and gestures to clips, layers and skins.
 * Initialize must run before a clip can play.
 */
#include "match_engine/flow/features/unit_anim.h"

#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"

// The event name picks the kind and the caller reads the number from Int. Outside play every event
// yields NONE, so clips still running then make no sound or particles.
MatchAnimEventKind ClassifyAnimEvent(const platform::SkeletonEvent& event) {
  if (!__LOGIC_::IsPlaying()) return MatchAnimEventKind::NONE;
  if (event.String() == "s") return MatchAnimEventKind::SOUND;
  if (event.String() == "p") return MatchAnimEventKind::FX;
  return MatchAnimEventKind::NONE;
}

// Drops the old listener first, so a hook holds at most one and can be bound again; a null
// skeleton just unbinds.
void CSkeletonEventHook::Bind(platform::SkeletonAnimation* skeleton, Listener listener) {
  Unbind();
  if (skeleton == nullptr) return;
  if (!skeleton->IsValid()) skeleton->Initialize(false);
  platform::AnimationState* state = skeleton->GetAnimationState();
  if (state == nullptr) return;
  m_skeleton = skeleton;
  // Read after Initialize, so that it names the state the listener is actually added to.
  m_stateSerial = skeleton->StateSerial();
  m_bound = true;
  m_id = state->Event().Add(
      [fn = std::move(listener)](platform::TrackEntry&, const platform::SkeletonEvent& ev) { fn(ev); });
}

// m_id was issued by the state whose serial was recorded, so it is removed from that state only.
// If the skeleton is gone or its state was rebuilt, the hook merely forgets it. A second call does
// nothing.
void CSkeletonEventHook::Unbind() {
  const platform::SkeletonAnimation* skeleton = m_skeleton.Get();
  if (m_bound && skeleton != nullptr && skeleton->IsValid() && skeleton->StateSerial() == m_stateSerial) {
    skeleton->GetAnimationState()->Event().Remove(m_id);
  }
  m_skeleton = nullptr;
  m_bound = false;
}

// ---- skeleton helpers ---------------------------------------------------------------

platform::SkeletonAnimation* CSkeletonHelper::Clone(const platform::SkeletonAnimation* skeleton) {
  if (skeleton == nullptr || !skeleton->GetSkeletonData()) {
    OpalLog::Error("[Opal] --- CSkeletonHelper.Clone(): Reject, skeleton is null!");
    return nullptr;
  }
  platform::SkeletonAnimation& copy = platform::SkeletonAnimation::NewSkeletonAnimationGameObject(
      skeleton->GetSkeletonData(), skeleton->GetGameObject().Name());
  if (const platform::Skeleton* source = skeleton->GetSkeleton()) {
    if (!source->Skin().empty()) copy.GetSkeleton()->SetSkin(source->Skin());
  }
  // The order matters: the slots return to the setup pose under the new skin, then the state's
  // tracks are applied over that pose.
  copy.GetSkeleton()->SetSlotsToSetupPose();
  copy.GetAnimationState()->Apply(*copy.GetSkeleton());
  return &copy;
}

// A null or uninitialised skeleton is ignored silently, which lets callers pass a Ref whose object
// may be gone.
void CSkeletonHelper::ApplySkin(platform::SkeletonAnimation* skeleton, const std::string& skinName) {
  if (skeleton == nullptr || !skeleton->IsValid()) return;
  skeleton->GetSkeleton()->SetSkin(skinName);
  skeleton->GetSkeleton()->SetSlotsToSetupPose();
  skeleton->GetAnimationState()->Apply(*skeleton->GetSkeleton());
}

void CMatchSkinRestorer::Record(const IMatchAnimController& ctrl) {
  platform::SkeletonAnimation* skel = ctrl.SkelAnim();
  if (skel == nullptr || !skel->IsValid()) return;
  // The closure holds a Ref and its own copy of the skin name, so a Restore after the skeleton has
  // gone reaches ApplySkin with null and does nothing.
  const platform::Ref<platform::SkeletonAnimation> target(skel);
  const std::string skin = skel->GetSkeleton()->Skin();
  m_restoreFunc = [target, skin] { CSkeletonHelper::ApplySkin(target.Get(), skin); };
}

void CMatchSkinCtrlCore::setSkin(const std::string* name, int index) const {
  // The name is null when the index lies outside the skin table or the unit has no skin data; the
  // current skin then stays on.
  if (name == nullptr) {
    OpalLog::Error("[Opal] --- CMatchSkinCtrl.SetSkin(" + std::to_string(index) + "): Reject, no skin!");
    return;
  }
  CSkeletonHelper::ApplySkin(m_skelAnim.Get(), *name);
}

platform::SkeletonAnimation* CMatchSkinCtrlCore::cloneSkelAnim(const std::string* name, int index) const {
  platform::SkeletonAnimation* copy = CSkeletonHelper::Clone(m_skelAnim.Get());
  if (copy == nullptr) return nullptr;
  // Without a skin name the copy is still returned, wearing the skin Clone took from the source.
  // Null means that no copy was made.
  if (name == nullptr) {
    OpalLog::Error("[Opal] --- CMatchSkinCtrl.CloneSkelAnim(" + std::to_string(index) + "): Reject, no skin!");
    return copy;
  }
  CSkeletonHelper::ApplySkin(copy, *name);
  return copy;
}

// ---- the track player -------------------------------------------------------------------

CMatchAnimPlayerCore::CMatchAnimPlayerCore(int layerCount)
    : m_layerCount(layerCount) {
  // Two entries are needed per layer, the end mark and the skin entry: five layers fill the ten
  // built-in places, six need a heap of twelve. This test must agree with the one in slot().
  if (layerCount > kRoomLayers) m_heap.resize(2 * static_cast<std::size_t>(layerCount));
}

CMatchAnimPlayerCore::~CMatchAnimPlayerCore() {
  // The listeners capture this, so they must leave the state before the player goes.
  unsubscribe();
  platform::RoutineScheduler* scheduler = platform::RoutineScheduler::Current();
  if (scheduler == nullptr) return;
  // These routines run on the controller's component and use the player's members, so any still
  // waiting are stopped here and their callbacks do not run.
  for (const platform::RoutineHandle& handle : m_skinRoutines) scheduler->Stop(handle);
}

void CMatchAnimPlayerCore::unsubscribe() {
  platform::SkeletonAnimation* skel = m_skel.Get();
  const bool same = m_subscribed && skel != nullptr && skel->IsValid() && skel->StateSerial() == m_subscribedSerial;
  if (same) {
    platform::AnimationState* state = skel->GetAnimationState();
    state->Start().Remove(m_listenerIds[0]);
    state->Complete().Remove(m_listenerIds[1]);
    state->Event().Remove(m_listenerIds[2]);
  }
  m_subscribed = false;
}

// Can be called again: the old listeners go before m_skel changes, because unsubscribe finds their
// state through it.
void CMatchAnimPlayerCore::Initialize(IMatchAnimController& ctrl) {
  unsubscribe();
  m_ctrl = &ctrl;
  m_skel = ctrl.SkelAnim();
  platform::SkeletonAnimation* skel = m_skel.Get();
  if (skel == nullptr) {
    OpalLog::Error("[Opal] --- CMatchAnimPlayer.Initialize(): Reject, SkelAnim is null!");
    return;
  }
  if (!skel->IsValid()) skel->Initialize(false);
  platform::AnimationState* anim = skel->GetAnimationState();
  if (anim == nullptr) return;
  m_mixDuration = skel->GetSkeletonData()->DefaultMix();
  m_subscribed = true;
  m_subscribedSerial = skel->StateSerial();
  // The listeners go on before the layers are reset, so the first empty entries already pass
  // through onStart and onComplete.
  m_listenerIds = {anim->Start().Add([this](platform::TrackEntry& e) { onStart(e); }),
                   anim->Complete().Add([this](platform::TrackEntry& e) { onComplete(e); }),
                   anim->Event().Add([this](platform::TrackEntry&, const platform::SkeletonEvent& ev) { onEvent(ev); })};
  for (int layer = 0; layer < m_layerCount; ++layer) resetLayer(layer);
  initialize();
}

void CMatchAnimPlayerCore::resetLayer(int layer) {
  platform::AnimationState* anim = state();
  if (anim == nullptr || !validLayer(layer, "SetEmptyAnimation")) return;
  // The returned entry becomes the end mark, so a reset layer stops counting as playing once that
  // entry completes.
  record(layer, anim->SetEmptyThenQueueEmpty(layer, 0.0f));
}

void CMatchAnimPlayerCore::Clear() {
  for (int layer = 0; layer < m_layerCount; ++layer) resetLayer(layer);
}

void CMatchAnimPlayerCore::Rest() {
  for (int layer = 0; layer < m_layerCount; ++layer) {
    lastOf(layer) = nullptr;
    skinOf(layer) = nullptr;
  }
  // onStart ignores a layer whose bit is set, so a bit left over here would keep the next clip
  // from switching the skeleton on.
  m_enableFlags = 0;
  platform::SkeletonAnimation* skel = m_skel.Get();
  if (skel == nullptr) return;
  // A skeleton a clip switched on clears its tracks as it goes off, as it
  // would when its object went inactive in the pool: nothing queued starts
  // when it comes out again.
  if (skel->IsEnabled()) platform::World::Current()->SetEnabled(*skel, false);
  // Lowered only after the disabling above, which relies on it to clear the tracks; onStart raises
  // it again.
  skel->SetClearStateOnDisable(false);
}

void CMatchAnimPlayerCore::ClearTrack(int layer) {
  platform::AnimationState* anim = state();
  if (anim == nullptr || !validLayer(layer, "ClearTrack")) return;
  anim->ClearTrack(layer);
  // Nothing left on the layer can complete, so it stops counting as playing.
  lastOf(layer) = nullptr;
  skinOf(layer) = nullptr;
  // A layer that was not counted as playing needs no switching off.
  if ((m_enableFlags & (1u << layer)) != 0) switchOff(layer);
}

bool CMatchAnimPlayerCore::validLayer(int layer, const char* operation) const {
  if (layer >= 0 && layer < m_layerCount) return true;
  OpalLog::Error("[Opal] --- CMatchAnimPlayer." + std::string(operation) + "(" + std::to_string(layer) +
                 "): Reject, Invalid layer!");
  return false;
}

platform::AnimationState* CMatchAnimPlayerCore::state() const {
  const platform::SkeletonAnimation* skel = m_skel.Get();
  return skel != nullptr ? skel->GetAnimationState() : nullptr;
}

// False without a skeleton or its data as well, so the play forms also use it as their null check.
bool CMatchAnimPlayerCore::hasAnimation(const std::string& animation) const {
  const platform::SkeletonAnimation* skel = m_skel.Get();
  return skel != nullptr && skel->GetSkeletonData() && skel->GetSkeletonData()->FindAnimation(animation) != nullptr;
}

// Call only after hasAnimation has returned true: the skeleton and its data are used here
// unchecked.
float CMatchAnimPlayerCore::durationOf(const std::string& animation) const {
  const platform::SkeletonAnimationData* data = m_skel.Get()->GetSkeletonData()->FindAnimation(animation);
  return data != nullptr ? data->duration : 0.0f;
}

void CMatchAnimPlayerCore::record(int layer, const Entry& entry) {
  if (!entry) return;
  // A looping entry completes on every pass, so taking it as the end mark would switch the layer
  // off after the first. With null the layer stays on until something else is played or it is
  // cleared.
  lastOf(layer) = entry->Loop() ? nullptr : entry;
  // Newer content takes the layer over from a waiting skin clip, whose routine then no longer
  // switches it off.
  skinOf(layer) = nullptr;
}

// This and the three forms below all end in record, so the entry set or queued last decides when
// the layer ends. Without that, onComplete would wait for an entry already replaced. An invalid
// layer or missing state gives null.
CMatchAnimPlayerCore::Entry CMatchAnimPlayerCore::SetEmptyAnimation(int layer, float mix) {
  platform::AnimationState* anim = state();
  if (anim == nullptr || !validLayer(layer, "SetEmptyAnimation")) return nullptr;
  Entry entry = anim->SetEmptyAnimation(layer, mix);
  record(layer, entry);
  return entry;
}

CMatchAnimPlayerCore::Entry CMatchAnimPlayerCore::AddEmptyAnimation(int layer, float mix, float delay) {
  platform::AnimationState* anim = state();
  if (anim == nullptr || !validLayer(layer, "AddEmptyAnimation")) return nullptr;
  Entry entry = anim->AddEmptyAnimation(layer, mix, delay);
  record(layer, entry);
  return entry;
}

CMatchAnimPlayerCore::Entry CMatchAnimPlayerCore::SetAnimation(int layer, const std::string& animation, bool loop) {
  platform::AnimationState* anim = state();
  if (anim == nullptr || !validLayer(layer, "SetAnimation")) return nullptr;
  Entry entry = anim->SetAnimation(layer, animation, loop);
  record(layer, entry);
  return entry;
}

CMatchAnimPlayerCore::Entry CMatchAnimPlayerCore::AddAnimation(int layer, const std::string& animation, bool loop,
                                                               float delay) {
  platform::AnimationState* anim = state();
  if (anim == nullptr || !validLayer(layer, "AddAnimation")) return nullptr;
  Entry entry = anim->AddAnimation(layer, animation, loop, delay);
  record(layer, entry);
  return entry;
}

// ---- play forms -----------------------------------------------------------------------------

void CMatchAnimPlayerCore::Play(int layer, const std::string& animation) {
  if (!hasAnimation(animation)) return;
  SetEmptyAnimation(layer, m_mixDuration);
  AddAnimation(layer, animation, false, 0.0f);
  // The clip's length is the delay, so a 0.5 second clip queues the empty entry with 0.5. That
  // empty entry is the end mark, so the clip's own completion does not switch the layer off. A
  // zero mix drops the pose at once.
  AddEmptyAnimation(layer, 0.0f, durationOf(animation));
}

void CMatchAnimPlayerCore::PlayMix(int layer, const std::string& animation) {
  if (!hasAnimation(animation)) return;
  SetEmptyAnimation(layer, m_mixDuration);
  AddAnimation(layer, animation, false, 0.0f);
  // Differs from Play only here: the pose blends out over the mix duration instead of being cut.
  AddEmptyAnimation(layer, m_mixDuration, durationOf(animation));
}

void CMatchAnimPlayerCore::PlayAfterClear(int layer, const std::string& animation) {
  if (!hasAnimation(animation) || !validLayer(layer, "PlayAfterClear")) return;
  // Clears on the state directly, because the player's own ClearTrack could switch the skeleton
  // off just before the next clip switches it on. The layer is therefore checked above.
  state()->ClearTrack(layer);
  SetAnimation(layer, animation, false);
  AddEmptyAnimation(layer, 0.0f, durationOf(animation));
}

void CMatchAnimPlayerCore::PlayOnPrev(int layer, const std::string& animation) {
  if (!hasAnimation(animation)) return;
  // With no mix time the clip takes over from the previous entry at once, without passing through
  // an empty one.
  if (Entry entry = SetAnimation(layer, animation, false)) entry->SetMixDuration(0.0f);
  AddEmptyAnimation(layer, m_mixDuration, durationOf(animation));
}

void CMatchAnimPlayerCore::PlayKeep(int layer, const std::string& animation) {
  if (!hasAnimation(animation)) return;
  SetEmptyAnimation(layer, 0.0f);
  // No empty entry follows, so the clip itself is the end mark and its final pose stays visible
  // once the skeleton is off.
  AddAnimation(layer, animation, false, 0.0f);
}

void CMatchAnimPlayerCore::PlayKeepAfterClear(int layer, const std::string& animation) {
  if (!hasAnimation(animation) || !validLayer(layer, "PlayKeepAfterClear")) return;
  state()->ClearTrack(layer);
  SetAnimation(layer, animation, false);
}

void CMatchAnimPlayerCore::PlayEmpty(int layer) { SetEmptyAnimation(layer, m_mixDuration); }

void CMatchAnimPlayerCore::PlayForSkin(int layer, const std::string& animation, SkinCallback callback) {
  if (!hasAnimation(animation)) return;
  Entry entry = SetAnimation(layer, animation, false);
  if (!entry) return;
  entry->SetMixDuration(0.0f);
  // record has just made the clip the end mark. Moving it to the skin place stops onComplete from
  // switching the skeleton off before the callback has changed the skin.
  lastOf(layer) = nullptr;
  skinOf(layer) = entry;
  platform::Component* host = m_ctrl != nullptr ? m_ctrl->Behaviour() : nullptr;
  if (host == nullptr) return;
  // Finished handles are dropped on each call, so the list does not grow with every hit a unit
  // takes.
  std::erase_if(m_skinRoutines, [](const platform::RoutineHandle& h) { return h.IsDone(); });
  m_skinRoutines.push_back(platform::StartRoutine(*host, co_waitForSkin(layer, entry, std::move(callback))));
}

// Checks once per frame until the clip completes or is ended early, and calls back in both cases.
// The entry is held by value, so it can still be read after the track has let it go.
platform::Routine CMatchAnimPlayerCore::co_waitForSkin(int layer, Entry entry, SkinCallback callback) {
  while (!entry->IsEnded() && !entry->IsComplete()) co_yield platform::WaitNextFrame{};
  if (callback) callback();
  // Switches off after the callback, so the final update shows the new skin. If the clip was cut
  // short or other content took the layer, that content's end mark decides instead.
  if (entry->IsComplete() && skinOf(layer) == entry) {
    skinOf(layer) = nullptr;
    switchOff(layer);
  }
}

// ---- switching the skeleton ------------------------------------------------------------------

void CMatchAnimPlayerCore::onStart(platform::TrackEntry& entry) {
  const int layer = entry.TrackIndex();
  if (layer < 0 || layer >= m_layerCount || (m_enableFlags & (1u << layer)) != 0) return;
  m_enableFlags |= 1u << layer;
  platform::SkeletonAnimation* skel = m_skel.Get();
  if (skel == nullptr) return;
  // While a layer plays, disabling the skeleton from outside clears its tracks; switchOff lowers
  // the flag again before its own disabling.
  skel->SetClearStateOnDisable(true);
  if (!skel->IsEnabled()) platform::World::Current()->SetEnabled(*skel, true);
}

void CMatchAnimPlayerCore::onComplete(platform::TrackEntry& entry) {
  const int layer = entry.TrackIndex();
  if (layer < 0 || layer >= m_layerCount) return;
  Entry& last = lastOf(layer);
  // Earlier entries of a queue, looping clips and skin clips do not match the end mark and leave
  // the layer on.
  if (last.get() != &entry) return;
  last = nullptr;
  switchOff(layer);
}

void CMatchAnimPlayerCore::switchOff(int layer) {
  // With layers 0 and 1 playing the flags are 3. When layer 1 ends they become 1 and the skeleton
  // stays on; when layer 0 ends they become 0 and it goes off.
  m_enableFlags &= ~(1u << layer);
  if (m_enableFlags != 0) return;
  platform::SkeletonAnimation* skel = m_skel.Get();
  if (skel == nullptr) return;
  // A last update by hand, since a disabled component gets no more: the final pose or new skin
  // must be in place before the switch.
  skel->LateUpdate();
  // Lowered before disabling, so the tracks keep their state and a held pose is not cleared.
  skel->SetClearStateOnDisable(false);
  if (skel->IsEnabled()) platform::World::Current()->SetEnabled(*skel, false);
}

void CMatchAnimPlayerCore::onEvent(const platform::SkeletonEvent& event) {
  switch (ClassifyAnimEvent(event)) {
    case MatchAnimEventKind::SOUND:
      onFXSound(event.Int());
      break;
    case MatchAnimEventKind::FX:
      onFX(event.Int());
      break;
    case MatchAnimEventKind::NONE:
      break;
  }
}

// ---- controllers ----------------------------------------------------------------------------

platform::GameObject* MatchAnimControllerCore::CloneSkelAnim() {
  platform::SkeletonAnimation* copy = CSkeletonHelper::Clone(m_skeletonAnim.Get());
  return copy != nullptr ? &copy->GetGameObject() : nullptr;
}

// The skeleton reference must be set by now: the player takes it once in Initialize, and a later
// SetSkeletonAnim does not reach it.
void MatchAnimControllerCore::initialize() {
  m_animPlayer = instanceAnimPlayer();
  if (m_animPlayer) m_animPlayer->Initialize(*this);
}

void MatchAnimControllerCore::disable() {
  platform::SkeletonAnimation* skel = m_skeletonAnim.Get();
  if (__LOGIC_::IsQuit() && skel != nullptr) skel->SetClearStateOnDisable(false);
}

// Looks up the clip's name and hands it to the caller's function, which chooses the layer and play
// form. An index outside the table, or a missing player, is logged and plays nothing.
template <class Play>
void MatchPropAnimControllerCore::play(int clip, Play play) {
  const std::string* name = clipOf(clip);
  if (name == nullptr || !m_animPlayer) {
    _ERR(".play(" + std::to_string(clip) + "): Reject, Invalid clip!");
    return;
  }
  play(*m_animPlayer, *name);
}

void MatchPropAnimControllerCore::OnDynamicSpawned(int life, float zOrder) {
  platform::GameObject& object = GetGameObject();
  glm::vec3 position = object.WorldPosition();
  // The world y coordinate carries the order value; x and z stay as they were.
  position.y = zOrder;
  object.SetWorldPosition(position);
  // Three lives show skin 2. Zero lives would give index -1, which the skin table rejects with a
  // logged error.
  setSkin(life - 1);
}

void MatchPropAnimControllerCore::PlaySpawn() {
  play(_SPAWN_ANIM(), [](CMatchAnimPlayerCore& p, const std::string& a) { p.Play(LAYER_LIFE, a); });
}

void MatchPropAnimControllerCore::PlayGesture() {
  // The flag is lowered by the damage clip's callback, so gestures are refused while a hit is
  // still being shown.
  if (m_damaging) return;
  play(_GESTURE_ANIM(), [](CMatchAnimPlayerCore& p, const std::string& a) { p.PlayMix(LAYER_DEFAULT, a); });
}

void MatchPropAnimControllerCore::DecreaseLife(int decreasedLife) {
  m_damaging = true;
  // decreasedLife is the number of lives left after the hit. Going from three to two plays the
  // clip at _DAMAGE_BEGIN + 1 and then shows skin 1; going from two to one plays _DAMAGE_BEGIN
  // itself and then shows skin 0.
  play(_DAMAGE_BEGIN() + decreasedLife - 1, [this, decreasedLife](CMatchAnimPlayerCore& p, const std::string& a) {
    // The callback runs frames later, when the controller may be gone, so it holds a Ref and
    // checks it rather than using this.
    const platform::Ref<MatchPropAnimControllerCore> self(this);
    p.PlayForSkin(LAYER_LIFE, a, [self, decreasedLife] {
      MatchPropAnimControllerCore* ctrl = self.Get();
      if (ctrl == nullptr) return;
      ctrl->m_damaging = false;
      ctrl->setSkin(decreasedLife - 1);
    });
  });
}

void MatchPropAnimControllerCore::OnBreak() {
  // Clears the life layer first, so a damage clip still running there is cut off, and then holds
  // the break clip's last pose.
  play(_BREAK_ANIM(), [](CMatchAnimPlayerCore& p, const std::string& a) { p.PlayKeepAfterClear(LAYER_LIFE, a); });
}

void MatchPropAnimControllerCore::PlayEnable() {
  // Clearing the default layer drops the pose PlayDisable left there; after the clip the layer
  // returns to empty.
  play(_ENABLE_ANIM(), [](CMatchAnimPlayerCore& p, const std::string& a) { p.PlayAfterClear(LAYER_DEFAULT, a); });
}

void MatchPropAnimControllerCore::PlayDisable() {
  // Keeps the clip's last pose, so the prop goes on looking disabled until the layer gets
  // something new.
  play(_DISABLE_ANIM(), [](CMatchAnimPlayerCore& p, const std::string& a) { p.PlayKeepAfterClear(LAYER_DEFAULT, a); });
}
