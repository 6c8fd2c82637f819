/*
 * Keeps a colour piece listed, counted and moving through a fired match. OnAfterDeserialize turns
 * the type into the goal hash and colour bit that notifyBorkenToMode later reports with. The join,
 * leave, gain and lose methods move the brick between the two tables of its type, and
 * m_extensionMgr decides which one is right. initState hooks in two steps: action_s hands the
 * match to the mode and dismisses the groups, then condition_s spends the match's damage and sends
 * the brick back to rematch or on to die.
 */
#include "match_engine/flow/block/match_brick.h"

#include <algorithm>
#include <cstdlib>

#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;

// This is 2 to the 17th, so the type number is written from bit 17 upwards and the lower seventeen
// flag bits stay untouched.
constexpr std::uint32_t kBrickTypeStep = 131072;

}  // namespace

void MatchBrick::OnAfterDeserialize() {
  const int type = static_cast<int>(m_brickType);
  if (!IsBrickType(type)) {
    _ERR(platform::Format(".OnAfterDeserialize(): Invalid brick type={0}!", type));
    return;
  }
  m_goalHash = CGoalHashHelper::ToGoalHash(type);
  // One bit per type, so several colours can be combined in a mask: type 3 gives 1 shifted by 3,
  // which is 8. The range check above also keeps the shift count valid.
  m_brickBit = static_cast<MatchBrickBit>(1u << static_cast<std::uint32_t>(type));
}

MatchGridFlag MatchBrick::_blockTypeBit() const {
  const int type = static_cast<int>(m_brickType);
  if (!IsBrickType(type)) return F::NONE;
  // The added 1 keeps the field non-zero even for type number 0. Type 2 gives 3 * 131072 = 393216,
  // which sets bits 17 and 18; the result is a number within a field, not one bit per type.
  return static_cast<F>((static_cast<std::uint32_t>(type) + 1u) * kBrickTypeStep);
}

bool MatchBrick::IsEqual(const MatchBrick* brick) const {
  if (brick == nullptr) {
    _ERR(".IsEqual(): Reject, brick is null!");
    return false;
  }
  const CGrid* mine = Grid();
  const CGrid* theirs = brick->Grid();
  // The comparison reads the flags of the two cells, not m_brickType, so a brick without a cell
  // equals nothing, not even itself.
  if (mine == nullptr || theirs == nullptr) return false;
  return (mine->Flags() & F::BLOCK_TYPE_MASK) == (theirs->Flags() & F::BLOCK_TYPE_MASK);
}

// ---- tables and counts ----------------------------------------------------------------

void MatchBrick::joinAvailableBlock() {
  const int type = static_cast<int>(m_brickType);
  MatchDB* db = MatchDB::Ext();
  if (db == nullptr || !IsBrickType(type)) return;
  const bool withExtension = m_extensionMgr.HasExtension();
  // The extension state at this moment picks the table, and the type, already range-checked, is
  // the index into it.
  auto& own = (withExtension ? db->ExtBrickTable() : db->PureBrickTable())[static_cast<std::size_t>(type)];
  auto& other = (withExtension ? db->PureBrickTable() : db->ExtBrickTable())[static_cast<std::size_t>(type)];
  if (other.Has(this)) {
    _ERR(withExtension ? ".joinAvailableBlock(): Already Pure member!" : ".joinAvailableBlock(): Already Ext member!");
    // A brick stands in one table only.
    other.Remove(this);
  }
  own.Add(this);
}

void MatchBrick::leaveAvailableBlock() {
  const int type = static_cast<int>(m_brickType);
  MatchDB* db = MatchDB::Ext();
  if (db == nullptr || !IsBrickType(type)) return;
  const bool withExtension = m_extensionMgr.HasExtension();
  // The table is worked out afresh from the current extension state, not remembered from the join.
  // That is why the opposite table is searched too: a brick left there would still be offered as
  // available.
  auto& own = (withExtension ? db->ExtBrickTable() : db->PureBrickTable())[static_cast<std::size_t>(type)];
  auto& other = (withExtension ? db->PureBrickTable() : db->ExtBrickTable())[static_cast<std::size_t>(type)];
  if (other.Has(this)) {
    _ERR(withExtension ? ".leaveAvailableBlock(): Already Pure member!"
                       : ".leaveAvailableBlock(): Already Ext member!");
    other.Remove(this);
  }
  own.Remove(this);
}

void MatchBrick::incBlockTotal() {
  if (MatchDB* db = MatchDB::Ext()) db->IncBrick(static_cast<int>(m_brickType));
}

void MatchBrick::decBlockTotal() {
  if (MatchDB* db = MatchDB::Ext()) db->DecBrick(static_cast<int>(m_brickType));
}

void MatchBrick::onGainExtension() {
  const int type = static_cast<int>(m_brickType);
  MatchDB* db = MatchDB::Ext();
  // An index of -1 means that no table holds the brick. Such a brick must not be listed just
  // because its extension changed; joinAvailableBlock will pick the right table later.
  if (db == nullptr || !IsBrickType(type) || BrickIndexedIndex() == -1) return;
  db->PureBrickTable()[static_cast<std::size_t>(type)].Remove(this);
  db->ExtBrickTable()[static_cast<std::size_t>(type)].Add(this);
}

