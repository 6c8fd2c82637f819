#include "match/logic/match_unit_template.h"

#include "framework/foundation/opal_log.h"
#include "match/logic/pomelo_unit_res.h"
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

std::string MatchBrickTemplateInfo::UnitTypeName() const { return "BRICK_" + std::to_string(UnitType() + 1); }

void MatchBrickTemplateInfo::Awake() {
  PomeloUnitRes::Brick().RegisterUseBrick(static_cast<int>(m_type), false);
  for (int bit = 0; bit < kBrickTypeCount; ++bit) {
    if (m_brickFlags >> bit & 1u) PomeloUnitRes::Brick().RegisterUseBrick(bit, false);
  }
}

MatchUnitTemplate::MatchUnitTemplate() { ++s_pending; }

MatchUnitTemplate::~MatchUnitTemplate() {
  if (s_pending > 0) --s_pending;
}

CMatchBlockExtInfos MatchUnitTemplate::extensions() const {
  const auto* info = GetGameObject().GetComponent<MatchBlockTemplateInfo>();
  return info != nullptr ? ToExtInfos(info->m_extensionInfos) : CMatchBlockExtInfos{};
}

void MatchUnitTemplate::place(MatchGridUnit* unit, const std::shared_ptr<CSpawnUnitInfo>& info) {
  IMatchBoard* board = __LOGIC_::Board();
  if (unit == nullptr || board == nullptr) {
    _ERR(".place(" + Point.ToString() + "): Reject, no unit to place!");
    platform::World::Current()->Destroy(GetGameObject());
    return;
  }
  unit->GetGameObject().SetWorldPosition(GetGameObject().WorldPosition());
  unit->GetGameObject().GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  board->DisposeUnit(Point, unit);
  unit->OnDynamicSpawned(info);
  platform::World::Current()->Destroy(GetGameObject());
}

platform::Routine MatchUnitTemplate::co_buildBrick() {
  const auto* info = GetGameObject().GetComponent<MatchBrickTemplateInfo>();
  if (info == nullptr) {
    _ERR(".co_buildBrick(" + Point.ToString() + "): Reject, no brick info!");
    co_return;
  }
  if (IBrickControl* ctrl = MatchLogicCore::BrickCTRL()) {
    const int type = static_cast<int>(info->m_type);
    if (info->m_useMainType && ctrl->Item(type)) {
      ctrl->Set(Point, 0, false, type);
    } else {
      ctrl->Set(Point, info->m_brickFlags, info->m_useRandom, info->m_useRandom ? -1 : type);
    }
  }
  co_yield platform::WaitNextFrame{};
  co_yield platform::WaitNextFrame{};
  const IBrickControl* ctrl = MatchLogicCore::BrickCTRL();
  const int chosen = ctrl != nullptr ? ctrl->Item(Point) : static_cast<int>(info->m_type);
  while (!PomeloUnitRes::Extension().IsReady()) co_yield platform::WaitNextFrame{};
  while (!PomeloUnitRes::Brick().IsReady()) co_yield platform::WaitNextFrame{};
  place(PomeloUnitRes::Brick().AssignBrick(chosen), std::make_shared<CBrickSpawnInfo>(chosen, SpawnUnitFlag::NONE, extensions()));
}

platform::Routine MatchUnitTemplate::co_buildSkill() {
  _ERR(".co_buildSkill(" + Point.ToString() + "): Reject, skill templates come with the skill blocks!");
  co_return;
}

platform::Routine MatchUnitTemplate::co_buildSingle() {
  _ERR(".co_buildSingle(" + Point.ToString() + "): Reject, single templates come with the single obstacles!");
  co_return;
}
