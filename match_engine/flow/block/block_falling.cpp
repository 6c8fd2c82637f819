// Falling and landing: the resting block's wish to move, the falling,
// deploying and skipping states, and the moves other parts make at once
// (warps, translations, exchanges).
#include "framework/foundation/opal_log.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/block/match_block.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;
using S = MatchBlock::BlockState;
using D = MatchMovementDepth;

constexpr int kThreePriority = 4;

// Without a logic core every point counts as visible.
bool PointInVisibleArea(const CPoint& point) {
  const MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr;
  return logic == nullptr || logic->InVisibleArea(point);
}

}  // namespace

// Called before the board moves the block: groups and decision belong to the old cell and must not
// travel along.
void MatchBlock::prepareMove() {
  _ungroupingForRow();
  _ungroupingForCol();
  m_decision = MatchingType::NONE;
}

// ---- resting ---------------------------------------------------------------------------

void MatchBlock::pre_stop_s() {
  // First half of the resting step. The wished cell is only announced to the board here; stop_s()
  // moves the block if the board confirms it, so a wish can still be turned down.
  m_nextMoveInfo = NextMoveInfo::Blank;
  if (m_ownerGrid != nullptr && HasAll(m_ownerGrid->Flags(), F::TURNOFF | F::SKIP)) {
    changeState(S::SKIP);
    return;
  }
  if (isPendingGroup()) return;
  // A group of priority 4 or more, or a cube group, rests as DORMANT and asks for no next cell.
  if (getGroupPriority() >= kThreePriority || isCubeGroup()) {
    changeState(S::DORMANT);
    return;
  }
  MatchBlockMovementCore* movement = m_movement.Get();
  IMatchBoard* current = board();
  if (movement == nullptr || current == nullptr) return;
  m_nextMoveInfo = movement->DetectNextGrid();
  if (m_nextMoveInfo.IsValid()) current->ApplyingMoveBlock(m_nextMoveInfo);
}

void MatchBlock::stop_s() {
  // Another state is already due, so the wish from pre_stop_s() is not followed up.
  if (m_nextState != S::STOP) return;
  // The notice goes out once and uses up this step; a move can be confirmed in a later one at the
  // earliest.
  if (m_notiStayIn) {
    m_notiStayIn = false;
    if (m_ownerGrid != nullptr) m_ownerGrid->_NotifyOnStayIn<MatchBlock>(this);
    return;
  }
  if (cellHas(F::B_HOLE)) {
    m_ownerGrid->_NotifyStayingBlackHole<MatchBlock>(this);
    // The hole's notice may have moved or finished the block, so the flags are read again before
    // an ordinary move.
    if (cellHas(F::BLOCK_MOVING | F::BLOCK_DONE)) return;
  }
  IMatchBoard* current = board();
  if (!m_nextMoveInfo.IsValid() || current == nullptr || !current->ConfirmMoveBlock(m_nextMoveInfo)) return;
  prepareMove();
  current->_MoveTo(m_nextMoveInfo.m_goal, this);
  startFall();
  changeState(S::MOVE);
}

// ---- falling ---------------------------------------------------------------------------

void MatchBlock::move_s() {
  // A chained fall counts as one move over all its cells, so matching waits for the last landing.
  if (IsMoving()) return;
  changeState(S::MATCH);
  if (!cellTurnedOn()) return;
  IMatchBlockAnimController* anim = BlockAnimCTRL();
  if (anim == nullptr) return;
  if (cellHas(F::NOT_SWAP_REF)) {
    anim->PlayIdle();
  } else {
    anim->PlayMoveEnd(m_ownerGrid->IsHint());
  }
}

void MatchBlock::deploy_s() {
  // DeployTo() ends without the stop callback, so this state polls for the end of the move.
  if (IsMoving()) return;
  prepareMove();
  startFall();
  changeState(S::MOVE);
}

// ---- skip lanes ----------------------------------------------------------------------------

void MatchBlock::skip_s() {
  if (__RetestInvisibleAllSkipBlocks) m_testInVisibleArea = false;
  // The same frozen cell inside the visible area only holds the block: DetectNextPointForSkip()
  // then answers an invalid point.
  const bool frozenOutside =
      m_ownerGrid != nullptr && HasAll(m_ownerGrid->Flags(), F::TURNOFF | F::FREEZE_REF) && !IsInVisibleArea();
  if (__VanishSkipBlocks || frozenOutside) {
    vanishForSkip();
    return;
  }
  MatchBlockMovementCore* movement = m_movement.Get();
  IMatchBoard* current = board();
  if (movement == nullptr || current == nullptr) return;
  const CPoint next = movement->DetectNextPointForSkip();
  if (!next.IsValid()) return;
  // Cleared only once there is a next point, so a lane that is stuck does not keep the board from
  // settling.
  __LOGIC_::InStabilization = false;
  m_testInVisibleArea = false;
  CGrid* target = current->_At(next);
  if (target == nullptr) return;
  // The next cell is switched off too, so the block stays in its lane. A step into the visible
  // area is animated; any other is placed at once, and the block remains in SKIP.
  if (!target->IsTurnON()) {
    ClearMarking();
    current->Disposing(next, this);
    if (PointInVisibleArea(next)) {
      movement->StartOneMove(D::DEPTH_1, __BlockMoveLapTime);
      changeState(S::SKIP_MOVE);
    } else {
      _resetDeployPos();
    }
    return;
  }
  prepareMove();
  current->_MoveTo(next, this);
  joinAvailableBlock();
  // A block that comes into play is counted like one built there: the
  // database's totals are the bricks standing on switched-on cells.
  count();
  changeToOneMove(D::DEPTH_1);
}

