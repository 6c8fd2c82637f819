// Spawning and automatic components: a scene's baked components run in
// batches when the scene loads, copies spawned while it comes up join the
// batch, and copies spawned elsewhere run their steps at once.
#include <functional>
#include <map>

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "platform/object/component_registry.h"
#include "tests/framework/app/scene_fixture.h"

namespace {

// Records "<object>.<step>@<frame>"; a test may hang an action on a step.
class Unit : public OpalAutoComponent {
 public:
  // The bodiless steps all funnel into Note, so what a test reads back is the order in which the
  // base class called them. Passing usePrepare as true puts a prepare step between setup and
  // enable, which a batch runs a frame later.
  Unit() = default;
  explicit Unit(bool usePrepare, bool callOnDestory = false) : OpalAutoComponent(usePrepare, callOnDestory) {}

  // One map serves all the units, keyed by object and step without the frame, as in
  // "X2.initialize". A copy keeps its template's name here, so an action on "C.setup" would fire
  // for any copy of C.
  static std::map<std::string, std::function<void(Unit&)>>& Actions() {
    static std::map<std::string, std::function<void(Unit&)>> actions;
    return actions;
  }
  // Opens the protected release call to tests; Held is the unit that takes the matching hold.
  void Release() { pendingEnableOFF(); }

 protected:
  // The record is pushed before the action runs. Whatever the action sets off, such as a nested
  // spawn, therefore lands after the step that caused it: "X2.initialize@1" and then
  // "C.initialize@1".
  void Note(const std::string& step) {
    const std::string key = GetGameObject().Name() + "." + step;
    Steps().push_back(key + "@" + std::to_string(platform::Time::FrameCount()));
    if (const auto it = Actions().find(key); it != Actions().end()) it->second(*this);
  }
  void initialize() override { Note("initialize"); }
  void setup() override { Note("setup"); }
  void prepare() override { Note("prepare"); }
  void enable() override { Note("enable"); }
  void onCleanup() override { Note("onCleanup"); }
  void onDestroy() override { Note("onDestroy"); }
};

// Built without the prepare step, so its enable directly follows its setup within the same frame.
class Plainer : public Unit {};
// Asks for the prepare step. In a batch its setup is recorded in one frame, and prepare and enable
// together in the next.
class Preparer : public Unit {
 public:
  Preparer() : Unit(true) {}
};
// Passes true for the second constructor argument. The clean-up test relies on it to see onCleanup
// and onDestroy on a copy that was never active.
class Guarded : public Unit {
 public:
  Guarded() : Unit(false, true) {}
};
// Takes the hold inside initialize, before setup has run, so that enable is already held back when
// the steps reach it. The base call comes first to keep the step in the record.
class Held : public Unit {
 protected:
  void initialize() override {
    Unit::initialize();
    pendingEnableON();
  }
};

// The agent names its components by object and type, and the order of m_autos is the order the
// passes work from. X1 is the sole preparer among the three, hence the count=1 in the prepare line
// of the log.
constexpr const char* kBaked = R"([
  {"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {"m_autos": [
      {"ref": "X0", "component": "Plainer"}, {"ref": "X1", "component": "Preparer"},
      {"ref": "X2", "component": "Plainer"}]}}]},
  {"name": "X0", "components": [{"type": "Plainer"}]},
  {"name": "X1", "components": [{"type": "Preparer"}]},
  {"name": "X2", "components": [{"type": "Plainer"}]}])";

