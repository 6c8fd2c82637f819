// The block as a unit: registration and counting, turn switches,
// extensions, carried units, removal, reuse, properties and texts.
#include "match_engine/flow/block/match_block.h"

#include <bitset>

#include "framework/app/core/opal_known_cast.h"
#include "framework/foundation/opal_log.h"
#include "match_engine/board/board_space.h"
#include "match_engine/board/unit_builder.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/object/world.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;
using S = MatchBlock::BlockState;

// Splits the input directions into two families: diagonal values belong to the double click, the
// others to a swap.
bool IsDiagonal(MatchMilepost milepost) {
  return milepost == MatchMilepost::UP_LEFT || milepost == MatchMilepost::LEFT_DOWN ||
         milepost == MatchMilepost::RIGHT_DOWN || milepost == MatchMilepost::UP_RIGHT;
}

// Writes the flags in binary without leading zeros: 20 gives "10100". Zero has no '1' to find and
// gives "0" instead of an empty text.
std::string Bits(std::uint32_t flags) {
  std::string text = std::bitset<32>(flags).to_string();
  const std::size_t first = text.find('1');
  return first == std::string::npos ? "0" : text.substr(first);
}

}  // namespace

// ---- configuration ---------------------------------------------------------------------

void MatchBlock::__Config(int maxCount, std::vector<MatchExtensionBuilder> builders) {
  __MAX_EXT_COUNT = maxCount;
  __EXT_BUILDERs = std::move(builders);
}

// Puts the shared settings back to their defaults. A block copies __BlockDeathDelay when it is
// constructed, set up or reset, so a change here does not reach the m_deathDelay of a block
// already in play.
void MatchBlock::__ResetConfig() {
  __BlockMoveLapTime = 0.15f;
  __BlockSpeed = 6.0f;
  __BlockAcceleration = 5.0f;
  __BlockMaxSpeed = 30.0f;
  __BlockDeployLapTime = 0.1f;
  __BlockDeathDelay = 0.25f;
  __BlockMixDelay = 0.8f;
  __MAX_EXT_COUNT = 0;
  __EXT_BUILDERs.clear();
  __VanishSkipBlocks = false;
  __RetestInvisibleAllSkipBlocks = false;
}


void MatchBlock::_assignHistoryID() {
  // The old id is kept for the history line, which is written under the new id and so links the
  // two lives of a reused block.
  const int previous = m_historyID;
  m_historyID = MatchHistory::NextBlockID();
  if constexpr (kMatchHistorySwitch) writeHistory("_assignHistoryID - [{0}]", previous);
}

// With the history switch off the body compiles to nothing. Callers that build formatted texts
// test the switch themselves to spare the arguments too.
void MatchBlock::writeHistory(std::string_view text) const {
  if constexpr (kMatchHistorySwitch) MatchHistory::AddHistory(this, text, m_point.m_row, m_point.m_col);
}

MatchBlock::MatchBlock() : m_extensionMgr(this), m_deathDelay(__BlockDeathDelay) {
  // A block closes at most one square of each kind around it: room for
  // their partners is made with the block (pooled blocks are made before
  // play), not in the frame of its first square.
  m_crossCubeBlocks.reserve(static_cast<std::size_t>(CubeType::COUNT));
}

MatchBlock::~MatchBlock() = default;

// ---- lifecycle steps -------------------------------------------------------------------

void MatchBlock::initialize() {
  // A block built fresh is traced from the start, not only once reused.
  if (m_historyID <= 0) _assignHistoryID();
  MatchGridUnit::initialize();
  // Every copy of a block's template asks this of the same component types.
  m_movement = KnownComponent<MatchBlockMovementCore>(GetGameObject());
  initState();
}

void MatchBlock::setup() {
  m_deathDelay = __BlockDeathDelay;
  // The message does not stop the setup. A block without an animation controller still works, as
  // the users of BlockAnimCTRL here test it for null.
  if (BlockAnimCTRL() == nullptr) _ERR(".setup(): Reject, Not found MatchBlockAnimController!");
}

// A block starts with BLOCK_MOVING among its flags although no move has begun, so this flag alone
// does not prove motion; IsMoving asks the movement component.
void MatchBlock::buildUnitFlags() { m_unitFlags = GridLayerBit() | _blockTypeBit() | F::BLOCK_MOVING; }

