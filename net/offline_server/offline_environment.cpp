/*
 * Passes the clock and random interfaces on to the platform and the shell helper, and derives
 * local dates and weekdays from millisecond UTC instants.
 */
#include "net/offline_server/offline_environment.h"

#include "game/shell/pomelo_helper.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"

DummyTime COfflineEngineClock::UtcNow() const {
  return std::chrono::floor<std::chrono::milliseconds>(platform::Time::UtcNow());
}

std::chrono::seconds COfflineEngineClock::LocalOffsetAt(DummyTime instant) const {
  return CPomeloHelper::LocalOffsetAt(ToUtcStamp(instant));
}

int COfflineEngineRandom::Range(int min, int max) { return platform::Random::Range(min, max); }

DummyTime LocalToday(const IOfflineClock& clock, DummyTime instant) {
  // With an offset of +9 hours, 20:00 on the 1st shifts to 05:00 on the 2nd, so the result is the
  // 2nd at 00:00.
  return UtcMidnightOf(instant + clock.LocalOffsetAt(instant));
}

int DayOfWeek(DummyTime instant) {
  const std::chrono::weekday day{std::chrono::floor<std::chrono::days>(instant)};
  return static_cast<int>(day.c_encoding());
}
