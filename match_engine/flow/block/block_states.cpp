// The block state machine: the three passes, the state table, the ways a
// state change takes effect, the generic states, the late functions and
// the settle rule.
#include <algorithm>

#include "framework/foundation/free_list_allocator.h"
#include "framework/foundation/opal_log.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/stage/match_history.h"
#include "platform/core/clock.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;
using S = MatchBlock::BlockState;

// Group priority from which a block has a match to decide: dormant_s and decision_s treat anything
// below 4 as no line match, and canRest keeps a block at 4 or above awake.
constexpr int kThreePriority = 4;

float Now() { return static_cast<float>(platform::Time::GameTime()); }

}  // namespace

// ---- the table ----------------------------------------------------------------------------

void MatchBlock::initState() {
  // Indexed by the numeric value of BlockState, so the entries must stay in the order of the enum;
  // a state added in the middle of one needs its function at the same place here.
  m_stateTable = {&MatchBlock::init_s,      &MatchBlock::ready_s,   &MatchBlock::start_s,     &MatchBlock::deploy_s,
                  &MatchBlock::move_s,      &MatchBlock::match_s,   &MatchBlock::decision_s,  &MatchBlock::dormant_s,
                  &MatchBlock::stop_s,      &MatchBlock::action_s,  &MatchBlock::swap_move_s, &MatchBlock::swap_match_s,
                  &MatchBlock::swap_stop_s, &MatchBlock::done_s,    &MatchBlock::condition_s, &MatchBlock::die_s,
                  &MatchBlock::death_s,     &MatchBlock::rematch_s, &MatchBlock::skip_s,      &MatchBlock::skip_move_s,
                  &MatchBlock::delay_s,     &MatchBlock::_pending_s};
  m_currStateFunc = m_stateTable[static_cast<std::size_t>(S::INIT)];
  m_lateCurrStateFunc = &MatchBlock::late_state_s;
}

// ---- passes ---------------------------------------------------------------------------------

void MatchBlock::_PreRun() {
  // The movement goes first, so pre_stop_s sees what the movement decided in this same pass.
  if (MatchBlockMovementCore* movement = m_movement.Get()) movement->_PreRun();
  if (m_currState == S::STOP) pre_stop_s();
}

void MatchBlock::_Run() {
  if (MatchBlockMovementCore* movement = m_movement.Get()) movement->_Run();
  if (m_currStateFunc != nullptr) (this->*m_currStateFunc)();
  onUpdate();
  if (m_ownerGrid != nullptr) m_ownerGrid->NotifyToPipeline();
}

// Commits the state change asked for during the frame. The late function runs first, while
// m_currState is still the old state and m_nextState the wanted one, which is how it can clean up
// on leaving a state or still redirect the change. The entry steps of DIE and DEATH run here, at
// the commit.
void MatchBlock::_PostRun() {
  if (m_lateCurrStateFunc != nullptr) (this->*m_lateCurrStateFunc)();
  if (m_nextState != m_currState) {
    m_currState = m_nextState;
    m_currStateFunc = m_stateTable[static_cast<std::size_t>(m_currState)];
    if (m_currState == S::DEATH) {
      death_in();
    } else if (m_currState == S::DIE) {
      die_in();
    }
  }
  // InStabilization is shared by the whole board: one block on a turned-on cell that is moving,
  // matching or waiting on a group is enough to clear it. This code only clears it, so blocks at
  // rest leave it as they found it.
  if (cellTurnedOn()) {
    const bool atRest = m_currState == S::STOP && !cellHas(F::STABLE_UNIT_MASK) && !isPendingGroup();
    if (!atRest) __LOGIC_::InStabilization = false;
  }
  if (CBlockGroup::s_restingEnabled && canRest()) rest();
}

// ---- resting ----------------------------------------------------------------------------------
// A block rests when its next passes would do nothing until something
// around it changes: it stands still in STOP with nothing asked of it, has
// no group to decide, keeps the board settled, and no cell it could move
// into is open (so no waiting on the pipelines can send it on either). One
// still slowing down after a landing may rest: the group takes its slowing
// steps (`CBlockGroup::PrePass`).

