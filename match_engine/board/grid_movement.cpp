// The cell's share of block movement: next points, move arbitration, its
// pipeline memberships and flow tests, barriers and the slide wall tables.
#include "framework/foundation/dump_helps.h"
#include "framework/foundation/opal_log.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/pipeline_flow.h"

namespace {

using F = MatchGridFlag;
using B = CardinalDirectionBit;

// A wall line along side X of both cells, with a run-time barrier on this
// cell (any side) or on the other cell's side X.
template <B X>
bool BothSide(const CGrid& self, const CGrid& other) {
  // A wall that both cells have in their full flags is not enough. Some run-time barrier must be
  // involved, and while any side of this cell counts, the other cell counts only with side X.
  const bool runtime = self.BarrierFlags() != B::NONE || HasAny(other.BarrierFlags(), X);
  return runtime && HasAny(self.FullBarrierFlags(), X) && HasAny(other.FullBarrierFlags(), X);
}

// This cell's own run-time barrier on side X.
template <B X>
bool OwnSide(const CGrid& self, const CGrid& /*other*/) {
  return HasAny(self.BarrierFlags(), X);
}

using Table = std::array<CGrid::WallTest, 8>;

// The index into all four tables is the milepost's integer value. Even entries compare this cell
// with a neighbour and odd entries look at this cell alone. From one even entry to the next the
// side makes a quarter turn, here EAST, NORTH, WEST, SOUTH.
const Table kSideCW{&BothSide<B::EAST>, &OwnSide<B::NORTH>, &BothSide<B::NORTH>, &OwnSide<B::WEST>,
                    &BothSide<B::WEST>, &OwnSide<B::SOUTH>, &BothSide<B::SOUTH>, &OwnSide<B::EAST>};
// Even entries test the side opposite to the one in kSideCW: index 0 is WEST here and EAST there,
// index 2 is SOUTH here and NORTH there.
const Table kSideCCW{&BothSide<B::WEST>,  &OwnSide<B::WEST>,  &BothSide<B::SOUTH>, &OwnSide<B::SOUTH>,
                     &BothSide<B::EAST>,  &OwnSide<B::EAST>,  &BothSide<B::NORTH>, &OwnSide<B::NORTH>};
// Odd entries equal those of kSideCW, so for an odd milepost the forward and side tests ask the
// same question. Keep the two tables in step when changing either.
const Table kFwdCW{&BothSide<B::NORTH>, &OwnSide<B::NORTH>, &BothSide<B::WEST>, &OwnSide<B::WEST>,
                   &BothSide<B::SOUTH>, &OwnSide<B::SOUTH>, &BothSide<B::EAST>, &OwnSide<B::EAST>};
// Even entries match kFwdCW, while the odd ones match kSideCCW: index 1 tests this cell's WEST
// side, where the clockwise tables test NORTH.
const Table kFwdCCW{&BothSide<B::NORTH>, &OwnSide<B::WEST>,  &BothSide<B::WEST>, &OwnSide<B::SOUTH>,
                    &BothSide<B::SOUTH>, &OwnSide<B::EAST>,  &BothSide<B::EAST>, &OwnSide<B::NORTH>};

// Wall tests take references, so an absent neighbour is replaced by the shared closed cell and
// BothSide reads that cell's flags instead of following a null pointer.
const CGrid& OrClosed(const CGrid* grid) { return grid != nullptr ? *grid : CGrid::__BARRIER_CLOSE_GRID(); }

}  // namespace

const std::array<CGrid::WallTest, 8>& CGrid::m__SIDE_CW_functors() { return kSideCW; }
const std::array<CGrid::WallTest, 8>& CGrid::m__SIDE_CCW_functors() { return kSideCCW; }
const std::array<CGrid::WallTest, 8>& CGrid::m__FWD_CW_functors() { return kFwdCW; }
const std::array<CGrid::WallTest, 8>& CGrid::m__FWD_CCW_functors() { return kFwdCCW; }

// ---- next points ------------------------------------------------------------------------

CPoint CGrid::PredictionNextPoint() const {
  // A valid white hole point takes precedence over the milepost, so the predicted cell need not be
  // the one the milepost leads to.
  if (m_whiteHolePoint.IsValid()) return m_whiteHolePoint;
  return MatchPointHelper::Navigate(m_point, m_milepost);
}

// Unlike PredictionNextPoint, this ignores the white hole point and goes by the milepost alone.
CPoint CGrid::NextMovePoint() const { return MatchPointHelper::_Navigate(m_point, m_milepost); }

