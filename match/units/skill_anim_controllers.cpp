/*
 * Plays the animations of the skill units through one shared core, which each kind adjusts with a
 * table of clip entries and a few overrides. An action looks its entry up in the table, resolves
 * it to a clip name through the config, and hands the name to the player on the layer for that
 * action. Two choices outlive a call: m_animMoveEnd, set by a move and used up by PlayMoveEnd, and
 * m_animDie, the clip for the next PlayDie. The waiting calls that change m_animDie therefore have
 * to come before the die they are meant for.
 */
#include "match/units/skill_anim_controllers.h"

#include "match/units/pomelo_anim_player.h"

#include "framework/foundation/opal_log.h"
#include "platform/core/random.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

// An entry outside the table and an empty name both give null, so callers have one test for an
// absent clip. The pointer refers into m_assets and holds only while that vector is unchanged.
const std::string* MatchSkillAnimConfigBase::Item(int entry) const {
  if (entry < 0 || entry >= static_cast<int>(m_assets.size())) return nullptr;
  const std::string& name = m_assets[static_cast<std::size_t>(entry)];
  return name.empty() ? nullptr : &name;
}

// The assist table has no create clip at 3, so its moving clips from left onwards sit one lower.
// Direction 4 (left) becomes 3 and 8 (right) becomes 7, while 1 (up) stays 1.
int CSkillAnimEntries::Moving(MatchDirection dir) const {
  const int d = static_cast<int>(dir);
  return assistMoving && d >= 4 ? d - 1 : d;
}

// Only the four straight directions have a mix clip. Diagonals and NONE give -1, as does a
// straight direction whose field is -1 in the kind's table; PlayMix refuses both in the same way.
int CSkillAnimEntries::Mix(MatchDirection dir) const {
  switch (dir) {
    case MatchDirection::UP:
      return mixUp;
    case MatchDirection::RIGHT:
      return mixRight;
    case MatchDirection::DOWN:
      return mixDown;
    case MatchDirection::LEFT:
      return mixLeft;
    default:
      return -1;
  }
}

namespace {


CSkillAnimEntries BasicEntries() { return {}; }

// Differs from the default table in damageBase alone.
CSkillAnimEntries BombEntries() {
  CSkillAnimEntries e;
  e.damageBase = 32;
  return e;
}

CSkillAnimEntries MirrorBallEntries() {
  CSkillAnimEntries e;
  e.damageBase = 53;
  return e;
}

// The assist clips are numbered in an order of their own, so nearly every field is replaced. The
// -1 fields have no clip: creation, the all-hit break and the four mixes. The shifted moves leave
// 6 free for idle, between the left-hand moves at 3 to 5 and the right-hand ones at 7 to 9.
CSkillAnimEntries AssistEntries() {
  CSkillAnimEntries e;
  e.spawn = 0;
  e.create = -1;
  e.idle = 6;
  e.rejectMoving = 12;
  e.touch = 16;
  e.breakAnim = 20;
  e.gesture = 21;
  e.ready = 22;
  e.hint = 23;
  e.breakByAllHit = -1;
  e.mixUp = e.mixRight = e.mixDown = e.mixLeft = -1;
  e.enable = 24;
  e.disable = 25;
  e.damageBase = 27;
  e.moveEndBase = 9;
  e.assistMoving = true;
  return e;
}

CSkillAnimEntries TouchBombEntries() {
  CSkillAnimEntries e;
  e.breakByAllHit = -1;
  e.mixUp = e.mixRight = e.mixDown = e.mixLeft = -1;
  e.enable = 25;
  e.disable = 26;
  e.damageBase = 26;
  return e;
}

// Four clips carry this kind: spawn, idle, ready and break, at 0 to 3. The fields set to -1
// resolve to no clip, so the core methods that play them on their own do nothing.
CSkillAnimEntries AutoActionEntries() {
  CSkillAnimEntries e;
  e.spawn = 0;
  e.idle = 1;
  e.ready = 2;
  e.breakAnim = 3;
  e.create = e.rejectMoving = e.touch = e.gesture = e.hint = e.breakByAllHit = e.enable = e.disable = -1;
  e.mixUp = e.mixRight = e.mixDown = e.mixLeft = -1;
  return e;
}

}  // namespace

