// Objects, activation, the frame's phases and destroy, as the runtime's
// contract gives them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <stdexcept>
#include <string>

#include "platform/object/clone.h"
#include "platform/object/component_registry.h"
#include "platform/object/hierarchy_changes.h"
#include "platform/object/object_kind.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/runtime/probe.h"
#include "tests/support/log_recorder.h"

using platform::GameObject;
using platform::Ref;

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  LogRecorder log;
};

TEST_F(ObjectModel, ActivationWalksParentFirstComponentsInOrderCreationThenEnable) {
  GameObject& root = world.CreateInactiveObject("root");
  GameObject& child = world.CreateObject("child", &root);
  world.AddComponent<QuietProbe>(root);
  auto& second = world.AddComponent<Probe>(root);
  second.tag = "#2";
  world.AddComponent<QuietProbe>(child);
  EXPECT_TRUE(Journal().empty());  // nothing under an inactive object

  root.SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"root.Awake", "root.OnEnable", "root#2.Awake", "root#2.OnEnable", "child.Awake",
                              "child.OnEnable"}));
  Journal().clear();
  root.SetActive(false);
  EXPECT_EQ(Journal(), (Lines{"root.OnDisable", "root#2.OnDisable", "child.OnDisable"}));
}

TEST_F(ObjectModel, AnObjectUnderAnInactiveParentIsNeverCreated) {
  GameObject& parent = world.CreateInactiveObject("parent");
  GameObject& child = world.CreateObject("child", &parent);
  world.AddComponent<Probe>(child);
  runtime.Step(3);
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(ObjectModel, AddingToAnActiveObjectRunsCreationAndEnableInsideTheCall) {
  GameObject& o = world.CreateObject("o");
  world.AddComponent<QuietProbe>(o);
  EXPECT_EQ(Journal(), (Lines{"o.Awake", "o.OnEnable"}));
  Journal().clear();
  auto& disabled = world.AddComponent<QuietProbe>(o);
  (void)disabled;
  Journal().clear();
  // A disabled component is created but not enabled; destroy still runs
  // its destroy hook because its creation ran.
  GameObject& p = world.CreateObject("p");
  auto owned = std::make_unique<QuietProbe>();
  owned->SetEnabled(false);
  world.AddComponent(p, std::move(owned));
  EXPECT_EQ(Journal(), (Lines{"p.Awake"}));
  Journal().clear();
  world.DestroyImmediate(p);
  EXPECT_EQ(Journal(), (Lines{"p.OnDestroy"}));
}

TEST_F(ObjectModel, OneFrameRunsThePhasesInOrder) {
  GameObject& o = world.CreateObject("o");
  world.AddComponent<Probe>(o);
  runtime.OnPostStep().Add([] { Journal().push_back("post-step"); });
  runtime.Step(1);
  EXPECT_EQ(Journal(), (Lines{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate", "post-step"}));
  Journal().clear();
  world.Destroy(o);
  EXPECT_TRUE(Journal().empty());  // destroy is deferred
  runtime.Step(1);
  EXPECT_EQ(Journal(), (Lines{"post-step", "o.OnDisable", "o.OnDestroy"}));
}

// Creates a probe on `target` from inside its own hook.
class Spawner : public platform::Component {
 public:
  void Start() override {
    if (spawnInStart) Spawn("made-in-start");
  }
  void Update() override {
    if (spawnInUpdate) {
      spawnInUpdate = false;
      Spawn("made-in-update");
    }
  }
  void Spawn(const char* name) {
    auto& world = *platform::World::Current();
    world.AddComponent<Probe>(world.CreateObject(name));
  }
  bool spawnInStart = false;
  bool spawnInUpdate = false;
};

TEST_F(ObjectModel, ComponentsMadeDuringFirstFrameStartThereLaterOnesNextFrame) {
  auto& s = world.AddComponent<Spawner>(world.CreateObject("spawner"));
  s.spawnInStart = true;
  s.spawnInUpdate = true;
  runtime.Step(1);
  // Per-frame hooks run in creation order: the spawner's Update (which makes
  // the second probe) comes before the first probe's.
  EXPECT_EQ(Journal(), (Lines{"made-in-start.Awake", "made-in-start.OnEnable", "made-in-start.Start",
                              "made-in-update.Awake", "made-in-update.OnEnable", "made-in-start.Update",
                              "made-in-start.LateUpdate"}));
  Journal().clear();
  runtime.Step(1);
  EXPECT_EQ(Journal(), (Lines{"made-in-update.Start", "made-in-start.Update", "made-in-update.Update",
                              "made-in-start.LateUpdate", "made-in-update.LateUpdate"}));
}

TEST_F(ObjectModel, DestroyMarksAtOnceAndRefsReadNullAfterTheDestroyPhase) {
  GameObject& o = world.CreateObject("o");
  auto& probe = world.AddComponent<Probe>(o);
  Ref<Probe> ref = &probe;
  Ref<GameObject> objRef = &o;
  runtime.Step(1);
  Journal().clear();
  world.Destroy(o);
  EXPECT_EQ(o.GetComponent<Probe>(), nullptr);          // no longer found
  EXPECT_EQ(world.FindRootObject(world.ActiveScene(), "o"), nullptr);
  EXPECT_TRUE(ref);                                      // but not gone yet
  runtime.Step(1);
  EXPECT_EQ(Journal(), (Lines{"o.OnDisable", "o.OnDestroy"}));  // and no Update
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ObjectModel, DestroyImmediateDisablesTheSubtreeThenRunsDestroyHooks) {
  GameObject& root = world.CreateObject("root");
  GameObject& child = world.CreateObject("child", &root);
  world.AddComponent<QuietProbe>(root);
  world.AddComponent<QuietProbe>(child);
  Journal().clear();
  Ref<GameObject> childRef = &child;
  world.DestroyImmediate(root);
  EXPECT_EQ(Journal(), (Lines{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(childRef);
}

namespace {
// Assets and components a level or two below the engine's own kinds: the
// kind of each is found through its whole type chain.
class Note : public platform::Object {};
class FootNote : public Note {};
class LoudProbe : public QuietProbe {};
// Far more types of each kind than the kinds' table has slots, so types
// share slots and take them from one another.
template <int N>
class NumberedNote : public Note {};
template <int N>
class NumberedProbe : public QuietProbe {};
constexpr int kNumberedTypes = 400;

template <int... N>
void MakeNumbered(platform::World& world, GameObject& holder, std::vector<platform::Object*>& notes,
                  std::vector<platform::Object*>& probes, std::integer_sequence<int, N...>) {
  (notes.push_back(&world.CreateAsset<NumberedNote<N>>()), ...);
  (probes.push_back(&world.AddComponent<NumberedProbe<N>>(holder)), ...);
}
}  // namespace

TEST_F(ObjectModel, EachObjectIsTakenForItsKindWhereverItIsDestroyedOrReleased) {
  using platform::ObjectKind;
  GameObject& holder = world.CreateObject("holder");
  auto& quiet = world.AddComponent<QuietProbe>(holder);
  auto& loud = world.AddComponent<LoudProbe>(holder);
  auto& note = world.CreateAsset<Note>();
  auto& footNote = world.CreateAsset<FootNote>();
  const struct {
    platform::Object* object;
    ObjectKind kind;
  } cases[] = {{&holder, ObjectKind::GameObject}, {&quiet, ObjectKind::Component}, {&loud, ObjectKind::Component},
               {&note, ObjectKind::Asset},        {&footNote, ObjectKind::Asset}};
  // Asked in turn, and again: the second round reads what the first kept.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) EXPECT_EQ(platform::KindOf(*c.object), c.kind) << c.object->Name() << " " << round;
  }

  // An asset release refuses a game object and a component, and lets an
  // asset go at once; a destroy takes a component by itself.
  Journal().clear();
  world.DestroyAsset(holder);
  world.DestroyAsset(loud);
  EXPECT_EQ(log.Count("Reject, not an asset"), 2);
  const Ref<Note> noteRef = &note;
  const Ref<FootNote> footRef = &footNote;
  world.DestroyAsset(footNote);
  EXPECT_FALSE(footRef);
  EXPECT_TRUE(noteRef);
  world.Destroy(loud);
  runtime.Step(1);
  EXPECT_EQ(Journal(), (Lines{"holder.OnDisable", "holder.OnDestroy"}));
  EXPECT_EQ(holder.GetComponent<LoudProbe>(), nullptr);
  EXPECT_EQ(holder.GetComponent<QuietProbe>(), &quiet);
  Journal().clear();
  world.DestroyImmediate(holder);
  EXPECT_EQ(Journal(), (Lines{"holder.OnDisable", "holder.OnDestroy"}));
  world.DestroyAsset(note);
  EXPECT_FALSE(noteRef);
}

TEST_F(ObjectModel, TypesThatShareASlotOfTheKindsTableEachKeepTheirKind) {
  using platform::ObjectKind;
  GameObject& holder = world.CreateInactiveObject("holder");
  std::vector<platform::Object*> notes;
  std::vector<platform::Object*> probes;
  MakeNumbered(world, holder, notes, probes, std::make_integer_sequence<int, kNumberedTypes>{});
  // Asked alternately, twice over: each answer may follow another type
  // that took the slot in between.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kNumberedTypes; ++i) {
      ASSERT_EQ(platform::KindOf(*notes[static_cast<std::size_t>(i)]), ObjectKind::Asset) << i;
      ASSERT_EQ(platform::KindOf(*probes[static_cast<std::size_t>(i)]), ObjectKind::Component) << i;
      ASSERT_EQ(platform::KindOf(holder), ObjectKind::GameObject) << i;
    }
  }
}

TEST_F(ObjectModel, DestroyOfAComponentNeverCreatedRunsNoHook) {
  GameObject& o = world.CreateInactiveObject("o");
  world.AddComponent<QuietProbe>(o);
  world.DestroyImmediate(o);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(ObjectModel, PauseAndQuitReachLiveComponents) {
  world.AddComponent<QuietProbe>(world.CreateObject("a"));
  auto& b = world.AddComponent<Probe>(world.CreateObject("b"));
  world.AddComponent<Probe>(world.CreateInactiveObject("asleep"));
  runtime.Step(1);
  Journal().clear();
  runtime.Pause(true);
  runtime.Pause(false);
  EXPECT_EQ(Journal(), (Lines{"b.Pause(true)", "b.Pause(false)"}));
  Journal().clear();
  (void)b;
  runtime.Quit();
  EXPECT_EQ(Journal(), (Lines{"b.Quit", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_EQ(world.ObjectCount(), 0u);
}

class Thrower : public platform::Component {
 public:
  void Awake() override { throw std::logic_error(" needed framework."); }
};

TEST_F(ObjectModel, AHookThatRaisesIsLoggedAndTheWalkGoesOn) {
  GameObject& o = world.CreateInactiveObject("o");
  world.AddComponent<Thrower>(o);
  world.AddComponent<QuietProbe>(o);
  o.SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"o.Awake", "o.OnEnable"}));
  EXPECT_EQ(log.Count("Thrower.Awake():  needed framework."), 1);
}

// Destroys its own object immediately from its creation hook.
class SelfDestroyer : public platform::Component {
 public:
  void Awake() override { platform::World::Current()->DestroyImmediate(GetGameObject()); }
};

TEST_F(ObjectModel, DestroyImmediateDuringActivationKeepsTheWalkSound) {
  GameObject& root = world.CreateInactiveObject("root");
  GameObject& doomed = world.CreateObject("doomed", &root);
  world.AddComponent<QuietProbe>(doomed);
  world.AddComponent<SelfDestroyer>(doomed);
  world.AddComponent<QuietProbe>(doomed);  // after the destroyer: never created
  GameObject& sibling = world.CreateObject("sibling", &root);
  world.AddComponent<QuietProbe>(sibling);
  Ref<GameObject> doomedRef = &doomed;
  root.SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"doomed.Awake", "doomed.OnEnable", "doomed.OnDisable", "doomed.OnDestroy",
                              "sibling.Awake", "sibling.OnEnable"}));
  EXPECT_FALSE(doomedRef);
  EXPECT_EQ(root.ChildCount(), 1u);
}

TEST_F(ObjectModel, ReparentingUnderAnInactiveParentDisables) {
  GameObject& sleeping = world.CreateInactiveObject("sleeping");
  GameObject& o = world.CreateObject("o");
  world.AddComponent<QuietProbe>(o);
  Journal().clear();
  ASSERT_TRUE(world.SetParent(o, &sleeping));
  EXPECT_EQ(Journal(), (Lines{"o.OnDisable"}));
  EXPECT_FALSE(world.SetParent(sleeping, &o));  // a parent cannot become its own child
}

// --- clone -----------------------------------------------------------------

class Linker : public platform::Component {
 public:
  Ref<GameObject> m_target;
  Ref<Linker> m_peer;
  int m_value = 0;
  std::vector<Ref<GameObject>> m_list;
  FIELDS(m_target, m_peer, m_value, m_list)
  void Awake() override { Journal().push_back(GetGameObject().Name() + ".Awake"); }
};

// A field list written over several lines, as long ones are: each name is
// the member's own spelling, without the spaces and line breaks around it.
struct SpreadFields {
  int m_first = 0;
  float m_second = 0.0f;
  std::string m_third;
  bool m_last = false;
  FIELDS(m_first,
         m_second,   m_third,
         m_last)
};

TEST(FieldNames, EachNameIsTheMemberSpelledInTheList) {
  SpreadFields value;
  platform::FieldCollector fields;
  value.VisitFields(fields);
  ASSERT_EQ(fields.fields.size(), 4u);
  const char* const expected[] = {"m_first", "m_second", "m_third", "m_last"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(fields.fields[i].name, expected[i]) << i;
  EXPECT_EQ(fields.fields[1].field.ptr, &value.m_second);
  EXPECT_EQ(fields.fields[3].field.kind, platform::FieldKind::Bool);
  // One member alone, and a list read in one pass at build time.
  static_assert(platform::detail::SplitNames<1>("m_only")[0] == "m_only");
  static_assert(platform::detail::CountNames("m_a, m_b,\n m_c") == 3);
}

// An object outside and an inactive template with one child, each of the
// two carrying a `T`.
template <class T>
struct CloneSource {
  explicit CloneSource(platform::World& world)
      : outside(world.CreateObject("outside")),
        tmpl(world.CreateInactiveObject("tmpl")),
        child(world.CreateObject("child", &tmpl)),
        top(world.AddComponent<T>(tmpl)),
        low(world.AddComponent<T>(child)) {
    platform::ComponentRegistry::Register<T>();
  }
  GameObject& outside;
  GameObject& tmpl;
  GameObject& child;
  T& top;
  T& low;
};

TEST_F(ObjectModel, CloneRepointsInsideReferencesAndKeepsOutsideOnes) {
  CloneSource<Linker> source(world);
  GameObject& outside = source.outside;
  GameObject& tmpl = source.tmpl;
  GameObject& child = source.child;
  auto& a = source.top;
  auto& b = source.low;
  a.m_target = &child;
  a.m_peer = &b;
  a.m_value = 7;
  a.m_list = {&child, &outside};
  b.m_target = &outside;
  tmpl.SetActive(true);  // the copy follows the source's own flag
  Journal().clear();

  GameObject& copy = platform::CloneTree(world, tmpl, nullptr);
  EXPECT_EQ(Journal(), (Lines{"tmpl.Awake", "child.Awake"}));  // hooks inside the call
  auto* ca = copy.GetComponent<Linker>();
  GameObject* cchild = copy.Child(0);
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cchild, nullptr);
  EXPECT_EQ(ca->m_target.Get(), cchild);
  EXPECT_EQ(ca->m_peer.Get(), cchild->GetComponent<Linker>());
  EXPECT_EQ(ca->m_value, 7);
  ASSERT_EQ(ca->m_list.size(), 2u);
  EXPECT_EQ(ca->m_list[0].Get(), cchild);
  EXPECT_EQ(ca->m_list[1].Get(), &outside);
  EXPECT_EQ(cchild->GetComponent<Linker>()->m_target.Get(), &outside);
}

TEST_F(ObjectModel, CloneUnderAnInactiveParentRunsNothingUntilActivated) {
  platform::ComponentRegistry::Register<Linker>();
  GameObject& tmpl = world.CreateObject("tmpl");
  world.AddComponent<Linker>(tmpl);
  GameObject& shelf = world.CreateInactiveObject("shelf");
  Journal().clear();
  platform::CloneTree(world, tmpl, &shelf);
  EXPECT_TRUE(Journal().empty());
  shelf.SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"tmpl.Awake"}));
}

