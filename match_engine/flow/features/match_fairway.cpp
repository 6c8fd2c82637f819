/*
 * Prepares a route cell and, where the fairway starts with a ship, loads the ship's template,
 * makes the ship and holds back the enable step until it is anchored. `initialize` checks the
 * route and starts the load, `setup` claims the cell and starts the coroutine, and `enable` and
 * `disable` then talk to whichever ship is at anchor there. `m_refused` is the shared gate: once
 * `refuse` sets it, `setup`, `enable` and `disable` return at once.
 */
#include "match_engine/flow/features/match_fairway.h"

#include <glm/gtc/quaternion.hpp>

#include "framework/app/core/opal_app.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "match_engine/board/board_space.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/text/format.h"

namespace {

// A fairway reaches its cell only through the board that runs now.
bool IsRunningBoard(const CGrid* grid) { return grid != nullptr && __LOGIC_::Board() == grid->Owner(); }

}  // namespace

CPoint MatchFairway::NextPoint() const {
  const MatchFairway* next = m_nextFairway.Get();
  return next != nullptr ? next->m_point : CPoint::Invalid;
}

bool MatchFairway::refuse(const std::string& why) {
  _ERR(platform::Format(".load( {0} ): Reject, {1}!", m_point, why));
  m_refused = true;
  return false;
}

void MatchFairway::initialize() {
  if (m_nextFairway.IsNull()) {
    refuse("no next fairway");
    return;
  }
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr || board->Item(m_point) == nullptr) {
    refuse("no cell on the board");
    return;
  }
  if (m_hasShip) loadShip();
}

void MatchFairway::loadShip() {
  const std::string address = getShipAssetReference();
  platform::GameObject& object = GetGameObject();
  m_shipPrefab = object.ActiveInHierarchy() ? OpalRes::GetPrefabT<MatchShip>(address, true)
                                            : OpalRes::GetExtraPrefabT<MatchShip>(object, address, true);
}

void MatchFairway::setup() {
  if (m_refused) return;
  const CBoardSpace& space = CBoardSpace::Current();
  // A warping fairway takes its in-position from the next fairway's point and the entry direction,
  // not from its own cell.
  const CPoint from = m_moveType == FairwayMove::WARP
                          ? MatchPointHelper::Navigate(NextPoint(), m_entryDirection)
                          : m_point;
  m_inPosition = space.PointToWorld(from);
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr || board->Item(m_point) == nullptr) {
    refuse("no cell on the board");
    return;
  }
  board->SetNoTile(m_point);
  m_ownerGrid = board->Item(m_point);
  if (m_ownerGrid->IsFlagOFF(MatchGridFlag::NO_ENTRY_REF)) m_ownerGrid->NoEntryON();
  if (!m_hasShip || !m_shipPrefab) return;
  // The enable step waits for the ship: enabling starts its engine.
  pendingEnableON();
  OpalApp::StartCo(co_makeShip());
}

platform::Routine MatchFairway::co_makeShip() {
  // The handle to the fairway and the shared prefab are taken before the first wait. `onCleanup`
  // may dispose and reset `m_shipPrefab` while this is suspended, and the fairway itself may be
  // gone, so `this` must not be used after the loop.
  const platform::Ref<MatchFairway> self(this);
  const std::shared_ptr<COpalPrefabT<MatchShip>> prefab = m_shipPrefab;
  // A fairway that goes while the template loads disposes the handle.
  while (!prefab->IsDone() && !prefab->IsDisposed()) co_yield platform::WaitNextFrame{};
  MatchFairway* fairway = self.Get();
  if (fairway == nullptr || prefab->IsDisposed() || !IsRunningBoard(fairway->m_ownerGrid)) co_return;
  const glm::vec3 at = fairway->GetGameObject().WorldPosition();
  MatchShip* ship = COpalAutoCore::Inst().InstantiateT<MatchShip>(prefab->CompT(), glm::vec3(at.x, MatchShip::WORLD_Y, at.z),
                                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (ship == nullptr) {
    fairway->_ERR(platform::Format(".co_makeShip( {0} ): Reject, no ship from {1}!", fairway->m_point, prefab->DEV_Key()));
  } else {
    ship->Show(fairway->m_appearShip);
    // Anchoring has to come before `pendingEnableOFF`, since `enable` finds the ship through the
    // cell.
    ship->Anchor(fairway->m_ownerGrid);
    if (MatchShipManager::IsExist()) MatchShipManager::Ext()->Regisger(ship);
  }
  // Also reached when no ship could be made, so that the fairway still enables; with nothing at
  // anchor, `enable` then vanishes the cell's playground unit.
  fairway->pendingEnableOFF();
}

IMatchShip* MatchFairway::anchoredShip() const {
  return IsRunningBoard(m_ownerGrid) ? m_ownerGrid->ShipAtAnchor() : nullptr;
}

void MatchFairway::vanishPlaygroundUnit() const {
  if (!IsRunningBoard(m_ownerGrid)) return;
  if (MatchGridUnit* unit = m_ownerGrid->Item(MatchUnitLayer::PLAYGROUND)) unit->Vanish();
}

void MatchFairway::enable() {
  if (m_refused) return;
  if (IMatchShip* ship = anchoredShip()) {
    ship->EnginStart(this);
    return;
  }
  vanishPlaygroundUnit();
}

void MatchFairway::disable() {
  if (m_refused) return;
  if (IMatchShip* ship = anchoredShip()) ship->EnginStop(this, m_appearShip);
  if (m_vanishUnitAtDisabled) vanishPlaygroundUnit();
}

void MatchFairway::onCleanup() {
  // Disposing ends the wait in `co_makeShip`, which holds its own reference to the prefab handle.
  if (m_shipPrefab) m_shipPrefab->Dispose();
  m_shipPrefab.reset();
}