// ---- the shared core ------------------------------------------------------------------------

void MatchSkillAnimControllerCore::initialize() {
  MatchSkillAnimCtrlBase::initialize();
  // Recorded before any mix can change the skin, because Clear restores from this record. Kinds
  // that do without it switch the flag off in their constructor, which runs before this.
  if (m_hasSkinRestorer) m_skinRestorer.Record(*this);
  // The ordinary break is the standing choice until a waiting call picks another clip.
  m_animDie = m_entries.breakAnim;
}

std::unique_ptr<CMatchAnimPlayerCore> MatchSkillAnimControllerCore::instanceAnimPlayer() {
  return std::make_unique<CPomeloAnimPlayer<MatchBlockAnimLayer>>();
}

const std::string* MatchSkillAnimControllerCore::clip(int entry) const {
  const MatchSkillAnimConfigBase* config = m_animConfig.Get();
  return config != nullptr ? config->Item(entry) : nullptr;
}

float MatchSkillAnimControllerCore::durationOf(int entry) const { return durationOfName(clip(entry)); }

// Gives 0 when the name, the skeleton, its data or the animation itself is missing. Callers use
// the result as a delay, so an absent clip adds no waiting time.
float MatchSkillAnimControllerCore::durationOfName(const std::string* name) const {
  const platform::SkeletonAnimation* skel = SkelAnim();
  if (name == nullptr || skel == nullptr || !skel->GetSkeletonData()) return 0.0f;
  const platform::SkeletonAnimationData* anim = skel->GetSkeletonData()->FindAnimation(*name);
  return anim != nullptr ? anim->duration : 0.0f;
}

void MatchSkillAnimControllerCore::play(int layer, int entry,
                                        void (CMatchAnimPlayerCore::*form)(int, const std::string&)) {
  const std::string* name = clip(entry);
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (name == nullptr || player == nullptr) return;
  (player->*form)(layer, *name);
}

void MatchSkillAnimControllerCore::setLooping(int layer, int entry) {
  const std::string* name = clip(entry);
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (name != nullptr && player != nullptr) player->SetAnimation(layer, *name, true);
}

// Either clip may be missing: without the first the loop stands alone on the cleared track, and
// without the loop the first plays once. Clearing comes before both, so nothing queued earlier on
// the layer gets in between.
void MatchSkillAnimControllerCore::setThenLoop(int layer, int first, int loop) {
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (player == nullptr) return;
  player->ClearTrack(layer);
  const std::string* once = clip(first);
  const std::string* looping = clip(loop);
  if (once != nullptr) player->SetAnimation(layer, *once, false);
  if (looping != nullptr) player->AddAnimation(layer, *looping, true, 0.0f);
}

void MatchSkillAnimControllerCore::idleAfter(float delay) { PlayIdleAfter(AnimPlayer(), LAYER_DEFAULT, clip(m_entries.idle), delay); }

// Neighbouring skills made together do not idle in step.
void MatchSkillAnimControllerCore::spawnWith(int entry) {
  play(LAYER_LIFE, entry, &CMatchAnimPlayerCore::PlayMix);
  // The delay is drawn between 0 and the clip's length, so a clip of 0.8 seconds lets idle start
  // anywhere within those 0.8. An entry without a clip, such as the assist's create, has length 0,
  // and idle is asked for with no delay.
  idleAfter(platform::Random::Looks().Range(0.0f, durationOf(entry)));
}

void MatchSkillAnimControllerCore::unsupported(const char* operation) const {
  _LOGF("::{0}(): not supported by this kind, nothing played.", operation);
}

void MatchSkillAnimControllerCore::Clear() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->Clear();
  if (m_hasSkinRestorer) m_skinRestorer.Restore();
  // Removes what PlayMix left behind: copySkelAnim puts its copy under one of these two roots. A
  // root that is unset or has no children is skipped, so clearing without an earlier mix is
  // allowed.
  for (platform::GameObject* root : {m_mixFirstRoot.Get(), m_mixSecondRoot.Get()}) {
    if (root == nullptr || root->ChildCount() == 0) continue;
    platform::GameObject* copy = root->Child(0);
    // Switched off first, so that hiding the copy does not depend on when Destroy takes it out of
    // the world.
    platform::World::Current()->SetActive(*copy, false);
    platform::World::Current()->Destroy(*copy);
  }
}

