/*
 * Chooses the cells airplanes fly to. Between Begin and End each Register opens a goal and the
 * AddGoal calls after it attach conditions, which keep pointers to the database's unit lists.
 * PickTargetPointsInto then asks the goals' conditions in turn for the points still missing and
 * fills the rest with random cells. The conditions share the caller's point list and the locks on
 * the cells, so what one takes narrows what the next may choose.
 */
#include "match/modes/airplane_goal_control.h"

#include <array>

#include "match/logic/pomelo_db.h"
#include "match/modes/skill_tables.h"
#include "match/units/match_singles.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_fusion.h"
#include "match_engine/flow/block/match_single.h"
#include "match_engine/flow/features/match_prop.h"
#include "match_engine/flow/features/match_tower.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/core/random.h"

namespace {

constexpr MatchGridFlag kFillUpAvoid = MatchGridFlag::LOCK_ON_REF | MatchGridFlag::NO_ENTRY_REF |
                                       MatchGridFlag::BLOCK_POSSESSED;
constexpr MatchGridFlag kExtAvoid = MatchGridFlag::CLOSED | MatchGridFlag::TURNOFF | MatchGridFlag::LOCK_ON_REF |
                                    MatchGridFlag::BLOCK_DONE | MatchGridFlag::BLOCK_POSSESSED;
constexpr MatchGridFlag kPaintAvoid =
    MatchGridFlag::TURNOFF | MatchGridFlag::PAINT_TILE | MatchGridFlag::NO_TILE | MatchGridFlag::LOCK_ON_REF;
// The prop table index that CMiddleStoneTakeDamageCond adds on top of the types its goals name.
constexpr int kBigStone = 11;
constexpr int kTestDepth = 3;

// A walk over [0, n) from a uniformly drawn start, up or down with equal
// chance, wrapping; stops when `visit` answers true.
template <class F>
bool Rotate(int n, F visit) {
  // An empty range answers false without drawing any random number.
  if (n <= 0) return false;
  const int start = platform::Random::Range(0, n);
  const bool up = platform::Random::Range(0, 2) == 0;
  for (int i = 0; i < n; ++i) {
    // With n = 5 and start 3 the order is 3, 4, 0, 1, 2 going up and 3, 2, 1, 0, 4 going down.
    // Adding n keeps the left side of % from going negative.
    const int index = up ? (start + i) % n : (start - i + n) % n;
    if (visit(index)) return true;
  }
  return false;
}

// These overloads turn each kind of list entry into a plain pointer, so CListCondition can walk
// any of the tables and deduce its Unit type from them.
template <class T>
T* UnitOf(const CTableRef<T>& ref) {
  return ref.Get();
}
template <class T>
T* UnitOf(const platform::Ref<T>& ref) {
  return ref.Get();
}
template <class T>
T* UnitOf(const std::shared_ptr<T>& ref) {
  return ref.get();
}
template <class T>
T* UnitOf(T* ref) {
  return ref;
}

// May be null; callers then add no list or pick nothing.
MatchDB* DB() { return MatchDB::IsExist() ? MatchDB::Ext() : nullptr; }

// A missing cell counts as locked, so a caller that has passed this test may dereference the cell.
bool IsLocked(const CGrid* cell) { return cell == nullptr || cell->IsFlagON(MatchGridFlag::LOCK_ON_REF); }

// Locking happens together with the append, so a unit visited later on the same cell is already
// refused. The counter is separate from the size of points, which may hold earlier conditions'
// choices.
void Take(CGrid* cell, std::vector<CPoint>& points, int& added) {
  cell->LockON();
  points.push_back(cell->Point());
  ++added;
}

// The candidates of several database lists, visited as one random order:
// the lists in rotation (empty ones skipped), each list in its own.
template <class TList>
class CListCondition : public IAirplaneCondition {
 public:
  using Ref = typename std::decay_t<decltype(std::declval<TList>().ToReadOnly())>::value_type;

