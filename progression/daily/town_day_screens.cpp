/*
 * Tells whether one of the new day's screens is due and opens it. The two attendance values go to
 * the attendance calendar, the others to the hook that SetHook stored at the enum's own value.
 * Open passes `onClose` on to whatever shows the screen, and calls it itself when no hook can.
 */
#include "progression/daily/town_day_screens.h"

#include <string>

#include "framework/foundation/opal_log.h"
#include "progression/daily/attendance_calendar.h"

namespace {

bool IsAttendance(TownDayScreen screen) {
  return screen == TownDayScreen::AttendanceBasic || screen == TownDayScreen::AttendanceEvent;
}

std::size_t Slot(TownDayScreen screen) { return static_cast<std::size_t>(screen); }

// An empty function becomes a null delegate; wrapped as it is, it would look callable and throw
// when invoked.
VoidDelegate<> AsDelegate(std::function<void()> f) {
  if (!f) return nullptr;
  return VoidDelegate<>(std::move(f));
}

}  // namespace

void CTownDayScreens::SetHook(TownDayScreen screen, Hook hook) {
  if (IsAttendance(screen) || Slot(screen) >= m_hooks.size()) return;
  m_hooks[Slot(screen)] = std::move(hook);
}

bool CTownDayScreens::IsDue(TownDayScreen screen, std::int32_t uid) {
  switch (screen) {
    case TownDayScreen::AttendanceBasic: return TownAttendanceUI::__IsAutoAvailableBasic();
    case TownDayScreen::AttendanceEvent: return TownAttendanceUI::__IsAutoAvailableEvent(uid);
    default: break;
  }
  if (Slot(screen) >= m_hooks.size()) return false;
  const Hook& hook = m_hooks[Slot(screen)];
  // `open` is tested first, so `when`, which may store the day's stamp, is not asked for a screen
  // that could not open. A hook without `when` is due whenever asked.
  return hook.open && (!hook.when || hook.when());
}

void CTownDayScreens::Open(TownDayScreen screen, std::int32_t uid, std::function<void()> onClose) {
  switch (screen) {
    case TownDayScreen::AttendanceBasic: TownAttendanceUI::OpenBasicUI(true, AsDelegate(std::move(onClose))); return;
    case TownDayScreen::AttendanceEvent:
      TownAttendanceUI::OpenEventUI(uid, true, AsDelegate(std::move(onClose)));
      return;
    default: break;
  }
  const Hook* hook = Slot(screen) < m_hooks.size() ? &m_hooks[Slot(screen)] : nullptr;
  if (hook == nullptr || !hook->open) {
    // The procedure waits on `onClose`: a screen nobody owns must not hold it.
    OpalLog::Warning("[Town] the day's screen " + std::to_string(static_cast<int>(screen)) + " has no owner");
    if (onClose) onClose();
    return;
  }
  hook->open(std::move(onClose));
}
