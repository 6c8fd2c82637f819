/*
 * Drives a special piece that fires when it is hit, tapped, swapped or mixed with another. These
 * ways in meet in prepareAction, which marks the skill done and builds its damage info, and then
 * lead to skill_action_s, where the mode runs the effect. From there the skill passes through the
 * condition step to its death, and notifyBorkenToMode reports it. A swap first stores the partner
 * and a shared damage id; a mix leaves one skill to fire with a combined hash while the other ends
 * quietly.
 */
#include "match_engine/flow/block/match_skill.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/matching/match_group.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/core/clock.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;
using S = MatchBlock::BlockState;

// Game time in seconds, the one clock for both setting and checking the skip stamp.
float Now() { return static_cast<float>(platform::Time::GameTime()); }

}  // namespace

void MatchSkill::OnAfterDeserialize() { m_goalHash = CGoalHashHelper::ToGoalHash(MatchGoalKind::SKILL, UnitType()); }

std::uint32_t MatchSkill::toMixHash(int otherType) const {
  const auto mine = static_cast<std::uint32_t>(UnitType());
  const auto other = static_cast<std::uint32_t>(otherType);
  // The smaller type goes in the upper half, so the order of the pair does not matter: 2 with 5
  // and 5 with 2 both give 2 * 65536 + 5 = 131077. Types must stay below 65536, or the halves
  // overlap.
  return (std::min(mine, other) << 16) | std::max(mine, other);
}

void MatchSkill::SetBrokenDamageInfo(MatchBrokenType brokenType, const CDamageInfoPtr& dmg) {
  m_brokenType = brokenType;
  m_brokenDmgInfo = dmg;
}

// ---- creation and reuse -----------------------------------------------------------------------

void MatchSkill::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  // The base part runs even if the info is null or of another kind; only the skill's own fields
  // and its count are then left out.
  MatchBlock::OnDynamicSpawned(spawnInfo);
  if (!spawnInfo) return;
  const auto* info = dynamic_cast<const CSkillSpawnInfo*>(spawnInfo.get());
  if (info == nullptr) {
    _ERR(platform::Format(".OnDynamicSpawned(): Invalid spawnInfo, kind={0}, type={1}!", spawnInfo->m_unitKind,
                          spawnInfo->m_unitType));
    return;
  }
  m_skipSwappedDmgID = info->m_skipDmgID;
  m_paintTile = info->m_paintTile;
  m_spawnOrigin = info->m_spawnOrigin;
  // The skill ignores the damage with the stored id, but only for this long; onUpdate then drops
  // the id.
  m_skipSwappedDmgStamp = Now() + kSkipDmgSeconds;
  if (MatchDB* db = MatchDB::Ext()) db->IncInGameMadeSkillSum(UnitType());
}

void MatchSkill::Reset() {
  // Clears what the last use left behind, for a reused skill would otherwise keep its old mix
  // hash, partner or skip id.
  MatchBlock::Reset();
  m_userAction = false;
  m_mixHash = NONE_MIX_HASH;
  m_skipSwappedDmgID = -1;
  m_swappedKind = MatchUnitKind::NONE;
  m_swappedType = 0;
  m_skipSwappedDmgStamp = 0.0f;
  m_swapAction = false;
  m_skipBrokenNoti = true;
}

void MatchSkill::onUpdate() {
  // Here -1 stands for no id to skip.
  if (m_skipSwappedDmgID != -1 && Now() > m_skipSwappedDmgStamp) m_skipSwappedDmgID = -1;
}

// ---- tables and counts --------------------------------------------------------------------------

void MatchSkill::joinAvailableBlock() {
  if (!isUsedDB()) return;
  MatchDB* db = MatchDB::Ext();
  const int type = UnitType();
  if (db != nullptr) db->JoinSkill(type, this);
}

void MatchSkill::leaveAvailableBlock() {
  if (!isUsedDB()) return;
  MatchDB* db = MatchDB::Ext();
  const int type = UnitType();
  if (db != nullptr) db->LeaveSkill(type, this);
}

void MatchSkill::incBlockTotal() {
  if (MatchDB* db = MatchDB::Ext()) db->IncSkill(UnitType());
}

