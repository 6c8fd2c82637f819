// Handles, the resource facade and the resource manager over a content
// service whose loads take two frames.
#include "framework/foundation/opal_errors.h"
#include "tests/framework/app/content_fixture.h"

namespace {

constexpr const char* kHero = "Assets/Contents/Remote/Prefabs/Hero";
constexpr const char* kIcon = "Assets/Contents/Remote/Sprites/Icon";

// Content is added before Boot(), so each test starts with the same entries: Hero, which the tests
// load as Pin; Bare, on which no Pin can be found; one sprite; and Ref, which is reached by its
// guid.
class OpalResTest : public ContentFrameworkTest {
 protected:
  void SetUp() override {
    AddTemplate(kHero);
    AddTemplate("Assets/Contents/Remote/Prefabs/Bare", {}, "Other");
    AddSprite(kIcon);
    // The guid must stay equal to the string the reference test builds its AssetReferenceT from,
    // or that load finds nothing.
    folder.Add("Assets/Contents/Remote/Prefabs/Ref", "Prefab", "prefabs/ref.json", ContentFolder::Template("Ref", {"Pin"}))
        ["guid"] = "00112233445566778899aabbccddeeff";
    Boot();
  }
};

}  // namespace

TEST_F(OpalResTest, AHandleRunsItsCallbacksAfterResourceIsSetAndAtOnceWhenFinished) {
  auto hero = OpalRes::GetPrefabT<Pin>(kHero, false);
  std::vector<std::string> seen;
  // Registered while the load is still running. It reads the component, so "comp" rather than
  // "none" proves the resource was set before the callbacks ran.
  hero->SetCompleted([&] { seen.push_back(hero->CompT() != nullptr ? "comp" : "none"); });
  EXPECT_FALSE(hero->IsDone());
  runtime->Step(2);
  ASSERT_TRUE(hero->IsDone());
  EXPECT_EQ(seen, (std::vector<std::string>{"comp"}));
  EXPECT_EQ(hero->Resource(), hero->CompT());
  EXPECT_EQ(hero->ResourceType(), typeid(Pin));
  // The handle is finished by now, so the callback runs inside SetCompleted(): no frame is stepped
  // before "now" is expected.
  hero->SetCompleted(VoidDelegate<COpalPrefabT<Pin>&>([&](COpalPrefabT<Pin>&) { seen.push_back("now"); }));
  EXPECT_EQ(seen.back(), "now");
  EXPECT_THROW(hero->SetCompleted(VoidDelegate<>()), OpalArgumentNullError);
  EXPECT_TRUE(log.Contains(".SetCompleted(): onCompleted is null."));
  hero->Dispose();
  // A second Dispose() does nothing more. The release count below stays at 1, not 2.
  hero->Dispose();
  EXPECT_TRUE(hero->IsDisposed());
  EXPECT_EQ(hero->Resource(), nullptr);
  EXPECT_EQ(Content().ReleaseCount(), 1);
}

