/*
 * Turns a goal kind and a type number into a checked index into the stage's tables, counts and
 * sums, and builds iterators over the live units. createTables comes first: until it has run the
 * count pointers are null and the sized vectors empty, so increases are refused and reads give 0.
 * A live count moves through change, which also tells the play mode about goals. Table membership
 * is separate: joining a table does not count a unit. Match groups go from a pool to the open
 * lists and back, and broken goals go into two sums, of which only one is reset.
 */
#include "match_engine/flow/stage/match_db.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/text/format.h"

namespace {

// An empty table refuses any index, because nothing is below a size of 0.
bool InRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Does no check of its own: the kind has to pass IsGoalKind first, or the result may index past
// the arrays kept by kind.
std::size_t KindIndex(MatchGoalKind kind) { return static_cast<std::size_t>(kind); }

bool IsGoalKind(MatchGoalKind kind) {
  const auto value = static_cast<std::int32_t>(kind);
  return value >= 0 && value < kGoalKindCount;
}

// The least number of line groups made ready in each direction, used again as the floor when room
// is reserved for a large board.
constexpr int kReadyGroups = 24;

}  // namespace

// The record the hint search answers in is made with the database: each
// search fills it again while no caller still holds the last answer.
MatchDB::MatchDB()
    : m_lastHint(std::make_shared<CHintInfo>(0, 0, CardinalDirection::NORTH, HintOrder::COUNT)),
      m_blankUnderGrids(std::make_shared<CBlankUnderGrids>()) {}

MatchDB::~MatchDB() = default;

// Negative sizes become 0, which leaves a table that refuses every type. The unit tables are sized
// before the totals, because the totals copy their sizes. A second call drops the units joined so
// far and sets these counts and sums back to 0.
void MatchDB::createTables(const CUnitTableSizes& sizes) {
  m_extensionTable.assign(static_cast<std::size_t>(std::max(sizes.extension, 0)), {});
  m_skillTable.assign(static_cast<std::size_t>(std::max(sizes.skill, 0)), {});
  // The new tables hold no pieces, so no bit may stay set from the old ones.
  m_heldSkillTables = 0;
  m_tileTable.assign(static_cast<std::size_t>(std::max(sizes.tile, 0)), {});
  m_propTable.assign(static_cast<std::size_t>(std::max(sizes.prop, 0)), {});
  m_singleTable.assign(static_cast<std::size_t>(std::max(sizes.single, 0)), {});
  m_towerTable.assign(static_cast<std::size_t>(std::max(sizes.tower, 0)), {});
  m_extensionTotals.assign(m_extensionTable.size(), 0);
  m_brickTotals.assign(kBrickTypeCount, 0);
  m_skillTotals.assign(m_skillTable.size(), 0);
  m_tileTotals.assign(m_tileTable.size(), 0);
  m_propTotals.assign(m_propTable.size(), 0);
  m_singleTotals.assign(m_singleTable.size(), 0);
  // The order has to follow the values of MatchGoalKind, since counts indexes this array by kind.
  // The entries point at member vectors, so resizing those vectors later does not break them.
  m_totalTable = {&m_extensionTotals, &m_brickTotals,  &m_skillTotals, &m_tileTotals,
                  &m_propTotals,      &m_singleTotals, nullptr,        nullptr};
  // Both sum tables get the same size for a kind. IncRunningSum relies on this: it checks the type
  // against one table and then indexes both. The fresh records also carry no listeners, so
  // listeners are added after this call.
  for (std::size_t kind = 0; kind < kGoalKindCount; ++kind) {
    const auto size = static_cast<std::size_t>(std::max(sizes.sums[kind], 0));
    m_runningSumTable[kind].assign(size, {});
    m_inGameBrokenGoalSums[kind].assign(size, {});
  }
  m_inGameMadeSkillSums.assign(static_cast<std::size_t>(std::max(sizes.madeSkill, 0)), {});
  // Enough line groups for the matches of a busy cascade, made now rather
  // than in its frames.
  m_rowGroupPool.Capacity(kReadyGroups);
  m_colGroupPool.Capacity(kReadyGroups);
  m_rowGroups.Reserve(kReadyGroups);
  m_colGroups.Reserve(kReadyGroups);
}

