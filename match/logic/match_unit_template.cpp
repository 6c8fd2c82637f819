/*
 * Replaces the templates authored in a stage with live units on the board. Awake on the info
 * components registers the resources a template will need, and the build routines wait until those
 * are ready, take a unit from them, set it on the board at Point and destroy the template.
 * Registration must therefore cover every type a routine may later ask for. A shared count,
 * s_pending, follows how many templates exist.
 */
#include "match/logic/match_unit_template.h"

#include "framework/app/core/opal_known_cast.h"
#include "framework/foundation/opal_log.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/logic/tile_helper.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/object/world.h"
#include "platform/text/enum_traits.h"

CMatchBlockExtInfos ToExtInfos(const std::vector<CMatchBlockExtData>& data) {
  CMatchBlockExtInfos infos;
  infos.reserve(data.size());
  for (const CMatchBlockExtData& ext : data) infos.emplace_back(ext.Type, ext.HP);
  return infos;
}

void MatchBlockTemplateInfo::Awake() {
  for (auto it = m_extensionInfos.rbegin(); it != m_extensionInfos.rend(); ++it) {
    PomeloUnitRes::Extension().Register(it->Type, false);
  }
}

// Names count from one while types count from zero: type 0 is BRICK_1.
std::string MatchBrickTemplateInfo::UnitTypeName() const { return "BRICK_" + std::to_string(UnitType() + 1); }

void MatchBrickTemplateInfo::Awake() {
  PomeloUnitRes::Brick().RegisterUseBrick(static_cast<int>(m_type), false);
  for (int bit = 0; bit < kBrickTypeCount; ++bit) {
    // The brick may turn out to be any flagged type, so each one is registered besides the main
    // type. Flags of 5 (binary 101) register types 0 and 2.
    if (m_brickFlags >> bit & 1u) PomeloUnitRes::Brick().RegisterUseBrick(bit, false);
  }
}

std::string MatchSingleTemplateInfo::UnitTypeName() const { return platform::EnumToString(m_type); }

void MatchSingleTemplateInfo::Awake() {
  PomeloUnitRes::Single().Register(UnitType(), false);
  // An ASH brings in MINI_ASH as well, so that type is registered even when no template on the
  // board is one.
  if (m_type == MatchSingleType::ASH) PomeloUnitRes::Single().Register(static_cast<int>(MatchSingleType::MINI_ASH), false);
}

MatchUnitLayer MatchTileTemplateInfo::UnitLayer() const { return CTileHelper::ToLayer(m_type); }

std::string MatchTileTemplateInfo::UnitTypeName() const { return platform::EnumToString(m_type); }

void MatchTileTemplateInfo::Awake() { PomeloUnitRes::Tile().RegisterUseTile(UnitType()); }

MatchUnitTemplate::MatchUnitTemplate() { ++s_pending; }

MatchUnitTemplate::~MatchUnitTemplate() {
  // The floor at zero keeps the count from going negative.
  if (s_pending > 0) --s_pending;
}

CMatchBlockExtInfos MatchUnitTemplate::extensions() const {
  const auto* info = KnownComponent<MatchBlockTemplateInfo>(GetGameObject());
  return info != nullptr ? ToExtInfos(info->m_extensionInfos) : CMatchBlockExtInfos{};
}

// Shared last step of the brick and single builds. A missing unit or board still destroys the
// template, so it does not stay in the pending count.
void MatchUnitTemplate::place(MatchGridUnit* unit, const std::shared_ptr<CSpawnUnitInfo>& info) {
  IMatchBoard* board = __LOGIC_::Board();
  if (unit == nullptr || board == nullptr) {
    _ERR(".place(" + Point.ToString() + "): Reject, no unit to place!");
    platform::World::Current()->Destroy(GetGameObject());
    return;
  }
  unit->GetGameObject().SetWorldPosition(GetGameObject().WorldPosition());
  // This is the identity rotation (w first), so the unit does not keep a turn it had before.
  unit->GetGameObject().GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  board->DisposeUnit(Point, unit);
  unit->OnDynamicSpawned(info);
  // Destroyed last, because the position and Point used above belong to the template.
  platform::World::Current()->Destroy(GetGameObject());
}