// ---- move arbitration -----------------------------------------------------------------

int CGrid::ApplyingMoveBlock(MatchMilepost milepost) {
  // A rejected milepost leaves count and bits as they were, so the caller gets the number of
  // earlier applications back.
  if (!IsMovementMilepost(static_cast<int>(milepost))) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.ApplyingMoveBlock({0}): Reject, Invalid milepost, {1}!",
                                    milepost, m_point));
    return m_candidateCount;
  }
  // The count grows with each accepted call while the bits merge: two applications with the same
  // milepost give a count of 2 but a single candidate bit.
  ++m_candidateCount;
  m_moveCandidate |= ToMilepostBit(milepost);
  return m_candidateCount;
}

// Gives way to other directions by striking out the one that won last time. With candidates 0b101
// and last winner 0b001, only 0b100 remains.
void CGrid::DecideMoveBlock() {
  if (m_moveCandidate == MatchMilepostBit::NONE || m_lastMoveCandidate == MatchMilepostBit::NONE) return;
  // When the last winner is the sole applicant it keeps its turn; striking it out would leave no
  // candidate and nobody could be confirmed.
  if (m_moveCandidate == m_lastMoveCandidate) return;
  m_moveCandidate &= ~m_lastMoveCandidate;
}

bool CGrid::ConfirmMoveBlock(MatchMilepost milepost) {
  if (!IsMovementMilepost(static_cast<int>(milepost))) return false;
  const MatchMilepostBit bit = ToMilepostBit(milepost);
  // A direction that never applied, or was struck out by DecideMoveBlock, fails here without
  // disturbing the remaining candidates.
  if (!HasAny(m_moveCandidate, bit)) return false;
  // The first matching direction ends the round: with the candidates cleared, a later confirm
  // fails until a block applies again.
  m_candidateCount = 0;
  m_moveCandidate = MatchMilepostBit::NONE;
  // With the playground occupied the round is still used up, but the move is refused and the last
  // winner stays unchanged, as nobody moved in.
  if (IsMarked(F::LAYER_PLAYGROUND)) return false;
  m_lastMoveCandidate = bit;
  return true;
}

// ---- pipeline membership ------------------------------------------------------------

CPipeline* CGrid::pipelineOf(const CPipelineInfo& info) const {
  // The pointer is looked up on first use and kept in the membership record. Without a board, or
  // when the look-up finds nothing, it stays null, which is why callers test the result.
  if (info.m_pipeline == nullptr && m_board != nullptr) info.m_pipeline = m_board->Pipelines().Item(info.m_pipelineIndex);
  return info.m_pipeline;
}

bool CGrid::gateShouldBeOpen() const {
  // The layer bit without any block type bit means something other than a block sits here. An
  // empty playground gives 0 and a block adds its type bits, so neither matches.
  const bool heldByNonBlock = (m_flags & (F::BLOCK_TYPE_MASK | F::LAYER_PLAYGROUND)) == F::LAYER_PLAYGROUND;
  return !heldByNonBlock && !HasAny(m_flags, F::PIPELINE_BLOCKED_MASK);
}

void CGrid::updatePipelineGate() {
  // Can be called repeatedly: both branches return early when the gate is already in the wanted
  // state.
  if (gateShouldBeOpen()) {
    OpenPipeline();
  } else {
    ClosePipeline();
  }
}

void CGrid::ClosePipeline() {
  // The flag lets each pipeline hear of a change once. It is set even for a cell without
  // memberships, and _PipelineGraft later replays it to the pipelines it brings in.
  if (m_closedPipeline) return;
  m_closedPipeline = true;
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    if (CPipeline* pipeline = pipelineOf(*it)) pipeline->CloseMember(it->m_memberIndex);
  }
}

void CGrid::OpenPipeline() {
  if (!m_closedPipeline) return;
  m_closedPipeline = false;
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    if (CPipeline* pipeline = pipelineOf(*it)) pipeline->OpenMember(it->m_memberIndex);
  }
}

void CGrid::PipelineOriginON() {
  // Refusing a second origin keeps splits and concats paired, since PipelineOriginOFF undoes
  // exactly one.
  if (m_pipelineOrigin) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.PipelineOriginON(): Reject, Already Has Origin!, {0}", m_point));
    return;
  }
  m_pipelineOrigin = true;
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    if (CPipeline* pipeline = pipelineOf(*it)) pipeline->GroupSplit_MAKER(it->m_memberIndex);
  }
}

