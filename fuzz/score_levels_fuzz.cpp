// The week's medal levels as the server sends them ("score_levels" and the
// level rewards "str_add_rwd"): the input's first line is the levels, the
// rest the rewards. Any text gives four thresholds that are scores (never
// below 0) and rewards of a known kind, or one error line naming the first
// fault; the line reaches the log as one line.
#include <cstdlib>
#include <string_view>

#include "framework/foundation/opal_log.h"
#include "fuzz/fuzz_support.h"
#include "match/screens/views/weekly_level_texts.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const std::size_t split = text.find('\n');
  const std::string_view levels = text.substr(0, split);
  const std::string_view rewards = split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
  const WeeklyLevelTexts parsed = ParseWeeklyLevelTexts(levels, rewards);
  for (const int threshold : parsed.thresholds) {
    if (threshold < 0) std::abort();
  }
  for (const auto& reward : parsed.rewards) {
    if (reward && (reward->kind < 1 || reward->kind > 3)) std::abort();
  }
  // A text with a fault says so; the popup logs it as this line.
  if (!parsed.error.empty()) OpalLog::Error("Reward Info Error! " + parsed.error);
  return 0;
}
