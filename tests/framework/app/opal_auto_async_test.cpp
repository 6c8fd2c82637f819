// Asynchronous spawning, pools and the resource disposer over a content
// service whose loads take two frames.
#include "framework/app/resources/opal_async_resource_disposer.h"
#include "framework/app/resources/opal_object_pool.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_errors.h"
#include "tests/framework/app/content_fixture.h"

namespace {

// Spawns templates by address or by reference, pools copies of them and purges groups of handles,
// checking at which frame each result arrives and when the content service gets a template back.
// The journal is shared by the Stepper components and the tests: it records the automatic steps in
// the order they run. A first load needs two frames, so results are read after two steps, while an
// address already loaded answers inside the call. Pools are given a template that has been spawned
// or created beforehand.
std::vector<std::string>& Journal() {
  static std::vector<std::string> steps;
  return steps;
}

class Stepper : public OpalAutoComponent {
 public:
  Stepper() : OpalAutoComponent(true) {}

 protected:
  void initialize() override { Journal().push_back("initialize"); }
  void setup() override { Journal().push_back("setup"); }
  void prepare() override { Journal().push_back("prepare"); }
  void enable() override { Journal().push_back("enable"); }
};

constexpr const char* kCard = "Assets/Contents/Remote/Prefabs/Card";
constexpr const char* kNested = "Assets/Contents/Remote/Prefabs/Nested";
constexpr const char* kIcon = "Assets/Contents/Remote/Sprites/Icon";
constexpr const char* kPair = "Assets/Contents/Remote/Prefabs/Pair";

class OpalAutoAsyncTest : public ContentFrameworkTest {
 protected:
  void SetUp() override {
    // The journal is a function static and outlives a test, so entries left by an earlier one
    // would break the exact comparison of steps.
    Journal().clear();
    platform::ComponentRegistry::Register<Stepper>("Stepper");
    AddTemplate(kCard, {}, "Stepper");
    // Stepper only on the child: a typed spawn of the top object fails.
    folder.Add(kNested, "Prefab", "prefabs/nested.json",
               R"({"objects": [{"name": "Nested", "children": [{"name": "Inner", "components": [{"type": "Stepper"}]}]}]})");
    AddSprite(kIcon);
    // Two components of one type on the same object, so that a lookup by type alone could not tell
    // which of them a pool was given.
    folder.Add(kPair, "Prefab", "prefabs/pair.json",
               R"({"objects": [{"name": "Pair", "components": [{"type": "Stepper"}, {"type": "Stepper"}]}]})");
    // The guid is written into the entry that Add returns, before Boot, so that an asset reference
    // holding this guid can find the template.
    folder.Add("Assets/Contents/Remote/Prefabs/CardRef", "Prefab", "prefabs/card_ref.json",
               ContentFolder::Template("CardRef", {"Stepper"}))["guid"] = "ffeeddccbbaa99887766554433221100";
    Boot();
  }
};

}  // namespace

TEST_F(OpalAutoAsyncTest, ASpawnedCopyRunsItsAutomaticStepsAndCountsAsATrackedJobUntilDone) {
  platform::GameObject* got = nullptr;
  const IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsync(kCard, [&](platform::GameObject* copy) { got = copy; });
  EXPECT_FALSE(spawn->IsDone());
  EXPECT_EQ(OpalRes::__RMgrCore().RemainJob(), 1);
  // First of the two load frames: the job must still count as pending here, and the next step
  // finishes it.
  runtime->Step(1);
  EXPECT_FALSE(OpalRes::RMgr().IsDone());
  runtime->Step(1);
  ASSERT_TRUE(spawn->IsDone());
  EXPECT_TRUE(OpalRes::RMgr().IsDone());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"initialize", "setup", "prepare", "enable"}));
  EXPECT_EQ(got->Scene(), runtime->GetWorld().ActiveScene());
  EXPECT_EQ(got->Parent(), nullptr);
  EXPECT_TRUE(got->ActiveInHierarchy());
  EXPECT_NE(got->GetComponent<OpalAutoReleaseInstance>(), nullptr);

  // Loaded now: the next spawn completes inside the call.
  platform::GameObject* second = nullptr;
  const IOpalAsyncPtr now = OpalAutoAsync::SpawnAsync(kCard, [&](platform::GameObject* copy) { second = copy; });
  EXPECT_EQ(now, OpalAsync::Break());
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(OpalRes::__RMgrCore().TrackingJob(), 0);

  // Destroying the copies gives the template back.
  AutoDestroyInstance(*got);
  EXPECT_EQ(Content().ReleaseCount(), 0);
  platform::World::Current()->Destroy(*second);  // the marker releases it
  // The destruction takes effect with the frame, and with it the release.
  runtime->Step(1);
  EXPECT_EQ(Content().ReleaseCount(), 1);
}