void CGrid::PipelineOriginOFF() {
  if (!m_pipelineOrigin) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.PipelineOriginOFF(): Reject, Not has Origin!, {0}", m_point));
    return;
  }
  // The flag drops before the pipelines are told, so a pipeline that reads this cell while joining
  // its groups already sees it without an origin.
  m_pipelineOrigin = false;
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    if (CPipeline* pipeline = pipelineOf(*it)) pipeline->GroupConcat_MAKER(it->m_memberIndex);
  }
}

void CGrid::PipelineTurnON() {
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    // Addresses the pipeline as a whole, so no member index is passed, unlike Notify and SetDirty.
    if (CPipeline* pipeline = pipelineOf(*it)) pipeline->SetTurnON(true);
  }
}

void CGrid::NotifyToPipeline() {
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    if (CPipeline* pipeline = pipelineOf(*it)) pipeline->Notify(it->m_memberIndex);
  }
}

void CGrid::SetDirtyToPipeline() {
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    if (CPipeline* pipeline = pipelineOf(*it)) pipeline->SetDirty(it->m_memberIndex);
  }
}

// Takes over the path data of `src` but keeps this cell's own origin and gate state, which is then
// replayed to the new pipelines.
void CGrid::_PipelineGraft(const CGrid& src) {
  // A new gravity for the cell: told as a change of its walls too, so every
  // resting block around it but those behind wakes.
  changed(true);
  CPipeline::NoticesChanged();
  m_milepost = src.m_milepost;
  m_moveType = src.m_moveType;
  m_entryBits = src.m_entryBits;
  m_entryGrids = src.m_entryGrids;
  // The entry cells arrive already resolved, so a later MakeEntryGrids must not append to them.
  m_entryGridsBuilt = true;
  m_whiteHolePoint = src.m_whiteHolePoint;
  m_pipelineInfos = src.m_pipelineInfos;
  for (const CPipelineInfo& info : m_pipelineInfos) info.m_pipeline = nullptr;  // `src` may serve another board
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    CPipeline* pipeline = pipelineOf(*it);
    if (pipeline == nullptr) continue;
    // Both states are sent straight to the pipeline. Going through ClosePipeline or
    // PipelineOriginON would do nothing, because this cell's flags already hold those values.
    if (m_pipelineOrigin) {
      pipeline->GroupSplit_MAKER(it->m_memberIndex);
    } else {
      pipeline->GroupConcat_MAKER(it->m_memberIndex);
    }
    if (m_closedPipeline) {
      pipeline->CloseMember(it->m_memberIndex);
    } else {
      pipeline->OpenMember(it->m_memberIndex);
    }
    pipeline->SetDirty(it->m_memberIndex);
    pipeline->SetTurnON(true);
  }
}

void CGrid::MakeEntryGrids() {
  // A cell without entries returns before being marked as built, so repeated calls on it log no
  // error.
  if (m_entryBits == MatchEntryBit::NONE) return;
  if (m_entryGridsBuilt) {
    OpalLog::Error("[Opal] --- CGrid.MakeEntryGrids(): Already builded, " + m_point.ToString() + " !");
    return;
  }
  m_entryGridsBuilt = true;
  for (const CPoint& point : m_entryPoints) {
    CGrid* entry = m_board != nullptr ? m_board->Item(point) : nullptr;
    // Bad points are logged and skipped, so this function adds no null to the list, and
    // IsPipelineBlocked relies on that when it follows the pointers unchecked.
    if (entry == nullptr) {
      OpalLog::Error(platform::Format("[Opal] --- CGrid.BuildEntryGrids(){0} : Invalid entryPoint,{1}!", m_point, point));
      continue;
    }
    m_entryGrids.push_back(entry);
  }
  // The points are needed only for this one conversion, so their storage is given up.
  m_entryPoints.clear();
  m_entryPoints.shrink_to_fit();
}

// ---- flow tests -------------------------------------------------------------------------

bool CGrid::HasFlowingBlock() const {
  return BlockTypeField(m_flags) != 0 && !HasAny(m_flags, F::PIPELINE_BLOCKED_MASK);
}

bool CGrid::hasOriginMember() const {
  // Without memberships the cell's own origin flag decides; otherwise one pipeline with an origin
  // for this member is enough.
  if (m_pipelineInfos.empty()) return m_pipelineOrigin;
  for (const CPipelineInfo& info : m_pipelineInfos) {
    const CPipeline* pipeline = pipelineOf(info);
    if (pipeline != nullptr && pipeline->HasOrigin(info.m_memberIndex)) return true;
  }
  return false;
}

