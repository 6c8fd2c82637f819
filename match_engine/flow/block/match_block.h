#pragma once
// The block: every movable unit of the playground layer (bricks, skills,
// singles, dummies). It occupies one cell, falls along the board's gravity,
// carries extensions and the units to build when it dies, and runs a state
// machine of 22 states in three passes a frame: the pre-step (movement
// advances, resting blocks register where they want to fall), the step
// (state steps; the first block to confirm a move into a cell wins it) and
// the late step (requested state changes take effect, the settle rule).
//
// `switchTo...` operations enter a state at once; `changeTo...` and
// `changeState` only request it and the late step applies it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/index_container.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/block/block_anim.h"
#include "match_engine/flow/block/block_records.h"
#include "match_engine/flow/matching/match_group.h"

class MatchBlockMovementCore;
enum class MatchMovementDepth : std::int32_t;

class MatchBlock : public MatchGridUnit, public IIndexedValue<MatchBlock>, public IMatchHistory {
 public:
  MatchBlock* AsMatchBlock() final { return this; }

  enum class BlockState : std::int32_t {
    INIT = 0,
    READY = 1,
    START = 2,
    DEPLOY = 3,
    MOVE = 4,
    MATCH = 5,
    DECISION = 6,
    DORMANT = 7,
    STOP = 8,
    ACTION = 9,
    SWAP_MOVE = 10,
    SWAP_MATCH = 11,
    SWAP_STOP = 12,
    DONE = 13,
    CONDITION = 14,
    DIE = 15,
    DEATH = 16,
    REMATCH = 17,
    SKIP = 18,
    SKIP_MOVE = 19,
    DELAY = 20,
    _PENDING = 21,
    COUNT = 22,
  };
  using StateFunc = void (MatchBlock::*)();
  using CCubeInfo = ::CCubeInfo;
  using CGroupInfo = ::CGroupInfo;
  using CMatchBlockExtensionManager = ::CMatchBlockExtensionManager;

  static constexpr int _WAIT_FOR_DECISION_TICK = 4;
  static constexpr int BLOCK_LAYER = 1;
  static constexpr MatchGridFlag BLOCK_GRID_LAYER_BIT = MatchGridFlag::LAYER_PLAYGROUND;
  // The seconds an auto-acting block waits before it acts.
  static constexpr float kAutoActionDelay = 0.4f;

  // Class-wide configuration; each play mode overwrites the first seven
  // from its configuration when it sets up.
  static inline float __BlockMoveLapTime = 0.15f;
  static inline float __BlockSpeed = 6.0f;
  static inline float __BlockAcceleration = 5.0f;
  static inline float __BlockMaxSpeed = 30.0f;
  static inline float __BlockDeployLapTime = 0.1f;
  static inline float __BlockDeathDelay = 0.25f;
  static inline float __BlockMixDelay = 0.8f;
  static inline int __MAX_EXT_COUNT = 0;
  static inline std::vector<MatchExtensionBuilder> __EXT_BUILDERs;
  static inline bool __VanishSkipBlocks = false;
  static inline bool __RetestInvisibleAllSkipBlocks = false;

  static void __Config(int maxCount, std::vector<MatchExtensionBuilder> builders);
  // The statics back to their defaults (a new run, a test).
  static void __ResetConfig();

  MatchBlock();
  ~MatchBlock() override;

  // ---- identity -------------------------------------------------------------
  MatchGridFlag UnitMask() const override { return MatchGridFlag::BLOCK_MASK; }
  int UnitLayer() const override { return BLOCK_LAYER; }
  MatchGridFlag GridLayerBit() const override { return BLOCK_GRID_LAYER_BIT; }
  MatchUnitLayerBit UnitAliveBit() const override { return MatchUnitLayerBit::PLAYGROUND; }
  int HP() const override { return m_hp; }
  // The cell's playground alive bit is clear (or the block is on no cell).
  bool IsDied() const override;

  int Index() const override { return _m_blockIndexedIndex; }
  void Indexed(int index) override { _m_blockIndexedIndex = index; }
  int HistoryID() const override { return m_historyID; }

  virtual IMatchBlockAnimController* BlockAnimCTRL() const = 0;
  virtual void OnHintOn(CardinalDirection dir) = 0;
  virtual void OnHintOff() = 0;