void MatchSkill::decBlockTotal() {
  if (MatchDB* db = MatchDB::Ext()) db->DecSkill(UnitType());
}

void MatchSkill::notifyBorkenToMode() {
  // While m_skipBrokenNoti is true, the damage info decides whether to report. prepareMixWithFirst
  // sets it to false, so the absorbed skill still counts for the goal although its damage info is
  // a silent one.
  if (m_skipBrokenNoti && (!m_brokenDmgInfo || !m_brokenDmgInfo->NotiBroken)) return;
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode != nullptr && __GOAL_::IsGoal(MatchGoalKind::SKILL, UnitType())) mode->OnGoal(m_goalHash, m_updateGoalUI);
}

// ---- states -------------------------------------------------------------------------------------

void MatchSkill::initState() {
  // Has to run first, as the entries set below overwrite those of the base.
  MatchBlock::initState();
  const auto set = [this](S state, void (MatchSkill::*step)()) {
    m_stateTable[static_cast<std::size_t>(state)] = static_cast<StateFunc>(step);
  };
  set(S::MATCH, &MatchSkill::idle_s);
  set(S::SWAP_MATCH, &MatchSkill::idle_s);
  set(S::ACTION, &MatchSkill::skill_action_s);
  set(S::CONDITION, &MatchSkill::skill_condition_s);
}

// A disturbed skill simply comes to rest.
void MatchSkill::procLateMatchState() { changeToStop(); }

void MatchSkill::switchToRematch() {
  // The moving flag is taken off the cell by hand, because this skill goes straight to rest
  // instead of through a new match.
  cellFlagOFF(F::BLOCK_MOVING);
  changeToStop();
}

void MatchSkill::skill_action_s() {
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnSkillAction(this);
  if (m_ownerGrid != nullptr && m_brokenDmgInfo) m_ownerGrid->PaintTile(m_brokenDmgInfo->m_paintTile);
  // With a group, as after formMixGroup, the group's dismissal takes over. A lone skill moves
  // itself on, but only if the mode's call has not already asked for another state.
  if (m_rowGroup || m_colGroup) {
    groupDismiss();
  } else if (m_nextState == S::ACTION) {
    changeState(S::CONDITION);
  }
  glm::vec3 position = GetGameObject().WorldPosition();
  position.y += kActionLift;
  GetGameObject().SetWorldPosition(position);
}

void MatchSkill::skill_condition_s() { changeState(S::DIE); }

// ---- firing -------------------------------------------------------------------------------------

const std::shared_ptr<CTileSpawnInfo>& MatchSkill::brokenPaintTile() const {
  // The method returns a reference, so the empty case needs an object that outlives the call.
  static const std::shared_ptr<CTileSpawnInfo> none;
  return m_brokenDmgInfo ? m_brokenDmgInfo->m_paintTile : none;
}

void MatchSkill::takePaintTileOf(const CGrid* cell) {
  // Only fills a gap; a tile already chosen is kept.
  if (m_brokenDmgInfo && !m_brokenDmgInfo->m_paintTile) m_brokenDmgInfo->m_paintTile = CGrid::DetectPaintTile(cell);
}

// The done flag set here is what makes later hits and taps return early, so a skill fires once.
// Callers must check isDone beforehand where a second call is possible.
void MatchSkill::prepareAction() {
  clearAliveBit();
  setDoneFlag();
  m_brokenType = MatchBrokenType::HIT;
  // Passes on the id of the swap, which the prepare methods gave to both blocks.
  m_brokenDmgInfo = MatchDMG::GEN().GenerateValid(MatchDamageType::HIT, m_swappedDmgID);
  m_brokenDmgInfo->m_paintTile = m_paintTile ? m_paintTile : CGrid::DetectPaintTile(m_ownerGrid);
}

bool MatchSkill::procUserAction() {
  prepareAction();
  switchToAction();
  return true;
}

bool MatchSkill::DoUserAction() {
  // A locked skill refuses the player's tap; DoAction below checks only the done flag.
  if (isDone() || IsLockedAction()) return false;
  m_userAction = true;
  return procUserAction();
}