// Components added to inactive objects (pooled copies) are made when their
// object is first shown, often inside a frame: the world keeps its frame
// lists' room for every one waiting, and stops counting one once it is
// made, destroyed alone or with its object.
class Ticker : public platform::Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

TEST_F(ObjectModel, TheFrameListsKeepRoomForEveryComponentWaitingOnAnInactiveObject) {
  platform::ComponentRegistry::Register<Ticker>();
  platform::ComponentRegistry::Register<Linker>();
  const std::size_t before = world.WaitingComponents();
  GameObject& shelf = world.CreateInactiveObject("shelf");
  std::vector<GameObject*> copies;
  for (int i = 0; i < 300; ++i) {
    GameObject& copy = world.CreateObject("copy", &shelf);
    world.AddComponent<Ticker>(copy);
    world.AddComponent<Linker>(copy);
    copies.push_back(&copy);
    ASSERT_TRUE(world.HasRoomForWaiting()) << i;
  }
  platform::CloneTree(world, *copies[0], &shelf);
  EXPECT_EQ(world.WaitingComponents(), before + 602);
  // A shown object's new components are made at once; the room stays.
  GameObject& live = world.CreateObject("live");
  for (int i = 0; i < 700; ++i) world.AddComponent<Ticker>(live);
  EXPECT_TRUE(world.HasRoomForWaiting());
  EXPECT_EQ(world.WaitingComponents(), before + 602);

  for (int i = 0; i < 100; ++i) world.Destroy(*copies[i]);
  world.DestroyImmediate(*copies[100]);
  world.Destroy(*copies[101]->GetComponent<Ticker>());
  runtime.Step(1);
  EXPECT_EQ(world.WaitingComponents(), before + 602 - 200 - 2 - 1);
  EXPECT_TRUE(world.HasRoomForWaiting());

  world.SetActive(shelf, true);
  EXPECT_EQ(world.WaitingComponents(), before);
  runtime.Step(1);
  EXPECT_GT(copies[150]->GetComponent<Ticker>()->ticks, 0) << "made and run once shown";
}

