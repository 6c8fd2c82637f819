// The remote asset system's awaitables and the patch component.
#include <chrono>
#include <thread>

#include "framework/app/core/opal_patch_system.h"
#include "framework/app/resources/opal_addressable_sys.h"
#include "platform/content/sha256.h"
#include "platform/routine/scheduler.h"
#include "tests/framework/app/content_fixture.h"
#include "tests/platform/content/http_server.h"

namespace {

// Drives the remote asset system through its static awaitables and steps the runtime frame by
// frame to see when each one finishes. One fixture works from local content alone; the other boots
// against an HTTP server inside the test, which can serve a newer catalogue with its hash. The
// patch component's tests build a framework object and count its outstanding setup notices,
// because that setup must not report before the asset system is initialised. Initialisation needs
// frames to pass, so no test may expect it right after booting.
class RemoteAssetsTest : public ContentFrameworkTest {
 protected:
  void SetUp() override {
    AddTemplate("Assets/Contents/Remote/Prefabs/Hero");
    Boot();
  }
};

// The same content, its catalogue naming a server on 127.0.0.1 that may
// announce a newer catalogue.
class RemoteCatalogueTest : public ContentFrameworkTest {
 protected:
  void SetUp() override {
    // The newer catalogue in the test below uses the same address with a v2 file, so the entry's
    // file name tells which catalogue is in force.
    folder.Add("Assets/Contents/Remote/Tables/Prices", "Table", "v1/tables/prices.json", "[1]", {"shop"}, true);
    Boot(server.Base());
    Content().SetOptions({.loadFrames = 2, .cacheDir = folder.Cache(), .http = {.connectTimeoutMs = 2000, .totalTimeoutMs = 5000}});
  }
  // The runtime closes its connections before the server stops, so the
  // server never waits out a kept-alive one.
  void TearDown() override { runtime.reset(); }
  // Steps until the awaitable is done, a millisecond between frames; bounded.
  bool StepUntilDone(const IOpalAsyncPtr& async) {
    // Frames alone would run out faster than a real connection can answer, so each round also
    // sleeps. 5000 rounds of a millisecond give the request at least five seconds, as long as the
    // total timeout set above.
    for (int i = 0; i < 5000 && !async->IsDone(); ++i) {
      runtime->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return async->IsDone();
  }

  TestHttpServer server;
};

// A patch routine that takes three frames.
class SlowPatch : public OpalPatchSystemCore {
 protected:
  platform::Routine co_patch() override {
    // Three yields need three resumes, so the awaitable is still pending after two frames and done
    // after the third.
    for (int i = 0; i < 3; ++i) co_yield nullptr;
  }
};

}  // namespace

TEST_F(RemoteAssetsTest, InitialisationFinishesOnceAndThenAnswersDoneAtOnce) {
  COpalAddressableSYSCore& sys = COpalAddressableSYSCore::Inst();
  EXPECT_FALSE(sys.IsInitialized());
  const IOpalAsyncPtr first = OpalAddressableSYS::InitializeAsync();
  // Asked for while the first is still pending: one frame must finish both.
  const IOpalAsyncPtr second = OpalAddressableSYS::InitializeAsync();
  EXPECT_FALSE(first->IsDone());
  runtime->Step(1);
  EXPECT_TRUE(first->IsDone());
  EXPECT_TRUE(second->IsDone());
  EXPECT_TRUE(sys.IsInitialized());
  // Once initialised, the call returns the shared finished awaitable, so a caller that yields on
  // it has nothing to wait for.
  EXPECT_EQ(OpalAddressableSYS::InitializeAsync(), OpalAsync::Break());
}

TEST_F(RemoteAssetsTest, ACatalogueCheckWithoutUpdatesEndsQuietlyAndEachCallRunsItsOwn) {
  const IOpalAsyncPtr a = OpalAddressableSYS::UpdatingCatalogAsync();
  const IOpalAsyncPtr b = OpalAddressableSYS::UpdatingCatalogAsync();
  for (int i = 0; i < 5 && !(a->IsDone() && b->IsDone()); ++i) runtime->Step(1);
  EXPECT_TRUE(a->IsDone());
  EXPECT_TRUE(b->IsDone());
  EXPECT_FALSE(log.Contains("Updating catalogs"));
}

TEST_F(RemoteCatalogueTest, ANewerServedCatalogueIsFetchedAndApplied) {
  ContentFolder served("served");
  served.Add("Assets/Contents/Remote/Tables/Prices", "Table", "v2/tables/prices.json", "[4]", {"shop"}, true);
  // Dumped once and kept: the hash must be taken over exactly the bytes that are served as the
  // catalogue.
  const std::string text = served.Catalog().dump();
  server.Serve("/catalog.hash", platform::Sha256Hex(text) + "\n");
  server.Serve("/catalog.json", text);

  const IOpalAsyncPtr update = OpalAddressableSYS::UpdatingCatalogAsync();
  ASSERT_TRUE(StepUntilDone(update));
  EXPECT_EQ(log.Count("[Opal] ######## OpalAddressableSYS Updating catalogs"), 1);
  EXPECT_EQ(server.Hits("/catalog.json"), 1);
  EXPECT_EQ(Content().Catalog().Find("Assets/Contents/Remote/Tables/Prices")->file, "v2/tables/prices.json");

  // The catalogue applied is the one served: the next check finds nothing
  // to update and fetches no catalogue.
  const IOpalAsyncPtr again = OpalAddressableSYS::UpdatingCatalogAsync();
  ASSERT_TRUE(StepUntilDone(again));
  EXPECT_EQ(log.Count("Updating catalogs"), 1);
  EXPECT_EQ(server.Hits("/catalog.json"), 1);
}

TEST_F(RemoteAssetsTest, ThePatchComponentsSetupStaysPendingWhileInitialisationHasNotHappened) {
  // With its agent asleep the remote asset system cannot run its
  // initialisation: the patch component's setup must wait for as long.
  platform::World& world = runtime->GetWorld();
  platform::GameObject& agent = COpalAddressableSYSCore::Inst().SysComp()->GetGameObject();
  // Must come before any frame is stepped, or the initialisation could finish and leave nothing to
  // wait for.
  world.SetActive(agent, false);
  // Created inactive so that the framework and the patch component are both attached before either
  // is switched on.
  platform::GameObject& fw = world.CreateInactiveObject("Framework");
  world.AddComponent<OpalFramework>(fw);
  auto& patch = world.AddComponent<SlowPatch>(fw);
  world.SetActive(fw, true);
  runtime->Step(10);
  EXPECT_FALSE(COpalAddressableSYSCore::Inst().IsInitialized());
  EXPECT_EQ(OpalFrameworkCore::Instance()->RemainNotis(), 1) << "the setup has not reported";

  world.SetActive(agent, true);
  const IOpalAsyncPtr init = OpalAddressableSYS::InitializeAsync();
  for (int i = 0; i < 5 && !init->IsDone(); ++i) runtime->Step(1);
  ASSERT_TRUE(COpalAddressableSYSCore::Inst().IsInitialized());
  // Initialisation is over, but the waiting setup needs frames of its own to notice and report;
  // then the count falls from 1 to 0.
  runtime->Step(2);
  EXPECT_EQ(OpalFrameworkCore::Instance()->RemainNotis(), 0);
  EXPECT_EQ(OpalPatchSystemCore::FW(), &patch);
}

TEST_F(RemoteAssetsTest, ThePatchComponentHoldsSetupUntilInitialisedAndRunsThePatchBehindAnAwaitable) {
  platform::GameObject& fw = runtime->GetWorld().CreateInactiveObject("Framework");
  runtime->GetWorld().AddComponent<OpalFramework>(fw);
  auto& patch = runtime->GetWorld().AddComponent<SlowPatch>(fw);
  runtime->GetWorld().SetActive(fw, true);
  EXPECT_FALSE(COpalAddressableSYSCore::Inst().IsInitialized());
  // No InitializeAsync call here: initialisation has to come about through the frames alone.
  for (int i = 0; i < 5 && !COpalAddressableSYSCore::Inst().IsInitialized(); ++i) runtime->Step(1);
  EXPECT_TRUE(COpalAddressableSYSCore::Inst().IsInitialized());
  runtime->Step(2);
  EXPECT_EQ(OpalFrameworkCore::Instance()->RemainNotis(), 0);
  EXPECT_EQ(OpalPatchSystemCore::FW(), &patch);

  const IOpalAsyncPtr patched = patch.PatchAsync();
  runtime->Step(2);
  EXPECT_FALSE(patched->IsDone());
  runtime->Step(1);
  EXPECT_TRUE(patched->IsDone());
}
