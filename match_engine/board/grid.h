#pragma once
// One board cell: its stored gravity data, its bit set and counted
// conditions, three unit slots, its share of move arbitration and of the
// gravity pipelines, its barriers and the events it raises.
//
// Cells are owned by their board and never move; pointers to cells (from
// the board's lists, the unit database, units and jobs) stay valid for the
// board's life. Units are engine objects and are held through `Ref`, so a
// destroyed unit simply reads as absent.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/enum_mask.h"
#include "framework/foundation/index_container.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_grid_types.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/pending_units.h"
#include "match_engine/board/pipeline.h"
#include "platform/core/type_name.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/text/format.h"

class CGrid;
class MatchBlock;
class MatchBrick;
class MatchSkill;
class CMatchBoard;

// Open cells whose underground slot is empty; the unit database owns it.
using CBlankUnderGrids = CIndexedContainer<CGrid, CGrid*>;

struct NextMoveInfo {
  static const NextMoveInfo Blank;

  constexpr NextMoveInfo() = default;
  constexpr NextMoveInfo(MatchMilepost milepost, const CPoint& goal) : m_milepost(milepost), m_goal(goal) {}

  bool IsValid() const { return m_milepost != MatchMilepost::END; }
  std::string ToString() const;

  MatchMilepost m_milepost = MatchMilepost::END;
  CPoint m_goal = CPoint::Invalid;
};
inline constexpr NextMoveInfo NextMoveInfo::Blank{};

class CGridMessage {
 public:
  explicit CGridMessage(MatchGridUnit* unit) : m_unit(unit) {}
  virtual ~CGridMessage() = default;

  GridMsgType m_msgType = GridMsgType::DEFAULT;
  platform::Ref<MatchGridUnit> m_unit;
};

class CGridBrokenMsg : public CGridMessage {
 public:
  CGridBrokenMsg(MatchGridUnit* unit, MatchBrokenType brokenType, CDamageInfoPtr dmgInfo)
      : CGridMessage(unit), m_brokenType(brokenType), m_dmgInfo(std::move(dmgInfo)) {
    m_msgType = GridMsgType::BROKEN;
  }

  MatchBrokenType m_brokenType;
  CDamageInfoPtr m_dmgInfo;
};

class CGrid final : public IIndexedValue<CGrid> {
 public:
  using EventListener = VoidDelegate<const CGridMessage&>;
  using TurnSwitchListener = VoidDelegate<bool>;
  using UnitListener = VoidDelegate<MatchGridUnit*>;
  using BlockListener = VoidDelegate<MatchBlock*>;
  using FlagsListener = VoidDelegate<CGrid*, MatchGridFlag>;
  using HitListener = VoidDelegate<const CDamageInfoPtr&>;
  using BarrierListener = VoidDelegate<CGrid*, CardinalDirectionBit>;
  using LockONListener = VoidDelegate<bool>;
  using BarrierHitListener = VoidDelegate<int>;
  using WallTest = bool (*)(const CGrid& self, const CGrid& other);

  CGrid();
  CGrid(const CGrid&) = delete;
  CGrid& operator=(const CGrid&) = delete;
  ~CGrid() override = default;

  // The shared cell that stands in for a missing neighbour in the wall
  // tables: fixed walls on all four sides, nothing else.
  static const CGrid& __BARRIER_CLOSE_GRID();

  // ---- identity ----------------------------------------------------------
  const CPoint& Point() const { return m_point; }
  std::string ToString() const;
  int Index() const override { return m_index; }
  void Indexed(int index) override { m_index = index; }
  bool m_latch = false;
  bool IsHint() const { return m_isHint; }
  // The block-group slot of the block resting on this cell, or -1; kept by
  // the board while the block rests.
  int RestingSlot() const { return m_restingSlot; }
  // A routine waiting on what the cell holds (its spawner) is woken by the
  // cell's next change of flags, units or barriers, and is not tested
  // until then. One routine at a time: false when another live one waits.
  bool WakeOnChange(platform::RoutineHandle routine) {
    if (!m_changeWaiter.IsNull() && m_changeWaiter != routine && !m_changeWaiter.IsDone()) return false;
    m_changeWaiter = routine;
    return true;
  }