bool MatchBlock::canRest() const {
  // Both states must be STOP, since a change still waiting to be committed would be lost to a
  // block that takes no more passes.
  if (m_currState != S::STOP || m_nextState != S::STOP || _m_blockIndexedIndex < 0) return false;
  // Resting skips exactly these two functions, so any other pair may still have work to do.
  if (m_currStateFunc != &MatchBlock::stop_s || m_lateCurrStateFunc != &MatchBlock::late_state_s) return false;
  if (m_notiStayIn || m_nextMoveInfo.IsValid() || m_ownerGrid == nullptr || m_ownerGrid->Owner() == nullptr) {
    return false;
  }
  const MatchGridFlag flags = m_ownerGrid->Flags();
  if (HasAll(flags, F::TURNOFF | F::SKIP) || HasAny(flags, F::B_HOLE)) return false;
  if (!HasAny(flags, F::TURNOFF) && HasAny(flags, F::STABLE_UNIT_MASK)) return false;
  // Every test here only reads, so the cheap ones go first.
  const MatchBlockMovementCore* movement = m_movement.Get();
  if (movement != nullptr && (movement->IsMoving() || movement->PendingNextMove().IsValid())) return false;
  if (isPendingGroup() || getGroupPriority() >= kThreePriority || isCubeGroup()) return false;
  if (updatesEveryFrame()) return false;
  // Without a movement component the block cannot fall, so it needs no look at the cells around
  // it.
  return movement == nullptr || movement->IsHemmedIn();
}

void MatchBlock::rest() {
  m_resting = true;
  const MatchBlockMovementCore* movement = m_movement.Get();
  __LOGIC_::BlockGroup().Rest(_m_blockIndexedIndex, *m_ownerGrid, movement != nullptr && movement->IsDecelerating());
  // The group may not take the block; the flag then goes back, so the block does not count as
  // resting while its passes still run.
  if (!__LOGIC_::BlockGroup().IsResting(_m_blockIndexedIndex)) m_resting = false;
}

void MatchBlock::wakeUp() {
  m_resting = false;
  __LOGIC_::BlockGroup().Wake(_m_blockIndexedIndex);
}

// ---- changing state -------------------------------------------------------------------------

void MatchBlock::switchTo(BlockState state) {
  // Unlike changeState, this takes effect at once: both states are set, so _PostRun sees no
  // difference and runs no entry step. The late function is left as it was, and callers that need
  // another one set it after this call. A resting block is woken first, or the new state would
  // never run.
  WakeUp();
  m_currState = state;
  m_nextState = state;
  m_currStateFunc = m_stateTable[static_cast<std::size_t>(state)];
}

void MatchBlock::pendingChangeTo(BlockState state, int ticks) {
  // There is one pending slot, so a second wait is refused while one is already asked for, and
  // _PENDING cannot be its own target.
  if (state == S::_PENDING || m_nextState == S::_PENDING) {
    _ERR(".pendingChangeTo(): Invalid pending stateFail!");
    return;
  }
  m_pendingState = state;
  m_remainPendingTick = ticks;
  changeState(S::_PENDING);
}

void MatchBlock::switchToDelay(BlockState state, float seconds) {
  // MOVE and SWAP_MOVE are refused because their late functions take BLOCK_MOVING off the cell
  // when they see the state being left; an immediate switch would hide that and leave the flag on.
  if (m_currState == S::SWAP_MOVE || m_currState == S::MOVE) {
    _ERR(".switchToDelay() : Invalid CurrentState!");
    return;
  }
  switchTo(S::DELAY);
  m_delayState = state;
  m_delayStamp = Now() + seconds;
}

void MatchBlock::switchToCondition() {
  switchTo(S::CONDITION);
  m_lateCurrStateFunc = &MatchBlock::late_condition_s;
}

void MatchBlock::switchToDie() {
  clearAliveBit();
  switchTo(S::DIE);
  m_lateCurrStateFunc = &MatchBlock::late_sleep_s;
  // Called by hand because switchTo makes both states equal, so _PostRun would not run the entry
  // step. changeToDie goes through the commit and gets it there.
  die_in();
}

void MatchBlock::changeToDie() {
  clearAliveBit();
  changeState(S::DIE);
}

void MatchBlock::changeToRematch() {
  // Locks the cell against matching until late_state_s sees REMATCH go over to MATCH and takes the
  // flag off again.
  cellFlagON(F::BLOCK_LOCK_MATCH);
  clearDecision();
  cellFlagOFF(F::BLOCK_DONE);
  joinAvailableBlock();
  changeState(S::REMATCH);
}

