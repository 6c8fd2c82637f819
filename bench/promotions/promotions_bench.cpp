// The promotions check the town entry makes: the five triggers asked in
// order over a table of 200 packages with their sale windows, buy limits
// and purchase counts, and the package dot's walk over the same table.
// The promoted tags stand at the table's end, so every lookup walks it
// whole, as a large live table would make it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "shop/promotion_rules.h"

namespace {

using namespace promotion_rules;
using std::chrono::hours;

const platform::UtcStamp kNow{std::chrono::sys_days{std::chrono::year{2026} / 12 / 28} + hours(12)};

struct Table {
  PersistentShopData shop;
  std::vector<CCashPackageInfo> windows;
  CStoreInfo store;
  explicit Table(int count) {
    for (int i = 0; i < count; ++i) {
      PersistentCashPackageGoods g;
      g.UID = static_cast<std::uint32_t>(5000 + i);
      // Filler rows are Launching; the last five carry the promoted tags.
      constexpr CashPackageTag kTail[] = {CashPackageTag::Heart, CashPackageTag::MagicSphere, CashPackageTag::Novice,
                                          CashPackageTag::FavorMission, CashPackageTag::Challenge};
      const int tail = i - (count - 5);
      g.CashPackageTag = tail >= 0 ? kTail[tail] : CashPackageTag::Launching;
      shop.CashPackageGoodsTbl.push_back(g);
      shop.BuyLimitTbl.push_back({g.UID, BuyLimitType::DAY, 3});
      windows.push_back({g.UID, kNow - hours(1), kNow + hours(1)});
      store.BuyLimitInfos[g.UID].Count = 1;
    }
  }
  SaleContext Ctx() const { return {&shop, &windows, &store}; }
};

void BM_PromotionsAtTownEntry(benchmark::State& state) {
  const Table table(static_cast<int>(state.range(0)));
  const SaleContext ctx = table.Ctx();
  PromotionState player;
  player.savedFailCount = 10;
  player.realFailCount = 1;
  for (auto _ : state) {
    PromotionState s = player;  // every trigger fires: the longest path
    int fired = 0;
    for (int p = 0; p < static_cast<int>(Promotion::Count); ++p) {
      fired += Fire(static_cast<Promotion>(p), s, ctx, kNow, kNow + hours(12)) ? 1 : 0;
    }
    benchmark::DoNotOptimize(fired);
  }
}
BENCHMARK(BM_PromotionsAtTownEntry)->Arg(200);

void BM_PackageDot(benchmark::State& state) {
  const Table table(static_cast<int>(state.range(0)));
  const SaleContext ctx = table.Ctx();
  // Every package seen but the last: the walk goes to the end.
  std::vector<std::uint32_t> ids;
  for (const auto& g : table.shop.CashPackageGoodsTbl) ids.push_back(g.UID);
  ids.pop_back();
  const std::optional<std::vector<std::uint32_t>> seen = ids;
  for (auto _ : state) benchmark::DoNotOptimize(RedDot(ctx, seen, kNow));
}
BENCHMARK(BM_PackageDot)->Arg(200);

}  // namespace