  // The board that owns the cell; it sets itself when it starts.
  void __SetOwner(CMatchBoard* board) {
    m_board = board;
    for (const CPipelineInfo& info : m_pipelineInfos) info.m_pipeline = nullptr;
    CPipeline::NoticesChanged();
  }
  CMatchBoard* Owner() const { return m_board; }

  // ---- units and layers --------------------------------------------------
  MatchGridUnit* Item(MatchUnitLayer layer) const;
  MatchGridUnit* Item(int layer) const;
  // The playground unit as a block when the block-type field says so.
  template <class TBlock = MatchBlock>
  TBlock* Block() const;
  template <class TBlock = MatchBlock>
  TBlock* _Block() const;
  int _BrickType() const;
  template <class T>
  T* ToBlock(MatchGridFlag flags) const;
  template <class T>
  T* ToBlockByT(MatchGridFlag flags) const;
  bool HasUnits() const { return HasAny(m_flags, MatchGridFlag::LAYER_MASK); }
  bool HasUnit(MatchGridFlag layerBit) const;
  bool HasAliveUnits() const { return m_aliveFlags != MatchUnitLayerBit::NONE; }
  MatchUnitLayerBit AliveFlags() const { return m_aliveFlags; }
  void AliveFlagON(MatchUnitLayerBit bits) { m_aliveFlags |= bits; }
  void AliveFlagOFF(MatchUnitLayerBit bits) { m_aliveFlags &= ~bits; }
  bool IsAliveFlagOFF(MatchUnitLayerBit bits) const { return !HasAny(m_aliveFlags, bits); }
  void AttachToFlags(MatchGridFlag unitFlags);
  void DetachFromFlags(MatchGridFlag unitMask);
  // A unit taking its layer of the cell (its slot, flags and alive bit) and
  // leaving it: one change for the three steps, since the board and the
  // waiters only read the cell as it is after the last of them.
  void __Place(int layer, MatchGridUnit* unit, MatchGridFlag unitFlags, MatchUnitLayerBit alive);
  void __Vacate(int layer, MatchGridFlag unitMask, MatchUnitLayerBit alive);
  bool IsMarked(MatchGridFlag layerBit) const;
  bool IsMarkedForSkip(MatchGridFlag layerBit) const;
  bool IsDisposed(MatchGridFlag layerBit) const;
  int PredictHP() const;

  // ---- flags ---------------------------------------------------------------
  MatchGridFlag Flags() const { return m_flags; }
  bool IsFlagON(MatchGridFlag flag) const { return HasAll(m_flags, flag); }
  bool IsFlagOFF(MatchGridFlag flag) const { return !HasAny(m_flags, flag); }
  void SetFlagON(MatchGridFlag flag);
  void SetFlagOFF(MatchGridFlag flag);
  void StunON();
  void StunOFF();
  void WallON();
  void WallOFF();
  void LockON();
  void LockOFF();
  void SoloON();
  void SoloOFF();
  void FreezeON();
  void FreezeOFF();
  void NotSwapON();
  void NotSwapOFF();
  void NoEntryON();
  void NoEntryOFF();
  int StunCount() const { return m_stunFlag.RefCount(); }

  // ---- turn switch -------------------------------------------------------
  bool IsTurnON() const { return !HasAny(m_flags, MatchGridFlag::TURNOFF); }
  void TurnON();
  void TurnOFF(MatchGridFlag optionFlags);
  void SkipON();