platform::Routine MatchUnitTemplate::co_buildBrick() {
  const auto* info = KnownComponent<MatchBrickTemplateInfo>(GetGameObject());
  if (info == nullptr) {
    _ERR(".co_buildBrick(" + Point.ToString() + "): Reject, no brick info!");
    co_return;
  }
  if (IBrickControl* ctrl = MatchLogicCore::BrickCTRL()) {
    const int type = static_cast<int>(info->m_type);
    // The main type is taken only if the control reports it; otherwise the flags decide, with -1
    // in place of a type when the pick is random.
    if (info->m_useMainType && ctrl->Item(type)) {
      ctrl->Set(Point, 0, false, type);
    } else {
      ctrl->Set(Point, info->m_brickFlags, info->m_useRandom, info->m_useRandom ? -1 : type);
    }
  }
  co_yield platform::WaitNextFrame{};
  co_yield platform::WaitNextFrame{};
  // The control is fetched again because it may have changed or gone during the two frames waited.
  // What it now holds for Point is the final type, and without a control the authored type stands.
  const IBrickControl* ctrl = MatchLogicCore::BrickCTRL();
  const int chosen = ctrl != nullptr ? ctrl->Item(Point) : static_cast<int>(info->m_type);
  while (!PomeloUnitRes::Extension().IsReady()) co_yield platform::WaitNextFrame{};
  while (!PomeloUnitRes::Brick().IsReady()) co_yield platform::WaitNextFrame{};
  // The board's bricks are the first of many a pool makes.
  PomeloUnitRes::Brick().ShareClips(chosen);
  // The extensions are read while building the arguments, before place destroys the template that
  // holds them.
  place(PomeloUnitRes::Brick().AssignBrick(chosen), std::make_shared<CBrickSpawnInfo>(chosen, SpawnUnitFlag::NONE, extensions()));
}

platform::Routine MatchUnitTemplate::co_buildSkill() {
  _ERR(".co_buildSkill(" + Point.ToString() + "): Reject, skill templates come with the skill blocks!");
  co_return;
}

platform::Routine MatchUnitTemplate::co_buildSingle() {
  const auto* info = GetGameObject().GetComponent<MatchSingleTemplateInfo>();
  if (info == nullptr) {
    _ERR(".co_buildSingle(" + Point.ToString() + "): Reject, no single info!");
    co_return;
  }
  while (!PomeloUnitRes::Extension().IsReady()) co_yield platform::WaitNextFrame{};
  while (!PomeloUnitRes::Single().IsReady()) co_yield platform::WaitNextFrame{};
  // A single's type is fixed by its template, so nothing has to be settled with a control first,
  // as it is for bricks.
  const int type = info->UnitType();
  place(PomeloUnitRes::Single().Assign(type),
        std::make_shared<CSingleSpawnInfo>(type, SpawnUnitFlag::NONE, info->Life, extensions()));
}

// The tile stays where the resources put it (under the tile map's root).
platform::Routine MatchUnitTemplate::co_buildTile() {
  const auto* info = GetGameObject().GetComponent<MatchTileTemplateInfo>();
  if (info == nullptr) {
    _ERR(".co_buildTile(" + Point.ToString() + "): Reject, no tile info!");
    co_return;
  }
  while (!PomeloUnitRes::Tile().IsReady()) co_yield platform::WaitNextFrame{};
  // Waits a frame even when the resources were ready at once, so a tile is never placed in the
  // same step the routine starts.
  co_yield platform::WaitNextFrame{};
  IMatchBoard* board = __LOGIC_::Board();
  MatchTile* tile = PomeloUnitRes::Tile().AssignTile(info->UnitType());
  // Tiles do not go through place, which would move them to the template's position, so the same
  // rejection is repeated here.
  if (tile == nullptr || board == nullptr) {
    _ERR(".co_buildTile(" + Point.ToString() + "): Reject, no tile to place!");
    platform::World::Current()->Destroy(GetGameObject());
    co_return;
  }
  board->DisposeUnit(Point, tile);
  // The layer is worked out from the tile type by CTileHelper, not authored, so the two cannot
  // disagree.
  tile->OnDynamicSpawned(std::make_shared<CTileSpawnInfo>(info->UnitLayer(), info->UnitType(), SpawnUnitFlag::NONE,
                                                          info->MaxHP, info->Life, TileSpawnOriginType::NATIVE));
  platform::World::Current()->Destroy(GetGameObject());
}
