// The local analytics service answers like an SDK: once, on the main
// thread, at the start of the next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/services/analytics.h"

// Checks the two jobs of the process-wide analytics service: a status check answered through a
// callback, and a bounded log of event names. Both tests begin and end with Reset, since the
// service's static state outlives a test.
TEST(AnalyticsService, TheDependencyCheckAnswersOnceInTheNextFrame) {
  platform::Analytics::Reset();
  platform::Runtime runtime;
  std::vector<platform::AnalyticsDependencyStatus> answers;
  platform::Analytics::SetLocalStatus(platform::AnalyticsDependencyStatus::UnavailableDisabled);
  platform::Analytics::CheckAndFixDependenciesAsync([&](auto status) { answers.push_back(status); });
  EXPECT_TRUE(answers.empty());
  // Three frames rather than one, so a repeated answer would show up as a second entry.
  runtime.Step(3);
  EXPECT_EQ(answers, (std::vector{platform::AnalyticsDependencyStatus::UnavailableDisabled}));
  EXPECT_EQ(runtime.OnInput().Count(), 0u);
  platform::Analytics::Reset();
}

TEST(AnalyticsService, LoggedEventsAreKeptInOrderUpToTheLatest256) {
  platform::Analytics::Reset();
  platform::Analytics::LogEvent("first");
  platform::Analytics::LogEvent("second");
  EXPECT_EQ(platform::Analytics::LoggedEvents(), (std::vector<std::string>{"first", "second"}));
  for (int i = 0; i < 300; ++i) platform::Analytics::LogEvent("e" + std::to_string(i));
  ASSERT_EQ(platform::Analytics::LoggedEvents().size(), 256u);
  // With the two names above, 302 were logged and 256 stay; the 46 dropped are first, second and
  // e0 to e43.
  EXPECT_EQ(platform::Analytics::LoggedEvents().front(), "e44");
  EXPECT_EQ(platform::Analytics::LoggedEvents().back(), "e299");
  platform::Analytics::Reset();
  EXPECT_TRUE(platform::Analytics::LoggedEvents().empty());
}