  // ---- swap and match tests ------------------------------------------------
  bool IsSwapable() const;
  // The two tests on a cell's flags alone, for searches that copy the flags
  // of many cells once and test them many times.
  static bool IsSwapableFlags(MatchGridFlag cellFlags) {
    if (HasAny(cellFlags, MatchGridFlag::SWAPABLE_MASK)) return false;
    return !HasAny(cellFlags, MatchGridFlag::LAYER_PLAYGROUND) || BlockTypeField(cellFlags) != 0;
  }
  static bool IsEqualBlockFlags(MatchGridFlag cellFlags, MatchGridFlag flags) {
    return ((cellFlags & MatchGridFlag::EQUAL_BLOCK_MASK) | (flags & MatchGridFlag::EQUAL_BLOCK_FILTER)) ==
           (flags & MatchGridFlag::BLOCK_TYPE_MASK);
  }
  // The equal-block test as a key: the filter and type bits make up the
  // whole equality mask, so two cells are equal blocks exactly when neither
  // carries a filter bit and their type bits agree. A cell with a filter bit
  // gets `kNoEqualKey`, which equals nothing, itself included.
  static constexpr std::uint32_t kNoEqualKey = 0xFFFFFFFFu;
  static constexpr std::uint32_t EqualBlockKey(MatchGridFlag cellFlags) {
    static_assert((ToBits(MatchGridFlag::EQUAL_BLOCK_FILTER) | ToBits(MatchGridFlag::BLOCK_TYPE_MASK)) ==
                      ToBits(MatchGridFlag::EQUAL_BLOCK_MASK) &&
                  (ToBits(MatchGridFlag::EQUAL_BLOCK_FILTER) & ToBits(MatchGridFlag::BLOCK_TYPE_MASK)) == 0);
    if (HasAny(cellFlags, MatchGridFlag::EQUAL_BLOCK_FILTER)) return kNoEqualKey;
    return ToBits(cellFlags & MatchGridFlag::BLOCK_TYPE_MASK);
  }
  bool IsSwapTo(MatchMilepost milepost) const;
  bool IsBrickSwapTo(MatchMilepost milepost) const;
  bool IsEqualBlock(MatchGridFlag flags) const;
  bool IsEqualBlockAndSwapTo(MatchGridFlag flags, MatchMilepost milepost) const;
  bool HasBrick() const;
  bool HasSingle() const { return BlockTypeField(m_flags) == 9; }
  bool HasWall() const { return (m_flags & MatchGridFlag::WALL_MASK) == MatchGridFlag::WALL_REF; }
  bool IsDontMove() const;
  bool IsInfiniteGaravity() const;
  bool IsWarpToWhiteHole() const;
  bool IsValidWhiteHole() const;

  // ---- hints and painting ----------------------------------------------------
  template <class TBlock = MatchBlock>
  void HintOn(CardinalDirection dir);
  template <class TBlock = MatchBlock>
  void HintOff();
  void PaintTile(const std::shared_ptr<CTileSpawnInfo>& info);
  static std::shared_ptr<CTileSpawnInfo> DetectPaintTile(const CGrid* grid);

  // ---- damage events ---------------------------------------------------------
  void NotifyHit(const CDamageInfoPtr& dmg);
  void NotifyBarrierHit(int barrierID);

  // ---- ship ------------------------------------------------------------------
  IMatchShip* ShipAtAnchor() const { return m_ship.Get(); }
  void SetShipAtAnchor(IMatchShip* ship) { m_ship = ship; }

  // ---- next points -------------------------------------------------------------
  CPoint PredictionNextPoint() const;
  CPoint NextMovePoint() const;
  const CPoint& WhiteHolePoint() const { return m_whiteHolePoint; }
  bool IsEndMilepost() const { return m_milepost == MatchMilepost::END; }
  bool HasEntries() const { return m_entryBits != MatchEntryBit::NONE; }
  MatchMilepost Milepost() const { return m_milepost; }
  MatchMoveType MoveType() const { return m_moveType; }

  // ---- move arbitration ------------------------------------------------------
  // Answers the candidate count after the registration.
  int ApplyingMoveBlock(MatchMilepost milepost);
  void DecideMoveBlock();
  bool ConfirmMoveBlock(MatchMilepost milepost);
  int CandidateCount() const { return m_candidateCount; }
  MatchMilepostBit MoveCandidate() const { return m_moveCandidate; }
  MatchMilepostBit LastMoveCandidate() const { return m_lastMoveCandidate; }

