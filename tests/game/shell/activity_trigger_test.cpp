// The user-activity trigger table carries each game event to its listeners.
#include <gtest/gtest.h>

#include "game/shell/user_activity_trigger.h"
#include "platform/text/enum_traits.h"

namespace {

// Registers listeners in the static trigger table, fires events and compares what was heard, then
// lists which ids carry a count. The table outlives a single test, so the fixture resets it after
// each one. Without that, listeners would stay behind that hold a reference to a local of a
// finished test.
class ActivityTrigger : public ::testing::Test {
 protected:
  void TearDown() override { CPomeloUserActivityTrigger::__ResetInstance(); }
};

}  // namespace

// Every id gets a listener, not just the five that are fired, so an event reaching a wrong id
// would show up as an extra entry.
TEST_F(ActivityTrigger, EveryEventReachesTheListenersOfItsIdOnly) {
  using T = CPomeloUserActivityTrigger;
  std::vector<std::string> heard;
  for (const UserActivityIDs id : platform::EnumTraits<UserActivityIDs>::Values()) {
    const std::string name(platform::EnumTraits<UserActivityIDs>::Name(id));
    // The delegate's signature has to fit the id: an int for ids with an argument, no parameter
    // for the others.
    if (T::HasArgument(id)) {
      // The name is captured by value because it ends with the loop pass; the list lives until the
      // end of the test.
      T::__Add(id, VoidDelegate<int>([&heard, name](int n) { heard.push_back(name + " " + std::to_string(n)); }));
    } else {
      T::__Add(id, VoidDelegate<>([&heard, name] { heard.push_back(name); }));
    }
  }
  T::__Notify(UserActivityIDs::ChangeDate);
  T::__Notify(UserActivityIDs::Get_ClubHeart, 3);
  T::__Notify(UserActivityIDs::MatchStar, 2);
  T::__Notify(UserActivityIDs::Show_AD);
  T::__Notify(UserActivityIDs::MatchPlay_Use_MagicSphere, 4);
  EXPECT_EQ(heard, (std::vector<std::string>{"ChangeDate", "Get_ClubHeart 3", "MatchStar 2", "Show_AD",
                                             "MatchPlay_Use_MagicSphere 4"}));
}

TEST_F(ActivityTrigger, IdsCarryACountExactlyWhenTheyCountSomething) {
  std::vector<UserActivityIDs> counted;
  for (const UserActivityIDs id : platform::EnumTraits<UserActivityIDs>::Values()) {
    if (CPomeloUserActivityTrigger::HasArgument(id)) counted.push_back(id);
  }
  // Ids are collected in the order of Values(), so the expected list must keep that order too.
  EXPECT_EQ(counted, (std::vector<UserActivityIDs>{
                         UserActivityIDs::Get_ClubHeart, UserActivityIDs::CompleteDaily, UserActivityIDs::CompleteWeek,
                         UserActivityIDs::MatchPlay_Use_MagicSphere, UserActivityIDs::MatchStar}));
  // Pins the size of the enumeration, so a new id fails here until this test is looked at again.
  EXPECT_EQ(platform::EnumTraits<UserActivityIDs>::Count(), 13u);
}
