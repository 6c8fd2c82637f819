/*
 * Runs the animations of a fusion and ties the fusion to its pool. Clips are looked up by type in
 * a config component, and each play method tolerates a missing player or clip. Two layers work
 * together: the idle runs on LAYER_DEFAULT, while spawn, ready and break take turns on LAYER_LIFE
 * above it.
 */
#include "match/units/pomelo_fusion.h"

#include "match/units/pomelo_anim_player.h"

#include "match/logic/pomelo_unit_res.h"
#include "platform/core/random.h"
#include "platform/object/component_registry.h"

const std::string* MatchFusionAnimConfig::Item(MatchFusionAnimType clip) const {
  // The enum value is the index into m_assets, so the list must follow the order SPAWN, IDLE,
  // READY, BREAK. A negative value turns into a huge unsigned one and fails the range check. The
  // pointer refers into the list and is valid only while the list is unchanged.
  const auto entry = static_cast<std::size_t>(clip);
  if (entry >= m_assets.size() || m_assets[entry].empty()) return nullptr;
  return &m_assets[entry];
}

namespace {
}  // namespace

std::unique_ptr<CMatchAnimPlayerCore> MatchFusionAnimController::instanceAnimPlayer() {
  return std::make_unique<CPomeloAnimPlayer<MatchAnimLayer>>();
}

const std::string* MatchFusionAnimController::clip(MatchFusionAnimType type) const {
  const MatchFusionAnimConfig* config = m_animConfig.Get();
  return config != nullptr ? config->Item(type) : nullptr;
}

void MatchFusionAnimController::idleAfter(float delay) { PlayIdleAfter(AnimPlayer(), LAYER_DEFAULT, clip(MatchFusionAnimType::IDLE), delay); }

void MatchFusionAnimController::PlaySpawn() {
  CMatchAnimPlayerCore* player = AnimPlayer();
  const std::string* spawn = clip(MatchFusionAnimType::SPAWN);
  // Stays 0 when the player, the clip or its skeleton data is missing, and the idle then starts
  // without delay.
  float duration = 0.0f;
  if (player != nullptr && spawn != nullptr) {
    player->Play(LAYER_LIFE, *spawn);
    const platform::SkeletonAnimation* skel = SkelAnim();
    if (skel != nullptr && skel->GetSkeletonData()) {
      if (const platform::SkeletonAnimationData* anim = skel->GetSkeletonData()->FindAnimation(*spawn)) {
        duration = anim->duration;
      }
    }
  }
  // A spawn of 0.8 seconds gives a delay between 0 and 0.8, so the idle may begin while the spawn
  // still plays; they do not disturb each other's track, being on different layers.
  idleAfter(platform::Random::Looks().Range(0.0f, duration));
}

void MatchFusionAnimController::PlayIdle() { idleAfter(0.0f); }

void MatchFusionAnimController::PlayDie() {
  CMatchAnimPlayerCore* player = AnimPlayer();
  const std::string* breakAnim = clip(MatchFusionAnimType::BREAK);
  if (player != nullptr && breakAnim != nullptr) player->PlayKeepAfterClear(LAYER_LIFE, *breakAnim);
}

float MatchFusionAnimController::WaitForDie() {
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (player == nullptr) return 0.0f;
  // The life layer is emptied even when there is no READY clip, so a spawn still running there
  // ends in any case.
  player->ClearTrack(LAYER_LIFE);
  if (const std::string* ready = clip(MatchFusionAnimType::READY)) player->SetAnimation(LAYER_LIFE, *ready, true);
  return 0.0f;
}

void MatchFusionAnimController::Clear() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->Clear();
}

// ---- the fusion ------------------------------------------------------------------------------

void PomeloFusion::initialize() {
  // Looked up before the base class initializes, because AnimCTRL answers from this reference and
  // would be null until then.
  m_animController = GetGameObject().GetComponent<MatchFusionAnimControlBase>();
  OnAfterDeserialize();
  MatchFusion::initialize();
}

void PomeloFusion::Reset() {
  MatchFusion::Reset();
  if (MatchFusionAnimControlBase* anim = m_animController.Get()) anim->Clear();
}

// The pool is chosen by UnitType, so m_fusionType must still be the value the fusion was taken out
// with.
void PomeloFusion::destroySceneObject() { PomeloUnitRes::Fusion().Release(this, UnitType()); }

void RegisterFusionTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<PomeloFusion>("PomeloFusion");
  ComponentRegistry::Register<MatchFusionAnimController>("MatchFusionAnimController");
  ComponentRegistry::Register<MatchFusionAnimConfig>("MatchFusionAnimConfig");
  ComponentRegistry::Register<MatchFusionAirplaneAirplaneFXRes>("MatchFusionAirplaneAirplaneFXRes");
  ComponentRegistry::Register<MatchFusionMissileAirplaneFXRes>("MatchFusionMissileAirplaneFXRes");
  ComponentRegistry::Register<MatchFusionMissileMissileFXRes>("MatchFusionMissileMissileFXRes");
  ComponentRegistry::Register<MatchFusionBombAirplaneFXRes>("MatchFusionBombAirplaneFXRes");
  ComponentRegistry::Register<MatchFusionBombMissileFXRes>("MatchFusionBombMissileFXRes");
  ComponentRegistry::Register<MatchFusionBombBombFXRes>("MatchFusionBombBombFXRes");
  ComponentRegistry::Register<MatchFusionMirrorBallMirrorBallFXRes>("MatchFusionMirrorBallMirrorBallFXRes");
}
