/*
 * Places a wall on the shared side of two cells and takes it away when one damage id strikes it
 * twice. Init marks the facing side bits and registers the same two listeners on both cells;
 * either listener leads to strike, which remembers a first arrival and calls vanish on a repeat.
 * The cell pointers double as the placed state, so unplace must clear bits and listeners before it
 * drops them.
 */
#include "match_engine/flow/features/match_barrier.h"

#include <glm/gtc/quaternion.hpp>

#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/world.h"
#include "platform/text/format.h"

namespace {

// Turns about z, then x, then y, as authored angles read.
glm::quat fromAngles(float x, float y, float z) {
  // A quaternion product applies its rightmost factor first, which gives the order z, x, y.
  return glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
}

}  // namespace

bool MatchBarrier::Init(const CPoint& point, BarrierType type) {
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* mine = board != nullptr ? board->Item(point) : nullptr;
  // VERT at row 2, column 3 takes the cell at row 2, column 2 as the other side: WEST is marked on
  // the first and EAST on the second.
  const CPoint byPoint =
      type == BarrierType::HORI ? CPoint(point.m_row + 1, point.m_col) : CPoint(point.m_row, point.m_col - 1);
  CGrid* by = board != nullptr ? board->Item(byPoint) : nullptr;
  if (mine == nullptr || by == nullptr) {
    _ERR(platform::Format(".Init({0}, {1}): Reject, no cell on one side, {2}!", point, type,
                          mine == nullptr ? point : byPoint));
    return false;
  }
  // A second placement would overwrite the cell pointers, and the first pair could no longer be
  // cleared.
  if (IsPlaced()) {
    _ERR(platform::Format(".Init({0}, {1}): Reject, Already placed!", point, type));
    return false;
  }
  m_type = type;
  m_myGrid = mine;
  m_gridBy = by;
  if (platform::GameObject* child = GetGameObject().Child(0)) {
    child->GetTransform().localRotation = type == BarrierType::VERT ? fromAngles(90, 0, 90) : fromAngles(90, 0, 0);
  }
  m_myGrid->BarrierON(myBit());
  m_gridBy->BarrierON(byBit());
  // The listeners are kept in members because unplace has to hand the same ones back for removal.
  m_onHit = [this](const CDamageInfoPtr& dmg) { onHit(dmg); };
  m_onBarrierHit = [this](int barrierID) { strike(barrierID); };
  m_myGrid->AddHitListener(m_onHit);
  m_myGrid->AddBarrierHitListener(m_onBarrierHit);
  m_gridBy->AddHitListener(m_onHit);
  m_gridBy->AddBarrierHitListener(m_onBarrierHit);
  return true;
}

// The bits are derived from m_type again on removal, so the type must not change while the barrier
// is placed.
CardinalDirectionBit MatchBarrier::myBit() const {
  return m_type == BarrierType::HORI ? CardinalDirectionBit::SOUTH : CardinalDirectionBit::WEST;
}

CardinalDirectionBit MatchBarrier::byBit() const {
  return m_type == BarrierType::HORI ? CardinalDirectionBit::NORTH : CardinalDirectionBit::EAST;
}

void MatchBarrier::onHit(const CDamageInfoPtr& dmg) {
  if (dmg) strike(dmg->BarrerID);
}

void MatchBarrier::strike(int barrierID) {
  if (barrierID < 0 || barrierID > CDamageInfo::MAX_ID) return;
  const std::uint64_t issued = MatchDMG::GEN().Issued();
  auto& arrived = m_issuedAt[static_cast<std::size_t>(barrierID)];
  // If id 7 reaches both cells, the first strike stores it and returns; the second finds it
  // remembered and goes on to vanish.
  if (m_dmgIDs.TryPush(barrierID)) {
    arrived = issued;
    return;
  }
  if (issued - arrived > static_cast<std::uint64_t>(CDamageInfo::MAX_ID)) {
    // Every id was handed out again since the first arrival: this one may
    // belong to another damage event.
    _WARN(platform::Format(".strike({0}): damage id wrapped within the memory, {1} ids since!", barrierID,
                           issued - arrived));
  }
  vanish();
}

void MatchBarrier::vanish() {
  // The cells are freed before onVanish, so an override that plays a break leaves no wall standing
  // meanwhile. A further call finds the barrier unplaced and does nothing.
  if (!unplace()) return;
  onVanish();
}

bool MatchBarrier::unplace() {
  if (!IsPlaced()) return false;
  m_myGrid->BarrierOFF(myBit());
  m_gridBy->BarrierOFF(byBit());
  m_myGrid->RemoveHitListener(m_onHit);
  m_myGrid->RemoveBarrierHitListener(m_onBarrierHit);
  m_gridBy->RemoveHitListener(m_onHit);
  m_gridBy->RemoveBarrierHitListener(m_onBarrierHit);
  m_myGrid = nullptr;
  m_gridBy = nullptr;
  return true;
}

void MatchBarrier::onDestroy() {
  if (__LOGIC_::Board() != nullptr) unplace();
}

void MatchBarrier::onVanish() { platform::World::Current()->Destroy(GetGameObject()); }