TEST_F(OpalAutoAsyncTest, TypedSpawnsHandOverTheComponentOrReleaseACopyWithoutIt) {
  platform::GameObject& parent = runtime->GetWorld().CreateObject("Parent");
  Stepper* typed = nullptr;
  OpalAutoAsync::SpawnAsyncT<Stepper>(kCard, parent, false, [&](Stepper* s) { typed = s; });
  bool called = false;
  // An address that is not null, so that finding null afterwards proves the callback was handed
  // null and not merely skipped. It is never dereferenced.
  Stepper* missing = reinterpret_cast<Stepper*>(1);
  OpalAutoAsync::SpawnAsyncT<Stepper>(kNested, [&](Stepper* s) {
    called = true;
    missing = s;
  });
  runtime->Step(2);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->GetGameObject().Parent(), &parent);
  EXPECT_TRUE(called);
  EXPECT_EQ(missing, nullptr);
  EXPECT_TRUE(log.Contains("[Opal] COpalAutoCore.instantiateAsyncT<Stepper>(Assets/Contents/Remote/Prefabs/Nested): "
                           "Reject, Not found component"));
  // The copy without the component had been made before the lookup failed; a frame later it must
  // be gone from the scene's root objects.
  runtime->Step(1);
  EXPECT_EQ(runtime->GetWorld().FindRootObject(runtime->GetWorld().ActiveScene(), "Nested"), nullptr);

  platform::GameObject* failed = reinterpret_cast<platform::GameObject*>(1);
  OpalAutoAsync::SpawnAsync("Assets/Nowhere", [&](platform::GameObject* copy) { failed = copy; });
  // No frame is stepped in between: an unknown address calls back with null inside the call and
  // leaves no job pending.
  EXPECT_EQ(failed, nullptr);
  EXPECT_TRUE(OpalRes::RMgr().IsDone());

  platform::AssetReferenceT<platform::GameObject> ref("ffeeddccbbaa99887766554433221100");
  platform::GameObject* byRef = nullptr;
  OpalAutoAsync::SpawnAsync(ref, [&](platform::GameObject* copy) { byRef = copy; });
  runtime->Step(2);
  ASSERT_NE(byRef, nullptr);
  EXPECT_EQ(byRef->Name(), "CardRef");
}

