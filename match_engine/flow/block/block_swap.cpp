// The player's swap between two neighbouring blocks and the mix of two
// special pieces. The mode issues the swap id; the two blocks exchange
// cells at once, slide, look for matches, and report to the mode whether
// the swap took effect or was undone. The mode counts only the first report
// of an id, so both blocks of a swap may report it.
#include "framework/foundation/opal_log.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/match_history.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;
using S = MatchBlock::BlockState;

// The test reads m_currState and leaves out SWAP_STOP: a partner in that state has already looked
// for its match and found none, so there is nothing more to wait for.
bool InSwapMotion(S state) { return state == S::SWAP_MOVE || state == S::SWAP_MATCH; }

}  // namespace

// ---- starting a swap ------------------------------------------------------------------------

bool MatchBlock::SwapTo(int swapID, MatchBlock* second, MatchMovementDepth firstDepth,
                        MatchMovementDepth secondDepth) {
  // All refusals come before the first write, so a false return leaves both blocks, their ids and
  // the board as they were.
  if (second == nullptr) return false;
  if (!second->IsAvailableSwap()) {
    _ERR(platform::Format(".SwapTo( {0} ): Second IsAvailableSwap is false!, {1}", second->GetGameObject().Name(),
                          second->Point()));
    return false;
  }
  if (second == this) return false;
  if (!IsAvailableSwap()) {
    _ERR(platform::Format(".SwapTo( {0} ): First IsAvailableSwap is false!, {1}", second->GetGameObject().Name(),
                          m_point));
    return false;
  }
  IMatchBoard* current = board();
  if (current == nullptr) return false;
  // Both blocks carry the same id, because either of them may be the one that matches and reports
  // it. Zero means no swap is in progress, and swap_stop_s relies on that.
  m_swappedID = swapID;
  second->m_swappedID = swapID;
  // Both old points must be saved before the board exchanges the cells, since swapPartner and the
  // undo depend on them.
  prepareSwapWithSecond(second);
  second->prepareSwapWithFirst(this);
  current->Swap(this, second);
  // The slide starts after the exchange, so BLOCK_MOVING is raised on the cell the block now owns
  // and not on the one it left.
  switchToSwapMove(firstDepth);
  second->switchToSwapMove(secondDepth);
  if constexpr (kMatchHistorySwitch) {
    writeHistory("SwapTo -> SWAP_MOVE : second[{0}], swapID[{1}]", second->m_historyID, swapID);
    second->writeHistory("SwapTo -> SWAP_MOVE : first[{0}], swapID[{1}]", m_historyID, swapID);
  }
  return true;
}

void MatchBlock::prepareSwapWithSecond(MatchBlock* /*second*/) {
  m_prevSwapPoint = m_point;
  prepareMove();
}

void MatchBlock::prepareSwapWithFirst(MatchBlock* /*first*/) {
  m_prevSwapPoint = m_point;
  prepareMove();
}

// The depth is kept because cancelSwapWith hands it to the other block for the way back.
// StartOneMove takes a lap time, and both blocks of a swap get the same one.
void MatchBlock::switchToSwapMove(MatchMovementDepth depth) {
  m_swappedDepth = depth;
  cellFlagON(F::BLOCK_MOVING);
  if (MatchBlockMovementCore* movement = Movement()) movement->StartOneMove(depth, __BlockMoveLapTime);
  switchTo(S::SWAP_MOVE);
}

// SWAP_MATCH runs with its own late handler in place of the late_state_s that Reset installs.
void MatchBlock::_changeToSwapMatch() {
  changeState(S::SWAP_MATCH);
  m_lateCurrStateFunc = &MatchBlock::late_swap_state_s;
}

// ---- the swap states ----------------------------------------------------------------------

void MatchBlock::swap_move_s() {
  // A block without a movement component counts as not moving, so it passes straight on to
  // matching.
  if (IsMoving()) return;
  writeHistory("SWAP_MOVE -> SWAP_MATCH");
  _changeToSwapMatch();
  if (IMatchBlockAnimController* anim = BlockAnimCTRL()) anim->PlayMoveEnd(false);
}

