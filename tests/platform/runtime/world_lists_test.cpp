// The world's frame lists after objects go: the components left keep
// their creation order in every walk, wherever the freed ones stood and
// whenever they went (in the destroy phase or inside a walk).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "tests/platform/runtime/probe.h"

using platform::GameObject;
using platform::Ref;

namespace {

// A per-frame hook and no late one, so the update list holds entries the
// late list does not.
class UpdateOnly : public platform::Component {
 public:
  void Update() override { Journal().push_back(GetGameObject().Name() + ".Update"); }
};

// Destroys its targets immediately from its per-frame hook, once.
class ImmediateDestroyer : public platform::Component {
 public:
  void Update() override {
    for (const Ref<GameObject>& target : targets) {
      if (GameObject* o = target.Get()) platform::World::Current()->DestroyImmediate(*o);
    }
    targets.clear();
  }
  std::vector<Ref<GameObject>> targets;
};

// The journal's lines ending in `hook` (".Update", ".LateUpdate", ".Start").
Lines Of(const std::string& hook) {
  Lines out;
  for (const std::string& line : Journal()) {
    if (line.ends_with(hook)) out.push_back(line);
  }
  return out;
}

Lines Named(const std::vector<std::string>& names, const std::string& hook) {
  Lines out;
  for (const std::string& name : names) out.push_back(name + hook);
  return out;
}

class WorldLists : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }

  // Eight objects o0..o7: even ones carry a probe (both per-frame hooks),
  // odd ones a per-frame hook alone, so the two lists differ in length and
  // a hole in one is not always a hole in the other. `between` makes what
  // is to be created between o3 and o4.
  std::vector<GameObject*> MakeRow(const std::function<void()>& between = {}) {
    std::vector<GameObject*> row;
    for (int i = 0; i < 8; ++i) {
      if (i == 4 && between) between();
      GameObject& o = world.CreateObject("o" + std::to_string(i));
      if (i % 2 == 0) {
        world.AddComponent<Probe>(o);
      } else {
        world.AddComponent<UpdateOnly>(o);
      }
      row.push_back(&o);
    }
    return row;
  }

  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
};

struct ReleaseCase {
  const char* name;
  std::set<int> destroyed;
};

TEST_F(WorldLists, ReleasesAnywhereLeaveTheOthersInCreationOrder) {
  const ReleaseCase cases[] = {
      {"the first", {0}},
      {"the second, a hole in the update list alone", {1}},
      {"the middle", {3, 4}},
      {"the last", {7}},
      {"the last two, each list's tail", {6, 7}},
      {"first and last", {0, 7}},
      {"scattered", {1, 2, 5}},
      {"every one", {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Journal().clear();
    const std::vector<GameObject*> row = MakeRow();
    runtime.Step(1);
    std::vector<std::string> updates;
    std::vector<std::string> lates;
    for (int i = 0; i < 8; ++i) {
      if (c.destroyed.count(i) != 0) {
        world.Destroy(*row[static_cast<std::size_t>(i)]);
        continue;
      }
      updates.push_back("o" + std::to_string(i));
      if (i % 2 == 0) lates.push_back("o" + std::to_string(i));
    }
    runtime.Step(1);  // the destroy phase frees them and the lists are compacted
    Journal().clear();
    // A component made after the compaction walks behind the others.
    world.AddComponent<Probe>(world.CreateObject("late-comer"));
    runtime.Step(2);
    updates.push_back("late-comer");
    lates.push_back("late-comer");
    Lines twice = Named(updates, ".Update");
    const Lines once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    Lines lateTwice = Named(lates, ".LateUpdate");
    const Lines lateOnce = lateTwice;
    lateTwice.insert(lateTwice.end(), lateOnce.begin(), lateOnce.end());
    EXPECT_EQ(Of(".Update"), twice);
    EXPECT_EQ(Of(".LateUpdate"), lateTwice);
    for (GameObject* o : world.RootObjects(world.ActiveScene())) world.DestroyImmediate(*o);
    runtime.Step(1);
  }
}

TEST_F(WorldLists, ComponentsWaitingToStartKeepTheirOrderAcrossReleases) {
  // Made and disabled: created, in the first-frame list, not started.
  std::vector<Probe*> waiting;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    GameObject& o = world.CreateObject("w" + std::to_string(i));
    Probe& p = world.AddComponent<Probe>(o);
    world.SetEnabled(p, false);
    waiting.push_back(&p);
    objects.push_back(&o);
  }
  runtime.Step(1);
  world.Destroy(*objects[0]);
  world.Destroy(*objects[3]);
  runtime.Step(1);
  Journal().clear();
  // Enabled in reverse: they still start in creation order.
  for (int i : {5, 4, 2, 1}) world.SetEnabled(*waiting[static_cast<std::size_t>(i)], true);
  runtime.Step(1);
  EXPECT_EQ(Of(".Start"), (Lines{"w1.Start", "w2.Start", "w4.Start", "w5.Start"}));
  EXPECT_EQ(Of(".Update"), (Lines{"w1.Update", "w2.Update", "w4.Update", "w5.Update"}));
}

TEST_F(WorldLists, ObjectsGoneInsideTheWalkAreSkippedAndTheRestKeepsItsOrder) {
  // Walks between o3 and o4 and takes out one behind it and one ahead.
  ImmediateDestroyer* destroyer = nullptr;
  const std::vector<GameObject*> row =
      MakeRow([&] { destroyer = &world.AddComponent<ImmediateDestroyer>(world.CreateObject("killer")); });
  runtime.Step(1);
  Journal().clear();
  destroyer->targets = {Ref<GameObject>(row[1]), Ref<GameObject>(row[6])};
  runtime.Step(1);
  // o1 had its turn before the destroyer's; o6 goes before its own.
  EXPECT_EQ(Of(".Update"), Named({"o0", "o1", "o2", "o3", "o4", "o5", "o7"}, ".Update"));
  EXPECT_EQ(Of(".LateUpdate"), Named({"o0", "o2", "o4"}, ".LateUpdate"));
  Journal().clear();
  runtime.Step(1);
  EXPECT_EQ(Of(".Update"), Named({"o0", "o2", "o3", "o4", "o5", "o7"}, ".Update"));
  EXPECT_EQ(Of(".LateUpdate"), Named({"o0", "o2", "o4"}, ".LateUpdate"));
}

}  // namespace

