/*
 * Holds a board cell's state changes, its flag tests, its listener lists and the delivery of hits
 * to its units. Setters compare the flag word before and after, or ask a counted marker whether it
 * flipped, then call `changed()`, which wakes the waiting routine and tells the board. Listeners
 * are called after the flag word has been updated, so they read the new state. The queries work
 * mostly on that one word, using masks, and go to the unit slots when they need the unit itself.
 * `CGridControl` drives a hit from outside: layers from the top down, then the cell's hit
 * listeners.
 */
#include "match_engine/board/grid.h"

#include <utility>

#include "framework/foundation/dump_helps.h"
#include "framework/foundation/opal_log.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/unit_builder.h"
#include "platform/routine/scheduler.h"

namespace {

using F = MatchGridFlag;

// The equality mask widened by the not-swap bit, so `IsEqualBlockAndSwapTo` can reject a not-swap
// cell in the same comparison that matches block types. The assertion below stops the build if the
// enum's bits move away from this literal.
constexpr F kSwapMaskWithNotSwap = static_cast<F>(66982915u);
static_assert(ToBits(kSwapMaskWithNotSwap) == (ToBits(F::EQUAL_BLOCK_MASK) | ToBits(F::NOT_SWAP_REF)));

// Also called with layers that have just failed `validLayer`, so the cast must accept any int and
// the result is for log text, not for indexing.
std::string LayerText(int layer) { return platform::Format("{0}", static_cast<MatchUnitLayer>(layer)); }

}  // namespace

std::string NextMoveInfo::ToString() const { return platform::Format("Milepost={0}, {1}", m_milepost, m_goal); }

CGrid::CGrid() = default;

// The bool is a tag that selects this constructor; its value is not read. Just the persistent
// walls are set, so `FullBarrierFlags()` gives all four sides while `BarrierFlags()` stays NONE.
CGrid::CGrid(bool) : m_persistentBarrierFlags(CardinalDirectionBit::ALL) {}

// Built on the first call and shared by every caller after that, hence the const reference. It has
// no owning board.
const CGrid& CGrid::__BARRIER_CLOSE_GRID() {
  static const CGrid closed(true);
  return closed;
}

// The barrier part prints the changeable barriers; the persistent ones are left out, so a cell
// walled by stored data can show none here.
std::string CGrid::ToString() const {
  return "_Point=" + m_point.ToString() + ",_Milepost=" + platform::EnumToString(m_milepost) +
         ",_MoveType=" + platform::EnumToString(m_moveType) + ",\n_Flags=" + CDumpHelps::DumpToFlagEnum(m_flags) + "," +
         m_stunFlag.ToString() + "," + m_wallFlag.ToString() + ",\n" + m_lockONFlag.ToString() + "," +
         m_soloFlag.ToString() + "," + m_freezeFlag.ToString() + "," + m_notSwapFlag.ToString() +
         m_noEntryFlag.ToString() + "_Barrier=" + CDumpHelps::DumpToFlagEnum(m_barrierFlags);
}

// ---- units and layers ---------------------------------------------------------------

MatchGridUnit* CGrid::Item(MatchUnitLayer layer) const { return Item(static_cast<int>(layer)); }

// Null covers three cases: a layer out of range, an empty slot, and a slot whose unit has been
// destroyed. Callers therefore need one null test, even when the flags still carry the layer's
// bit.
MatchGridUnit* CGrid::Item(int layer) const {
  if (!validLayer(layer)) return nullptr;
  return m_units[static_cast<std::size_t>(layer)].Get();
}

// Attaching bits that are already set leaves the word equal and wakes nobody.
void CGrid::AttachToFlags(MatchGridFlag unitFlags) {
  const MatchGridFlag before = m_flags;
  m_flags |= unitFlags;
  if (m_flags != before) changed();
}

void CGrid::DetachFromFlags(MatchGridFlag unitMask) {
  const MatchGridFlag before = m_flags;
  m_flags &= ~unitMask;
  if (m_flags != before) changed();
}

