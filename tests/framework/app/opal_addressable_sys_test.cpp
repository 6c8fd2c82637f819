// The remote asset system's awaitables and the patch component.
#include "framework/app/core/opal_patch_system.h"
#include "framework/app/resources/opal_addressable_sys.h"
#include "platform/routine/scheduler.h"
#include "tests/framework/app/content_fixture.h"

namespace {

class RemoteAssetsTest : public ContentFrameworkTest {
 protected:
  void SetUp() override {
    AddTemplate("Assets/Contents/Remote/Prefabs/Hero");
    Boot();
  }
};

// A patch routine that takes three frames.
class SlowPatch : public OpalPatchSystemCore {
 protected:
  platform::Routine co_patch() override {
    for (int i = 0; i < 3; ++i) co_yield nullptr;
  }
};

}  // namespace

TEST_F(RemoteAssetsTest, InitialisationFinishesOnceAndThenAnswersDoneAtOnce) {
  COpalAddressableSYSCore& sys = COpalAddressableSYSCore::Inst();
  EXPECT_FALSE(sys.IsInitialized());
  const IOpalAsyncPtr first = OpalAddressableSYS::InitializeAsync();
  const IOpalAsyncPtr second = OpalAddressableSYS::InitializeAsync();
  EXPECT_FALSE(first->IsDone());
  runtime->Step(1);
  EXPECT_TRUE(first->IsDone());
  EXPECT_TRUE(second->IsDone());
  EXPECT_TRUE(sys.IsInitialized());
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

TEST_F(RemoteAssetsTest, ThePatchComponentHoldsSetupUntilInitialisedAndRunsThePatchBehindAnAwaitable) {
  platform::GameObject& fw = runtime->GetWorld().CreateInactiveObject("Framework");
  runtime->GetWorld().AddComponent<OpalFramework>(fw);
  auto& patch = runtime->GetWorld().AddComponent<SlowPatch>(fw);
  runtime->GetWorld().SetActive(fw, true);
  EXPECT_FALSE(COpalAddressableSYSCore::Inst().IsInitialized());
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
