/*
 * Lets a point sit on the playground layer and keep the board from settling until it vanishes.
 * `OnDynamicSpawned` sets the value and activates the object, `Update` clears `InStabilization`
 * while `m_died` is false, and `Vanish` sets `m_died`, clears the cell marking and destroys the
 * object.
 */
#include "match_engine/flow/features/match_point_unit.h"

#include "match_engine/board/damage_info.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/world.h"
#include "platform/text/format.h"

std::string CMatchPointSpawnInfo::ToString() const {
  return CSpawnUnitInfo::ToString() + platform::Format("+{0}", m_addValue);
}

void MatchPoint::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  const auto info = std::dynamic_pointer_cast<CMatchPointSpawnInfo>(spawnInfo);
  if (!info) {
    _ERR(platform::Format(".OnDynamicSpawned({0}): Reject, spawnInfo is null.",
                          spawnInfo ? spawnInfo->ToString() : std::string("null")));
    return;
  }
  m_pointValue = info->m_addValue;
  GetGameObject().SetActive(true);
}

void MatchPoint::Reset() {
  m_pointValue = 0;
  m_died = false;
}

int MatchPoint::TakeDamage(const CDamageInfoPtr& dmg) {
  if (dmg && m_ownerGrid != nullptr) m_ownerGrid->PaintTile(dmg->m_paintTile);
  // The result is the same without damage info or a cell: the point does not use up the hit.
  return 1;
}

void MatchPoint::Vanish() {
  if (!m_died) vanish();
}

void MatchPoint::vanish() {
  // Set before the clean-up, so a second `Vanish` does nothing.
  m_died = true;
  if (m_ownerGrid != nullptr) cleanup();
  destroySceneObject();
}

void MatchPoint::cleanup() {
  __LOGIC_::InStabilization = false;
  if (IMatchBoard* board = __LOGIC_::Board()) {
    board->ClearMarking(this);
  } else {
    ClearMarking();
  }
}

void MatchPoint::destroySceneObject() {
  GetGameObject().SetActive(false);
  if (platform::World* world = platform::World::Current()) world->Destroy(GetGameObject());
}

void MatchPoint::Update() {
  if (!m_died) __LOGIC_::InStabilization = false;
}
