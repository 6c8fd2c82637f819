// The loader side of a scene job: answers now or later, exactly once; the
// facade's default loader; loading screens that show and hide.
#include "framework/app/scene/opal_loading_ui.h"
#include "framework/app/scene/opal_scene_loader.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "platform/object/component_registry.h"
#include "platform/ui/rect_transform.h"
#include "tests/framework/app/probe_loader.h"
#include "tests/framework/app/scene_fixture.h"

namespace {

// Checks jobs from the side of the loader that answers them, then the facade that queues behind a
// busy system, then loading screens. The fixture boots in SetUp() with scenes A and B and no load
// frames, so a job test starts a loader, steps until the core is idle and reads the flags, log or
// callbacks. An answer can be given at once by a hook's return value or later through a notify
// method; jobs and screens share this pattern.
COpalSceneSYSCore& Core() { return COpalSceneSYSCore::Inst(); }

class Loaders : public SceneFixture {
 protected:
  void SetUp() override {
    AddScene("A", R"([{"name": "InA"}])");
    AddScene("B", R"([{"name": "InB"}])");
    Boot(0);
  }
  void RunToIdle(int limit = 30) {
    for (int i = 0; i < limit && Core().IsLoading(); ++i) Step(1);
  }
};

}  // namespace

TEST_F(Loaders, DefaultHooksAnswerEverythingAtOnce) {
  const auto probe = std::make_shared<Probe>();
  probe->Start(JobOf({"S:Scenes/A"}));
  // The default hook has already answered the begin request inside Start(), so the job is loading
  // before a frame has passed.
  EXPECT_EQ(probe->Job(), COpalSceneLoader::JobFlags::LOADING);
  RunToIdle();
  EXPECT_EQ(log.Matching("====="), (Lines{"[Opal] Probe: ===== Begin =====", "[Opal] Probe: ===== End =====",
                                          "[Opal] Probe: ===== Done ====="}));
  EXPECT_TRUE(probe->Has("Done(true)"));
  EXPECT_EQ(probe->Noti(), COpalSceneLoader::NotiFlags::NONE);
  EXPECT_EQ(probe->Job(), COpalSceneLoader::JobFlags::NONE);
}

TEST_F(Loaders, AnAnswerGivenTwiceIsRefusedOnceAndCountsOnce) {
  const auto probe = std::make_shared<Probe>();
  probe->answerBeginInside = true;  // answers inside onBegin, then returns true
  probe->Start(JobOf({"S:Scenes/A"}));
  // notifyBegin() inside the hook counts; the true returned afterwards is the second answer and is
  // the one refused.
  EXPECT_EQ(log.Matching("Already"), Lines{"[Opal] Probe.notifyBegin(): Reject, Already responsed!"});
  RunToIdle();
  EXPECT_TRUE(probe->Has("Done(true)"));
  EXPECT_EQ(log.Count("Job Begin"), 1);
  log.Clear();
  probe->notifyDone();
  probe->notifyProgressEnd();
  EXPECT_EQ(log.Lines(), (Lines{"[Opal] Probe.notifyDone(): Reject, Already notified!",
                                "[Opal] Probe.notifyProgressEnd(): Reject, Already responsed!"}));
}

TEST_F(Loaders, OnDoneHearsWhetherEveryAnswerCame) {
  struct Case {
    std::initializer_list<const char*> ops;
    bool cancel;
    const char* done;
  };
  // A missing scene at the end gives false, at the start true, and a cancelled job gives false
  // too.
  for (const Case& c : {Case{{"A:Scenes/B", "A:Scenes/Missing"}, false, "Done(false)"},
                        Case{{"A:Scenes/Missing", "A:Scenes/B"}, false, "Done(true)"},
                        Case{{"A:Scenes/A"}, true, "Done(false)"}}) {
    const auto probe = std::make_shared<Probe>();
    probe->Start(JobOf(c.ops));
    if (c.cancel) Core().ForceJobDone([](SysJobStatus) {});
    RunToIdle();
    EXPECT_TRUE(probe->Has(c.done)) << c.done;
  }
}

