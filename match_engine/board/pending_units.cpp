/*
 * Puts a grid unit on a cell and takes it off again, keeping the cell's unit slot, flags, alive
 * bit, listeners and pipeline in step. Marking enters the unit into the cell first and tells
 * others after; ClearMarking goes roughly the other way round, so hooks and listeners still find
 * the unit in place. Build passes spawning on to a function that must have been set beforehand.
 */
#include "match_engine/board/pending_units.h"

#include "framework/foundation/opal_log.h"
#include "match_engine/board/grid.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;

// An underground unit on an open cell: the cell leaves or joins the
// unit database's blank-under set.
bool IsOpenUnderground(const CGrid& grid, F layerBit) {
  return (grid.Flags() & (layerBit | F::CLOSED | F::TURNOFF)) == F::LAYER_UNDERGROUND;
}

}  // namespace

void MatchGridUnit::initialize() {
  m_unitFlagMask = UnitMask() | GridLayerBit();
  buildUnitFlags();
}

void MatchGridUnit::Marking(const CPoint& point, CGrid& grid) {
  if (m_ownerGrid != nullptr) {
    _ERR(".Marking( " + platform::Format("Row[{0}],Col[{1}]", point.m_row, point.m_col) + ", " + grid.ToString() +
         "): Failed, Already Marked!");
    return;
  }
  m_point = point;
  m_ownerGrid = &grid;
  grid.__SetUnit(UnitLayer(), this);
  grid.AttachToFlags(m_unitFlags);
  if (!grid.IsAliveFlagOFF(UnitAliveBit())) {
    _ERR(platform::Format(".Marking( {0}, {1} ): Already Alive flag ON!", point, grid.ToString()));
    return;
  }
  grid.AliveFlagON(UnitAliveBit());
  postMarking();
  grid._NotifyOnTriggerIn(UnitLayer(), this);
  // The test reads the unit's own layer bit from the cell, so it has to follow AttachToFlags.
  if (IsOpenUnderground(grid, GridLayerBit())) grid._LeaveBlankUnder();
  markingPipeline();
}

void MatchGridUnit::ClearMarking() {
  if (m_ownerGrid == nullptr) {
    _ERR(".ClearMarking(): Failed, Already Cleared!");
    return;
  }
  CGrid& grid = *m_ownerGrid;
  clearPipeline();
  if (IsOpenUnderground(grid, GridLayerBit())) grid._JoinBlankUnder();
  preClearMarking();
  grid._NotifyOnTriggerOut(UnitLayer(), this);
  // The cell's flags may have changed while the unit stood there, so its share is copied back
  // before the detach; the next Marking attaches this copy.
  m_unitFlags = grid.Flags() & m_unitFlagMask;
  grid.DetachFromFlags(m_unitFlagMask);
  grid.AliveFlagOFF(UnitAliveBit());
  grid.__SetUnit(UnitLayer(), nullptr);
  m_ownerGrid = nullptr;
  m_point = CPoint::Invalid;
}

void MatchGridUnit::markingPipeline() {
  if (m_ownerGrid == nullptr) return;
  if ((m_ownerGrid->Flags() & (F::BLOCK_TYPE_MASK | F::LAYER_PLAYGROUND)) == F::LAYER_PLAYGROUND) {
    m_ownerGrid->ClosePipeline();
  }
}

void MatchGridUnit::clearPipeline() {
  if (m_ownerGrid == nullptr) return;
  // The same test as in markingPipeline. It needs the flags still on the cell, which is why
  // ClearMarking calls this first.
  if ((m_ownerGrid->Flags() & (F::BLOCK_TYPE_MASK | F::LAYER_PLAYGROUND)) == F::LAYER_PLAYGROUND) {
    m_ownerGrid->OpenPipeline();
  }
}

MatchGridUnit* PendingUnitBuilder::Build(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info,
                                         bool force) {
  if (!m__build) {
    OpalLog::Error(platform::Format("[Opal] --- PendingUnitBuilder.Build( {0} ): Reject, no builder!", point));
    return nullptr;
  }
  return m__build(point, info, force);
}
