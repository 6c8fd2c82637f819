// The point container: change events, dirty marks, the server's copies and
// refused kinds.
#include "game/shell/user_point_container.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "tests/support/log_recorder.h"

namespace {

using Change = std::pair<std::uint32_t, std::uint32_t>;

// The callback keeps a raw pointer to this recorder, so the recorder must stay at its address, and
// alive, for as long as a container can still call it.
struct Recorder {
  std::vector<Change> changes;
  UserPointContainer::ChangedListener Listener() {
    return [this](std::uint32_t o, std::uint32_t n) { changes.emplace_back(o, n); };
  }
};

}  // namespace

TEST(UserPointContainer, AWriteOfTheSameAmountRaisesOnceAndMarksOnce) {
  UserPointContainer points;
  Recorder gold;
  points.AddOnChanged(PointKind::GOLD, gold.Listener());
  // Subscribing has already logged one pair, so the log is emptied to leave only what the writes
  // raise.
  gold.changes.clear();

  points.Set(PointKind::GOLD, 40);
  points.Set(PointKind::GOLD, 40);
  EXPECT_EQ(gold.changes, (std::vector<Change>{{0, 40}}));
  // A kind's bit is 1 shifted by its index; GOLD has index 0, so the whole mask is 1.
  EXPECT_EQ(points.DirtyBits(), 1u << 0);
  EXPECT_EQ(points[PointKind::GOLD], 40u);

  // Without this the bit from the first write would still be set, and a wrong mark from the next
  // one could not be seen.
  points.ClearDirty();
  points.Set(PointKind::GOLD, 40);
  EXPECT_EQ(points.DirtyBits(), 0u) << "an unchanged amount is not a change";
}

TEST(UserPointContainer, ANewListenerHearsTheCurrentAmountAtOnce) {
  UserPointContainer points;
  points.SetWithoutDirty(PointKind::HEART, 7);
  Recorder hearts;
  points.AddOnChanged(PointKind::HEART, hearts.Listener());
  EXPECT_EQ(hearts.changes, (std::vector<Change>{{7, 7}}));
}

TEST(UserPointContainer, RemovingTheSameListenerStopsIt) {
  UserPointContainer points;
  Recorder hearts;
  // One listener object serves both calls, because a second `hearts.Listener()` would build a
  // separate one.
  const UserPointContainer::ChangedListener listener = hearts.Listener();
  points.AddOnChanged(PointKind::HEART, listener);
  points.RemoveOnChanged(PointKind::HEART, listener);
  points.Set(PointKind::HEART, 3);
  // The only pair is the greeting sent on subscribing; the write of 3 adds none.
  EXPECT_EQ(hearts.changes, (std::vector<Change>{{0, 0}}));
}

TEST(UserPointContainer, TheServerCopyRaisesEverySubscribedKindAndLeavesDirtyMarks) {
  UserPointContainer points;
  points.Set(PointKind::BOOSTER_AIRPLANE, 2);  // a local change the server has not seen
  Recorder gold;
  Recorder story;
  points.AddOnChanged(PointKind::GOLD, gold.Listener());
  points.AddOnChanged(PointKind::STORY, story.Listener());
  gold.changes.clear();
  story.changes.clear();

  // The copy starts from the present amounts, BOOSTER_AIRPLANE's 2 included, so STORY is the only
  // one that differs.
  std::array<std::uint32_t, kPointKindCount> copy = points.Points();
  copy[static_cast<int>(PointKind::STORY)] = 9;
  points.SetWithoutDirty(copy);
  EXPECT_EQ(gold.changes, (std::vector<Change>{{0, 0}})) << "raised although unchanged";
  EXPECT_EQ(story.changes, (std::vector<Change>{{0, 9}}));
  // The one bit left belongs to the local write above; STORY's move from 0 to 9 sets none.
  EXPECT_EQ(points.DirtyBits(), 1u << static_cast<int>(PointKind::BOOSTER_AIRPLANE));

  points.SetWithoutDirty(PointKind::GOLD, 5);
  EXPECT_EQ(gold.changes.back(), (Change{0, 5}));
  EXPECT_EQ(points.DirtyBits(), 1u << static_cast<int>(PointKind::BOOSTER_AIRPLANE));
}

TEST(UserPointContainer, DirtyPointsListKindsInOrderWithTheirCurrentAmounts) {
  UserPointContainer points;
  EXPECT_FALSE(points.GetDirtyPoints().has_value());
  points.SetWithoutDirty(PointKind::BOOSTER_AIRPLANE, 5);
  points.SetWithoutDirty(PointKind::BOOSTER_BOMB_MISSILE, 4);
  points.Set(PointKind::BOOSTER_BOMB_MISSILE, 3);  // spent one
  points.Set(PointKind::BOOSTER_AIRPLANE, 3);      // spent two
  // The bomb was written first, yet the airplane leads the list. The amounts are what remains (5
  // to 3 and 4 to 3), not the 2 and 1 spent.
  const auto dirty = points.GetDirtyPoints();
  ASSERT_TRUE(dirty.has_value());
  EXPECT_EQ(*dirty, (std::vector<PointInfo>{{PointKind::BOOSTER_AIRPLANE, 3}, {PointKind::BOOSTER_BOMB_MISSILE, 3}}));
}

TEST(UserPointContainer, AListenerMayWriteTheContainerAgain) {
  UserPointContainer points;
  std::vector<Change> seen;
  points.AddOnChanged(PointKind::GOLD, UserPointContainer::ChangedListener([&](std::uint32_t o, std::uint32_t n) {
                        seen.emplace_back(o, n);
                        // The nested write sees 150 as the old amount, so the outer one must be
                        // stored before listeners run. It raises {150, 100}, and since 100 is not
                        // above 100 the recursion ends there.
                        if (n > 100) points.Set(PointKind::GOLD, 100);  // a cap
                      }));
  points.Set(PointKind::GOLD, 150);
  EXPECT_EQ(seen, (std::vector<Change>{{0, 0}, {0, 150}, {150, 100}}));
  EXPECT_EQ(points[PointKind::GOLD], 100u);
}

TEST(UserPointContainer, KindsFromOutsideAreCheckedBeforeTheyIndex) {
  LogRecorder log;
  UserPointContainer points;
  points.Set(20, 5);
  points.Set(-1, 5);
  points.SetWithoutDirty(PointKind::NONE, 5);
  points.AddOnChanged(99, UserPointContainer::ChangedListener([](std::uint32_t, std::uint32_t) { FAIL(); }));
  // The read is refused and logged too, so it has to come before the count: two `Set` calls, one
  // `SetWithoutDirty`, one `AddOnChanged` and this make five.
  EXPECT_EQ(points[25], 0u);
  EXPECT_EQ(points.DirtyBits(), 0u);
  EXPECT_EQ(log.ErrorCount(), 5);
  EXPECT_TRUE(log.Contains("[Pomelo] UserPointContainer.Set(20): Reject, invalid point kind."));

  std::vector<std::uint32_t> tooLong(kPointKindCount + 3, 1);
  // A list that is too long is not refused whole: the amounts that have a kind are stored, and the
  // three left over are logged together.
  points.SetWithoutDirty(tooLong);
  EXPECT_EQ(points[PointKind::HALLOWEEN], 1u);
  EXPECT_TRUE(log.Contains("Reject 3 amounts past the last kind."));
}
