#pragma once
// The two pass screens' shared steps: the remaining time, shown once a
// second while the screen lives until the pass ends (then the screen
// closes itself), and the close asked for once however often it is pressed.
// The clothes pass counts its second in real time, the season pass in the
// game's time.
#include <functional>

#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/text/stamp.h"
#include "platform/ui/graphic.h"

namespace pass_screen {

enum class Seconds { Game, Real };

// Runs on the screen; `ended` runs once the pass has ended, with the
// screen still there.
platform::Routine RemainTime(platform::Ref<platform::Component> screen, platform::Ref<platform::Text> label,
                             platform::UtcStamp endStamp, Seconds seconds, std::function<void()> ended);

// Starts the screen's closing routine unless it has already begun.
template <class Screen>
void CloseOnce(Screen& screen, bool& closing, platform::Routine (Screen::*close)()) {
  if (closing) return;
  closing = true;
  platform::StartRoutine(screen, (screen.*close)());
}

}  // namespace pass_screen