void MatchBlock::switchToRematch() {
  writeHistory("switchToRematch()");
  // Taken off here because the immediate switch skips the late step that would clear it on leaving
  // a moving state.
  cellFlagOFF(F::BLOCK_MOVING);
  cellFlagON(F::BLOCK_LOCK_MATCH);
  clearDecision();
  switchTo(S::REMATCH);
  // late_state_s is the function that releases BLOCK_LOCK_MATCH after REMATCH, so a late function
  // left from a swap or a condition must not stay in place.
  m_lateCurrStateFunc = &MatchBlock::late_state_s;
}

void MatchBlock::changeToStop() {
  // Also keeps the block from resting: canRest refuses while this notice is still open.
  m_notiStayIn = true;
  m_swappedDmgID = -1;
  changeState(S::STOP);
}

void MatchBlock::Rematch() {
  if (isDone() || m_nextState == S::REMATCH || IsMoving()) return;
  // The groups are left before the switch, because rematch_s expects a block without a pending
  // group.
  procUngrouping();
  switchToRematch();
}

void MatchBlock::switchToDone() {
  writeHistory("switchToDone()");
  cellFlagON(F::BLOCK_DONE);
  leaveAvailableBlock();
  switchTo(S::DONE);
}

// ---- generic states ----------------------------------------------------------------------

void MatchBlock::init_s() {
  if (m_point.IsValid()) {
    // A block made during play starts at once; one made before it waits in READY until play
    // begins.
    changeState(__LOGIC_::IsPlaying() ? S::START : S::READY);
    return;
  }
  _ERR(".init_s(), Invalid Point[" + m_point.ToString() + "]!");
  Vanish();
}

void MatchBlock::ready_s() {
  if (__LOGIC_::IsPlaying()) changeState(S::START);
}

void MatchBlock::startFall() {
  cellFlagON(F::BLOCK_MOVING);
  if (MatchBlockMovementCore* movement = m_movement.Get()) movement->StartMove(MatchMovementDepth::DEPTH_1);
}

// The spawn flags choose the first move, tested in the order AUTO_ACTION, DEPLOY, DISPOSE; a block
// with none of them simply starts to fall. AUTO_ACTION fires the block after a delay without
// moving it.
void MatchBlock::start_s() {
  MatchBlockMovementCore* movement = m_movement.Get();
  if (HasAny(m_spawnFlags, SpawnUnitFlag::AUTO_ACTION)) {
    prepareAction();
    switchToDelay(S::ACTION, kAutoActionDelay);
    return;
  }
  if (HasAny(m_spawnFlags, SpawnUnitFlag::DEPLOY)) {
    // Cleared on use, so a later pass through START would fall and not glide in again.
    m_spawnFlags &= ~SpawnUnitFlag::DEPLOY;
    cellFlagON(F::BLOCK_MOVING);
    if (movement != nullptr) movement->StartOneMove(MatchMovementDepth::DEPTH_1, __BlockDeployLapTime);
    changeState(S::DEPLOY);
    return;
  }
  if (HasAny(m_spawnFlags, SpawnUnitFlag::DISPOSE)) {
    // DISPOSE is meant for a cell that is turned off; on a turned-on cell the block is removed.
    if (cellTurnedOn()) {
      _ERR(".start_s(): TurnON !");
      Vanish();
      return;
    }
    m_spawnFlags &= ~SpawnUnitFlag::DISPOSE;
    if (movement != nullptr) movement->StartOneMove(MatchMovementDepth::DEPTH_1, __BlockMoveLapTime);
    changeState(S::SKIP_MOVE);
    return;
  }
  startFall();
  changeState(S::MOVE);
}

void MatchBlock::match_s() { grouping(); }

void MatchBlock::action_s() { groupDismiss(); }

void MatchBlock::condition_s() {
  _LOG(".condition_s(): Not implement!");
  // Second step of a fired block's end. late_state_s sends it to CONDITION, this step asks for DIE
  // in the next frame, late_condition_s then installs late_sleep_s, and the commit runs die_in.
  clearAliveBit();
  changeState(S::DIE);
}

void MatchBlock::die_s() {
  if (m_ownerGrid == nullptr) {
    _ERR(platform::Format(".die_s(): m_owernGrid is Null, row[{0}]col[{1}]!", m_point.m_row, m_point.m_col));
  }
  // The record is shared by all blocks of the match, so emptying the field is what keeps a second
  // member from building the same special piece.
  if (m_matchingInfo && m_matchingInfo->m_spawnInfo && addSpawnInfo(m_matchingInfo->m_spawnInfo)) {
    m_matchingInfo->m_spawnInfo.reset();
  }
  // With no delay, DEATH comes at this frame's commit. Otherwise the block sits in DELAY until the
  // time is up, which also means this step runs once and the die animation is started once.
  if (m_deathDelay <= 0.0f) {
    changeState(S::DEATH);
    return;
  }
  switchToDelay(S::DEATH, m_deathDelay);
  if (IMatchBlockAnimController* anim = BlockAnimCTRL()) anim->PlayDie();
}