// Copies another tree while its own copy is being built (its state is
// taken) and again as the copy wakes: each copy must still point into
// itself, whichever copy is built inside which.
class Nester : public platform::Component {
 public:
  static inline const GameObject* s_inner = nullptr;
  static inline std::vector<GameObject*> s_made;
  Ref<GameObject> m_target;
  FIELDS(m_target)
  bool CopyStateFrom(const platform::Component& /*source*/) override {
    copyInner();
    return false;  // the fields are copied as usual
  }
  void Awake() override { copyInner(); }

 private:
  static void copyInner() {
    if (s_inner != nullptr) s_made.push_back(&platform::CloneTree(*platform::World::Current(), *s_inner, nullptr));
  }
};

TEST_F(ObjectModel, ACopyMadeWhileAnotherIsBuiltOrWakesLeavesBothPointingIntoThemselves) {
  CloneSource<Linker> inner(world);
  inner.top.m_target = &inner.child;
  inner.top.m_peer = &inner.low;
  CloneSource<Nester> outer(world);
  outer.top.m_target = &outer.child;
  outer.low.m_target = &outer.outside;
  outer.tmpl.SetActive(true);
  Nester::s_inner = &inner.tmpl;
  Nester::s_made.clear();
  const auto pointsIntoItself = [](const GameObject& copy) {
    const GameObject* child = copy.Child(0);
    const auto* top = copy.GetComponent<Linker>();
    return child != nullptr && top != nullptr && top->m_target.Get() == child &&
           top->m_peer.Get() == child->GetComponent<Linker>();
  };

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    Nester::s_made.clear();
    GameObject& copy = platform::CloneTree(world, outer.tmpl, nullptr);
    // Each of the two nesters copied the inner tree while being built, and
    // again on waking.
    ASSERT_EQ(Nester::s_made.size(), 4u);
    for (const GameObject* made : Nester::s_made) EXPECT_TRUE(pointsIntoItself(*made));
    const GameObject* child = copy.Child(0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(copy.GetComponent<Nester>()->m_target.Get(), child);
    EXPECT_EQ(child->GetComponent<Nester>()->m_target.Get(), &outer.outside);
  }
  Nester::s_inner = nullptr;
  // A copy made after all of them reads as the first did.
  EXPECT_TRUE(pointsIntoItself(platform::CloneTree(world, inner.tmpl, nullptr)));
}