// Registers the unit types, adds the scenes the tests load by name, and keeps a sleeping holder
// for templates.
class Spawning : public SceneFixture {
 protected:
  void SetUp() override {
    // The map is static and its actions capture locals of the test that set them by reference.
    // Left over from an earlier test, they would run on dangling references.
    Unit::Actions().clear();
    // These names have to match the "type" and "component" strings in the scene texts below.
    platform::ComponentRegistry::Register<Plainer>("Plainer");
    platform::ComponentRegistry::Register<Preparer>("Preparer");
    platform::ComponentRegistry::Register<Guarded>("Guarded");
    platform::ComponentRegistry::Register<Held>("Held");
    AddScene("S", kBaked);
    // The null sits at index 1 of m_autos, between two good entries, so the test can tell whether
    // the entries on both sides still start.
    AddScene("Bad", R"([
      {"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {"m_autos": [
          {"ref": "X0", "component": "Plainer"}, null, {"ref": "X2", "component": "Plainer"}]}}]},
      {"name": "X0", "components": [{"type": "Plainer"}]},
      {"name": "X2", "components": [{"type": "Plainer"}]}])");
    // A scene with no agent, and so with no control to run a batch or to take in spawned copies.
    AddScene("Bare", R"([{"name": "InBare"}])");
    // Preparers stand at 0, 2 and 3 with a plain unit at 1, which is enough to tell the order of
    // the prepare pass from that of the other passes.
    AddScene("Many", R"([
      {"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {"m_autos": [
          {"ref": "X0", "component": "Preparer"}, {"ref": "X1", "component": "Plainer"},
          {"ref": "X2", "component": "Preparer"}, {"ref": "X3", "component": "Preparer"}]}}]},
      {"name": "X0", "components": [{"type": "Preparer"}]},
      {"name": "X1", "components": [{"type": "Plainer"}]},
      {"name": "X2", "components": [{"type": "Preparer"}]},
      {"name": "X3", "components": [{"type": "Preparer"}]}])");
    Boot(0);
    // The holder is inactive, so units on templates below it do not wake by themselves. It must
    // also outlive the single loads, since a test may make its templates before calling LoadByJob.
    platform::GameObject& holder = World().CreateInactiveObject("Templates");
    World().DontDestroyOnLoad(holder);
    m_templates = &holder;
  }

  // A template under the sleeping holder: its own flag as given, one
  // component of type T on it, optionally a child with a component C.
  template <class T, class C = void>
  platform::GameObject& Template(const std::string& name, bool active = true, const std::string& child = {}) {
    // Made under the sleeping holder from the start, so the template is not active in the world
    // while components are added to it.
    platform::GameObject& t = World().CreateObject(name, m_templates.Get());
    World().AddComponent<T>(t);
    // With C left as void the child is skipped and its name is not used. Otherwise the child hangs
    // below t and a copy carries both components, parent first.
    if constexpr (!std::is_void_v<C>) World().AddComponent<C>(World().CreateObject(child, &t));
    // Changes nothing for the template, which already sleeps under its holder, but the flag is
    // copied: the copy is then inactive even under an active parent.
    if (!active) t.SetActive(false);
    return t;
  }

  // Steps one frame at a time until the load is over, giving up after 30 frames. It does not
  // assert, so a load that never ends shows up in the expectations that follow the call.
  void LoadByJob(const std::string& name) {
    OpalSceneSYS::LoadSingle("Scenes/" + name);
    for (int i = 0; i < 30 && OpalSceneSYS::IsLoading(); ++i) Step(1);
  }

  platform::GameObject* InScene(const std::string& scene, const std::string& name) {
    return World().FindRootObject(SceneNamed(scene), name);
  }

  platform::Ref<platform::GameObject> m_templates;
};

// Frame 1 holds the initialise pass X2, X1, X0 and then the setup pass in the same order, with X2
// and X0 enabled straight after their own setup. X1 has a prepare step, so its enable waits behind
// prepare in frame 2.
const Lines kBakedRun{"X2.initialize@1", "X1.initialize@1", "X0.initialize@1", "X2.setup@1", "X2.enable@1",
                      "X1.setup@1",      "X0.setup@1",      "X0.enable@1",     "X1.prepare@2", "X1.enable@2"};

}  // namespace