// With a layer out of range the slot is skipped, but the flags and alive bits are still merged.
void CGrid::__Place(int layer, MatchGridUnit* unit, MatchGridFlag unitFlags, MatchUnitLayerBit alive) {
  const MatchGridFlag before = m_flags;
  const bool slot = validLayer(layer);
  if (slot) m_units[static_cast<std::size_t>(layer)] = unit;
  m_flags |= unitFlags;
  m_aliveFlags |= alive;
  // A written slot counts as a change even when the flags come out equal: replacing one unit by
  // another of the same kind leaves the same bits but a different unit.
  if (slot || m_flags != before) changed();
}

// The masks name the bits to clear, so pass the same bits that `__Place` was given. As there, the
// slot, flags and alive bits are all final before the board hears of it.
void CGrid::__Vacate(int layer, MatchGridFlag unitMask, MatchUnitLayerBit alive) {
  const MatchGridFlag before = m_flags;
  m_flags &= ~unitMask;
  m_aliveFlags &= ~alive;
  const bool slot = validLayer(layer);
  if (slot) m_units[static_cast<std::size_t>(layer)] = nullptr;
  if (slot || m_flags != before) changed();
}

void CGrid::changed(bool walls) {
  // The handle is emptied before the wake, which makes each registration good for one change. If
  // the routine registers again during the wake, its new handle is kept; clearing afterwards would
  // lose it.
  if (!m_changeWaiter.IsNull()) platform::WakeRoutine(std::exchange(m_changeWaiter, {}));
  if (m_board != nullptr) m_board->CellChanged(*this, walls);
}

// Needs both a type field of 1 to 7 and a live playground unit, since the bits can outlast a
// destroyed unit. Otherwise it logs and answers -1.
int CGrid::_BrickType() const {
  const std::uint32_t field = BlockTypeField(m_flags);
  const MatchGridUnit* unit = Item(MatchUnitLayer::PLAYGROUND);
  if (field < 1 || field > 7 || unit == nullptr) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid._BrickType({0}): Reject, Not brick!", m_point));
    return -1;
  }
  return unit->UnitType();
}

// All the given layer bits must be set. NONE passes the mask check and answers true, as no bit is
// missing. A bit outside the layer mask is logged and also answers true, so a bad argument reads
// as occupied.
bool CGrid::HasUnit(MatchGridFlag layerBit) const {
  if (!insideLayerMask(layerBit)) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.HasUnit( layerBit[{0}] ): Invalid layer bit!", layerBit));
    return true;
  }
  return HasAll(m_flags, layerBit);
}

// True when a given layer is occupied or when any filter bit is set, so an empty layer can still
// read as marked.
bool CGrid::IsMarked(MatchGridFlag layerBit) const {
  if (!insideLayerMask(layerBit)) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.IsMarked( layerBit[{0}] ): Invalid layer bit!", layerBit));
    return true;
  }
  return HasAny(m_flags, layerBit | F::MARK_FILTER);
}

bool CGrid::IsMarkedForSkip(MatchGridFlag layerBit) const {
  if (!insideLayerMask(layerBit)) {
    OpalLog::Error(
        platform::Format("[Opal] --- CGrid.IsMarkedForSkip( layerBit[{0}] ): Invalid layer bit!", layerBit));
    return true;
  }
  // A turned-off cell is judged by the no-entry bit alone, so the other filter bits, which would
  // mark a turned-on cell, are ignored here.
  const F filter = HasAny(m_flags, F::TURNOFF) ? F::NO_ENTRY_REF : F::MARK_FILTER;
  return HasAny(m_flags, layerBit | filter);
}

bool CGrid::IsDisposed(MatchGridFlag layerBit) const {
  if (!insideLayerMask(layerBit)) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.IsDisposed( layerBit[{0}] ): Invalid layer bit, grid={1}!",
                                    layerBit, ToString()));
    return true;
  }
  return HasAny(m_flags, layerBit | F::NO_ENTRY_REF);
}

// HP left once the predicted hits land: sky plus playground HP, less the stun count that
// `PredictHit` raises. Sky 1 and playground 2 with two stuns give 1; with four stuns the sum is -1
// and is raised to 0. Underground is not counted.
int CGrid::PredictHP() const {
  int hp = 0;
  for (const MatchUnitLayer layer : {MatchUnitLayer::SKY, MatchUnitLayer::PLAYGROUND}) {
    const MatchGridUnit* unit = Item(layer);
    if (unit == nullptr) continue;
    // A negative HP on either layer ends the sum with -1, which stays distinct from the 0 of a
    // cell whose HP is used up.
    if (unit->HP() < 0) return -1;
    hp += unit->HP();
  }
  hp -= StunCount();
  return hp < 0 ? 0 : hp;
}

