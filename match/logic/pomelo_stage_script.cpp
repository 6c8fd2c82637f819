/*
 * Turns stage-script data into board checks and into spawned units. A maker works in two stages:
 * initialize registers the resources of its unit type, then doAction packs its fields into a spawn
 * record and sends that through build to the stage's unit builder. The sub-area makers repeat the
 * same step for each point, with a new record each time. The conditions keep no state here: they
 * read counts from PomeloDB and cells from the current board or the block they are given.
 */
#include "match/logic/pomelo_stage_script.h"

#include "match/logic/pomelo_unit_res.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/match_tile.h"
#include "match_engine/board/unit_builder.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/block/match_single.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/component_registry.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"
#include "platform/core/type_name.h"

namespace {

// The last argument is the force flag, so a unit already on the cell is replaced rather than
// stopping the build. The result is dropped, and without a builder nothing happens, so callers
// cannot tell whether a unit was made.
void build(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info) {
  if (MatchUnitBuilderCore* builder = MatchUnitBuilderCore::Ext()) builder->Build(point, info, true);
}

// Every point of the area, last first.
template <class Fn>
void forEachPointReversed(const platform::Ref<MatchSubarea>& subarea, Fn fn) {
  // An unset sub-area yields no points and no error. With points A, B, C the calls run C, B, A,
  // which decides which unit stays when two forced builds claim the same cell.
  const MatchSubarea* area = subarea.Get();
  if (area == nullptr) return;
  const auto& points = area->AsReadOnly();
  for (auto it = points.rbegin(); it != points.rend(); ++it) fn(*it);
}

}  // namespace

// With m_availableArea set, m_goalCount and m_comparison play no part in this check: the database
// count of the type is judged against the board itself. On a board with 40 paintable cells, grass
// fails at 39 and passes at 40, while another tile type passes only at 0. If the database or the
// board is missing, the check fails.
bool MatchCondGoalTile::firstCheckCondition() {
  if (!m_availableArea) return CMatchCondGoalOf::firstCheckCondition();
  const PomeloDB* db = PomeloDB::Ext();
  const IMatchBoard* board = __LOGIC_::Board();
  if (db == nullptr || board == nullptr) return false;
  const int left = db->Item(MatchGoalKind::TILE, static_cast<int>(m_type));
  if (m_type == MatchTileType::GRASS) return left >= board->AvailablePaintingGridTotal();
  return left == 0;
}

bool IsMaskedSingle(const MatchBlock* block, std::uint32_t singleMask) {
  // Null is accepted and answers false, so the checkCondition overrides can pass their block
  // straight on.
  if (block == nullptr || block->UnitKind() != MatchUnitKind::SINGLE) return false;
  const int type = block->UnitType();
  // The range test must come first, because shifting a 32-bit value by a negative amount or by 32
  // and more is undefined. Mask 5 has bits 0 and 2 set, so types 0 and 2 match and type 1 does
  // not; mask 0 matches nothing.
  return type >= 0 && type < 32 && (singleMask >> type & 1u) != 0;
}

int MatchCondStaySingleSubarea::Count() const {
  const MatchSubarea* area = m_subArea.Get();
  return area != nullptr ? area->Count() : 0;
}

// ---- props ----------------------------------------------------------------------------------------

void MatchDecoMakePropBase::initialize() {
  // Registration comes before the base class's initialize, and the other two maker families keep
  // the same order.
  PomeloUnitRes::Prop().Register(static_cast<int>(m_type), false);
  // Reward resources are requested for a gift box with a positive id only; on any other prop
  // m_rewardBoxID has no effect.
  if (m_type == MatchPropType::GIFT_BOX && m_rewardBoxID > 0) {
    if (MatchPropRewardManager* manager = MatchPropRewardManager::Ensure()) manager->CheckUseResource(m_rewardBoxID);
  }
  MatchDecoMaker::initialize();
}

std::shared_ptr<CSpawnUnitInfo> MatchDecoMakePropBase::spawnInfo() const {
  // A gift box needs the longer record that also carries the affect type, its count and the reward
  // id. For other props those three fields are left out of the record.
  if (m_type == MatchPropType::GIFT_BOX) {
    return std::make_shared<CPropBoxSpawnInfo>(static_cast<int>(m_type), SpawnUnitFlag::NONE, m_hp, m_affectType,
                                               m_affectCount, m_rewardBoxID);
  }
  return std::make_shared<CPropSpawnInfo>(static_cast<int>(m_type), SpawnUnitFlag::NONE, m_hp);
}

bool MatchDecoMakeProp::doAction() {
  build(m_point, spawnInfo());
  return true;
}

bool MatchDecoMakePropSubarea::doAction() {
  // spawnInfo runs inside the callback, so every prop gets a record of its own instead of sharing
  // one.
  forEachPointReversed(m_subarea, [this](const CPoint& p) { build(p, spawnInfo()); });
  return true;
}

