#pragma once
// Date-and-time stamps as the save files, content tables and the server
// write them: the fixed "en-US" general pattern, month/day/year and a
// 12-hour time with seconds ("5/1/2024 3:00:00 PM"). Stamps are UTC: the
// text carries no zone and nothing converts it. Whole seconds only.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using UtcStamp = std::chrono::sys_seconds;

// 1/1/0001 12:00:00 AM, what a stamp that was never set holds.
inline constexpr UtcStamp kMinStamp{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

std::string ToEnUsStamp(UtcStamp stamp);

// Reads what the "en-US" conventions read: "M/d/yyyy" with an optional
// time "h:mm[:ss[.fff]] AM|PM" or "H:mm[:ss[.fff]]", and the sortable forms
// "yyyy-MM-dd[ |T]HH:mm[:ss[.fff]][Z]" and "yyyy/M/d ...". A fraction of a
// second is dropped. Anything else, or a date that does not exist, is
// nullopt.
std::optional<UtcStamp> ParseEnUsStamp(std::string_view text);

}  // namespace platform
