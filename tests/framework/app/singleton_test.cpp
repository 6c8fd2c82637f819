// Singleton lifetimes: scene-bound ones outlive their object's scene changes
// until their own scene unloads, persistent ones are listed for the run,
// behaviour ones ride on another singleton's object.
#include "framework/app/core/opal_singleton.h"
#include "platform/object/component_registry.h"
#include "platform/ui/rect_transform.h"
#include "tests/framework/app/scene_fixture.h"

namespace {

// Records its steps as "<type>.<step>".
template <class Base>
class Recorded : public Base {
 protected:
  // typeid(*this) names the most derived type, so this one template writes "Manager.enable" for
  // Manager and "Extra.enable" for Extra.
  void Note(const std::string& step) { Steps().push_back(platform::TypeName(typeid(*this)) + "." + step); }
  void initialize() override { Note("initialize"); }
  void setup() override { Note("setup"); }
  void enable() override { Note("enable"); }
  void disable() override { Note("disable"); }
  void onDestroy() override { Note("onDestroy"); }
  void onQuit() override { Note("onQuit"); }
  void onCleanup() override { Note("onCleanup"); }
};

// Each class passes itself to its base, which makes every base a separate type; that lets Manager,
// Second and Third live side by side.
class Manager : public Recorded<OpalSingleton<Manager>> {};
class Second : public Recorded<OpalSingleton<Second>> {};
class Third : public Recorded<OpalSingleton<Third>> {};
class IService {
 public:
  virtual ~IService() = default;
};
// Inst() hands out the IService part, not the Service.
class Service : public Recorded<OpalISingleton<Service, IService>>, public IService {};
class Saves : public Recorded<OpalDontDestroySingleton<Saves>> {};
class Sound : public Recorded<OpalDontDestroySingleton<Sound>> {};
class Extra : public Recorded<OpalSingletonBehaviour<Extra>> {};
class Hud : public Recorded<OpalUISingleton<Hud>> {};

class Plain : public platform::Component {
 public:
  void Awake() override { Steps().push_back(GetGameObject().Name() + ".Awake"); }
};

// Just the types that scene files name need an entry. Saves, Sound, Service and Hud are created
// from code.
void RegisterTypes() {
  platform::ComponentRegistry::Register<Manager>("Manager");
  platform::ComponentRegistry::Register<Second>("Second");
  platform::ComponentRegistry::Register<Third>("Third");
  platform::ComponentRegistry::Register<Extra>("Extra");
  platform::ComponentRegistry::Register<Plain>("Plain");
}

class Singletons : public SceneFixture {
 protected:
  void SetUp() override {
    RegisterTypes();
    // Mgr starts as a child so the move to the root can be seen, and Sibling follows it to show
    // that the creation walk survives that move.
    AddScene("A", R"([{"name": "Holder", "children": [
                        {"name": "Mgr", "components": [{"type": "Manager"}, {"type": "Extra"}]},
                        {"name": "Sibling", "components": [{"type": "Plain"}]}]}])");
    AddScene("B", R"([{"name": "InB", "components": [{"type": "Plain"}]}])");
    AddScene("Three", R"([{"name": "S1", "components": [{"type": "Manager"}]},
                          {"name": "S2", "components": [{"type": "Second"}]},
                          {"name": "S3", "components": [{"type": "Third"}]}])");
    AddScene("Twice", R"([{"name": "First", "components": [{"type": "Manager"}]},
                          {"name": "Again", "components": [{"type": "Manager"}]}])");
    Boot();
  }
};

}  // namespace

