/*
 * Turns the info components of a stage template into resource requests and, later, into a spawn
 * description for the real unit. Each info's Awake registers with PomeloUnitRes what its unit
 * needs. The build coroutines then wait frame by frame until those resource sets are ready, make
 * the description and place a unit taken from the set by the same type number that Awake
 * registered. A prop's description draws on up to two components of the same object: the general
 * prop info and, for glass boxes, the one holding the content.
 */
#include "match/logic/prop_templates.h"

#include "framework/foundation/bit_mask.h"
#include "framework/foundation/opal_log.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

namespace {

// The colours are the low seven bits of m_brickFlags, so the mask is (1u << 7) - 1 = 127. Awake
// and PickColour must use the same mask, or a box could pass the check and still have nothing to
// draw from.
constexpr int kBrickColours = 7;

void registerExtensions(const std::vector<CMatchBlockExtData>& extensions) {
  for (const CMatchBlockExtData& ext : extensions) PomeloUnitRes::Extension().Register(ext.Type, false);
}

}  // namespace

// ---- infos -------------------------------------------------------------------------------------------

std::string MatchPropTemplateInfo::UnitTypeName() const { return std::string(platform::EnumToString(m_type)); }

void MatchPropTemplateInfo::Awake() {
  PomeloUnitRes::Prop().Register(static_cast<int>(m_type), false);
  switch (m_type) {
    case MatchPropType::STEAK:
      // A steak also needs units of another kind: both ash singles are registered here with the
      // prop itself.
      PomeloUnitRes::Single().Register(static_cast<int>(MatchSingleType::ASH), false);
      PomeloUnitRes::Single().Register(static_cast<int>(MatchSingleType::MINI_ASH), false);
      break;
    case MatchPropType::BIG_STONE:
      // The big stone needs two further props, the horizontal and vertical middle stones, and the
      // projectile that goes with them.
      PomeloUnitRes::Prop().Register(static_cast<int>(MatchPropType::MIDDLE_STONE_H), false);
      PomeloUnitRes::Prop().Register(static_cast<int>(MatchPropType::MIDDLE_STONE_V), false);
      PomeloUnitRes::Prop().RegisterSpawMiddleStonProjectile();
      break;
    case MatchPropType::GIFT_BOX:
      // Reward ids count from 1, since id N is entry N - 1 of the tables, so 0 means the box has
      // no reward and no manager is created for it.
      if (RewardBoxID > 0) {
        if (MatchPropRewardManager* manager = MatchPropRewardManager::Ensure()) manager->CheckUseResource(RewardBoxID);
      }
      break;
    default:
      break;
  }
}

std::string MatchTowerTemplateInfo::UnitTypeName() const { return std::string(platform::EnumToString(m_type)); }

void MatchTowerTemplateInfo::Awake() {
  PomeloUnitRes::Tower().Register(static_cast<int>(m_type), false);
  if (m_type == MatchTowerType::EXTENSION) {
    // IntValue2 is the extension type, the same value SpawnInfo casts to MatchExtensionType, so
    // what is registered here is what the tower will give.
    PomeloUnitRes::Extension().Register(IntValue2, true);
    PomeloUnitRes::Tower().RegisterTowerProjectile();
  } else if (m_type == MatchTowerType::GRILL) {
    PomeloUnitRes::Single().Register(static_cast<int>(MatchSingleType::ASH), true);
    PomeloUnitRes::Single().Register(static_cast<int>(MatchSingleType::MINI_ASH), true);
  }
}

// The three values mean different things per type: a grill reads only IntValue1, as its level,
// while an extension tower reads turn, extension type and extension life in that order.
std::shared_ptr<CSpawnUnitInfo> MatchTowerTemplateInfo::SpawnInfo() const {
  switch (m_type) {
    case MatchTowerType::GRILL:
      return std::make_shared<CTowerGrillSpawnInfo>(SpawnUnitFlag::NONE, IntValue1);
    case MatchTowerType::EXTENSION:
      return std::make_shared<CTowerExtSpawnInfo>(SpawnUnitFlag::NONE, IntValue1,
                                                  static_cast<MatchExtensionType>(IntValue2), IntValue3);
  }
  return nullptr;
}

void MatchPropBrickGlassBoxTmpInfo::Awake() {
  // Bits above the seven colours are ignored. Flags 5 give colours 0 and 2; flags 128 give 128 &
  // 127 = 0, and the box is refused.
  const std::uint32_t colours = m_brickFlags & ((1u << kBrickColours) - 1u);
  m_refused = colours == 0;
  if (m_refused) {
    OpalLog::Error(platform::Format("[Match] {0}.MatchPropBrickGlassBoxTmpInfo.Awake(): Reject, no brick colour in flags={1}!",
                                    GetGameObject().Name(), m_brickFlags));
    return;
  }
  for (int bit = 0; bit < kBrickColours; ++bit) {
    // The bit's position is the brick type itself, so every colour PickColour can return has been
    // registered.
    if ((colours >> bit & 1u) != 0) PomeloUnitRes::Brick().RegisterUseBrick(bit, false);
  }
  registerExtensions(m_extensionInfos);
}

