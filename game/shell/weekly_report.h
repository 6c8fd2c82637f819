#pragma once
// The weekly challenge's clear report as the client sends it and the server
// checks it: 25 stage counters in a fixed order, their score, and a check
// value over the counters and the total. The check value guards against a
// report garbled on its way, not against a forger (it is no secret); the
// server takes the total only when it recomputes it from the counters and
// every counter is within reach of one stage.
#include <array>
#include <cstdint>
#include <span>
#include <string>

constexpr int kWeeklyCounterCount = 25;
using WeeklyCounters = std::array<std::int32_t, kWeeklyCounterCount>;

// Points of one of each counter, in report order.
extern const std::array<std::int32_t, kWeeklyCounterCount> kWeeklyCounterPoints;
constexpr std::int32_t kWeeklyGoalClearScore = 5000;
// No counter of one stage goes beyond this.
constexpr std::int32_t kWeeklyCounterLimit = 100000;

std::int64_t WeeklyScoreOf(const WeeklyCounters& counters, std::int64_t goalClear);
std::int32_t WeeklyCheckValue(const WeeklyCounters& counters, std::int64_t totalScore);
// Empty when `scores` (the 25 counters and the check value) belong to
// `totalScore`, else what is wrong.
std::string CheckWeeklyReport(std::int64_t totalScore, std::span<const int> scores);
