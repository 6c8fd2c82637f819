// Weak modum groups: constant-time join and leave, and walks from the last
// member to the first that survive members leaving.
#include "framework/app/core/opal_modum.h"
#include "framework/app/spawn/opal_auto_core.h"

#include <string>
#include <vector>

#include "tests/framework/app/fixture.h"

namespace {

class Balloon : public ModumWeakComponent<Balloon> {};
using Group = ModumWeakComponent<Balloon>::CModum;

}  // namespace

class Modum : public FrameworkTest {
 protected:
  Balloon& Make(const char* name) { return world.AddComponent<Balloon>(world.CreateObject(name)); }

  std::vector<std::string> Walk(Group& g, const std::function<void(Balloon&)>& visit = nullptr) {
    std::vector<std::string> seen;
    auto walk = g.GetEnumerator();
    while (walk.MoveNext()) {
      seen.push_back(walk.Current()->GetGameObject().Name());
      if (visit) visit(*walk.Current());
    }
    return seen;
  }
};

TEST_F(Modum, LeavingMovesTheLastMemberIntoTheSlot) {
  Group g;
  Balloon& a = Make("A");
  Balloon& b = Make("B");
  Balloon& c = Make("C");
  g.Join(&a);
  g.Join(&b);
  g.Join(&c);
  EXPECT_EQ(g.ToString(), "Name=Unknown,count=3,lock=-1");
  EXPECT_EQ(b.ToString(), "Name=B,Modoom=Name=Unknown,count=3,lock=-1,ID=1]");
  g.Withdraw(&a);
  EXPECT_EQ(c.ID(), 0);
  EXPECT_EQ(b.ID(), 1);
  EXPECT_FALSE(a.IsMember());
  EXPECT_EQ(a.ToString(), "Name=A,Modoom=null,ID=-1]");
  EXPECT_EQ(Walk(g), (std::vector<std::string>{"B", "C"}));
}

TEST_F(Modum, WalksSurviveMembersLeaving) {
  Group g;
  Balloon& a = Make("A");
  Balloon& b = Make("B");
  Balloon& c = Make("C");
  for (Balloon* m : {&a, &b, &c}) g.Join(m);

  // The visited member leaves itself: the walk goes on below it.
  EXPECT_EQ(Walk(g, [&](Balloon& m) { g.Withdraw(&m); }), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_TRUE(g.IsEmpty());

  for (Balloon* m : {&a, &b, &c}) g.Join(m);
  // Standing at B, A (not visited yet) leaves: only purged until reached.
  Balloon& d = Make("D");
  auto seen = Walk(g, [&](Balloon& m) {
    if (&m == &b) {
      g.Withdraw(&a);
      EXPECT_FALSE(g.IsEmpty());
      EXPECT_EQ(g.Count(), 3u);
      g.Join(&d);  // joins after the walk's start: not visited
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(d.ID(), 0);  // moved into A's slot when the walk removed it
  EXPECT_EQ(c.ID(), 2);
  EXPECT_EQ(g.Count(), 3u);
}

TEST_F(Modum, MisuseIsLoggedAndRaised) {
  Group g;
  Group other;
  Balloon& a = Make("A");
  Balloon& b = Make("B");
  g.Join(&a);
  other.Join(&b);
  EXPECT_THROW(g.Join(&a), OpalArgumentError);
  EXPECT_THROW(g.Join(nullptr), OpalArgumentError);
  EXPECT_THROW(g.Withdraw(&b), OpalArgumentError);  // a member of another group
  EXPECT_TRUE(log.Contains("[Opal] CModum.Join(Name=A,Modoom=Name=Unknown,count=1,lock=-1,ID=0]): Invalid member."));
  EXPECT_TRUE(log.Contains("[Opal] CModum.Withdraw("));

  auto first = g.GetEnumerator();
  ASSERT_TRUE(first.MoveNext());
  EXPECT_THROW(g.GetEnumerator(), OpalInvalidOperationError);
  EXPECT_TRUE(log.Contains("[Opal] CModum.GetEnumerator(): Locked."));
  // A member withdrawn twice during a walk is refused the second time.
  Balloon& c = Make("C");
  g.Join(&c);
  g.Withdraw(&c);
  EXPECT_THROW(g.Withdraw(&c), OpalArgumentError);
  first.Dispose();
  EXPECT_FALSE(g.IsLocked());
  EXPECT_EQ(Walk(g), (std::vector<std::string>{"A"}));

  // A walk released without Dispose unlocks its group.
  {
    auto w = g.GetEnumerator();
    w.MoveNext();
    EXPECT_TRUE(g.IsLocked());
  }
  EXPECT_FALSE(g.IsLocked());
}

TEST_F(Modum, DestroyedMembersAndGoneGroupsLeaveNothingDangling) {
  Balloon& a = Make("A");
  Balloon& b = Make("B");
  {
    Group g;
    g.Join(&a);
    g.Join(&b);
    world.DestroyImmediate(b.GetGameObject());
    EXPECT_EQ(Walk(g), (std::vector<std::string>{"A"}));
    EXPECT_EQ(g.Count(), 1u);
  }
  EXPECT_FALSE(a.IsMember());  // the group purged it when it went
}

namespace {
class Strong : public ModumComponent<Strong> {};
class StrongAuto : public ModumAutoComponent<StrongAuto> {};
class WeakAuto : public ModumWeakAutoComponent<WeakAuto> {};
}  // namespace

TEST_F(Modum, OtherMemberKindsStartOutsideAnyGroup) {
  auto& strong = world.AddComponent<Strong>(world.CreateObject("S"));
  auto& strongAuto = *OpalAutoExtension::AutoAddComponent<StrongAuto>(&world.CreateObject("SA"));
  auto& weakAuto = *OpalAutoExtension::AutoAddComponent<WeakAuto>(&world.CreateObject("WA"));
  EXPECT_EQ(strong.ToString(), "Name=S,Modum=null,ID=-1]");
  EXPECT_EQ(strongAuto.ToString(), "Name=SA,Modoom=null,ID=-1]");
  EXPECT_EQ(weakAuto.ToString(), "Name=WA,Modoom=null,ID=-1]");
  EXPECT_FALSE(strong.IsMember() || strongAuto.IsMember() || weakAuto.IsMember());
  strong.ToWithdraw();  // without a group: nothing
  world.Destroy(strong.GetGameObject());
  runtime.Step();
  EXPECT_EQ(log.ErrorCount(), 0);
}