// A component waiting to start goes live one way or another; in the same
// frames a started one is switched off and on again, as a unit's skeleton
// is while it plays and rests. The first-frame walk reads its list again
// only after a component that never started went live: whichever way the
// waiting one went, it starts in the next frame's first-frame phase, once,
// and the started one never starts again.
struct GoLiveCase {
  const char* name;
  // Makes the waiting component's object (and whatever holds it back),
  // named "w", with a probe that is not live yet.
  std::function<GameObject&(platform::World&)> make;
  // Lets it go live.
  std::function<void(platform::World&, GameObject&)> release;
};

void PrintTo(const GoLiveCase& c, std::ostream* os) { *os << c.name; }

class WaitingGoesLive : public ::testing::TestWithParam<GoLiveCase> {
 protected:
  void SetUp() override { Journal().clear(); }
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
};

TEST_P(WaitingGoesLive, ItStartsInTheNextFirstFramePhaseBesideStartedOnesSwitchedAgain) {
  const GoLiveCase& c = GetParam();
  GameObject& started = world.CreateObject("s");
  Probe& switched = world.AddComponent<Probe>(started);
  GameObject& waiting = c.make(world);
  runtime.Step(2);
  ASSERT_EQ(Of(".Start"), Lines{"s.Start"});

  // Frames in which only the started one is switched: nothing starts.
  for (int frame = 0; frame < 3; ++frame) {
    Journal().clear();
    world.SetEnabled(switched, false);
    world.SetEnabled(switched, true);
    world.SetActive(started, false);
    world.SetActive(started, true);
    runtime.Step(1);
    EXPECT_EQ(Of(".Start"), Lines{}) << "frame " << frame;
    EXPECT_EQ(Of(".Update"), Lines{"s.Update"}) << "frame " << frame;
  }

  // Switched again just before and just after the waiting one goes live.
  Journal().clear();
  world.SetEnabled(switched, false);
  world.SetEnabled(switched, true);
  c.release(world, waiting);
  world.SetActive(started, false);
  world.SetActive(started, true);
  runtime.Step(1);
  EXPECT_EQ(Of(".Start"), Lines{"w.Start"});
  EXPECT_EQ(Of(".Update"), (Lines{"s.Update", "w.Update"}));

  Journal().clear();
  world.SetEnabled(switched, false);
  world.SetEnabled(switched, true);
  runtime.Step(2);
  EXPECT_EQ(Of(".Start"), Lines{}) << "started once";
  EXPECT_EQ(Of(".Update"), (Lines{"s.Update", "w.Update", "s.Update", "w.Update"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WaitingGoesLive,
    ::testing::Values(
        GoLiveCase{"EnabledAgain",
                   [](platform::World& w) -> GameObject& {
                     GameObject& o = w.CreateObject("w");
                     w.SetEnabled(w.AddComponent<Probe>(o), false);
                     return o;
                   },
                   [](platform::World& w, GameObject& o) { w.SetEnabled(*o.GetComponent<Probe>(), true); }},
        GoLiveCase{"PooledCopyActivated",
                   [](platform::World& w) -> GameObject& {
                     GameObject& o = w.CreateObject("w");
                     w.AddComponent<Probe>(o);
                     w.SetActive(o, false);
                     return o;
                   },
                   [](platform::World& w, GameObject& o) { w.SetActive(o, true); }},
        GoLiveCase{"NeverCreatedUnderAnInactiveParent",
                   [](platform::World& w) -> GameObject& {
                     GameObject& parent = w.CreateInactiveObject("parent");
                     GameObject& o = w.CreateObject("w", &parent);
                     w.AddComponent<Probe>(o);
                     return o;
                   },
                   [](platform::World& w, GameObject& o) { w.SetActive(*o.Parent(), true); }},
        GoLiveCase{"MovedUnderAnActiveParent",
                   [](platform::World& w) -> GameObject& {
                     GameObject& parent = w.CreateInactiveObject("parent");
                     GameObject& o = w.CreateObject("w", &parent);
                     w.AddComponent<Probe>(o);
                     return o;
                   },
                   [](platform::World& w, GameObject& o) { w.SetParent(o, nullptr); }},
        GoLiveCase{"AddedToALiveObject", [](platform::World& w) -> GameObject& { return w.CreateObject("w"); },
                   [](platform::World& w, GameObject& o) { w.AddComponent<Probe>(o); }}),
    [](const ::testing::TestParamInfo<GoLiveCase>& info) { return std::string(info.param.name); });