// A copy's fields are found through where they sit in their component once
// a type has been copied; these carry every kind of field that takes.
struct StampedPart {
  std::string m_label;
  Ref<GameObject> m_at;
  FIELDS(m_label, m_at)
};

class Stamped : public platform::Component {
 public:
  std::string m_name;
  float m_speed = 0.0f;
  StampedPart m_part;
  std::vector<StampedPart> m_parts;
  Ref<Stamped> m_other;
  FIELDS(m_name, m_speed, m_part, m_parts, m_other)
};

// A field that is not the component's own: every copy shares it.
class SharedField : public platform::Component {
 public:
  static inline int s_shared = 0;
  int m_own = 0;
  FIELDS(m_own, s_shared)
};

TEST_F(ObjectModel, EveryCopyOfATemplateReadsLikeTheFirst) {
  CloneSource<Stamped> source(world);
  auto& [outside, tmpl, child, top, low] = source;
  top.m_name = "top";
  top.m_speed = 2.5f;
  top.m_part = {"own", &child};
  top.m_parts = {{"in", &child}, {"out", &outside}};
  top.m_other = &low;
  low.m_name = "low";
  low.m_other = &top;

  // The first copies learn the types' places, the later ones use them.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    GameObject& copy = platform::CloneTree(world, tmpl, nullptr);
    GameObject* cchild = copy.Child(0);
    ASSERT_NE(cchild, nullptr);
    auto* ctop = copy.GetComponent<Stamped>();
    auto* clow = cchild->GetComponent<Stamped>();
    ASSERT_NE(ctop, nullptr);
    ASSERT_NE(clow, nullptr);
    EXPECT_EQ(ctop->m_name, "top");
    EXPECT_EQ(ctop->m_speed, 2.5f);
    EXPECT_EQ(ctop->m_part.m_label, "own");
    EXPECT_EQ(ctop->m_part.m_at.Get(), cchild);
    ASSERT_EQ(ctop->m_parts.size(), 2u);
    EXPECT_EQ(ctop->m_parts[0].m_label, "in");
    EXPECT_EQ(ctop->m_parts[0].m_at.Get(), cchild);
    EXPECT_EQ(ctop->m_parts[1].m_label, "out");
    EXPECT_EQ(ctop->m_parts[1].m_at.Get(), &outside);
    EXPECT_EQ(ctop->m_other.Get(), clow);
    EXPECT_EQ(clow->m_name, "low");
    EXPECT_TRUE(clow->m_parts.empty());
    EXPECT_EQ(clow->m_other.Get(), ctop);
  }
  // The template itself is left as it was.
  EXPECT_EQ(top.m_other.Get(), &low);
  EXPECT_EQ(top.m_parts[0].m_at.Get(), &child);
}

