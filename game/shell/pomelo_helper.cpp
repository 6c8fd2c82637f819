/*
 * Converts UTC stamps to and from text and to the device's local time. Local work goes through
 * LocalTm, which supplies both the calendar date and the zone offset, and ToLocalHHMM combines the
 * two. Stamps count whole seconds, so UtcNow floors the clock.
 */
#include "game/shell/pomelo_helper.h"

#include <ctime>

#include "framework/foundation/opal_log.h"
#include "platform/core/clock.h"

namespace {

// Only printable characters of a bounded prefix reach the log.
std::string Shown(std::string_view text) {
  constexpr std::size_t kMaxShown = 64;
  std::string out;
  for (const char c : text.substr(0, kMaxShown)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  return out;
}

std::tm LocalTm(platform::UtcStamp instant) {
  const std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

}  // namespace

std::string CPomeloHelper::ToUTCStr(platform::UtcStamp date) { return platform::ToEnUsStamp(date); }

platform::UtcStamp CPomeloHelper::ToDateTime(std::string_view text) {
  if (const auto stamp = platform::ParseEnUsStamp(text)) return *stamp;
  OpalLog::Error("[Pomelo] CPomeloHelper.ToDateTime(\"" + Shown(text) + "\"): Not a date, using the minimum date.");
  return platform::kMinStamp;
}

platform::UtcStamp CPomeloHelper::UtcNow() {
  return std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow());
}

std::chrono::seconds CPomeloHelper::LocalOffsetAt(platform::UtcStamp instant) {
  return std::chrono::seconds{LocalTm(instant).tm_gmtoff};
}

// The result is the local date's midnight written as if it were UTC, not the real instant. At +9
// hours, 20:00 UTC on 1 May gives 2 May 00:00.
platform::UtcStamp CPomeloHelper::LocalMidnightOf(platform::UtcStamp instant) {
  const std::tm local = LocalTm(instant);
  const std::chrono::year_month_day ymd{std::chrono::year{local.tm_year + 1900},
                                        std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                        std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return platform::UtcStamp{std::chrono::sys_days{ymd}};
}

// The sum is not wrapped to one day: at +9 hours, 20:00 gives 29 hours, and a negative offset can
// give a value below zero.
std::chrono::seconds CPomeloHelper::ToLocalHHMM(std::chrono::seconds utcTimeOfDay) {
  const platform::UtcStamp localMidnight = LocalMidnightOf(UtcNow());
  // The instant of that local midnight; its offset is the zone's at midnight.
  const platform::UtcStamp instant = localMidnight - LocalOffsetAt(localMidnight);
  return utcTimeOfDay + LocalOffsetAt(instant);
}