// Only groups are formed here. The verdict is left to procLateSwapMatchState, which calls matching
// and compares the group priority before and after it.
void MatchBlock::swap_match_s() { grouping(); }

// Turns the match result into one of four outcomes: act at once, wait for a decision, go dormant,
// or stop without a match. The first three report the swap as done and zero the id. The last keeps
// the id, so that swap_stop_s can still settle the swap with the partner.
void MatchBlock::procLateSwapMatchState() {
  const int before = getGroupPriority();
  matching();
  const int after = getGroupPriority();
  m_decision = getCurrentGroupMatching();
  // A CUBE bit without cube partners behind it must not count as a shape, so it is dropped before
  // the tests below.
  if (m_cubeInfo.IsEmpty()) m_decision &= ~MatchingType::CUBE;
  IMatchMode* mode = __LOGIC_::Mode();
  // This is a numeric comparison: the decision counts as a shape only when its value is greater
  // than the whole mask, so bits inside the mask alone never pass.
  const bool shaped = ToBits(m_decision) > ToBits(MatchingType::INVALID_DECISION_MASK);
  // A raised priority together with CROSS or FIVE needs no waiting, so the block goes to ACTION in
  // this same step.
  if (before < after && HasAny(m_decision, MatchingType::CROSS | MatchingType::FIVE)) {
    prepareAction();
    if (mode != nullptr) mode->OnSwapOk(m_swappedID);
    changeState(S::ACTION);
    if constexpr (kMatchHistorySwitch) {
      writeHistory("procLateSwapMatchState -> ACTION : swapID[{0}]", m_swappedID);
    }
    MatchHistory::AddDoneBoard(this);
    // The id is cleared last, because both the report and the history line above still read it.
    m_swappedID = 0;
    return;
  }
  // Other shapes wait _WAIT_FOR_DECISION_TICK before DECISION.
  if (before < after && shaped) {
    if (mode != nullptr) mode->OnSwapOk(m_swappedID);
    if constexpr (kMatchHistorySwitch) {
      writeHistory("procLateSwapMatchState -> PENDING : WAIT_FOR_DECISION, swapID[{0}]", m_swappedID);
    }
    m_swappedID = 0;
    pendingChangeTo(S::DECISION, _WAIT_FOR_DECISION_TICK);
    return;
  }
  // The block has a shape but matching did not raise its priority, so it goes dormant instead of
  // acting. The swap still counts as successful.
  if (before >= after && shaped) {
    if (mode != nullptr) mode->OnSwapOk(m_swappedID);
    changeState(S::DORMANT);
    if constexpr (kMatchHistorySwitch) {
      writeHistory("procLateSwapMatchState -> DORMANT : swapID[{0}]", m_swappedID);
    }
    m_swappedID = 0;
    return;
  }
  changeState(S::SWAP_STOP);
  if constexpr (kMatchHistorySwitch) {
    writeHistory("procLateSwapMatchState -> SWAP_STOP : swapID[{0}]", m_swappedID);
  }
}

// Finds the other block through the cell this one left. If this block went from (2,3) to (2,4),
// m_prevSwapPoint is (2,3), where the partner stands after the exchange. The result is whatever
// block is there now, or null when the board, cell or block is gone.
MatchBlock* MatchBlock::swapPartner() const {
  const IMatchBoard* current = board();
  CGrid* cell = current != nullptr ? current->Area(m_prevSwapPoint.m_row, m_prevSwapPoint.m_col) : nullptr;
  return cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
}

void MatchBlock::swap_stop_s() {
  // Once another next state has been set, nothing more is done here, so a block already sent
  // elsewhere is neither stopped nor cancelled again.
  if (m_nextState != S::SWAP_STOP) return;
  if (m_swappedID == 0) {
    writeHistory("SWAP_STOP -> STOP");
    changeToStop();
    return;
  }
  MatchBlock* partner = swapPartner();
  // The partner may still find a match, so the verdict waits and this handler tries again on a
  // later run.
  if (partner != nullptr && InSwapMotion(partner->m_currState)) return;
  // Neither block matched. Whichever of the two gets here first undoes the swap for both.
  if (partner != nullptr && partner->m_currState == S::SWAP_STOP) {
    if constexpr (kMatchHistorySwitch) {
      writeHistory("SWAP_STOP -> cancel : partner[{0}], swapID[{1}]", partner->m_historyID,
                                    m_swappedID);
    }
    cancelSwapWith(partner);
    return;
  }
  if constexpr (kMatchHistorySwitch) {
    writeHistory("SWAP_STOP -> STOP : partner[{0}], swapID[{1}]",
                                  partner != nullptr ? partner->m_historyID : 0, m_swappedID);
  }
  // The partner is gone or has moved on to another state, so the exchange stands and this block
  // simply settles in its new cell.
  changeToStop();
  m_swappedID = 0;
}

