#pragma once
// The town as its tutorial steps reach it: answers from the town loaded at
// the time of each call (the manager, its camera, its warps, its action
// overlay and menu), nothing while no town is loaded.
#include <functional>
#include <memory>
#include <optional>

#include "story/tutorial/town_tutorial_services.h"

// The town's characters stand above this library: their part of the
// service is handed in by the game. Unset, no favour character is found.
struct TownTutorialNpcHooks {
  std::function<std::optional<ITownTutorialServices::Npc>()> favorNpc;
  std::function<void()> holdFavorNpc;
  std::function<bool(ITownTutorialServices::Done)> touchFavorNpc;
};

std::unique_ptr<ITownTutorialServices> MakeTownTutorialServices(TownTutorialNpcHooks npcs = {});
