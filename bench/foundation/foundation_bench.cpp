// Masks, indexed containers, trigger raises and the word filter at the sizes
// the game uses them.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/foundation/bit_mask.h"
#include "framework/foundation/event_trigger.h"
#include "framework/foundation/index_container.h"
#include "framework/foundation/text/word_filter.h"

namespace {

// Sets and clears every bit once, then tests overlap and walks the set bits.
void BM_IndexMaskOps(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  CIndexMask mask(bits - 1);
  CIndexMask other(bits - 1);
  other.ON(bits - 1);
  for (auto _ : state) {
    for (int i = 0; i < bits; i += 2) mask.ON(i);
    benchmark::DoNotOptimize(mask.IsAllONs());
    benchmark::DoNotOptimize(mask.IsOrONs(other));
    int sum = 0;
    for (const int i : mask) sum += i;
    benchmark::DoNotOptimize(sum);
    for (int i = 0; i < bits; i += 2) mask.OFF(i);
  }
  state.SetItemsProcessed(state.iterations() * bits);
}
BENCHMARK(BM_IndexMaskOps)->Arg(64)->Arg(1024);

// One overlap test of two masks that share only their last bit: the worst
// case, every word read.
void BM_IndexMaskIsOrONs(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  CIndexMask a(bits - 1);
  CIndexMask b(bits - 1);
  for (int i = 0; i < bits; i += 2) a.ON(i);
  b.ON(bits - 2);
  for (auto _ : state) benchmark::DoNotOptimize(a.IsOrONs(b));
}
BENCHMARK(BM_IndexMaskIsOrONs)->Arg(64)->Arg(1024);

class Item : public IIndexedValue<Item> {
 public:
  int Index() const override { return m_index; }
  void Indexed(int index) override { m_index = index; }

 private:
  int m_index = -1;
};

// Adds 10,000 items, removes them in random order, adds them back.
void BM_IndexedContainerChurn(benchmark::State& state) {
  constexpr int kItems = 10'000;
  std::vector<std::shared_ptr<Item>> items;
  for (int i = 0; i < kItems; ++i) items.push_back(std::make_shared<Item>());
  std::vector<std::shared_ptr<Item>> order = items;
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  CIndexedContainer<Item> container;
  for (auto _ : state) {
    for (const auto& item : items) container.Add(item);
    for (const auto& item : order) container.Remove(item);
  }
  state.SetItemsProcessed(state.iterations() * kItems * 2);
}
BENCHMARK(BM_IndexedContainerChurn);

void BM_TriggerRaise100Listeners(benchmark::State& state) {
  CEventTrigger<int> trigger;
  long long sum = 0;
  for (int i = 0; i < 100; ++i) trigger.OnTriggered += [&sum, i](int v) { sum += v + i; };
  for (auto _ : state) trigger.Notify(1);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TriggerRaise100Listeners);

// 5,000 words of 2 to 6 letters, a 200-character sentence with a few of
// them inside.
void BM_WordFilter(benchmark::State& state) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(u'a', u'z');
  std::uniform_int_distribution<int> length(2, 6);
  CWordParseTable table;
  std::vector<std::u16string> words;
  for (int i = 0; i < 5'000; ++i) {
    std::u16string word;
    const int n = length(random);
    for (int k = 0; k < n; ++k) word += static_cast<char16_t>(letter(random));
    table[n].push_back(word);
    words.push_back(word);
  }
  CWordFilter filter;
  filter.Load(table);
  std::u16string sentence;
  while (sentence.size() < 200) {
    for (int k = 0; k < 7; ++k) sentence += static_cast<char16_t>(letter(random));
    sentence += u' ';
    if (sentence.size() % 5 == 0) sentence += words[sentence.size() % words.size()] + u' ';
  }
  sentence.resize(200);
  for (auto _ : state) {
    std::u16string text = sentence;
    benchmark::DoNotOptimize(filter.Filtering(text));
  }
  state.SetBytesProcessed(state.iterations() * 200 * 2);
}
BENCHMARK(BM_WordFilter);

}  // namespace
