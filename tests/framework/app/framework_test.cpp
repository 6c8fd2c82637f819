// The framework object's passes over its components.
#include "framework/app/core/opal_framework.h"
#include "platform/routine/scheduler.h"
#include "tests/framework/app/fixture.h"

namespace {

// A framework component whose kind and answers a test chooses.
class Part : public OpalFWComponent {
 public:
  // Returned by FWType and used to order the passes, so it must be set before the object is
  // activated.
  FWComponentType kind = FWComponentType::SYSTEM;
  std::string label;
  int setupLate = 0;   // frames before the setup report; 0 = answer at once
  int configLate = 0;  // the same for configuration
  // Makes initialize call _fatalSYS, after which the framework drops the part and its setup does
  // not run.
  bool fatalInInit = false;
  // Breaks the promise that a false answer from setup makes: no report follows.
  bool neverReport = false;

  // Sends the report that setup or configuration still owes after answering false. The step is
  // recorded before the notify call, so that it stays ahead of whatever the framework does in
  // response, such as setting up the next component.
  void LateReport(int frames, bool setupStep) {
    // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps copies
    // of its parameters, but captures belong to the lambda object, which is gone once LateReport
    // returns.
    auto body = [](Part* self, int n, bool s) -> platform::Routine {
      // With n = 3 and a start in frame f, it yields in f, f + 1 and f + 2 and reports in f + 3.
      for (int i = 0; i < n; ++i) co_yield nullptr;
      Steps().push_back(self->label + (s ? ".report-setup" : ".report-config"));
      if (s) {
        self->notifyDoneInSetup();
      } else {
        self->notifyDoneInConfiguration();
      }
    };
    platform::StartRoutine(*this, body(this, frames, setupStep));
  }
  // Lets a test send a setup report from outside, at a moment when none is owed.
  void ReportAgain() { notifyDoneInSetup(); }
  void BindGo(VoidDelegate<> go) { bindOnGo(std::move(go)); }

 protected:
  FWComponentType FWType() const override { return kind; }
  void initialize() override {
    Steps().push_back(label + ".initialize");
    if (fatalInInit) _fatalSYS();
  }
  // True means done at once; false means that notifyDoneInSetup will follow, and the framework
  // waits for it. The frame number goes into the recorded step so that tests can tell a setup in
  // the same frame from one held back.
  bool setup() override {
    Steps().push_back(label + ".setup@" + std::to_string(platform::Time::FrameCount()));
    if (neverReport) return false;
    if (setupLate == 0) return true;
    LateReport(setupLate, true);
    return false;
  }
  bool configuration() override {
    Steps().push_back(label + ".configuration");
    if (configLate == 0) return true;
    LateReport(configLate, false);
    return false;
  }
  void cleanup() override { Steps().push_back(label + ".cleanup"); }
};

// Adds nothing to its base; as a type of its own it gets its own single instance, apart from that
// of the framework object.
class Accessed : public OpalStaticFWComponent<Accessed> {};

}  // namespace

class Framework : public FrameworkTest {
 protected:
  // Builds the framework object inactive, adds the parts, then activates it
  // as a scene load would.
  platform::GameObject& Build(std::vector<Part*>* parts, std::vector<std::pair<FWComponentType, std::string>> spec,
                              bool frameworkLast = false) {
    // Inactive, so nothing wakes while parts are added and the caller can still set how each part
    // behaves before activating the object.
    platform::GameObject& o = world.CreateInactiveObject("Framework");
    if (!frameworkLast) world.AddComponent<OpalFramework>(o);
    for (auto& [kind, label] : spec) {
      Part& p = world.AddComponent<Part>(o);
      p.kind = kind;
      p.label = label;
      parts->push_back(&p);
    }
    if (frameworkLast) world.AddComponent<OpalFramework>(o);
    return o;
  }
};