  // ---- pipeline membership -----------------------------------------------------
  void ClosePipeline();
  void OpenPipeline();
  bool IsClosedPipeline() const { return m_closedPipeline; }
  void PipelineOriginON();
  void PipelineOriginOFF();
  bool IsPipelineOrigin() const { return m_pipelineOrigin; }
  void PipelineTurnON();
  void NotifyToPipeline();
  // What `NotifyToPipeline` would give, without giving it: `take(group,
  // member)` for each notice a group takes in the plain case; false (after
  // any calls) when one would take the checked way.
  template <class Take>
  bool PlainPipelineNotices(Take take) const {
    for (auto it = m_pipelineInfos.rbegin(); it != m_pipelineInfos.rend(); ++it) {
      CPipeline* pipeline = pipelineOf(*it);
      if (pipeline == nullptr) continue;
      CPipeGroup* group = nullptr;
      if (!pipeline->PlainNotice(it->m_memberIndex, group)) return false;
      if (group != nullptr) take(*group, it->m_memberIndex);
    }
    return true;
  }
  void SetDirtyToPipeline();
  void _PipelineGraft(const CGrid& src);
  void MakeEntryGrids();
  const std::vector<CGrid*>& EntryGrids() const { return m_entryGrids; }

  // ---- flow tests ----------------------------------------------------------------
  bool HasFlowingBlock() const;
  bool IsPipelineBlocked() const;
  bool IsFlowOut_CWs() const;
  bool IsFlowOut_CCWs() const;
  bool IsFlowIn_CWs() const;
  bool IsFlowIn_CCWs() const;
  bool IsTopOver() const;
  bool IsFlowBlockedAndTopOver() const;
  bool IsTop() const;
  bool IsEmptyOver() const;

  // ---- barriers --------------------------------------------------------------------
  CardinalDirectionBit BarrierFlags() const { return m_barrierFlags; }
  CardinalDirectionBit FullBarrierFlags() const { return m_barrierFlags | m_persistentBarrierFlags; }
  void BarrierON(CardinalDirectionBit flag);
  void BarrierOFF(CardinalDirectionBit flag);
  bool IsOUT() const;
  bool IsMovable(MatchMilepost milepost) const;
  bool IsBlockedBarrier_CW(const CGrid* cross, const CGrid* next) const;
  bool IsBlockedBarrier_CCW(const CGrid* cross, const CGrid* next) const;

  static const std::array<WallTest, 8>& m__SIDE_CW_functors();
  static const std::array<WallTest, 8>& m__SIDE_CCW_functors();
  static const std::array<WallTest, 8>& m__FWD_CW_functors();
  static const std::array<WallTest, 8>& m__FWD_CCW_functors();

