#pragma once
// Date text of the save files and content tables: the fixed "en-US" general
// pattern (M/d/yyyy h:mm:ss tt), read and written as UTC with no zone
// conversion.
#include <chrono>
#include <string>
#include <string_view>

#include "platform/text/stamp.h"

class CPomeloHelper {
 public:
  static std::string ToUTCStr(platform::UtcStamp date);
  // A text that is not a date is reported and read as the minimum date, so
  // a damaged file or table never stops the game.
  static platform::UtcStamp ToDateTime(std::string_view text);
  // A UTC time of day shifted by the local zone's offset at today's local
  // midnight; not wrapped into one day.
  static std::chrono::seconds ToLocalHHMM(std::chrono::seconds utcTimeOfDay);

  // The current UTC time, whole seconds, from the runtime's clock.
  static platform::UtcStamp UtcNow();
  // The local zone's offset from UTC at the given instant.
  static std::chrono::seconds LocalOffsetAt(platform::UtcStamp instant);
  // The local calendar date of the instant, as a midnight stamp.
  static platform::UtcStamp LocalMidnightOf(platform::UtcStamp instant);
};
