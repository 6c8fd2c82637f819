#pragma once
// The attendance steps of the enter-town sequence: for each calendar whose
// check-in is still open today, the check-in request under the busy
// indicator, then the calendar in its automatic form, with the town's news
// held back while it is up. A refused check-in shows the system error box
// and opens no calendar. The basic calendar comes first, then each event's
// in the order the user's state keeps them.
#include <functional>

#include "platform/routine/routine.h"

class TownAttendanceSteps {
 public:
  // The HUD's viewing, over the open menu: the basic calendar, then every
  // event's the user has, each awaited, with the town's news and main
  // action held meanwhile; `onEnd` runs once the last has closed.
  static void OpenForViewing(std::function<void()> onEnd);
  // Installs both steps unless another owner already has.
  static void InstallEnterTownSteps();
  // One check-in and its calendar; `closed` runs once either is done with.
  // `uid` names the event, 0 the basic calendar.
  static platform::Routine co_checkInAndOpen(bool isEvent, int uid, std::function<void()> closed);
};