void MatchBlock::postMarking() { m_extensionMgr.PostMarking(); }

void MatchBlock::preClearMarking() { m_extensionMgr.PreClearMarking(); }

// ---- small helpers -----------------------------------------------------------------------

IMatchBoard* MatchBlock::board() const { return __LOGIC_::Board(); }

// Does nothing for a block without a cell, so callers need not check m_ownerGrid first.
void MatchBlock::cellFlagON(MatchGridFlag flag) {
  if (m_ownerGrid != nullptr && !m_ownerGrid->IsFlagON(flag)) m_ownerGrid->SetFlagON(flag);
}

void MatchBlock::cellFlagOFF(MatchGridFlag flag) {
  // With a mask of several bits, one set bit is enough for the clearing call to be made.
  if (m_ownerGrid != nullptr && HasAny(m_ownerGrid->Flags(), flag)) m_ownerGrid->SetFlagOFF(flag);
}

// IsDied reads this same layer bit, so from here on the block counts as dead even while it still
// holds its cell.
void MatchBlock::clearAliveBit() {
  if (m_ownerGrid != nullptr) m_ownerGrid->AliveFlagOFF(MatchUnitLayerBit::PLAYGROUND);
}

// The block's own code, where the core's type is complete, resolves the
// handle in place: the frame's passes ask for it dozens of times a frame.
MatchBlockMovementCore* MatchBlock::Movement() const { return m_movement.Get(); }

bool MatchBlock::IsMoving() const {
  const MatchBlockMovementCore* movement = m_movement.Get();
  // A missing movement component means "not moving", so states that wait for a move to end cannot
  // hang on it.
  return movement != nullptr && movement->IsMoving();
}

// The m_isCounted flag lets count and uncount be called repeatedly while the total changes once. A
// block spawned on a switched-off cell adds nothing; turning the cell on adds 1, and vanish takes
// that 1 away again.
void MatchBlock::count() {
  if (m_isCounted) return;
  incBlockTotal();
  m_isCounted = true;
}

void MatchBlock::uncount() {
  if (!m_isCounted) return;
  decBlockTotal();
  m_isCounted = false;
}

const std::shared_ptr<CSpawnUnitInfo>& MatchBlock::SpawnUnitInfo(MatchUnitLayer layer) const {
  // The method returns a reference, so an invalid layer needs a lasting empty pointer to refer to.
  // Valid indices run from 0 to kUnitLayerCount - 1.
  static const std::shared_ptr<CSpawnUnitInfo> none;
  const auto index = static_cast<std::int32_t>(layer);
  if (index < 0 || index >= kUnitLayerCount) return none;
  return m_spawnUnitInfos[static_cast<std::size_t>(index)];
}

// ---- registration ------------------------------------------------------------------------

void MatchBlock::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  // The block joins the live blocks before its info is checked, so even one with invalid info is
  // in the group, and vanish takes it out again.
  __LOGIC_::BlockGroup().Add(platform::Ref<MatchBlock>(this));
  // The cast gives null both for a null pointer and for info of another type, so one test covers
  // both.
  const auto* info = dynamic_cast<const CBlockSpawnInfo*>(spawnInfo.get());
  if (info == nullptr) {
    _ERR(".OnDynamicSpawned(" + (spawnInfo ? spawnInfo->ToString() : std::string()) + "): Failed, Invalid Info!");
    return;
  }
  m_hp = 1;
  m_spawnFlags = info->m_flags;
  m_extensionMgr.InitExtensionData(info->m_extInfos);
  GetGameObject().SetActive(true);
  IMatchBlockAnimController* anim = BlockAnimCTRL();
  // On a switched-off cell the block is neither counted nor made available. OnChangedTurnSwitch
  // does both when the cell comes on.
  if (!cellTurnedOn()) {
    if (anim != nullptr) anim->PlayDisable();
    return;
  }
  count();
  // NOT_SWAP_REF suppresses only the entry animation; the block has already been counted. Deployed
  // and disposed blocks play the create animation, others the spawn one.
  if (anim != nullptr && !cellHas(F::NOT_SWAP_REF)) {
    if (HasAny(m_spawnFlags, SpawnUnitFlag::DEPLOY | SpawnUnitFlag::DISPOSE)) {
      anim->PlayCreate();
    } else {
      anim->PlaySpawn();
    }
  }
  // A block that is to act by itself is kept out of the available blocks.
  if (!HasAny(m_spawnFlags, SpawnUnitFlag::AUTO_ACTION)) joinAvailableBlock();
}

