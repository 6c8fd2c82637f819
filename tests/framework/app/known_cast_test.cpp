// Casts told by a component's type answer what a cast through the class
// hierarchy answers, the first time a type is seen and every time after,
// and a search finds the first such component of an object.
#include <gtest/gtest.h>

#include <string>

#include "framework/app/core/opal_known_cast.h"
#include "tests/framework/app/fixture.h"

namespace {

// A polymorphic class outside the component tree, here to give Loud a second base beside Base.
class Sounding {
 public:
  virtual ~Sounding() = default;
};
class Base : public platform::Component {};
class Leaf : public Base {};
class Loud : public Base, public Sounding {};
class Other : public platform::Component {};

using KnownCasts = FrameworkTest;

TEST_F(KnownCasts, AnswerAsTheHierarchyDoesFirstAndAfter) {
  platform::GameObject& object = world.CreateObject("Unit");
  Base& base = world.AddComponent<Base>(object);
  Leaf& leaf = world.AddComponent<Leaf>(object);
  Loud& loud = world.AddComponent<Loud>(object);
  Other& other = world.AddComponent<Other>(object);
  // The pointers are plain Component pointers, so each cast has to go by the run-time type. For
  // example, loud answers to Base and Loud but gives null for Leaf and Other.
  platform::Component* const all[] = {&base, &leaf, &loud, &other};
  // The first cast of a type works the answer out and later ones reuse it, so a second round is
  // needed to test the kept answers, null ones included.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first cast of each type" : "kept answers");
    for (platform::Component* c : all) {
      SCOPED_TRACE(typeid(*c).name());
      EXPECT_EQ(KnownCast<Base>(c), dynamic_cast<Base*>(c));
      EXPECT_EQ(KnownCast<Leaf>(c), dynamic_cast<Leaf*>(c));
      EXPECT_EQ(KnownCast<Loud>(c), dynamic_cast<Loud*>(c));
      EXPECT_EQ(KnownCast<Other>(c), dynamic_cast<Other*>(c));
    }
  }
  EXPECT_EQ(KnownCast<Base>(nullptr), nullptr);
}

TEST_F(KnownCasts, FindTheFirstLiveComponentOfTheType) {
  platform::GameObject& object = world.CreateObject("Unit");
  Other& other = world.AddComponent<Other>(object);
  Leaf& first = world.AddComponent<Leaf>(object);
  Loud& second = world.AddComponent<Loud>(object);
  // Other was added first but is no Base. Leaf is one by inheritance and comes before Loud, so it
  // is found.
  EXPECT_EQ(KnownComponent<Base>(object), &first);
  EXPECT_EQ(KnownComponent<Loud>(object), &second);
  EXPECT_EQ(KnownComponent<Other>(object), &other);
  // No frame runs between this and the next search, so the search itself has to skip the
  // component.
  world.Destroy(first);
  EXPECT_EQ(KnownComponent<Base>(object), &second) << "one being destroyed is passed over";
  platform::GameObject& empty = world.CreateObject("Empty");
  EXPECT_EQ(KnownComponent<Base>(empty), nullptr);
}

}  // namespace