TEST_F(OpalResTest, DisposeWhileLoadingIsDoneAtOnceAndReleasesAfterTheEarlierCallbacks) {
  auto icon = OpalRes::GetAssetT<platform::Sprite>(kIcon, false);
  // Starts at -1 so that a callback that never ran cannot be mistaken for one that saw zero
  // releases.
  std::int64_t releasesSeenByCallback = -1;
  icon->SetCompleted([&] { releasesSeenByCallback = Content().ReleaseCount(); });
  // Dispose() marks the handle done and disposed at once, but the load itself still runs to its
  // end. Only then do the callback and the release follow, in that order.
  icon->Dispose();
  EXPECT_TRUE(icon->IsDisposed());
  EXPECT_TRUE(icon->IsDone());
  runtime->Step(2);
  EXPECT_EQ(releasesSeenByCallback, 0);  // the callback ran before the release
  EXPECT_EQ(Content().ReleaseCount(), 1);
  EXPECT_EQ(icon->Resource(), nullptr);
  // Dropping the last reference to a disposed handle must not write the "Not released" line, hence
  // the error count of 0.
  icon.reset();
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(OpalResTest, AForgottenHandleLogsAndGivesItsLoadBack) {
  // The returned handle is not kept, so it is destroyed at the end of this statement, with its
  // load still in progress.
  OpalRes::GetPrefabT<Pin>(kHero, false);
  EXPECT_TRUE(log.Contains("~COpalPrefabT(): Not released. Assets/Contents/Remote/Prefabs/Hero"));
  // The load has to finish before it can be given back; after two frames loads and releases
  // balance.
  runtime->Step(2);
  EXPECT_EQ(Content().LoadCount(), Content().ReleaseCount());
  // While the application quits the line is not written, the load still goes.
  OpalApp::__Quit = true;
  { auto kept = OpalRes::GetAssetT<platform::Sprite>(kIcon, false); }
  // The flag is static and would carry over into later tests, so it is put back here. The count
  // below is still 1, from the Hero handle alone.
  OpalApp::__Quit = false;
  EXPECT_EQ(log.Count("Not released"), 1);
}

TEST_F(OpalResTest, TwoHandlesAdoptingOneReferenceLoadReleaseItOnce) {
  platform::AssetReferenceT<platform::GameObject> ref("00112233445566778899aabbccddeeff");
  auto first = OpalRes::GetPrefabT<Pin>(ref, false);
  auto second = OpalRes::GetPrefab(ref, false);
  // The second request joins the load already started through the reference, even though one
  // handle is typed and the other is not.
  EXPECT_EQ(first->OpHandle(), second->OpHandle());
  EXPECT_EQ(first->DEV_Key(), "g: 00112233445566778899aabbccddeeff");
  runtime->Step(2);
  EXPECT_EQ(Content().LoadCount(), 1);
  first->Dispose();
  EXPECT_TRUE(second->IsDisposed());  // its load went through the other handle
  second->Dispose();
  // Both handles and the reference itself have now been told to release. The one load is still
  // given back a single time.
  ref.ReleaseAsset();
  EXPECT_EQ(Content().ReleaseCount(), 1);
}

TEST_F(OpalResTest, ATemplateWithoutTheComponentRaisesNotFound) {
  auto bare = OpalRes::GetPrefabT<Pin>("Assets/Contents/Remote/Prefabs/Bare", false);
  runtime->Step(2);  // raised inside the completion: logged by the service
  EXPECT_TRUE(log.Contains("<Pin>.initComp(): Not found."));
  EXPECT_EQ(bare->Resource(), nullptr);
  // The first handle still holds the load, so this request completes inside the call. The same
  // error that the service logged above now reaches the caller as an exception.
  EXPECT_THROW(OpalRes::GetPrefabT<Pin>("Assets/Contents/Remote/Prefabs/Bare", false), OpalInvalidOperationError);
  bare->Dispose();
}

TEST_F(OpalResTest, ConvertBeforeOrAfterTheLoadHandsOutTheComponentOnce) {
  auto before = OpalRes::GetPrefab(kHero, false);
  // Converting before the load ends is remembered: once the two frames have passed, the resource
  // is the Pin and not the template object.
  before->Convert<Pin>();
  runtime->Step(2);
  EXPECT_EQ(before->ResourceType(), typeid(Pin));
  EXPECT_NE(dynamic_cast<Pin*>(before->Resource()), nullptr);
  // The first handle keeps Hero loaded, so this one is finished on return and its untyped resource
  // can be read without a step.
  auto after = OpalRes::GetPrefab(kHero, false);
  EXPECT_NE(dynamic_cast<platform::GameObject*>(after->Resource()), nullptr);
  after->Convert<Pin>();
  EXPECT_NE(dynamic_cast<Pin*>(after->Resource()), nullptr);
  // A handle converts once. Asking for another type afterwards only logs, and Prefab() still gives
  // the template object.
  after->Convert<Other>();
  EXPECT_TRUE(log.Contains(".Convert<Other>(): Already converted."));
  EXPECT_EQ(after->Prefab()->Name(), "Hero");
  before->Dispose();
  after->Dispose();
}

TEST_F(OpalResTest, TrackedLoadsKeepTheManagerBusyUntilTheyFinish) {
  EXPECT_TRUE(RMgr().IsDone());
  // Without the second argument the load is tracked by the manager. Tests that pass false keep the
  // manager out of it.
  auto hero = OpalRes::GetPrefabT<Pin>(kHero);
  EXPECT_FALSE(RMgr().IsDone());
  runtime->Step(1);
  EXPECT_FALSE(RMgr().IsDone());
  runtime->Step(1);
  EXPECT_TRUE(RMgr().IsDone());
  // Already loaded: tracked and finished inside the call.
  auto again = OpalRes::GetPrefabT<Pin>(kHero);
  EXPECT_TRUE(RMgr().IsDone());
  // Nothing is being tracked here, so the counter goes from 0 to -1. It is already lowered when
  // the error is thrown and stays at -1, as the next line shows.
  EXPECT_THROW(OpalRes::__TrackOFF_(), OpalInvalidOperationError);
  EXPECT_EQ(RMgr().TrackingJob(), -1);
  EXPECT_TRUE(log.Contains("[Opal] COpalResourceManager.TrackOFF(): Invalid responded, m_trackingJob=-1."));
  hero->Dispose();
  again->Dispose();
}

TEST_F(OpalResTest, ADisposableAssetOfALoadedAddressCompletesAndIsDisposedInsideTheCall) {
  // Holds the sprite loaded for the whole test, which is what lets the request below complete
  // without a frame passing.
  auto held = OpalRes::GetAssetT<platform::Sprite>(kIcon, false);
  runtime->Step(2);
  platform::Sprite* got = nullptr;
  const IOpalAsyncPtr handle = OpalRes::DisposableAssetT<platform::Sprite>(
      kIcon, [&](COpalAssetT<platform::Sprite>& h) { got = h.AssetT(); }, true);
  EXPECT_NE(got, nullptr);
  // The handle comes back already disposed, so the callback is the place to use the asset. The
  // separate handle in held still keeps its own load.
  EXPECT_TRUE(std::dynamic_pointer_cast<COpalAssetT<platform::Sprite>>(handle)->IsDisposed());
  EXPECT_TRUE(RMgr().IsDone());
  held->Dispose();
}

TEST_F(OpalResTest, SharedRecordsAreCountedByUseAndCheckedByKeyAndType) {
  COpalResourceManager& m = RMgr();
  const IResInfoPtr a = m.CheckInPrefab(kHero);
  // A typed and an untyped check-in of one address share a record, because the key is built from
  // the address and GameObject in both cases. The record now has two uses but is one job.
  const IResInfoPtr b = m.CheckInPrefabT<Pin>(kHero);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->ResKey(), "Assets/Contents/Remote/Prefabs/Hero:GameObject");
  EXPECT_EQ(m.RemainJob(), 1);
  EXPECT_EQ(m.GetPrefab(kHero), nullptr);  // still loading: null without error
  runtime->Step(2);
  EXPECT_TRUE(m.IsDone());
  EXPECT_NE(m.GetPrefab(kHero), nullptr);
  Pin* pin = m.GetPrefabT<Pin>(kHero);  // converts the untyped record
  EXPECT_NE(pin, nullptr);
  // The conversion changed the shared record for everybody: the untyped getter now fails, and so
  // does a getter for a different component, while asking for Pin again gives the same pointer.
  EXPECT_THROW(m.GetPrefab(kHero), OpalInvalidCastError);
  EXPECT_TRUE(log.Contains("[Opal] COpalResourceManager.GetPrefab(Assets/Contents/Remote/Prefabs/Hero): Invalid cast."));
  EXPECT_THROW(m.GetPrefabT<Other>(kHero), OpalInvalidCastError);
  EXPECT_EQ(m.GetPrefabT<Pin>(kHero), pin);

  // Two check-ins need two check-outs: the first leaves one use and releases nothing, the second
  // reaches zero and gives the load back.
  m.CheckOutResource(a.get());
  EXPECT_EQ(Content().ReleaseCount(), 0);
  m.CheckOutResource(b.get());
  EXPECT_EQ(Content().ReleaseCount(), 1);
  EXPECT_THROW(m.CheckOutResource(a.get()), OpalInvalidOperationError);
  EXPECT_TRUE(log.Contains("CheckOutResource(Assets/Contents/Remote/Prefabs/Hero:GameObject): not found."));
  // An old record after its key got a new one.
  const IResInfoPtr fresh = m.CheckInPrefab(kHero);
  // The key exists again but belongs to another record, so the stale one is refused with a
  // different message. Its check-out must not lower the count of the fresh record.
  EXPECT_THROW(m.CheckOutResource(a.get()), OpalInvalidOperationError);
  EXPECT_TRUE(log.Contains("): invalid info."));
  m.CheckOutResource(fresh.get());

  // One address as two asset types: two records; by location and by address: one.
  const IResInfoPtr sprite = m.CheckInAssetT<platform::Sprite>(kIcon);
  const IResInfoPtr texture = m.CheckInAssetT<platform::Texture2D>(kIcon);
  EXPECT_NE(sprite, texture);
  const platform::ResourceLocation loc{kIcon, &typeid(platform::Sprite)};
  // This is a second use of the sprite record, which is why the sprite is checked out twice at the
  // end and the texture once.
  EXPECT_EQ(m.CheckInAssetT<platform::Sprite>(&loc), sprite);
  // The location names Sprite as its type, so it cannot be checked in as a prefab.
  EXPECT_THROW(m.CheckInPrefab(&loc), OpalInvalidCastError);
  EXPECT_THROW(m.CheckInAssetT<platform::Sprite>(std::string()), OpalArgumentNullError);
  EXPECT_THROW(m.GetAssetT<platform::Sprite>("Assets/None"), OpalInvalidOperationError);
  m.CheckOutResource(sprite.get());
  m.CheckOutResource(sprite.get());
  m.CheckOutResource(texture.get());
}
