// Resource groups over scene changes, additive sets, loaders and extras,
// against a content service whose loads take two frames.
#include "framework/foundation/opal_errors.h"
#include "platform/routine/scheduler.h"
#include "tests/framework/app/content_fixture.h"

namespace {

// Moves between sets of labels as a scene change would and counts how often content is loaded and
// released on the way. A change sets the current labels aside, checks in the new ones, loads,
// waits for the manager to be idle and then unloads what was set aside. Because the old set is let
// go last, content used on both sides keeps its record and is not loaded again. Additive sets,
// loaders and extras hold records by the same use counts but are let go separately.
constexpr const char* kT1 = "Assets/Contents/Remote/Town/House";
constexpr const char* kM1 = "Assets/Contents/Remote/Match/Board";
constexpr const char* kBoth = "Assets/Contents/Remote/Common/Banner";
constexpr const char* kShared = "Assets/Contents/Remote/Shared/Clock";
constexpr const char* kIcon = "Assets/Contents/Remote/Sprites/Icon";

class OpalGroupsTest : public ContentFrameworkTest {
 protected:
  void SetUp() override {
    AddTemplate("Assets/Contents/Remote/Persistent/Hud", {"persistent"});
    AddTemplate("Assets/Contents/Remote/Persistent/Popup", {"persistent"});
    AddSprite("Assets/Contents/Remote/Persistent/Coin", {"persistent"});
    AddTemplate(kT1, {"town"});
    AddTemplate(kM1, {"match"});
    AddTemplate(kBoth, {"town", "match"});
    AddTemplate(kShared, {"shared"});
    AddSprite(kIcon);
    Boot();
  }

  // Persistent groups are loaded before the single groups are registered. FinishRegistration must
  // come last, since until then CheckInSingle, LoadSingle and UnloadPrevious are refused.
  void Register() {
    GMgr().PersistentPrefabGroup("persistent");
    GMgr().PersistentAssetGroupT<platform::Sprite>("persistent");
    GMgr().LoadPersistent();
    GMgr().RegisterPrefabGroupT<Pin>("town");
    GMgr().RegisterPrefabGroupT<Pin>("match");
    GMgr().RegisterPrefabGroupT<Pin>("shared");
    GMgr().FinishRegistration();
    ASSERT_TRUE(StepUntilIdle());
  }

  // The loader's sequence up to the wait.
  void ChangeTo(const std::vector<std::string>& labels) {
    GMgr().SwapSingleResources();
    for (const std::string& l : labels) GMgr().CheckInSingle(l);
    GMgr().LoadSingle();
  }

  bool StepUntilIdle(int maxFrames = 20) {
    for (int i = 0; i < maxFrames && !GMgr().IsDone(); ++i) runtime->Step(1);
    return GMgr().IsDone();
  }

  int GroupUse(const char* label) { return GMgr().FindSingleGroup(label)->Groups()[0]->UseCount(); }
};

}  // namespace

TEST_F(OpalGroupsTest, TownMatchTownLoadsWhatBothUseOnceAndReleasesWhatOnlyThePreviousUsed) {
  Register();
  EXPECT_EQ(Content().LoadCount(), 3);  // the persistent label: two templates, one sprite

  ChangeTo({"town", "shared"});
  ASSERT_TRUE(StepUntilIdle());
  GMgr().UnloadPrevious();
  // Three persistent loads plus three for the two labels: House and Banner under town, Clock under
  // shared.
  EXPECT_EQ(Content().LoadCount(), 6);  // House, Banner, Clock
  EXPECT_EQ(Content().ReleaseCount(), 0);

  ChangeTo({"match", "shared"});
  // Taken before the wait and compared after it: the same record shows that Clock was carried
  // over, not dropped and loaded anew.
  const auto sharedRecord = RMgr().FindRecord(std::string(kShared) + ":GameObject");
  // The set put aside still holds one use and the new check-in adds another; UnloadPrevious takes
  // the first away.
  EXPECT_EQ(GroupUse("shared"), 2);  // never down to zero in between
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(RMgr().FindRecord(std::string(kShared) + ":GameObject"), sharedRecord);
  EXPECT_EQ(Content().LoadCount(), 7);  // only Board: Banner and Clock stayed
  GMgr().UnloadPrevious();
  // Banner is also labelled match and Clock is checked in again, so House is the one left without
  // a user.
  EXPECT_EQ(Content().ReleaseCount(), 1);  // House
  EXPECT_EQ(GroupUse("town"), 0);
  EXPECT_EQ(GMgr().FindSingleGroup("town")->Groups()[0]->RecordCount(), 0u);
  EXPECT_EQ(RMgr().FindRecord(std::string(kT1) + ":GameObject"), nullptr);

  ChangeTo({"town", "shared"});
  ASSERT_TRUE(StepUntilIdle());
  GMgr().UnloadPrevious();
  EXPECT_EQ(Content().LoadCount(), 8);     // House again
  // Going back, Banner stays once more, House is loaded as the eighth and Board is the second
  // release.
  EXPECT_EQ(Content().ReleaseCount(), 2);  // Board
  EXPECT_NE(RMgr().FindRecord("Assets/Contents/Remote/Persistent/Hud:GameObject"), nullptr);
}