  // The stop test follows the take, so count must be at least 1; PickTargetPointsInto ensures this
  // by returning as soon as the list is full.
  void Pick(int count, std::vector<CPoint>& points, const MatchGridUnit* originUnit) override {
    int added = 0;
    Rotate(static_cast<int>(m_lists.size()), [&](int l) {
      const auto& items = m_lists[static_cast<std::size_t>(l)]->ToReadOnly();
      Rotate(static_cast<int>(items.size()), [&](int i) {
        auto* unit = UnitOf(items[static_cast<std::size_t>(i)]);
        if (unit != nullptr) {
          if (CGrid* cell = qualifies(*unit, originUnit)) Take(cell, points, added);
        }
        return added >= count;
      });
      // The inner walk's result is dropped, so the test is repeated here to end the walk over the
      // lists as well.
      return added >= count;
    });
  }

 protected:
  using Unit = std::remove_pointer_t<decltype(UnitOf(std::declval<Ref>()))>;
  // The candidate's cell when it is worth hitting, else none.
  virtual CGrid* qualifies(Unit& unit, const MatchGridUnit* originUnit) const = 0;
  // Accepts the null that TableAt gives for a type outside its table, which then simply
  // contributes no candidates.
  void add(const TList* list) {
    if (list != nullptr) m_lists.push_back(list);
  }

  // Borrowed from the database, so the lists must stay in place for as long as the condition is
  // used.
  std::vector<const TList*> m_lists;
};

// Returns the address of the table's own entry, not a copy, since the condition keeps that pointer
// across picks.
template <class Table>
auto* TableAt(Table& table, int type) {
  return type >= 0 && type < static_cast<int>(std::size(table)) ? &table[static_cast<std::size_t>(type)] : nullptr;
}

// HP is reduced by the cell's StunCount: with HP 3 and a count of 2, one is left, which passes
// atLeast 1 but fails atLeast 2.
bool HitsLeft(const MatchGridUnit& unit, const CGrid* cell, int atLeast) {
  return unit.HP() - cell->StunCount() >= atLeast;
}

class CExtTakeDamageCond final : public CListCondition<MatchDB::ExtensionTable_t> {
 public:
  void AddGoal(int, int type) override {
    if (MatchDB* db = DB()) add(TableAt(db->ExtensionTable(), type));
  }

 protected:
  CGrid* qualifies(IMatchExtDB& ext, const MatchGridUnit*) const override {
    MatchBlock* block = ext.Owner();
    CGrid* cell = block != nullptr ? block->Grid() : nullptr;
    // The mask already contains LOCK_ON_REF, so IsLocked is not needed here.
    if (cell == nullptr || !cell->IsFlagOFF(kExtAvoid)) return nullptr;
    // The HP is that of the owning block, not of the extension, and must leave 2 rather than the 1
    // asked for elsewhere. A block with HP 1 is therefore passed over.
    return HitsLeft(*block, cell, 2) ? cell : nullptr;
  }
};

class CBrickTakeDamageCond final : public CListCondition<MatchDB::BrickTable> {
 public:
  // One goal type feeds two lists, the pure bricks and those in the extension brick table, so
  // either can be hit.
  void AddGoal(int, int type) override {
    MatchDB* db = DB();
    if (db == nullptr) return;
    add(TableAt(db->PureBrickTable(), type));
    add(TableAt(db->ExtBrickTable(), type));
  }

 protected:
  CGrid* qualifies(MatchBrick& brick, const MatchGridUnit*) const override {
    CGrid* cell = brick.Grid();
    return !IsLocked(cell) && HitsLeft(brick, cell, 1) ? cell : nullptr;
  }
};

class CSkillTakeDamageCond final : public CListCondition<MatchDB::SkillTable_t> {
 public:
  void AddGoal(int, int type) override {
    // The condition has already been created and stored at this point; for a type that is no
    // airplane target it stays without that list and finds nothing there.
    if (!IsAirplaneTarget(type)) return;
    if (MatchDB* db = DB()) add(TableAt(db->SkillTable(), type));
  }