TEST_F(ObjectModel, CopiesOfATypeWithASharedFieldCopyTheirOwnFieldsOnly) {
  platform::ComponentRegistry::Register<SharedField>();
  GameObject& tmpl = world.CreateInactiveObject("tmpl");
  auto& source = world.AddComponent<SharedField>(tmpl);
  source.m_own = 4;
  SharedField::s_shared = 9;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    source.m_own = 4 + i;
    auto* copy = platform::CloneTree(world, tmpl, nullptr).GetComponent<SharedField>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_own, 4 + i);
    EXPECT_EQ(SharedField::s_shared, 9);
  }
}

// Two types registered in turn under one name.
class FirstUnderName : public platform::Component {
 public:
  std::string m_text;
  FIELDS(m_text)
};
class SecondUnderName : public platform::Component {
 public:
  std::vector<int> m_numbers;
  float m_scale = 1.0f;
  FIELDS(m_numbers, m_scale)
};

TEST_F(ObjectModel, ACopyIsNeverMadeOfAnotherTypeRegisteredUnderItsTypesName) {
  platform::ComponentRegistry::Register<FirstUnderName>("ReusedName");
  platform::ComponentRegistry::Register<SecondUnderName>("ReusedName");
  GameObject& tmpl = world.CreateInactiveObject("tmpl");
  world.AddComponent<FirstUnderName>(tmpl).m_text = "kept";
  GameObject& copy = platform::CloneTree(world, tmpl, nullptr);
  EXPECT_EQ(copy.GetComponent<SecondUnderName>(), nullptr);
  if (const auto* same = copy.GetComponent<FirstUnderName>()) {
    EXPECT_EQ(same->m_text, "kept");
  } else {
    EXPECT_TRUE(log.Contains("is not registered and was not copied"));
  }
}