TEST_F(Spawning, BakedComponentsInitialiseLastToFirstThenSetUpThenPrepareAFrameLater) {
  LoadByJob("S");
  EXPECT_EQ(Steps(), kBakedRun);
  const std::string prefix = "[Opal] _OpalAutoAgent.OpalAutoControl: ### ";
  EXPECT_EQ(log.Matching("Autos in"), (Lines{prefix + "READY Autos in scene=[S], count=3 ###",
                                             prefix + "BEGIN Autos in scene[S] ###",
                                             prefix + "INITIALIZE Autos in scene[S], count=3 ###",
                                             prefix + "SETUP Autos in scene[S], count=3 ###",
                                             prefix + "PREPARE Autos in Scene[S], count=1 ###",
                                             prefix + "PREPARE DONE Autos in Scene[S] ###"}));
  // Looked up by the core type, although the scene text names the component OpalAutoControl.
  const auto* ctrl = InScene("S", "_OpalAutoAgent")->GetComponent<OpalAutoControlCore>();
  EXPECT_EQ(ctrl->GetState(), OpalAutoControlCore::State::DONE);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// The initialise pass collects the preparers from the last entry to the
// first; the prepare pass walks that collection from its last to its first,
// so the preparers run in the baked order.
TEST_F(Spawning, ThePreparePassWalksItsCollectionLastToFirst) {
  LoadByJob("Many");
  // Initialising X3, X2, X1, X0 collects the preparers as X3, X2, X0. Walking that from its end
  // gives X0, X2, X3, and each is enabled before the next one prepares.
  EXPECT_EQ(Steps(), (Lines{"X3.initialize@1", "X2.initialize@1", "X1.initialize@1", "X0.initialize@1", "X3.setup@1",
                            "X2.setup@1", "X1.setup@1", "X1.enable@1", "X0.setup@1", "X0.prepare@2", "X0.enable@2",
                            "X2.prepare@2", "X2.enable@2", "X3.prepare@2", "X3.enable@2"}));
  EXPECT_EQ(log.Count("PREPARE Autos in Scene[Many], count=3"), 1);
}

TEST_F(Spawning, ACopySpawnedDuringTheInitialisePassIsSetUpByTheSameBatch) {
  platform::GameObject& copyT = Template<Plainer>("C");
  // Passing the unit's own object as the owner puts the copy in scene S, which the last check
  // confirms.
  Unit::Actions()["X2.initialize"] = [&](Unit& u) { OpalAuto::Spawn(&copyT, &u.GetGameObject()); };
  LoadByJob("S");
  // C initialises at once, nested inside X2's step. The setup pass then runs C, X2, X1, X0, so the
  // copy stands behind the three baked entries in the list, which makes the count 4.
  EXPECT_EQ(Steps(), (Lines{"X2.initialize@1", "C.initialize@1", "X1.initialize@1", "X0.initialize@1", "C.setup@1",
                            "C.enable@1", "X2.setup@1", "X2.enable@1", "X1.setup@1", "X0.setup@1", "X0.enable@1",
                            "X1.prepare@2", "X1.enable@2"}));
  EXPECT_EQ(log.Count("SETUP Autos in scene[S], count=4"), 1);
  EXPECT_NE(InScene("S", "C"), nullptr);
}

TEST_F(Spawning, ACopySpawnedDuringThePreparePassIsPreparedOnItsOwnFirstFrame) {
  platform::GameObject& prepT = Template<Preparer>("P");
  Unit::Actions()["X1.prepare"] = [&](Unit& u) { OpalAuto::Spawn(&prepT, &u.GetGameObject()); };
  LoadByJob("S");
  // Drops the final "X1.enable@2" from the baked run, because the steps of P come in before it.
  Lines expected(kBakedRun.begin(), kBakedRun.end() - 1);
  // The spawn happens inside X1.prepare, so P initialises and sets up before X1 gets to its
  // enable. P's first frame is still frame 2, so its own prepare and enable follow there instead
  // of in frame 3.
  expected.insert(expected.end(), {"P.initialize@2", "P.setup@2", "X1.enable@2", "P.prepare@2", "P.enable@2"});
  EXPECT_EQ(Steps(), expected);
}

TEST_F(Spawning, ACopySpawnedAfterTheBatchIsPreparedOnTheNextFirstFrame) {
  LoadByJob("S");
  // Clears the baked run so that the expectations below hold the copy's steps alone.
  Steps().clear();
  platform::GameObject& prepT = Template<Preparer>("P");
  // The frame in which the load ends is not fixed by the test, so the expected numbers are taken
  // from the current one.
  const std::string now = std::to_string(Frame());
  const std::string next = std::to_string(Frame() + 1);
  platform::GameObject* copy = OpalAuto::Spawn(&prepT);  // no scene: the single scene's control takes it
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Scene(), SceneNamed("S"));
  EXPECT_EQ(Steps(), (Lines{"P.initialize@" + now, "P.setup@" + now}));
  Step(1);
  EXPECT_EQ(Steps(), (Lines{"P.initialize@" + now, "P.setup@" + now, "P.prepare@" + next, "P.enable@" + next}));
}