TEST_F(Singletons, ASceneBoundSingletonLivesUntilItsOwnSceneUnloads) {
  const platform::SceneHandle a = LoadNow("A", platform::LoadSceneMode::Single);
  Manager* mgr = Manager::Inst();
  ASSERT_NE(mgr, nullptr);
  // Two scenes are in play: Scene() is the one whose unload ends the singleton, while its object
  // sits in the persistent scene.
  EXPECT_EQ(mgr->Scene(), a);
  EXPECT_EQ(mgr->GetGameObject().Parent(), nullptr) << "moved to the root after its creation";
  EXPECT_EQ(mgr->GetGameObject().Scene(), platform::kPersistentScene);
  EXPECT_EQ(Extra::Ext(), mgr->GetGameObject().GetComponent<Extra>());
  // setup runs in the first frame after creation; the steps before it ran inside LoadNow().
  Step(1);
  // The walk that created it went on to its sibling.
  EXPECT_EQ(Steps(), (Lines{"Manager.initialize", "Manager.enable", "Extra.initialize", "Extra.enable",
                            "Sibling.Awake", "Manager.setup", "Extra.setup"}));

  const platform::SceneHandle b = LoadNow("B", platform::LoadSceneMode::Additive);
  const platform::SceneHandle b2 = LoadNow("B", platform::LoadSceneMode::Additive);
  // Unloading another scene leaves Manager alone. The second copy of B stays loaded for the spawn
  // at the end.
  Scenes().Unload(b);
  EXPECT_TRUE(Manager::IsExist());
  EXPECT_EQ(COpalSingletonMgrCore::Inst().CountIn(a), 1u);

  Steps().clear();
  log.Clear();
  Scenes().Unload(a);
  EXPECT_FALSE(Manager::IsExist());
  // Both components on the object are disabled first; cleanup and destroy then run per component,
  // Manager before Extra.
  EXPECT_EQ(Steps(), (Lines{"Manager.disable", "Extra.disable", "Manager.onCleanup", "Manager.onDestroy",
                            "Extra.onCleanup", "Extra.onDestroy"}));
  EXPECT_EQ(log.Count("### Vanish Singletons ---> A ###"), 2);
  // An unloaded scene has no count at all, unlike a loaded scene without singletons, which answers
  // 0.
  EXPECT_FALSE(COpalSingletonMgrCore::Inst().CountIn(a).has_value());
  log.Clear();
  EXPECT_EQ(Manager::Inst(), nullptr);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] Manager.Inst: instance is NULL."});
  ASSERT_NE(Manager::__SelfSpawn("Fresh"), nullptr);
  EXPECT_EQ(Manager::Inst()->Scene(), b2) << "the scene still loaded took over";
}

TEST_F(Singletons, UnloadingVanishesAScenesSingletonsInReverseRegistrationOrder) {
  const platform::SceneHandle three = LoadNow("Three", platform::LoadSceneMode::Additive);
  Steps().clear();
  log.Clear();
  Scenes().Unload(three);
  // Registered as Manager, Second, Third, so Third goes first, and each is finished before the
  // next begins. One registered later can thus still reach the earlier ones during its teardown.
  EXPECT_EQ(Steps(), (Lines{"Third.disable", "Third.onCleanup", "Third.onDestroy", "Second.disable",
                            "Second.onCleanup", "Second.onDestroy", "Manager.disable", "Manager.onCleanup",
                            "Manager.onDestroy"}));
  EXPECT_EQ(log.Lines(), (Lines{"[Opal] COpalSingletonMgrCore: ### Vanish Singletons ---> Three ### [[",
                                "[Opal] COpalSingletonMgrCore: ### Vanish Singletons ---> Three ### ]]"}));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(Singletons, ADuplicateIsDestroyedAndTheFirstStays) {
  LoadNow("Twice", platform::LoadSceneMode::Additive);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] Again.Manager.Awake(): Reject, Inst = Duplicated, in scene=Twice!"});
  ASSERT_NE(Manager::Inst(), nullptr);
  EXPECT_EQ(Manager::Inst()->GetGameObject().Name(), "First");
  // The rejected object was not moved to the persistent scene either, and the count stays 1.
  EXPECT_EQ(World().FindRootObject(platform::kPersistentScene, "Again"), nullptr);
  EXPECT_EQ(COpalSingletonMgrCore::Inst().CountIn(SceneNamed("Twice")), 1u);
}

TEST_F(Singletons, AnAccessorOfADestroyedSingletonAnswersNone) {
  Manager* mgr = Manager::__SelfSpawn("Mgr");
  ASSERT_NE(mgr, nullptr);
  World().Destroy(mgr->GetGameObject());  // gone at the end of the frame
  log.Clear();
  // The accessors answer none as soon as Destroy() is called, though the object lasts to the end
  // of the frame. IsExist() does so silently; Inst() logs.
  EXPECT_FALSE(Manager::IsExist());
  EXPECT_EQ(Manager::Inst(), nullptr);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] Manager.Inst: instance is NULL."});
  Step(1);
  EXPECT_EQ(COpalSingletonMgrCore::Inst().CountIn(World().ActiveScene()), 0u) << "unregistered when it went";
}