// ---- flags ----------------------------------------------------------------------------

void CGrid::devNotiChangedFlags(MatchGridFlag flag) {
  // Refuses nested notices: if a flags listener calls `SetFlagON` on this same cell, the bit does
  // change but that second notice is logged and dropped.
  if (m_devChangedFlagsInvokeLocked) {
    OpalLog::Error("[Opal] ########## CGrid.devNotiChangedFlags(): Reject, Invoke Locked");
    return;
  }
  // Releases the lock on leaving the scope, even if a listener throws; a lock left set would
  // silence every later notice.
  struct Guard {
    bool& locked;
    explicit Guard(bool& l) : locked(l) { locked = true; }
    ~Guard() { locked = false; }
  } guard(m_devChangedFlagsInvokeLocked);
  m_onChangedFlags(this, flag);
}

// Counted flags are refused because their bits belong to the markers; setting one directly would
// put the bit at odds with its count. Flags listeners are told even when the bit was already set,
// while `changed()` needs a real difference.
void CGrid::SetFlagON(MatchGridFlag flag) {
  if (HasAny(flag, F::REF_MASK)) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.SetFlagON( {0} ): Do not Ref flag!", flag));
    return;
  }
  const MatchGridFlag before = m_flags;
  m_flags |= flag;
  if (m_flags != before) changed();
  devNotiChangedFlags(flag);
}

void CGrid::SetFlagOFF(MatchGridFlag flag) {
  if (HasAny(flag, F::REF_MASK)) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.SetFlagOFF( {0} ): Do not Ref flag!", flag));
    return;
  }
  const MatchGridFlag before = m_flags;
  m_flags &= ~flag;
  if (m_flags != before) changed();
  devNotiChangedFlags(flag);
}

// The marker edits `m_flags` itself, and nothing is announced unless it reports a flip.
// `notifyCountedFlag` does not take the lock of `devNotiChangedFlags`, so counted flags still
// notify from inside a flags listener.
void CGrid::StunON() {
  if (flipped(m_stunFlag.MarkAsON(m_flags))) notifyCountedFlag(F::STUN_REF);
}
void CGrid::StunOFF() {
  if (flipped(m_stunFlag.MarkAsOFF(m_flags))) notifyCountedFlag(F::STUN_REF);
}
void CGrid::WallON() {
  if (flipped(m_wallFlag.MarkAsON(m_flags))) notifyCountedFlag(F::WALL_REF);
}
void CGrid::WallOFF() {
  if (flipped(m_wallFlag.MarkAsOFF(m_flags))) notifyCountedFlag(F::WALL_REF);
}
void CGrid::LockON() {
  if (!flipped(m_lockONFlag.MarkAsON(m_flags))) return;
  // Lock listeners run before the general flags listeners.
  m_onChangedLockON(true);
  notifyCountedFlag(F::LOCK_ON_REF);
}
void CGrid::LockOFF() {
  if (!flipped(m_lockONFlag.MarkAsOFF(m_flags))) return;
  m_onChangedLockON(false);
  notifyCountedFlag(F::LOCK_ON_REF);
}
void CGrid::SoloON() {
  if (flipped(m_soloFlag.MarkAsON(m_flags))) notifyCountedFlag(F::SOLO_REF);
}
void CGrid::SoloOFF() {
  if (flipped(m_soloFlag.MarkAsOFF(m_flags))) notifyCountedFlag(F::SOLO_REF);
}
void CGrid::FreezeON() {
  if (!flipped(m_freezeFlag.MarkAsON(m_flags))) return;
  // The gate is brought up to date before the listeners run; `NoEntryON` and both OFF methods keep
  // the same order.
  updatePipelineGate();
  notifyCountedFlag(F::FREEZE_REF);
}
void CGrid::FreezeOFF() {
  if (!flipped(m_freezeFlag.MarkAsOFF(m_flags))) return;
  updatePipelineGate();
  notifyCountedFlag(F::FREEZE_REF);
}
void CGrid::NotSwapON() {
  if (flipped(m_notSwapFlag.MarkAsON(m_flags))) notifyCountedFlag(F::NOT_SWAP_REF);
}
void CGrid::NotSwapOFF() {
  if (flipped(m_notSwapFlag.MarkAsOFF(m_flags))) notifyCountedFlag(F::NOT_SWAP_REF);
}
void CGrid::NoEntryON() {
  if (!flipped(m_noEntryFlag.MarkAsON(m_flags))) return;
  updatePipelineGate();
  notifyCountedFlag(F::NO_ENTRY_REF);
}
void CGrid::NoEntryOFF() {
  if (!flipped(m_noEntryFlag.MarkAsOFF(m_flags))) return;
  updatePipelineGate();
  notifyCountedFlag(F::NO_ENTRY_REF);
}