// Lighter than Clear: the tracks are emptied and idle starts again, but the skin and any mix
// copies stay as they are.
void MatchSkillAnimControllerCore::Reset() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->Clear();
  idleAfter(0.0f);
}

void MatchSkillAnimControllerCore::PlayCreate() { spawnWith(m_entries.create); }
void MatchSkillAnimControllerCore::PlaySpawn() { spawnWith(m_entries.spawn); }
void MatchSkillAnimControllerCore::PlayIdle() { idleAfter(0.0f); }

void MatchSkillAnimControllerCore::PlayTouch(bool isHint) {
  // A hinted unit keeps the clip it is playing; a touch would replace it on the same default
  // layer.
  if (isHint) return;
  CMatchAnimPlayerCore* player = AnimPlayer();
  const std::string* touch = clip(m_entries.touch);
  if (player == nullptr || touch == nullptr) return;
  player->SetAnimation(LAYER_DEFAULT, *touch, false);
  // Idle is queued with the touch clip's own length as its delay, so it follows the touch instead
  // of cutting it off.
  if (const std::string* idle = clip(m_entries.idle)) player->AddAnimation(LAYER_DEFAULT, *idle, true, durationOf(m_entries.touch));
}

void MatchSkillAnimControllerCore::PlayRejectMoving() {
  play(LAYER_FLINCH, m_entries.rejectMoving, &CMatchAnimPlayerCore::PlayMix);
}

void MatchSkillAnimControllerCore::PlayMove(MatchDirection dir) {
  if (dir == MatchDirection::NONE) return;
  // The landing is chosen now because PlayMoveEnd is not told the direction.
  m_animMoveEnd = m_entries.MoveEnd(dir);
  play(LAYER_MOVEMENT, m_entries.Moving(dir), &CMatchAnimPlayerCore::PlayKeep);
}

void MatchSkillAnimControllerCore::ChangeMoving(MatchDirection dir) {
  if (dir == MatchDirection::NONE) return;
  m_animMoveEnd = m_entries.MoveEnd(dir);
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (player == nullptr) return;
  // The direction changes in the middle of a move, so the old clip is dropped and the new one
  // enters with no mix time. The landing stored above already belongs to the new direction.
  player->SetEmptyAnimation(LAYER_MOVEMENT, 0.0f);
  if (const std::string* name = clip(m_entries.Moving(dir))) {
    if (CMatchAnimPlayerCore::Entry entry = player->AddAnimation(LAYER_MOVEMENT, *name, false, 0.0f)) {
      entry->SetMixDuration(0.0f);
    }
  }
}

void MatchSkillAnimControllerCore::PlayMoveEnd(bool isHint) {
  CMatchAnimPlayerCore* player = AnimPlayer();
  const std::string* landing = m_animMoveEnd >= 0 ? clip(m_animMoveEnd) : nullptr;
  const std::string* next = clip(isHint ? m_entries.hint : m_entries.idle);
  // Forgotten before the player check, so a second call without a new move finds no landing and
  // goes straight to the next loop.
  m_animMoveEnd = -1;
  if (player == nullptr) return;
  float delay = 0.0f;
  if (landing != nullptr) {
    // One length times both layers: with a landing of 0.3 seconds, the movement track empties
    // after 0.3 and the hint or idle loop is queued on the default layer with the same 0.3.
    // Without a landing the delay stays 0.
    delay = durationOfName(landing);
    player->SetEmptyAnimation(LAYER_MOVEMENT, 0.0f);
    if (CMatchAnimPlayerCore::Entry entry = player->AddAnimation(LAYER_MOVEMENT, *landing, false, 0.0f)) {
      entry->SetMixDuration(0.2f);
    }
    player->AddEmptyAnimation(LAYER_MOVEMENT, 0.0f, delay);
  }
  if (next != nullptr) player->AddAnimation(LAYER_DEFAULT, *next, true, delay);
}