// Added as sys1, modal, patch, sys2, screen, the parts run as patch, screen, modal, sys1, sys2:
// equal kinds keep the order in which they were added. The whole initialize pass ends before the
// first setup.
TEST_F(Framework, ComponentsInitialiseAndSetUpInKindOrderStably) {
  std::vector<Part*> parts;
  auto& o = Build(&parts, {{FWComponentType::SYSTEM, "sys1"},
                           {FWComponentType::MODAL_SYSTEM, "modal"},
                           {FWComponentType::PATCH_SYSTEM, "patch"},
                           {FWComponentType::SYSTEM, "sys2"},
                           {FWComponentType::SCREEN_SYSTEM, "screen"}});
  o.SetActive(true);
  runtime.Step(1);
  // One frame has run, and the five setups share its number: a part that answers at once does not
  // cost the next one a frame.
  const auto frame = std::to_string(platform::Time::FrameCount());
  EXPECT_EQ(Steps(), (Lines{"patch.initialize", "screen.initialize", "modal.initialize", "sys1.initialize",
                            "sys2.initialize", "patch.setup@" + frame, "screen.setup@" + frame, "modal.setup@" + frame,
                            "sys1.setup@" + frame, "sys2.setup@" + frame}));
  EXPECT_NE(OpalFrameworkCore::FW(), nullptr);
  EXPECT_EQ(OpalFrameworkCore::FW()->Ver(), VER_NO::v5_0_0);
  EXPECT_EQ(o.GetHideFlags(), 52u);
  // The object was created in the initial scene and has been moved to the persistent one.
  EXPECT_EQ(o.Scene(), platform::kPersistentScene);
}

TEST_F(Framework, ALateReportHoldsTheNextComponentAndGoWaitsForTheLast) {
  std::vector<Part*> parts;
  auto& o = Build(&parts, {{FWComponentType::PATCH_SYSTEM, "a"}, {FWComponentType::SYSTEM, "b"}});
  parts[0]->setupLate = 3;
  int goCalls = 0;
  o.SetActive(true);
  parts[1]->BindGo([&] { ++goCalls; });  // bound once initialised, as the game root does
  // The frame count rises before the components of a step run, so the first setup records the
  // present count plus one.
  const auto first = platform::Time::FrameCount() + 1;
  runtime.Step(1);
  EXPECT_EQ(goCalls, 0);
  runtime.Step(3);
  EXPECT_EQ(Steps(), (Lines{"a.initialize", "b.initialize", "a.setup@" + std::to_string(first), "a.report-setup",
                            "b.setup@" + std::to_string(first + 3)}));
  // Go comes in the same step as b's setup, since b is last and answers at once. The five frames
  // after it must not raise it again.
  EXPECT_EQ(goCalls, 1);
  runtime.Step(5);
  EXPECT_EQ(goCalls, 1);
}

TEST_F(Framework, GoNeverComesWhileAComponentOwesItsReport) {
  std::vector<Part*> parts;
  auto& o = Build(&parts, {{FWComponentType::SYSTEM, "silent"}});
  parts[0]->neverReport = true;
  bool went = false;
  o.SetActive(true);
  parts[0]->BindGo([&] { went = true; });
  // Thirty quiet frames stand in for an endless wait; there is no timeout within them that lets Go
  // through.
  runtime.Step(30);
  EXPECT_FALSE(went);
}

TEST_F(Framework, AReportNotOwedIsLoggedAndIgnored) {
  std::vector<Part*> parts;
  auto& o = Build(&parts, {{FWComponentType::PATCH_SYSTEM, "a"}, {FWComponentType::SYSTEM, "b"}});
  parts[1]->setupLate = 2;
  o.SetActive(true);
  runtime.Step(1);
  parts[0]->ReportAgain();  // a's step is over; it cannot end b's
  EXPECT_EQ(log.Count("notifyDoneInSetup(): Reject, no report is owed"), 1);
  // The rejected call left the count alone, so the one report outstanding is still b's.
  EXPECT_EQ(OpalFrameworkCore::Instance()->RemainNotis(), 1);
  // The routine of b yields twice, so its real report arrives within these frames and brings the
  // count down to 0.
  runtime.Step(3);
  parts[1]->ReportAgain();
  EXPECT_EQ(log.Count("notifyDoneInSetup(): Reject, no report is owed"), 2);
  // The extra report is refused at 0 and does not push the count below it.
  EXPECT_EQ(OpalFrameworkCore::Instance()->RemainNotis(), 0);
}

TEST_F(Framework, AFatalComponentIsDroppedBeforeSetupAndADisabledOneIsWarnedAbout) {
  std::vector<Part*> parts;
  auto& o = Build(&parts, {{FWComponentType::PATCH_SYSTEM, "fatal"}, {FWComponentType::SYSTEM, "off"},
                           {FWComponentType::SYSTEM, "ok"}});
  parts[0]->fatalInInit = true;
  parts[1]->SetEnabled(false);
  o.SetActive(true);
  runtime.Step(1);
  const auto frame = std::to_string(platform::Time::FrameCount());
  // The two failures differ: the fatal part was initialized and then dropped, while the disabled
  // one was not even initialized.
  EXPECT_EQ(Steps(), (Lines{"fatal.initialize", "ok.initialize", "ok.setup@" + frame}));
  EXPECT_EQ(log.Count("[Opal] Framework.Part.Initialize(): Disabled!"), 1);
  EXPECT_EQ(OpalFrameworkCore::Instance()->Components().size(), 1u);
}