// A count of zero or less leaves the room as it is.
void MatchDB::ReserveBrickTables(int cells) {
  if (cells <= 0) return;
  const auto size = static_cast<std::size_t>(cells);
  for (BrickTable& table : m_pureBrickTable) table.Reserve(size);
  for (BrickTable& table : m_extBrickTable) table.Reserve(size);
  for (std::vector<BrickRef>& table : m_swapableBrickTable) table.reserve(size);
  // The loop variable hides the parameter of the same name within this statement only; the
  // division below uses the number of cells again. Each parity gets room for the whole board.
  for (std::vector<CPoint>& cells : m_dealCells) cells.reserve(size);
  // A line group a third of the cells a direction: what a busy cascade
  // has open at once on a large board, beyond the few every board has.
  const int groups = std::max(kReadyGroups, cells / 3);
  // With 49 cells a third is 16, so the floor of 24 holds; with 81 cells it is 27, so 27 groups
  // are made ready in each direction.
  m_rowGroupPool.Capacity(groups);
  m_colGroupPool.Capacity(groups);
  m_rowGroups.Reserve(static_cast<std::size_t>(groups));
  m_colGroups.Reserve(static_cast<std::size_t>(groups));
}

// ---- live counts ------------------------------------------------------------------------

MatchDB::Counts* MatchDB::counts(MatchGoalKind kind) const {
  // Null stands both for an unknown kind and for a kind without counts, so callers need only one
  // test.
  return IsGoalKind(kind) ? m_totalTable[KindIndex(kind)] : nullptr;
}

// Types come from stage data: one outside the kind's table is refused
// instead of indexing past it.
void MatchDB::change(MatchGoalKind kind, int type, int delta, const char* operation) {
  Counts* table = counts(kind);
  if (table == nullptr || !InRange(type, table->size())) {
    _ERR(platform::Format(".{0}({1}): Reject, Invalid type!", operation, type));
    return;
  }
  (*table)[static_cast<std::size_t>(type)] += delta;
  // The count has already changed here and stays changed whether or not the type is a goal or a
  // mode is present. It has no lower limit, so a decrease needs an earlier increase of the same
  // type: from 0 it would give -1.
  if (!__GOAL_::IsGoal(kind, type)) return;
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return;
  const int hash = CGoalHashHelper::ToGoalHash(kind, type);
  // The mode gets one call whatever the size of delta, so delta has to be 1 or -1, as the methods
  // below pass. With 2 the count would move by two for a single call to the mode.
  if (delta > 0) {
    mode->IncGoalTotal(hash);
  } else {
    mode->DecGoalTotal(hash);
  }
}

// The name passed along appears only in the log: with four extension types, type 9 is refused as
// IncExtension(9) and no count moves.
void MatchDB::IncExtension(int type) { change(MatchGoalKind::EXTENSION, type, 1, "IncExtension"); }
void MatchDB::DecExtension(int type) { change(MatchGoalKind::EXTENSION, type, -1, "DecExtension"); }
void MatchDB::IncBrick(int type) { change(MatchGoalKind::BRICK, type, 1, "IncBrick"); }
void MatchDB::DecBrick(int type) { change(MatchGoalKind::BRICK, type, -1, "DecBrick"); }
void MatchDB::IncSkill(int type) { change(MatchGoalKind::SKILL, type, 1, "IncSkill"); }
void MatchDB::DecSkill(int type) { change(MatchGoalKind::SKILL, type, -1, "DecSkill"); }
void MatchDB::IncTile(int type) { change(MatchGoalKind::TILE, type, 1, "IncTile"); }
void MatchDB::DecTile(int type) { change(MatchGoalKind::TILE, type, -1, "DecTile"); }
void MatchDB::IncProp(int type) { change(MatchGoalKind::PROP, type, 1, "IncProp"); }
void MatchDB::DecProp(int type) { change(MatchGoalKind::PROP, type, -1, "DecProp"); }
void MatchDB::IncSingle(int type) { change(MatchGoalKind::SINGLE, type, 1, "IncSingle"); }
void MatchDB::DecSingle(int type) { change(MatchGoalKind::SINGLE, type, -1, "DecSingle"); }