void MatchBlock::death_s() {
  if (m_ownerGrid == nullptr) {
    _ERR(".death_s( ): m_ownerGrid is Null!");
  } else {
    m_ownerGrid->SetDirtyToPipeline();
  }
  // Counting and notices come before cleanup, while the block still has its cell and its damage
  // record. New units are created after cleanup, and the scene object goes last.
  uncount();
  notifyBroken();
  notifyBorkenToMode();
  if (m_hasSpawnUnitBits != MatchUnitLayerBit::NONE) {
    // Copied because cleanup runs before the units are created and they still need this block's
    // cell position.
    const CPoint point = m_point;
    cleanup();
    createSpawnUnits(point);
  } else {
    cleanup();
  }
  destroySceneObject();
}

void MatchBlock::rematch_s() {
  if (isPendingGroup()) _ERR(".rematch_s( ): isPendingGroup is true!");
  // Stays in REMATCH, with the cell still locked for matching, for as long as these flags hold the
  // block.
  if (cellHas(F::BLOCK_POSSESSED | F::STUN_REF)) return;
  m_swappedDmgID = -1;
  clearDecision();
  cellFlagOFF(F::BLOCK_DONE);
  joinAvailableBlock();
  changeState(S::MATCH);
}

// Waits on game time and not on frames. The target state is handed on before the field is reset to
// INIT.
void MatchBlock::delay_s() {
  if (Now() < m_delayStamp) return;
  changeState(m_delayState);
  m_delayState = S::INIT;
  m_delayStamp = 0.0f;
}

void MatchBlock::_pending_s() {
  // With 3 ticks the counter goes 2, 1, 0 and the change is asked for on the third run; with 1 or
  // less it is asked for on the first.
  --m_remainPendingTick;
  if (m_remainPendingTick > 0) return;
  changeState(m_pendingState);
  m_pendingState = S::_PENDING;
}

// Waits beside a stronger member of its group. It leaves when the group falls below a line match,
// by stopping unless a square still holds it, or when its own priority is no longer below the
// group's, by going back to DECISION. Own 4 against group 6 keeps waiting; once the group drops to
// 4 it may decide.
void MatchBlock::dormant_s() {
  if (isPendingGroup()) return;
  if (!m_cubeInfo.IsEmpty()) testMatchingCube();
  const int group = getGroupPriority();
  if (group < kThreePriority) {
    if (isCubeGroup()) return;
    if (hasValidDecision()) m_decision = getCurrentGroupMatching();
    changeToStop();
    return;
  }
  if (getPriority() < group) return;
  m_decision = getCurrentGroupMatching();
  if (m_cubeInfo.IsEmpty()) {
    // The shape read from the groups may carry CUBE, which counts only while this block has a
    // square in its own list.
    m_decision &= ~MatchingType::CUBE;
  } else {
    // Remembers how far the groups reach now; trimGroupsToCubeExtent compares against this when
    // the square fires.
    if (m_rowGroup) m_cubeInfo.m_rowGroupInfo.SetGroupInfo(*m_rowGroup);
    if (m_colGroup) m_cubeInfo.m_colGroupInfo.SetGroupInfo(*m_colGroup);
  }
  if (!hasValidDecision()) return;
  changeState(S::DECISION);
}

// ---- late functions -------------------------------------------------------------------------

bool MatchBlock::leaveDismissedGroups(const char* step) {
  // Both groups are tested before either is left, so a block at a crossing can leave both in one
  // call. The member whose Leave brings the count to 0 returns the group to the database; each
  // block then drops its own reference.
  const bool leaveRow = m_rowGroup && m_rowGroup->IsDismissed();
  const bool leaveCol = m_colGroup && m_colGroup->IsDismissed();
  if (!leaveRow && !leaveCol) return false;
  if (leaveRow) {
    MatchHistory::AddGroupHistoryFormat(m_rowGroup.get(), "{0}::Leave : block.TestID[{1}]", step, m_historyID);
    if (m_rowGroup->Leave() == 0) {
      if (MatchDB* db = MatchDB::Ext()) db->ReleaseRowGroup(m_rowGroup);
    }
    m_rowGroup.reset();
  }
  if (leaveCol) {
    MatchHistory::AddGroupHistoryFormat(m_colGroup.get(), "{0}::Leave : block.TestID[{1}]", step, m_historyID);
    if (m_colGroup->Leave() == 0) {
      if (MatchDB* db = MatchDB::Ext()) db->ReleaseColGroup(m_colGroup);
    }
    m_colGroup.reset();
  }
  return true;
}