TEST_F(OpalAutoAsyncTest, APoolHandsAReleasedCopyBackOut) {
  platform::GameObject* templ = nullptr;
  OpalAutoAsync::SpawnAsync(kCard, [&](platform::GameObject* copy) { templ = copy; });
  runtime->Step(2);
  ASSERT_NE(templ, nullptr);
  platform::GameObject& owner = runtime->GetWorld().CreateObject("Owner");
  COpalObjectPoolT<Stepper> pool;
  // Without a template an empty pool has nothing to copy, so it logs and throws instead of
  // returning null.
  EXPECT_THROW(pool.Assign(), OpalArgumentNullError);
  EXPECT_TRUE(log.Contains("COpalObjectPoolT`1<Stepper>.Assign(): Reject, Prefab is null."));
  pool.SetOwner(&owner);
  pool.SetPrefab(templ->GetComponent<Stepper>());
  Stepper* item = pool.Assign();
  ASSERT_NE(item, nullptr);
  // Copies are handed out inactive, so the caller has to switch them on.
  EXPECT_FALSE(item->GetGameObject().ActiveSelf());
  EXPECT_EQ(item->GetGameObject().Parent(), &owner);
  pool.Release(item);
  // Releasing the same copy twice is logged and ignored; were it stored twice, two later callers
  // would be given the same object.
  pool.Release(item);
  EXPECT_TRUE(log.Contains("): Reject, already exist!"));
  EXPECT_EQ(pool.Count(), 1u);
  EXPECT_EQ(pool.Assign(), item);
  pool.Release(nullptr);
  EXPECT_TRUE(log.Contains("COpalObjectPoolT`1<Stepper>.Release(null): Reject, comp is null!"));
  // The one copy is out and the pool is empty, so three new ones are made: 3 pooled, 4 made.
  pool.Capacity(3);
  EXPECT_EQ(pool.Count(), 3u);
  // A capacity below the present count shrinks nothing.
  pool.Capacity(2);
  EXPECT_EQ(pool.Count(), 3u);
  // Reserving counts the copy handed out as made; a capacity counts only the pooled ones.
  EXPECT_EQ(pool.Made(), 4u);
  // Four have been made already, counting the one handed out, so nothing is added.
  pool.Reserve(4);
  EXPECT_EQ(pool.Count(), 3u);
  // Two short of six: made goes from 4 to 6 and pooled from 3 to 5, with one copy still out.
  pool.Reserve(6);
  EXPECT_EQ(pool.Made(), 6u);
  EXPECT_EQ(pool.Count(), 5u);
  // The copy goes back at scale 2; what AssignByFixScale hands out must be at scale 1.
  item->GetGameObject().GetTransform().localScale = {2, 2, 2};
  pool.Release(item);
  EXPECT_EQ(pool.AssignByFixScale()->GetGameObject().GetTransform().localScale, glm::vec3(1, 1, 1));
}

// A template with two components of the handed-out type: the pool hands out
// the copy of the one it was given, typed as itself or as a base.
TEST_F(OpalAutoAsyncTest, APoolHandsOutTheCopyOfItsPrefabNotTheFirstOfItsType) {
  platform::GameObject* templ = nullptr;
  OpalAutoAsync::SpawnAsync(kPair, [&](platform::GameObject* copy) { templ = copy; });
  runtime->Step(2);
  ASSERT_NE(templ, nullptr);
  const std::vector<Stepper*> steppers = templ->GetComponents<Stepper>();
  ASSERT_EQ(steppers.size(), 2u);
  platform::GameObject& owner = runtime->GetWorld().CreateObject("Owner");
  // Index 0 would pass even if the pool took the first component it found; index 1 is the case
  // that shows it keeps the position.
  for (std::size_t which = 0; which < steppers.size(); ++which) {
    SCOPED_TRACE(which);
    COpalObjectPoolT<Stepper> pool;
    pool.SetOwner(&owner);
    pool.SetPrefab(steppers[which]);
    Stepper* item = pool.Assign();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(&item->GetGameObject(), templ);
    EXPECT_EQ(item, item->GetGameObject().GetComponents<Stepper>()[which]);

    COpalObjectPoolT<OpalAutoComponent> asBase;
    asBase.SetOwner(&owner);
    asBase.SetPrefab(steppers[which]);
    // Makes the copy ahead of time, so Assign takes it from the pool; the pool above was empty and
    // had to make its copy on demand.
    asBase.Capacity(1);
    OpalAutoComponent* based = asBase.Assign();
    ASSERT_NE(based, nullptr);
    EXPECT_NE(&based->GetGameObject(), templ);
    EXPECT_EQ(based, based->GetGameObject().GetComponents<OpalAutoComponent>()[which]);
  }
}