// Reads without logging, so asking about a type the stage does not have is no error.
int MatchDB::Item(MatchGoalKind goalKind, int type) const {
  const Counts* table = counts(goalKind);
  if (table == nullptr || !InRange(type, table->size())) return 0;
  return (*table)[static_cast<std::size_t>(type)];
}

// ---- special pieces ----------------------------------------------------------------------

void MatchDB::JoinSkill(int type, MatchSkill* skill) {
  // A missing piece or an unknown type is ignored without a log. Joining leaves the skill total
  // alone; IncSkill and DecSkill keep that.
  if (skill == nullptr || !InRange(type, m_skillTable.size())) return;
  m_skillTable[static_cast<std::size_t>(type)].Add(skill);
  keepSkillTableHeld(static_cast<std::size_t>(type));
}

// The type has to be the one the piece joined with, otherwise it stays in its first table and that
// table's bit stays set.
void MatchDB::LeaveSkill(int type, MatchSkill* skill) {
  if (skill == nullptr || !InRange(type, m_skillTable.size())) return;
  m_skillTable[static_cast<std::size_t>(type)].Remove(skill);
  keepSkillTableHeld(static_cast<std::size_t>(type));
}

// Works on the tables that exist now, so a call before createTables reserves nothing.
void MatchDB::ReserveSkillTables(int count) {
  if (count <= 0) return;
  for (SkillTable_t& table : m_skillTable) table.Reserve(static_cast<std::size_t>(count));
}

// The table's bit from its count after a change, whatever the change did
// (a piece already in a table is not added again, one in none is not
// removed).
void MatchDB::keepSkillTableHeld(std::size_t type) {
  // Shifting a 64-bit word by 64 or more is undefined, so types from 64 up get no bit.
  if (type >= kSummedSkillTables) return;
  // The one has to be 64 bits wide, as a plain int could not reach the upper types. For type 3 the
  // bit is 8: a held word of 5 becomes 13 when the first piece joins and 5 again when the last one
  // leaves.
  const std::uint64_t bit = std::uint64_t{1} << type;
  m_heldSkillTables = m_skillTable[type].Count() > 0 ? m_heldSkillTables | bit : m_heldSkillTables & ~bit;
}

// ---- match groups -------------------------------------------------------------------------

std::shared_ptr<CMatchRowGroup> MatchDB::AssignRowGroup() {
  std::shared_ptr<CMatchRowGroup> group = m_rowGroupPool.Assign();
  // The group is in the open list from here on, before the caller has filled it, so code that
  // walks RowGroups can meet it at once.
  m_rowGroups.Add(group);
  group->AssignHistoryID();
  return group;
}

std::shared_ptr<CMatchColGroup> MatchDB::AssignColGroup() {
  std::shared_ptr<CMatchColGroup> group = m_colGroupPool.Assign();
  m_colGroups.Add(group);
  group->AssignHistoryID();
  return group;
}

void MatchDB::ReleaseRowGroup(const std::shared_ptr<CMatchRowGroup>& group) {
  if (!group) {
    OpalLog::Error("[Opal] __DB_.ReleaseRowGroup(): Reject, group is null.");
    return;
  }
  // The group leaves the open list before it is cleared, so a walk over the list does not find a
  // pooled group, and it is cleared before it goes back, so its old match does not reach the next
  // user.
  m_rowGroups.Remove(group);
  group->Clear();
  m_rowGroupPool.Release(group);
}

void MatchDB::ReleaseColGroup(const std::shared_ptr<CMatchColGroup>& group) {
  if (!group) {
    OpalLog::Error("[Opal] __DB_.ReleaseColGroup(): Reject, group is null.");
    return;
  }
  m_colGroups.Remove(group);
  group->Clear();
  m_colGroupPool.Release(group);
}

// ---- queries --------------------------------------------------------------------------------
// A reverse iterator visits the lists from the last added to the first, so
// lists are added in the reverse of the order they are to be visited in.