TEST_F(ObjectModel, LookupsFindOwnFirstThenDepthFirstIncludingInactive) {
  GameObject& root = world.CreateObject("root");
  GameObject& a = world.CreateInactiveObject("a", &root);
  GameObject& a1 = world.CreateObject("a1", &a);
  GameObject& b = world.CreateObject("b", &root);
  auto& p0 = world.AddComponent<Probe>(root);
  auto& p1 = world.AddComponent<Probe>(a1);
  auto& p2 = world.AddComponent<Probe>(b);
  EXPECT_EQ(root.GetComponentsInChildren<Probe>(), (std::vector<Probe*>{&p0, &p1, &p2}));
  EXPECT_EQ(root.GetComponentsInChildren<Probe>(false), (std::vector<Probe*>{&p0, &p2}));
  EXPECT_EQ(root.GetComponent<platform::Component>(), &p0);
}

// Switches another component during its own per-frame hook.
class Switcher : public platform::Component {
 public:
  enum class Act { Disable, Enable, Deactivate, Reactivate, Destroy };
  void Update() override {
    if (!inLate) act();
  }
  void LateUpdate() override {
    if (inLate) act();
  }
  void act() {
    if (target == nullptr) return;
    platform::World& w = *platform::World::Current();
    switch (what) {
      case Act::Disable: target->SetEnabled(false); break;
      case Act::Enable: target->SetEnabled(true); break;
      case Act::Deactivate: target->GetGameObject().SetActive(false); break;
      case Act::Reactivate:
        target->GetGameObject().SetActive(false);
        target->GetGameObject().SetActive(true);
        break;
      case Act::Destroy: w.Destroy(target->GetGameObject()); break;
    }
    target = nullptr;
  }
  Probe* target = nullptr;
  Act what = Act::Disable;
  bool inLate = false;
};

