/*
 * Runs a block that does nothing but take part in one swap and then remove itself. Spawning puts
 * it in the engine's block group at rest, and initState replaces the base steps with idle ones or
 * with ones that end in vanish. During a swap, procLateSwapMatchState leads to dummy_swap_stop_s,
 * which waits for the partner before the dummy goes; cleanup undoes the group entry and the cell
 * marking.
 */
#include "match_engine/flow/block/match_dummy.h"

#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/engine_state.h"

namespace {

using S = MatchBlock::BlockState;

}  // namespace

void MatchDummy::initialize() {
  // Keeps an id that is already set; OnDynamicSpawned assigns one again for each use.
  if (m_historyID <= 0) _assignHistoryID();
  m_unitFlagMask = UnitMask() | GridLayerBit();
  m_unitFlags = GridLayerBit() | _blockTypeBit();
  m_movement = GetGameObject().GetComponent<MatchBlockMovementCore>();
  initState();
}

void MatchDummy::setup() { SetDeathDelay(0.0f); }

void MatchDummy::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& /*spawnInfo*/) {
  __LOGIC_::BlockGroup().Add(platform::Ref<MatchBlock>(this));
  GetGameObject().SetActive(true);
  switchTo(S::STOP);
  _assignHistoryID();
}

void MatchDummy::initState() {
  MatchBlock::initState();
  const auto set = [this](S state, void (MatchDummy::*step)()) {
    m_stateTable[static_cast<std::size_t>(state)] = static_cast<StateFunc>(step);
  };
  set(S::MOVE, &MatchDummy::dummy_move_s);
  set(S::STOP, &MatchDummy::idle_s);
  set(S::SWAP_MATCH, &MatchDummy::idle_s);
  set(S::SWAP_STOP, &MatchDummy::dummy_swap_stop_s);
  set(S::DIE, &MatchDummy::dummy_die_s);
}

void MatchDummy::dummy_move_s() {
  _ERR(".move_s(): Invalid state!");
  vanish();
}

void MatchDummy::procLateSwapMatchState() { changeState(S::SWAP_STOP); }

void MatchDummy::dummy_swap_stop_s() {
  // Does nothing once another state has been requested, so a pending change is not overtaken by
  // vanish.
  if (m_nextState != S::SWAP_STOP) return;
  if (m_swappedID != 0) {
    const MatchBlock* partner = swapPartner();
    // Waits while the partner is still swapping; the step is tried again later. A partner that is
    // gone counts as settled.
    if (partner != nullptr && partner->IsSwapping()) return;
    m_swappedID = 0;
  }
  vanish();
}

// Undone: the partner slides back alone and the dummy goes.
void MatchDummy::swapCancelMove(MatchMovementDepth /*depth*/) {
  setDoneFlag();
  switchToDie();
}

void MatchDummy::cleanup() {
  // Clears the settled flag first, since removing the block changes the board.
  __LOGIC_::InStabilization = false;
  if (MatchBlockMovementCore* movement = Movement()) movement->Finish();
  __LOGIC_::BlockGroup().Remove(platform::Ref<MatchBlock>(this));
  // Without a cell there is no marking to take back.
  if (m_ownerGrid == nullptr) return;
  if (IMatchBoard* current = board()) {
    current->ClearMarking(this);
  } else {
    ClearMarking();
  }
}