  // ---- frame passes ---------------------------------------------------------------
  // A resting block is left out of the passes (see `CBlockGroup`); any
  // state change asked of it, a change of its groups and a change of a cell
  // on or around it wake it.
  bool IsResting() const { return m_resting; }
  void WakeUp() {
    if (m_resting) wakeUp();
  }
  virtual void _PreRun();
  virtual void _Run();
  virtual void _PostRun();

  // ---- configuration of the instance ---------------------------------------------
  float DeathDelay() const { return m_deathDelay; }
  void SetDeathDelay(float seconds) { m_deathDelay = seconds; }

  // ---- properties -------------------------------------------------------------------
  bool IsInVisibleArea();
  std::uint32_t ExtensionFlags() const { return m_extensionMgr.ExtensionFlags(); }
  const CMatchBlockExtensionManager& ExtensionMgr() const { return m_extensionMgr; }
  const std::shared_ptr<CMatchRowGroup>& RowGroup() const { return m_rowGroup; }
  const std::shared_ptr<CMatchColGroup>& ColGroup() const { return m_colGroup; }
  void SetRowGroup(std::shared_ptr<CMatchRowGroup> group) {
    WakeUp();
    m_rowGroup = std::move(group);
  }
  void SetColGroup(std::shared_ptr<CMatchColGroup> group) {
    WakeUp();
    m_colGroup = std::move(group);
  }
  const std::vector<platform::Ref<MatchBlock>>& CrossCubeBlocks() const { return m_crossCubeBlocks; }
  MatchingType Decision() const { return m_decision; }
  int PossessedDmgID() const { return m_possessedDmgID; }
  int SwappedDmgID() const { return m_swappedDmgID; }
  bool IsPossessed() const { return cellHas(MatchGridFlag::BLOCK_POSSESSED); }
  bool InBlackHole() const { return cellHas(MatchGridFlag::B_HOLE); }
  bool IsStun() const { return cellHas(MatchGridFlag::STUN_REF); }
  bool IsSwapable() const;
  bool IsAvailableSwap() const;
  bool IsSwapping() const;
  bool IsSwapMoving() const;
  bool HasDecision() const { return m_decision != MatchingType::NONE; }
  bool HasCubeDecision() const { return !m_cubeInfo.IsEmpty(); }
  const CCubeInfo& CubeInfo() const { return m_cubeInfo; }
  CubeBits CubeGroupBits() const { return m_cubeGroupBits; }
  bool IsCube() const { return m_isCube; }
  bool IsCrossCube() const { return m_isCrossCube; }
  static std::string decisionToString(MatchingType type) { return DecisionToString(type); }
  bool IsDebugPossessed() const { return m_ownerGrid != nullptr && IsPossessed(); }
  bool isDebugDone() const { return m_ownerGrid == nullptr || isDone(); }
  MatchGridFlag DebugFlags() const { return m_ownerGrid != nullptr ? m_ownerGrid->Flags() : m_unitFlags; }
  BlockState CurrentState() const { return m_currState; }
  BlockState NextState() const { return m_nextState; }
  BlockState PendingState() const { return m_pendingState; }
  int RemainPendingTick() const { return m_remainPendingTick; }
  BlockState DelayState() const { return m_delayState; }
  float DelayStamp() const { return m_delayStamp; }
  MatchBrokenType BrokenType() const { return m_brokenType; }
  const CDamageInfoPtr& BrokenDmgInfo() const { return m_brokenDmgInfo; }
  const CMatchingInfoPtr& MatchingInfo() const { return m_matchingInfo; }
  SpawnUnitFlag SpawnFlags() const { return m_spawnFlags; }
  bool IsCounted() const { return m_isCounted; }
  MatchUnitLayerBit HasSpawnUnitBits() const { return m_hasSpawnUnitBits; }
  const std::shared_ptr<CSpawnUnitInfo>& SpawnUnitInfo(MatchUnitLayer layer) const;
  MatchBlockMovementCore* Movement() const;
  bool IsMoving() const;
  bool NotiStayIn() const { return m_notiStayIn; }
  bool UpdateGoalUI() const { return m_updateGoalUI; }
  void SetUpdateGoalUI(bool update) { m_updateGoalUI = update; }
  const NextMoveInfo& NextMove() const { return m_nextMoveInfo; }

