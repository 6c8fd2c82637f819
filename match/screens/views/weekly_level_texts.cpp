/*
 * Reads two colon-separated texts into fixed arrays of four levels. Each part is judged alone: a
 * bad one leaves its slot at the default and the loop goes on, so one fault does not cost the
 * other levels.
 */
#include "match/screens/views/weekly_level_texts.h"

#include <charconv>
#include <vector>

#include "platform/text/format.h"

namespace {

// Gives at least one part: an empty text yields one empty part, and "a::b" yields three. The parts
// are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

template <class T>
bool ReadNumber(std::string_view text, T& value) {
  // The number must fill the whole text. "12x" is refused although `value` then already holds 12,
  // so callers use it only after true.
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

WeeklyLevelTexts ParseWeeklyLevelTexts(std::string_view scoreLevels, std::string_view levelRewards) {
  WeeklyLevelTexts out;
  const auto fault = [&out](std::string text) {
    // Later faults are dropped; the first one stays.
    if (out.error.empty()) out.error = std::move(text);
  };
  const std::vector<std::string_view> levels = Split(scoreLevels, ':');
  // A wrong count is noted but does not stop the reading: "10:20" still fills the first two
  // thresholds.
  if (levels.size() != kWeeklyLevelCount) {
    fault(platform::Format("scoreLevels: expected {0} parts, found {1}", kWeeklyLevelCount, levels.size()));
  }
  for (std::size_t i = 0; i < kWeeklyLevelCount && i < levels.size(); ++i) {
    int value = 0;
    if (!ReadNumber(levels[i], value) || value < 0) {
      fault(platform::Format("scoreLevels: part {0}: \"{1}\" is not a score", i + 1, std::string(levels[i])));
      continue;
    }
    out.thresholds[i] = value;
  }
  const std::vector<std::string_view> rewards = Split(levelRewards, ':');
  if (rewards.size() != kWeeklyLevelCount) {
    fault(platform::Format("str_add_rwd: expected {0} parts, found {1}", kWeeklyLevelCount, rewards.size()));
  }
  for (std::size_t i = 0; i < kWeeklyLevelCount && i < rewards.size(); ++i) {
    // Without an '@' the whole part is taken. "2_0_500@1_7_1" is cut to "2_0_500": kind 2, id 0,
    // amount 500.
    const std::string_view first = rewards[i].substr(0, rewards[i].find('@'));
    const std::vector<std::string_view> fields = Split(first, '_');
    WeeklyLevelReward reward;
    // The fields go into a local first, so a part that fails halfway never reaches the result.
    const bool read = fields.size() == 3 && ReadNumber(fields[0], reward.kind) && ReadNumber(fields[1], reward.id) &&
                      ReadNumber(fields[2], reward.amount) && reward.kind >= 1 && reward.kind <= 3;
    if (!read) {
      fault(platform::Format("str_add_rwd: part {0}: \"{1}\" is not kind_id_amount", i + 1, std::string(first)));
      continue;
    }
    out.rewards[i] = reward;
  }
  return out;
}
