// The cash packages' sale test, the five town-entry promotions with their
// conditions in order and their marks, and the package dot.
#include <gtest/gtest.h>

#include <chrono>

#include "shop/promotion_rules.h"

namespace {

using namespace promotion_rules;
using std::chrono::seconds;
using platform::UtcStamp;

// Calls the sale and promotion rules directly on a small hand-built table, sale windows and store
// record, with the time passed in, so no screen or clock takes part. OnSale decides whether a
// package can be sold, and Fire adds a promotion's own condition and then writes its mark into the
// state, which is why the tests compare the state before and after. Here now is noon and the next
// game day starts twelve hours later; that later moment is the mark a stamped promotion receives.
const UtcStamp kNow{std::chrono::sys_days{std::chrono::year{2026} / 12 / 28} + std::chrono::hours(12)};
const UtcStamp kNextDay{std::chrono::sys_days{std::chrono::year{2026} / 12 / 29}};

PersistentCashPackageGoods Package(std::uint32_t uid, CashPackageTag tag) {
  PersistentCashPackageGoods g;
  g.UID = uid;
  g.CashPackageTag = tag;
  return g;
}

// One package of every promoted tag, uids 1..8 in tag order, each with a
// window around now; package 1 (Heart) has a buy limit of 3.
struct Shop {
  PersistentShopData table;
  std::vector<CCashPackageInfo> windows;
  CStoreInfo store;
  Shop() {
    // Uid and tag share the number t, so package t sits at index t - 1 in both lists. The tests
    // below index by that rule.
    for (std::uint32_t t = 1; t <= 8; ++t) {
      table.CashPackageGoodsTbl.push_back(Package(t, static_cast<CashPackageTag>(t)));
      windows.push_back({t, kNow - seconds(3600), kNow + seconds(3600)});
    }
    table.BuyLimitTbl.push_back({1, BuyLimitType::ACCOUNT, 3});
  }
  // The context holds pointers into this Shop, so the Shop must outlive it, and edits to its
  // table, windows or store are seen by the next call.
  SaleContext Ctx() const { return {&table, &windows, &store}; }
};

TEST(CashPackageSale, WindowsAreStrictAndARemainderOtherThanZeroSells) {
  struct Case {
    const char* name;
    seconds startFromNow;
    seconds endFromNow;
    int bought;  // -1: no purchase record
    bool onSale;
  };
  // Package 1 may be bought 3 times. A count of 2 leaves 1 and sells, 3 leaves 0 and does not, and
  // 4 leaves a remainder other than 0 and sells again. Both window ends are exclusive, so a start
  // or an end equal to now is closed.
  const Case cases[] = {
      {"inside, nothing bought", seconds(-10), seconds(10), -1, true},
      {"start equals now", seconds(0), seconds(10), -1, false},
      {"end equals now", seconds(-10), seconds(0), -1, false},
      {"one second after start", seconds(-1), seconds(10), -1, true},
      {"window ahead", seconds(5), seconds(10), -1, false},
      {"one left", seconds(-10), seconds(10), 2, true},
      {"none left", seconds(-10), seconds(10), 3, false},
      {"bought beyond the limit", seconds(-10), seconds(10), 4, true},
  };
  for (const Case& c : cases) {
    Shop shop;
    shop.windows[0] = {1, kNow + c.startFromNow, kNow + c.endFromNow};
    // Indexing would create a record, so it is skipped for -1 to keep the case without any
    // purchase record apart from a count of 0.
    if (c.bought >= 0) shop.store.BuyLimitInfos[1].Count = static_cast<std::uint32_t>(c.bought);
    EXPECT_EQ(OnSale(&shop.table.CashPackageGoodsTbl[0], shop.Ctx(), kNow), c.onSale) << c.name;
  }
}

TEST(CashPackageSale, NoRowNoWindowOrNoLimitRow) {
  Shop shop;
  EXPECT_FALSE(OnSale(nullptr, shop.Ctx(), kNow));
  // From here on the windows after the first sit one place lower than uid - 1, so they can no
  // longer be indexed by uid.
  shop.windows.erase(shop.windows.begin() + 1);  // package 2 loses its window
  EXPECT_FALSE(OnSale(&shop.table.CashPackageGoodsTbl[1], shop.Ctx(), kNow));
  // Package 3 has no buy-limit row: unlimited, however often the store counts it.
  shop.store.BuyLimitInfos[3].Count = 50;
  EXPECT_TRUE(OnSale(&shop.table.CashPackageGoodsTbl[2], shop.Ctx(), kNow));
  // The tag lookup takes the first row of the tag, even when a later one sells.
  shop.table.CashPackageGoodsTbl.push_back(Package(20, CashPackageTag::Item));
  shop.windows.push_back({20, kNow - seconds(5), kNow + seconds(5)});
  // Package 2 comes first for this tag and has lost its window. Package 20 is inside its own, but
  // is not tried.
  EXPECT_FALSE(TagOnSale(CashPackageTag::Item, shop.Ctx(), kNow));
}

TEST(CashPackagePromotions, EachConditionInOrderAndTheMarkOnlyWhenFired) {
  struct Case {
    const char* name;
    Promotion p;
    int saved;
    int real;
    std::uint32_t spheres;
    std::uint32_t favors;
    bool stampAhead;
    std::uint32_t closedUID;  // package whose window is closed, 0 for none
    bool fires;
  };
  // Heart goes by the saved failures and needs 10. Novice and Challenge go by the failures of this
  // run, so 10 saved with 0 real does not fire them. MagicSphere and FavorMission need a count of
  // 0. The off-sale cases meet their condition and fail on the closed window alone.
  const Case cases[] = {
      {"heart at 9", Promotion::Heart, 9, 0, 0, 0, false, 0, false},
      {"heart at 10", Promotion::Heart, 10, 0, 0, 0, false, 0, true},
      {"heart at 10 off sale", Promotion::Heart, 10, 0, 0, 0, false, 1, false},
      {"magic sphere with none", Promotion::MagicSphere, 0, 0, 0, 0, false, 0, true},
      {"magic sphere with one", Promotion::MagicSphere, 0, 0, 1, 0, false, 0, false},
      {"magic sphere stamped today", Promotion::MagicSphere, 0, 0, 0, 0, true, 0, false},
      {"magic sphere off sale", Promotion::MagicSphere, 0, 0, 0, 0, false, 3, false},
      {"novice without a failure this run", Promotion::Novice, 10, 0, 0, 0, false, 0, false},
      {"novice after one failure", Promotion::Novice, 0, 1, 0, 0, false, 0, true},
      {"novice stamped today", Promotion::Novice, 0, 1, 0, 0, true, 0, false},
      {"favour mission with one", Promotion::FavorMission, 0, 0, 0, 1, false, 0, false},
      {"favour mission with none", Promotion::FavorMission, 0, 0, 0, 0, false, 0, true},
      {"challenge without a failure this run", Promotion::Challenge, 10, 0, 0, 0, false, 0, false},
      {"challenge after a failure", Promotion::Challenge, 0, 3, 0, 0, false, 0, true},
      {"challenge off sale", Promotion::Challenge, 0, 3, 0, 0, false, 8, false},
  };
  for (const Case& c : cases) {
    Shop shop;
    // An end equal to now already counts as closed.
    if (c.closedUID != 0) shop.windows[c.closedUID - 1].m_endStamp = kNow;
    PromotionState state;
    state.savedFailCount = c.saved;
    state.realFailCount = c.real;
    state.magicSpheres = c.spheres;
    state.favorMissions = c.favors;
    // Every stamp lies one second ahead of now, which is enough to hold a stamped promotion back.
    if (c.stampAhead) state.stamps.fill(kNow + seconds(1));
    // Fire changes the state it is given, so a copy is needed to show that a refusal leaves it
    // alone.
    const PromotionState before = state;
    EXPECT_EQ(Fire(c.p, state, shop.Ctx(), kNow, kNextDay), c.fires) << c.name;
    // A negative index means the promotion has no day stamp. Firing it sets the saved failures
    // back to 0 instead, while a stamped one keeps them.
    const int stamp = StampIndex(c.p);
    if (!c.fires) {
      EXPECT_EQ(state.savedFailCount, before.savedFailCount) << c.name;
      EXPECT_EQ(state.stamps, before.stamps) << c.name;
    } else if (stamp < 0) {
      EXPECT_EQ(state.savedFailCount, 0) << c.name;
    } else {
      EXPECT_EQ(state.stamps[static_cast<std::size_t>(stamp)], kNextDay) << c.name;
      EXPECT_EQ(state.savedFailCount, before.savedFailCount) << c.name;
    }
  }
}

TEST(CashPackagePromotions, AStampedOneFiresOncePerGameDayAndAllFiveCanFireInOneEntry) {
  Shop shop;
  // The usual windows end one hour after now. They are moved past the day change so that the later
  // refusals come from the marks and not from a closed sale.
  for (CCashPackageInfo& w : shop.windows) w.m_endStamp = kNextDay + std::chrono::days(2);
  // All five promotions share this one state. Heart clears the saved failures when it fires, and
  // the others must still find their own conditions met.
  PromotionState state;
  state.savedFailCount = 10;
  state.realFailCount = 1;
  std::vector<std::string> fired;
  for (int p = 0; p < static_cast<int>(Promotion::Count); ++p) {
    if (Fire(static_cast<Promotion>(p), state, shop.Ctx(), kNow, kNextDay)) fired.emplace_back(NameOf(Promotion(p)));
  }
  EXPECT_EQ(fired, (std::vector<std::string>{"Heart", "MagicSphere", "Novice", "FavorMission", "Challenge"}));
  // Later the same game day nothing fires again; the heart needs ten more failures.
  for (int p = 0; p < static_cast<int>(Promotion::Count); ++p) {
    // The run's failure is still there, so only the stamps hold Novice and Challenge back one
    // second before the day change. Heart is stopped by its saved count of 0.
    EXPECT_FALSE(Fire(static_cast<Promotion>(p), state, shop.Ctx(), kNextDay - seconds(1), kNextDay)) << p;
  }
  // At the day change the stamped ones are due again.
  EXPECT_TRUE(Fire(Promotion::MagicSphere, state, shop.Ctx(), kNextDay, kNextDay + std::chrono::days(1)));
}

TEST(CashPackagePromotions, PopupsShowTheirTags) {
  EXPECT_TRUE(PopupOf(Promotion::Heart).multi);
  EXPECT_EQ(PopupOf(Promotion::Heart).tag1, CashPackageTag::Heart);
  EXPECT_EQ(PopupOf(Promotion::Heart).tag2, CashPackageTag::Item);
  EXPECT_EQ(PopupOf(Promotion::Novice).tag2, CashPackageTag::MatchBasic);
  EXPECT_FALSE(PopupOf(Promotion::Challenge).multi);
  EXPECT_EQ(PopupOf(Promotion::FavorMission).tag1, CashPackageTag::FavorMission);
}

TEST(CashPackageRedDot, AnUnseenPackageInAnOpenWindowLightsItWhateverItsLimit) {
  Shop shop;
  shop.store.BuyLimitInfos[1].Count = 3;  // sold out still counts
  // No list at all is different from an empty one in type, but here too each package counts as
  // unseen.
  std::optional<std::vector<std::uint32_t>> seen;
  EXPECT_EQ(RedDot(shop.Ctx(), seen, kNow), std::optional<bool>(true));
  // Package 8 is left out, so it alone keeps the dot lit.
  seen = std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(RedDot(shop.Ctx(), seen, kNow), std::optional<bool>(true));
  // A start equal to now is not open yet. The only unseen package drops out and the dot goes dark.
  shop.windows[7].m_startStamp = kNow;  // package 8 not open yet
  EXPECT_EQ(RedDot(shop.Ctx(), seen, kNow), std::optional<bool>(false));
  shop.table.CashPackageGoodsTbl.clear();
  // With no packages in the table there is no answer at all, which a caller must keep apart from a
  // dark dot.
  EXPECT_EQ(RedDot(shop.Ctx(), seen, kNow), std::nullopt);
  EXPECT_TRUE(IsUnseen(std::nullopt, 1));
}

}  // namespace
