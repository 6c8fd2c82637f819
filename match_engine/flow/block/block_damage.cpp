// How a block takes a hit: its extensions first; a block of a fired match
// only loses extensions; a possessed block ignores other hits; a hit that
// reaches the block breaks it at once. Also its own removal and the
// possession that holds a block for a hit or a mix still on its way.
#include "framework/foundation/opal_log.h"
#include "match_engine/board/board_space.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/block/match_block.h"

namespace {

using F = MatchGridFlag;
using S = MatchBlock::BlockState;

}  // namespace

// Answers -1 when this hit breaks the block, 1 when the block was already done or the damage is of
// type MATCH, and 0 when the block lives on.
int MatchBlock::TakeDamage(const CDamageInfoPtr& dmg) {
  if (!dmg) return 0;
  if (m_matchingInfo) {
    m_extensionMgr.TakeDamage(dmg);
    return 0;
  }
  if (isDone()) return 1;
  const bool possessed = IsPossessed();
  // A possessed block waits for one damage ID. Another hit still paints the tile, unless an
  // extension covers the cell.
  if (possessed && dmg->ID != m_possessedDmgID) {
    if (!cellHas(F::BLOCK_EXTENSION)) m_ownerGrid->PaintTile(dmg->m_paintTile);
    return 0;
  }
  // An answer of 0 or less ends the hit at the extensions: the block keeps its life and only looks
  // for a match again.
  if (m_extensionMgr.TakeDamage(dmg) <= 0) {
    if (possessed) {
      releasePossessed();
      switchToRematch();
      return 0;
    }
    procUngrouping();
    // A moving block goes to MATCH when it lands, so only a resting one is sent there now.
    if (cellHas(F::BLOCK_MOVING)) return 0;
    switchToRematch();
    return 0;
  }
  switch (dmg->Type) {
    case MatchDamageType::MATCH:
      _ERR(".TakeDamage(): Recursive call!");
      return 1;
    case MatchDamageType::HIT:
    case MatchDamageType::ALL_HIT:
      break;
    default:
      return 0;
  }
  loseLifeToHit(dmg, possessed);
  setDoneFlag();
  m_brokenType = MatchBrokenType::HIT;
  m_brokenDmgInfo = dmg;
  addDamageSpawnUnit(dmg);
  switchToDie();
  return -1;
}

void MatchBlock::loseLifeToHit(const CDamageInfoPtr& dmg, bool possessed) {
  --m_hp;
  // Possession has already taken the block out of its groups, so only the mark and the ID are
  // cleared; any other block must still leave its groups and end its move.
  if (possessed) {
    cellFlagOFF(F::BLOCK_POSSESSED);
    m_possessedDmgID = -1;
  } else {
    procUngrouping();
    if (MatchBlockMovementCore* movement = Movement()) movement->Finish();
  }
  if (m_ownerGrid != nullptr) m_ownerGrid->PaintTile(dmg->m_paintTile);
}

void MatchBlock::Suicide(bool brokenNoti) {
  if (isDone()) return;
  procUngrouping();
  if (MatchBlockMovementCore* movement = Movement()) movement->Finish();
  setDoneFlag();
  m_brokenType = MatchBrokenType::SUICIDE;
  m_brokenDmgInfo = brokenNoti ? MatchDMG::GEN().Generate(MatchDamageType::HIT)
                               : MatchDMG::GEN().GenerateNoNoti(MatchDamageType::HIT);
  switchToDie();
}

// A block that is already done skips the ungrouping and the flag and goes straight to removal.
void MatchBlock::Vanish() {
  if (!isDone()) {
    procUngrouping();
    setDoneFlag();
  }
  vanish();
}

void MatchBlock::vanishForSkip() {
  switchTo(S::DONE);
  vanish();
}

// ---- possession ---------------------------------------------------------------------------

void MatchBlock::_possess(int dmgID) {
  m_possessedDmgID = dmgID;
  procUngrouping();
  if (HasAny(m_spawnFlags, SpawnUnitFlag::DEPLOY)) {
    GetGameObject().SetWorldPosition(CBoardSpace::Current().PointToWorld(m_point));
  } else if (MatchBlockMovementCore* movement = Movement()) {
    movement->Finish();
  }
  cellFlagON(F::BLOCK_POSSESSED);
  leaveAvailableBlock();
  // The block parks in DONE without setDoneFlag(), so a release can still send it back to
  // matching.
  switchTo(S::DONE);
}

void MatchBlock::Possess(int dmgID) {
  if (IsPossessed()) return;
  _possess(dmgID);
}

// Unlike _possess(), this does not take the block off the available blocks, and it finishes a
// running move whatever the spawn flags say.
void MatchBlock::PossessForMix(int dmgID) {
  if (IsPossessed()) return;
  m_possessedDmgID = dmgID;
  procUngrouping();
  if (MatchBlockMovementCore* movement = Movement()) movement->Finish();
  cellFlagON(F::BLOCK_POSSESSED);
  switchTo(S::DONE);
}

// A release with another ID is ignored: a block possessed for 7 stays held when 5 is released.
void MatchBlock::ReleasePossessed(int dmgID) {
  if (!IsPossessed() || dmgID != m_possessedDmgID) return;
  releasePossessed();
  switchToRematch();
}

void MatchBlock::releasePossessed() {
  cellFlagOFF(F::BLOCK_POSSESSED);
  joinAvailableBlock();
  if (IMatchBlockAnimController* anim = BlockAnimCTRL()) anim->Reset();
}