// ---- turn switch ----------------------------------------------------------------------

void CGrid::notifyUnitsTurnSwitch(bool on) {
  m_onChangedTurnSwitch(on);
  // Reads the layer bits, so the slots are not walked when no layer bit is set.
  if (!HasUnits()) return;
  for (int layer = 0; layer < kUnitLayerCount; ++layer) {
    if (MatchGridUnit* unit = Item(layer)) unit->OnChangedTurnSwitch(on);
  }
}

void CGrid::TurnON() {
  if (!HasAny(m_flags, F::TURNOFF)) return;
  // SKIP goes together with TURNOFF, matching `SkipON`, which refuses a turned-on cell.
  m_flags &= ~(F::TURNOFF | F::SKIP);
  changed();
  devNotiChangedFlags(F::TURNOFF | F::SKIP);
  notifyUnitsTurnSwitch(true);
  // Tested after the listeners and units have run, so it sees any flag they changed. A closed cell
  // or one with an underground unit stays out of the blank-under set.
  if (!HasAny(m_flags, F::CLOSED | F::LAYER_UNDERGROUND)) _JoinBlankUnder();
  updatePipelineGate();
}

void CGrid::TurnOFF(MatchGridFlag optionFlags) {
  // On a cell already off the options are dropped too: `TurnOFF(SKIP)` then does nothing, and
  // `SkipON` is the way to add the bit.
  if (HasAny(m_flags, F::TURNOFF)) return;
  m_flags |= F::TURNOFF | optionFlags;
  changed();
  devNotiChangedFlags(optionFlags | F::TURNOFF);
  notifyUnitsTurnSwitch(false);
  if (!HasAny(m_flags, F::CLOSED | F::LAYER_UNDERGROUND)) _LeaveBlankUnder();
  updatePipelineGate();
}

// Wakes the board and the waiter on a real change but, unlike `SetFlagON`, does not call the flags
// listeners.
void CGrid::SkipON() {
  if (!HasAny(m_flags, F::TURNOFF)) {
    OpalLog::Error(platform::Format("[Opal] --- {0}.SkipON(): Reject, gris[{1}] is TurnON", platform::TypeName<CGrid>(),
                                    m_point));
    return;
  }
  const MatchGridFlag before = m_flags;
  m_flags |= F::SKIP;
  if (m_flags != before) changed();
}

void CGrid::_JoinBlankUnder() {
  if (m_board == nullptr) return;
  if (const auto under = m_board->UnderGrids()) under->Add(this);
}

void CGrid::_LeaveBlankUnder() {
  if (m_board == nullptr) return;
  if (const auto under = m_board->UnderGrids()) under->Remove(this);
}

// ---- swap and match tests -------------------------------------------------------------

bool CGrid::IsSwapable() const { return IsSwapableFlags(m_flags); }

// Looser than `IsSwapable`, which also rejects a playground unit without a block type. Just this
// cell's changeable barriers are consulted, not the neighbour's.
bool CGrid::IsSwapTo(MatchMilepost milepost) const {
  return !HasAny(m_flags, F::SWAPABLE_MASK) && CBarrierHelper::OUT(m_barrierFlags, milepost);
}

bool CGrid::IsBrickSwapTo(MatchMilepost milepost) const { return HasBrick() && IsSwapTo(milepost); }

bool CGrid::IsEqualBlock(MatchGridFlag flags) const { return IsEqualBlockFlags(m_flags, flags); }

