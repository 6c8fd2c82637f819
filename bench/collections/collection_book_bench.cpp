// The collection book's list work for a book of 300 sets of 2 to 6 items,
// about a third complete: every set's record built (owned count, red dots,
// bonus lines) and the list sorted, then the item records of every set
// (what each item row shows), as a page's opening and its set touches do.
#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>

#include "collections/book/collection_book_rules.h"

namespace {

struct Book {
  std::map<std::uint32_t, PersistentCollectionBookFullSet> entries;
  std::map<std::uint32_t, CFullSetInfo> sets;
  std::map<std::uint32_t, PersistentCollectionBookItem> items;
  std::set<std::uint32_t> owned;
  std::set<std::uint32_t> marked;

  explicit Book(int count) {
    std::uint32_t item = 10000;
    for (int i = 0; i < count; ++i) {
      const auto id = static_cast<std::uint32_t>(i + 1);
      // Names out of order, so the sort has work to do.
      entries[id] = {id, "Set " + std::to_string((i * 7919) % count)};
      CFullSetInfo& set = sets[id];
      set.m_persistentData.m_setID = id;
      set.m_persistentData.m_abilities = {{PomeloAbility::FM_Time, 1.5f}};
      const int n = 2 + i % 5;
      const bool complete = i % 3 == 0;
      for (int k = 0; k < n; ++k, ++item) {
        set.m_persistentData.m_items.push_back(item);
        items[item] = {item, static_cast<CollectionBookGainType>(k % 4), "ID_GAIN", static_cast<std::uint32_t>(k * 100)};
        if (complete || k == 0) {
          set.m_mask.Add(k);
          owned.insert(item);
        }
        if (k == 1) marked.insert(item);
      }
    }
  }

  CollectionBookSource Source() const {
    CollectionBookSource s;
    s.fullSet = [this](std::uint32_t id) -> const CFullSetInfo* {
      const auto it = sets.find(id);
      return it != sets.end() ? &it->second : nullptr;
    };
    s.bookItem = [this](std::uint32_t uid) -> const PersistentCollectionBookItem* {
      const auto it = items.find(uid);
      return it != items.end() ? &it->second : nullptr;
    };
    s.hasItem = [this](std::uint32_t uid) { return owned.contains(uid); };
    s.isNew = [this](std::uint32_t uid) { return marked.contains(uid); };
    s.localize = [](const std::string& key) { return key; };
    return s;
  }
};

void BM_CollectionBookSetList(benchmark::State& state) {
  const Book book(static_cast<int>(state.range(0)));
  const CollectionBookSource source = book.Source();
  for (auto _ : state) {
    auto list = collection_book::BuildFullSetList(book.entries, source);
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectionBookSetList)->Arg(300);

void BM_CollectionBookSetListAndEveryItemList(benchmark::State& state) {
  const Book book(static_cast<int>(state.range(0)));
  const CollectionBookSource source = book.Source();
  for (auto _ : state) {
    auto list = collection_book::BuildFullSetList(book.entries, source);
    std::size_t rows = 0;
    for (const auto& set : list) rows += collection_book::BuildItemList(book.sets.at(set.m_uid), source).size();
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectionBookSetListAndEveryItemList)->Arg(300);

}  // namespace