// "Moving" here is the movement component's move: a block is placed with
// BLOCK_MOVING on its cell before it has moved at all, and one built on a
// switched-off cell must still be counted when the cell comes on.
void MatchBlock::OnChangedTurnSwitch(bool on) {
  // The extensions hear of every switch, including those the block itself ignores below.
  m_extensionMgr.OnChangedTurnSwitch(on);
  IMatchBlockAnimController* anim = BlockAnimCTRL();
  if (on) {
    // A block that is done, about to rematch or in motion is left to finish what it is doing.
    if (isDone() || m_nextState == S::REMATCH || IsMoving()) return;
    if (anim != nullptr) anim->PlayEnable();
    joinAvailableBlock();
    count();
    // Old groups are dropped before the rematch, so the block is grouped afresh with its present
    // neighbours.
    procUngrouping();
    switchToRematch();
    return;
  }
  // Dropping the cached answer makes IsInVisibleArea measure again at its next call.
  m_testInVisibleArea = false;
  if (anim != nullptr) anim->PlayDisable();
  leaveAvailableBlock();
  uncount();
  procUngrouping();
}

void MatchBlock::_initAvailableBlock() {
  if (cellTurnedOn() && !HasAny(m_spawnFlags, SpawnUnitFlag::AUTO_ACTION)) joinAvailableBlock();
}

// The cell's flag and the membership among the available blocks change together here, and
// releaseDoneFlag reverses both.
void MatchBlock::setDoneFlag() {
  cellFlagON(F::BLOCK_DONE);
  leaveAvailableBlock();
}

void MatchBlock::releaseDoneFlag() {
  cellFlagOFF(F::BLOCK_DONE);
  joinAvailableBlock();
}

// ---- extensions ----------------------------------------------------------------------------

void MatchBlock::ApplyExntension(const CMatchBlockExtInfos& extInfos) {
  // The state before the change is needed to spot the step from none to some. Adding to a block
  // that already has an extension does not call onGainExtension again.
  const bool hadExtension = m_extensionMgr.HasExtension();
  m_extensionMgr.ApplyExtensionData(extInfos);
  if (!hadExtension && m_extensionMgr.HasExtension()) onGainExtension();
}

void MatchBlock::NotifyBrokenExtension(std::uint32_t extensionBit) {
  if (m_ownerGrid == nullptr) {
    _ERR(".NotifyBrokenExtension(): Failed, m_ownerGrid is null!");
    return;
  }
  // The extension manager is asked for what is left, so onLoseExtension runs only when no
  // extension remains. The unit in the underground layer is told of every break, whichever it was.
  if (!m_extensionMgr.HasExtension()) onLoseExtension();
  if (MatchGridUnit* under = m_ownerGrid->Item(MatchUnitLayer::UNDERGROUND)) under->OnBrokenExtension(extensionBit);
}

// ---- presentation ---------------------------------------------------------------------------

void MatchBlock::DoGesture(int gesture) {
  if (cellHas(F::AVOID_GESTURE_MASK)) return;
  m_extensionMgr.DoGesture(gesture);
  if (IMatchBlockAnimController* anim = BlockAnimCTRL()) anim->PlayGesture(gesture);
}

void MatchBlock::DoDamageFX(int gesture) {
  // Damage effects are barred on more cells than gestures are: NOT_SWAP_REF blocks them as well.
  if (cellHas(F::AVOID_GESTURE_MASK | F::NOT_SWAP_REF)) return;
  if (IMatchBlockAnimController* anim = BlockAnimCTRL()) anim->PlayDamageFX(gesture);
}

void MatchBlock::SetFocus() {
  IMatchBlockAnimController* anim = BlockAnimCTRL();
  // The hint state comes from the cell; a block without a cell is shown as not hinted.
  if (anim != nullptr) anim->PlayTouch(m_ownerGrid != nullptr && m_ownerGrid->IsHint());
}

// ---- carried units ----------------------------------------------------------------------------