// ---- singles ---------------------------------------------------------------------------------------

void MatchDecoMakeSingleBase::initialize() {
  PomeloUnitRes::Single().Register(static_cast<int>(m_type), false);
  // A single can carry extensions with resources of their own, so each listed type is registered
  // beside the single's.
  for (const CMatchBlockExtData& ext : m_extension) PomeloUnitRes::Extension().Register(ext.Type, false);
  MatchDecoMaker::initialize();
}

std::shared_ptr<CSpawnUnitInfo> MatchDecoMakeSingleBase::spawnInfo() const {
  return std::make_shared<CSingleSpawnInfo>(static_cast<int>(m_type), SpawnUnitFlag::NONE, m_hp, ToExtInfos(m_extension));
}

bool MatchDecoMakeSingle::doAction() {
  build(m_point, spawnInfo());
  return true;
}

bool MatchDecoMakeSingleSubarea::doAction() {
  forEachPointReversed(m_subarea, [this](const CPoint& p) { build(p, spawnInfo()); });
  return true;
}

// ---- tiles -------------------------------------------------------------------------------------------

void MatchDecoMakeTileBase::initialize() {
  PomeloUnitRes::Tile().Register(static_cast<int>(m_type), false);
  MatchDecoMaker::initialize();
}

std::shared_ptr<CSpawnUnitInfo> MatchDecoMakeTileBase::spawnInfo() const {
  const int type = static_cast<int>(m_type);
  // The layer is derived from the type, not set by the script. The builder uses it to find the
  // tile to replace, so it has to agree with the type. Maximum life goes before current life; both
  // are ints, so the compiler would not notice a swap.
  return std::make_shared<CTileSpawnInfo>(TileLayerOf(type), type, SpawnUnitFlag::NONE, m_maxHP, m_hp,
                                          TileSpawnOriginType::EXPAND);
}

bool MatchDecoMakeTile::doAction() {
  build(m_point, spawnInfo());
  return true;
}

bool MatchDecoMakeTileSubarea::doAction() {
  forEachPointReversed(m_subarea, [this](const CPoint& p) { build(p, spawnInfo()); });
  return true;
}

// Binds each concrete class to a string equal to its class name. The shared maker bases and the
// templates are left out, since they only serve to derive from. A new condition or maker needs its
// own line here before the registry knows it by name.
void RegisterStageScriptTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchCondGoalExtension>("MatchCondGoalExtension");
  ComponentRegistry::Register<MatchCondGoalBrick>("MatchCondGoalBrick");
  ComponentRegistry::Register<MatchCondGoalSkill>("MatchCondGoalSkill");
  ComponentRegistry::Register<MatchCondGoalTile>("MatchCondGoalTile");
  ComponentRegistry::Register<MatchCondGoalProp>("MatchCondGoalProp");
  ComponentRegistry::Register<MatchCondGoalSingle>("MatchCondGoalSingle");
  ComponentRegistry::Register<MatchCondGoalTower>("MatchCondGoalTower");
  ComponentRegistry::Register<MatchCondGoalFusion>("MatchCondGoalFusion");
  ComponentRegistry::Register<MatchCondSumExtension>("MatchCondSumExtension");
  ComponentRegistry::Register<MatchCondSumBrick>("MatchCondSumBrick");
  ComponentRegistry::Register<MatchCondSumSkill>("MatchCondSumSkill");
  ComponentRegistry::Register<MatchCondSumTile>("MatchCondSumTile");
  ComponentRegistry::Register<MatchCondSumProp>("MatchCondSumProp");
  ComponentRegistry::Register<MatchCondSumSingle>("MatchCondSumSingle");
  ComponentRegistry::Register<MatchCondSumTower>("MatchCondSumTower");
  ComponentRegistry::Register<MatchCondSumFusion>("MatchCondSumFusion");
  ComponentRegistry::Register<MatchCondStaySingle>("MatchCondStaySingle");
  ComponentRegistry::Register<MatchCondStaySingleSubarea>("MatchCondStaySingleSubarea");
  ComponentRegistry::Register<MatchDecoMakeProp>("MatchDecoMakeProp");
  ComponentRegistry::Register<MatchDecoMakePropSubarea>("MatchDecoMakePropSubarea");
  ComponentRegistry::Register<MatchDecoMakeSingle>("MatchDecoMakeSingle");
  ComponentRegistry::Register<MatchDecoMakeSingleSubarea>("MatchDecoMakeSingleSubarea");
  ComponentRegistry::Register<MatchDecoMakeTile>("MatchDecoMakeTile");
  ComponentRegistry::Register<MatchDecoMakeTileSubarea>("MatchDecoMakeTileSubarea");
}