  // ---- listeners -------------------------------------------------------------------
  void AddEventListener(MatchGridUnit* owner, int layer, const EventListener& callback);
  void RemoveEventListener(int layer, const EventListener& callback);
  void NotifyEvent(int layer, const CGridMessage& message) const;
  void AddChangedTurnSwitchListener(const TurnSwitchListener& callback) { add(m_onChangedTurnSwitch, callback); }
  void RemoveChangedTurnSwitchListener(const TurnSwitchListener& callback) { remove(m_onChangedTurnSwitch, callback); }
  void AddTriggerInListener(int layer, const UnitListener& callback);
  void RemoveTriggerInListener(int layer, const UnitListener& callback);
  void AddTriggerOutListener(int layer, const UnitListener& callback);
  void RemoveTriggerOutListener(int layer, const UnitListener& callback);
  void _NotifyOnTriggerIn(int layer, MatchGridUnit* unit) const;
  void _NotifyOnTriggerOut(int layer, MatchGridUnit* unit) const;
  void AddStayInListener(const BlockListener& callback) { add(m_onStayIn, callback); }
  void RemoveStayInListener(const BlockListener& callback) { remove(m_onStayIn, callback); }
  void AddStayingBlackHoleListener(const BlockListener& callback) { add(m_onStayingBlackHole, callback); }
  void RemoveStayingBlackHoleListener(const BlockListener& callback) { remove(m_onStayingBlackHole, callback); }
  template <class TBlock = MatchBlock>
  void _NotifyOnStayIn(TBlock* block) const;
  template <class TBlock = MatchBlock>
  void _NotifyStayingBlackHole(TBlock* block) const;
  void AddChangedFlagsListener(const FlagsListener& callback) { add(m_onChangedFlags, callback); }
  void RemoveChangedFlagsListener(const FlagsListener& callback) { remove(m_onChangedFlags, callback); }
  void AddHitListener(const HitListener& callback) { add(m_onHit, callback); }
  void RemoveHitListener(const HitListener& callback) { remove(m_onHit, callback); }
  void AddChangedBarrierListener(const BarrierListener& callback) { add(m_onChangedBarrier, callback); }
  void RemoveChangedBarrierListener(const BarrierListener& callback) { remove(m_onChangedBarrier, callback); }
  void AddChangedLockONListener(const LockONListener& callback) { add(m_onChangedLockON, callback); }
  void RemoveChangedLockONListener(const LockONListener& callback) { remove(m_onChangedLockON, callback); }
  void AddBarrierHitListener(const BarrierHitListener& callback) { add(m_onBarrierHit, callback); }
  void RemoveBarrierHitListener(const BarrierHitListener& callback) { remove(m_onBarrierHit, callback); }

  // The unit database's blank-under set, through the owning board.
  void _JoinBlankUnder();
  void _LeaveBlankUnder();

  // ---- stored fields -----------------------------------------------------------------
  MatchMilepost m_milepost = MatchMilepost::DOWN;
  MatchMoveType m_moveType = MatchMoveType::FORWARD;
  CPoint m_point;
  MatchGridFlag m_flags = MatchGridFlag::NONE;
  MatchEntryBit m_entryBits = MatchEntryBit::NONE;
  std::vector<CPipelineInfo> m_pipelineInfos;
  CardinalDirectionBit m_persistentBarrierFlags = CardinalDirectionBit::NONE;
  CPoint m_whiteHolePoint = CPoint::Invalid;
  std::vector<CPoint> m_entryPoints;

 private:
  explicit CGrid(bool);

  template <class L>
  static void add(L& list, const L& callback) {
    if (callback) list += callback;
  }
  template <class L>
  static void remove(L& list, const L& callback) {
    if (callback) list -= callback;
  }
  static bool validLayer(int layer) { return layer >= 0 && layer < kUnitLayerCount; }
  static bool insideLayerMask(MatchGridFlag layerBit) {
    return (ToBits(layerBit) & ~ToBits(MatchGridFlag::LAYER_MASK)) == 0;
  }

  // Every change of the cell's flags, units or barriers: the board wakes
  // the resting blocks on and around the cell that could read it (`walls`:
  // its barriers are what changed).
  void changed(bool walls = false);
  bool flipped(bool flip) {
    if (flip) changed();
    return flip;
  }
  CPipeline* pipelineOf(const CPipelineInfo& info) const;
  // `test` holds for every pipeline the cell is a member of; `whenNone` for a cell in none.
  template <class Test>
  bool everyMember(bool whenNone, Test test) const;
  void devNotiChangedFlags(MatchGridFlag flag);
  void notifyCountedFlag(MatchGridFlag flag) { m_onChangedFlags(this, flag); }
  void updatePipelineGate();
  bool gateShouldBeOpen() const;
  void notifyUnitsTurnSwitch(bool on);
  bool hasOriginMember() const;
  template <class TBlock>
  bool isOwnBlock(TBlock* block) const;
  void logNotOwnBlock(const char* format, const std::string& blockName, const CPoint& blockPoint) const;