bool MatchBlock::addSpawnInfo(const std::shared_ptr<CSpawnUnitInfo>& info) {
  if (!info || !info->HasValidLayer()) return false;
  const MatchUnitLayerBit bit = info->SpawnLayerBit();
  if (HasAny(m_hasSpawnUnitBits, bit)) return false;
  m_hasSpawnUnitBits |= bit;
  m_spawnUnitInfos[static_cast<std::size_t>(info->m_unitLayer)] = info;
  return true;
}

void MatchBlock::SetSpawnUnit(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  if (!spawnInfo) {
    _ERR(platform::Format(".SetSpawnUnit(): Failed, spawnInfo is null.{0}",
                          m_ownerGrid != nullptr ? m_ownerGrid->ToString() : std::string("null")));
    return;
  }
  // The info is known to be non-null here, so a failure means an invalid layer or one already
  // taken.
  if (!addSpawnInfo(spawnInfo)) {
    _ERR(platform::Format(".SetSpawnUnit(): Failed, addSpawnInfo(), Kind[{0}]!", spawnInfo->m_unitKind));
  }
}

void MatchBlock::addDamageSpawnUnit(const CDamageInfoPtr& dmg) {
  if (!dmg || !dmg->m_spawnUnits) return;
  const auto& units = *dmg->m_spawnUnits;
  // The list is walked backwards, and since addSpawnInfo keeps the first arrival, the later entry
  // wins a shared layer. With A then B both for layer 1, B is stored and A is refused with a log
  // line.
  for (auto it = units.rbegin(); it != units.rend(); ++it) {
    if (!addSpawnInfo(*it)) _ERR(".addDamageSpawnUnit() : Failed, addSpawnInfo!");
  }
}

void MatchBlock::createSpawnUnits(const CPoint& point) {
  MatchUnitBuilderCore* builder = MatchUnitBuilderCore::Ext();
  // Units are built from the highest layer index down to 0.
  for (int layer = kUnitLayerCount - 1; layer >= 0; --layer) {
    // The info is moved out before Build is called, so the slot is already empty while the unit is
    // being built. Without a builder the info is simply dropped.
    std::shared_ptr<CSpawnUnitInfo> info = std::move(m_spawnUnitInfos[static_cast<std::size_t>(layer)]);
    m_spawnUnitInfos[static_cast<std::size_t>(layer)].reset();
    if (info && builder != nullptr) builder->Build(point, info, false);
  }
  // The mask is cleared once the slots are empty, so that the layers can be filled again.
  m_hasSpawnUnitBits = MatchUnitLayerBit::NONE;
}

void MatchBlock::clearSpawnUnitInfos() {
  for (auto& info : m_spawnUnitInfos) info.reset();
  m_hasSpawnUnitBits = MatchUnitLayerBit::NONE;
}

// Returns the block to having no match result. The carried units go with it, so any that are still
// wanted must be created first.
void MatchBlock::clearDecision() {
  clearSpawnUnitInfos();
  m_matchingInfo.reset();
  m_decision = MatchingType::NONE;
  m_isCrossCube = false;
  m_isCube = false;
}

void MatchBlock::SetMergeMove(bool cube) {
  // There is a merge to mark only while matching info exists; clearDecision and Reset both drop
  // it.
  if (!m_matchingInfo) {
    _ERR(".SetMergeMove(): m_matchingInfo is null!");
    return;
  }
  m_matchingInfo->SetMergeMove(cube);
}

// ---- removal ------------------------------------------------------------------------------------

void MatchBlock::cleanup() {
  // Removing a block changes the board, so the shared stabilization mark is taken back before
  // anything else.
  __LOGIC_::InStabilization = false;
  m_extensionMgr.Clear();
  if (MatchBlockMovementCore* movement = m_movement.Get()) movement->Finish();
  __LOGIC_::BlockGroup().Remove(platform::Ref<MatchBlock>(this));
  // The steps above apply to any block, while clearing the marking needs a cell.
  if (m_ownerGrid == nullptr) return;
  // The board clears the marking when there is one; otherwise the block does it itself.
  if (IMatchBoard* current = board()) {
    current->ClearMarking(this);
  } else {
    ClearMarking();
  }
}

