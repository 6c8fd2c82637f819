// The craft workshop's finish-now price, its countdown text and the order
// of its recipe list.
#include <gtest/gtest.h>

#include "collections/craft/craft_rules.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The price is the number of started blocks times the block price: 600'000 ms is exactly one block
// and costs 40, while one millisecond more starts a second and costs 80. With no time left, or
// less than none, the price is 1 and not 0.
TEST(CraftPrice, BlocksOfTheRemainingTimeRoundUpAndNothingLeftCostsOne) {
  struct Case {
    milliseconds remaining;
    std::uint32_t price;
  };
  // Blocks of 600 s at 40 gold.
  const Case cases[] = {
      {milliseconds(0), 1},          {milliseconds(-5000), 1},       {milliseconds(1), 40},
      {milliseconds(599'000), 40},   {milliseconds(600'000), 40},    {milliseconds(600'001), 80},
      {milliseconds(1'800'000), 120}, {milliseconds(1'800'400), 160},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CraftRules::ImmediatePrice(c.remaining, 600, 40), c.price) << c.remaining.count() << " ms";
  }
  EXPECT_EQ(CraftRules::ImmediatePrice(milliseconds(5000), 0, 7), 35u);  // a zero block is a second
  // 3'600'000 one-second blocks at 4'000'000'000 far exceed 32 bits, so the price stays at the
  // largest value instead of wrapping round to a small one.
  EXPECT_EQ(CraftRules::ImmediatePrice(milliseconds(3'600'000'000LL), 1, 4'000'000'000u), 4'294'967'295u);
}

TEST(CraftTime, CountdownsReadHoursMinutesSecondsWithTheirDays) {
  // 3909 = 3600 + 5 * 60 + 9. Negative time, two lines down, reads as zero.
  EXPECT_EQ(CraftRules::TimeText(seconds(3909)), "01:05:09");
  EXPECT_EQ(CraftRules::TimeText(seconds(0)), "00:00:00");
  EXPECT_EQ(CraftRules::TimeText(seconds(-4)), "00:00:00");
  // DurationText takes minutes, not seconds. Hours run on past a day, so 1500 minutes read
  // 25:00:00.
  EXPECT_EQ(CraftRules::DurationText(90), "01:30:00");
  EXPECT_EQ(CraftRules::DurationText(1500), "25:00:00");
}

// In each pair the names, or a later rule, favour the second row, so the first can win only by the
// rule under test.
TEST(CraftOrder, TheSevenRulesDecideInTurn) {
  const auto row = [](const char* name) {
    CraftOrderKey k;
    k.name = name;
    // With two slots, a hasItemCount of 2 means a finished recipe and the default means an
    // unfinished one.
    k.slotCount = 2;
    return k;
  };
  // Each pair: the first must come before the second, at stage 10.
  struct Case {
    CraftOrderKey first, second;
    const char* rule;
  };
  std::vector<Case> cases;
  {
    CraftOrderKey a = row("z"), b = row("a");
    a.craftType = 1;
    cases.push_back({a, b, "points first"});
  }
  {
    CraftOrderKey a = row("z"), b = row("a");
    a.bookmarked = true;
    cases.push_back({a, b, "bookmarks first"});
  }
  {
    CraftOrderKey a = row("z"), b = row("a");
    a.crafting = true;
    b.bookmarked = false;
    cases.push_back({a, b, "the crafting recipe first"});
  }
  {
    CraftOrderKey a = row("z"), b = row("a");
    // The player's stage is 10: a recipe unlocking at 10 is already available, and one at 11 is
    // still locked.
    a.unlockStage = 10;
    b.unlockStage = 11;
    cases.push_back({a, b, "available before locked"});
  }
  {
    CraftOrderKey a = row("z"), b = row("a");
    b.hasItemCount = 2;
    cases.push_back({a, b, "unfinished before finished"});
  }
  {
    CraftOrderKey a = row("z"), b = row("a");
    a.unlockStage = 3;
    b.unlockStage = 5;
    cases.push_back({a, b, "lower unlock stage among unfinished"});
  }
  {
    CraftOrderKey a = row("a"), b = row("b");
    a.hasItemCount = b.hasItemCount = 2;
    // The lower unlock stage would put b first, so this pair shows that the stage rule no longer
    // counts between finished recipes.
    a.unlockStage = 9;
    b.unlockStage = 1;
    cases.push_back({a, b, "finished ones go by name"});
  }
  for (const Case& c : cases) {
    EXPECT_TRUE(CraftRules::Before(c.first, c.second, 10)) << c.rule;
    // The reverse must be false as well, because sorting needs an order that never holds both
    // ways.
    EXPECT_FALSE(CraftRules::Before(c.second, c.first, 10)) << c.rule;
  }
  std::vector<CraftOrderKey> rows = {row("b"), row("a")};
  CraftRules::Sort(rows, 10);
  EXPECT_EQ(rows[0].name, "a");
}

}  // namespace