TEST_F(OpalAutoAsyncTest, ADisposerReportsOnceAndItsPurgeDisposesEveryHandle) {
  int completed = 0;
  CAsyncResourceDisposer disposer([&] { ++completed; });
  const auto a = disposer.GetAssetT<platform::Sprite>(kIcon);
  platform::AssetReferenceT<platform::GameObject> ref("ffeeddccbbaa99887766554433221100");
  const auto b = disposer.GetPrefabT<Stepper>(ref);  // not tracked: the disposer's flag is off
  EXPECT_EQ(OpalRes::__RMgrCore().TrackingJob(), 1);
  // The untracked handle still belongs to the disposer, so its IsDone waits for both loads
  // although the manager counts one job.
  EXPECT_FALSE(disposer.IsDone());
  runtime->Step(2);
  EXPECT_TRUE(disposer.IsDone());
  EXPECT_EQ(completed, 1);
  disposer.Purge();
  EXPECT_TRUE(a->IsDisposed());
  EXPECT_TRUE(b->IsDisposed());
  // The callback had already run when the loads finished, so the purge must not run it again.
  EXPECT_EQ(completed, 1);

  // Purged before the loads finished: the callback runs at once, IsDone waits.
  int early = 0;
  CAsyncResourceDisposer pending([&] { ++early; });
  pending.GetAssetT<platform::Sprite>("Assets/Contents/Remote/Sprites/Icon", false);
  platform::AssetReferenceT<platform::GameObject> other("ffeeddccbbaa99887766554433221100");
  ref.ReleaseAsset();
  pending.GetPrefab(other);
  // One frame of the two, so the purge lands in the middle of the loads.
  runtime->Step(1);
  pending.Purge();
  EXPECT_EQ(early, 1);
  EXPECT_FALSE(pending.IsDone());
  runtime->Step(2);
  EXPECT_TRUE(pending.IsDone());
  // The loads finish after the purge has already reported; the count stays at 1.
  EXPECT_EQ(early, 1);
  other.ReleaseAsset();
}

TEST_F(OpalAutoAsyncTest, ANewTemplateDestroysThePooledCopiesButNotTheHandedOutOnes) {
  platform::World& world = runtime->GetWorld();
  // The shelf is inactive, so the templates below it are not active in the hierarchy while they
  // wait to be copied.
  platform::GameObject& shelf = world.CreateInactiveObject("Shelf");
  platform::GameObject& first = world.CreateObject("First", &shelf);
  platform::GameObject& second = world.CreateObject("Second", &shelf);
  COpalObjectPool pool;
  EXPECT_THROW(pool.SetPrefab(nullptr), OpalArgumentNullError);
  EXPECT_TRUE(log.Contains("[Opal] COpalObjectPool.SetPrefab(): Reject, prefab is null!"));
  pool.SetPrefab(&first);
  platform::GameObject* out = pool.Assign();
  platform::GameObject* pooled = pool.Assign();
  // One copy is now pooled and one is still out, the two cases the change of template must treat
  // differently.
  pool.Release(pooled);
  // Refs are used because they can tell that their object was destroyed; a raw pointer would look
  // the same as before.
  const platform::Ref<platform::GameObject> outRef(out);
  const platform::Ref<platform::GameObject> pooledRef(pooled);
  pool.SetPrefab(&second);
  runtime->Step(1);
  EXPECT_TRUE(pooledRef.IsNull());
  ASSERT_FALSE(outRef.IsNull());
  // A copy of the old template is still accepted back and handed out again, so copies of both
  // templates can be in circulation after a change.
  pool.Release(out);
  EXPECT_EQ(pool.Count(), 1u);
  EXPECT_EQ(pool.Assign(), out);
  // The pool is empty again, so this copy is newly made, from the second template.
  EXPECT_EQ(pool.Assign()->Name(), "Second");
}
