/*
 * Adapts the common block steps to a piece that only hits can break. initState idles the two
 * matching states and replaces the move step, so a fall ends directly in rest. Suicide and Vanish
 * are the two forced ends: the first dies with damage info that notifyBorkenToMode can report, the
 * second creates none.
 */
#include "match_engine/flow/block/match_single.h"

#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/stage/match_mode.h"

namespace {

using F = MatchGridFlag;
using S = MatchBlock::BlockState;

}  // namespace

void MatchSingle::initState() {
  MatchBlock::initState();
  m_stateTable[static_cast<std::size_t>(S::MATCH)] = static_cast<StateFunc>(&MatchSingle::idle_s);
  m_stateTable[static_cast<std::size_t>(S::SWAP_MATCH)] = static_cast<StateFunc>(&MatchSingle::idle_s);
  m_stateTable[static_cast<std::size_t>(S::MOVE)] = static_cast<StateFunc>(&MatchSingle::single_move_s);
}

// A single never matches: it goes from a move straight to rest.
void MatchSingle::single_move_s() {
  // Called again until the movement is over; only then does the block stop and play its landing.
  if (IsMoving()) return;
  changeToStop();
  if (!cellTurnedOn()) return;
  IMatchBlockAnimController* anim = BlockAnimCTRL();
  if (anim == nullptr) return;
  if (cellHas(F::NOT_SWAP_REF)) {
    anim->PlayIdle();
  } else {
    anim->PlayMoveEnd(false);
  }
}

// The partner settles the swap, or it is undone.
void MatchSingle::procLateSwapMatchState() { changeState(S::SWAP_STOP); }

void MatchSingle::Vanish() {
  // Sets the done flag first, so a later Suicide returns at once.
  if (!isDone()) setDoneFlag();
  vanish();
}

void MatchSingle::Suicide(bool brokenNoti) {
  if (isDone()) return;
  // Ends a running movement before the block dies, so it does not keep sliding.
  if (MatchBlockMovementCore* movement = Movement()) movement->Finish();
  setDoneFlag();
  m_brokenType = MatchBrokenType::SUICIDE;
  // Both choices give a damage info; the silent one makes notifyBorkenToMode return early.
  m_brokenDmgInfo = brokenNoti ? MatchDMG::GEN().Generate(MatchDamageType::HIT)
                               : MatchDMG::GEN().GenerateNoNoti(MatchDamageType::HIT);
  switchToDie();
}

void MatchSingle::notifyBorkenToMode() {
  // The damage must allow a report and the type must be a current goal; otherwise the mode hears
  // nothing.
  if (!m_brokenDmgInfo || !m_brokenDmgInfo->NotiBroken) return;
  if (!__GOAL_::IsGoal(MatchGoalKind::SINGLE, UnitType())) return;
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnGoal(GoalHash(), m_updateGoalUI);
}

void MatchSingle::incBlockTotal() {
  if (MatchDB* db = MatchDB::Ext()) db->IncSingle(UnitType());
}

void MatchSingle::decBlockTotal() {
  if (MatchDB* db = MatchDB::Ext()) db->DecSingle(UnitType());
}
