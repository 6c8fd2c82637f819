#pragma once
// The assistant catalogue: conversions between the assistant kind, the
// story character kind and the assistant's inventory item, the content
// addresses of an assistant's templates and atlases, and the character
// skill an assistant makes in a costume. Every conversion checks its
// argument: a kind outside the five assistants answers the "none" value of
// the result (an empty address, `kNoSkillType`), so a bad row in the
// tables never indexes past a table.
#include <cstdint>
#include <string>

#include "game/shell/match_stage_contract.h"
#include "game/shell/user_enums.h"
#include "match/logic/pomelo_db.h"

// The skill type of "no skill".
inline constexpr MatchSkillType kNoSkillType = static_cast<MatchSkillType>(16);

class CMatchAssistantHelper {
 public:
  static constexpr int kAssistantCount = 5;
  static constexpr const char* _SKIN_NUM_FORMAT = "000";
  static constexpr const char* _MATCH_SKILL_CUT_PATH_FMT = "Assets/Contents/Remote/Puzzle/Match/Assistant/SkillCut/Prefabs/{0}";
  static constexpr const char* _MATCH_PREFAB_PATH_FMT =
      "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Match/{0}/Assistant_{0}_{1}";
  static constexpr const char* _MATCH_WITCH_APPRENTICE_PATH_FMT =
      "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Match/{0}/WitchApprentice_{0}";
  static constexpr const char* _INVENTORY_PREFAB_PATH_FMT =
      "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Town/{0}/Assistant_{0}_{1}";
  static constexpr const char* _APPEARS_SCENE_PREFAB_FMT =
      "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Appears/{0}/Assistant_{0}_{1}";
  static constexpr const char* _APPEARS_SCENE_WITCH_APPRENTICE_FMT =
      "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Appears/{0}/WitchApprentice_{0}";
  static constexpr const char* _INVENTORY_UI_SKILL_FMT =
      "Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skill/{0}/PF_SkillView_{1}";

  static bool IsAssistant(MatchAssistant assistant) {
    const int v = static_cast<int>(assistant);
    return v >= 0 && v < kAssistantCount;
  }
  static bool IsSkin(MatchAssistantSkin skin) {
    const int v = static_cast<int>(skin);
    return v >= 0 && v <= static_cast<int>(MatchAssistantSkin::TURTLE);
  }

  static NPCKind ToNPCKind(MatchAssistant assistant);
  static MatchAssistant ToAssistant(NPCKind kind);
  // Items 201..205 are the five assistants; any other item is NONE.
  static MatchAssistant ConvertFromItemUID(std::uint32_t itemUID);

  // The member's name ("TIRSA"); empty outside the five.
  static std::string NameOf(MatchAssistant assistant);
  static std::string ToSkillCutPrefabPath(MatchAssistant assistant);
  static std::string ToMatchPrefabPath(MatchAssistant assistant, MatchAssistantSkin skin);
  static std::string ToAppearsScenePrefabPath(MatchAssistant assistant, MatchAssistantSkin skin);
  static std::string ToMatchWitchApprenticePath(MatchAssistant assistant);
  static std::string ToAppearsSceneWitchApprenticePath(MatchAssistant assistant);
  static std::string ToInventoryPrefabPath(MatchAssistant assistant, MatchAssistantSkin skin);
  static std::string ToInventoryUISkillPrefabPath(MatchAssistant assistant, std::uint32_t itemUID);
  static std::string ToInventoryUISkinAtlas(MatchAssistant assistant);
  // The ranger skill only in RANGER; the plain skill in every other costume.
  static MatchSkillType ToSkillType(MatchAssistant assistant, MatchAssistantSkin skin);
};
