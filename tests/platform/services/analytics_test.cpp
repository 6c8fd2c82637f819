// The local analytics service answers like an SDK: once, on the main
// thread, at the start of the next frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/services/analytics.h"

TEST(AnalyticsService, TheDependencyCheckAnswersOnceInTheNextFrame) {
  platform::Analytics::Reset();
  platform::Runtime runtime;
  std::vector<platform::AnalyticsDependencyStatus> answers;
  platform::Analytics::SetLocalStatus(platform::AnalyticsDependencyStatus::UnavailableDisabled);
  platform::Analytics::CheckAndFixDependenciesAsync([&](auto status) { answers.push_back(status); });
  EXPECT_TRUE(answers.empty());
  runtime.Step(3);
  EXPECT_EQ(answers, (std::vector{platform::AnalyticsDependencyStatus::UnavailableDisabled}));
  EXPECT_EQ(runtime.OnInput().Count(), 0u);
  platform::Analytics::Reset();
}