 protected:
  CGrid* qualifies(MatchSkill& skill, const MatchGridUnit* origin) const override {
    CGrid* cell = skill.Grid();
    // The origin may itself be a skill in these lists, so its own cell is ruled out; a null origin
    // rules out nothing.
    if (IsLocked(cell) || (origin != nullptr && origin->Grid() == cell)) return nullptr;
    return HitsLeft(skill, cell, 1) ? cell : nullptr;
  }
};

// MakerRow sends tile type 0 to the paint condition, so the types arriving here are 1 to 7.
class CTileTakeDamageCond final : public CListCondition<MatchDB::TileTable_t> {
 public:
  void AddGoal(int, int type) override {
    if (MatchDB* db = DB()) add(TableAt(db->TileTable(), type));
  }

 protected:
  CGrid* qualifies(MatchTile& tile, const MatchGridUnit*) const override {
    CGrid* cell = tile.Grid();
    return !IsLocked(cell) && HitsLeft(tile, cell, 1) ? cell : nullptr;
  }
};

class CPropTakeDamageCond : public CListCondition<MatchDB::PropTable_t> {
 public:
  void AddGoal(int, int type) override {
    if (MatchDB* db = DB()) add(TableAt(db->PropTable(), type));
  }

 protected:
  CGrid* qualifies(IMatchPropDB& prop, const MatchGridUnit*) const override {
    CGrid* cell = prop.Grid();
    // Relies on the prop's own PredictHP and does not subtract StunCount as HitsLeft does.
    return !IsLocked(cell) && prop.PredictHP() > 0 ? cell : nullptr;
  }
};

class CMiddleStoneTakeDamageCond final : public CPropTakeDamageCond {
 public:
  // Prop goals 4 and 5 share one condition, so list 11 is added once here, before AddGoal adds the
  // list of the goal's own type. Either goal can thus send airplanes to units of type 11.
  CMiddleStoneTakeDamageCond() {
    if (MatchDB* db = DB()) add(TableAt(db->PropTable(), kBigStone));
  }
};

class CSingleTakeDamageCond final : public CListCondition<MatchDB::SingleTable_t> {
 public:
  void AddGoal(int, int type) override {
    if (MatchDB* db = DB()) add(TableAt(db->SingleTable(), type));
  }

 protected:
  CGrid* qualifies(MatchSingle& single, const MatchGridUnit*) const override {
    CGrid* cell = single.Grid();
    return !IsLocked(cell) && HitsLeft(single, cell, 1) ? cell : nullptr;
  }
};

class CTowerTakeDamageCond final : public CListCondition<MatchDB::TowerTable_t> {
 public:
  void AddGoal(int, int type) override {
    if (MatchDB* db = DB()) add(TableAt(db->TowerTable(), type));
  }

 protected:
  CGrid* qualifies(MatchTower& tower, const MatchGridUnit*) const override {
    CGrid* cell = tower.Grid();
    // No HP test: a tower qualifies whenever its cell exists and is not locked.
    return !IsLocked(cell) ? cell : nullptr;
  }
};

// The paint goal: cells without an underground unit, never the origin's
// own cell nor an empty neighbour of it (an airplane landing there would
// hit nothing that paints).
class CTilePaintCond final : public IAirplaneCondition {
 public:
  // No list to collect: the candidates are read from BlankUnderGrids at pick time.
  void AddGoal(int, int) override {}

  void Pick(int count, std::vector<CPoint>& points, const MatchGridUnit* origin) override {
    // An origin that would not paint adds no point, leaving the count to the conditions and goals
    // after this one.
    if (origin == nullptr || !carriesPaintTile(*origin)) return;
    MatchDB* db = DB();
    IMatchBoard* board = __LOGIC_::Board();
    if (db == nullptr || board == nullptr) return;
    CGrid* originCell = origin->Grid();
    // Latches the neighbours before the walk; the walk below reads the latch to apply the stricter
    // rule to them.
    markingStunGrids(*board, originCell);
    const auto& cells = db->BlankUnderGrids().ToReadOnly();
    int added = 0;
    Rotate(static_cast<int>(cells.size()), [&](int i) {
      CGrid* cell = cells[static_cast<std::size_t>(i)];
      if (cell == nullptr || cell == originCell || !cell->IsFlagOFF(kPaintAvoid)) return false;
      const int hp = cell->PredictHP();
      // A latched neighbour needs units with hp above 0, or hp of exactly 0 and a single on it.
      // Elsewhere an empty cell is fine and an occupied one needs hp of at least 0. An empty cell
      // thus passes far from the origin but fails beside it.
      const bool ok = cell->m_latch ? cell->HasUnits() && hp >= 0 && (hp > 0 || cell->HasSingle())
                                    : !cell->HasUnits() || hp >= 0;
      if (ok) Take(cell, points, added);
      return added >= count;
    });
    // The latch lives on the board's cells, so it must be taken off before returning or the next
    // pick would treat these cells as neighbours.
    clearStunGrids();
  }

