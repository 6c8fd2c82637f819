// Free places for the two-cell middle stones a broken big stone scatters.
// Candidates are plain bricks in random order; each origin alternates
// which direction it tries first, so a board with room for both spreads
// the stones over both shapes. Found cells are latched for the call so
// two places never share a cell, and the latches are cleared before
// returning.
#include "match/logic/pomelo_db.h"

#include <optional>

#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/core/random.h"

namespace {

using F = MatchGridFlag;

constexpr F kRefusedOrigin = F::NO_TILE | F::STUN_REF | F::FREEZE_REF | F::NO_ENTRY_REF | F::LAYER_SKY |
                             F::LAYER_UNDERGROUND | F::BLOCK_MOVING | F::BLOCK_DONE | F::BLOCK_POSSESSED |
                             F::BLOCK_LOCK_MATCH;

bool sideFits(const CGrid& side) {
  if (!side.IsFlagOFF(kRefusedOrigin | F::BLOCK_EXTENSION)) return false;
  if (!side.HasUnit(F::LAYER_PLAYGROUND)) return true;
  const MatchGridUnit* unit = side.Block();
  if (unit == nullptr) return false;
  if (unit->GoalKind() == kNoGoalKind) return true;
  return !__GOAL_::IsGoal(unit->GoalKind(), unit->UnitType());
}

// The place on `origin` towards `toSide`, or none.
std::optional<CMiddleStonePoint> placeOf(IMatchBoard& board, CGrid* origin, bool vertical) {
  const CPoint& p = origin->Point();
  CGrid* side = vertical ? board.Area(p.m_row - 1, p.m_col) : board.Area(p.m_row, p.m_col + 1);
  if (side == nullptr || side->m_latch) return std::nullopt;
  const MatchMilepost toSide = vertical ? MatchMilepost::UP : MatchMilepost::RIGHT;
  if (!CBarrierHelper::OUT(origin->FullBarrierFlags(), toSide)) return std::nullopt;
  if (!sideFits(*side)) return std::nullopt;
  return CMiddleStonePoint(origin, side, vertical ? StandDirection::VERTICAL : StandDirection::HORIZONTAL);
}

}  // namespace

bool PomeloDB::FindMiddleStonePoint(int count, std::vector<CMiddleStonePoint>& points) {
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr || count < 1) return false;
  const std::size_t first = points.size();
  const auto bricks = GetRandomAllPureBricks();
  bool verticalFirst = platform::Random::Range(0, 2) == 0;
  int found = 0;
  for (; !bricks->IsEnd() && found < count; bricks->Next()) {
    MatchBrick* brick = bricks->Data().Get();
    CGrid* origin = brick != nullptr ? brick->Grid() : nullptr;
    if (origin == nullptr || origin->m_latch || !origin->IsFlagOFF(kRefusedOrigin)) continue;
    std::optional<CMiddleStonePoint> place = placeOf(*board, origin, verticalFirst);
    if (!place) place = placeOf(*board, origin, !verticalFirst);
    verticalFirst = !verticalFirst;
    if (!place) continue;
    place->m_originGrid->m_latch = true;
    place->m_sideGrid->m_latch = true;
    points.push_back(*place);
    ++found;
  }
  for (std::size_t i = first; i < points.size(); ++i) {
    points[i].m_originGrid->m_latch = false;
    points[i].m_sideGrid->m_latch = false;
  }
  return found > 0;
}
