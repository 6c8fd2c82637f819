// Reparenting while a hook walk is in progress: refused only when it would
// take a child out of a list being walked; such work can wait for the end
// of the walk.
#include <gtest/gtest.h>

#include <functional>

#include "platform/object/world.h"
#include "tests/platform/runtime/probe.h"
#include "tests/support/log_recorder.h"

namespace {

class OnAwake : public platform::Component {
 public:
  std::function<void(OnAwake&)> action;
  void Awake() override {
    Journal().push_back(GetGameObject().Name() + ".Awake");
    if (action) action(*this);
  }
};

}  // namespace

TEST(WalkReparent, LeavingAWalkedListWaitsForTheEndOfTheWalk) {
  LogRecorder log;
  Journal().clear();
  platform::World world;
  platform::GameObject& parent = world.CreateInactiveObject("Parent");
  platform::GameObject& mover = world.CreateObject("Mover", &parent);
  platform::GameObject& sibling = world.CreateObject("Sibling", &parent);
  platform::GameObject& elsewhere = world.CreateObject("Elsewhere");
  world.AddComponent<QuietProbe>(sibling);
  auto& hook = world.AddComponent<OnAwake>(mover);
  hook.action = [&](OnAwake& self) {
    platform::GameObject& me = self.GetGameObject();
    EXPECT_FALSE(world.SetParent(me, nullptr));  // Parent is walking its children
    EXPECT_TRUE(world.SetParent(elsewhere, &me)) << "a root leaves no walked list";
    world.RunWhenWalkEnds([&] {
      Journal().push_back("walk ended");
      world.SetParent(me, nullptr);
    });
  };
  world.SetActive(parent, true);
  EXPECT_EQ(Journal(), (Lines{"Mover.Awake", "Sibling.Awake", "Sibling.OnEnable", "walk ended"}));
  EXPECT_EQ(mover.Parent(), nullptr);
  EXPECT_EQ(elsewhere.Parent(), &mover);
  EXPECT_EQ(log.Count("Reject, the hierarchy is being walked"), 1);
  bool now = false;
  world.RunWhenWalkEnds([&] { now = true; });
  EXPECT_TRUE(now) << "outside a walk it runs at once";
}