TEST_F(Framework, ConfigurationIsNeverDoneAtOnceAndRunsEveryComponent) {
  std::vector<Part*> parts;
  auto& o = Build(&parts, {{FWComponentType::PATCH_SYSTEM, "a"}, {FWComponentType::SYSTEM, "b"}});
  parts[1]->configLate = 2;
  o.SetActive(true);
  runtime.Step(1);
  // Setup ended within the first frame, so what is recorded from here on belongs to configuration.
  Steps().clear();
  auto async = OpalFrameworkCore::FW()->ApplyConfigurationAsync();
  EXPECT_FALSE(async->IsDone());
  runtime.Step(1);
  // Since a answers at once, b is reached in the same frame. It then owes its report for two more
  // frames, which keeps the result open.
  EXPECT_EQ(Steps(), (Lines{"a.configuration", "b.configuration"}));
  EXPECT_FALSE(async->IsDone());
  runtime.Step(3);
  EXPECT_TRUE(async->IsDone());

  parts[1]->configLate = 0;
  auto quick = OpalFrameworkCore::FW()->ApplyConfigurationAsync();
  EXPECT_FALSE(quick->IsDone());  // also when every component answers at once
  bool called = false;
  // The callback form is asked for while the quick pass is still open, and both are finished two
  // frames later.
  OpalFrameworkCore::FW()->ApplyConfiguration([&] { called = true; });
  runtime.Step(2);
  EXPECT_TRUE(quick->IsDone());
  EXPECT_TRUE(called);
}

TEST_F(Framework, ConfigurationAskedForDuringSetupWaitsForTheWholeSetupPass) {
  std::vector<Part*> parts;
  auto& o = Build(&parts, {{FWComponentType::PATCH_SYSTEM, "a"}, {FWComponentType::SYSTEM, "b"}});
  parts[0]->setupLate = 2;
  parts[1]->setupLate = 2;
  o.SetActive(true);
  bool went = false;
  parts[1]->BindGo([&] { went = true; });
  bool configured = false;
  // Both requests come before the first frame, when no setup has run yet, so they have to queue
  // behind the whole setup pass.
  OpalFrameworkCore::FW()->ApplyConfiguration([&] { configured = true; });
  OpalFrameworkCore::FW()->ApplyConfiguration(nullptr);  // a second pass waits for the first
  // The two late setups take about four of these frames, two each, and the rest leaves room for
  // both configuration passes.
  runtime.Step(12);
  EXPECT_TRUE(went);
  EXPECT_TRUE(configured);
  // Gives the index of the first match. A step that was not recorded gives the size of the list,
  // which is past every real index.
  const auto pos = [&](const std::string& step) {
    return std::find(Steps().begin(), Steps().end(), step) - Steps().begin();
  };
  EXPECT_LT(pos("b.report-setup"), pos("a.configuration"));  // not between a's and b's setup
  EXPECT_EQ(std::count(Steps().begin(), Steps().end(), std::string("a.configuration")), 2);
  const auto firstB = pos("b.configuration");
  // Searches from one past the first a.configuration, so it finds the start of the second pass.
  // The wanted order is a, b, a, b; with a, a, b, b the check below would fail.
  const auto secondA = std::find(Steps().begin() + pos("a.configuration") + 1, Steps().end(), "a.configuration") -
                       Steps().begin();
  EXPECT_LT(firstB, secondA);  // the passes do not interleave
}

TEST_F(Framework, DestroyCleansUpLastToFirstThenTheFrameworkGoes) {
  std::vector<Part*> parts;
  auto& o = Build(&parts, {{FWComponentType::PATCH_SYSTEM, "a"}, {FWComponentType::SYSTEM, "b"}});
  o.SetActive(true);
  runtime.Step(1);
  Steps().clear();
  world.Destroy(o);
  runtime.Step(1);
  // Cleanup reverses the setup order, so a is still intact while b cleans up.
  EXPECT_EQ(Steps(), (Lines{"b.cleanup", "a.cleanup"}));
  EXPECT_FALSE(OpalFrameworkCore::IsExist());
  EXPECT_EQ(OpalFrameworkCore::FW(), nullptr);
  // The single line comes from the FW call just above; IsExist asks the same question without
  // logging.
  EXPECT_EQ(log.Count("[Opal] OpalFrameworkCore.FW: instance is NULL."), 1);
}