  // ---- unit operations ----------------------------------------------------------------
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  void OnChangedTurnSwitch(bool on) override;
  void ApplyExntension(const CMatchBlockExtInfos& extInfos);
  void NotifyBrokenExtension(std::uint32_t extensionBit);
  void AddHP(int n) { m_hp += n; }
  void DecHP() { --m_hp; }
  void DoGesture(int gesture) override;
  void DoDamageFX(int gesture) override;
  void SetFocus();
  void SetSpawnUnit(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo);
  void SetMergeMove(bool cube);
  void LockInputForMilepost(MatchMilepost milepost) { m_inputForMilepost = milepost; }
  void FreeInputForMilepost() { m_inputForMilepost = MatchMilepost::END; }
  bool IsVaildInputForMilepost(MatchMilepost milepost) const;
  bool IsValidInputDoubleClick() const;
  bool IsSwapTo(MatchMilepost milepost) const;
  virtual void Reset();
  std::string ToString() const;
  std::string ToDebugString() const override;

  // ---- damage and possession -----------------------------------------------------------
  int TakeDamage(const CDamageInfoPtr& dmg) override;
  virtual void Suicide(bool brokenNoti);
  void Vanish() override;
  // Out of play at once, then gone (a block left in a skip lane).
  void vanishForSkip();
  void Possess(int dmgID);
  void PossessForMix(int dmgID);
  void ReleasePossessed(int dmgID);

  // ---- state changes ------------------------------------------------------------------
  void changeState(BlockState state) {
    WakeUp();
    m_nextState = state;
  }
  void pendingChangeTo(BlockState state, int ticks);
  void switchToDelay(BlockState state, float seconds);
  void switchToCondition();
  void switchToDie();
  void changeToDie();
  void changeToRematch();
  virtual void switchToRematch();
  void changeToStop();
  void Rematch();

  // ---- moves --------------------------------------------------------------------------
  void switchToMove(MatchMovementDepth depth);
  void switchToSkipMove(MatchMovementDepth depth);
  void changeToMove(MatchMovementDepth depth);
  void changeToOneMove(MatchMovementDepth depth);
  void WarpTo(const CPoint& point);
  void PrepareTranslate();
  void Translate(const CPoint& point);
  void ExchangeTo(MatchBlock* target);

  // ---- swap and mix (block_swap.cpp) ---------------------------------------------------
  // Called by the mode on the dragged block; false (and nothing changed)
  // when either block cannot swap now.
  bool SwapTo(int swapID, MatchBlock* second, MatchMovementDepth firstDepth, MatchMovementDepth secondDepth);
  // Called by the mode on the first of two special pieces.
  void MixTo(int swapID, MatchBlock* target, bool exchangePoint);
  void SetSwappedDmgID(int id) { m_swappedDmgID = id; }
  int SwappedID() const { return m_swappedID; }
  const CPoint& PrevSwapPoint() const { return m_prevSwapPoint; }

  // ---- table membership and counts (the kinds answer) ------------------------------------
  virtual void joinAvailableBlock() = 0;
  virtual void leaveAvailableBlock() = 0;

  // Leaves all groups: both groups, then the squares.
  void procUngrouping();
  void clearDecision();
  void clearSpawnUnitInfos();

 protected:
  static constexpr std::size_t kStateCount = static_cast<std::size_t>(BlockState::COUNT);

  // ---- hooks of the kinds ----------------------------------------------------------------
  virtual MatchGridFlag _blockTypeBit() const = 0;
  virtual void incBlockTotal() = 0;
  virtual void decBlockTotal() = 0;
  virtual void onGainExtension() {}
  virtual void onLoseExtension() {}
  virtual void cleanup();
  virtual void vanish();
  virtual void destroySceneObject();
  virtual void procLateMatchState();
  virtual void procLateSwapMatchState();
  virtual void prepareSwapWithSecond(MatchBlock* second);
  virtual void prepareSwapWithFirst(MatchBlock* first);
  virtual void swapCancelMove(MatchMovementDepth depth);
  virtual void prepareMixWithSecond(MatchBlock* second);
  virtual void prepareMixWithFirst(MatchBlock* first);
  // False when this kind cannot mix: the mix is refused.
  virtual bool mixing(MatchBlock* target, bool exchangePoint);
  virtual void prepareMove();
  virtual void onUpdate() {}
  // True while `onUpdate` has work to do each frame (the block cannot rest).
  virtual bool updatesEveryFrame() const { return false; }
  virtual void die_in() {}
  virtual void death_in() {}
  virtual void initState();
  virtual void prepareAction();
  virtual void notifyBroken();

  // ---- MatchGridUnit --------------------------------------------------------------------
  void initialize() override;
  void setup() override;
  void buildUnitFlags() override;
  void postMarking() override;
  void preClearMarking() override;