// Notices that a group was dismissed, which is how members learn that their match has fired, and
// cleans up after the state being left. A block that has no other change under way goes to
// CONDITION; one on its way to DELAY or another state keeps that course.
void MatchBlock::late_state_s() {
  const bool left = leaveDismissedGroups("late_state_s");
  if (left && m_nextState != S::DELAY && m_nextState == m_currState) changeState(S::CONDITION);
  if (m_nextState == S::CONDITION) {
    m_lateCurrStateFunc = &MatchBlock::late_condition_s;
    return;
  }
  switch (m_currState) {
    case S::MOVE:
      if (m_nextState != S::MOVE) cellFlagOFF(F::BLOCK_MOVING);
      break;
    case S::MATCH:
      // The matching step runs here, in the late pass, because match_s only formed the groups in
      // the step pass before it.
      procLateMatchState();
      break;
    case S::REMATCH:
      if (m_nextState == S::MATCH) cellFlagOFF(F::BLOCK_LOCK_MATCH);
      break;
    case S::SKIP_MOVE:
      if (m_nextState != S::SKIP_MOVE) cellFlagOFF(F::BLOCK_MOVING);
      break;
    default:
      break;
  }
}

void MatchBlock::late_swap_state_s() {
  const bool left = leaveDismissedGroups("late_swap_state_s");
  // Goes to CONDITION whatever change was already asked for, unlike late_state_s, which leaves a
  // different pending state alone.
  if (left) {
    changeState(S::CONDITION);
    m_lateCurrStateFunc = &MatchBlock::late_condition_s;
    return;
  }
  if (m_currState == S::SWAP_MATCH) {
    // Set before the swap match is judged, so that anything procLateSwapMatchState installs itself
    // is not overwritten.
    m_lateCurrStateFunc = &MatchBlock::late_state_s;
    procLateSwapMatchState();
    return;
  }
  if (m_currState == S::SWAP_MOVE && m_nextState != S::SWAP_MOVE) cellFlagOFF(F::BLOCK_MOVING);
}

void MatchBlock::late_condition_s() {
  if (m_nextState == S::CONDITION) return;
  // Chosen by where the block goes: a dying one gets the sleeping late function, any other returns
  // to the normal one.
  m_lateCurrStateFunc = m_nextState == S::DIE ? &MatchBlock::late_sleep_s : &MatchBlock::late_state_s;
}

// ---- match decision -------------------------------------------------------------------------
// No central arbiter: each member decides from its dominant group's priority
// before and after its own matching step and from its own shape.

bool MatchBlock::isPendingGroup() const {
  if (m_rowGroup && m_rowGroup->IsPending()) return true;
  return m_colGroup && m_colGroup->IsPending();
}

// Compares the group priority before and after this block's own matching step. A rise, such as 0
// to 4, means this block brought the match about and should try to decide it; no rise, such as 4
// to 4, means the group already had that strength, so a block with a valid shape goes DORMANT and
// leaves the decision to another member.
void MatchBlock::procLateMatchState() {
  const int before = getGroupPriority();
  matching();
  const int after = getGroupPriority();
  m_decision = getCurrentGroupMatching();
  if (m_cubeInfo.IsEmpty()) m_decision &= ~MatchingType::CUBE;
  if (before < after) {
    // A final decision cannot wait for anything better, so it fires now; a merely valid one waits
    // some ticks in which the group may still grow.
    if (hasFinalDecision()) {
      prepareAction();
      changeState(S::ACTION);
      writeHistory("procLateMatchState -> ACTION");
      MatchHistory::AddDoneBoard(this);
      return;
    }
    if (hasValidDecision()) {
      pendingChangeTo(S::DECISION, _WAIT_FOR_DECISION_TICK);
      writeHistory("procLateMatchState -> PENDING : WAIT_FOR_DECISION");
      return;
    }
    changeToStop();
    writeHistory("procLateMatchState -> STOP");
    return;
  }
  if (hasValidDecision()) {
    changeState(S::DORMANT);
    writeHistory("procLateMatchState -> DORMANT");
    return;
  }
  changeToStop();
  writeHistory("procLateMatchState -> STOP");
}