void MatchBlock::vanish() {
  if (m_ownerGrid != nullptr) {
    cleanup();
    // The total is lowered only if this block was counted, so one that never left a switched-off
    // cell does not disturb it.
    uncount();
  } else {
    // A block that never reached a cell still leaves the live blocks.
    __LOGIC_::BlockGroup().Remove(platform::Ref<MatchBlock>(this));
  }
  destroySceneObject();
}

void MatchBlock::destroySceneObject() {
  platform::GameObject& object = GetGameObject();
  // An object already destroyed is left alone, so a repeated call does no harm.
  if (object.IsDestroyed()) return;
  // The object is switched off first, so it is inactive even when there is no current world to
  // destroy it.
  object.SetActive(false);
  if (platform::World* world = platform::World::Current()) world->Destroy(object);
}

// Prepares a block for reuse by bringing its fields back to their starting values. The block
// should have left its cell by now; if it has not, this is logged and the reset goes on.
void MatchBlock::Reset() {
  // The new id comes first, so history lines written from here on belong to the new life.
  _assignHistoryID();
  if (m_ownerGrid != nullptr) _ERR(".Clear(): m_ownerGrid=" + m_ownerGrid->ToString() + "!");
  purge();
  m_delayState = S::INIT;
  m_delayStamp = 0.0f;
  m_notiStayIn = false;
  m_hp = 0;
  // The states and both handlers are written directly, without changeState, and must agree: the
  // main handler is taken from the table at INIT and the late one is the ordinary late_state_s.
  m_currState = S::INIT;
  m_nextState = S::INIT;
  m_currStateFunc = m_stateTable[static_cast<std::size_t>(S::INIT)];
  m_lateCurrStateFunc = &MatchBlock::late_state_s;
  m_mergeMoved = false;
  m_decision = MatchingType::NONE;
  m_cubeInfo.Clear();
  // clear keeps the capacity reserved in the constructor, so a reused block still has room for its
  // partners.
  m_crossCubeBlocks.clear();
  m_isCrossCube = false;
  m_isCube = false;
  m_cubeGroupBits = CubeBits::NONE;
  m_rowGroup.reset();
  m_colGroup.reset();
  m_spawnFlags = SpawnUnitFlag::NONE;
  // Read again from the shared settings, so a reused block picks up a delay changed since its last
  // life.
  m_deathDelay = __BlockDeathDelay;
  m_brokenType = MatchBrokenType::MATCH;
  m_brokenDmgInfo.reset();
  m_matchingInfo.reset();
  m_updateGoalUI = true;
  m_possessedDmgID = -1;
  m_testInVisibleArea = false;
  // END means no restriction on the input, as the input checks below read it.
  m_inputForMilepost = MatchMilepost::END;
  // Zero marks no swap in progress; a leftover id would make swap_stop_s look for a partner.
  m_swappedID = 0;
  m_swappedDmgID = -1;
  if (MatchBlockMovementCore* movement = m_movement.Get()) movement->Reset();
  if (IMatchBlockAnimController* anim = BlockAnimCTRL()) anim->Clear();
  clearSpawnUnitInfos();
  leaveAvailableBlock();
}

// ---- properties --------------------------------------------------------------------------------

bool MatchBlock::IsDied() const {
  return m_ownerGrid == nullptr || m_ownerGrid->IsAliveFlagOFF(MatchUnitLayerBit::PLAYGROUND);
}

bool MatchBlock::IsInVisibleArea() {
  // The position is tested once and the answer reused until m_testInVisibleArea is cleared, as
  // Reset and switching the cell off do. With no logic core to ask, the block counts as visible,
  // and that answer is cached too.
  if (m_testInVisibleArea) return m_isInVisibleArea;
  const MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr;
  m_isInVisibleArea = logic == nullptr || logic->InVisibleArea(GetGameObject().WorldPosition());
  m_testInVisibleArea = true;
  return m_isInVisibleArea;
}

// Asks only about the cell. IsAvailableSwap also requires the block to be at rest.
bool MatchBlock::IsSwapable() const { return m_ownerGrid != nullptr && !cellHas(F::SWAPABLE_MASK); }

bool MatchBlock::IsAvailableSwap() const {
  // Both states must be STOP: a block that still stands but already has another next state may not
  // be swapped.
  return m_currState == S::STOP && m_nextState == S::STOP && m_ownerGrid != nullptr && !cellHas(F::AVAILABLE_SWAP_MASK);
}