TEST_F(OpalGroupsTest, ALabelBothScenesUseCompletesAtOnceInLoadSingle) {
  Register();
  ChangeTo({"shared"});
  ASSERT_TRUE(StepUntilIdle());
  GMgr().UnloadPrevious();
  ChangeTo({"shared"});
  // The label's content is already loaded, so no frame is needed.
  EXPECT_TRUE(GMgr().IsDone());  // counted and completed inside LoadSingle
  GMgr().UnloadPrevious();
  EXPECT_EQ(GroupUse("shared"), 1);
  EXPECT_EQ(Content().ReleaseCount(), 0);
}

TEST_F(OpalGroupsTest, WaitingOnTheManagerResumesInTheFirstFrameWithNothingPending) {
  Register();
  std::int64_t idleFrame = -1;
  runtime->OnInput().Add([&] {
    if (idleFrame < 0 && GMgr().IsDone()) idleFrame = platform::Time::FrameCount();
  });
  std::int64_t resumed = -1;
  // The lambda is kept in a variable because its coroutine reads the captures through it after
  // each resume; a temporary would be gone by then.
  auto body = [&]() -> platform::Routine {
    ChangeTo({"town"});
    // A shared pointer with an empty owner: it points at the manager without owning it, so letting
    // it go deletes nothing.
    co_yield std::shared_ptr<IOpalAsync>(std::shared_ptr<IOpalAsync>(), &GMgr());
    resumed = platform::Time::FrameCount();
    GMgr().UnloadPrevious();
  };
  OpalApp::RunCo(body());
  runtime->Step(6);
  // Without this check two values still at -1 would compare equal and the test would pass with
  // nothing having happened.
  ASSERT_GT(idleFrame, 0);
  EXPECT_EQ(resumed, idleFrame);
  // With nothing pending the wait ends inside the yield.
  bool atOnce = false;
  auto idle = [&]() -> platform::Routine {
    co_yield std::shared_ptr<IOpalAsync>(std::shared_ptr<IOpalAsync>(), &GMgr());
    atOnce = true;
  };
  OpalApp::RunCo(idle());
  EXPECT_TRUE(atOnce);
}

TEST_F(OpalGroupsTest, SingleAssetTwiceGivesOneCheckInTwoCompletionsAndOneHandle) {
  Register();
  // No labels: the scene starts empty, and the sprite is asked for individually.
  ChangeTo({});
  int calls = 0;
  const auto a = GMgr().SingleAssetAsyncT<platform::Sprite>(kIcon, [&](platform::Sprite* s) { calls += s ? 1 : 0; });
  const auto b = GMgr().SingleAssetAsyncT<platform::Sprite>(kIcon, [&](platform::Sprite* s) { calls += s ? 1 : 0; });
  EXPECT_EQ(a, b);
  // Two requests, so two jobs to complete, but they share one handle and count as one use of the
  // record.
  EXPECT_EQ(GMgr().RemainJob(), 2);
  EXPECT_EQ(RMgr().FindRecord(std::string(kIcon) + ":Sprite")->UseCount(), 1);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(calls, 2);
  // A scene of individual assets only: its records go at UnloadPrevious.
  ChangeTo({});
  GMgr().UnloadPrevious();
  EXPECT_EQ(RMgr().FindRecord(std::string(kIcon) + ":Sprite"), nullptr);
  EXPECT_THROW(GMgr().SingleAssetAsyncT<platform::Sprite>(""), OpalArgumentNullError);
}

TEST_F(OpalGroupsTest, RefusalsLogTheirLineAndChangeNothing) {
  GMgr().CheckInSingle("town");
  EXPECT_TRUE(log.Contains("[Opal] COpalResGroupManager.CheckInSingle(town): Reject, Invalid state=REGISTER."));
  GMgr().LoadSingle();
  GMgr().UnloadPrevious();
  // One line for each of the three refused calls: CheckInSingle, LoadSingle and UnloadPrevious.
  EXPECT_EQ(log.Count("Invalid state=REGISTER"), 3);
  Register();
  EXPECT_EQ(GMgr().RegisterPrefabGroupT<Pin>("late"), -1);
  GMgr().PersistentPrefabGroup("late-persistent");  // persistent registration stays open
  EXPECT_THROW(GMgr().PersistentPrefabGroup("persistent"), OpalInvalidOperationError);
  EXPECT_THROW(GMgr().CheckInSingle("Town"), OpalInvalidOperationError);  // labels are case-sensitive
  ChangeTo({"town"});
  // The duplicate is logged without raising, and the group's use count stays at 1, so a single
  // unload is enough to free it.
  GMgr().CheckInSingle("town");
  EXPECT_TRUE(log.Contains("CheckInSingle(town): Duplicated."));
  EXPECT_EQ(GroupUse("town"), 1);
  ASSERT_TRUE(StepUntilIdle());
  // The swap inside ChangeTo had no earlier scene to set aside, so this one goes through and sets
  // town aside. The next is refused, because town has not been unloaded yet.
  GMgr().SwapSingleResources();
  EXPECT_THROW(GMgr().SwapSingleResources(), OpalInvalidOperationError);
  EXPECT_TRUE(log.Contains("SwapSingleResources(): Reject, after unload previous resources."));
  GMgr().UnloadPrevious();
}

