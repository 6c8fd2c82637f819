// Dressing the avatar in four slots: the owned list of a wardrobe built once,
// then per round one pick in each slot, the changed list, the accepted
// answer and the other avatar dressed from it.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "collections/inventory/avatar_dress_up.h"

namespace {

struct CountingAvatar final : public IDressUpAvatar {
  long long* equips;
  explicit CountingAvatar(long long* e) : equips(e) {}
  void EquipItem(std::uint32_t) override { ++*equips; }
  void UnequipItem(LoadoutType) override { ++*equips; }
};

// 40 owned items, ten of each type; the loadout wears the first of each.
struct Wardrobe {
  std::map<std::uint32_t, PersistentPlayerItem> table;
  std::map<std::uint32_t, ItemInfo> owned;
  UserLoadoutInfo loadout;
  Wardrobe() {
    for (std::uint32_t t = 0; t < 4; ++t) {
      for (std::uint32_t i = 0; i < 10; ++i) {
        const std::uint32_t uid = 1000 + 100 * t + i;
        PersistentPlayerItem item;
        item.ItemUID = uid;
        item.Type = static_cast<LoadoutType>(t);
        table[uid] = item;
        owned[uid] = ItemInfo(uid);
      }
      loadout.Player[t] = 1000 + 100 * t;
    }
  }
};

void BM_DressFourSlotsAndApply(benchmark::State& state) {
  const Wardrobe w;
  long long equips = 0;
  CAvatarDressUp dress;
  dress.BuildOwned(w.owned, w.table);
  dress.Setup(w.loadout, std::make_unique<CountingAvatar>(&equips));
  dress.SetTab(InventoryTabType::ALL);
  CountingAvatar town(&equips);
  int round = 0;
  for (auto _ : state) {
    // Each round picks the next item of every type, so every slot changes.
    const int offset = 1 + (round++ % 9);
    for (int t = 0; t < 4; ++t) {
      const int index = t * 10 + offset;
      if (dress.Pick(index)) dress.Wear(index);
    }
    const std::vector<CChangedPlayerItemInfo> sent = dress.ChangedItems();
    dress.Applied(sent);
    dress.DressAvatar(town);
    benchmark::DoNotOptimize(sent.data());
  }
  state.SetItemsProcessed(state.iterations() * 4);
  benchmark::DoNotOptimize(equips);
}
BENCHMARK(BM_DressFourSlotsAndApply);

}  // namespace
