#pragma once
// The new day's automatic screens over the town: the attendance calendars,
// opened right after their check-in, and the screens other systems own
// (the club event's tip, the season pass's guide, the exchange event's
// announcement), which they hand in as a hook. A screen without a hook is
// never due. Installed into the town by the game at start-up.
#include <array>
#include <cstdint>
#include <functional>

#include "town/world/town_contracts.h"

class CTownDayScreens final : public ITownDayScreens {
 public:
  struct Hook {
    // Asked once per day change; may store the day's stamp.
    std::function<bool()> when;
    std::function<void(std::function<void()> closed)> open;
  };
  // The hook of a screen that is not an attendance; an attendance's is
  // ignored (the calendars are this class's own).
  void SetHook(TownDayScreen screen, Hook hook);

  bool IsDue(TownDayScreen screen, std::int32_t uid) override;
  void Open(TownDayScreen screen, std::int32_t uid, std::function<void()> onClose) override;

 private:
  std::array<Hook, 5> m_hooks;
};