// Plays the chosen die clip and then falls back to the ordinary break, so a special choice holds
// for one die only and a reused unit does not inherit it.
void MatchSkillAnimControllerCore::PlayDie() {
  play(LAYER_LIFE, m_animDie, &CMatchAnimPlayerCore::PlayKeepAfterClear);
  m_animDie = m_entries.breakAnim;
}

void MatchSkillAnimControllerCore::PlayGesture(int /*gesture*/) {
  play(LAYER_FLINCH, m_entries.gesture, &CMatchAnimPlayerCore::PlayMix);
}

// Idle is queued behind the enable clip because PlayDisable leaves its own clip held on this
// layer.
void MatchSkillAnimControllerCore::PlayEnable() { setThenLoop(LAYER_DEFAULT, m_entries.enable, m_entries.idle); }

void MatchSkillAnimControllerCore::PlayDisable() {
  play(LAYER_DEFAULT, m_entries.disable, &CMatchAnimPlayerCore::PlayKeepAfterClear);
}

void MatchSkillAnimControllerCore::PlayDamageFX(int gesture) {
  const int entry = m_entries.DamageFX(gesture);
  const std::string* name = clip(entry);
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (name == nullptr || player == nullptr) return;
  player->SetAnimation(LAYER_DAMAGE_FX, *name, false);
  // Empties the layer after the flash's length, fading over the player's mix duration, so the
  // flash does not stay on top of the other layers.
  player->AddEmptyAnimation(LAYER_DAMAGE_FX, player->MixDuration(), durationOf(entry));
}

void MatchSkillAnimControllerCore::PlayHint() { setLooping(LAYER_DEFAULT, m_entries.hint); }

// Only chooses the clip; nothing is seen until PlayDie.
void MatchSkillAnimControllerCore::SetBreakByAllHit() { m_animDie = m_entries.breakByAllHit; }

// Loops the ready clip on the life layer, the layer PlayDie uses, so the wait lasts until the die
// clip takes its place. The track is cleared first to drop a spawn clip still running there.
void MatchSkillAnimControllerCore::WaitForDie() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->ClearTrack(LAYER_LIFE);
  setLooping(LAYER_LIFE, m_entries.ready);
}

platform::GameObject* MatchSkillAnimControllerCore::copySkelAnim(platform::SkeletonAnimation* skeleton,
                                                                 platform::GameObject* root) const {
  platform::SkeletonAnimation* copy = CSkeletonHelper::Clone(skeleton);
  if (copy == nullptr) return nullptr;
  platform::GameObject& object = copy->GetGameObject();
  object.SetName("MixAnim");
  if (root != nullptr) platform::World::Current()->SetParent(object, root, false);
  // Local values are written after the parenting, so they count from the root and replace whatever
  // the clone brought along. glm::quat takes w first, which makes this the identity rotation.
  object.GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  object.GetTransform().localPosition = glm::vec3(-0.35f, -0.35f, 0.0f);
  return &object;
}

// Shows two skills merging: a copy of each skeleton goes under the mix roots, both originals
// change to the mix skin, and this unit plays the mix clip for the direction on its life layer.
// Clear undoes this unit's part by destroying the copies and, for kinds with a restorer, putting
// the skin back.
void MatchSkillAnimControllerCore::PlayMix(MatchDirection dir, IMatchAnimController* target, bool exchangePoint) {
  platform::SkeletonAnimation* mine = SkelAnim();
  platform::SkeletonAnimation* theirs = target != nullptr ? target->SkelAnim() : nullptr;
  // exchangePoint swaps the roots: normally this unit's copy goes under the first and the target's
  // under the second.
  platform::GameObject* myRoot = exchangePoint ? m_mixSecondRoot.Get() : m_mixFirstRoot.Get();
  platform::GameObject* theirRoot = exchangePoint ? m_mixFirstRoot.Get() : m_mixSecondRoot.Get();
  // Copied before ApplySkin below, since a later clone would be taken from skeletons already
  // wearing the mix skin.
  copySkelAnim(mine, myRoot);
  copySkelAnim(theirs, theirRoot);
  const int entry = m_entries.Mix(dir);
  if (entry < 0) {
    // typeid on the object gives the concrete kind, so the log line names the controller whose
    // table has no such mix.
    OpalLog::Error(platform::TypeName(typeid(*this)) + "::PlayMix - dir is invalid[" +
                   std::string(platform::EnumTraits<MatchDirection>::Name(dir)) + "]");
    return;
  }
  CSkeletonHelper::ApplySkin(mine, kMixSkin);
  CSkeletonHelper::ApplySkin(theirs, kMixSkin);
  play(LAYER_LIFE, entry, &CMatchAnimPlayerCore::PlayKeepAfterClear);
}