TEST_F(Framework, DisablingCleansUpForGood) {
  std::vector<Part*> parts;
  auto& o = Build(&parts, {{FWComponentType::SYSTEM, "a"}});
  o.SetActive(true);
  runtime.Step(1);
  Steps().clear();
  o.SetActive(false);
  // Activating the object again does not bring the part back: no initialize or setup is recorded
  // after the cleanup.
  o.SetActive(true);
  runtime.Step(2);
  EXPECT_EQ(Steps(), (Lines{"a.cleanup"}));
  // The framework instance outlives its parts here and still takes a request, with a null callback
  // allowed.
  OpalFrameworkCore::FW()->ApplyConfiguration(nullptr);
  runtime.Step(2);
  EXPECT_EQ(Steps(), (Lines{"a.cleanup"}));  // no component is left to configure
}

TEST_F(Framework, WithoutComponentsItStaysUnacceptedAndInert) {
  platform::GameObject& o = world.CreateInactiveObject("Empty");
  world.AddComponent<OpalFramework>(o);
  o.SetActive(true);
  runtime.Step(2);
  EXPECT_EQ(log.Count("[Opal] Empty.OpalFramework.initialize(): Not found extensions!"), 1);
  EXPECT_FALSE(OpalFrameworkCore::IsExist());
}

TEST_F(Framework, ASecondFrameworkObjectDestroysItself) {
  std::vector<Part*> parts;
  // The first framework must be awake before the second is activated, because the one that wakes
  // later is the one rejected.
  Build(&parts, {{FWComponentType::SYSTEM, "first"}}).SetActive(true);
  platform::GameObject& second = world.CreateInactiveObject("Second");
  world.AddComponent<Accessed>(second);
  world.AddComponent<OpalFramework>(second);
  // A Ref tests false once its object is destroyed, which a plain C++ reference could not tell.
  platform::Ref<platform::GameObject> secondRef = &second;
  second.SetActive(true);
  // No frame has run since the activation, so the object already counts as destroyed when
  // SetActive returns.
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(log.Count("[Opal] Second.OpalFramework.Awake(): Reject, Duplicated DInst!"), 1);
  EXPECT_EQ(OpalFrameworkCore::Instance()->GetGameObject().Name(), "Framework");
  // The accessor component on it was created, then went with its object.
  EXPECT_FALSE(Accessed::__IsExist());
}

TEST_F(Framework, StaticAccessorsFindTheirOneInstanceAndRejectDuplicates) {
  EXPECT_EQ(Accessed::FW(), nullptr);
  EXPECT_EQ(log.Count("[Opal] Accessed.FW: instance is NULL."), 1);
  platform::GameObject& o = world.CreateInactiveObject("Framework");
  world.AddComponent<OpalFramework>(o);
  Accessed& first = world.AddComponent<Accessed>(o);
  // The second accessor finds the place taken when it wakes. It is rejected but stays on the
  // object, which is why it logs once more on destroy.
  world.AddComponent<Accessed>(o);
  o.SetActive(true);
  EXPECT_EQ(Accessed::FW(), &first);
  EXPECT_EQ(log.Count("[Opal] Framework.Accessed.Awake(): Reject, Duplicated!"), 1);
  world.Destroy(o);
  runtime.Step(1);
  // The rejection on destroy comes from the duplicate, which has no claim on the instance; the
  // first one gives the place up, as the next check shows.
  EXPECT_EQ(log.Count("[Opal] Framework.Accessed.OnDestroy(): Reject, Duplicated!"), 1);
  EXPECT_FALSE(Accessed::__IsExist());
}

TEST_F(Framework, AComponentWithoutAFrameworkIsRefused) {
  platform::GameObject& o = world.CreateInactiveObject("Lonely");
  world.AddComponent<Part>(o);
  o.SetActive(true);
  EXPECT_EQ(log.Count(".Awake(): Reject, needed framework."), 1);
  EXPECT_EQ(log.Count(" needed framework."), 2);  // the line and the raised error
}