// Compares the block's own priority with its group's. Equal fires, so 6 against 6 goes to ACTION;
// lower, such as 4 against 6, goes DORMANT. Higher, such as 6 against 4, means the stored decision
// is out of date: it is read again and, if still valid, judged anew on the next run. Below 4 the
// block ends in STOP, or DORMANT while a square holds it.
void MatchBlock::decision_s() {
  if (isPendingGroup()) return;
  if (!m_cubeInfo.IsEmpty()) testMatchingCube();
  const int group = getGroupPriority();
  if (group >= kThreePriority) {
    const int mine = getPriority();
    if (mine == group) {
      prepareAction();
      changeState(S::ACTION);
      writeHistory("DECISION -> ACTION");
      MatchHistory::AddDoneBoard(this);
      return;
    }
    if (mine < group) {
      changeState(S::DORMANT);
      writeHistory("DECISION -> DORMANT 1, myPriority[{0}], groupPriority[{1}]", mine, group);
      return;
    }
    writeHistory("DECISION : change Decision 1 - myPriority[{0}], groupPriority[{1}]", mine, group);
    m_decision = getCurrentGroupMatching();
    if (m_cubeInfo.IsEmpty()) {
      m_decision &= ~MatchingType::CUBE;
    } else {
      if (m_rowGroup) m_cubeInfo.m_rowGroupInfo.SetGroupInfo(*m_rowGroup);
      if (m_colGroup) m_cubeInfo.m_colGroupInfo.SetGroupInfo(*m_colGroup);
    }
    if (hasValidDecision()) return;
  } else {
    writeHistory("DECISION : change Decision 2 - currDecisionMatching[{0}]", group);
    m_decision = getCurrentGroupMatching();
  }
  if (isCubeGroup()) {
    changeState(S::DORMANT);
    if constexpr (MatchHistory::IsOn()) writeHistory("DECISION -> DORMANT 2, m_decision[{0}]", decisionToString(m_decision));
    return;
  }
  changeToStop();
  if constexpr (MatchHistory::IsOn()) writeHistory("DECISION -> STOP, m_decision[{0}]", decisionToString(m_decision));
}

// Fires the match: makes its shared record, marks the groups done and tells their members. It does
// not change this block's state; the caller does that next. A cross takes both lines, a square
// takes both after trimming, and a plain line takes only the group that carries the shape.
void MatchBlock::prepareAction() {
  dev_writeHistory_prepareAction();
  const auto countText = [](const auto& group) { return group ? std::to_string(group->m_count) : std::string(); };
  if (m_cubeInfo.IsEmpty()) {
    const int rowCount = m_rowGroup ? m_rowGroup->m_count : 0;
    const int colCount = m_colGroup ? m_colGroup->m_count : 0;
    // Without a square at least three blocks are expected over both groups, so 2 and 0 is logged.
    // The check only reports, and firing goes on.
    if (rowCount + colCount <= 2) {
      _ERR(platform::Format(".prepareAction count invalid - row[{0}], col[{1}]", countText(m_rowGroup),
                            countText(m_colGroup)));
    }
  } else if (!HasAny(m_decision, MatchingType::CUBE)) {
    _ERR(platform::Format(".prepareAction invalid cube - row[{0}], col[{1}]", countText(m_rowGroup),
                          countText(m_colGroup)));
  }
  // One record per fired match, from a free list like the damage records.
  m_matchingInfo = std::allocate_shared<CMatchingInfo>(CFreeListAllocator<CMatchingInfo>(), m_point,
                                                       MatchDMG::GEN().Generate(MatchDamageType::MATCH));
  // Must come before the groups are marked done, since notifyLineDone hands m_matchingInfo to each
  // member.
  updateMatchingInfo(m_matchingInfo);
  if (hasCrossDecision()) {
    procRowGroupDone();
    procColGroupDone();
    if (!m_cubeInfo.IsEmpty()) procCubeDone();
    finishFiring();
    return;
  }
  if (!m_cubeInfo.IsEmpty()) {
    // Before the lines are marked done, so that a block that joined after the square was found is
    // not taken along with it.
    trimGroupsToCubeExtent();
    procRowGroupDone();
    procColGroupDone();
    procCubeDone();
    finishFiring();
    return;
  }
  // A line fires only the group that carries the shape.
  const int priority = getPriority();
  // The row is tried first, so when both lines have the same priority the row fires and this block
  // leaves its column.
  if (m_rowGroup && m_rowGroup->Priority() == priority) {
    procRowGroupDone();
    _ungroupingForCol();
    cellFlagON(F::BLOCK_DONE);
    leaveAvailableBlock();
    // Records that the line fired along its row; the column branch below leaves the decision as it
    // is.
    m_decision |= MatchingType::ROW_GROUP;
    return;
  }
  if (!m_colGroup || m_colGroup->Priority() != priority) _ERR(".procDone(): Fail, Invalid case!");
  if (m_colGroup) procColGroupDone();
  _ungroupingForRow();
  cellFlagON(F::BLOCK_DONE);
  leaveAvailableBlock();
}