// ---- the kinds --------------------------------------------------------------------------------

MatchSkillBasicAnimController::MatchSkillBasicAnimController() : MatchSkillAnimControllerCore(BasicEntries()) {}

MatchSkillBombAnimController::MatchSkillBombAnimController() : MatchSkillAnimControllerCore(BombEntries()) {}

void MatchSkillBombAnimController::WaitForDie(int spawnOrigin) {
  // Origin 1 selects the mirror break for the next PlayDie; other origins leave the present choice
  // alone. The waiting loop is the same for both.
  if (spawnOrigin == 1) m_animDie = static_cast<int>(MatchSkillBombAnimType::BREAK_BY_MIRROR);
  MatchSkillAnimControllerCore::WaitForDie();
}

MatchSkillMirrorBallAnimController::MatchSkillMirrorBallAnimController()
    : MatchSkillAnimControllerCore(MirrorBallEntries()) {}

// Differs from the core in playing a start clip once before the ready loop.
void MatchSkillMirrorBallAnimController::WaitForDie() {
  setThenLoop(LAYER_LIFE, static_cast<int>(MatchSkillMirrorBallAnimType::READY_START), m_entries.ready);
}

void MatchSkillMirrorBallAnimController::WaitForDie(int brickType) {
  const int t = brickType;
  // The start, ready and die entries of the brick types repeat at a step of three, with type 0 on
  // the BRICK_1 entries. Type 2 adds 6 to all three, so the die clip chosen here belongs to the
  // same brick as the loop shown while waiting.
  m_animDie = static_cast<int>(MatchSkillMirrorBallAnimType::BRICK_1_DIE) + 3 * t;
  setThenLoop(LAYER_LIFE, static_cast<int>(MatchSkillMirrorBallAnimType::BRICK_1_START) + 3 * t,
              static_cast<int>(MatchSkillMirrorBallAnimType::BRICK_1_READY) + 3 * t);
}

MatchSkillAssistAnimController::MatchSkillAssistAnimController() : MatchSkillAnimControllerCore(AssistEntries()) {}

void MatchSkillAssistAnimController::DoMiss() {
  // Set again here so that a magic break chosen earlier does not carry over to a miss.
  m_animDie = m_entries.breakAnim;
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->ClearTrack(LAYER_LIFE);
  if (const std::string* ready = clip(m_entries.ready)) {
    // Played once, not looped as in the core's WaitForDie.
    if (CMatchAnimPlayerCore* player = AnimPlayer()) player->SetAnimation(LAYER_LIFE, *ready, false);
  }
}

void MatchSkillAssistAnimController::DoMagic() {
  // Ready and break change together: the magic ready clip plays now and PlayDie follows with the
  // magic break.
  m_animDie = static_cast<int>(MatchSkillAssistAnimType::MAGIC_BREAK);
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->ClearTrack(LAYER_LIFE);
  if (const std::string* ready = clip(static_cast<int>(MatchSkillAssistAnimType::MAGIC_READY))) {
    if (CMatchAnimPlayerCore* player = AnimPlayer()) player->SetAnimation(LAYER_LIFE, *ready, false);
  }
}

MatchSkillTouchBombAnimController::MatchSkillTouchBombAnimController()
    : MatchSkillAnimControllerCore(TouchBombEntries()) {
  // Set after the core's constructor has run and read in initialize, so no skin is recorded and
  // Clear restores none.
  m_hasSkinRestorer = false;
}