  // ---- state steps -------------------------------------------------------------------
  void init_s();
  void ready_s();
  void start_s();
  void deploy_s();
  void move_s();
  void match_s();
  void decision_s();
  void dormant_s();
  void stop_s();
  void action_s();
  void swap_move_s();
  void swap_match_s();
  void swap_stop_s();
  void done_s() {}
  void condition_s();
  void die_s();
  void death_s();
  void rematch_s();
  void skip_s();
  void skip_move_s();
  void delay_s();
  void _pending_s();
  void pre_stop_s();

  void late_state_s();
  void late_swap_state_s();
  void late_condition_s();
  void late_sleep_s() {}

  // ---- helpers of the steps ------------------------------------------------------------
  void switchTo(BlockState state);
  // Resting: whether this frame's passes leave nothing to do until a
  // change wakes the block, and the way out of the resting set.
  bool canRest() const;
  void rest();
  void wakeUp();
  // A new id for the development trace.
  void _assignHistoryID();
  // One line of the block's development trace.
  // The development trace of this block; a format and its values are
  // formatted only while the trace is on.
  void writeHistory(std::string_view text) const;
  template <class... Args>
  void writeHistory(std::string_view format, const Args&... args) const {
    if constexpr (MatchHistory::IsOn()) writeHistory(std::string_view(platform::Format(format, args...)));
  }
  // The done board and line of a firing, and a member's mark on it.
  void dev_writeHistory_prepareAction();
  void dev_writeHistory_MarkDone(const MatchBlock* member);
  void switchToSwapMove(MatchMovementDepth depth);
  void _changeToSwapMatch();
  // The swap is undone: both blocks slide back to where they came from.
  void cancelSwapWith(MatchBlock* partner);
  MatchBlock* swapPartner() const;
  void switchToDone();
  void setDoneFlag();
  void releaseDoneFlag();
  void _initAvailableBlock();
  bool addSpawnInfo(const std::shared_ptr<CSpawnUnitInfo>& info);
  void addDamageSpawnUnit(const CDamageInfoPtr& dmg);
  // A hit takes one life: a possessed block is set free, any other leaves
  // its groups and stops; the cell gets the hit's paint tile.
  void loseLifeToHit(const CDamageInfoPtr& dmg, bool possessed);
  void createSpawnUnits(const CPoint& point);
  void tossMatchingSpawnInfo();
  void updateMatchingInfo(const CMatchingInfoPtr& info);
  void groupDismiss();
  void releasePossessed();
  void _possess(int dmgID);
  void count();
  void uncount();
  void startFall();

  // ---- match detection (block_grouping.cpp) ---------------------------------------
  void grouping();
  void rowGrouping();
  void colGrouping();
  void rowGroupingInGroup();
  void colGroupingInGroup();
  void matching();
  void groupMatching(CMatchGroup& group);
  void crossMatching();
  void _ungroupingForRow();
  void _ungroupingForCol();
  void breakRowGroup();
  void breakColGroup();
  int getGroupPriority() const;
  MatchingType getCurrentGroupMatching() const;
  int getPriority() const;

  // ---- squares (block_cubes.cpp) ------------------------------------------------------
  using _ReturnBoolFunc = bool (*)(MatchBlock*);
  using _VoidFunc = void (*)(MatchBlock*);
  static const std::array<CubeMask, 4> m_cubeMaskTable;
  static const std::array<_ReturnBoolFunc, 4> m_checkCubeFuncTable;
  static const std::array<_VoidFunc, 4> m_safeLeaveCubeFuncTable;
  static const std::array<_VoidFunc, 4> m_cubeDoneFuncTable;
  static bool __LB_checkfunc(MatchBlock* block);
  static bool __RB_checkfunc(MatchBlock* block);
  static bool __RT_checkfunc(MatchBlock* block);
  static bool __LT_checkfunc(MatchBlock* block);
  static void __LB_safeLeaveFunc(MatchBlock* block);
  static void __RB_safeLeaveFunc(MatchBlock* block);
  static void __RT_safeLeaveFunc(MatchBlock* block);
  static void __LT_safeLeaveFunc(MatchBlock* block);
  static void __LB_cubeDoneFunc(MatchBlock* block);
  static void __RB_cubeDoneFunc(MatchBlock* block);
  static void __RT_cubeDoneFunc(MatchBlock* block);
  static void __LT_cubeDoneFunc(MatchBlock* block);
  void matchingCube();
  void testMatchingCube();
  void releaseCubeGroup();
  void procCubeDone();
  void setCubeDone();
  void joinCube(CubeBits bit);
  void leaveCubeGroup(CubeBits bit);
  // One family per square type: confirm, join, check, leave, safe leave, fire.
  bool detectCube(CubeType type);
  void joinCubeOf(CubeType type);
  bool checkCube(CubeType type);
  void leaveCube(CubeType type);
  void safeLeaveCube(CubeType type);
  void cubeDone(CubeType type);
  std::uint32_t cubePattern() const;

