/*
 * Offers a spawner a unit in place of its own draw. Awake registers the unit types with their
 * pools and prepares a goal hash and a spawn note for each, so it has to run before Hook. Hook
 * then passes a random gate, checks the goal shortage where the entry asks for it, and lets Make
 * check the live count and place the unit. A null result at any step means that nothing was
 * placed.
 */
#include "match/logic/match_balancers.h"

#include "match/logic/pomelo_db.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/core/random.h"

namespace balancer_detail {

MatchGoalKind GoalKindOf(HookBlockKind kind) {
  switch (kind) {
    case HookBlockKind::SKILL:
      return MatchGoalKind::SKILL;
    case HookBlockKind::SINGLE:
      return MatchGoalKind::SINGLE;
    // BRICK comes here too, as does any value outside the enum.
    default:
      return MatchGoalKind::BRICK;
  }
}

void RegisterPooled(HookBlockKind kind, int type, const std::vector<CMatchBlockExtData>& extensions) {
  // Skills have no registration of their own here, but the extensions are registered for every
  // kind.
  if (kind == HookBlockKind::BRICK) PomeloUnitRes::Brick().RegisterUseBrick(type, true);
  if (kind == HookBlockKind::SINGLE) PomeloUnitRes::Single().Register(type, true);
  for (const CMatchBlockExtData& ext : extensions) PomeloUnitRes::Extension().Register(ext.Type, true);
}

std::shared_ptr<CSpawnUnitInfo> SpawnInfoOf(HookBlockKind kind, int type, int hp,
                                             const std::vector<CMatchBlockExtData>& extensions) {
  switch (kind) {
    case HookBlockKind::SKILL:
      return std::make_shared<CSkillSpawnInfo>(type, SpawnUnitFlag::DEPLOY, ToExtInfos(extensions), nullptr, -1);
    case HookBlockKind::SINGLE:
      // Only a SINGLE uses hp. The DEPLOY flag in all three notes goes with the Marking call in
      // Make.
      return std::make_shared<CSingleSpawnInfo>(type, SpawnUnitFlag::DEPLOY, hp, ToExtInfos(extensions));
    default:
      return std::make_shared<CBrickSpawnInfo>(type, SpawnUnitFlag::DEPLOY, ToExtInfos(extensions));
  }
}

int LiveCount(HookBlockKind kind, int type) {
  MatchDB* db = MatchDB::IsExist() ? MatchDB::Ext() : nullptr;
  // Without a match database the count is 0, so a positive limit holds nothing back.
  return db != nullptr ? db->Item(GoalKindOf(kind), type) : 0;
}

MatchBlock* Make(HookBlockKind kind, int type, int liveCount, const CPoint& point,
                 const std::shared_ptr<CSpawnUnitInfo>& info) {
  // Tested before a pool is asked, so a full board costs no block. With liveCount 1, a single unit
  // of the type already counted is enough to refuse.
  if (LiveCount(kind, type) >= liveCount) return nullptr;
  MatchBlock* block = nullptr;
  if (kind == HookBlockKind::BRICK) block = PomeloUnitRes::Brick().AssignBrick(type);
  if (kind == HookBlockKind::SKILL) block = PomeloUnitRes::Skill().Assign(type);
  if (kind == HookBlockKind::SINGLE) block = PomeloUnitRes::Single().Assign(type);
  IMatchBoard* board = __LOGIC_::Board();
  if (block == nullptr || board == nullptr) return nullptr;
  // The block is marked into its cell before it is told that it has spawned, the same order
  // MatchBlockMaker::build keeps.
  board->Marking(point, block);
  block->OnDynamicSpawned(info);
  return block;
}

}  // namespace balancer_detail

namespace {
bool IsShort(MatchGoalKind kind, int type, int goalHash) {
  if (!__GOAL_::IsGoal(kind, type)) return false;
  IMatchMode* mode = __LOGIC_::Mode();
  return mode != nullptr && mode->GetGoalShortage(goalHash) >= 1;
}
}  // namespace