std::shared_ptr<IReverseIterator<MatchDB::BrickRef>> MatchDB::GetAllBricks() {
  return CMultiReverseIterator<BrickRef>::__Build([this](IMultiReverseIterator<BrickRef>& itr) {
    // For types 0 and 1 the lists are added as pure 1, ext 1, pure 0, ext 0 and visited as ext 0,
    // pure 0, ext 1, pure 1. The counter is signed because an unsigned one would never drop below
    // 0 and end the loop.
    for (int type = kBrickTypeCount - 1; type >= 0; --type) {
      itr.Add(m_pureBrickTable[static_cast<std::size_t>(type)].ToReadOnly());
      itr.Add(m_extBrickTable[static_cast<std::size_t>(type)].ToReadOnly());
    }
  });
}

// Draws on the same tables as GetAllBricks, including the ext ones that GetRandomAllPureBricks
// leaves out.
std::shared_ptr<IRandomIterator<MatchDB::BrickRef>> MatchDB::GetRandomAllBricks() {
  return CMultiRandomIterator<BrickRef>::__Build([this](IMultiRandomIterator<BrickRef>& itr) {
    for (std::size_t type = 0; type < kBrickTypeCount; ++type) {
      itr.Add(m_extBrickTable[type].ToReadOnly());
      itr.Add(m_pureBrickTable[type].ToReadOnly());
    }
  });
}

std::shared_ptr<IReverseIterator<MatchDB::BrickRef>> MatchDB::GetBricks(int brickType) {
  // A wrong type gives an iterator over nothing rather than null, so callers can loop over the
  // answer without a test.
  if (!IsBrickType(brickType)) {
    _ERR(platform::Format(".GetBricks({0}): Reject, Invalid type!", brickType));
    return CMultiReverseIterator<BrickRef>::__Build([](IMultiReverseIterator<BrickRef>&) {});
  }
  const auto type = static_cast<std::size_t>(brickType);
  return CMultiReverseIterator<BrickRef>::__Build([this, type](IMultiReverseIterator<BrickRef>& itr) {
    itr.Add(m_pureBrickTable[type].ToReadOnly());
    itr.Add(m_extBrickTable[type].ToReadOnly());
  });
}

std::shared_ptr<IReverseIterator<MatchDB::BrickRef>> MatchDB::GetPureBricks(int brickType) {
  if (!IsBrickType(brickType)) {
    _ERR(platform::Format(".GetPureBricks({0}): Reject, Invalid type!", brickType));
    return CMultiReverseIterator<BrickRef>::__Build([](IMultiReverseIterator<BrickRef>&) {});
  }
  return CReverseIterator<BrickRef>::__Build(m_pureBrickTable[static_cast<std::size_t>(brickType)].ToReadOnly());
}

std::shared_ptr<IReverseIterator<MatchDB::BrickRef>> MatchDB::GetAllPureBricks() {
  return CMultiReverseIterator<BrickRef>::__Build([this](IMultiReverseIterator<BrickRef>& itr) {
    for (int type = kBrickTypeCount - 1; type >= 0; --type) {
      itr.Add(m_pureBrickTable[static_cast<std::size_t>(type)].ToReadOnly());
    }
  });
}

std::shared_ptr<IRandomIterator<MatchDB::BrickRef>> MatchDB::GetRandomAllPureBricks() {
  return CMultiRandomIterator<BrickRef>::__Build([this](IMultiRandomIterator<BrickRef>& itr) {
    for (const BrickTable& table : m_pureBrickTable) itr.Add(table.ToReadOnly());
  });
}

std::vector<MatchDB::BrickRef> MatchDB::GetRandomPureBricsks(int count) {
  std::vector<BrickRef> picked;
  if (count <= 0) return picked;
  const auto itr = GetRandomAllPureBricks();
  // The size is tested before each pick, so the loop stops at the count asked for, or earlier when
  // the bricks run out. The caller has to expect fewer than it asked for.
  for (; !itr->IsEnd() && static_cast<int>(picked.size()) < count; itr->Next()) picked.push_back(itr->Data());
  return picked;
}

