// The application root: agents, the routine host, persistent singletons.
#include "framework/app/core/opal_singleton_mgr.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_errors.h"
#include "platform/routine/scheduler.h"
#include "tests/framework/app/fixture.h"

// Checks what the application root builds at boot and what it hosts afterwards: agent objects,
// routines, and singletons found by type. The fixture runs both start-up hooks and then clears the
// log, so its tests see only the lines written after boot. The last test uses a bare runtime
// instead, to show the state before the hooks.
class AppBoot : public FrameworkTest {};

TEST_F(AppBoot, TheHooksCreateFourHiddenAgentsThatSurviveSceneChanges) {
  for (const char* name : {"_OpalAppAgent", "_OpalAddressableAgent", "_OpalSceneAgent", "_OpalInactiveRoot"}) {
    platform::GameObject* agent = world.FindRootObject(platform::kPersistentScene, name);
    ASSERT_NE(agent, nullptr) << name;
    EXPECT_EQ(agent->GetHideFlags(), 61u) << name;
  }
  EXPECT_FALSE(COpalAutoCore::Inst().InactiveRoot()->ActiveSelf());
  EXPECT_TRUE(OpalSceneSYS::HasDefaultLoader());
}

TEST_F(AppBoot, TheBootLinesComeInTheirOrder) {
  // The hook refuses a second run, so a fresh runtime is needed to see it run whole. The recorder
  // must exist before the call to catch the first line.
  platform::Runtime other;
  LogRecorder lines;
  OpalApp::__runtimeInitialize();
  const Lines expected{
      "[Opal] ########## OpalApp __runtimeInitialize ########## [[",
      "[Opal] - APP_OpalAppAgent: OK.",
      "[Opal] ########## OpalAddressableSYS _Initialized",
      "[Opal] - SYS_OpalAddressableAgent: OK.",
      "[Opal] ########## OpalSceneSYS _Initialized",
      "[Opal] - SYS_OpalSceneAgent: OK.",
      "[Opal] ########## OpalSingletonMgr _Initialized",
      "[Opal] ########## OpalAuto _Initialized",
      "[Opal] - SYS_OpalInactiveRoot: OK.",
      "[Opal] ########## COpalRes __Initialized",
      "[Opal] ########## OpalResourceManager _Initialized",
      "[Opal] ########## COpalResGroupManager _Initialized",
      "[Opal] ########## OpalApp __runtimeInitialize ########## ]]",
  };
  EXPECT_EQ(lines.Lines(), expected);
}

TEST_F(AppBoot, ASecondRunOfTheHookIsRefused) {
  EXPECT_THROW(OpalApp::__runtimeInitialize(), OpalInvalidOperationError);
  EXPECT_EQ(log.Count("[Opal] ######## OpalApp Already agent exists"), 1);
  // The refusal comes before the first subsystem starts, so its start-up line is absent.
  EXPECT_EQ(log.Count("OpalAddressableSYS _Initialized"), 0);
}

namespace {

struct Ticks {
  int agent = 0;
  int own = 0;
  platform::RoutineHandle stoppable;
  platform::RoutineHandle ownHandle;
};

// Adds one at its first step and one each time it is resumed, and has no end of its own. It works
// through a reference, so the counter must still exist whenever the routine is stepped.
platform::Routine Count(int& ticks) {
  for (;;) {
    ++ticks;
    co_yield nullptr;
  }
}

// A screen that, on its first frame, starts two routines through the
// application root and one on itself, as game code does.
class Starter : public platform::Component {
 public:
  void Start() override {
    OpalApp::RunCo(Count(ticks->agent));
    ticks->stoppable = OpalApp::StartCo(Count(ticks->agent));
    ticks->ownHandle = platform::StartRoutine(*this, Count(ticks->own));
  }
  Ticks* ticks = nullptr;
};

}  // namespace

TEST_F(AppBoot, RoutinesOnTheAgentOutliveTheirStarter) {
  Ticks ticks;
  platform::GameObject& screen = world.CreateObject("screen");
  // Start waits for the first frame, so the pointer is in place before it is read.
  world.AddComponent<Starter>(screen).ticks = &ticks;
  runtime.Step(1);  // first frame: each routine runs its first step
  EXPECT_EQ(ticks.agent, 2);
  EXPECT_EQ(ticks.own, 1);

  world.Destroy(screen);
  EXPECT_TRUE(ticks.ownHandle.IsDone()) << "the routine hosted by the screen stops with it";
  runtime.Step(3);
  EXPECT_EQ(ticks.own, 1);
  // Two from the first frame and two routines over three more frames: 2 + 2 * 3 = 8.
  EXPECT_EQ(ticks.agent, 8) << "the root's routines never belonged to the screen";
  EXPECT_FALSE(ticks.stoppable.IsDone());

  OpalApp::StopCo(ticks.stoppable);
  EXPECT_TRUE(ticks.stoppable.IsDone());
  runtime.Step(1);
  // The routine started by RunCo is the one left: 8 + 1 = 9.
  EXPECT_EQ(ticks.agent, 9);
}

namespace {
struct SingletonA : IOpalSingleton {
  void Vanish() override {}
};
struct SingletonB : IOpalSingleton {
  void Vanish() override {}
};
}  // namespace

TEST_F(AppBoot, PersistentSingletonsRegisterByRunTimeType) {
  SingletonA a;
  SingletonB b;
  EXPECT_TRUE(OpalApp::__RegisterDontDestroySingleton(a));
  EXPECT_TRUE(OpalApp::__RegisterDontDestroySingleton(b));
  EXPECT_EQ(OpalApp::FindDontDestroySingleton(typeid(SingletonA)), &a);
  OpalApp::__UnregisterDontDestroySingleton(a);
  EXPECT_EQ(OpalApp::FindDontDestroySingleton(typeid(SingletonA)), nullptr);
  EXPECT_EQ(OpalApp::FindDontDestroySingleton(typeid(SingletonB)), &b);
  SingletonB again;
  // The key is the run-time type, so another object of a type that is still registered is refused.
  EXPECT_THROW(OpalApp::__RegisterDontDestroySingleton(again), OpalArgumentError);
  // The registry hands back the address of b, a local, so the entry must go before this body ends.
  OpalApp::__UnregisterDontDestroySingleton(b);
}

TEST(AppBootBeforeHooks, PersistentSingletonsCannotRegisterBeforeBoot) {
  platform::Runtime rt;
  struct Early : IOpalSingleton {
    void Vanish() override {}
  } early;
  // No hook has run in this runtime; registration answers false here, whereas a duplicate after
  // boot throws.
  EXPECT_FALSE(OpalApp::__RegisterDontDestroySingleton(early));
}