void MatchSkill::DoAction() {
  if (isDone()) return;
  prepareAction();
  switchToAction();
}

// ---- damage --------------------------------------------------------------------------------------

int MatchSkill::TakeDamage(const CDamageInfoPtr& dmg) {
  if (!dmg) return 0;
  // A skill already fired lets the hit through with 1, while 0 below means the hit ended here.
  if (isDone()) return 1;
  const bool possessed = IsPossessed();
  // A possessed skill reacts only to the damage it was reserved for.
  if (possessed && dmg->ID != m_possessedDmgID) return 0;
  if (dmg->ID == m_skipSwappedDmgID) {
    // The id is used up by the first hit it wards off, so a second hit with it counts.
    m_skipSwappedDmgID = -1;
    return 0;
  }
  if (m_invulnerable) {
    if (m_ownerGrid != nullptr) m_ownerGrid->PaintTile(dmg->m_paintTile);
    return 0;
  }
  // The extension takes the hit in place of the skill. A possessed skill must then be released and
  // put to rest, or it would go on waiting for damage already spent.
  if (m_extensionMgr.TakeDamage(dmg) <= 0) {
    if (possessed) {
      releasePossessed();
      switchToRematch();
    }
    return 0;
  }
  switch (dmg->Type) {
    case MatchDamageType::MATCH:
      _ERR(platform::Format(".TakeDamage({0}): Invalid Damage.", dmg->Type));
      return 0;
    case MatchDamageType::ALL_HIT:
      // This kind of hit kills without firing: it skips prepareAction and goes to die, keeping the
      // given damage info for the report.
      --m_hp;
      if (m_ownerGrid != nullptr) m_ownerGrid->PaintTile(dmg->m_paintTile);
      m_brokenType = MatchBrokenType::HIT;
      m_brokenDmgInfo = dmg;
      addDamageSpawnUnit(dmg);
      clearAliveBit();
      setDoneFlag();
      switchToDie();
      return -1;
    case MatchDamageType::HIT:
      break;
    default:
      return 0;
  }
  loseLifeToHit(dmg, possessed);
  // Read before the calls below change the block. A hit in mid-swap fires the skill at once, so
  // the swap has to be confirmed here and not in procLateSwapMatchState.
  const bool swapping = IsSwapping();
  prepareAction();
  if (swapping) {
    if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnSwapOk(m_swappedID);
  }
  addDamageSpawnUnit(dmg);
  switchToAction();
  return -1;
}

void MatchSkill::Suicide(bool brokenNoti) {
  if (isDone()) return;
  if (MatchBlockMovementCore* movement = Movement()) movement->Finish();
  setDoneFlag();
  m_brokenType = MatchBrokenType::SUICIDE;
  m_brokenDmgInfo = brokenNoti ? MatchDMG::GEN().Generate(MatchDamageType::HIT)
                               : MatchDMG::GEN().GenerateNoNoti(MatchDamageType::HIT);
  switchToDie();
}

// ---- swap ------------------------------------------------------------------------------------------

void MatchSkill::takeSwapPartner(const MatchBlock* partner) {
  // Remembers the cell held before the swap; procLateSwapMatchState looks there for a paint tile.
  m_prevSwapPoint = m_point;
  m_swappedKind = partner != nullptr ? partner->UnitKind() : MatchUnitKind::NONE;
  m_swappedType = partner != nullptr ? partner->UnitType() : 0;
}

void MatchSkill::prepareSwapWithSecond(MatchBlock* second) {
  takeSwapPartner(second);
  // A partner id of 0 means there is no swap to act on. Otherwise both blocks get one common
  // damage id.
  if (m_swappedID != 0) {
    m_swapAction = true;
    const int id = MatchDMG::GEN().GenerateID();
    SetSwappedDmgID(id);
    if (second != nullptr) second->SetSwappedDmgID(id);
  }
  prepareMove();
}

// The first block, when it is a skill, already gave both blocks its id.
void MatchSkill::prepareSwapWithFirst(MatchBlock* first) {
  takeSwapPartner(first);
  if (m_swappedID != 0) {
    m_swapAction = true;
    // A new id here would replace the shared one, so it is made only if the first block is no
    // skill.
    if (dynamic_cast<MatchSkill*>(first) == nullptr) {
      const int id = MatchDMG::GEN().GenerateID();
      SetSwappedDmgID(id);
      if (first != nullptr) first->SetSwappedDmgID(id);
    }
  }
  prepareMove();
}

