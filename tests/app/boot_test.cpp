// The game as `make run` starts it, and the shipped content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup_component.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/content/object_tree.h"
#include "platform/object/component_registry.h"
#include "platform/runtime/runtime.h"
#include "tests/support/pending_offline.h"
#include "tests/support/log_recorder.h"
#include "tests/support/shipped_tree.h"

namespace {

platform::RuntimeOptions ShippedContent() {
  platform::RuntimeOptions options;
  // The content path comes from the POMELO_SOURCE_DIR macro set at build time, so the tests read
  // the content folder of the source tree.
  options.contentDir = std::string(POMELO_SOURCE_DIR) + "/content";
  return options;
}

}  // namespace

TEST(Boot, TheGameBootsThroughTheFrameworkToItsGoStep) {
  // Declared before the runtime, so it is constructed first and destroyed last.
  LogRecorder log;
  platform::Runtime runtime(ShippedContent());
  RegisterGameTypes();
  RegisterFrameworkStartupHooks();
  // Without the game's services: the offline entry answers as a server not built.
  test_support::UsePendingOffline();
  ASSERT_TRUE(runtime.Boot());
  runtime.Step(5);
  const auto& lines = log.Lines();
  // Gives the index of the first line equal to the whole text, or lines.size() when there is none.
  // A missing right-hand line therefore still passes its own comparison; the next one, where it
  // stands on the left, fails. With 40 lines and no setup() line, initialize() < 40 holds, but 40
  // < at(onGo) cannot.
  const auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_LT(at("[Opal] ########## OpalApp __runtimeInitialize ########## ]]"),
            at("[Opal] Framework.PomeloStartup.initialize()"));
  EXPECT_LT(at("[Opal] Framework.PomeloStartup.initialize()"), at("[Opal] Framework.PomeloStartup.setup()"));
  EXPECT_LT(at("[Opal] Framework.PomeloStartup.setup()"),
            at("[Opal] Framework.PomeloStartup.onGo(): framework set up"));
  // Ends the chain: onGo() has no later line to be compared with, so its own presence is checked
  // against the size.
  EXPECT_LT(at("[Opal] Framework.PomeloStartup.onGo(): framework set up"), static_cast<long>(lines.size()));
  ASSERT_NE(PomeloStartup::FW(), nullptr);
  EXPECT_TRUE(PomeloStartup::FW()->HasGone());
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(Boot, TheFrameworkSystemsOfTheFirstSceneAreUp) {
  LogRecorder log;
  platform::Runtime runtime(ShippedContent());
  RegisterGameTypes();
  RegisterFrameworkStartupHooks();
  // Without the game's services: the offline entry answers as a server not built.
  test_support::UsePendingOffline();
  ASSERT_TRUE(runtime.Boot());
  // Stops at the step where the framework has gone, after 60 at most. FW() is tested first because
  // it may still be null in the early steps.
  for (int i = 0; i < 60 && !(PomeloStartup::FW() && PomeloStartup::FW()->HasGone()); ++i) runtime.Step();
  ASSERT_TRUE(PomeloStartup::FW()->HasGone());
  EXPECT_NE(runtime.GetWorld().FindRootObject(platform::kPersistentScene, "SYS_Canvas"), nullptr);
  ILocalizationSystem* loc = LocalizationSystemCore::FW();
  ASSERT_NE(loc, nullptr);
  // An id handed back unchanged counts as having no text.
  EXPECT_NE(loc->GetLocalizedText("ID_CONFIRM"), "ID_CONFIRM");
  EXPECT_NE(ModalSystem::FW(), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST(Content, EveryObjectTreeInTheCatalogueLoadsWithItsTypesAndReferences) {
  LogRecorder log;
  platform::Runtime runtime(ShippedContent());
  RegisterGameTypes();
  // With an empty catalogue the loop below would pass without checking anything.
  ASSERT_FALSE(runtime.Catalog().Entries().empty());
  for (const platform::CatalogEntry& entry : runtime.Catalog().Entries()) {
    if (entry.type != "Scene" && entry.type != "Prefab") continue;
    platform::World& world = runtime.GetWorld();
    // Every entry is loaded under this same handle, so the scene has to be emptied at the end of
    // each pass or the trees would pile up.
    const platform::SceneHandle probe = 1000;
    world.SetSceneActive(probe, false);  // read only: no hook runs
    std::vector<std::string> missing;
    const auto result = shipped_tree::Load(world, runtime.Catalog(), entry, probe, &missing);
    // Expects rather than asserts, so a broken tree is reported and the remaining entries are
    // still checked.
    EXPECT_TRUE(result.ok) << entry.address << ": " << result.error;
    for (const std::string& address : missing) ADD_FAILURE() << entry.address << " names no clip " << address;
    world.DestroySceneObjects(probe);
  }
}

TEST(GameServices, TheOfflineEntryIsServedByTheOfflineServer) {
  LogRecorder log;
  platform::Runtime runtime(ShippedContent());
  RegisterGameTypes();
  RegisterGameServices();
  OpalApp::__runtimeInitialize();
  platform::World& world = runtime.GetWorld();
  // Created inactive so that both components are attached before SetActive(true) brings the object
  // up.
  platform::GameObject& o = world.CreateInactiveObject("Framework");
  world.AddComponent<OpalFramework>(o);
  world.AddComponent<PomeloRPC>(o);
  o.SetActive(true);
  // The cast gives null both for no protocol and for one of another type, so one check covers
  // both.
  EXPECT_NE(dynamic_cast<CPomeloProtocolWithDummy*>(PomeloRPC::REQ()), nullptr);
  // The factory is set through a static call and would otherwise carry over into later tests in
  // the same process.
  PomeloRPC::SetOfflineProtocolFactory(nullptr);
}