void MatchBrick::onLoseExtension() {
  const int type = static_cast<int>(m_brickType);
  MatchDB* db = MatchDB::Ext();
  if (db == nullptr || !IsBrickType(type) || BrickIndexedIndex() == -1) return;
  db->ExtBrickTable()[static_cast<std::size_t>(type)].Remove(this);
  db->PureBrickTable()[static_cast<std::size_t>(type)].Add(this);
}

void MatchBrick::notifyBorkenToMode() {
  // Without damage info, or with info that asks for silence, neither of the two reports below is
  // made. The assist report and the goal report are independent, so one broken brick can cause
  // both.
  if (!m_brokenDmgInfo || !m_brokenDmgInfo->NotiBroken) return;
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return;
  if (__MODE_::IsAssistBrick(m_brickBit)) mode->OnAssistBrickBroken(m_brokenType, m_brokenDmgInfo);
  if (__GOAL_::IsGoal(MatchGoalKind::BRICK, static_cast<int>(m_brickType))) mode->OnGoal(m_goalHash, m_updateGoalUI);
}

// ---- states ----------------------------------------------------------------------------

void MatchBrick::initState() {
  // The base fills the table first; the two entries below then replace its steps, so the order
  // matters.
  MatchBlock::initState();
  m_stateTable[static_cast<std::size_t>(BlockState::ACTION)] = static_cast<StateFunc>(&MatchBrick::action_s);
  m_stateTable[static_cast<std::size_t>(BlockState::CONDITION)] = static_cast<StateFunc>(&MatchBrick::condition_s);
}

void MatchBrick::action_s() {
  if (MatchDB* db = MatchDB::Ext()) db->IncMatchingTotal();
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnBrickAction(this);
  groupDismiss();
}

void MatchBrick::mergeMove() {
  // Relies on the caller having checked m_matchingInfo. A brick already on the origin only plays
  // its animation, with no direction, and counts as moved.
  const CPoint origin = m_matchingInfo->m_origin;
  if (origin.m_row == m_point.m_row && origin.m_col == m_point.m_col) {
    playMergeAnim(MatchDirection::NONE);
    m_mergeMoved = true;
    return;
  }
  // For a cube match only bricks marked as part of the cube or cross cube glide; for other matches
  // the cross cube bricks are the ones that stay behind.
  const bool glides = m_matchingInfo->IsCube() ? (m_isCube || m_isCrossCube) : !m_isCrossCube;
  if (!glides) return;
  playMergeAnim(MatchPointHelper::ToDirection(origin, m_point));
  const int distance = std::max(std::abs(origin.m_row - m_point.m_row), std::abs(origin.m_col - m_point.m_col));
  // The longer of the two axis distances sets the depth: from row 4, column 3 to an origin at row
  // 2, column 3 it is max(2, 0) = 2. Longer ways are capped at DEPTH_5.
  const int depth = std::clamp(distance, 1, static_cast<int>(MatchMovementDepth::DEPTH_5));
  if (MatchBlockMovementCore* movement = Movement()) movement->DeployTo(origin, static_cast<MatchMovementDepth>(depth));
  m_mergeMoved = true;
}

void MatchBrick::condition_s() {
  // This check and the next one only log; the step still runs to a result.
  if (m_rowGroup || m_colGroup) {
    _ERR(platform::Format(".condition_s(): Not dismissed Group, row[{0}], col[{1}], rowGroup[{2}],colGroup[{3}]!",
                          m_point.m_row, m_point.m_col, m_rowGroup != nullptr, m_colGroup != nullptr));
  }
  if (!m_matchingInfo) {
    _ERR(platform::Format(".condition_s(): m_matchingInfo is Null,row[{0}], col[{1}]!", m_point.m_row, m_point.m_col));
  }
  const CDamageInfoPtr dmg = m_matchingInfo ? m_matchingInfo->DmgInfo() : nullptr;
  CGrid* cell = Grid();
  bool survives = false;
  if (dmg) {
    MatchGridUnit* cover = cell != nullptr ? cell->Item(MatchUnitLayer::SKY) : nullptr;
    // A result of 0 or less means the hit was stopped. A cover on the sky layer is asked first,
    // and if it stops the hit the extension is not damaged at all, so one match wears down one
    // protection.
    const bool covered = cover != nullptr && cover->TakeDamage(dmg) <= 0;
    survives = covered || m_extensionMgr.TakeDamage(dmg) <= 0;
    if (survives) writeHistory(covered ? "CONDITION -> REMATCH" : "CONDITION -> REMATCH 2");
  }
  if (survives) {
    tossMatchingSpawnInfo();
    changeToRematch();
    return;
  }
  if (m_matchingInfo && m_matchingInfo->IsMergeMove()) mergeMove();
  // Stored before changeToDie because notifyBorkenToMode stays silent without it. With no matching
  // info it is null, and the brick breaks unreported.
  m_brokenDmgInfo = dmg;
  if (cell != nullptr && m_matchingInfo) cell->PaintTile(m_matchingInfo->m_paintTile);
  changeToDie();
}