void MatchBlock::finishFiring() {
  // The firing block marks itself here because notifyLineDone passes over it.
  cellFlagON(F::BLOCK_DONE);
  leaveAvailableBlock();
  if (m_rowGroup && getPriority() == m_rowGroup->Priority()) m_decision |= MatchingType::ROW_GROUP;
}

// At most one block leaves each group: the one beyond the extent the squares
// were found with.
void MatchBlock::trimGroupsToCubeExtent() {
  const IMatchBoard* current = board();
  if (current == nullptr) return;
  const auto blockAt = [current](int row, int col) {
    CGrid* cell = current->Area(row, col);
    return cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
  };
  if (m_rowGroup) {
    const CGroupInfo& info = m_cubeInfo.m_rowGroupInfo;
    MatchBlock* leaver = nullptr;
    // With a stored start of 2 and count of 3 the square's row reaches column 4. A group now
    // starting at 1 loses the block at 1; one starting at 2 with 4 blocks reaches 5, and the block
    // at 2 + 3 = 5 leaves.
    if (m_rowGroup->m_startIndex < info.StartIndex) {
      leaver = blockAt(m_point.m_row, m_rowGroup->m_startIndex);
    } else if (m_rowGroup->m_startIndex + m_rowGroup->m_count - 1 > info.StartIndex + info.Count - 1) {
      leaver = blockAt(m_point.m_row, info.StartIndex + info.Count);
    }
    // The cell may hold a different block by now, so only one that still shares this very group is
    // made to leave.
    if (leaver != nullptr && leaver != this && leaver->m_rowGroup == m_rowGroup) leaver->_ungroupingForRow();
  }
  if (m_colGroup) {
    const CGroupInfo& info = m_cubeInfo.m_colGroupInfo;
    MatchBlock* leaver = nullptr;
    if (m_colGroup->m_startIndex < info.StartIndex) {
      leaver = blockAt(m_colGroup->m_startIndex, m_point.m_col);
    } else if (m_colGroup->m_startIndex + m_colGroup->m_count - 1 > info.StartIndex + info.Count - 1) {
      leaver = blockAt(info.StartIndex + info.Count, m_point.m_col);
    }
    if (leaver != nullptr && leaver != this && leaver->m_colGroup == m_colGroup) leaver->_ungroupingForCol();
  }
}

void MatchBlock::procRowGroupDone() {
  // A copy is held so that the group outlives the notices below, even if they make blocks let go
  // of it.
  const std::shared_ptr<CMatchRowGroup> group = m_rowGroup;
  if (!group) return;
  group->SetDone();
  notifyLineDone(*group, group->m_row, true);
}

void MatchBlock::procColGroupDone() {
  const std::shared_ptr<CMatchColGroup> group = m_colGroup;
  if (!group) return;
  group->SetDone();
  notifyLineDone(*group, group->m_col, false);
}

void MatchBlock::notifyLineDone(const CMatchGroup& group, int line, bool isRow) {
  const IMatchBoard* current = board();
  if (current == nullptr) return;
  const char* call = isRow ? "OnRowGroupDone" : "OnColGroupDone";
  // Read once, so a group that changes during the notices cannot shift the loop. For row 3, start
  // 2 and count 3 the cells are (3,2), (3,3) and (3,4).
  const int start = group.m_startIndex;
  const int count = group.m_count;
  for (int i = 0; i < count; ++i) {
    CGrid* cell = isRow ? current->Area(line, start + i) : current->Area(start + i, line);
    MatchBlock* member = cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
    if (member == nullptr || member == this) continue;
    dev_writeHistory_MarkDone(member);
    if constexpr (MatchHistory::IsOn()) {
      MatchHistory::AddDoneHistory(this, member, std::string("called ") + call);
      member->writeHistory("call -> {0} : [{1}]", call, m_historyID);
    }
    if (isRow) {
      member->onRowGroupDone();
    } else {
      member->onColGroupDone();
    }
    // Every member gets the same record, so a special piece or paint tile found through one block
    // is seen by all.
    member->updateMatchingInfo(m_matchingInfo);
  }
}