  // ---- match decision and firing ---------------------------------------------------------
  void procRowGroupDone();
  void procColGroupDone();
  // Every other member of the fired line hears that its group is done.
  void notifyLineDone(const CMatchGroup& group, int line, bool isRow);
  // The late steps leave groups that were dismissed; true when one was left.
  bool leaveDismissedGroups(const char* step);
  void onRowGroupDone();
  void onColGroupDone();
  void finishFiring();
  void trimGroupsToCubeExtent();

  bool isPendingGroup() const;
  bool isCubeGroup() const { return m_cubeGroupBits != CubeBits::NONE; }

  bool isDone() const { return cellHas(MatchGridFlag::BLOCK_DONE); }
  bool hasFinalDecision() const { return HasAny(m_decision, MatchingType::FINAL_DECISION_MASK); }
  bool hasValidDecision() const { return ToBits(m_decision) > ToBits(MatchingType::INVALID_DECISION_MASK); }
  bool hasCrossDecision() const { return HasAny(m_decision, MatchingType::CROSS); }
  bool cellHas(MatchGridFlag flags) const { return m_ownerGrid != nullptr && HasAny(m_ownerGrid->Flags(), flags); }
  bool cellTurnedOn() const { return m_ownerGrid != nullptr && m_ownerGrid->IsTurnON(); }
  void cellFlagON(MatchGridFlag flag);
  void cellFlagOFF(MatchGridFlag flag);
  void clearAliveBit();
  IMatchBoard* board() const;

  int _m_blockIndexedIndex = -1;
  int m_hp = 1;
  BlockState m_currState = BlockState::INIT;
  BlockState m_nextState = BlockState::INIT;
  std::array<StateFunc, kStateCount> m_stateTable{};
  StateFunc m_currStateFunc = nullptr;
  StateFunc m_lateCurrStateFunc = nullptr;
  platform::Ref<MatchBlockMovementCore> m_movement;
  CPoint m_prevSwapPoint;
  int m_swappedID = 0;
  int m_swappedDmgID = -1;
  CMatchBlockExtensionManager m_extensionMgr;
  std::shared_ptr<CMatchRowGroup> m_rowGroup;
  std::shared_ptr<CMatchColGroup> m_colGroup;
  MatchingType m_decision = MatchingType::NONE;
  bool m_mergeMoved = false;
  CCubeInfo m_cubeInfo;
  CubeBits m_cubeGroupBits = CubeBits::NONE;
  bool m_isCrossCube = false;
  bool m_isCube = false;
  std::vector<platform::Ref<MatchBlock>> m_crossCubeBlocks;
  MatchUnitLayerBit m_hasSpawnUnitBits = MatchUnitLayerBit::NONE;
  std::array<std::shared_ptr<CSpawnUnitInfo>, kUnitLayerCount> m_spawnUnitInfos;
  SpawnUnitFlag m_spawnFlags = SpawnUnitFlag::NONE;
  BlockState m_delayState = BlockState::INIT;
  float m_delayStamp = 0.0f;
  MatchMovementDepth m_swappedDepth{};
  MatchBrokenType m_brokenType = MatchBrokenType::MATCH;
  CDamageInfoPtr m_brokenDmgInfo;
  BlockState m_pendingState = BlockState::_PENDING;
  int m_remainPendingTick = 0;
  int m_possessedDmgID = -1;
  bool m_updateGoalUI = true;
  CMatchingInfoPtr m_matchingInfo;
  NextMoveInfo m_nextMoveInfo;
  MatchMilepost m_inputForMilepost = MatchMilepost::END;
  bool m_isInVisibleArea = true;
  bool m_testInVisibleArea = false;
  bool m_isCounted = false;
  bool m_prevTurnON = false;
  bool m_notiStayIn = false;
  float m_deathDelay = 0.25f;
  int m_historyID = 0;
  bool m_resting = false;
};