// A component made later is switched by an earlier one while the per-frame
// walks are under way: the walks see the switch at once, every frame after.
TEST_F(ObjectModel, ASwitchMadeDuringTheWalksIsSeenByTheRestOfTheWalk) {
  using Act = Switcher::Act;
  struct Case {
    const char* name;
    Act what;
    bool inLate;
    bool disabledBefore;
    Lines thisFrame;  // the probe's hooks in the frame of the switch
    Lines nextFrame;
  };
  const Case cases[] = {
      {"disabled in update", Act::Disable, false, false, {"p.OnDisable"}, {}},
      {"enabled again in update", Act::Enable, false, true, {"p.OnEnable", "p.Update", "p.LateUpdate"},
       {"p.Update", "p.LateUpdate"}},
      {"deactivated in update", Act::Deactivate, false, false, {"p.OnDisable"}, {}},
      {"off and on in update", Act::Reactivate, false, false, {"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"},
       {"p.Update", "p.LateUpdate"}},
      {"destroyed in update", Act::Destroy, false, false, {"p.OnDisable", "p.OnDestroy"}, {}},
      {"disabled in the late walk", Act::Disable, true, false, {"p.Update", "p.OnDisable"}, {}},
      {"enabled again in the late walk", Act::Enable, true, true, {"p.OnEnable", "p.LateUpdate"},
       {"p.Update", "p.LateUpdate"}},
      {"destroyed in the late walk", Act::Destroy, true, false, {"p.Update", "p.OnDisable", "p.OnDestroy"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Runtime rt;
    platform::World& w = rt.GetWorld();
    auto& switcher = w.AddComponent<Switcher>(w.CreateObject("s"));
    // Pooled look-alikes around it: waiting, never updated; more of them
    // than the walks read in one go, so the probe sits in a later stretch.
    for (int i = 0; i < 11; ++i) w.AddComponent<Probe>(w.CreateObject("idle")).SetEnabled(false);
    auto& probe = w.AddComponent<Probe>(w.CreateObject("p"));
    rt.Step(1);
    if (c.disabledBefore) probe.SetEnabled(false);
    Journal().clear();
    switcher.target = &probe;
    switcher.what = c.what;
    switcher.inLate = c.inLate;
    rt.Step(1);
    EXPECT_EQ(Journal(), c.thisFrame);
    Journal().clear();
    rt.Step(1);
    EXPECT_EQ(Journal(), c.nextFrame);
  }
}

// What a walk of the hierarchy finds is kept while the change count stands
// still: every change to what such a walk sees (an object or component
// there or gone, active or not, its place) moves the count; a frame of
// updates that changes none keeps it.
TEST_F(ObjectModel, EveryChangeToTheHierarchysShapeMovesItsChangeCount) {
  GameObject& root = world.CreateObject("root");
  GameObject& a = world.CreateObject("a", &root);
  GameObject& b = world.CreateObject("b", &root);
  GameObject& other = world.CreateObject("other");
  auto& probe = world.AddComponent<QuietProbe>(a);
  const platform::SceneHandle scene = world.ActiveScene();
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"an object made", [&] { world.CreateObject("made", &b); }},
      {"an inactive object made", [&] { world.CreateInactiveObject("staged"); }},
      {"a component added", [&] { world.AddComponent<QuietProbe>(b); }},
      {"deactivated", [&] { a.SetActive(false); }},
      {"activated", [&] { a.SetActive(true); }},
      {"reparented", [&] { world.SetParent(b, &other); }},
      {"made a root", [&] { world.SetParent(b, nullptr); }},
      {"reordered", [&] { world.SetSiblingIndex(other, 0); }},
      {"moved to another scene", [&] { world.MoveToScene(other, scene + 7); }},
      {"its scene deactivated", [&] { world.SetSceneActive(scene + 7, false); }},
      {"a component destroyed", [&] { world.Destroy(probe); }},
      {"an object destroyed", [&] { world.Destroy(b); }},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = platform::HierarchyChanges::count;
    c.change();
    EXPECT_NE(platform::HierarchyChanges::count, before) << c.name;
  }
  runtime.Step();  // the destroys are carried out
  GameObject& quiet = world.CreateObject("quiet");
  world.AddComponent<Probe>(quiet);
  runtime.Step(2);
  const std::uint64_t settled = platform::HierarchyChanges::count;
  runtime.Step(3);
  EXPECT_EQ(platform::HierarchyChanges::count, settled);
}

