/*
 * Creates units on the board from spawn records. initFunctors fills a table by unit kind, and the
 * build functions behind it share one path: find the cell, test whether it is free, assign a unit
 * from PomeloUnitRes, make the occupant vanish, place the unit and finally hand it the record.
 * Force skips only the occupancy test; a missing board or cell still refuses the build, and a
 * refusal is answered with null. SpawnUnit builds at once or queues a job for later.
 */
#include "match/logic/pomelo_unit_builder.h"

#include <map>

#include "framework/foundation/opal_log.h"
#include "match/logic/match_prop_helper.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/job_manager.h"

namespace {
// Holds footprint overrides by prop type as rows and columns. It is a function-local static shared
// by the whole process, so an entry outlives the builder and the stage until it is reset.
std::map<int, std::pair<int, int>>& footprints() {
  static std::map<int, std::pair<int, int>> s_sizes;
  return s_sizes;
}

// Picks the resource set for the kinds that buildBlock serves. The record must not be null, as its
// type is read straight away. Tiles, props and towers have their own build functions and would get
// null here.
MatchGridUnit* assignOf(MatchUnitKind kind, const std::shared_ptr<CSpawnUnitInfo>& info) {
  const int type = info->m_unitType;
  switch (kind) {
    case MatchUnitKind::BRICK:
      return PomeloUnitRes::Brick().AssignBrick(type);
    case MatchUnitKind::SKILL: {
      // A skill's type comes from SkillType() and not from the plain unit type, so the record must
      // really be a skill record; any other is logged and refused.
      const auto* skill = dynamic_cast<const CSkillSpawnInfo*>(info.get());
      if (skill == nullptr) {
        OpalLog::Error("[Match] PomeloUnitBuilder.build_SKILL(): Reject, not a skill record!");
        return nullptr;
      }
      // Read once: a random-direction missile draws its type on each read.
      return PomeloUnitRes::Skill().Assign(skill->SkillType());
    }
    case MatchUnitKind::SINGLE:
      return PomeloUnitRes::Single().Assign(type);
    case MatchUnitKind::POINT:
      return PomeloUnitRes::Point().Assign(type);
    case MatchUnitKind::FUSION:
      return PomeloUnitRes::Fusion().Assign(type);
    default:
      return nullptr;
  }
}
}  // namespace

std::pair<int, int> PomeloUnitBuilder::PropFootprint(int propType) {
  const auto it = footprints().find(propType);
  // An override wins; the helper's size is used only when no entry exists for the type.
  if (it != footprints().end()) return it->second;
  const CPoint size = CMatchPropHelper::SizeOf(propType);
  return {size.m_row, size.m_col};
}

// Replaces an earlier override of the same type. In buildProp the value decides which cells are
// tested and cleared; with 0 rows or columns the loops would test no cell at all.
void PomeloUnitBuilder::__SetPropFootprint(int propType, int rows, int cols) { footprints()[propType] = {rows, cols}; }

void PomeloUnitBuilder::__ResetPropFootprints() { footprints().clear(); }

PomeloUnitBuilder* PomeloUnitBuilder::Ext() {
  // Tested first so that an absent builder answers null quietly. The error below is then kept for
  // a builder that exists but has another class.
  if (!IsExist()) return nullptr;
  auto* builder = dynamic_cast<PomeloUnitBuilder*>(MatchUnitBuilderCore::Ext());
  if (builder == nullptr) OpalLog::Error("[Match] PomeloUnitBuilder.Ext: the stage's builder is not the game's!");
  return builder;
}

void PomeloUnitBuilder::initFunctors() {
  for (const MatchUnitKind kind : {MatchUnitKind::BRICK, MatchUnitKind::SKILL, MatchUnitKind::SINGLE,
                                   MatchUnitKind::POINT, MatchUnitKind::FUSION}) {
    // kind is captured by value because the loop variable is gone when the functor runs. this is
    // captured as a bare pointer, so the table is valid only while this builder lives at the same
    // address.
    m_functors[static_cast<std::size_t>(kind)] = [this, kind](const CPoint& p, const std::shared_ptr<CSpawnUnitInfo>& r,
                                                              bool f) { return buildBlock(kind, p, r, f); };
  }
  m_functors[static_cast<std::size_t>(MatchUnitKind::TILE)] =
      [this](const CPoint& p, const std::shared_ptr<CSpawnUnitInfo>& r, bool f) { return buildTile(p, r, f); };
  m_functors[static_cast<std::size_t>(MatchUnitKind::PROP)] =
      [this](const CPoint& p, const std::shared_ptr<CSpawnUnitInfo>& r, bool f) { return buildProp(p, r, f); };
  m_functors[static_cast<std::size_t>(MatchUnitKind::TOWER)] =
      [this](const CPoint& p, const std::shared_ptr<CSpawnUnitInfo>& r, bool f) { return buildTower(p, r, f); };
  m_spawnUnitJobPool.Capacity(kSpawnUnitJobCapacity);
}

