/*
 * Fixes the order in which a tower's hooks run when it spawns, is switched, is hit or vanishes,
 * and leaves the content of each step to the derived tower.
 */
#include "match_engine/flow/features/match_tower.h"

#include "framework/foundation/opal_log.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/world.h"
#include "platform/text/format.h"

void MatchTower::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  const auto info = std::dynamic_pointer_cast<CTowerSpawnInfo>(spawnInfo);
  if (!info) {
    OpalLog::Error(platform::Format("MatchTower::OnDynamicSpawned - towerSpanwInfo is NULL : spawnInfo[{0}]",
                                    spawnInfo ? spawnInfo->ToString() : std::string("null")));
    return;
  }
  // Runs before the object is made active, so the derived tower has taken its spawn data by then.
  procDynamicSpawned(info);
  GetGameObject().SetActive(true);
  postDynamicSpawned();
  // On a switched-off cell the tower does not join yet; OnChangedTurnSwitch(true) joins it later.
  if (m_ownerGrid == nullptr || !m_ownerGrid->IsTurnON()) return;
  initTurnON();
  joinAvailableTower();
}

void MatchTower::OnChangedTurnSwitch(bool on) {
  if (on) {
    onTurnON();
    joinAvailableTower();
    return;
  }
  onTurnOFF();
  leaveAvailableTower();
}

int MatchTower::TakeDamage(const CDamageInfoPtr& dmg) {
  onTakeDamage(dmg);
  return 1;
}

void MatchTower::Vanish() {
  preVanish();
  if (m_ownerGrid != nullptr) {
    __LOGIC_::InStabilization = false;
    if (IMatchBoard* board = __LOGIC_::Board()) {
      board->ClearMarking(this);
    } else {
      ClearMarking();
    }
  }
  destroySceneObject();
}

void MatchTower::destroySceneObject() {
  if (platform::World* world = platform::World::Current()) world->Destroy(GetGameObject());
}

void MatchTower::Update() {
  if (__LOGIC_::IsAllGridUnitsVanish()) {
    Vanish();
    // Leaves before onUpdate, so the hook does not run in the frame that destroys the tower.
    return;
  }
  onUpdate();
}
