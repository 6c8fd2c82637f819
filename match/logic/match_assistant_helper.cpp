/*
 * Turns an assistant into its story character kind, content addresses and skill type, and turns a
 * story kind or inventory item back into an assistant. The assistant's number, 0 to 4, drives it
 * all: it indexes the two tables and is shifted by a fixed offset for the other enums. The address
 * methods check their arguments, then mostly fill a format from the header with the name and,
 * where the costume matters, its number. No state is kept, so calls may come in any order.
 */
#include "match/logic/match_assistant_helper.h"

#include <array>

#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

namespace {

// Indexed by the MatchAssistant value, as is the atlas table, so the order must follow that enum.
// The names also become folder and file names in the addresses.
constexpr std::array<const char*, CMatchAssistantHelper::kAssistantCount> kNames = {"POMELO", "TIRSA", "BELVA",
                                                                                    "QUIBA", "KESTI"};
// Whole addresses, because folder and file spell the name differently (POMELO, Item_Pomelo_Atlas)
// and NameOf gives only the first spelling.
constexpr std::array<const char*, CMatchAssistantHelper::kAssistantCount> _INVENTORY_UI_SKIN_ATLAS = {
    "Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skin/POMELO/Item_Pomelo_Atlas",
    "Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skin/TIRSA/Item_Tirsa_Atlas",
    "Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skin/BELVA/Item_Belva_Atlas",
    "Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skin/QUIBA/Item_Quiba_Atlas",
    "Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skin/KESTI/Item_Kesti_Atlas",
};
constexpr std::uint32_t kFirstAssistantItem = 201;

// The skin number as three digits ("000" .. "003").
std::string SkinNumber(MatchAssistantSkin skin) { return platform::Format("{0:D3}", static_cast<int>(skin)); }

std::string WithSkin(const char* format, MatchAssistant assistant, MatchAssistantSkin skin) {
  // For TIRSA and skin number 2 the match prefab format gives an address ending in
  // TIRSA/Assistant_TIRSA_002, as {0} is used twice.
  if (!CMatchAssistantHelper::IsAssistant(assistant) || !CMatchAssistantHelper::IsSkin(skin)) return {};
  return platform::Format(format, CMatchAssistantHelper::NameOf(assistant), SkinNumber(skin));
}

std::string WithName(const char* format, MatchAssistant assistant) {
  if (!CMatchAssistantHelper::IsAssistant(assistant)) return {};
  return platform::Format(format, CMatchAssistantHelper::NameOf(assistant));
}

}  // namespace

NPCKind CMatchAssistantHelper::ToNPCKind(MatchAssistant assistant) {
  if (!IsAssistant(assistant)) return kNoNPCKind;
  // Story kinds of assistants start at 1, so TIRSA (1) becomes kind 2; ToAssistant takes the 1 off
  // again.
  return static_cast<NPCKind>(static_cast<int>(assistant) + 1);
}

MatchAssistant CMatchAssistantHelper::ToAssistant(NPCKind kind) {
  const int v = static_cast<int>(kind);
  if (v < 1 || v > kAssistantCount) return static_cast<MatchAssistant>(MatchAssistantLayout::NONE);
  return static_cast<MatchAssistant>(v - 1);
}

MatchAssistant CMatchAssistantHelper::ConvertFromItemUID(std::uint32_t itemUID) {
  // The lower bound must be tested before the subtraction: itemUID is unsigned, so 200 - 201 would
  // wrap to a huge number. Item 203 gives 2, BELVA.
  if (itemUID < kFirstAssistantItem || itemUID >= kFirstAssistantItem + kAssistantCount) {
    return static_cast<MatchAssistant>(MatchAssistantLayout::NONE);
  }
  return static_cast<MatchAssistant>(itemUID - kFirstAssistantItem);
}

std::string CMatchAssistantHelper::NameOf(MatchAssistant assistant) {
  if (!IsAssistant(assistant)) return {};
  return kNames[static_cast<std::size_t>(assistant)];
}

std::string CMatchAssistantHelper::ToSkillCutPrefabPath(MatchAssistant assistant) {
  return WithName(_MATCH_SKILL_CUT_PATH_FMT, assistant);
}

std::string CMatchAssistantHelper::ToMatchPrefabPath(MatchAssistant assistant, MatchAssistantSkin skin) {
  return WithSkin(_MATCH_PREFAB_PATH_FMT, assistant, skin);
}

std::string CMatchAssistantHelper::ToAppearsScenePrefabPath(MatchAssistant assistant, MatchAssistantSkin skin) {
  return WithSkin(_APPEARS_SCENE_PREFAB_FMT, assistant, skin);
}

std::string CMatchAssistantHelper::ToMatchWitchApprenticePath(MatchAssistant assistant) {
  return WithName(_MATCH_WITCH_APPRENTICE_PATH_FMT, assistant);
}

std::string CMatchAssistantHelper::ToAppearsSceneWitchApprenticePath(MatchAssistant assistant) {
  return WithName(_APPEARS_SCENE_WITCH_APPRENTICE_FMT, assistant);
}

std::string CMatchAssistantHelper::ToInventoryPrefabPath(MatchAssistant assistant, MatchAssistantSkin skin) {
  return WithSkin(_INVENTORY_PREFAB_PATH_FMT, assistant, skin);
}

std::string CMatchAssistantHelper::ToInventoryUISkillPrefabPath(MatchAssistant assistant, std::uint32_t itemUID) {
  if (!IsAssistant(assistant)) return {};
  return platform::Format(_INVENTORY_UI_SKILL_FMT, NameOf(assistant), itemUID);
}

std::string CMatchAssistantHelper::ToInventoryUISkinAtlas(MatchAssistant assistant) {
  if (!IsAssistant(assistant)) return {};
  return _INVENTORY_UI_SKIN_ATLAS[static_cast<std::size_t>(assistant)];
}

MatchSkillType CMatchAssistantHelper::ToSkillType(MatchAssistant assistant, MatchAssistantSkin skin) {
  if (!IsAssistant(assistant) || !IsSkin(skin)) return kNoSkillType;
  // Relies on MatchSkillType listing the five plain skills from POMELO on, then the five ranger
  // ones, both in assistant order: KESTI (4) gives POMELO + 4, or POMELO + 9 in RANGER.
  const int base = skin == MatchAssistantSkin::RANGER ? static_cast<int>(MatchSkillType::POMELO) + 5
                                                      : static_cast<int>(MatchSkillType::POMELO);
  return static_cast<MatchSkillType>(base + static_cast<int>(assistant));
}
