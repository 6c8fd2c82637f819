#pragma once
// What the population above the town world starts once the enter-town
// sequence has handed the town over, between the day-change wait and the
// news: the tips, the favour missions and the briefing state. Installed by
// the population's library; unset, nothing more starts.
#include "platform/core/hook_slot.h"
#include <functional>

struct TownActivityHooks {
  static inline platform::HookSlot<std::function<void()>> __OnEnterFinished{"TownActivityHooks::__OnEnterFinished"};
};