MatchGridUnit* PomeloUnitBuilder::buildBlock(MatchUnitKind kind, const CPoint& point,
                                             const std::shared_ptr<CSpawnUnitInfo>& info, bool force) {
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return nullptr;
  // Fusions find their cell through Item and the other kinds through Area, so keep the two lookups
  // apart when changing this line.
  CGrid* cell = kind == MatchUnitKind::FUSION ? board->Item(point.m_row, point.m_col) : board->Area(point.m_row, point.m_col);
  if (cell == nullptr) return nullptr;
  // The test comes before the assignment, so a refused build takes no unit from the resources.
  if (!force && cell->HasUnit(MatchGridFlag::LAYER_PLAYGROUND)) return nullptr;
  MatchGridUnit* unit = assignOf(kind, info);
  if (unit == nullptr) return nullptr;
  // Runs for unforced builds too: the test above looks at the playground flag, while this looks at
  // the new unit's own layer. It comes after the null test, so a failed assignment leaves the
  // occupant in place.
  if (MatchGridUnit* occupant = cell->Item(static_cast<MatchUnitLayer>(unit->UnitLayer()))) occupant->Vanish();
  board->DisposeUnit(point, unit);
  unit->ResetDeployPos();
  // The record is applied last, when the unit already stands on its cell.
  unit->OnDynamicSpawned(info);
  return unit;
}

MatchGridUnit* PomeloUnitBuilder::buildTile(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info,
                                            bool force) {
  IMatchBoard* board = __LOGIC_::Board();
  // The cast also turns away a null record, since a dynamic_cast of null gives null.
  if (board == nullptr || dynamic_cast<const CTileSpawnInfo*>(info.get()) == nullptr) return nullptr;
  CGrid* cell = board->Area(point.m_row, point.m_col);
  if (cell == nullptr) return nullptr;
  // Only the record's own layer counts, so a block on another layer of the cell does not stop a
  // tile.
  if (!force && cell->Item(info->m_unitLayer) != nullptr) return nullptr;
  MatchTile* tile = PomeloUnitRes::Tile().AssignTile(info->m_unitType);
  if (tile == nullptr) return nullptr;
  if (MatchGridUnit* occupant = cell->Item(info->m_unitLayer)) occupant->Vanish();
  board->DisposeUnit(point, tile);
  tile->ResetDeployPos();
  tile->OnDynamicSpawned(info);
  return tile;
}

// The footprint is tested cell by cell and stops at the first failure; a
// forced build clears each tested cell at once, so the cells tested before
// a failing one have lost their playground units.
MatchGridUnit* PomeloUnitBuilder::buildProp(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info,
                                            bool force) {
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return nullptr;
  const auto [rows, cols] = PropFootprint(info->m_unitType);
  // Rows run from the farthest one back to the anchor's. With 2 rows, 3 columns and the anchor at
  // row 5, column 2, the cells are row 4, columns 2 to 4, then row 5, columns 2 to 4. A footprint
  // that reaches a missing cell refuses the build, forced or not.
  for (int r = rows - 1; r >= 0; --r) {
    for (int c = 0; c < cols; ++c) {
      CGrid* cell = board->Area(point.m_row - r, point.m_col + c);
      if (cell == nullptr) return nullptr;
      if (!force && cell->HasUnit(MatchGridFlag::LAYER_PLAYGROUND)) return nullptr;
      if (MatchGridUnit* occupant = force ? cell->Item(MatchUnitLayer::PLAYGROUND) : nullptr) occupant->Vanish();
    }
  }
  // The prop is assigned only after the whole footprint has passed, so a failed test never takes
  // one from the resources.
  MatchPropBase* prop = PomeloUnitRes::Prop().Assign(info->m_unitType);
  if (prop == nullptr) return nullptr;
  // Only the anchor is handed over here; the footprint measured above is not passed on.
  board->DisposeUnit(point, prop);
  prop->ResetDeployPos();
  prop->OnDynamicSpawned(info);
  return prop;
}

MatchGridUnit* PomeloUnitBuilder::buildTower(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info,
                                             bool force) {
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr || dynamic_cast<const CTowerSpawnInfo*>(info.get()) == nullptr) return nullptr;
  CGrid* cell = board->Area(point.m_row, point.m_col);
  if (cell == nullptr) return nullptr;
  // Unlike a prop, a tower has only its anchor cell tested and cleared, whatever its type.
  if (!force && cell->HasUnit(MatchGridFlag::LAYER_PLAYGROUND)) return nullptr;
  MatchTower* tower = PomeloUnitRes::Tower().Assign(info->m_unitType);
  if (tower == nullptr) return nullptr;
  if (MatchGridUnit* occupant = cell->Item(MatchUnitLayer::PLAYGROUND)) occupant->Vanish();
  board->DisposeUnit(point, tower);
  tower->ResetDeployPos();
  tower->OnDynamicSpawned(info);
  return tower;
}

// Places a unit on the target's cell now or after a delay. A null target is ignored.
void PomeloUnitBuilder::SpawnUnit(float delay, CGrid* target, const std::shared_ptr<CSpawnUnitInfo>& info) {
  if (target == nullptr) return;
  // Zero and negative delays build within this call, so the unit is on the board on return if the
  // build succeeds. A delay of 0.5 only queues a job. The immediate build is forced and replaces
  // an occupant.
  if (delay <= 0.0f) {
    Build(target->Point(), info, true);
    return;
  }
  MatchJobManagerCore* jobs = MatchJobManagerCore::Ext();
  // Without a job manager a delayed spawn is dropped without a message; a null job below is
  // likewise not queued.
  if (jobs == nullptr) return;
  if (auto job = prepareSpawnUnitJob(delay, target, info)) jobs->AddUnstableJob(job);
}