  CMatchBoard* m_board = nullptr;  // owns the cell
  int m_index = -1;
  std::vector<CGrid*> m_entryGrids;
  bool m_entryGridsBuilt = false;
  bool m_closedPipeline = false;
  bool m_pipelineOrigin = false;
  int m_candidateCount = 0;
  MatchMilepostBit m_moveCandidate = MatchMilepostBit::NONE;
  MatchMilepostBit m_lastMoveCandidate = MatchMilepostBit::NONE;
  CardinalDirectionBit m_barrierFlags = CardinalDirectionBit::NONE;
  std::array<platform::Ref<MatchGridUnit>, kUnitLayerCount> m_units;

  std::array<EventListener, kUnitLayerCount> m_onEvent;
  TurnSwitchListener m_onChangedTurnSwitch;
  std::array<UnitListener, kUnitLayerCount> m_onTriggerIn;
  std::array<UnitListener, kUnitLayerCount> m_onTriggerOut;
  BlockListener m_onStayIn;
  BlockListener m_onStayingBlackHole;
  FlagsListener m_onChangedFlags;
  HitListener m_onHit;
  BarrierListener m_onChangedBarrier;
  LockONListener m_onChangedLockON;
  BarrierHitListener m_onBarrierHit;

  CRefEnumBitMarker<MatchGridFlag> m_stunFlag{MatchGridFlag::STUN_REF, false};
  CRefEnumBitMarker<MatchGridFlag> m_wallFlag{MatchGridFlag::WALL_REF, false};
  CRefEnumBitMarker<MatchGridFlag> m_lockONFlag{MatchGridFlag::LOCK_ON_REF, false};
  CRefEnumBitMarker<MatchGridFlag> m_soloFlag{MatchGridFlag::SOLO_REF, false};
  CRefEnumBitMarker<MatchGridFlag> m_freezeFlag{MatchGridFlag::FREEZE_REF, false};
  CRefEnumBitMarker<MatchGridFlag> m_notSwapFlag{MatchGridFlag::NOT_SWAP_REF, false};
  CRefEnumBitMarker<MatchGridFlag> m_noEntryFlag{MatchGridFlag::NO_ENTRY_REF, false};
  MatchUnitLayerBit m_aliveFlags = MatchUnitLayerBit::NONE;
  platform::Ref<IMatchShip> m_ship;
  bool m_isHint = false;
  bool m_devChangedFlagsInvokeLocked = false;
  int m_restingSlot = -1;
  platform::RoutineHandle m_changeWaiter;  // see `WakeOnChange`

  friend class CMatchBoard;
  friend class CGridControl;
};

// Delivers and announces hits.
class CGridControl {
 public:
  static void Hit(CGrid* grid, const CDamageInfoPtr& dmg);
  static void PredictHit(CGrid* grid, const CDamageInfoPtr& dmg);
};

// ---- templates ------------------------------------------------------------------------

// The playground unit as a T: blocks answer for themselves, other kinds go
// through the run-time type search.
template <class T>
T* CastGridUnit(MatchGridUnit* unit) {
  if (unit == nullptr) return nullptr;
  if constexpr (std::is_same_v<T, MatchBlock>) {
    return unit->AsMatchBlock();
  } else {
    return dynamic_cast<T*>(unit);
  }
}

template <class TBlock>
TBlock* CGrid::Block() const {
  if (BlockTypeField(m_flags) == 0) return nullptr;
  return CastGridUnit<TBlock>(Item(MatchUnitLayer::PLAYGROUND));
}

template <class TBlock>
TBlock* CGrid::_Block() const {
  auto* block = CastGridUnit<TBlock>(Item(MatchUnitLayer::PLAYGROUND));
  if (block == nullptr) OpalLog::Error(platform::Format("[Opal] --- CGrid._Block({0}): Reject, Not block!", m_point));
  return block;
}

template <class T>
T* CGrid::ToBlock(MatchGridFlag flags) const {
  if (!IsEqualBlock(flags)) return nullptr;
  auto* block = CastGridUnit<T>(Item(MatchUnitLayer::PLAYGROUND));
  if (block == nullptr) {
    OpalLog::Error("[Opal] --- CGrid.ToBlock<" + platform::TypeName<T>() + ">(" + m_point.ToString() +
                   "): Reject, Invalid Cast!");
  }
  return block;
}