// Activates `target` from inside its own first-frame hook.
class Waker : public platform::Component {
 public:
  void Start() override {
    if (GameObject* o = target.Get()) platform::World::Current()->SetActive(*o, true);
  }
  Ref<GameObject> target;
};

TEST_F(ObjectModel, ACreatedComponentWaitingInactiveStartsInTheFirstFramePhaseAfterItGoesLive) {
  const auto starts = [] {
    Lines out;
    for (const std::string& line : Journal()) {
      if (line.ends_with(".Start")) out.push_back(line);
    }
    Journal().clear();
    return out;
  };
  // Created, then put away before its first frame, as a pool keeps its copies.
  GameObject& pooled = world.CreateObject("pooled");
  world.AddComponent<Probe>(pooled);
  world.SetActive(pooled, false);
  runtime.Step(5);
  EXPECT_EQ(starts(), Lines{});
  world.SetActive(pooled, true);
  runtime.Step(1);
  EXPECT_EQ(starts(), Lines{"pooled.Start"});
  runtime.Step(3);
  EXPECT_EQ(starts(), Lines{}) << "started once";

  // One that goes live inside the phase, behind the walk, starts in the next frame's.
  GameObject& behind = world.CreateObject("behind");
  world.AddComponent<Probe>(behind);
  world.SetActive(behind, false);
  runtime.Step(2);
  GameObject& waker = world.CreateObject("waker");
  world.AddComponent<Waker>(waker).target = Ref<GameObject>(&behind);
  world.AddComponent<Probe>(waker);
  runtime.Step(1);
  EXPECT_EQ(starts(), Lines{"waker.Start"});
  runtime.Step(1);
  EXPECT_EQ(starts(), Lines{"behind.Start"});
  runtime.Step(4);
  EXPECT_EQ(starts(), Lines{});
}
