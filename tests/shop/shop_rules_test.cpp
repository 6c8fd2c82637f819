// The shop's and the clothes pass's arithmetic: buy limits, the reward
// track's row states, what can be claimed, the next-level area, the line
// marks and the remaining time.
#include <gtest/gtest.h>

#include <chrono>

#include "shop/shop_rules.h"

namespace {

using namespace shop_rules;
using S = PassRowState;

// Builds a store whose only purchase record is for uid; the default-constructed store stands for
// an account with no record.
CStoreInfo Bought(std::uint32_t uid, std::uint32_t count) {
  CStoreInfo store;
  store.BuyLimitInfos[uid].Count = count;
  return store;
}

// What remains is the limit less the count, held at zero. Seven bought against a limit of three
// must give 0; a plain unsigned 3 - 7 would wrap to 4294967292. An unknown kind of limit is still
// counted: 2 less 1 leaves 1.
TEST(BuyLimit, ShowsWhatIsLeftAndSellsOutAtTheLimit) {
  struct Case {
    const char* what;
    BuyLimitType type;
    std::uint32_t limit;
    // No value means that the store has no entry at all, which must read like an entry with count
    // 0: the full limit remains.
    std::optional<std::uint32_t> bought;
    bool soldOut;
    std::uint32_t remaining;
    const char* key;
  };
  const Case cases[] = {
      {"never bought", BuyLimitType::ACCOUNT, 1, std::nullopt, false, 1, "#ID_SHOP_BUY_LIMIT_ACTIVATE_ACCOUNT_MSG"},
      {"bought once of one", BuyLimitType::ACCOUNT, 1, 1u, true, 0, "#ID_SHOP_BUY_LIMIT_DEACTIVATE_MSG"},
      {"bought beyond the limit", BuyLimitType::DAY, 3, 7u, true, 0, "#ID_SHOP_BUY_LIMIT_DEACTIVATE_MSG"},
      {"a month's limit", BuyLimitType::MONTH, 5, 2u, false, 3, "#ID_SHOP_BUY_LIMIT_ACTIVATE_MONTH_MSG"},
      {"a day's limit", BuyLimitType::DAY, 3, 0u, false, 3, "#ID_SHOP_BUY_LIMIT_ACTIVATE_DAY_MSG"},
      {"an unknown kind", static_cast<BuyLimitType>(9), 2, 1u, false, 1, ""},
  };
  for (const Case& c : cases) {
    const PersistentBuyLimit limit{7, c.type, c.limit};
    // The store is a temporary that is gone after this statement, so the view must not point into
    // it. The limit's uid, 7, must match the one given to Bought, or the purchase would not be
    // found.
    const BuyLimitView view = BuyLimit(&limit, c.bought ? Bought(7, *c.bought) : CStoreInfo{});
    EXPECT_TRUE(view.hasLimit) << c.what;
    EXPECT_EQ(view.soldOut, c.soldOut) << c.what;
    EXPECT_EQ(view.remaining, c.remaining) << c.what;
    EXPECT_EQ(view.key, c.key) << c.what;
    EXPECT_EQ(view.limit, c.limit) << c.what;
  }
  EXPECT_FALSE(BuyLimit(nullptr, Bought(7, 9)).hasLimit) << "a row without a limit keeps its own text";
}

// The score each row needs, in ascending order; the expected states below line up with these by
// index.
const std::vector<int> kRows{5, 10, 15, 20};

// A user is given as pass uid, completed flag, score and highest claimed score. With score 12 and
// claim 5, row 5 is complete, row 10 is a reward, and 15 and 20 lie ahead. The completed flag wins
// over the uid: uid 0 with the flag set completes all the rows, without it none.
TEST(ClothesTrack, RowStatesFollowTheScoreAndTheHighestClaim) {
  struct Case {
    const char* what;
    ClothesPassUser user;
    std::vector<S> states;
    // Counts the rows whose state is not Ing, which can be fewer than the score covers. Just
    // bought at score 20, only the first row is offered, so this is 1 while all four rows are
    // claimable and the next-level text says 4.
    int reached;
    std::vector<int> claimable;
    std::string nextText;
    // True only while an owned pass still has rows above the score: 12 is short of 15 and 20,
    // whereas 20 already reaches the last row.
    bool buyScore;
  };
  const Case cases[] = {
      {"score 12, claimed 5", {11, false, 12, 5}, {S::Complete, S::Reward, S::Ing, S::Ing}, 2, {10}, "2", true},
      {"just bought at score 20", {11, false, 20, -1}, {S::Reward, S::Ing, S::Ing, S::Ing}, 1, {5, 10, 15, 20}, "4",
       false},
      {"everything claimed", {11, false, 20, 20}, {S::Complete, S::Complete, S::Complete, S::Complete}, 4, {}, "4",
       false},
      {"another tab's pass", {12, false, 20, -1}, {S::Ing, S::Ing, S::Ing, S::Ing}, 0, {}, "", false},
      {"no pass bought", {0, false, 0, 0}, {S::Ing, S::Ing, S::Ing, S::Ing}, 0, {}, "", false},
      {"completed", {0, true, 0, 0}, {S::Complete, S::Complete, S::Complete, S::Complete}, 4, {}, "4", false},
  };
  for (const Case& c : cases) {
    const ClothesPassTrack track = ClothesTrack(11, kRows, c.user);
    EXPECT_EQ(track.states, c.states) << c.what;
    EXPECT_EQ(track.reachedCount, c.reached) << c.what;
    EXPECT_EQ(track.hasReward, !c.claimable.empty()) << c.what;
    EXPECT_EQ(Claimable(11, kRows, c.user), c.claimable) << c.what;
    const NextLevel next = ClothesNextLevel(11, kRows, c.user);
    EXPECT_EQ(next.text, c.nextText) << c.what;
    EXPECT_EQ(next.showBuyScore, c.buyScore) << c.what;
  }
}

// Line scores hold one value per row: the user's score for an owned pass, -1 for another pass, and
// the last row's score, 20, for a completed one, although that user's own score is 0.
TEST(ClothesTrack, PanelsAndLineScoresTellOwnedOtherAndCompletedPasses) {
  const ClothesPassTrack owned = ClothesTrack(11, kRows, {11, false, 12, 5});
  EXPECT_TRUE(owned.ingPanel);
  EXPECT_FALSE(owned.purchasePanel || owned.completePanel);
  EXPECT_EQ(owned.lineScores, (std::vector<int>{12, 12, 12, 12}));
  const ClothesPassTrack other = ClothesTrack(11, kRows, {12, false, 12, 5});
  EXPECT_TRUE(other.purchasePanel);
  EXPECT_EQ(other.lineScores, (std::vector<int>{-1, -1, -1, -1})) << "marks of a pass not owned stay unlit";
  const ClothesPassTrack done = ClothesTrack(11, kRows, {0, true, 0, 0});
  EXPECT_TRUE(done.completePanel);
  EXPECT_FALSE(done.purchasePanel);
  EXPECT_EQ(done.lineScores, (std::vector<int>{20, 20, 20, 20}));
  EXPECT_TRUE(ClothesTrack(11, {}, {11, false, 3, 0}).states.empty());
}

// UpdateStates takes the score and then the highest claim, and changes the list in place, so the
// list is reset before each call. With score 17 and claim 10, rows 5 and 10 become complete, 15
// becomes a reward and 20 stays as it was. With score 4 and claim 5, row 5 is above the score and
// stays untouched even though the claim covers it.
TEST(ClothesTrack, AClaimCompletesTheClaimedRowsAndOffersTheNextReached) {
  std::vector<S> states{S::Reward, S::Ing, S::Ing, S::Ing};
  UpdateStates(states, kRows, 20, 20);
  EXPECT_EQ(states, (std::vector<S>{S::Complete, S::Complete, S::Complete, S::Complete}));
  states = {S::Complete, S::Reward, S::Ing, S::Ing};
  UpdateStates(states, kRows, 17, 10);
  EXPECT_EQ(states, (std::vector<S>{S::Complete, S::Complete, S::Reward, S::Ing}));
  states = {S::Reward, S::Ing, S::Ing, S::Ing};
  UpdateStates(states, kRows, 4, 5);
  EXPECT_EQ(states, (std::vector<S>{S::Reward, S::Ing, S::Ing, S::Ing})) << "rows above the score are left alone";
}

// The arguments are the row's score, the user's score and the number of sub images. Twelve is two
// points past ten, so the main image and two of the four subs light up. The -1 used for a pass not
// owned lights nothing, but the list of subs keeps its full length.
TEST(ClothesLineMark, LevelAndLitImagesFollowTheScore) {
  const LineMark ten = ClothesLineMark(10, 12, 4);
  EXPECT_EQ(ten.level, 2);
  EXPECT_TRUE(ten.main);
  EXPECT_EQ(ten.subs, (std::vector<bool>{true, true, false, false}));
  const LineMark early = ClothesLineMark(3, -1, 2);
  EXPECT_EQ(early.level, 0);
  EXPECT_FALSE(early.main);
  EXPECT_EQ(early.subs, (std::vector<bool>{false, false}));
}

// Part units are dropped: 53 hours is two days and five hours, so 2 days. Fifty-nine minutes would
// give 0 hours and is raised to 1. The switch to days comes at 24 hours, so 23:59 still reads as
// 23 hours. The unit key stays plural even when the number is 1.
TEST(RemainingTime, WholeDaysFromOneDayElseWholeHoursAtLeastOne) {
  using namespace std::chrono;
  // A fixed moment, so the results do not depend on the clock.
  const platform::UtcStamp now{sys_days{year{2024} / 3 / 1}};
  struct Case {
    seconds left;
    std::int64_t number;
    std::string unit;
  };
  const Case cases[] = {
      {hours(53), 2, "ID_MSG_DATE_TIME_DAYS"},
      {hours(5) + minutes(59), 5, "ID_MSG_DATE_TIME_HOURS"},
      {minutes(59), 1, "ID_MSG_DATE_TIME_HOURS"},
      {hours(24) + minutes(10), 1, "ID_MSG_DATE_TIME_DAYS"},
      {hours(23) + minutes(59), 23, "ID_MSG_DATE_TIME_HOURS"},
  };
  for (const Case& c : cases) {
    const RemainTime r = Remaining(now, now + c.left);
    EXPECT_EQ(r.number, c.number) << c.left.count();
    EXPECT_EQ(r.unitKey, c.unit) << c.left.count();
  }
}

}  // namespace