// Takes the break clip straight from the table, so m_animDie has no effect on this kind.
void MatchSkillTouchBombAnimController::PlayDie() {
  play(LAYER_LIFE, m_entries.breakAnim, &CMatchAnimPlayerCore::PlayAfterClear);
}

void MatchSkillTouchBombAnimController::PlayDisable() {
  play(LAYER_DEFAULT, m_entries.disable, &CMatchAnimPlayerCore::PlayAfterClear);
}

MatchSkillAutoActionAnimController::MatchSkillAutoActionAnimController()
    : MatchSkillAnimControllerCore(AutoActionEntries()) {
  m_hasSkinRestorer = false;
}

// Goes through the full Clear, so mix copies are removed as well, which the core's Reset leaves
// alone.
void MatchSkillAutoActionAnimController::Reset() {
  Clear();
  idleAfter(0.0f);
}

void MatchSkillAutoActionAnimController::PlaySpawn() {
  // This kind keeps its life clips on LAYER_LIFE_TRACK. Spawning, waiting and dying are all
  // overridden to use it, and they have to stay on one track so that each replaces the one before.
  play(LAYER_LIFE_TRACK, m_entries.spawn, &CMatchAnimPlayerCore::PlayMix);
  idleAfter(platform::Random::Looks().Range(0.0f, durationOf(m_entries.spawn)));
}

void MatchSkillAutoActionAnimController::PlayDie() {
  play(LAYER_LIFE_TRACK, m_entries.breakAnim, &CMatchAnimPlayerCore::PlayKeepAfterClear);
}

void MatchSkillAutoActionAnimController::WaitForDie() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->ClearTrack(LAYER_LIFE_TRACK);
  setLooping(LAYER_LIFE_TRACK, m_entries.ready);
}

// Enters the effect resources, controllers and clip configs under string names that are separate
// from the C++ identifiers. The controllers and configs come in matching pairs, so a new kind adds
// one of each.
void RegisterSkillAnimTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchAirplaneFXRes>("MatchAirplaneFXRes");
  ComponentRegistry::Register<MatchMissileFXRes>("MatchMissileFXRes");
  ComponentRegistry::Register<MatchBombFXRes>("MatchBombFXRes");
  ComponentRegistry::Register<MatchMirrorBallFXRes>("MatchMirrorBallFXRes");
  ComponentRegistry::Register<MatchSkillAssistFXRes>("MatchSkillAssistFXRes");
  ComponentRegistry::Register<MatchSkillDirection8FXRes>("MatchSkillDirection8FXRes");
  ComponentRegistry::Register<MatchSkillTouchBombFXRes>("MatchSkillTouchBombFXRes");
  ComponentRegistry::Register<MatchSkillBasicAnimController>("MatchSkillBasicAnimController");
  ComponentRegistry::Register<MatchSkillBombAnimController>("MatchSkillBombAnimController");
  ComponentRegistry::Register<MatchSkillMirrorBallAnimController>("MatchSkillMirrorBallAnimController");
  ComponentRegistry::Register<MatchSkillAssistAnimController>("MatchSkillAssistAnimController");
  ComponentRegistry::Register<MatchSkillTouchBombAnimController>("MatchSkillTouchBombAnimController");
  ComponentRegistry::Register<MatchSkillAutoActionAnimController>("MatchSkillAutoActionAnimController");
  ComponentRegistry::Register<MatchSkillBasicAnimConfig>("MatchSkillBasicAnimConfig");
  ComponentRegistry::Register<MatchSkillBombAnimConfig>("MatchSkillBombAnimConfig");
  ComponentRegistry::Register<MatchSkillMirrorBallAnimConfig>("MatchSkillMirrorBallAnimConfig");
  ComponentRegistry::Register<MatchSkillAssistAnimConfig>("MatchSkillAssistAnimConfig");
  ComponentRegistry::Register<MatchSkillTouchBombAnimConfig>("MatchSkillTouchBombAnimConfig");
  ComponentRegistry::Register<MatchSkillAutoActionAnimConfig>("MatchSkillAutoActionAnimConfig");
}
