// Analytics starts with the framework components and enables collection
// only when its dependencies are available.
#include <gtest/gtest.h>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_registry.h"
#include "game/shell/analytics_manager.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"

namespace {

// Boots the analytics manager on a framework object and follows its dependency check, whose answer
// arrives only when the runtime steps. Each test sets the state the check meets, boots, steps, and
// then reads the manager, the platform's collection switch and the log. The platform's analytics
// state is static, so it is reset before and after every test.
class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Analytics::Reset();
    OpalApp::__runtimeInitialize();
  }
  void TearDown() override { platform::Analytics::Reset(); }

  // The object stays inactive until both components are on it, so the manager starts with the
  // framework already present.
  AnalyticsManager& Boot() {
    platform::GameObject& o = world.CreateInactiveObject("Framework");
    world.AddComponent<OpalFramework>(o);
    AnalyticsManager& manager = world.AddComponent<AnalyticsManager>(o);
    o.SetActive(true);
    return manager;
  }

  // Declared before the runtime, so the recorder is built first and is still there while the
  // runtime is torn down.
  LogRecorder log;
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
};

}  // namespace

TEST_F(Analytics, AvailableDependenciesEnableCollectionOnTheNextFrame) {
  AnalyticsManager& manager = Boot();
  EXPECT_FALSE(manager.IsInitialized());  // the answer comes on the main thread later
  // This is the value held before an answer has come, so at this point it does not report a
  // finished check.
  EXPECT_EQ(manager.DependencyStatus(), platform::AnalyticsDependencyStatus::UnavailableOther);
  runtime.Step(1);
  EXPECT_TRUE(manager.IsInitialized());
  EXPECT_TRUE(platform::Analytics::IsCollectionEnabled());
  EXPECT_EQ(log.Count("[Opal] Framework.AnalyticsManager.initialize(): Enabling data collection."), 1);
}

TEST_F(Analytics, AnyOtherStatusLeavesAnalyticsOffWithAnErrorNamingIt) {
  // Has to come after the reset in SetUp, which would discard it, and before Boot, which starts
  // the check.
  platform::Analytics::SetLocalStatus(platform::AnalyticsDependencyStatus::UnavailableUpdating);
  AnalyticsManager& manager = Boot();
  runtime.Step(2);
  EXPECT_FALSE(manager.IsInitialized());
  EXPECT_FALSE(platform::Analytics::IsCollectionEnabled());
  EXPECT_EQ(manager.DependencyStatus(), platform::AnalyticsDependencyStatus::UnavailableUpdating);
  EXPECT_EQ(log.Count("Could not resolve all analytics dependencies: UnavailableUpdating"), 1);
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(Analytics, AnAnswerAfterTheManagerWentIsDropped) {
  AnalyticsManager& manager = Boot();
  // Destroys the manager between the request and the frame that delivers the answer. The reference
  // dangles from here on, so only the platform's state is checked.
  world.DestroyImmediate(manager.GetGameObject());
  runtime.Step(1);
  EXPECT_FALSE(platform::Analytics::IsCollectionEnabled());
}