void MatchBlock::cancelSwapWith(MatchBlock* partner) {
  // The mode is told before the id is cleared, as it needs the id to know which swap was undone.
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnSwapCancel(m_swappedID);
  m_swappedID = 0;
  prepareMove();
  partner->prepareMove();
  if (IMatchBoard* current = board()) current->Swap(this, partner);
  const MatchMovementDepth mine = m_swappedDepth;
  // The depths are crossed for the return slide: each block travels back with the depth the other
  // one had on the way out.
  swapCancelMove(partner->m_swappedDepth);
  partner->swapCancelMove(mine);
}

void MatchBlock::swapCancelMove(MatchMovementDepth depth) {
  cellFlagON(F::BLOCK_MOVING);
  if (MatchBlockMovementCore* movement = Movement()) movement->StartMove(depth);
  // The way back uses the ordinary MOVE state, not SWAP_MOVE, so its end does not lead into
  // swap_move_s and another swap verdict.
  changeState(S::MOVE);
  writeHistory("swapCancelMove -> MOVE");
}

// ---- mixing -------------------------------------------------------------------------------

void MatchBlock::MixTo(int swapID, MatchBlock* target, bool exchangePoint) {
  if (target == nullptr) {
    _ERR(".MixTo(): Reject, target is null!");
    return;
  }
  if (isDone()) return;
  if constexpr (kMatchHistorySwitch) {
    writeHistory("MixTo( [{0}] ) : swapID[{1}], exchangePoint[{2}]", target->m_historyID, swapID,
                                  exchangePoint);
  }
  // Both pieces leave their groups and drop their decisions before anything moves, so no match
  // from the old cells survives into the mix.
  prepareMixWithSecond(target);
  target->prepareMixWithFirst(this);
  IMatchBoard* current = board();
  if (exchangePoint && current != nullptr) {
    current->Swap(this, target);
    _resetDeployPos();
    target->_resetDeployPos();
  }
  IMatchMode* mode = __LOGIC_::Mode();
  // The mix is attempted after the exchange, so mixing sees both pieces in their new cells.
  if (mixing(target, exchangePoint)) {
    if (mode != nullptr) mode->OnSwapOk(swapID);
    return;
  }
  // A refused mix leaves both pieces where they were, free to match again,
  // and costs no turn.
  if (exchangePoint && current != nullptr) {
    // Swapping the same pair a second time restores the first arrangement. It runs under the same
    // condition as the first exchange, so the two always balance.
    current->Swap(this, target);
    _resetDeployPos();
    target->_resetDeployPos();
  }
  if (mode != nullptr) mode->OnSwapCancel(swapID);
  for (MatchBlock* block : {this, target}) {
    // The flag belongs to the cell, so it is cleared only after the pieces are back in their own
    // cells.
    block->cellFlagOFF(F::BLOCK_DONE);
    block->Rematch();
  }
}

void MatchBlock::prepareMixWithSecond(MatchBlock* /*second*/) {
  procUngrouping();
  // This also discards the units the block was carrying, not just the decision.
  clearDecision();
}

void MatchBlock::prepareMixWithFirst(MatchBlock* /*first*/) {
  procUngrouping();
  clearDecision();
}

// The base block has no mix of its own: it logs an error and refuses, which sends MixTo down its
// undo path.
bool MatchBlock::mixing(MatchBlock* target, bool /*exchangePoint*/) {
  _ERR(".mixing( " + (target != nullptr ? target->GetGameObject().Name() : std::string("null")) +
       " ): Not implement!");
  return false;
}