 private:
  static bool carriesPaintTile(const MatchGridUnit& unit) {
    const MatchUnitKindBit bit = unit.UnitKindBit();
    if (!HasAny(bit, MatchUnitKindBit::SKILL | MatchUnitKindBit::FUSION)) return false;
    CDamageInfoPtr dmg;
    if (const auto* block = dynamic_cast<const MatchBlock*>(&unit)) dmg = block->BrokenDmgInfo();
    // Runs after the block test, so for a unit that passes both casts the fusion's damage info
    // wins.
    if (const auto* fusion = dynamic_cast<const MatchFusion*>(&unit)) dmg = fusion->BrokenDmgInfo();
    return dmg != nullptr && dmg->m_paintTile != nullptr;
  }

  void markingStunGrids(const IMatchBoard& board, const CGrid* originCell) {
    m_stunGrids.clear();
    if (originCell == nullptr) return;
    const auto& pattern = CCastHelper::GetCirclePattern(1.0f);
    for (auto offset = pattern.rbegin(); offset != pattern.rend(); ++offset) {
      CGrid* cell = board.Area(originCell->Point().m_row + offset->m_row, originCell->Point().m_col + offset->m_col);
      // Cells that fail this mask are refused by Pick anyway and need no latch.
      if (cell == nullptr || !cell->IsFlagOFF(kPaintAvoid)) continue;
      cell->m_latch = true;
      m_stunGrids.push_back(cell);
    }
  }

  // Resets just the cells recorded by markingStunGrids, which is why each latch set there is also
  // pushed to m_stunGrids.
  void clearStunGrids() {
    for (auto cell = m_stunGrids.rbegin(); cell != m_stunGrids.rend(); ++cell) (*cell)->m_latch = false;
    m_stunGrids.clear();
  }

  std::vector<CGrid*> m_stunGrids;
};

// Notes and bats: the target is the first unit down their path; a walk
// crosses any run of notes and bats but at most three other steps.
class CSingleToMoveCond final : public CListCondition<MatchDB::SingleTable_t> {
 public:
  void AddGoal(int, int type) override {
    if (MatchDB* db = DB()) add(TableAt(db->SingleTable(), type));
  }

  // Replaces the inherited walk because one note or bat can yield several points along its path,
  // which a single cell from qualifies cannot express.
  void Pick(int count, std::vector<CPoint>& points, const MatchGridUnit*) override {
    int added = 0;
    Rotate(static_cast<int>(m_lists.size()), [&](int l) {
      const auto& items = m_lists[static_cast<std::size_t>(l)]->ToReadOnly();
      Rotate(static_cast<int>(items.size()), [&](int i) {
        if (MatchSingle* single = items[static_cast<std::size_t>(i)].Get()) walk(*single, count, points, added);
        return added >= count;
      });
      return added >= count;
    });
  }

 protected:
  // Present only because the base declares it pure; the Pick above does not call it.
  CGrid* qualifies(MatchSingle&, const MatchGridUnit*) const override { return nullptr; }