// Blocked means nothing can arrive: there is no origin and no entry cell could pass a block on.
// The first usable entry settles the answer as false.
bool CGrid::IsPipelineBlocked() const {
  if (hasOriginMember()) return false;
  if (m_entryBits == MatchEntryBit::NONE) return true;
  for (const CGrid* entry : m_entryGrids) {
    if (HasAny(entry->m_flags, F::CLOSED | F::TURNOFF | F::NO_ENTRY_REF)) continue;
    // A block leaves the entry cell along that cell's milepost, so the same direction is tested
    // twice: going out past the entry's barriers, then coming in past this cell's.
    if (!CBarrierHelper::OUT(entry->m_barrierFlags, entry->m_milepost)) continue;
    if (!CBarrierHelper::IN(m_barrierFlags, entry->m_milepost)) continue;
    // An empty entry counts as open because a block may still pass through it. An occupied one
    // counts only if it holds a block that can move, so a prop there blocks.
    const bool freeSlot = !HasAny(entry->m_flags, F::LAYER_PLAYGROUND);
    const bool flowingBlock =
        BlockTypeField(entry->m_flags) != 0 && !HasAny(entry->m_flags, F::TURNOFF | F::FREEZE_REF | F::NO_ENTRY_REF);
    if (freeSlot || flowingBlock) return false;
  }
  return true;
}

// Asks every pipeline the cell belongs to, each with the cell's own member index in it. A pipeline
// that cannot be found fails the test; `whenNone` is the answer for a cell without memberships.
template <class Test>
bool CGrid::everyMember(bool whenNone, Test test) const {
  if (m_pipelineInfos.empty()) return whenNone;
  for (const CPipelineInfo& info : m_pipelineInfos) {
    const CPipeline* pipeline = pipelineOf(info);
    if (pipeline == nullptr || !test(*pipeline, info.m_memberIndex)) return false;
  }
  return true;
}

bool CGrid::IsFlowOut_CWs() const {
  // A cell outside all pipelines has no flow, hence false here and in the three tests below.
  return everyMember(false,
                     [](const CPipeline& p, int member) { return p.IsFlowOut_CW(member); });
}

bool CGrid::IsFlowOut_CCWs() const {
  return everyMember(false,
                     [](const CPipeline& p, int member) { return p.IsFlowOut_CCW(member); });
}

bool CGrid::IsFlowIn_CWs() const {
  return everyMember(false,
                     [](const CPipeline& p, int member) { return p.IsFlowIn_CW(member); });
}

bool CGrid::IsFlowIn_CCWs() const {
  return everyMember(false,
                     [](const CPipeline& p, int member) { return p.IsFlowIn_CCW(member); });
}

bool CGrid::IsTopOver() const {
  // Without a pipeline to ask, the cell counts as top-over unless it is itself an origin.
  if (m_pipelineInfos.empty()) return !m_pipelineOrigin;
  return everyMember(true,
                     [](const CPipeline& p, int member) { return p.IsTopOver(member); });
}

bool CGrid::IsFlowBlockedAndTopOver() const {
  if (m_pipelineInfos.empty()) return !m_pipelineOrigin;
  return everyMember(true, [](const CPipeline& p, int member) {
    // Stricter than IsTopOver: a member with an origin fails even when it is top-over.
    return !p.HasOrigin(member) && p.IsTopOver(member);
  });
}

bool CGrid::IsTop() const {
  // A BHOLE entry makes the cell a top whatever its pipelines say.
  if (HasAny(m_entryBits, MatchEntryBit::BHOLE)) return true;
  return everyMember(true, [](const CPipeline& p, int member) { return p.IsTop(member); });
}

bool CGrid::IsEmptyOver() const {
  return everyMember(true,
                     [](const CPipeline& p, int member) { return p.IsEmptyOver(member); });
}

// ---- barriers ---------------------------------------------------------------------------