TEST_F(Spawning, ACopyWithSeveralPreparersSpawnedAfterTheBatchPreparesThemLastToFirst) {
  LoadByJob("S");
  Steps().clear();
  // R is the parent and K its child, and both have a prepare step.
  platform::GameObject& t = Template<Preparer, Preparer>("R", true, "K");
  const std::string now = std::to_string(Frame());
  const std::string next = std::to_string(Frame() + 1);
  ASSERT_NE(OpalAuto::Spawn(&t), nullptr);
  Step(1);
  // With the list R, K, the initialise and setup passes go K, R. The preparers are collected in
  // that order and walked from the end, so R prepares and enables before K does.
  EXPECT_EQ(Steps(), (Lines{"K.initialize@" + now, "R.initialize@" + now, "K.setup@" + now, "R.setup@" + now,
                            "R.prepare@" + next, "R.enable@" + next, "K.prepare@" + next, "K.enable@" + next}));
}

TEST_F(Spawning, ABadBakedEntryIsLoggedAndTheRestOfTheSceneStarts) {
  LoadByJob("Bad");
  // The 1 in brackets is the index of the null entry in m_autos.
  EXPECT_EQ(log.Matching("Invalid Baked"),
            Lines{"[Opal] _OpalAutoAgent.OpalAutoControl: scene[Bad] Invalid Baked[1], Please baking."});
  EXPECT_EQ(Steps(), (Lines{"X2.initialize@1", "X0.initialize@1", "X2.setup@1", "X2.enable@1", "X0.setup@1",
                            "X0.enable@1"}));
  // The count is that of the baked entries, with the null included, though just two units ran.
  EXPECT_EQ(log.Count("DONE Autos in scene[Bad], Count=3"), 1);
}

TEST_F(Spawning, OutsideAJobsSceneTheStepsRunAtOnceInListOrder) {
  platform::GameObject& owner = World().CreateObject("Owner");  // the initial scene, not loaded by a job
  platform::GameObject& t = Template<Plainer, Preparer>("R", true, "K");
  platform::GameObject* copy = OpalAuto::Spawn(&t, &owner);
  ASSERT_NE(copy, nullptr);
  // Here the order is parent first, R then K, the reverse of a batch. Nothing waits for a later
  // frame either: K prepares and enables in frame 0 along with the rest.
  EXPECT_EQ(Steps(), (Lines{"R.initialize@0", "K.initialize@0", "R.setup@0", "R.enable@0", "K.setup@0", "K.prepare@0",
                            "K.enable@0"}));
  EXPECT_EQ(log.Lines(), Lines{"[Opal] COpalAutoCore.findAutoControl(Init): Use OpalSceneSYS.StartLoad instead!"});
  EXPECT_EQ(copy->Scene(), owner.Scene());
  EXPECT_TRUE(copy->ActiveSelf());
}

TEST_F(Spawning, AnInactiveTemplateGivesAnInactiveCopyThatEnablesWhenActivated) {
  platform::GameObject& t = Template<Preparer>("Q", false);
  platform::GameObject& parent = World().CreateObject("Parent");
  log.Clear();
  platform::GameObject* copy = OpalAuto::Spawn(&t, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &parent);
  EXPECT_FALSE(copy->ActiveSelf());
  // Initialise, setup and prepare do not depend on the object being active. Enable does, so it is
  // the one step that is absent here.
  EXPECT_EQ(Steps(), (Lines{"Q.initialize@0", "Q.setup@0", "Q.prepare@0"}));
  // The enable comes from within this call, as no frame is stepped before the check.
  copy->SetActive(true);
  EXPECT_EQ(Steps().back(), "Q.enable@0");
}