void MatchBlock::skip_move_s() {
  if (__VanishSkipBlocks) {
    vanishForSkip();
    return;
  }
  // Cleared again on each step of the move, or the board could pass for settled while the block is
  // under way.
  __LOGIC_::InStabilization = false;
  if (IsMoving()) return;
  changeState(S::SKIP);
}

// ---- moves made at once --------------------------------------------------------------------

void MatchBlock::switchToMove(MatchMovementDepth depth) {
  // The flag goes to the cell the block stands on, so callers place the block on its new cell
  // first.
  cellFlagON(F::BLOCK_MOVING);
  if (MatchBlockMovementCore* movement = m_movement.Get()) movement->StartOneMove(depth, __BlockMoveLapTime);
  switchTo(S::MOVE);
}

// Sets no BLOCK_MOVING flag, unlike switchToMove(): this move ends in a switched-off cell.
void MatchBlock::switchToSkipMove(MatchMovementDepth depth) {
  if (MatchBlockMovementCore* movement = m_movement.Get()) movement->StartOneMove(depth, __BlockMoveLapTime);
  switchTo(S::SKIP_MOVE);
}

// A block sent moving from where it stands leaves its groups first, like
// every other start of a move: it finds its groups again when it lands,
// and a group it stayed in would be passed twice.
void MatchBlock::changeToMove(MatchMovementDepth depth) {
  prepareMove();
  cellFlagON(F::BLOCK_MOVING);
  if (MatchBlockMovementCore* movement = m_movement.Get()) movement->StartMove(depth);
  changeState(S::MOVE);
}

void MatchBlock::changeToOneMove(MatchMovementDepth depth) {
  cellFlagON(F::BLOCK_MOVING);
  if (MatchBlockMovementCore* movement = m_movement.Get()) movement->StartOneMove(depth, __BlockDeployLapTime);
  changeState(S::MOVE);
}

void MatchBlock::WarpTo(const CPoint& point) {
  IMatchBoard* current = board();
  if (!point.IsValid() || current == nullptr) {
    _ERR(".WarpTo(): Invalid point!");
    return;
  }
  prepareMove();
  current->_WarpTo(point, this);
  startFall();
  changeState(S::MOVE);
}

void MatchBlock::PrepareTranslate() {
  // Read before the block leaves its cell; Translate() compares it with the new cell to see
  // whether the block enters or leaves play.
  m_prevTurnON = cellTurnedOn();
  prepareMove();
  if (m_ownerGrid != nullptr) ClearMarking();
}

void MatchBlock::Translate(const CPoint& point) {
  IMatchBoard* current = board();
  // The block must be off its old cell and at rest: a block that still has an owner cell is
  // refused.
  if (m_ownerGrid != nullptr || IsMoving() || current == nullptr) {
    _ERR(platform::Format(".Translate( {0}): Reject, moving={1},owner={2}!", point, IsMoving(),
                          m_ownerGrid != nullptr ? m_ownerGrid->ToString() : std::string("null")));
    return;
  }
  current->DisposeUnit(point, this);
  // From off to on the block joins the available blocks; from on to off it shows as disabled and
  // leaves them; from on to on it just moves.
  if (cellTurnedOn()) {
    if (!m_prevTurnON) joinAvailableBlock();
    count();
    switchToMove(D::DEPTH_1);
    return;
  }
  if (m_prevTurnON) {
    if (IMatchBlockAnimController* anim = BlockAnimCTRL()) anim->PlayDisable();
    leaveAvailableBlock();
  }
  uncount();
  switchToSkipMove(D::DEPTH_1);
}

void MatchBlock::ExchangeTo(MatchBlock* target) {
  IMatchBoard* current = board();
  if (target == nullptr || current == nullptr || isDone() || target->isDone()) {
    _ERR(".ExchangeTo(): Rejected!");
    return;
  }
  for (MatchBlock* block : {this, target}) {
    // StartOneMove() rejects a block that is still moving, so both moves end before the swap, and
    // both blocks leave the groups of their old cells.
    if (MatchBlockMovementCore* movement = block->Movement()) movement->Finish();
    block->procUngrouping();
    block->clearDecision();
  }
  current->Swap(this, target);
  switchToMove(D::DEPTH_1);
  target->switchToMove(D::DEPTH_1);
}
