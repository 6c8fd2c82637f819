#pragma once
// The week's four medal levels as the server sends them: the thresholds
// "t1:t2:t3:t4" and the rewards "kind_id_amount[@more]:..." (kind 1 an
// item, 2 gold, 3 rubies; only the first reward of an entry is shown).
// Both are outside input: a missing or malformed part keeps its default
// (threshold 0, no reward) and the first fault is reported once.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr std::size_t kWeeklyLevelCount = 4;

struct WeeklyLevelReward {
  int kind = 0;
  std::uint32_t id = 0;
  std::uint32_t amount = 0;

  bool operator==(const WeeklyLevelReward&) const = default;
};

struct WeeklyLevelTexts {
  std::array<int, kWeeklyLevelCount> thresholds{};
  std::array<std::optional<WeeklyLevelReward>, kWeeklyLevelCount> rewards{};
  // The first fault found, "scoreLevels: part 2: ..." ; empty when none.
  std::string error;
};

WeeklyLevelTexts ParseWeeklyLevelTexts(std::string_view scoreLevels, std::string_view levelRewards);