// Needs at least one colour bit set; callers check IsRefused first, which holds a real answer only
// after Awake has run.
int MatchPropBrickGlassBoxTmpInfo::PickColour() const {
  return Bitwise::RandIndex(m_brickFlags & ((1u << kBrickColours) - 1u));
}

void MatchPropSkillGlassBoxTmpInfo::Awake() { registerExtensions(m_extensionInfos); }

std::shared_ptr<CSpawnUnitInfo> PropTemplateSpawnInfo(const platform::GameObject& object) {
  const auto* info = object.GetComponent<MatchPropTemplateInfo>();
  if (info == nullptr) return nullptr;
  const int type = static_cast<int>(info->m_type);
  switch (info->m_type) {
    case MatchPropType::SKILL_GLASS_BOX: {
      const auto* box = object.GetComponent<MatchPropSkillGlassBoxTmpInfo>();
      if (box == nullptr) return nullptr;
      auto skill = std::make_shared<CSkillSpawnInfo>(static_cast<int>(box->m_type), SpawnUnitFlag::NONE,
                                                     ToExtInfos(box->m_extensionInfos), nullptr, -1, 0);
      return std::make_shared<CPropSkillGBSpawnInfo>(type, SpawnUnitFlag::NONE, info->Life, std::move(skill));
    }
    case MatchPropType::BRICK_GLASS_BOX: {
      const auto* box = object.GetComponent<MatchPropBrickGlassBoxTmpInfo>();
      // The refusal is tested before PickColour runs. Each call draws anew, so two descriptions of
      // one template can hold different colours.
      if (box == nullptr || box->IsRefused()) return nullptr;
      auto brick = std::make_shared<CBrickSpawnInfo>(box->PickColour(), SpawnUnitFlag::NONE, ToExtInfos(box->m_extensionInfos));
      return std::make_shared<CPropBrickGBSpawnInfo>(type, SpawnUnitFlag::NONE, info->Life, std::move(brick));
    }
    case MatchPropType::GIFT_BOX:
      return std::make_shared<CPropBoxSpawnInfo>(type, SpawnUnitFlag::NONE, info->Life, info->AffectType,
                                                 info->AffectCount, info->RewardBoxID);
    default:
      return std::make_shared<CPropSpawnInfo>(type, SpawnUnitFlag::NONE, info->Life);
  }
}

// ---- the template's builds ---------------------------------------------------------------------------

platform::Routine MatchUnitTemplate::co_buildProp() {
  const auto* info = GetGameObject().GetComponent<MatchPropTemplateInfo>();
  if (info == nullptr) {
    _ERR(".co_buildProp(" + Point.ToString() + "): Reject, no prop info!");
    platform::World::Current()->Destroy(GetGameObject());
    co_return;
  }
  while (!PomeloUnitRes::Extension().IsReady()) co_yield platform::WaitNextFrame{};
  while (!PomeloUnitRes::Prop().IsReady()) co_yield platform::WaitNextFrame{};
  while (!PomeloUnitRes::Skill().IsReady()) co_yield platform::WaitNextFrame{};
  while (!PomeloUnitRes::Brick().IsReady()) co_yield platform::WaitNextFrame{};
  // Made only after the waits, since a glass box's description may carry a brick or skill with
  // extensions. Without a description the template object is destroyed and no unit is taken from
  // the prop set.
  const std::shared_ptr<CSpawnUnitInfo> spawn = PropTemplateSpawnInfo(GetGameObject());
  if (!spawn) {
    platform::World::Current()->Destroy(GetGameObject());
    co_return;
  }
  place(PomeloUnitRes::Prop().Assign(static_cast<int>(info->m_type)), spawn);
}

platform::Routine MatchUnitTemplate::co_buildTower() {
  const auto* info = GetGameObject().GetComponent<MatchTowerTemplateInfo>();
  if (info == nullptr) {
    _ERR(".co_buildTower(" + Point.ToString() + "): Reject, no tower info!");
    platform::World::Current()->Destroy(GetGameObject());
    co_return;
  }
  while (!PomeloUnitRes::Tower().IsReady()) co_yield platform::WaitNextFrame{};
  place(PomeloUnitRes::Tower().Assign(static_cast<int>(info->m_type)), info->SpawnInfo());
}

void RegisterPropTemplateTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchPropTemplateInfo>("MatchPropTemplateInfo");
  ComponentRegistry::Register<MatchTowerTemplateInfo>("MatchTowerTemplateInfo");
  ComponentRegistry::Register<MatchPropBrickGlassBoxTmpInfo>("MatchPropBrickGlassBoxTmpInfo");
  ComponentRegistry::Register<MatchPropSkillGlassBoxTmpInfo>("MatchPropSkillGlassBoxTmpInfo");
}
