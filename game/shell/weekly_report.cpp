#include "game/shell/weekly_report.h"

#include "platform/text/format.h"

const std::array<std::int32_t, kWeeklyCounterCount> kWeeklyCounterPoints = {
    10, 10, 10, 10, 10,  // bricks 1-5 broken
    50, 50,              // airplanes made, broken
    60, 60, 60, 60,      // horizontal and vertical missiles made, broken
    70, 100,             // bombs made, mirror balls made
    100, 120, 120,       // airplane fusions broken
    140, 140, 150,       // bombs broken, bomb-airplane fusions broken, fusions of every type broken
    200,                 // mirror balls broken
    200, 200, 200, 200, 200,  // the five assistant skills broken
};

std::int64_t WeeklyScoreOf(const WeeklyCounters& counters, std::int64_t goalClear) {
  std::int64_t score = goalClear;
  for (int i = 0; i < kWeeklyCounterCount; ++i) {
    score += std::int64_t{counters[static_cast<std::size_t>(i)]} * kWeeklyCounterPoints[static_cast<std::size_t>(i)];
  }
  return score;
}

std::int32_t WeeklyCheckValue(const WeeklyCounters& counters, std::int64_t totalScore) {
  // FNV-1a over the counters and the total, kept to 31 bits so it reads
  // the same as a signed integer everywhere.
  std::uint32_t hash = 2166136261u;
  const auto mix = [&hash](std::uint32_t value) {
    for (int b = 0; b < 4; ++b) {
      hash ^= (value >> (8 * b)) & 0xFFu;
      hash *= 16777619u;
    }
  };
  for (const std::int32_t counter : counters) mix(static_cast<std::uint32_t>(counter));
  mix(static_cast<std::uint32_t>(totalScore & 0xFFFFFFFF));
  return static_cast<std::int32_t>(hash & 0x7FFFFFFFu);
}

std::string CheckWeeklyReport(std::int64_t totalScore, std::span<const int> scores) {
  if (scores.size() != static_cast<std::size_t>(kWeeklyCounterCount) + 1) {
    return platform::Format("{0} scores, expected {1}", scores.size(), kWeeklyCounterCount + 1);
  }
  WeeklyCounters counters{};
  for (int i = 0; i < kWeeklyCounterCount; ++i) {
    const int value = scores[static_cast<std::size_t>(i)];
    if (value < 0 || value > kWeeklyCounterLimit) return platform::Format("counter {0} is {1}", i + 1, value);
    counters[static_cast<std::size_t>(i)] = value;
  }
  // The fusions of every type include the four named ones.
  if (counters[18] < counters[13] + counters[14] + counters[15] + counters[17]) {
    return "fewer fusions of every type than of the named ones";
  }
  if (WeeklyCheckValue(counters, totalScore) != scores.back()) return "the check value does not match";
  const std::int64_t plain = WeeklyScoreOf(counters, 0);
  if (totalScore != plain && totalScore != plain + kWeeklyGoalClearScore) {
    return platform::Format("total {0} is not what the counters are worth ({1})", totalScore, plain);
  }
  return {};
}
