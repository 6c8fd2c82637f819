// The local launch check answers like an SDK: once, on the main thread, at
// the start of the next frame, with the status the run was given.
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/services/game_service_launch.h"

TEST(GameServiceLaunch, TheCheckAnswersItsStatusOnceInTheNextFrame) {
  for (const int status : {200, 201, 300}) {
    platform::GameServiceLaunch::Reset();
    platform::Runtime runtime;
    if (status != 200) platform::GameServiceLaunch::SetLocalStatus(status);
    std::vector<int> answers;
    platform::GameServiceLaunch::Initialize([&](const auto& info) { answers.push_back(info.status); });
    EXPECT_TRUE(answers.empty()) << status;
    runtime.Step(3);
    EXPECT_EQ(answers, std::vector<int>{status});
    EXPECT_EQ(platform::GameServiceLaunch::LastInfo().status, status);
    EXPECT_EQ(runtime.OnInput().Count(), 0u) << "the answer leaves no listener behind";
  }
  platform::GameServiceLaunch::Reset();
}