void MatchSkill::procLateSwapMatchState() {
  // Four ways out: no partner left, so the swap just stops; no swap action, so the skill is done;
  // locked or told to skip, so it stops without firing; otherwise it fires.
  if (m_swappedID == 0) {
    changeState(S::SWAP_STOP);
    return;
  }
  if (!m_swapAction) {
    clearAliveBit();
    changeState(S::DONE);
    return;
  }
  if (IsLockedAction() || isSkipSwapAction()) {
    m_swapAction = false;
    changeState(S::SWAP_STOP);
    return;
  }
  prepareAction();
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnSwapOk(m_swappedID);
  // prepareAction has already tried the spawn tile and the present cell. The cell the skill came
  // from is the last choice.
  if (!brokenPaintTile()) {
    const IMatchBoard* current = board();
    const CGrid* prevGrid = current != nullptr ? current->Area(m_prevSwapPoint.m_row, m_prevSwapPoint.m_col) : nullptr;
    if (prevGrid == nullptr) {
      _ERR(".procLateSwapMatchState( ): prevGrid is Null!");
    } else {
      takePaintTileOf(prevGrid);
    }
  }
  pendingChangeTo(S::ACTION, kSwapActionTicks);
}

// ---- mix ---------------------------------------------------------------------------------------------

void MatchSkill::formMixGroup(MatchBlock* second) {
  // The block with the smaller column or row is passed first in each call: with this skill in
  // column 4 and the other in column 3, the other leads. Blocks that share neither row nor column
  // form no group.
  const CPoint& other = second->Point();
  if (other.m_row == m_point.m_row) {
    if (m_point.m_col < other.m_col) {
      CMatchRowGroup::MakeGroupWithRight(this, second);
    } else {
      CMatchRowGroup::MakeGroupWithLeft(second, this);
    }
  } else if (other.m_col == m_point.m_col) {
    if (m_point.m_row < other.m_row) {
      CMatchColGroup::MakeGroupWithDown(this, second);
    } else {
      CMatchColGroup::MakeGroupWithUp(second, this);
    }
  }
}

void MatchSkill::prepareMixWithSecond(MatchBlock* second) {
  auto* skill = dynamic_cast<MatchSkill*>(second);
  // Only logged; a block of another kind is still grouped and hashed, and with null just those two
  // steps are left out.
  if (skill == nullptr) _ERR(".prepareMixWithSecond(): secondTarget is Not Skill !");
  takeSwapPartner(second);
  SetSwappedDmgID(MatchDMG::GEN().GenerateID());
  if (second != nullptr) {
    // The hash is what marks this skill as the one that carries the mix.
    m_mixHash = toMixHash(second->UnitType());
    formMixGroup(second);
  }
  setDoneFlag();
}

// Runs on the skill that is used up. It has no mix hash, no swap action and no death delay, and
// goes straight to DONE, so only its partner fires.
void MatchSkill::prepareMixWithFirst(MatchBlock* first) {
  if (dynamic_cast<MatchSkill*>(first) == nullptr) _ERR(".prepareMixWithFirst(): First is Not Skill !");
  m_mixHash = NONE_MIX_HASH;
  m_brokenDmgInfo = MatchDMG::GEN().GenerateNoNoti(MatchDamageType::HIT);
  m_swapAction = false;
  m_skipBrokenNoti = false;
  setDoneFlag();
  SetDeathDelay(0.0f);
  clearAliveBit();
  changeState(S::DONE);
}

bool MatchSkill::mixing(MatchBlock* target, bool /*exchangePoint*/) {
  // Uses the damage id set in prepareMixWithSecond, so that call must come first.
  prepareAction();
  // If neither the spawn info nor its own cell gave a tile, the target's cell may supply one.
  if (!brokenPaintTile() && target != nullptr) takePaintTileOf(target->Grid());
  switchToDelay(S::ACTION, __BlockMixDelay);
  return true;
}
