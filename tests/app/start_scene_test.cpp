// After the framework is set up, the go step moves the game to its start
// scene through a scene job; the framework's agents survive the change.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"
#include "tests/support/pending_offline.h"

// The recorder is declared before the runtime, so it hears the whole boot and is destroyed after
// it.
TEST(StartScene, TheGoStepLoadsTheStartSceneThroughAJobAndTheAgentsSurvive) {
  LogRecorder log;
  platform::RuntimeOptions options;
  options.contentDir = std::string(POMELO_SOURCE_DIR) + "/content";
  platform::Runtime runtime(options);
  // Types and startup hooks are registered before Boot, which is when the startup sequence needs
  // them.
  RegisterGameTypes();
  RegisterFrameworkStartupHooks();
  // Without the game's services: the offline entry answers as a server not built.
  test_support::UsePendingOffline();
  ASSERT_TRUE(runtime.Boot());
  // The whole scene job has to finish within these thirty frames, as the next check allows no load
  // still in progress.
  runtime.Step(30);
  EXPECT_FALSE(OpalSceneSYS::IsLoading());

  const std::vector<std::string> expected{
      "[Opal] Framework.PomeloStartup.onGo(): framework set up",
      "[Opal] PomeloStartLoader: ===== Begin =====",
      "[Opal] COpalSceneSYSCore: ######## Job Begin: count=1 ########",
      "[Opal] COpalSceneSYSCore: ######## [0]Begin: Single:Assets/Contents/Local/Scenes/CI ########",
      "[Opal] COpalSceneSYSCore: ######## [0]End: Single:Assets/Contents/Local/Scenes/CI ########",
      "[Opal] COpalSceneSYSCore: ######## Job End: count=1 ########",
      "[Opal] PomeloStartLoader: ===== End =====",
      "[Opal] PomeloStartLoader: ===== Done =====",
  };
  std::vector<std::string> seen;
  // Only exact matches are kept, in the order logged, so unrelated lines in between do no harm. A
  // missing, repeated or swapped line still fails: a second job beginning would give nine entries
  // against the expected eight.
  for (const std::string& line : log.Lines()) {
    if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
  }
  EXPECT_EQ(seen, expected);

  const platform::SceneInfo* start = runtime.Scenes().FindByName("CI");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->isLoaded);
  EXPECT_EQ(runtime.Scenes().FindByName("Boot"), nullptr) << "the single load replaced the first scene";
  platform::World& world = runtime.GetWorld();
  // Each agent is looked up in the persistent scene, which the single load leaves in place while
  // it replaces the first scene.
  for (const char* name : {"_OpalAppAgent", "_OpalAddressableAgent", "_OpalSceneAgent", "_OpalInactiveRoot"}) {
    EXPECT_NE(world.FindRootObject(platform::kPersistentScene, name), nullptr) << name;
  }
  // This root must survive and also stay switched off by its own flag.
  EXPECT_FALSE(world.FindRootObject(platform::kPersistentScene, "_OpalInactiveRoot")->ActiveSelf());
  ASSERT_NE(PomeloStartup::FW(), nullptr) << "the framework object survives too";
  EXPECT_EQ(log.ErrorCount(), 0);
}
