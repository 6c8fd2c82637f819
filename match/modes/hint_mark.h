#pragma once
// The hint mark of the match configuration, spawned hidden under the mode's
// object; none when the configuration has no such template.
#include "framework/app/spawn/opal_auto_core.h"
#include "match/logic/match_config.h"
#include "match/logic/match_game.h"

inline platform::GameObject* SpawnHintMark(platform::GameObject& owner) {
  const MatchConfig* config = MatchGame::CFG();
  const platform::GameObject* origin = config != nullptr ? config->HintMark.Get() : nullptr;
  if (origin == nullptr) return nullptr;
  platform::GameObject* mark = OpalAuto::Spawn(origin, owner);
  if (mark != nullptr) mark->SetActive(false);
  return mark;
}
