// The offline server on a full database: a login, a day change, a stage's
// start and clear, a favour mission's, each purchase, pass, witch-world,
// mail, craft and town-ad operation, and the load and save of the whole
// file (every changing operation saves it atomically before it answers).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/core/log.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"
#include "tests/net/offline_server/fake_client.h"

namespace {

using Json = nlohmann::json;

// The routines' host; it also makes a call in a frame's Update, as the
// press of a button calls an operation from inside a frame.
class BenchHost : public platform::Component {
 public:
  std::function<void()> nextUpdate;
  void Update() override {
    if (nextUpdate) std::exchange(nextUpdate, nullptr)();
  }
};

constexpr int kItems = 2000;
constexpr int kMissions = 60;
constexpr int kEvents = 10;

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

Json Tables(const std::filesystem::path& content) {
  Json attendance{
      {"m_basicTable", Json::array()}, {"m_eventTable", Json::array()}, {"m_eventScheduleTable", Json::array()}};
  for (int d = 1; d <= 7; ++d) attendance["m_basicTable"].push_back(Json{{"m_point", {{"Kind", 0}, {"Count", 100}}}});
  for (int e = 1; e <= kEvents; ++e) {
    attendance["m_eventScheduleTable"].push_back(
        Json{{"m_uid", e}, {"m_start", "1/1/2024 12:00:00 AM"}, {"m_end", "1/1/2030 12:00:00 AM"}});
    for (int d = 1; d <= 7; ++d) attendance["m_eventTable"].push_back(Json{{"m_uid", e}, {"m_day", d}});
  }
  const Json window{{"m_startDate", "1/1/2024 12:00:00 AM"}, {"m_endDate", "1/1/2030 12:00:00 AM"}};
  const std::vector<std::pair<const char*, Json>> tables{
      {offline_tables::kAttendanceTable, attendance},
      {offline_tables::kSeasonPassTable,
       Json{{"m_seasonPassRewardTable",
             Json::array({Json{{"m_uid", 7}, {"m_score", 1000000000}, {"m_basicPoint", {{"Kind", 0}, {"Count", 1}}}}})}}},
      {offline_tables::kTownMiniGameWitchTable,
       Json{{"m_data", Json::array({Json{{"m_weight", 1}, {"m_reward", {{"Kind", 0}, {"Count", 5}}}}})}}},
      {offline_tables::kFavorMissionTable,
       Json{{"RotationTBL", Json::array({Json{{"m_kind", 2}, {"m_stageID", 501}}})},
            {"RewardTBL", Json::array({Json{{"m_kind", 2}, {"m_clays", {1, 1, 1}}, {"m_total", 3}}})},
            {"StageRewardTBL", Json::array({Json{{"m_stageUID", 501},
                                                 {"m_reward", Json::array({Json{{"m_score", 0}, {"m_min", 2}, {"m_max", 4}}})}}})}}},
      {offline_tables::kBasicMatchTable, Json{{"m_table", Json::array({Json::object(), Json::object()})}}},
      {offline_tables::kRegularDataTable,
       Json{{"m_data", Json::array({Json{{"m_Star2", 3}, {"m_Star3", 6}}, Json{{"m_Star2", 3}, {"m_Star3", 6}}})}}},
      {offline_tables::kExchangeEventTable, Json::object()},
      {offline_tables::kEverydayEventTable, Json::object()},
      {offline_tables::kCashbackTable, window},
      {offline_tables::kRouletteEventTable, window}};
  Json entries = Json::array();
  int n = 0;
  for (const auto& [address, table] : tables) {
    const std::string file = "tables/t" + std::to_string(n++) + ".json";
    WriteFile(content / file, table.dump());
    entries.push_back(Json{{"address", address}, {"type", "Table"}, {"file", file}});
  }
  return Json{{"entries", entries}};
}

// A database with far more in it than a player gathers.
void Fill(CDummyDB& db, FakeOfflineClient& client) {
  db.userInfo.Nickname = "Bench";
  for (int i = 0; i < kItems; ++i) db.userInfo.Items.push_back(static_cast<std::uint32_t>(100000 + i));
  auto& missions = db.userPomeloMissionInfo;
  missions.m_dailys.emplace(kMissions);
  missions.m_weeks.emplace(kMissions);
  missions.m_eventDailys.emplace(kMissions);
  missions.m_achievements.emplace(kMissions);
  missions.m_achievementConds.emplace(kMissions);
  for (int i = 0; i < 100; ++i) db.userStoreInfo.AddBuyLimit(static_cast<std::uint32_t>(i));
  for (int i = 0; i < 30; ++i) db.userClubInfo.Member.push_back(CDummyUserClubMembar_DB{"id", "name"});
  db.userClubInfo.ClubID = 10000;
  client.shop.emplace();
  client.shop->GoldShopGoodsTbl = {PersistentGoldShopGoods{.UID = 10, .Price = 1, .RewardGold = 100}};
  client.shop->RubyShopGoodsTbl = {PersistentRubyShopGoods{.UID = 20, .Price = 10, .RewardRuby = 1}};
  client.shop->BoosterShopGoodsTbl = {
      PersistentBoosterShopGoods{.UID = 30, .Kind = PointKind::BOOSTER_SWAP, .Price = 1, .RewardCount = 1}};
  client.craftSlots.emplace();
  (*client.craftSlots)[5] = PersistentCraftSlot{5, CraftType::Point, 0, 50, {{PointKind::CLAY_1, 1}}};
  client.craftRewards.emplace();
  (*client.craftRewards)[50] = PersistentCraftSlotReward{50, {}, {}, {{PointKind::CLAY_1, 1}}};
  client.mails[1] = CMailInfo{.m_mailID = 1, .m_freeRuby = 5};
  db.userSeasonPassInfo.m_uid = 7;
  db.userSeasonPassInfo.m_isPaidPass = true;
  db.userSeasonPassInfo.m_endStamp = DummyTime{std::chrono::sys_days{std::chrono::year{2030} / 1 / 1}};
  db.userInfo.RubyPoint = 1000000000;
  db.userInfo.Point(PointKind::GOLD) = 1000000000;
  client.missionDaily = MissionDic<PersistentMissionDaily>{};
  for (int i = 0; i < kMissions; ++i) {
    PersistentMissionDaily row;
    row.UID = static_cast<std::uint32_t>(i + 1);
    row.Level = 1;
    row.Condition = i % 36;
    (*client.missionDaily)[row.UID][1] = row;
  }
}

class OfflineBench {
 public:
  OfflineBench() {
    platform::Log::SetConsoleEnabled(false);  // refusals log a line each
    m_root = std::filesystem::temp_directory_path() / "pomelo-offline-bench";
    std::filesystem::remove_all(m_root);
    platform::Storage::SetDataDir(m_root / "data");
    WriteFile(m_root / "content" / "catalog.json", Tables(m_root / "content").dump());
    // Paced as a window paces its frames: the frames never wait for the disk.
    m_runtime = std::make_unique<platform::Runtime>(
        platform::RuntimeOptions{.contentDir = m_root / "content", .settleWrites = false});
    m_host = &m_runtime->GetWorld().AddComponent<BenchHost>(m_runtime->GetWorld().CreateObject("host"));
    m_runtime->Step(1);
    m_clock->now = DummyTime{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}} + std::chrono::hours(10);
    server = std::make_unique<CPomeloProtocolWithDummy>(client, m_clock, std::make_shared<ScriptedRandom>());
    server->Configuration();
    Fill(server->DB(), *client);
    server->DummyDB()->Save();
  }
  ~OfflineBench() {
    server.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    m_runtime.reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_root);
  }

  void Run(platform::Routine routine) {
    const platform::RoutineHandle handle = m_runtime->Routines().Start(*m_host, std::move(routine));
    while (!handle.IsDone()) m_runtime->Step(1);
  }
  // Starts the operation `make` gives from the next frame's Update.
  void CallInNextFrame(std::function<platform::Routine()> make) {
    m_host->nextUpdate = [this, make = std::move(make)] { m_runtime->Routines().Start(*m_host, make()); };
  }
  void Step() { m_runtime->Step(1); }

  std::shared_ptr<FakeOfflineClient> client = std::make_shared<FakeOfflineClient>();
  std::unique_ptr<CPomeloProtocolWithDummy> server;

 private:
  std::filesystem::path m_root;
  std::shared_ptr<FixedClock> m_clock = std::make_shared<FixedClock>();
  std::unique_ptr<platform::Runtime> m_runtime;
  BenchHost* m_host = nullptr;
};

