// The lifecycle bases: fixed steps, once each, skipped while paused.
#include "framework/app/core/opal_component.h"
#include "tests/framework/app/fixture.h"

namespace {

// Records each step in the shared list under its own name, so a test can compare the whole order
// at once. The fixture empties the list before each test.
class Steps5 : public OpalComponent {
 protected:
  void initialize() override { Steps().push_back("initialize"); }
  void setup() override { Steps().push_back("setup"); }
  void enable() override { Steps().push_back("enable"); }
  void disable() override { Steps().push_back("disable"); }
  void onDestroy() override { Steps().push_back("onDestroy"); }
  void onQuit() override { Steps().push_back("onQuit"); }
  void onCleanup() override { Steps().push_back("onCleanup"); }
};

}  // namespace

class Lifecycle : public FrameworkTest {};

TEST_F(Lifecycle, CreatedActiveInitializesThenSetsUpAndEnablesOnItsFirstFrame) {
  auto& c = world.AddComponent<Steps5>(world.CreateObject("o"));
  EXPECT_EQ(Steps(), (Lines{"initialize"}));
  EXPECT_EQ(c.DebugPrefix(), "[Opal] o.Steps5");
  // Three frames, yet setup and enable appear once: they belong to the first frame alone.
  runtime.Step(3);
  EXPECT_EQ(Steps(), (Lines{"initialize", "setup", "enable"}));
}

TEST_F(Lifecycle, DisableAndEnableBeforeTheFirstFrameRunNeither) {
  auto& c = world.AddComponent<Steps5>(world.CreateObject("o"));
  c.SetEnabled(false);
  c.SetEnabled(true);
  // Before the first frame there is nothing to disable, so the two switches leave no trace and
  // setup still comes ahead of enable.
  EXPECT_EQ(Steps(), (Lines{"initialize"}));
  runtime.Step(1);
  c.SetEnabled(false);
  // Already disabled, so this call must not record a second disable.
  c.SetEnabled(false);
  EXPECT_EQ(Steps(), (Lines{"initialize", "setup", "enable", "disable"}));
}

TEST_F(Lifecycle, DestroyWhileRunningDisablesCleansUpAndDestroys) {
  auto& c = world.AddComponent<Steps5>(world.CreateObject("o"));
  runtime.Step(1);
  Steps().clear();
  world.Destroy(c.GetGameObject());
  runtime.Step(1);
  EXPECT_EQ(Steps(), (Lines{"disable", "onCleanup", "onDestroy"}));
}

TEST_F(Lifecycle, DestroyWhilePausedRunsCleanupAndQuitOnly) {
  auto& c = world.AddComponent<Steps5>(world.CreateObject("o"));
  runtime.Step(1);
  Steps().clear();
  runtime.Pause(true);
  // Pausing raises the same flag that marks quitting. The teardown below therefore ends in onQuit
  // and leaves out disable and onDestroy.
  EXPECT_TRUE(OpalApp::__Quit);
  // The immediate form tears down within the call, so the steps can be checked while the runtime
  // is still paused.
  world.DestroyImmediate(c.GetGameObject());
  EXPECT_EQ(Steps(), (Lines{"onCleanup", "onQuit"}));
  runtime.Pause(false);
  EXPECT_FALSE(OpalApp::__Quit);
  EXPECT_EQ(log.Count("[Opal] - APP_OpalAppAgent.OnApplicationPause(True)"), 1);
}

TEST_F(Lifecycle, CreatedWhilePausedNeverRunsItsSteps) {
  runtime.Pause(true);
  auto& c = world.AddComponent<Steps5>(world.CreateObject("o"));
  c.SetEnabled(false);
  c.SetEnabled(true);
  // Resuming does not make up for the skipped initialize, so setup and enable stay away as well,
  // even over three frames.
  runtime.Pause(false);
  runtime.Step(3);
  EXPECT_TRUE(Steps().empty());
}

TEST_F(Lifecycle, CreatedInactiveInitializesAtFirstActivation) {
  auto& o = world.CreateInactiveObject("o");
  world.AddComponent<Steps5>(o);
  // A frame passes to show that time alone starts nothing; the first activation does.
  runtime.Step(1);
  EXPECT_TRUE(Steps().empty());
  o.SetActive(true);
  EXPECT_EQ(Steps(), (Lines{"initialize"}));
  runtime.Step(1);
  EXPECT_EQ(Steps(), (Lines{"initialize", "setup", "enable"}));
}

TEST_F(Lifecycle, OpalEventRaisesOnlyWhenBound) {
  auto& e = world.AddComponent<OpalEvent>(world.CreateObject("e"));
  int calls = 0;
  e.AddListener([&] { ++calls; });
  e.Invoke();
  EXPECT_EQ(calls, 0);
  e.Bind();
  e.AddListener([&] { ++calls; });
  e.Invoke();
  // The listener added before Bind was dropped, not kept for later: the total is 1 and not 2.
  EXPECT_EQ(calls, 1);
}
