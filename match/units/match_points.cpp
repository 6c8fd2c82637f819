/*
 * Drives a gold point from spawn to removal. OnDynamicSpawned() starts a routine that plays the
 * spawn clip, waits, plays the break clip, waits again and calls Vanish(), while the gold itself
 * is credited in cleanup(). The animation controller takes clip names from its config and records
 * the clip asked for even when the config or the player is missing.
 */
#include "match/units/match_points.h"

#include "match/units/pomelo_anim_player.h"

#include "match/logic/match_game.h"
#include "match/logic/pomelo_unit_res.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"

namespace {


}  // namespace

std::unique_ptr<CMatchAnimPlayerCore> MatchPointAnimController::instanceAnimPlayer() {
  return std::make_unique<CPomeloAnimPlayer<MatchPointAnimLayer>>();
}

const std::string* MatchPointAnimController::clip(MatchPointAnimType type) const {
  const MatchPointAnimConfig* cfg = m_animConfig.Get();
  return cfg != nullptr ? cfg->Item(type) : nullptr;
}

void MatchPointAnimController::PlaySpawn() {
  m_lastClip = static_cast<int>(MatchPointAnimType::SPAWN);
  const std::string* name = clip(MatchPointAnimType::SPAWN);
  if (CMatchAnimPlayerCore* player = AnimPlayer(); player != nullptr && name != nullptr) player->Play(LAYER_DEFAULT, *name);
}

void MatchPointAnimController::Break() {
  m_lastClip = static_cast<int>(MatchPointAnimType::BREAK);
  const std::string* name = clip(MatchPointAnimType::BREAK);
  if (CMatchAnimPlayerCore* player = AnimPlayer(); player != nullptr && name != nullptr) {
    player->PlayKeepAfterClear(LAYER_DEFAULT, *name);
  }
}

void MatchPointAnimController::SetSkin(const std::string& skinName) {
  platform::SkeletonAnimation* skel = SkelAnim();
  if (skinName.empty() || skel == nullptr || skel->GetSkeleton() == nullptr) return;
  CSkeletonHelper::ApplySkin(skel, skinName);
}

void MatchPointBase::initialize() {
  MatchPoint::initialize();
  // A reference that is already assigned is kept; the lookup only fills a gap.
  if (!m_animController) m_animController = GetGameObject().GetComponent<MatchPointAnimController>();
}

void MatchPointBase::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  MatchPoint::OnDynamicSpawned(spawnInfo);
  if (!GetGameObject().ActiveInHierarchy()) return;  // refused, or placed under an inactive parent
  platform::StartRoutine(*this, co_life());
}

// The controller is resolved again after the wait, as it may be gone by then. Neither the waits
// nor Vanish() depend on it, so a point without animation still ends after PointSpawnDelay plus
// PointDeathDelay.
platform::Routine MatchPointBase::co_life() {
  if (MatchPointAnimController* anim = m_animController.Get()) anim->PlaySpawn();
  co_yield platform::WaitForSeconds{MatchGame::PointSpawnDelay};
  if (MatchPointAnimController* anim = m_animController.Get()) anim->Break();
  co_yield platform::WaitForSeconds{MatchGame::PointDeathDelay};
  Vanish();
}

void MatchPointBase::cleanup() {
  // The credit hangs on cleanup and not on co_life() reaching its end, so a point cleaned up early
  // still counts. Without play data the value is dropped.
  if (const std::shared_ptr<CMatchPlayData>& play = MatchGame::PlayData) play->AddedAssistGold += m_pointValue;
  MatchPoint::cleanup();
}

void MatchPointBase::destroySceneObject() { PomeloUnitRes::Point().Release(this, UnitType()); }

void RegisterPointTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchPointGold>("MatchPointGold");
  ComponentRegistry::Register<MatchPointLuckyGold>("MatchPointLuckyGold");
  ComponentRegistry::Register<MatchPointAnimController>("MatchPointAnimController");
  ComponentRegistry::Register<MatchPointAnimConfig>("MatchPointAnimConfig");
  ComponentRegistry::Register<MatchPointGoldFXRes>("MatchPointGoldFXRes");
}