TEST_F(Spawning, ASceneWithoutItsAgentIsDroppedFromTheRegistry) {
  LoadByJob("Bare");
  platform::GameObject& t = Template<Plainer>("N");
  log.Clear();
  // The loaded scene has an entry in the registry but no control in it. This first spawn finds
  // that out, logs it and drops the entry.
  OpalAuto::Spawn(&t, InScene("Bare", "InBare"));
  EXPECT_EQ(COpalAutoCore::Inst().FindCtrlInfo(SceneNamed("Bare")), nullptr);
  // The same call now finds no entry at all, so it logs the message used for scenes that no job
  // loaded. The two different lines show that the entry went between the calls.
  OpalAuto::Spawn(&t, InScene("Bare", "InBare"));
  EXPECT_EQ(log.Lines(),
            (Lines{"[Opal] COpalAutoCore.findAutoControl(Bare): Not found OpalAutoControl in scene, Use after Modify Scene.",
                   "[Opal] COpalAutoCore.findAutoControl(Bare): Use OpalSceneSYS.StartLoad instead!"}));
}

TEST_F(Spawning, UnloadingASingleSceneClearsTheCurrentControl) {
  LoadByJob("S");
  const auto* ctrl = InScene("S", "_OpalAutoAgent")->GetComponent<OpalAutoControlCore>();
  EXPECT_EQ(COpalAutoCore::CAutoCtrlInfo::__CurrentSingleCtrl(), ctrl);
  // A single load replaces S, whose control unregisters itself. Bare brings no control of its own,
  // so the current one stays null.
  LoadByJob("Bare");
  EXPECT_EQ(COpalAutoCore::CAutoCtrlInfo::__CurrentSingleCtrl(), nullptr);
  EXPECT_EQ(log.Count("##### Unregister AutoControl[S] #####"), 1);
}

TEST_F(Spawning, TypedSpawnsAnswerTheCopysComponentAndMissingTemplatesAreRefused) {
  platform::GameObject& t = Template<Plainer>("T");
  World().AddComponent<Plainer>(t);
  // Taken from the second of two components of the same type, so that an answer found by type
  // alone would be the wrong one.
  const Plainer* second = t.GetComponents<Plainer>()[1];
  platform::GameObject& parent = World().CreateObject("Parent");
  log.Clear();
  Plainer* copied = OpalAuto::SpawnT(second, parent);
  ASSERT_NE(copied, nullptr);
  // The copy's component is matched by its place among those of its type: second on the template,
  // second on the copy.
  EXPECT_EQ(copied, copied->GetGameObject().GetComponents<Plainer>()[1]);
  log.Clear();
  EXPECT_EQ(OpalAuto::Spawn(nullptr), nullptr);
  EXPECT_EQ(OpalAuto::SpawnT<Plainer>(nullptr, parent, true), nullptr);
  EXPECT_EQ(OpalAuto::Spawn(nullptr, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), parent), nullptr);
  // One line per refused call, each listing the arguments of the form used. glm's quaternion
  // constructor takes w first while the log prints it last, so quat(1, 0, 0, 0) reads as (0.00,
  // 0.00, 0.00, 1.00).
  EXPECT_EQ(log.Lines(),
            (Lines{"[Opal] COpalAutoCore.Instantiate(null,null): Reject, originObj is null",
                   "[Opal] COpalAutoCore.InstantiateT<Plainer>(null,Parent,True): Reject, originComp or parent is null",
                   "[Opal] COpalAutoCore.Instantiate(null,(1.00, 2.00, 3.00),(0.00, 0.00, 0.00, 1.00),Parent): Reject, "
                   "originObj or parent is null"}));
}