TEST_F(OpalGroupsTest, AdditiveSetsAndLoadersHoldTheirRecordsUntilUnloaded) {
  Register();
  int calls = 0;
  GMgr().AdditivePrefabAsyncT<Pin>("popup", kM1, [&](Pin* p) { calls += p ? 1 : 0; });
  GMgr().AdditivePrefabAsyncT<Pin>("popup", kM1, [&](Pin* p) { calls += p ? 1 : 0; });
  GMgr().AdditivePrefabAsyncT<Pin>("inventory", kM1);
  // One use for each set, not for each request: popup asked twice and still counts once, inventory
  // is the second.
  EXPECT_EQ(RMgr().FindRecord(std::string(kM1) + ":GameObject")->UseCount(), 2);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(calls, 2);
  GMgr().UnloadAdditive("popup");
  // Unloading a set that has already gone changes nothing; inventory's use must survive it.
  GMgr().UnloadAdditive("popup");
  EXPECT_FALSE(GMgr().HasAdditive("popup"));
  EXPECT_EQ(RMgr().FindRecord(std::string(kM1) + ":GameObject")->UseCount(), 1);
  GMgr().UnloadAdditive("inventory");
  EXPECT_EQ(Content().ReleaseCount(), 1);

  const auto loader = GMgr().MakeResourceLoader();
  Pin* first = nullptr;
  loader->LoadPrefabAsyncT<Pin>(kT1, [&](Pin* p) { first = p; });
  // The template was first asked for as Pin, so this request is refused with a log line. Its
  // callback must not run, and it must not leave a job pending either.
  loader->LoadPrefabAsyncT<Other>(kT1, [&](Other*) { ADD_FAILURE() << "another component type"; });
  for (int i = 0; i < 5 && !loader->IsDone(); ++i) runtime->Step(1);
  EXPECT_NE(first, nullptr);
  EXPECT_TRUE(log.Contains("LoadPrefabAsync<Other>(Assets/Contents/Remote/Town/House): Invalid cast=Pin."));
  EXPECT_EQ(loader->RemainJob(), 0);
  loader->UnloadResources();
  EXPECT_EQ(RMgr().FindRecord(std::string(kT1) + ":GameObject"), nullptr);
}

TEST_F(OpalGroupsTest, ExtraTemplatesGoWithTheirScene) {
  folder.Add("Assets/Contents/Local/Scenes/Town", "Scene", "scenes/town.json", R"({"objects": [{"name": "Owner"}]})");
  // SetUp has already booted with the catalogue as it was, so the scene entry is saved and a new
  // runtime booted, after the old one is gone.
  folder.Save();
  runtime = nullptr;
  Boot();
  const auto scene = runtime->Scenes().LoadNow("Assets/Contents/Local/Scenes/Town", platform::LoadSceneMode::Additive);
  ASSERT_TRUE(scene.has_value());
  platform::GameObject* owner = runtime->GetWorld().FindRootObject(*scene, "Owner");
  // The owner object decides which scene the template is tied to; both requests are counted under
  // that scene.
  const auto a = OpalRes::GetExtraPrefabT<Pin>(*owner, kT1, false);
  const auto b = OpalRes::GetExtraPrefabT<Pin>(*owner, kM1, false);
  EXPECT_EQ(GMgr().ExtraCount(*scene), 2u);
  runtime->Step(2);
  runtime->Scenes().Unload(*scene);
  EXPECT_TRUE(a->IsDisposed());
  EXPECT_TRUE(b->IsDisposed());
  EXPECT_EQ(GMgr().ExtraCount(*scene), 0u);

  platform::GameObject& kept = runtime->GetWorld().CreateObject("Kept");
  runtime->GetWorld().DontDestroyOnLoad(kept);
  // A kept object has left the scenes that get unloaded, so nothing would ever dispose of its
  // extras; the request is refused.
  EXPECT_THROW(OpalRes::GetExtraPrefabT<Pin>(kept, kT1, false), OpalInvalidOperationError);
  EXPECT_TRUE(log.Contains("[Opal] COpalResGroupManager.RegisterExtraRes(): Invalid byScene=DontDestroyOnLoad."));
}