 private:
  void walk(MatchSingle& single, int count, std::vector<CPoint>& points, int& added) {
    // One allowance serves the whole walk, including the extra points gathered in the loop below.
    m_remainDepth = kTestDepth;
    // A note or bat an airplane already heads for is walked on from the cell
    // it was last locked on, so the next airplane takes the unit behind it.
    auto* lockOn = dynamic_cast<IAirplaneLockON*>(&single);
    CGrid* last = lockOn != nullptr ? lockOn->LastLockON() : nullptr;
    MatchGridUnit* current = last != nullptr ? nextTargetUnit(last) : detectTargetUnit(&single);
    // Nothing reachable: the walk leaves without a point, a lock or a change to the last lock-on.
    if (current == nullptr || current->Grid() == nullptr) return;
    points.push_back(current->Grid()->Point());
    ++added;
    // Still short of points, so the walk goes on from the unit just found, giving each further
    // airplane the next unit down the path.
    while (added < count) {
      MatchGridUnit* next = nextTargetUnit(current->Grid());
      if (next == nullptr || next->Grid() == nullptr) break;
      points.push_back(next->Grid()->Point());
      ++added;
      current = next;
    }
    // The lock goes on the cell of the last point, and the same cell is remembered so that the
    // next walk for this single begins beyond it.
    current->Grid()->LockON();
    if (lockOn != nullptr) lockOn->SetLastLockON(current->Grid());
  }

  static bool isNoteOrBat(const MatchGridUnit& unit) {
    const int type = unit.UnitType();
    return type == static_cast<int>(MatchSingleType::NOTE) || type == static_cast<int>(MatchSingleType::BAT);
  }

  // Decides whether a unit is the target or is stepped over, and calls nextTargetUnit for the
  // latter, which calls back here for the unit it finds.
  MatchGridUnit* detectTargetUnit(MatchGridUnit* unit) {
    CGrid* cell = unit->Grid();
    if (cell == nullptr) return nullptr;
    // A unit on a locked cell is passed over, and this step does use up depth.
    if (cell->IsFlagON(MatchGridFlag::LOCK_ON_REF)) return nextTargetUnit(cell);
    // A note or bat on a cell flagged BLOCK_EXTENSION counts as a target itself, like any other
    // kind of unit.
    if (unit->UnitKind() != MatchUnitKind::SINGLE || cell->IsFlagON(MatchGridFlag::BLOCK_EXTENSION) ||
        !isNoteOrBat(*unit)) {
      return unit;
    }
    // Gives back in advance the step nextTargetUnit takes. Starting on a note with 3 left, the
    // count goes to 4 and back to 3, so runs of notes and bats cost nothing.
    ++m_remainDepth;
    return nextTargetUnit(cell);
  }

  MatchGridUnit* nextTargetUnit(CGrid* cell) {
    // From 3 the count passes at 2, 1 and 0; the fourth paid step reaches -1 and ends the walk.
    if (--m_remainDepth < 0) return nullptr;
    const CPoint next = cell->PredictionNextPoint();
    // The path also ends where no valid next point is predicted or the barrier test refuses the
    // way out of this cell.
    if (!next.IsValid() || !CBarrierHelper::OUT(cell->BarrierFlags(), cell->Milepost())) return nullptr;
    IMatchBoard* board = __LOGIC_::Board();
    CGrid* nextCell = board != nullptr ? board->Area(next) : nullptr;
    MatchGridUnit* unit = nextCell != nullptr ? nextCell->Item(MatchUnitLayer::PLAYGROUND) : nullptr;
    // A cell without a playground unit ends the walk; it does not look further along the path.
    return unit != nullptr ? detectTargetUnit(unit) : nullptr;
  }

