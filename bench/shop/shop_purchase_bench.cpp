// A purchase round trip on the offline server, through the protocol
// contract as the game makes it: the local store's purchase answered in
// the next frame, then its receipt handed to the server's ruby purchase;
// and the buy-limit resync, which checks and saves the database.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/core/log.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "platform/services/game_service_store.h"
#include "platform/storage/storage.h"
#include "tests/net/offline_server/fake_client.h"

namespace {

// Carries no state or behaviour: it is the component that Run names as the owner of each routine
// it starts.
class BenchHost : public platform::Component {};

class ShopBench {
 public:
  // The folders and the data directory come before the runtime, which is given its content folder
  // at construction. The server comes after the clock is set, and its tables are filled before the
  // database is saved.
  ShopBench() {
    // Quiet: the benchmark's loop is not to be timed with console output.
    platform::Log::SetConsoleEnabled(false);
    // The folder name is the same on every run, so whatever an earlier run left behind is removed
    // before anything is written.
    m_root = std::filesystem::temp_directory_path() / "pomelo-shop-bench";
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root / "content");
    // The stream is a temporary, so the catalog is flushed and closed at the end of this
    // statement, before the runtime is made over the folder.
    std::ofstream(m_root / "content" / "catalog.json") << R"({"entries": []})";
    platform::Storage::SetDataDir(m_root / "data");
    m_runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = m_root / "content"});
    m_host = &m_runtime->GetWorld().AddComponent<BenchHost>(m_runtime->GetWorld().CreateObject("host"));
    m_runtime->Step(1);
    // Ten o'clock on 1 May 2024. The server receives this same clock object, not a copy of its
    // time.
    m_clock->now = DummyTime{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}} + std::chrono::hours(10);
    server = std::make_unique<CPomeloProtocolWithDummy>(client, m_clock, std::make_shared<ScriptedRandom>());
    server->Configuration();
    // The values run from 0 to 99, which keeps them clear of UID 200, the goods bought in the
    // purchase benchmark.
    for (int i = 0; i < 100; ++i) server->DB().userStoreInfo.AddBuyLimit(static_cast<std::uint32_t>(i));
    client->shop.emplace();
    // UID 200 is the one passed to PurchaseRuby; the two have to change together.
    client->shop->RubyShopGoodsTbl = {PersistentRubyShopGoods{.UID = 200, .Price = 1200, .RewardRuby = 100}};
    server->DummyDB()->Save();
    platform::GameServiceStore::Reset();
    // The product id has to match the one given to RequestPurchase.
    platform::GameServiceStore::SetProducts({{"pomelo.ruby.100", true, "$0.99"}});
  }
  // Teardown runs against the order of construction: the server, the static database pointer, the
  // runtime, and the folder only after the runtime is gone.
  ~ShopBench() {
    platform::GameServiceStore::Reset();
    server.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    m_runtime.reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_root);
    platform::Log::SetConsoleEnabled(true);
  }

  // The handle is tested before each frame, so a routine already finished when started costs no
  // step. There is no frame limit: the routine must end by itself.
  void Run(platform::Routine routine) {
    const platform::RoutineHandle handle = m_runtime->Routines().Start(*m_host, std::move(routine));
    while (!handle.IsDone()) m_runtime->Step(1);
  }
  void StepUntil(const std::function<bool()>& done) {
    while (!done()) m_runtime->Step(1);
  }

  std::shared_ptr<FakeOfflineClient> client = std::make_shared<FakeOfflineClient>();
  std::unique_ptr<CPomeloProtocolWithDummy> server;

 private:
  std::filesystem::path m_root;
  std::shared_ptr<FixedClock> m_clock = std::make_shared<FixedClock>();
  std::unique_ptr<platform::Runtime> m_runtime;
  // Not owned: the component lives in the runtime's world and goes with it.
  BenchHost* m_host = nullptr;
};

void BM_StorePurchaseRoundTrip(benchmark::State& state) {
  ShopBench bench;
  IPomeloProtocol& protocol = *bench.server;
  for (auto _ : state) {
    std::optional<platform::GameServicePurchasableReceipt> bought;
    // The callback writes to a local by reference, which holds because StepUntil keeps this scope
    // alive until the receipt is in. A reply with a null receipt leaves the local empty.
    platform::GameServiceStore::RequestPurchase(
        "pomelo.ruby.100", [&](const platform::GameServiceError*, const platform::GameServicePurchasableReceipt* r) {
          if (r != nullptr) bought = *r;
        });
    bench.StepUntil([&] { return bought.has_value(); });
    const ServerPurchasableReceipt receipt{bought->userId, bought->paymentSeq, bought->purchaseToken, bought->productId};
    std::optional<PomeloREQError> result;
    bench.Run(protocol.PurchaseRuby(200, receipt, [&](std::string, PomeloREQError e) { result = e; }));
    // Consumed only after the server's routine has ended, so each pass goes buy, grant, consume,
    // and all three are timed.
    platform::GameServiceStore::Consume(bought->paymentSeq);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_StorePurchaseRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_StoreInfoSync(benchmark::State& state) {
  ShopBench bench;
  IPomeloProtocol& protocol = *bench.server;
  for (auto _ : state) {
    std::optional<PomeloREQError> result;
    bench.Run(protocol.SyncStoreInfo([&](PomeloREQError e) { result = e; }));
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_StoreInfoSync)->Unit(benchmark::kMicrosecond);

}  // namespace
