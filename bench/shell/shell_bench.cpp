// The game root's configuration pass over the shipped tables, and a round
// trip of the progress save file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/foundation/save_game.h"
#include "game/shell/item_tables.h"
#include "game/shell/mission_table.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/shared_data.h"
#include "game/shell/shop_table.h"
#include "game/shell/table_reader.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(POMELO_SOURCE_DIR) / "content";

std::string ReadTable(const char* file) {
  std::ifstream in(kContent / "tables" / file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path BenchDataDir() {
  const auto dir = std::filesystem::temp_directory_path() / ("pomelo_bench_shell_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Saves are written by the storage layer's writer thread: the folder goes
// only once everything handed to it is on the device, or the writer would
// be writing into a folder being removed.
void RemoveBenchDataDir(const std::filesystem::path& dir) {
  platform::SaveQueue::Shared().Drain();
  std::filesystem::remove_all(dir);
  platform::Storage::ClearDataDirOverride();
}

// What the configuration's load callbacks do once the text has arrived:
// parse the eight preloaded tables and build every dictionary.
void BM_ParseAndConvertPreloadTables(benchmark::State& state) {
  const std::string words = ReadTable("preload/word_filter.json");
  const std::string items = ReadTable("preload/item_table.json");
  const std::string boosters = ReadTable("preload/booster_table.json");
  const std::string shop = ReadTable("preload/shop_table.json");
  const std::string shared = ReadTable("preload/shared_data.json");
  const std::string craft = ReadTable("preload/craft_table.json");
  const std::string missions = ReadTable("preload/mission_table.json");
  const std::string book = ReadTable("preload/collection_book.json");
  std::size_t bytes = 0;
  for (const std::string* t : {&words, &items, &boosters, &shop, &shared, &craft, &missions, &book}) bytes += t->size();

  for (auto _ : state) {
    CWordFilter filter;
    filter.Load(ParseTable<WordFilterData>(words, nullptr)->ToDictionary());
    const auto itemTable = ParseTable<PersistentItemData>(items, nullptr);
    benchmark::DoNotOptimize(itemTable->ItemsToDic());
    benchmark::DoNotOptimize(itemTable->PlayerItemsToDic());
    benchmark::DoNotOptimize(itemTable->PassiveItemsToDic());
    benchmark::DoNotOptimize(itemTable->FurnitureToDic());
    benchmark::DoNotOptimize(itemTable->AssistantSkinToDic());
    const auto boosterTable = ParseTable<PersistentBoosterData>(boosters, nullptr);
    benchmark::DoNotOptimize(boosterTable->PassiveTblToDic());
    benchmark::DoNotOptimize(boosterTable->ActiveTblToDic());
    const auto shopTable = ParseTable<PersistentShopData>(shop, nullptr);
    benchmark::DoNotOptimize(shopTable->BoosterShopGoodsToDic());
    benchmark::DoNotOptimize(shopTable->FurnitureShopGoodsToDic());
    benchmark::DoNotOptimize(shopTable->ItemPriceToDic());
    benchmark::DoNotOptimize(ParseTable<PomeloSharedData>(shared, nullptr));
    const auto craftTable = ParseTable<PersistentCraftData>(craft, nullptr);
    benchmark::DoNotOptimize(craftTable->CraftsBySlotUID());
    benchmark::DoNotOptimize(craftTable->SlotsToDic());
    benchmark::DoNotOptimize(craftTable->SlotRewardsToDic());
    const auto missionTable = ParseTable<PersistentMissionData>(missions, nullptr);
    benchmark::DoNotOptimize(missionTable->DailysToDic());
    benchmark::DoNotOptimize(missionTable->WeeksToDic());
    benchmark::DoNotOptimize(missionTable->EventDailysToDic());
    benchmark::DoNotOptimize(missionTable->AchievementsToDic());
    benchmark::DoNotOptimize(missionTable->RewardsToDic());
    const auto bookTable = ParseTable<PersistentCollectionBookData>(book, nullptr);
    benchmark::DoNotOptimize(bookTable->CharsToDic());
    benchmark::DoNotOptimize(bookTable->FurnituresToDic());
    benchmark::DoNotOptimize(bookTable->SetItemToDic());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseAndConvertPreloadTables);

// The whole pass in a runtime: from asking for it to the last table's
// dictionaries, loads through the content service included. The runtime and
// the framework's set-up are made outside the timing.
void BM_ConfigurationPass(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  const std::filesystem::path dataDir = BenchDataDir();
  platform::Storage::SetDataDir(dataDir);
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::RuntimeOptions options;
    options.contentDir = kContent;
    auto runtime = std::make_unique<platform::Runtime>(options);
    RegisterFrameworkTypes();
    RegisterShellTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    platform::World& world = runtime->GetWorld();
    platform::GameObject& o = world.CreateInactiveObject("Framework");
    world.AddComponent<OpalFramework>(o);
    world.AddComponent<PomeloGame>(o);
    o.SetActive(true);
    runtime->Step(2);
    state.ResumeTiming();

    const IOpalAsyncPtr pass = OpalFrameworkCore::FW()->ApplyConfigurationAsync();
    while (!pass->IsDone() || !PomeloGame::CollectionBookItemByItemUID().has_value() ||
           PomeloGame::SharedData() == nullptr) {
      runtime->Step(1);
      ++frames;
    }

    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  RemoveBenchDataDir(dataDir);
  platform::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ConfigurationPass)->Unit(benchmark::kMicrosecond);

// A progress record with every list filled.
void FillProgress(SaveGameData& data) {
  data.version = SaveGameData::VERSION;
  data.AvilableTutorial = SaveGameData::AllTutorialsToShow();
  data.craftBookmarks = std::vector<std::uint32_t>(50, 7);
  data.CashPackageRedDots = std::vector<std::uint32_t>(20, 1001);
  data.TownBgmName = "BGM_Town2";
}

// A progress file with every list filled, written (atomically, flushed) and
// read back.
void BM_ProgressSaveRoundTrip(benchmark::State& state) {
  const std::filesystem::path dataDir = BenchDataDir();
  platform::Storage::SetDataDir(dataDir);
  CSaveGame<SaveGameData> file("bench_progress");
  FillProgress(file.Data);
  CSaveGame<SaveGameData> reader("bench_progress");
  for (auto _ : state) {
    file.Save();
    reader.Load();
    benchmark::DoNotOptimize(reader.Data.craftBookmarks->size());
  }
  state.SetItemsProcessed(state.iterations());
  RemoveBenchDataDir(dataDir);
}
BENCHMARK(BM_ProgressSaveRoundTrip)->Unit(benchmark::kMicrosecond);

// One progress save as the game makes it: the time is the main thread's
// own (the record's text, handed to the storage layer's writer);
// `durable_ms` is the wall time until the writer has it on the device
// (written and flushed, file and folder), `frames` the same in frames of
// 1/60 s, counted as the game's frames would see it.
void BM_ProgressSaveDurable(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::filesystem::path dataDir = BenchDataDir();
  platform::Storage::SetDataDir(dataDir);
  CSaveGame<SaveGameData> file("bench_progress");
  FillProgress(file.Data);
  platform::SaveQueue& queue = platform::SaveQueue::Shared();
  double durableSeconds = 0.0;
  double frames = 0.0;
  double worstFrames = 0.0;
  for (auto _ : state) {
    const Clock::time_point asked = Clock::now();
    file.Save();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - asked).count());
    const platform::SaveQueue::Ticket ticket = queue.LastTicket();
    int n = 0;
    while (!queue.IsDurable(ticket)) {
      std::this_thread::sleep_until(asked + (n + 1) * std::chrono::microseconds(16667));
      ++n;
    }
    durableSeconds += std::chrono::duration<double>(Clock::now() - asked).count();
    frames += n;
    worstFrames = std::max(worstFrames, static_cast<double>(n));
  }
  const double runs = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["durable_ms"] = 1000.0 * durableSeconds / runs;
  state.counters["frames"] = frames / runs;
  state.counters["worst_frames"] = worstFrames;
  RemoveBenchDataDir(dataDir);
}
BENCHMARK(BM_ProgressSaveDurable)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