TEST_F(Spawning, PlacementFollowsTheForm) {
  platform::GameObject& t = Template<Plainer>("T");
  t.GetTransform().localPosition = {1.0f, 0.0f, 0.0f};
  platform::GameObject& parent = World().CreateObject("Parent");
  parent.GetTransform().localPosition = {10.0f, 0.0f, 0.0f};
  // With false the template's x of 1 is kept as a local value, giving 10 + 1 = 11. With true it is
  // kept as the world value, so the local x under the parent becomes 1 - 10 = -9.
  EXPECT_FLOAT_EQ(OpalAuto::Spawn(&t, parent, false)->WorldPosition().x, 11.0f) << "local values kept";
  EXPECT_FLOAT_EQ(OpalAuto::Spawn(&t, parent, true)->WorldPosition().x, 1.0f) << "taken as world values";
  const glm::quat none(1, 0, 0, 0);
  // A given position is a world position even with a parent: x comes out as 5, not 15.
  EXPECT_FLOAT_EQ(OpalAuto::Spawn(&t, glm::vec3(5, 0, 0), none, parent)->WorldPosition().x, 5.0f);
  platform::GameObject* root = OpalAuto::Spawn(&t, glm::vec3(7, 0, 0), none);
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_FLOAT_EQ(root->WorldPosition().x, 7.0f);
}

TEST_F(Spawning, NewAndAddedComponentsRunTheirStepsWithoutActivation) {
  Plainer* made = OpalAuto::NewAutoObject<Plainer>("Made");
  ASSERT_NE(made, nullptr);
  platform::GameObject& sleeping = World().CreateInactiveObject("Sleeping");
  EXPECT_NE(OpalAutoExtension::AutoAddComponent<Preparer>(&sleeping), nullptr);
  EXPECT_FALSE(sleeping.ActiveSelf());
  // Made is active and goes through to enable within the call. Sleeping gets its prepare too, but
  // stays inactive and so has no enable.
  EXPECT_EQ(Steps(), (Lines{"Made.initialize@0", "Made.setup@0", "Made.enable@0", "Sleeping.initialize@0",
                            "Sleeping.setup@0", "Sleeping.prepare@0"}));
  EXPECT_EQ(OpalAutoExtension::AutoAddComponent<Plainer>(nullptr), nullptr);
  EXPECT_EQ(log.Count("[Opal] COpalAutoCore.AddComponentTo(null): Reject, owner is null"), 1);
}

// --- the automatic component itself ------------------------------------------

TEST_F(Spawning, AHeldEnableWaitsForItsRelease) {
  platform::GameObject& t = Template<Held>("H");
  platform::GameObject& parent = World().CreateObject("Parent");
  platform::GameObject* copy = OpalAuto::Spawn(&t, parent);
  // Setup has run and the copy is active, yet enable is missing, because the hold was taken in
  // initialize.
  EXPECT_EQ(Steps(), (Lines{"H.initialize@0", "H.setup@0"}));
  copy->GetComponent<Held>()->Release();
  copy->GetComponent<Held>()->Release();  // nothing held any more
  // Enable runs inside the first release, without a frame in between. The second release must not
  // add another.
  EXPECT_EQ(Steps(), (Lines{"H.initialize@0", "H.setup@0", "H.enable@0"}));
}

TEST_F(Spawning, AComponentThatNeverWokeStillCleansUpOnce) {
  // An inactive template gives an inactive copy, so the component has not woken by the time it is
  // destroyed.
  platform::GameObject& t = Template<Guarded>("G", false);
  platform::GameObject& parent = World().CreateObject("Parent");
  platform::GameObject* copy = OpalAuto::Spawn(&t, parent);
  Guarded* guarded = copy->GetComponent<Guarded>();
  guarded->DoInitialize();  // binds a second destructor
  // One destructor child was bound by the spawn and one by the extra DoInitialize call.
  EXPECT_EQ(copy->ChildCount(), 2u);
  EXPECT_EQ(copy->Child(0)->Name(), "_AutoDestructor");
  Steps().clear();
  World().Destroy(*copy);
  Step(1);
  // Two destructors go down with the object, yet each clean-up step is recorded once.
  EXPECT_EQ(Steps(), (Lines{"G.onCleanup@1", "G.onDestroy@1"}));
}

TEST_F(Spawning, AComponentAddedByPlainEngineMeansReportsItsFirstFrame) {
  platform::GameObject& raw = World().CreateObject("Raw");
  // Added through the world and not through OpalAuto, so none of the steps run. All that comes of
  // it is the log line on the first frame.
  World().AddComponent<Plainer>(raw);
  Step(1);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] Raw.Plainer.Start(): Use OpalAuto.Spawn instead!"});
  EXPECT_TRUE(Steps().empty());
}
