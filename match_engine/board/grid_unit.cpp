#include "match_engine/board/grid_unit.h"

#include "framework/foundation/opal_log.h"
#include "match_engine/board/board_space.h"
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
  const int layer = UnitLayer();
  const bool validLayer = layer >= 0 && layer < kUnitLayerCount;
  if (!validLayer || GridLayerBit() != LayerFlagOf(layer)) _ERR(".initialize(): Failed, Invalid GridLayerBit!");
  if (!validLayer || UnitAliveBit() != AliveBitOf(layer)) _ERR(".initialize(): Failed, Invalid UnitAliveBit!");
  if (!IsBuildableKind(UnitKind()) || UnitKindBit() != KindBitOf(UnitKind())) {
    _ERR(".initialize(): Failed, Invalid UnitKindBit!");
  }
  m_unitFlagMask = UnitMask() | GridLayerBit();
  buildUnitFlags();
}

void MatchGridUnit::Marking(const CPoint& point, CGrid& grid) {
  if (m_ownerGrid != nullptr) {
    _ERR(".Marking( " + platform::Format("Row[{0}],Col[{1}]", point.m_row, point.m_col) + ", " + grid.ToString() +
         "): Failed, Already Marked!");
    return;
  }
  // Refused before anything is recorded: a slot whose alive bit is on
  // belongs to someone else, and half-marking it would leave the cell
  // holding two owners' flags.
  if (!grid.IsAliveFlagOFF(UnitAliveBit())) {
    _ERR(platform::Format(".Marking( {0}, {1} ): Already Alive flag ON!", point, grid.ToString()));
    return;
  }
  m_point = point;
  m_ownerGrid = &grid;
  grid.__Place(UnitLayer(), this, m_unitFlags, UnitAliveBit());
  postMarking();
  grid._NotifyOnTriggerIn(UnitLayer(), this);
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
  m_unitFlags = grid.Flags() & m_unitFlagMask;
  grid.__Vacate(UnitLayer(), m_unitFlagMask, UnitAliveBit());
  m_ownerGrid = nullptr;
  m_point = CPoint::Invalid;
}

void MatchGridUnit::purge() {
  m_point = CPoint::Invalid;
  if (m_ownerGrid != nullptr) {
    m_ownerGrid->__Vacate(UnitLayer(), m_unitFlagMask, UnitAliveBit());
  }
  m_ownerGrid = nullptr;
  buildUnitFlags();
}

// Only the playground unit itself opens or closes the gate: a cover or a
// tile coming and going on a prop's cell must not reopen the prop's cell.
bool MatchGridUnit::heldByNonBlock() const {
  return GridLayerBit() == F::LAYER_PLAYGROUND &&
         (m_ownerGrid->Flags() & (F::BLOCK_TYPE_MASK | F::LAYER_PLAYGROUND)) == F::LAYER_PLAYGROUND;
}

void MatchGridUnit::markingPipeline() {
  if (m_ownerGrid != nullptr && heldByNonBlock()) m_ownerGrid->ClosePipeline();
}

void MatchGridUnit::clearPipeline() {
  if (m_ownerGrid != nullptr && heldByNonBlock()) m_ownerGrid->OpenPipeline();
}

void MatchGridUnit::notifyBrokenPlayground(const CGridBrokenMsg& msg) {
  if (GridLayerBit() != F::LAYER_PLAYGROUND || m_ownerGrid == nullptr) {
    _ERR(".notifyBrokenPlayground(): Failed, m_ownerGrid is null!");
    return;
  }
  if (MatchGridUnit* under = m_ownerGrid->Item(MatchUnitLayer::UNDERGROUND)) under->onBrokenPlayground(msg);
  m_ownerGrid->NotifyEvent(UnitLayer(), msg);
}

void MatchGridUnit::SetPosition(const CPoint& point) {
  GetGameObject().SetWorldPosition(CBoardSpace::Current().PointToWorld(point));
}

void MatchGridUnit::_resetDeployPos() { SetPosition(m_point); }

std::string MatchGridUnit::ToString() const {
  return platform::Format("Layer={0},", static_cast<MatchUnitLayer>(UnitLayer())) +
         platform::Format("Point={0},", m_point) + platform::Format("Type={0}:{1}", UnitKind(), UnitType());
}