void MatchHookBalancerBase::Awake() {
  balancer_detail::RegisterPooled(kind(), type(), m_extensions);
  m_goalHash = CGoalHashHelper::ToGoalHash(balancer_detail::GoalKindOf(kind()), type());
  // Made once and handed to every unit this balancer spawns. Hook reads type() afresh, so changing
  // the type after Awake would leave this note and the hash on the old one.
  m_spawnInfo = balancer_detail::SpawnInfoOf(kind(), type(), hp(), m_extensions);
}

MatchBlock* MatchHookBalancerBase::Hook(const CPoint& point) {
  // Only a draw of 0 goes on, so a larger m_probability makes the balancer act less often, and a
  // value below 1 turns it off.
  if (m_probability < 1 || platform::Random::Range(0, m_probability) != 0) return nullptr;
  if (m_relationGoal && !IsShort(balancer_detail::GoalKindOf(kind()), type(), m_goalHash)) return nullptr;
  return balancer_detail::Make(kind(), type(), m_liveCount, point, m_spawnInfo);
}

void MatchHookMultiBalancer::Awake() {
  for (const CHookBlockInfo& info : m_hookBlockInfos) {
    balancer_detail::RegisterPooled(info.m_blockKind, info.m_blockType, info.m_extensions);
    CHookData data;
    data.m_info = info;
    data.m_goalKind = balancer_detail::GoalKindOf(info.m_blockKind);
    data.m_goalHash = CGoalHashHelper::ToGoalHash(data.m_goalKind, info.m_blockType);
    data.m_spawnInfo = balancer_detail::SpawnInfoOf(info.m_blockKind, info.m_blockType, info.m_hp, info.m_extensions);
    m_hookTable.push_back(std::move(data));
  }
  // The rotation runs from the last entry down to the first; an empty list gives -1, which Hook
  // refuses.
  m_startIndex = static_cast<int>(m_hookTable.size()) - 1;
}

MatchBlock* MatchHookMultiBalancer::Hook(const CPoint& point) {
  if (m_probability < 1 || platform::Random::Range(0, m_probability) != 0) return nullptr;
  if (m_startIndex < 0 || m_hookTable.empty()) return nullptr;
  // The number of steps is fixed before any entry is dropped, so one call always ends.
  const int visits = static_cast<int>(m_hookTable.size());
  int a = m_startIndex;
  MatchBlock* made = nullptr;
  for (int visit = 0; visit < visits && !m_hookTable.empty(); ++visit) {
    // An index taken before a drop can lie past the end: with three entries, dropping index 0
    // gives next = 2, but only 0 and 1 remain, so 1 is used.
    if (a >= static_cast<int>(m_hookTable.size())) a = static_cast<int>(m_hookTable.size()) - 1;
    const CHookData& entry = m_hookTable[static_cast<std::size_t>(a)];
    const int next = back(a);
    // An entry tied to a goal the stage does not have is dropped for good: the last entry fills
    // its slot and the table shrinks. One that is a goal but not short now stays for later calls.
    if (entry.m_info.m_relationGoal && !__GOAL_::IsGoal(entry.m_goalKind, entry.m_info.m_blockType)) {
      // Stepped back while the table still has its old size, to keep pace with the entry about to
      // go.
      m_startIndex = back(m_startIndex);
      m_hookTable[static_cast<std::size_t>(a)] = std::move(m_hookTable.back());
      m_hookTable.pop_back();
      a = next;
      continue;
    }
    const bool wanted = !entry.m_info.m_relationGoal || IsShort(entry.m_goalKind, entry.m_info.m_blockType, entry.m_goalHash);
    if (wanted) {
      made = balancer_detail::Make(entry.m_info.m_blockKind, entry.m_info.m_blockType, entry.m_info.m_liveCount, point,
                                   entry.m_spawnInfo);
      if (made != nullptr) break;
    }
    a = next;
  }
  if (m_hookTable.empty()) {
    // Later calls stop at the check near the top.
    m_startIndex = -1;
    return made;
  }
  // Deleting the entry at index 0 moved the start to the old last index,
  // one past the shrunk table: this step brings it back to the new last
  // entry, so the rotation goes on from the next entry.
  m_startIndex = back(m_startIndex);
  return made;
}
