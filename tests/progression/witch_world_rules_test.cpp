// The witch world's ladder, the shop's refresh button over its price table,
// sold-out offers and the time-left texts.
#include <gtest/gtest.h>

#include "game/shell/pomelo_helper.h"
#include "progression/witch_world/witch_quick_open.h"
#include "progression/witch_world/witch_world_rules.h"

namespace {

using witch_world::StageState;

// Ids count up from 500 in the order of the flags, so no two stages share one: {true, false} gives
// stage 500 cleared and stage 501 not cleared.
std::vector<CUserWitchStageInfo> Stages(std::vector<bool> cleared) {
  std::vector<CUserWitchStageInfo> out;
  std::uint32_t id = 500;
  for (const bool c : cleared) out.emplace_back(id++, c);
  return out;
}

TEST(WitchLadder, TheFirstStageNotClearedAfterClearedOnesIsCurrent) {
  constexpr StageState C = StageState::Cleared, L = StageState::Locked, N = StageState::Current;
  struct Case {
    std::vector<bool> cleared;
    std::vector<StageState> states;
    std::optional<std::size_t> current;
  };
  // An empty ladder and a fully cleared one both have no current stage, which std::nullopt keeps
  // apart from index 0, the first rung. With two cleared, index 2 is current and index 3 stays
  // locked.
  for (const Case& c : std::vector<Case>{
           {{false, false, false, false}, {N, L, L, L}, 0},
           {{true, true, false, false}, {C, C, N, L}, 2},
           {{true, true, true, false}, {C, C, C, N}, 3},
           {{true, true, true, true}, {C, C, C, C}, std::nullopt},
           {{}, {}, std::nullopt},
       }) {
    EXPECT_EQ(witch_world::LadderStates(Stages(c.cleared)), c.states);
    EXPECT_EQ(witch_world::CurrentStage(Stages(c.cleared)), c.current);
  }
}

TEST(WitchShopRefresh, APriceTableOfFreeThenTwoPaidRefreshes) {
  const std::vector<std::uint32_t> prices{0, 1000, 2500};
  struct Case {
    int used;
    std::uint32_t price;
    std::string priceText;
    bool toll;
    bool enabled;
    bool exhausted;
    std::optional<std::string> count;
  };
  // The table has three entries, the first of them free, which leaves two paid refreshes. The
  // count is what remains over that total: after 1 use 3 - 1 = 2 gives "(2/2)", after 2 uses 3 - 2
  // = 1 gives "(1/2)". Past the end, at 3 or 7 uses, the price stays on the last entry, 2500,
  // while the button is disabled.
  for (const Case& c : std::vector<Case>{{0, 0, "0", false, true, false, std::nullopt},
                                         {1, 1000, "1,000", true, true, false, "(2/2)"},
                                         {2, 2500, "2,500", true, true, false, "(1/2)"},
                                         {3, 2500, "2,500", true, false, true, std::nullopt},
                                         {7, 2500, "2,500", true, false, true, std::nullopt}}) {
    SCOPED_TRACE(c.used);
    const witch_world::RefreshButton b = witch_world::RefreshLayout(prices, c.used);
    EXPECT_EQ(b.price, c.price);
    EXPECT_EQ(b.priceText, c.priceText);
    EXPECT_EQ(b.toll, c.toll);
    EXPECT_EQ(b.enabled, c.enabled);
    EXPECT_EQ(b.exhausted, c.exhausted);
    EXPECT_EQ(b.countText, c.count);
  }
}

TEST(WitchShopRefresh, AnEmptyPriceTableAllowsNoRefresh) {
  // With no last entry to fall back on, the price is 0. That alone would look like the free
  // refresh, so enabled and exhausted have to tell the two apart.
  const witch_world::RefreshButton b = witch_world::RefreshLayout({}, 0);
  EXPECT_FALSE(b.enabled);
  EXPECT_TRUE(b.exhausted);
  EXPECT_EQ(b.price, 0u);
}

TEST(WitchShopOffer, AnOwnedItemIsSoldOutThoughNotBoughtAPointOfferOnlyOnceBought) {
  // The five calls fix the rule: sold out when the first flag is set, or when the second and third
  // are both set. The third flag without the second does not count, as the fourth call shows.
  EXPECT_TRUE(witch_world::SoldOut(false, true, true));
  EXPECT_TRUE(witch_world::SoldOut(true, true, false));
  EXPECT_FALSE(witch_world::SoldOut(false, true, false));
  EXPECT_FALSE(witch_world::SoldOut(false, false, true));
  EXPECT_TRUE(witch_world::SoldOut(true, false, false));
}

TEST(WitchRemainText, HoursMinutesAndSecondsTwoDigitsEach) {
  EXPECT_EQ(witch_world::RemainText(0, 0, 0), "00:00:00");
  EXPECT_EQ(witch_world::RemainText(3, 7, 45), "03:07:45");
  // Hours are not folded into days, so 26 stays 26. Two digits are a minimum width, not a limit.
  EXPECT_EQ(witch_world::RemainText(26, 59, 9), "26:59:09");
  EXPECT_EQ(witch_world::RemainTextShort(5, 4), "05:04");
  EXPECT_EQ(witch_world::RemainText(123, 0, 5), "123:00:05") << "more hours than two digits hold";
  EXPECT_EQ(witch_world::RemainTextShort(0, 10), "00:10");
}

TEST(WitchQuickOpen, DueOncePerUtcDayAndForAStampThatIsNotADate) {
  const platform::UtcStamp now = CPomeloHelper::ToDateTime("3/15/2026 9:30:00 AM");
  struct Case {
    const char* stamp;
    bool due;
  };
  // The calendar day decides, not the hours gone by. The stamps on either side of midnight are two
  // seconds apart and both about nine and a half hours before now, yet just the earlier one is
  // due. The last row has the same day and month a year earlier, so the year counts too.
  for (const Case& c : std::vector<Case>{{"", true},
                                         {"not a date", true},
                                         {"3/15/2026 12:00:01 AM", false},
                                         {"3/14/2026 11:59:59 PM", true},
                                         {"3/15/2025 9:30:00 AM", true}}) {
    EXPECT_EQ(TownQuickOpenWitchGate::IsDue(c.stamp, now), c.due) << c.stamp;
  }
}

TEST(WitchQuickOpen, TheGateOpensOnceWhenTheWorldIsOpenAndTheTownIdle) {
  TownQuickOpenWitchGate gate;
  // Each condition is tried alone before both are set together, so neither of them can open the
  // gate by itself.
  gate.setON(TownQuickOpenWitchGate::MAIN_ACTION);
  EXPECT_FALSE(gate.TryOpen());
  gate.setON(TownQuickOpenWitchGate::WITCH_OPEN);
  gate.setOFF(TownQuickOpenWitchGate::MAIN_ACTION);  // a popup came up first
  EXPECT_FALSE(gate.TryOpen());
  gate.setON(TownQuickOpenWitchGate::MAIN_ACTION);
  EXPECT_TRUE(gate.TryOpen());
  // 7 is three bits, though the test has set two flags: the opening leaves a mark of its own. That
  // mark is why the next TryOpen fails while both conditions still hold.
  EXPECT_EQ(gate.Bits(), 7u);
  EXPECT_FALSE(gate.TryOpen());
}

}  // namespace