void CGrid::BarrierON(CardinalDirectionBit flag) {
  // Rejected only if all requested sides are already on. With NORTH set, a request for NORTH and
  // EAST goes through and adds EAST.
  if (HasAll(m_barrierFlags, flag)) {
    OpalLog::Error(platform::Format("_CGrid.BarrierON({0}): Reject, Already Barrier ON,{1}, {2}!",
                                    CDumpHelps::DumpToFlagEnum(flag), CDumpHelps::DumpToFlagEnum(m_barrierFlags), m_point));
    return;
  }
  const bool checkOutflow = !IsEndMilepost() && !m_whiteHolePoint.IsValid();
  // Outflow must be read before the flags change, as the split below depends on the step from open
  // to closed. End and white hole cells give false and never split here.
  const bool before = checkOutflow && IsOUT();
  m_barrierFlags |= flag;
  changed(true);
  // A second barrier on an exit that is already shut does not split the group again.
  if (before && !IsOUT()) {
    for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
      if (CPipeline* pipeline = pipelineOf(*it)) pipeline->GroupSplit_OUT(it->m_memberIndex);
    }
  }
  // Flow is worked out anew even when the exit is unaffected, since a barrier on another side can
  // alter it. It starts from the membership's stored flow, which is only read here.
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    if (CPipeline* pipeline = pipelineOf(*it)) {
      pipeline->ChangeFlow(it->m_memberIndex, CMatchPipelineHelper::DetectFlow(it->m_flow, FullBarrierFlags()));
    }
  }
  // Listeners are called last, when the flags and pipelines already reflect the new barrier.
  m_onChangedBarrier(this, flag);
}

void CGrid::BarrierOFF(CardinalDirectionBit flag) {
  // One persistent side refuses the whole request: with EAST persistent, turning off NORTH and
  // EAST leaves NORTH on as well.
  if (!HasAny(m_barrierFlags, flag) || HasAny(m_persistentBarrierFlags, flag)) {
    OpalLog::Error(platform::Format("_CGrid.BarrierOFF({0}): Reject, Already Barrier OFF,{1}, {2}!",
                                    CDumpHelps::DumpToFlagEnum(flag), CDumpHelps::DumpToFlagEnum(m_barrierFlags), m_point));
    return;
  }
  const bool checkOutflow = !IsEndMilepost() && !m_whiteHolePoint.IsValid();
  // The default is the reverse of BarrierON's: cells whose outflow is not checked count as open
  // before, so the concat below is skipped for them.
  const bool before = !checkOutflow || IsOUT();
  m_barrierFlags &= ~flag;
  changed(true);
  // Groups rejoin only when the exit really opens; removing one of two barriers that both shut it
  // changes nothing yet.
  if (!before && IsOUT()) {
    for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
      if (CPipeline* pipeline = pipelineOf(*it)) pipeline->GroupConcat_OUT(it->m_memberIndex);
    }
  }
  for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
    if (CPipeline* pipeline = pipelineOf(*it)) {
      pipeline->ChangeFlow(it->m_memberIndex, CMatchPipelineHelper::DetectFlow(it->m_flow, FullBarrierFlags()));
    }
  }
  m_onChangedBarrier(this, flag);
}

bool CGrid::IsOUT() const { return CBarrierHelper::OUT(m_barrierFlags, m_milepost); }

// `milepost` is the direction of the arriving block, not this cell's own. The playground must also
// be empty.
bool CGrid::IsMovable(MatchMilepost milepost) const {
  return CBarrierHelper::IN(m_barrierFlags, milepost) && !IsMarked(F::LAYER_PLAYGROUND);
}

bool CGrid::IsBlockedBarrier_CW(const CGrid* cross, const CGrid* next) const {
  const int milepost = static_cast<int>(m_milepost);
  // This must precede the table look-up: a negative value cast to size_t would index far outside
  // the eight entries.
  if (!IsMovementMilepost(milepost)) return false;
  const auto index = static_cast<std::size_t>(milepost);
  // At index 0 this tests NORTH walls shared with `cross`, then EAST walls shared with `next`. At
  // index 1 both tests read this cell's own NORTH barrier and the neighbours play no part.
  return kFwdCW[index](*this, OrClosed(cross)) || kSideCW[index](*this, OrClosed(next));
}

bool CGrid::IsBlockedBarrier_CCW(const CGrid* cross, const CGrid* next) const {
  const int milepost = static_cast<int>(m_milepost);
  if (!IsMovementMilepost(milepost)) return false;
  const auto index = static_cast<std::size_t>(milepost);
  // At index 0 the forward test is again NORTH with `cross`, but the side test is WEST with
  // `next`. At index 1 both read this cell's own WEST barrier.
  return kFwdCCW[index](*this, OrClosed(cross)) || kSideCCW[index](*this, OrClosed(next));
}