bool CGrid::IsEqualBlockAndSwapTo(MatchGridFlag flags, MatchMilepost milepost) const {
  // With type field 3 on both sides and no filter bits, both sides of the comparison are equal. A
  // filter or not-swap bit on the cell, or a filter bit in `flags`, adds a bit on the left that
  // the right lacks, so the test fails. Two typeless cells without such bits compare equal.
  if (((m_flags & kSwapMaskWithNotSwap) | (flags & F::EQUAL_BLOCK_FILTER)) != (flags & F::BLOCK_TYPE_MASK)) {
    return false;
  }
  return CBarrierHelper::OUT(m_barrierFlags, milepost);
}

// Reads the type field alone, 1 to 7, without checking that the unit is still there.
bool CGrid::HasBrick() const {
  const std::uint32_t field = BlockTypeField(m_flags);
  return field >= 1 && field <= 7;
}

bool CGrid::IsDontMove() const { return IsEndMilepost() || HasAny(m_flags, F::MOVEMENT_MASK); }
// An exact match under the mask: B_HOLE must be set and every other bit of the mask clear. The
// next two tests work the same way with their own masks.
bool CGrid::IsInfiniteGaravity() const { return (m_flags & F::INFINITE_GRAVITY_MASK) == F::B_HOLE; }
bool CGrid::IsWarpToWhiteHole() const { return (m_flags & F::WARP_TO_WHITE_HOLE_MASK) == F::B_HOLE; }
bool CGrid::IsValidWhiteHole() const { return (m_flags & F::VALID_WHITE_HOLE_MASK) == F::W_HOLE; }

// ---- painting and damage events -------------------------------------------------------

void CGrid::PaintTile(const std::shared_ptr<CTileSpawnInfo>& info) {
  // Null info is accepted quietly, so `Hit` can pass on the damage's paint tile without checking
  // it.
  if (!info || HasAny(m_flags, F::AVOID_PAINT_TILE_MASK)) return;
  if (MatchUnitBuilderCore* builder = MatchUnitBuilderCore::Ext()) builder->Build(m_point, info, false);
}

// Describes a new tile with the type, maximum HP and life of the one under `grid`, marked as an
// expansion. A cell without the paint bit gives null quietly; the bit without a matching tile is
// logged.
std::shared_ptr<CTileSpawnInfo> CGrid::DetectPaintTile(const CGrid* grid) {
  if (grid == nullptr) {
    OpalLog::Error("_CGrid.DetectExpendTile(): grid is null!");
    return nullptr;
  }
  if (!HasAny(grid->m_flags, F::PAINT_TILE)) return nullptr;
  const auto* tile = dynamic_cast<const MatchTile*>(grid->Item(MatchUnitLayer::UNDERGROUND));
  if (tile == nullptr) {
    OpalLog::Error("CGrid.DetectPaintTile( ): Failed, paintTile is null!");
    return nullptr;
  }
  return std::make_shared<CTileSpawnInfo>(MatchUnitLayer::UNDERGROUND, tile->UnitType(), SpawnUnitFlag::NONE,
                                          tile->m_maxHP, tile->m_life, TileSpawnOriginType::EXPAND);
}

void CGrid::NotifyHit(const CDamageInfoPtr& dmg) { m_onHit(dmg); }

void CGrid::NotifyBarrierHit(int barrierID) { m_onBarrierHit(barrierID); }

// ---- listeners ------------------------------------------------------------------------

void CGrid::AddEventListener(MatchGridUnit* owner, int layer, const EventListener& callback) {
  const std::string ownerName = UnitName(owner);
  if (!validLayer(layer) || !callback) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.AddEventListener( unit[{0}], layer[{1}] ) : Invalid Data!",
                                    ownerName, LayerText(layer)));
    return;
  }
  // A unit may not listen to the cell it stands on. A null owner passes this test.
  if (owner != nullptr && owner->Grid() == this) {
    OpalLog::Error(platform::Format(
        "[Opal] --- CGrid.AddEventListener( unit[{0}], layer[{1}] ) : Equal point is not allow !", ownerName,
        LayerText(layer)));
    return;
  }
  m_onEvent[static_cast<std::size_t>(layer)] += callback;
}

void CGrid::RemoveEventListener(int layer, const EventListener& callback) {
  if (!validLayer(layer) || !callback) {
    OpalLog::Error(
        platform::Format("[Opal] --- CGrid.RemoveEventListener( layer[{0}] ) : Invalid Data!", LayerText(layer)));
    return;
  }
  m_onEvent[static_cast<std::size_t>(layer)] -= callback;
}

