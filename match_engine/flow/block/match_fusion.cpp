/*
 * Plays the life of a fused effect as one timed routine. OnDynamicSpawned takes the paint tile
 * from the spawn info and starts co_execute, which waits, prepares the damage info, lets the mode
 * act, waits again, reports the goal and removes the object. vanish is the short way out and ends
 * in the same cleanup and destroySceneObject.
 */
#include "match_engine/flow/block/match_fusion.h"

#include "framework/foundation/opal_log.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/object/world.h"

void MatchFusion::OnAfterDeserialize() {
  m_goalHash = CGoalHashHelper::ToGoalHash(MatchGoalKind::FUSION, UnitType());
}

void MatchFusion::Reset() {
  // Restores both delays, as a mode may have changed them for the previous effect.
  m_actionDelay = kActionDelay;
  m_deathDelay = kDeathDelay;
  m_paintTile.reset();
  m_brokenDmgInfo.reset();
}

// A fusion that cannot run its effect would keep the board unsettled for
// ever: it goes at once.
void MatchFusion::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  const auto* info = dynamic_cast<const CFusionSpawnInfo*>(spawnInfo.get());
  if (info == nullptr) {
    _ERR(".OnDynamicSpawned(): Reject, fusionSpawnInfo is null!");
    Vanish();
    return;
  }
  m_paintTile = info->m_paintTile;
  GetGameObject().SetActive(true);
  m_executeCO = platform::StartRoutine(*this, co_execute());
}

platform::Routine MatchFusion::co_execute() {
  if (IMatchFusionAnimController* anim = AnimCTRL()) anim->PlaySpawn();
  co_yield platform::WaitForSeconds{m_actionDelay};
  // Must come before OnFusionAction, so that the mode finds the damage info through BrokenDmgInfo.
  prepareAction();
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnFusionAction(this);
  if (IMatchFusionAnimController* anim = AnimCTRL()) anim->PlayDie();
  // Read only now, after the mode's call, so a death delay set from OnFusionAction takes effect
  // for this very run.
  co_yield platform::WaitForSeconds{m_deathDelay};
  if (MatchDB* db = MatchDB::Ext()) db->IncRunningSum(MatchGoalKind::FUSION, UnitType());
  notifyBorkenToMode();
  if (m_ownerGrid != nullptr) cleanup();
  // The routine ends here by itself; only an early removal stops it.
  m_executeCO = {};
  destroySceneObject();
}

void MatchFusion::prepareAction() {
  m_brokenDmgInfo = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  // The tile handed over at the spawn wins; otherwise the one found on the fusion's own cell is
  // used.
  m_brokenDmgInfo->m_paintTile = m_paintTile ? m_paintTile : CGrid::DetectPaintTile(m_ownerGrid);
}

void MatchFusion::notifyBorkenToMode() {
  if (!__GOAL_::IsGoal(MatchGoalKind::FUSION, UnitType())) return;
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnGoal(m_goalHash, true);
}

int MatchFusion::TakeDamage(const CDamageInfoPtr& dmg) {
  // Needs both a damage info and a cell, but the hit passes on either way.
  if (dmg && m_ownerGrid != nullptr) m_ownerGrid->PaintTile(dmg->m_paintTile);
  return 1;
}

void MatchFusion::Update() {
  // Once cleanup has taken the fusion off its cell, it stops holding the board back.
  if (m_ownerGrid != nullptr) __LOGIC_::InStabilization = false;
}

void MatchFusion::vanish() {
  if (m_ownerGrid != nullptr) cleanup();
  destroySceneObject();
}

void MatchFusion::cleanup() {
  __LOGIC_::InStabilization = false;
  if (IMatchBoard* board = __LOGIC_::Board()) {
    board->ClearMarking(this);
  } else {
    ClearMarking();
  }
}

void MatchFusion::destroySceneObject() {
  // Stops a routine still waiting, which would otherwise resume on a removed object. When
  // co_execute itself gets here, the handle is already empty.
  platform::StopRoutine(m_executeCO);
  platform::GameObject& object = GetGameObject();
  // Makes a second call harmless.
  if (object.IsDestroyed()) return;
  object.SetActive(false);
  if (platform::World* world = platform::World::Current()) world->Destroy(object);
}