std::shared_ptr<IReverseIterator<MatchDB::SkillRef>> MatchDB::GetAllSkills() {
  return CMultiReverseIterator<SkillRef>::__Build([this](IMultiReverseIterator<SkillRef>& itr) {
    // Added from the highest type down, so pieces of type 0 are visited first.
    for (auto it = m_skillTable.rbegin(); it != m_skillTable.rend(); ++it) itr.Add(it->ToReadOnly());
  });
}

// Looks from type 0 up and from the end of each list, the order of GetAllSkills, and returns at
// the first piece whose action is not locked. Null means there is none.
MatchSkill* MatchDB::GetFirstPureSkill() {
  for (const SkillTable_t& table : m_skillTable) {
    const auto& skills = table.ToReadOnly();
    for (auto it = skills.rbegin(); it != skills.rend(); ++it) {
      MatchSkill* skill = it->Get();
      // A reference in the table can give null, so it is tested before the piece is asked about
      // its lock.
      if (skill != nullptr && !skill->IsLockedAction()) return skill;
    }
  }
  return nullptr;
}

// Counts the bricks in the tables, not the totals kept by IncBrick. Without any bricks the answer
// is 0, which callers cannot tell from a real type 0.
int MatchDB::GetMostBrickType() const {
  int best = 0;
  int bestCount = 0;
  for (int type = kBrickTypeCount - 1; type >= 0; --type) {
    const auto t = static_cast<std::size_t>(type);
    const int count = m_pureBrickTable[t].Count() + m_extBrickTable[t].Count();
    // An equal count does not replace the best one, and the loop runs downwards, so the higher
    // type wins a tie: with nine bricks each of types 2 and 1 the answer is 2.
    if (count <= bestCount) continue;
    best = type;
    bestCount = count;
  }
  return best;
}

void MatchDB::Cleanup() {
  m_rowGroups.Clear();
  m_colGroups.Clear();
  // The object is emptied, not replaced, so those who took the shared pointer from
  // BlankUnderGridsPtr go on seeing the database's own list.
  m_blankUnderGrids->Clear();
  for (auto it = m_extensionTable.rbegin(); it != m_extensionTable.rend(); ++it) it->Clear();
  for (int type = kBrickTypeCount - 1; type >= 0; --type) {
    m_pureBrickTable[static_cast<std::size_t>(type)].Clear();
    m_extBrickTable[static_cast<std::size_t>(type)].Clear();
  }
  for (auto it = m_skillTable.rbegin(); it != m_skillTable.rend(); ++it) it->Clear();
  // Clearing the tables directly bypasses LeaveSkill, so the bits have to be reset here or empty
  // tables would still count as holding pieces.
  m_heldSkillTables = 0;
  for (auto it = m_tileTable.rbegin(); it != m_tileTable.rend(); ++it) it->Clear();
  for (auto it = m_propTable.rbegin(); it != m_propTable.rend(); ++it) it->Clear();
  for (auto it = m_singleTable.rbegin(); it != m_singleTable.rend(); ++it) it->Clear();
}

// ---- goal sums --------------------------------------------------------------------------------

RunningSum_t* MatchDB::sumAt(std::array<Sums, kGoalKindCount>& table, MatchGoalKind kind, int type,
                             const char* operation) {
  // The kind is tested first, because the second test already indexes the array by it.
  if (!IsGoalKind(kind) || !InRange(type, table[KindIndex(kind)].size())) {
    _ERR(platform::Format(".{0}({1},{2}): Reject, Invalid kind or type!", operation, kind, type));
    return nullptr;
  }
  // Points into the vector, so it must not be kept past a call to createTables.
  return &table[KindIndex(kind)][static_cast<std::size_t>(type)];
}

// Chosen by leaving out the operation name: the form for reads, which gives null without a log.
const RunningSum_t* MatchDB::sumAt(const std::array<Sums, kGoalKindCount>& table, MatchGoalKind kind, int type) const {
  if (!IsGoalKind(kind) || !InRange(type, table[KindIndex(kind)].size())) return nullptr;
  return &table[KindIndex(kind)][static_cast<std::size_t>(type)];
}