TEST_F(Loaders, TheFacadeLoadsAtOnceWhenIdleAndWaitsOtherwise) {
  Lines done;
  const auto record = [&](const std::string& who) {
    return [&done, who](SysJobStatus status) { done.push_back(who + " " + ToString(status)); };
  };
  OpalSceneSYS::PushJobDone(record("idle"));
  EXPECT_EQ(done, Lines{"idle NONE"});
  OpalSceneSYS::LoadSingle("Scenes/A", record("first"));
  EXPECT_TRUE(OpalSceneSYS::IsLoading()) << "started before it returned";
  EXPECT_EQ(OpalSceneSYS::LoaderID(), -1);
  RunToIdle();
  EXPECT_EQ(done, (Lines{"idle NONE", "first SUCCEEDED"}));
  const auto builder =
      std::dynamic_pointer_cast<COpalSceneSYSCore::CSceneSysJob>(OpalSceneSYS::DefaultLoader()->JobBuilder());
  EXPECT_EQ(builder->Count(), 0) << "emptied when its job was done";

  const auto probe = std::make_shared<Probe>(3);
  // The probe holds the system without an answer, so the next facade load finds it busy.
  probe->beginLate = true;
  probe->Start(JobOf({"A:Scenes/B"}));
  OpalSceneSYS::LoadAdditive("Scenes/A", record("waited"));
  EXPECT_TRUE(OpalSceneSYS::DefaultLoader()->IsPending());
  // One load can wait at a time. This second one is dropped together with its callback, which is
  // why "dropped" does not show up in the final list.
  OpalSceneSYS::LoadAdditive("Scenes/B", record("dropped"));
  EXPECT_EQ(OpalSceneSYS::LoaderID(), 3);
  probe->notifyBegin();
  // RunToIdle() would not stop here: the waiting load starts as the probe's job ends, so
  // IsLoading() stays true. The loop watches the probe instead.
  for (int i = 0; i < 30 && !probe->Has("Done"); ++i) Step(1);
  EXPECT_FALSE(OpalSceneSYS::DefaultLoader()->IsPending());
  EXPECT_TRUE(OpalSceneSYS::IsLoading()) << "the waiting facade load began when the first job ended";
  RunToIdle();
  EXPECT_EQ(done, (Lines{"idle NONE", "first SUCCEEDED", "waited SUCCEEDED"}));
  // The single Begin for B belongs to the probe's own job; a dropped load that ran would make it
  // two.
  EXPECT_EQ(log.Count("Begin: Additive:Scenes/B"), 1) << "the dropped load never ran";
}

TEST_F(Loaders, AHybridLoadIsASingleThenAnAdditive) {
  OpalSceneSYS::LoadHybrid("Scenes/A", "Scenes/B");
  RunToIdle();
  // Both operations belong to one job, at indexes 0 and 1, and the additive second leaves A
  // loaded.
  EXPECT_EQ(log.Count("[0]Begin: Single:Scenes/A"), 1);
  EXPECT_EQ(log.Count("[1]Begin: Additive:Scenes/B"), 1);
  EXPECT_NE(SceneNamed("A"), platform::kInvalidScene);
  EXPECT_NE(SceneNamed("B"), platform::kInvalidScene);
}

// --- loading screens ---------------------------------------------------------

namespace {

class Screen : public OpalLoadingUICtrl {
 public:
  // False makes both hooks answer at once; true leaves the answer to a later notify call.
  bool late = false;

 protected:
  bool onShow() override { return !late; }
  bool onHide() override { return !late; }
};

class Listener : public IOpalLoadingUIListener {
 public:
  void OnShownLoadingUI() override { Steps().push_back("shown"); }
  void OnHiddenLoadingUI() override { Steps().push_back("hidden"); }
};

}  // namespace

TEST_F(Loaders, ALoadingScreenShowsAndHidesNowOrLater) {
  platform::ComponentRegistry::Register<Screen>("Screen");
  platform::GameObject& holder = World().CreateObject("Holder");
  platform::GameObject& object = World().CreateInactiveObject("Loading", &holder);
  World().AddComponent<platform::RectTransform>(object);
  Screen* screen = OpalAutoExtension::AutoAddComponent<Screen>(&object);
  ASSERT_NE(screen, nullptr);
  const auto listener = std::make_shared<Listener>();
  screen->SetListener(listener);
  log.Clear();

  screen->late = true;
  // Show() activates the object straight away; just the listener has to wait for notifyShow().
  screen->Show();
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_TRUE(Steps().empty());
  screen->notifyShow();
  screen->notifyShow();
  screen->Show();
  EXPECT_EQ(Steps(), Lines{"shown"});
  EXPECT_EQ(log.Lines(), (Lines{"[Opal] Loading.Screen.notifyShow(): Already Notified",
                                "[Opal] Loading.Screen.Show(): Already Shown, Start Inactive or duplicated call."}));

  screen->late = false;
  // onHide() answers true now, so the object is inactive and the listener told before Hide()
  // returns.
  screen->Hide();
  EXPECT_FALSE(object.ActiveSelf());
  EXPECT_EQ(Steps(), (Lines{"shown", "hidden"}));

  platform::GameObject& canvas = World().CreateObject("Canvas");
  screen->AttachTo(canvas);
  EXPECT_EQ(object.Parent(), &canvas);
  const auto* rect = object.GetComponent<platform::RectTransform>();
  EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(rect->AnchorMax(), glm::vec2(1.0f, 1.0f));
  screen->Detach();
  EXPECT_EQ(object.Parent(), nullptr);

  // Read before Vanish(), because the object may not be used once it is gone. Detach() has made it
  // a root, so FindRootObject() could find it if it survived.
  const platform::SceneHandle scene = object.Scene();
  screen->Vanish();
  Step(1);
  EXPECT_EQ(World().FindRootObject(scene, "Loading"), nullptr);
}
