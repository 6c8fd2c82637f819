#pragma once
// What the town carries across stages: the town itself writes no file, so
// the state word, the district and the player's pose live here between the
// town's scene loads, for one run of the game. Process-wide; `__Reset`
// puts it back to a fresh run (tests' fixtures, a new launch).
#include <cstdint>
#include <functional>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/shell/favor_mission_contract.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/town_district.h"
#include "game/shell/user_enums.h"

// Which panel the inventory scene shows.
enum class InventoryKind : std::int32_t { PLAYER = 0, ASSISTANT = 1 };

class TownGame {
 public:
  // Where the town opens instead of the saved place: a district and the
  // point in it (the tutorial of the next stage decides).
  struct StartDistrict {
    TownDistrictID District = TownDistrictID::SorvelFrontYard;
    glm::vec3 SpawnPos{0.0f};
  };
  using StartDistrictRule = std::function<std::optional<StartDistrict>(int stage)>;

  // The word saved when the town was last left; 0 until then.
  static inline std::uint32_t StageFlags = 0;
  static inline TownDistrictID District = TownDistrictID::SorvelFrontYard;
  static inline glm::vec3 LastPlayerPosition{0.0f};
  static inline glm::quat LastPlayerRotation{1.0f, 0.0f, 0.0f, 0.0f};

  // The favour mission the ready popup started: the stage reports it and
  // the town picks it up again on the way back.
  static inline NPCKind FavorMissionKind = kNoNPCKind;
  static inline std::optional<CPersistentFavorMissionData> FavorMissionData;
  static inline CMatchStageDataPtr FavorMissionStageData;
  static inline bool FavorMissionCleared = false;

  // Set by the inventory's loaders before the scene loads.
  static inline ::InventoryKind InventoryKind = ::InventoryKind::PLAYER;

  static constexpr glm::vec3 kFirstEntryPosition{-16.0f, 1.0f, 4.0f};
  // The town's front-facing rotation: looking along (-0.5, 0, 0.6), world up.
  static glm::quat FrontRotation();

  // Installed by the system that owns the start-district table.
  static void SetStartDistrictRule(StartDistrictRule rule) { s_rule = std::move(rule); }

  // The town loader's choice of district and pose before it loads the
  // town, for the stage the player plays next: a pending start district
  // wins (its point, the rotation kept); else a town never left since the
  // start stands the player at the first-entry point facing the front;
  // else the saved pose stays.
  static void PrepareEntry(int nextStage);

  static void __Reset();

 private:
  static inline StartDistrictRule s_rule;
};
