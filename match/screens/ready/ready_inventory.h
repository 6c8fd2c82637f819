#pragma once
// The assistant inventory as the ready popups reach it: a skin applied to
// an assistant, the inventory's close. The inventory screen owns both and
// raises them; until it is in the game, a visit ends as soon as it begins.
#include "platform/core/hook_slot.h"
#include <cstdint>
#include <functional>
#include <vector>

#include "game/shell/match_stage_contract.h"

class CReadyInventory {
 public:
  using Applied = std::function<void(MatchAssistant kind, std::uint32_t skinUID)>;
  using Closed = std::function<void()>;

  // Opens the inventory over the running scene; `onClosed` runs when it
  // closes (at once while there is no inventory screen).
  static void Open(Closed onClosed);
  // Listeners of the next applied skins; dropped when the inventory closes.
  static void PushApplied(Applied listener);
  static void __Apply(MatchAssistant kind, std::uint32_t skinUID);
  static void __Close();

  static inline platform::HookSlot<std::function<void(Closed onClosed)>> __Opener{"CReadyInventory::__Opener"};
  static void __Reset();

 private:
  static inline std::vector<Applied> s_applied;
};