// Includes SWAP_STOP, where the block has no match of its own but may still be waiting for its
// partner. IsSwapMoving leaves that state out.
bool MatchBlock::IsSwapping() const {
  return m_currState == S::SWAP_MOVE || m_currState == S::SWAP_MATCH || m_currState == S::SWAP_STOP;
}

bool MatchBlock::IsSwapMoving() const { return m_currState == S::SWAP_MOVE || m_currState == S::SWAP_MATCH; }

// END lets every direction through, and a diagonal setting refuses them all, because it is
// reserved for the double click. Any other setting accepts only itself: with UP_LEFT set no swap
// direction passes, yet IsValidInputDoubleClick returns true.
bool MatchBlock::IsVaildInputForMilepost(MatchMilepost milepost) const {
  if (m_inputForMilepost == MatchMilepost::END) return true;
  if (IsDiagonal(m_inputForMilepost)) return false;
  return milepost == m_inputForMilepost;
}

bool MatchBlock::IsValidInputDoubleClick() const {
  return m_inputForMilepost == MatchMilepost::END || IsDiagonal(m_inputForMilepost);
}

bool MatchBlock::IsSwapTo(MatchMilepost milepost) const {
  return m_ownerGrid != nullptr && m_ownerGrid->IsSwapTo(milepost);
}

// ---- texts --------------------------------------------------------------------------------------

std::string MatchBlock::ToString() const {
  // A missing row or column group is written as id 0.
  return MatchGridUnit::ToString() + platform::Format(":{0}={1},{2},{3},{4},{5},{6},Cube={7}", isPendingGroup(),
                                                      m_rowGroup ? m_rowGroup->HistoryID() : 0,
                                                      m_colGroup ? m_colGroup->HistoryID() : 0, m_currState, m_decision,
                                                      getGroupPriority(), getPriority(), m_cubeInfo.IsEmpty());
}

std::string MatchBlock::ToDebugString() const {
  // The flags come from the cell while the block has one, and from its own unit flags otherwise.
  const std::uint32_t flags = m_ownerGrid != nullptr ? ToBits(m_ownerGrid->Flags()) : ToBits(m_unitFlags);
  std::string text = platform::Format("{0}, blockKind[{1}],blockType[{2}], m_blockFlags[{3}], isDone[{4}]\n", m_point,
                                      UnitKind(), UnitType(), Bits(flags), isDebugDone());
  text += "\tm_curState[" + platform::EnumToString(m_currState) + "], m_nextState[" +
          platform::EnumToString(m_nextState) + "], m_decision[" + platform::EnumToString(m_decision) +
          "], DelayState[" + platform::EnumToString(m_delayState) + "], PendingState[" +
          platform::EnumToString(m_pendingState) + "]\n";
  text += platform::Format("\tIsPossessed[{0}], m_possessedDmgID[{1}]\n", IsDebugPossessed(), m_possessedDmgID);
  if (m_rowGroup) {
    text += platform::Format("\tm_rowGroup - ID[{0}], row[{1}], start[{2}], count[{3}], IDs[{4}], matchingType[{5}]\n",
                             m_rowGroup->HistoryID(), m_point.m_row, m_rowGroup->StartIndex(), m_rowGroup->Count(),
                             "[]", m_rowGroup->Type());
  } else {
    // The labels are written with empty brackets when there is no group, so the text keeps the
    // same number of lines either way.
    text += "\tm_rowGroup - ID[], row[], start[], count[], IDs[], matchingType[]\n";
  }
  if (m_colGroup) {
    text += platform::Format("\tm_colGroup - ID[{0}],col[{1}], start[{2}], count[{3}], IDs[{4}], matchingType[{5}]\n",
                             m_colGroup->HistoryID(), m_point.m_col, m_colGroup->StartIndex(), m_colGroup->Count(),
                             "[]", m_colGroup->Type());
  } else {
    text += "\tm_colGroup - ID[],col[], start[], count[], IDs[], matchingType[]\n";
  }
  text +=
      platform::Format("\tm_cubeInfo[{0}], m_cubeGroupBits[{1}]\n", m_cubeInfo.Count(), Bits(ToBits(m_cubeGroupBits)));
  return text;
}