  int m_remainDepth = 0;
};

enum class Maker : std::uint8_t { NONE, EXT, BRICK, SKILL, TILE, PAINT, PROP, MIDDLE_STONE, SINGLE, SINGLE_MOVE, TOWER };

// Rows follow the goal kind and columns the goal type: kind 3, type 0 gives PAINT, and kind 5,
// type 2 gives SINGLE_MOVE. An unknown kind gets the empty row, so Make refuses it for each type.
const std::vector<Maker>& MakerRow(int goalKind) {
  static const std::array<std::vector<Maker>, kGoalKindCount> rows = {
      std::vector<Maker>(4, Maker::EXT),
      std::vector<Maker>(7, Maker::BRICK),
      std::vector<Maker>(16, Maker::SKILL),
      std::vector<Maker>{Maker::PAINT, Maker::TILE, Maker::TILE, Maker::TILE, Maker::TILE, Maker::TILE, Maker::TILE,
                         Maker::TILE},
      std::vector<Maker>{Maker::PROP, Maker::PROP, Maker::PROP, Maker::PROP, Maker::MIDDLE_STONE, Maker::MIDDLE_STONE,
                         Maker::PROP, Maker::PROP, Maker::PROP, Maker::PROP, Maker::PROP, Maker::PROP},
      std::vector<Maker>{Maker::SINGLE, Maker::SINGLE_MOVE, Maker::SINGLE_MOVE, Maker::SINGLE, Maker::SINGLE,
                         Maker::SINGLE},
      std::vector<Maker>(2, Maker::TOWER),
      std::vector<Maker>{},
  };
  static const std::vector<Maker> none;
  return goalKind >= 0 && goalKind < kGoalKindCount ? rows[static_cast<std::size_t>(goalKind)] : none;
}

IAirplaneConditionPtr Create(Maker maker) {
  switch (maker) {
    case Maker::EXT: return std::make_shared<CExtTakeDamageCond>();
    case Maker::BRICK: return std::make_shared<CBrickTakeDamageCond>();
    case Maker::SKILL: return std::make_shared<CSkillTakeDamageCond>();
    case Maker::TILE: return std::make_shared<CTileTakeDamageCond>();
    case Maker::PAINT: return std::make_shared<CTilePaintCond>();
    case Maker::PROP: return std::make_shared<CPropTakeDamageCond>();
    case Maker::MIDDLE_STONE: return std::make_shared<CMiddleStoneTakeDamageCond>();
    case Maker::SINGLE: return std::make_shared<CSingleTakeDamageCond>();
    case Maker::SINGLE_MOVE: return std::make_shared<CSingleToMoveCond>();
    case Maker::TOWER: return std::make_shared<CTowerTakeDamageCond>();
    case Maker::NONE: break;
  }
  return nullptr;
}

// The kind fills the low four bits, so keys stay distinct while kinds are below 16. Kind 5 with
// type 2 gives 5 + 32 = 37.
int HashOf(int kind, int type) { return kind | (type << 4); }

}  // namespace

IAirplaneConditionPtr CAirplaneCondFactory::Make(int goalKind, int goalType,
                                                 std::map<int, IAirplaneConditionPtr>& indices) {
  const std::vector<Maker>& row = MakerRow(goalKind);
  if (goalType < 0 || goalType >= static_cast<int>(row.size())) return nullptr;
  const Maker maker = row[static_cast<std::size_t>(goalType)];
  IAirplaneConditionPtr condition = Create(maker);
  if (!condition) return nullptr;
  // Enters the condition under each type of the row with the same maker, so those types extend it
  // rather than create another. Making kind 5, type 1 fills keys 21 and 37, which covers type 2 as
  // well.
  for (std::size_t t = 0; t < row.size(); ++t) {
    if (row[t] == maker) indices[HashOf(goalKind, static_cast<int>(t))] = condition;
  }
  return condition;
}

CAirplaneGoalControl::CAirplaneGoalControl() = default;
CAirplaneGoalControl::~CAirplaneGoalControl() = default;

// Opens the building phase; AddGoal does nothing until this and a Register have run.
void CAirplaneGoalControl::Begin() {
  m_condMaker = std::make_unique<CAirplaneCondFactory>();
  m_indices = std::make_unique<std::map<int, IAirplaneConditionPtr>>();
}

void CAirplaneGoalControl::Register() {
  // Conditions are shared only within one goal. Without this, the next goal would add its lists to
  // the previous goal's condition.
  if (m_indices) m_indices->clear();
  // Serves as both the goal's id and its position in the table. AddGoal relies on the position, so
  // no entry may be erased while goals are being added.
  m_registerIndex = static_cast<int>(m_goalCondTable.size());
  m_goalCondTable.push_back({m_registerIndex, {}});
}