void MatchBlock::onRowGroupDone() {
  // A member taken by a row gives up its column and its squares, so that it cannot be fired a
  // second time through them. onColGroupDone does the same the other way round.
  if (m_colGroup) {
    MatchHistory::AddGroupHistoryFormat(m_colGroup.get(), "call OnRowGroupDone::_ungroupingForCol : block.TestID[{0}]",
                                        m_historyID);
    _ungroupingForCol();
  }
  if (!m_cubeInfo.IsEmpty()) releaseCubeGroup();
  switchToDone();
}

void MatchBlock::onColGroupDone() {
  if (m_rowGroup) {
    MatchHistory::AddGroupHistoryFormat(m_rowGroup.get(), "call OnColGroupDone::_ungroupingForRow : block.TestID[{0}]",
                                        m_historyID);
    _ungroupingForRow();
  }
  if (!m_cubeInfo.IsEmpty()) releaseCubeGroup();
  switchToDone();
}

void MatchBlock::updateMatchingInfo(const CMatchingInfoPtr& info) {
  m_matchingInfo = info;
  // The first block with a paint tile to offer settles it for the whole match. The firing block
  // asks first, because prepareAction calls this before it tells the others.
  if (info && !info->m_paintTile) info->m_paintTile = CGrid::DetectPaintTile(m_ownerGrid);
}

void MatchBlock::groupDismiss() {
  _LOGF(".groupDismiss(): decision[{0}], point={1}!", m_decision, m_point);
  // Dismissing only marks the groups; each member finds that out in its own late step and leaves
  // by itself.
  if (m_rowGroup) m_rowGroup->Dismiss();
  if (m_colGroup) m_colGroup->Dismiss();
  // These partners are not reached through this block's groups, so they are switched directly. The
  // reference may have gone empty in the meantime, which is why it is tested.
  for (auto it = m_crossCubeBlocks.rbegin(); it != m_crossCubeBlocks.rend(); ++it) {
    if (MatchBlock* partner = it->Get()) partner->switchToCondition();
  }
  m_crossCubeBlocks.clear();
}

void MatchBlock::notifyBroken() {
  if (!m_brokenDmgInfo) {
    _ERR(platform::Format(".notifyBroken(): Broken damage info is null, {0}!",
                          m_ownerGrid != nullptr ? m_ownerGrid->ToString() : std::string("null")));
    return;
  }
  const bool waitsForPlaygroundUnit = m_spawnUnitInfos[static_cast<std::size_t>(MatchUnitLayer::PLAYGROUND)] != nullptr;
  // A match always gives notice. Other damage stays silent when the block is to be replaced by
  // another playground unit, or when the damage record does not ask for a notice.
  if (m_brokenDmgInfo->Type != MatchDamageType::MATCH && (waitsForPlaygroundUnit || !m_brokenDmgInfo->NotiBroken)) {
    return;
  }
  notifyBrokenPlayground(CGridBrokenMsg(this, m_brokenType, m_brokenDmgInfo));
  const auto kind = static_cast<std::int32_t>(GoalKind());
  if (kind < 0 || kind >= kGoalKindCount) return;  // counts for no goal
  if (MatchDB* db = MatchDB::Ext()) db->IncRunningSum(GoalKind(), UnitType());
}

void MatchBlock::tossMatchingSpawnInfo() {
  if (m_hasSpawnUnitBits == MatchUnitLayerBit::NONE) return;
  bool handed = false;
  // Moves the first waiting unit, in layer order, from the block to the match record, so that
  // whichever dying member can carry it may build it.
  for (std::size_t layer = 0; layer < m_spawnUnitInfos.size(); ++layer) {
    if (!m_spawnUnitInfos[layer]) continue;
    if (m_matchingInfo) m_matchingInfo->m_spawnInfo = m_spawnUnitInfos[layer];
    m_spawnUnitInfos[layer].reset();
    m_hasSpawnUnitBits &= ~AliveBitOf(static_cast<int>(layer));
    handed = true;
    break;
  }
  // Each unit handed over clears its layer bit, so a bit still set here means a second unit was
  // waiting, and a match record has room for one only.
  if (m_hasSpawnUnitBits != MatchUnitLayerBit::NONE || !handed) {
    _ERR(".tossMatchingSpawnInfo( ): Failed, matching spawn info is only one!");
  }
}