void CGrid::NotifyEvent(int layer, const CGridMessage& message) const {
  if (!validLayer(layer)) return;
  m_onEvent[static_cast<std::size_t>(layer)](message);
}

// An empty callback is ignored quietly by `add`, whereas `AddEventListener` logs it as invalid.
void CGrid::AddTriggerInListener(int layer, const UnitListener& callback) {
  if (!validLayer(layer)) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.AddTriggerInListener( layer[{0}] ): Invalid layer!", layer));
    return;
  }
  add(m_onTriggerIn[static_cast<std::size_t>(layer)], callback);
}

void CGrid::RemoveTriggerInListener(int layer, const UnitListener& callback) {
  if (!validLayer(layer)) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.RemoveTriggerInListener( layer[{0}] ): Invalid layer!", layer));
    return;
  }
  remove(m_onTriggerIn[static_cast<std::size_t>(layer)], callback);
}

void CGrid::AddTriggerOutListener(int layer, const UnitListener& callback) {
  if (!validLayer(layer)) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.AddTriggerOutListener( layer[{0}] ): Invalid layer!", layer));
    return;
  }
  add(m_onTriggerOut[static_cast<std::size_t>(layer)], callback);
}

void CGrid::RemoveTriggerOutListener(int layer, const UnitListener& callback) {
  if (!validLayer(layer)) {
    OpalLog::Error(platform::Format("[Opal] --- CGrid.RemoveTriggerOutListener( layer[{0}] ): Invalid layer!", layer));
    return;
  }
  remove(m_onTriggerOut[static_cast<std::size_t>(layer)], callback);
}

void CGrid::_NotifyOnTriggerIn(int layer, MatchGridUnit* unit) const {
  if (validLayer(layer)) m_onTriggerIn[static_cast<std::size_t>(layer)](unit);
}

void CGrid::_NotifyOnTriggerOut(int layer, MatchGridUnit* unit) const {
  if (validLayer(layer)) m_onTriggerOut[static_cast<std::size_t>(layer)](unit);
}

// `format` must take the block's name as {0} and its point as {1}.
void CGrid::logNotOwnBlock(const char* format, const std::string& blockName, const CPoint& blockPoint) const {
  OpalLog::Error(platform::Format(format, blockName, blockPoint));
}

// ---- damage delivery ------------------------------------------------------------------

void CGridControl::Hit(CGrid* grid, const CDamageInfoPtr& dmg) {
  if (grid == nullptr || !dmg) return;
  // Announced before any damage, and without comparing flags, because a hit may leave them
  // unchanged.
  grid->changed();
  // With nothing alive the hit listeners are still told, and this is the one branch that lays the
  // paint tile.
  if (!grid->HasAliveUnits()) {
    grid->NotifyHit(dmg);
    grid->PaintTile(dmg->m_paintTile);
    return;
  }
  // Starts at 1 so the first unit found takes the damage; each result then decides whether the
  // next layer is reached. If the sky unit returns 0, playground and underground are untouched; an
  // empty sky slot leaves the 1 in place.
  int passed = 1;
  for (const MatchUnitLayer layer : {MatchUnitLayer::SKY, MatchUnitLayer::PLAYGROUND, MatchUnitLayer::UNDERGROUND}) {
    if (passed <= 0) break;
    if (MatchGridUnit* unit = grid->Item(layer)) passed = unit->TakeDamage(dmg);
  }
  grid->NotifyHit(dmg);
}

void CGridControl::PredictHit(CGrid* grid, const CDamageInfoPtr& dmg) {
  if (grid == nullptr) return;
  // Called outright because `StunON` announces flips alone, and a further prediction may merely
  // raise the count.
  grid->changed();
  // Comes before the alive test, so even a cell without live units gains a stun, which needs a
  // later `StunOFF` to balance it.
  grid->StunON();
  if (!grid->HasAliveUnits()) return;
  // Unlike `Hit`, every occupied layer is told; no result stops the walk.
  for (const MatchUnitLayer layer : {MatchUnitLayer::SKY, MatchUnitLayer::PLAYGROUND, MatchUnitLayer::UNDERGROUND}) {
    if (MatchGridUnit* unit = grid->Item(layer)) unit->PredictDamage(dmg);
  }
}
