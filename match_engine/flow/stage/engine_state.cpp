/*
 * Fills and empties static state that the whole engine shares, so it describes one running stage
 * at a time. `__LOGIC_::Reset` returns phase, input lock and flags to their starting values but
 * leaves board, mode and block group alone; `Purge` drops those three. The goal table stands
 * apart, and neither call touches it.
 */
#include "match_engine/flow/stage/engine_state.h"

#include <algorithm>

#include "match_engine/flow/stage/flow_unit_stage.h"
#include "match_engine/flow/block/match_block.h"

CMatchStabilizer& __LOGIC_::Stabilizer() {
  static CMatchStabilizer stabilizer;
  return stabilizer;
}

void __LOGIC_::Reset() {
  IMatchUnitStage::Install(&FlowUnitStage());
  InStabilization = true;
  LockUserInput.Clear();
  LockUserInput.ON();
  m__state = State::INIT;
  m__decelerationSecOfBlock = 0.0f;
  m__isAllGridUnitsVanish = false;
}

void __LOGIC_::AllGridUnitsVanish() {
  m__isAllGridUnitsVanish = true;
  VanishAllBlocks();
}

void __LOGIC_::VanishAllBlocks() {
  CBlockGroup& group = BlockGroup();
  // From the last slot: a block that leaves the group moves only the last
  // one into its place, which has been visited already.
  for (int i = group.Count() - 1; i >= 0; --i) {
    // One `Vanish` may take several blocks out. If the count falls to 2 while slot 4 is handled,
    // slots 3 and 2 are skipped and the pass goes on at 1.
    if (i >= group.Count()) continue;
    if (MatchBlock* block = group.ToReadOnly()[static_cast<std::size_t>(i)].Get()) block->Vanish();
  }
}

void __LOGIC_::Purge() {
  Stabilizer().Cleanup();
  BlockGroup().Clear();
  m__board = nullptr;
  SetMode(nullptr);
}

void __MODE_::Reset() {
  m__isStarted = false;
  m__isCleared = false;
  m__isPendingResultDecision = false;
  m__isTurnIntervalProcessing = false;
  m__assistBricks = MatchBrickBit::NONE;
}

void __GOAL_::__Config(const std::vector<Row>& rows) {
  for (int kind = 0; kind < kGoalKindCount; ++kind) {
    m__table[static_cast<std::size_t>(kind)] =
        static_cast<std::size_t>(kind) < rows.size() ? rows[static_cast<std::size_t>(kind)] : Row{};
  }
}

void __GOAL_::ClearTable() {
  for (int kind = kGoalKindCount - 1; kind >= 0; --kind) {
    Row& row = m__table[static_cast<std::size_t>(kind)];
    // Rows keep their length and only their entries turn false, whereas `__Config` replaces whole
    // rows.
    std::fill(row.begin(), row.end(), false);
  }
}

bool __GOAL_::IsGoal(MatchGoalKind kind, int type) {
  const auto k = static_cast<std::int32_t>(kind);
  if (k < 0 || k >= kGoalKindCount || type < 0) return false;
  const Row& row = m__table[static_cast<std::size_t>(k)];
  return static_cast<std::size_t>(type) < row.size() && row[static_cast<std::size_t>(type)];
}