void BM_Login(benchmark::State& state) {
  OfflineBench bench;
  bench.Run(bench.server->_procChangedDate({}));  // the day is not due during the loop
  for (auto _ : state) bench.Run(bench.server->Login({}));
}
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond);

void BM_DayChange(benchmark::State& state) {
  OfflineBench bench;
  for (auto _ : state) bench.Run(bench.server->_procChangedDate({}));
}
BENCHMARK(BM_DayChange)->Unit(benchmark::kMillisecond);

// A regular stage's start and clear: hearts, boosters, the stage economy
// and two table loads, each saving the whole database.
void BM_StartAndClearStage(benchmark::State& state) {
  OfflineBench bench;
  bench.Run(bench.server->_procChangedDate({}));
  CMatchPlayData play;
  play.RemainLimit = 5;
  for (auto _ : state) {
    bench.Run(bench.server->StartMatch({PointKind::BOOSTER_AIRPLANE}, 0, false, {}));
    bench.Run(bench.server->ClearMatchRegular(0, 0, "5/1/2024 10:00:00 AM", 10, play, {}));
  }
}
BENCHMARK(BM_StartAndClearStage)->Unit(benchmark::kMillisecond);

// A favour mission's start and a top-score clear, which ranks the score
// against the 105 made-up rankers.
void BM_FavorMissionStartAndClear(benchmark::State& state) {
  OfflineBench bench;
  bench.Run(bench.server->_procChangedDate({}));
  CMatchPlayData play;
  int score = 1000;
  for (auto _ : state) {
    bench.server->DB().userInfo.Point(PointKind::FAVOR_MISSION) = 3;
    bench.Run(bench.server->StartMatch_FM(NPCKind::TIRSA, {}));
    play.m_score = score += 10;
    bench.Run(bench.server->ClearMatchTimeScore_FM(NPCKind::TIRSA, play, 0, {}));
  }
}
BENCHMARK(BM_FavorMissionStartAndClear)->Unit(benchmark::kMillisecond);