void MatchDB::IncRunningSum(MatchGoalKind goalKind, int type) {
  // Once the mode is cleared both sums stand still, and their listeners are not called.
  if (__MODE_::IsCleared()) return;
  RunningSum_t* inGame = sumAt(m_inGameBrokenGoalSums, goalKind, type, "IncRunningSum");
  if (inGame == nullptr) return;
  inGame->Inc();
  // No second check is needed, as both tables have equal sizes. The stage sum is raised first, so
  // a listener called from here already reads the new value there. After 3 breaks, a reset and 2
  // more, the running sum is 2 and the stage sum is 5.
  m_runningSumTable[KindIndex(goalKind)][static_cast<std::size_t>(type)].Inc();
}

int MatchDB::GetRunningSum(MatchGoalKind goalKind, int type) const {
  const RunningSum_t* sum = sumAt(m_runningSumTable, goalKind, type);
  return sum != nullptr ? sum->m_sum : 0;
}

// The listener hears increases of the running sum only and gets the new value. It stays joined
// through ResetAllRunningSums, which sets the sum to 0 without calling it.
void MatchDB::AddChangedRunningSum(MatchGoalKind goalKind, int type, const VoidDelegate<int>& listener) {
  if (RunningSum_t* sum = sumAt(m_runningSumTable, goalKind, type, "AddChangedRunningSum")) {
    sum->m_onChangedSum += listener;
  }
}

void MatchDB::RemoveChangedRunningSum(MatchGoalKind goalKind, int type, const VoidDelegate<int>& listener) {
  if (RunningSum_t* sum = sumAt(m_runningSumTable, goalKind, type, "RemoveChangedRunningSum")) {
    sum->m_onChangedSum -= listener;
  }
}

void MatchDB::ResetAllRunningSums() {
  for (int kind = kGoalKindCount - 1; kind >= 0; --kind) {
    Sums& sums = m_runningSumTable[static_cast<std::size_t>(kind)];
    for (auto it = sums.rbegin(); it != sums.rend(); ++it) it->Reset();
  }
}

int MatchDB::GetInGameBrokenGoalSum(MatchGoalKind goalKind, int type) const {
  const RunningSum_t* sum = sumAt(m_inGameBrokenGoalSums, goalKind, type);
  return sum != nullptr ? sum->m_sum : 0;
}

// Adds up the types of one kind: sums of 2, 0 and 5 give 7.
int MatchDB::GetInGameBrokenGoalSumTotal(MatchGoalKind goalKind) const {
  if (!IsGoalKind(goalKind)) return 0;
  const Sums& sums = m_inGameBrokenGoalSums[KindIndex(goalKind)];
  int total = 0;
  for (auto it = sums.rbegin(); it != sums.rend(); ++it) total += it->m_sum;
  return total;
}

// Has no test for a cleared mode, unlike IncRunningSum, so special pieces made after the clear
// still count.
void MatchDB::IncInGameMadeSkillSum(int skillType) {
  if (!InRange(skillType, m_inGameMadeSkillSums.size())) {
    _ERR(platform::Format(".IncInGameMadeSkillSum({0}): Reject, Invalid type!", skillType));
    return;
  }
  m_inGameMadeSkillSums[static_cast<std::size_t>(skillType)].Inc();
}

int MatchDB::GetInGameMadeSkillSum(int skillType) const {
  if (!InRange(skillType, m_inGameMadeSkillSums.size())) return 0;
  return m_inGameMadeSkillSums[static_cast<std::size_t>(skillType)].m_sum;
}

void MatchDB::IncMatchingTotal() {
  // Raised before the listeners run, so one that calls GetMatchingTotal reads the new total.
  ++m_matchingTotal;
  if (m_onChangeMatchingTotal) m_onChangeMatchingTotal();
}

void MatchDB::AddChangedMatchingTotal(const VoidDelegate<>& listener) { m_onChangeMatchingTotal += listener; }

// The counterpart of AddChangedMatchingTotal, despite the different ending of its name.
void MatchDB::RemoveChangedMatchingCount(const VoidDelegate<>& listener) { m_onChangeMatchingTotal -= listener; }
