#pragma once
// The town as its tutorial steps reach it: answers from the town loaded at
// the time of each call (the manager, its camera, its warps, its action
// overlay and menu), nothing while no town is loaded.
#include <memory>

#include "story/tutorial/town_tutorial_services.h"

std::unique_ptr<ITownTutorialServices> MakeTownTutorialServices();