TEST_F(Singletons, SelfSpawnTwiceAnswersTheSameInstance) {
  Manager* first = Manager::__SelfSpawn("Mgr");
  log.Clear();
  EXPECT_EQ(Manager::__SelfSpawn("Mgr"), first);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] Manager.SelfSpawn(Mgr): Already created=Mgr!"});
  EXPECT_NE(Service::__SelfSpawn("Svc"), nullptr);
  // The cast picks the IService part of the object, the same part Inst() returns. The inner call
  // is the second spawn and gives the "Already Inst created" line.
  EXPECT_EQ(Service::Inst(), static_cast<IService*>(Service::__SelfSpawn("Svc")));
  EXPECT_EQ(log.Count("Already Inst created=Svc!"), 1);
}

TEST_F(Singletons, PersistentSingletonsAreListedForTheRun) {
  Saves* saves = Saves::__SelfSpawn("Saves");
  Sound* sound = Sound::__SelfSpawn("Sound");
  ASSERT_NE(saves, nullptr);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(OpalApp::FindDontDestroySingleton(typeid(Saves)), static_cast<IOpalSingleton*>(saves));
  EXPECT_EQ(OpalApp::FindDontDestroySingleton(typeid(Sound)), static_cast<IOpalSingleton*>(sound));
  EXPECT_EQ(saves->GetGameObject().Scene(), platform::kPersistentScene);

  log.Clear();
  platform::GameObject& again = World().CreateObject("Again");
  // AddComponent() runs Awake at once, which sees that DInst is taken and rejects the newcomer.
  World().AddComponent<Saves>(again);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] Again.Saves.Awake(): Reject, Duplicated DInst!"});
  EXPECT_EQ(Saves::DInst(), saves);

  log.Clear();
  // Takes effect inside the call, so the entry is gone without a step; that of Saves is untouched.
  World().DestroyImmediate(sound->GetGameObject());
  EXPECT_EQ(log.Lines(), Lines{"[Opal] - Sound.Sound.DInst is destroyed."});
  EXPECT_EQ(OpalApp::FindDontDestroySingleton(typeid(Sound)), nullptr);
  EXPECT_EQ(OpalApp::FindDontDestroySingleton(typeid(Saves)), static_cast<IOpalSingleton*>(saves));
}

TEST_F(Singletons, ABehaviourSingletonNeedsASingletonOnItsObject) {
  platform::GameObject& lone = World().CreateObject("Lone");
  World().AddComponent<Extra>(lone);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] Lone.Extra._procInitialize(): Need OpalSingleton!"});
  // The missing singleton is reported, yet Extra still takes the Ext slot. That is why the one on
  // "Other" is a duplicate.
  EXPECT_NE(Extra::Ext(), nullptr);
  EXPECT_EQ(Steps(), Lines{"Extra.enable"}) << "initialize does not run; the later steps do";
  log.Clear();
  platform::GameObject& other = World().CreateObject("Other");
  World().AddComponent<Extra>(other);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] Other.Extra.Awake(): Reject, Duplicated Ext!"});
  EXPECT_FALSE(other.IsDestroyed());
}

TEST_F(Singletons, AUserInterfaceSingletonNeedsARectangle) {
  platform::GameObject& bare = World().CreateObject("Bare");
  World().AddComponent<Hud>(bare);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] Bare.Hud.Awake(): Reject, UInst Using UI!"});
  EXPECT_FALSE(bare.IsDestroyed());
  // The rejected Hud did not take the slot, so the one on Panel can.
  EXPECT_EQ(Hud::UInst(), nullptr);
  platform::GameObject& panel = World().CreateObject("Panel");
  // Has to come before Hud, whose Awake looks for the rectangle.
  World().AddComponent<platform::RectTransform>(panel);
  Hud& hud = World().AddComponent<Hud>(panel);
  EXPECT_EQ(Hud::UInst(), &hud);
  // Two entries, both from Panel: the rejected Hud ran no hook.
  EXPECT_EQ(Steps(), (Lines{"Hud.initialize", "Hud.enable"}));
}

TEST_F(Singletons, WhilePausedNothingInitialisesAndDestroyQuits) {
  // With this flag set, spawning still gives an instance, but initialize and enable do not run.
  OpalApp::__Quit = true;
  Manager* mgr = Manager::__SelfSpawn("Mgr");
  ASSERT_NE(mgr, nullptr);
  World().DestroyImmediate(mgr->GetGameObject());
  // The flag is static and would otherwise carry over into later tests.
  OpalApp::__Quit = false;
  // Under the flag, destruction ends in onQuit instead of onDestroy, and there is no disable step.
  EXPECT_EQ(Steps(), (Lines{"Manager.onCleanup", "Manager.onQuit"}));
}