template <class T>
T* CGrid::ToBlockByT(MatchGridFlag flags) const {
  const std::uint32_t wanted = BlockTypeField(flags);
  if (wanted == 0) {
    OpalLog::Error("[Opal] --- CGrid.ToBlockByT<" + platform::TypeName<T>() + ">(" + m_point.ToString() +
                   "): Reject, Invalid Block type!");
    return nullptr;
  }
  if (BlockTypeField(m_flags) != wanted) return nullptr;
  auto* block = CastGridUnit<T>(Item(MatchUnitLayer::PLAYGROUND));
  if (block == nullptr) {
    OpalLog::Error("[Opal] --- CGrid.ToBlockByT<" + platform::TypeName<T>() + ">(" + m_point.ToString() +
                   "): Reject, Invalid Cast!");
  }
  return block;
}

template <class TBlock>
void CGrid::HintOn(CardinalDirection dir) {
  m_isHint = true;
  if (TBlock* block = Block<TBlock>()) block->OnHintOn(dir);
}

template <class TBlock>
void CGrid::HintOff() {
  m_isHint = false;
  if (TBlock* block = Block<TBlock>()) block->OnHintOff();
}

template <class TBlock>
bool CGrid::isOwnBlock(TBlock* block) const {
  return block != nullptr && block == Block<TBlock>();
}

template <class TBlock>
void CGrid::_NotifyOnStayIn(TBlock* block) const {
  if (!isOwnBlock(block)) {
    logNotOwnBlock("[Opal] --- CGrid.NotifyOnStayIn( block[{0}] ): Invalid block, [{1}]!",
                   UnitName(block),
                   block != nullptr ? block->Point() : CPoint::Invalid);
    return;
  }
  m_onStayIn(block);
}

template <class TBlock>
void CGrid::_NotifyStayingBlackHole(TBlock* block) const {
  if (!isOwnBlock(block)) {
    logNotOwnBlock("[Opal] --- CGrid._NotifyStayingBlackHole( block=[{0}] ): Invalid block, [{1}]!",
                   UnitName(block),
                   block != nullptr ? block->Point() : CPoint::Invalid);
    return;
  }
  m_onStayingBlackHole(block);
}

// Block lookups by the cell's flags.
class CGridHelper {
 public:
  template <class TBrick = MatchBrick>
  static TBrick* ToBrick(const CGrid* grid) {
    if (grid == nullptr) return nullptr;
    const std::uint32_t field = BlockTypeField(grid->Flags());
    if (field < 1 || field > 7) return nullptr;
    return dynamic_cast<TBrick*>(grid->Item(MatchUnitLayer::PLAYGROUND));
  }
  template <class TSkill = MatchSkill>
  static TSkill* ToSkill(const CGrid* grid) {
    if (grid == nullptr || BlockTypeField(grid->Flags()) != 8) return nullptr;
    return dynamic_cast<TSkill*>(grid->Item(MatchUnitLayer::PLAYGROUND));
  }
  template <class TBrick = MatchBrick>
  static TBrick* _ToBrick(const CGrid* grid) {
    auto* brick = grid != nullptr ? dynamic_cast<TBrick*>(grid->Item(MatchUnitLayer::PLAYGROUND)) : nullptr;
    if (brick == nullptr) {
      OpalLog::Error(platform::Format("[Opal] --- CGrid._ToBrick({0}): Reject, Not block!",
                                      grid != nullptr ? grid->Point() : CPoint::Invalid));
    }
    return brick;
  }
  template <class TSkill = MatchSkill>
  static TSkill* _ToSkill(const CGrid* grid) {
    auto* skill = grid != nullptr ? dynamic_cast<TSkill*>(grid->Item(MatchUnitLayer::PLAYGROUND)) : nullptr;
    if (skill == nullptr) {
      OpalLog::Error(platform::Format("[Opal] --- CGrid._ToSkill({0}): Reject, Not block!",
                                      grid != nullptr ? grid->Point() : CPoint::Invalid));
    }
    return skill;
  }
};
