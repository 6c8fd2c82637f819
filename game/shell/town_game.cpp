/*
 * Chooses the district and pose the town opens with, and puts the state carried between its scene
 * loads back to defaults.
 */
#include "game/shell/town_game.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

glm::quat TownGame::FrontRotation() {
  return glm::quatLookAtLH(glm::normalize(glm::vec3(-0.5f, 0.0f, 0.6f)), glm::vec3(0.0f, 1.0f, 0.0f));
}

void TownGame::PrepareEntry(int nextStage) {
  // An empty std::function throws when called, so the rule is tested first.
  if (s_rule) {
    if (const std::optional<StartDistrict> start = s_rule(nextStage)) {
      District = start->District;
      LastPlayerPosition = start->SpawnPos;
      return;
    }
  }
  if (StageFlags != 0) return;
  LastPlayerPosition = kFirstEntryPosition;
  LastPlayerRotation = FrontRotation();
}

void TownGame::__Reset() {
  StageFlags = 0;
  District = TownDistrictID::SorvelFrontYard;
  LastPlayerPosition = glm::vec3(0.0f);
  LastPlayerRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Without a rule, PrepareEntry decides by StageFlags alone until SetStartDistrictRule installs
  // one again.
  s_rule = nullptr;
  FavorMissionKind = kNoNPCKind;
  FavorMissionData.reset();
  FavorMissionStageData.reset();
  FavorMissionCleared = false;
  InventoryKind = ::InventoryKind::PLAYER;
}