void CAirplaneGoalControl::AddGoal(int goalKind, int goalType) {
  if (!m_indices || m_registerIndex < 0) return;
  const int hash = HashOf(goalKind, goalType);
  IAirplaneConditionPtr condition;
  const auto found = m_indices->find(hash);
  if (found != m_indices->end()) {
    condition = found->second;
  } else {
    condition = CAirplaneCondFactory::Make(goalKind, goalType, *m_indices);
    // A kind and type without a maker are left out silently.
    if (!condition) return;
    m_goalCondTable[static_cast<std::size_t>(m_registerIndex)].m_conds.push_back(condition);
  }
  // Runs for new and reused conditions alike, since this is what adds the list of this particular
  // type.
  condition->AddGoal(goalKind, goalType);
}

// Drops only the building aids. The conditions live on through the shared pointers in
// m_goalCondTable.
void CAirplaneGoalControl::End() {
  m_condMaker.reset();
  m_indices.reset();
  m_registerIndex = -1;
}

void CAirplaneGoalControl::ReachedGoal(int goalIndex) {
  for (auto it = m_goalCondTable.rbegin(); it != m_goalCondTable.rend(); ++it) {
    // Matched by id because erasing shifts positions: once goal 0 is gone, goal 2 sits at position
    // 1. An unknown id changes nothing.
    if (it->m_goalIndex == goalIndex) {
      // A reverse iterator's base lies one element further on, so it is advanced first to get the
      // forward iterator of this very entry.
      m_goalCondTable.erase(std::next(it).base());
      return;
    }
  }
}

std::vector<CPoint> CAirplaneGoalControl::PickTargetPoints(int count, const MatchGridUnit* unit) {
  std::vector<CPoint> points;
  PickTargetPointsInto(count, unit, points);
  return points;
}

void CAirplaneGoalControl::PickTargetPointsInto(int count, const MatchGridUnit* unit, std::vector<CPoint>& points) {
  points.clear();
  if (count <= 0) return;
  const int goals = static_cast<int>(m_goalCondTable.size());
  // With the default of 10, only a draw of 0 out of 0 to 9 leaves goal order. A value of 1 leaves
  // it on each pick, a value below 1 never does, and with fewer than two goals nothing is drawn.
  const bool inOrder = m_probability < 1 || goals < 2 || platform::Random::Range(0, m_probability) != 0;
  m_order.clear();
  if (inOrder) {
    for (int i = 0; i < goals; ++i) m_order.push_back(i);
  } else {
    // Answering false keeps Rotate going to the end, so it yields a complete order: a random start
    // and direction, not a full shuffle.
    Rotate(goals, [this](int i) {
      m_order.push_back(i);
      return false;
    });
  }
  for (const int g : m_order) {
    auto& conds = m_goalCondTable[static_cast<std::size_t>(g)].m_conds;
    m_condOrder.clear();
    Rotate(static_cast<int>(conds.size()), [this](int i) {
      m_condOrder.push_back(i);
      return false;
    });
    for (const int c : m_condOrder) {
      // Asks only for what is missing. The return below, once the list is full, keeps this number
      // at 1 or more.
      conds[static_cast<std::size_t>(c)]->Pick(count - static_cast<int>(points.size()), points, unit);
      if (static_cast<int>(points.size()) >= count) return;
    }
  }
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return;
  const CPoint lo = board->MinTurnON();
  const CPoint hi = board->MaxTurnON();
  const CGrid* own = unit != nullptr ? unit->Grid() : nullptr;
  // The attempts are bounded because the window may hold no suitable cell, so the caller can
  // receive fewer points than it asked for.
  for (int attempt = 0; attempt < kFillUpAttempts && static_cast<int>(points.size()) < count; ++attempt) {
    // Range excludes its upper end, hence the + 1 to include the window's last row and column.
    const int row = platform::Random::Range(lo.m_row, hi.m_row + 1);
    const int col = platform::Random::Range(lo.m_col, hi.m_col + 1);
    CGrid* cell = board->Area(row, col);
    if (cell == nullptr || cell == own || !cell->IsFlagOFF(kFillUpAvoid)) continue;
    // The lock also makes later attempts that draw the same cell fail the mask above.
    cell->LockON();
    points.push_back(cell->Point());
  }
}