// One operation of the purchase, pass and town families, run again and
// again on the full database; the balances it spends are topped up.
using Operation = platform::Routine (*)(CPomeloProtocolWithDummy&);

void BM_Operation(benchmark::State& state, Operation operation) {
  OfflineBench bench;
  bench.Run(bench.server->_procChangedDate({}));
  CDummyDB& db = bench.server->DB();
  for (auto _ : state) {
    db.userInfo.RemainWitchCount = 10;
    db.userADInfo.m_townViewCount = 10;
    db.userWitchInfo.m_refresh = 0;
    db.userInfo.Point(PointKind::CLAY_1) = 10;
    db.userCraftInfo.SlotUID = 0;
    db.userSeasonPassInfo.m_basicScore = -1;
    db.userSeasonPassInfo.m_paidScore = -1;
    db.userSeasonPassInfo.m_score = 1000000000;
    bench.Run(operation(*bench.server));
  }
}
BENCHMARK_CAPTURE(BM_Operation, PurchaseGold, [](CPomeloProtocolWithDummy& s) { return s.PurchaseGold(10, {}); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, PurchaseRuby, [](CPomeloProtocolWithDummy& s) { return s.PurchaseRuby(20, {}, {}); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, PurchaseBooster, [](CPomeloProtocolWithDummy& s) { return s.PurchaseBooster(30, {}); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, PurchaseHeart, [](CPomeloProtocolWithDummy& s) { return s.PurchaseHeart({}); })
    ->Unit(benchmark::kMicrosecond);
// From a score of 0 to the next tier: the table's load, the ruby payment and the save.
BENCHMARK_CAPTURE(BM_Operation, PurchaseSeasonPassScore,
                  [](CPomeloProtocolWithDummy& s) {
                    s.DB().userSeasonPassInfo.m_score = 0;
                    return s.PurchaseSeasonPassScore({});
                  })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, TakeSeasonPassReward,
                  [](CPomeloProtocolWithDummy& s) {
                    return s.TakeSeasonPassReward(std::vector<int>{1000000000}, std::vector<int>{1000000000}, {});
                  })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, TouchTownWitch, [](CPomeloProtocolWithDummy& s) { return s.TouchTownWitch(1, {}); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, GetWitchWorldInfo, [](CPomeloProtocolWithDummy& s) { return s.GetWitchWorldInfo({}); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, RefreshWitchWorldShop,
                  [](CPomeloProtocolWithDummy& s) { return s.RefreshWitchWorldShop({}); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, TakeMailReward, [](CPomeloProtocolWithDummy& s) { return s.TakeMailReward({1}, {}); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, StartCraft, [](CPomeloProtocolWithDummy& s) { return s.StartCraft(5, {}); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, TakeTownADView, [](CPomeloProtocolWithDummy& s) { return s.TakeTownADView({}); })
    ->Unit(benchmark::kMicrosecond);

// A purchase at the game's pace, one frame every 1/60 s, called from a
// frame's Update as a button's press calls it, with the save written and
// flushed to the device by the storage layer's writer while the frames go
// on. The time is the main thread's own over the frames from the call to
// the answer (what the operation costs the frames); `frames` and
// `worst_frames` count the frames from the call's to the answer's,
// `answer_ms` is the wall time from the call to the answer, the device
// flush included, and `sync_ms` the time from the end of the call's frame
// (where the operation acts and queues its save) to the save being on the
// device, looked at every 0.2 ms between frames. The answer goes out on
// the first frame after the sync: the next one whenever the sync takes
// less than a frame. `worst_sync_ms` is the slowest of the purchases'
// syncs. Beside them the disk's own sync time is sampled after each
// answer, between frames (`disk_sync_ms`, `disk_sync_worst_ms`): a
// one-byte file replaced atomically and flushed with its folder to the
// device, as a save is, without the database's text; `slow_disk_syncs`
// counts the samples over a frame.
void BM_DurablePurchaseAt60Fps(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::microseconds(16667);
  OfflineBench bench;
  double frames = 0.0;
  double worst = 0.0;
  double answerSeconds = 0.0;
  double syncSeconds = 0.0;
  double worstSyncSeconds = 0.0;
  double diskSeconds = 0.0;
  double worstDiskSeconds = 0.0;
  int slowDiskSyncs = 0;
  const std::filesystem::path probe = platform::Storage::DataDir() / "sync_probe" / "probe.txt";
  std::filesystem::create_directories(probe.parent_path());
  platform::SaveQueue& queue = platform::SaveQueue::Shared();
  for (auto _ : state) {
    const platform::SaveQueue::Ticket before = queue.LastTicket();
    std::int64_t calledIn = -1;
    std::int64_t answeredIn = -1;
    Clock::time_point calledAt;
    Clock::time_point answeredAt;
    bench.CallInNextFrame([&] {
      calledIn = platform::Time::FrameCount();
      calledAt = Clock::now();
      return bench.server->PurchaseGold(10, [&](PomeloREQError) {
        answeredIn = platform::Time::FrameCount();
        answeredAt = Clock::now();
      });
    });
    double mainSeconds = 0.0;
    Clock::time_point frameStart = Clock::now();
    platform::SaveQueue::Ticket ticket = 0;
    Clock::time_point queuedAt;
    bool synced = false;
    while (answeredIn < 0) {
      const Clock::time_point begin = Clock::now();
      bench.Step();
      const Clock::time_point end = Clock::now();
      mainSeconds += std::chrono::duration<double>(end - begin).count();
      if (ticket == 0 && queue.LastTicket() != before) {
        ticket = queue.LastTicket();
        queuedAt = end;
      }
      frameStart += kFrame;
      while (answeredIn < 0 && Clock::now() < frameStart) {
        if (ticket != 0 && !synced && queue.IsDurable(ticket)) {
          synced = true;
          const double sync = std::chrono::duration<double>(Clock::now() - queuedAt).count();
          syncSeconds += sync;
          worstSyncSeconds = std::max(worstSyncSeconds, sync);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    if (!synced) {
      const double sync = std::chrono::duration<double>(answeredAt - queuedAt).count();
      syncSeconds += sync;
      worstSyncSeconds = std::max(worstSyncSeconds, sync);
    }
    state.SetIterationTime(mainSeconds);
    const double n = static_cast<double>(answeredIn - calledIn);
    frames += n;
    worst = std::max(worst, n);
    answerSeconds += std::chrono::duration<double>(answeredAt - calledAt).count();
    const Clock::time_point probeStart = Clock::now();
    platform::Storage::WriteAtomic(probe, "x", platform::Storage::Flush::Device);
    const double disk = std::chrono::duration<double>(Clock::now() - probeStart).count();
    diskSeconds += disk;
    worstDiskSeconds = std::max(worstDiskSeconds, disk);
    slowDiskSyncs += disk > std::chrono::duration<double>(kFrame).count() ? 1 : 0;
    // The frame after the answer starts a new one, as the game's next does.
    std::this_thread::sleep_until(frameStart);
  }
  const double runs = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["frames"] = frames / runs;
  state.counters["worst_frames"] = worst;
  state.counters["answer_ms"] = 1000.0 * answerSeconds / runs;
  state.counters["sync_ms"] = 1000.0 * syncSeconds / runs;
  state.counters["worst_sync_ms"] = 1000.0 * worstSyncSeconds;
  state.counters["disk_sync_ms"] = 1000.0 * diskSeconds / runs;
  state.counters["disk_sync_worst_ms"] = 1000.0 * worstDiskSeconds;
  state.counters["slow_disk_syncs"] = slowDiskSyncs;
}
BENCHMARK(BM_DurablePurchaseAt60Fps)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_LoadDatabase(benchmark::State& state) {
  OfflineBench bench;
  for (auto _ : state) bench.server->DummyDB()->Load();
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

void BM_SaveDatabase(benchmark::State& state) {
  OfflineBench bench;
  for (auto _ : state) bench.server->DummyDB()->Save();
  platform::SaveQueue::Shared().Drain();  // the last text is on the device
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(bench.server->DummyDB()->SaveFilePath()));
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

// Where a save's time goes: the records into a JSON value, the value into
// text, and the atomic replacement of the file.
void BM_SaveStepToJson(benchmark::State& state) {
  OfflineBench bench;
  for (auto _ : state) {
    const Json object = bench.server->DB();
    benchmark::DoNotOptimize(object);
  }
}
BENCHMARK(BM_SaveStepToJson)->Unit(benchmark::kMillisecond);

void BM_SaveStepDump(benchmark::State& state) {
  OfflineBench bench;
  const Json object = bench.server->DB();
  for (auto _ : state) benchmark::DoNotOptimize(object.dump(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SaveStepDump)->Arg(4)->Arg(-1)->Unit(benchmark::kMillisecond);

void BM_SaveStepText(benchmark::State& state) {
  OfflineBench bench;
  for (auto _ : state) benchmark::DoNotOptimize(DummyDBText(bench.server->DB()));
}
BENCHMARK(BM_SaveStepText)->Unit(benchmark::kMillisecond);

void BM_SaveStepCopy(benchmark::State& state) {
  OfflineBench bench;
  for (auto _ : state) {
    CDummyDB copy = bench.server->DB();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_SaveStepCopy)->Unit(benchmark::kMillisecond);

// The atomic replacement of the file, flushed to the device (Arg 1) or
// left to the kernel (Arg 0).
void BM_SaveStepWriteAtomic(benchmark::State& state) {
  OfflineBench bench;
  const std::string bytes = DummyDBText(bench.server->DB());
  const std::filesystem::path file = platform::Storage::DataDir() / "WriteBench";
  const auto flush = state.range(0) != 0 ? platform::Storage::Flush::Device : platform::Storage::Flush::Kernel;
  for (auto _ : state) platform::Storage::WriteAtomic(file, bytes, flush);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveStepWriteAtomic)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
