// The offline server's club family on a full database: the club detail and
// ranking, a heart request given to and taken, the club-event ranking and
// a chat poll and post. Each operation that changes the database saves it
// whole before it answers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/storage.h"
#include "tests/net/offline_server/fake_client.h"

namespace {

// Carries no behaviour of its own: it exists so that the routines started in `Run` have a
// component in the world to belong to.
class BenchHost : public platform::Component {};

constexpr int kItems = 2000;

// Builds a server with a filled database under a temp folder and drives its routines to their end.
// Each benchmark makes one before its timing loop, so the set-up stays out of the measured time,
// and iterations share the state that earlier ones left.
class ClubBench {
 public:
  ClubBench() {
    m_root = std::filesystem::temp_directory_path() / "pomelo-club-bench";
    // A run that was cut short leaves its folder behind; without this its saved database could be
    // there when the server starts.
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root / "content");
    std::ofstream(m_root / "content" / "catalog.json") << R"({"entries": []})";
    platform::Storage::SetDataDir(m_root / "data");
    m_runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = m_root / "content"});
    m_host = &m_runtime->GetWorld().AddComponent<BenchHost>(m_runtime->GetWorld().CreateObject("host"));
    m_runtime->Step(1);
    // The clock stands at 10:00 on 1 May 2024 and moves only when a benchmark moves it.
    clock->now = DummyTime{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}} + std::chrono::hours(10);
    server = std::make_unique<CPomeloProtocolWithDummy>(client, clock, std::make_shared<ScriptedRandom>());
    server->Configuration();
    CDummyDB& db = server->DB();
    db.userInfo.Nickname = "Bench";
    db.userInfo.Point(PointKind::GOLD) = 1000000;
    // Item ids run from 100000 to 101999, ballast that makes the database larger.
    for (int i = 0; i < kItems; ++i) db.userInfo.Items.push_back(static_cast<std::uint32_t>(100000 + i));
    server->DummyDB()->Save();
    client->user.AuthID = "bench";
    client->user.Nickname = "Bench";
    Run(server->CreateClub(1, "Bench", "A club", {}));
    Run(server->ShowClubHeartList({}));
  }
  // The server goes while its runtime still stands, and the static database is reset so that it
  // does not carry over into the next benchmark. The folder is removed last, once nothing here
  // uses it.
  ~ClubBench() {
    server.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    m_runtime.reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_root);
  }

  // Steps whole frames until the routine ends, so the measured time includes the frames. A routine
  // that never finishes would loop here for good.
  void Run(platform::Routine routine) {
    const platform::RoutineHandle handle = m_runtime->Routines().Start(*m_host, std::move(routine));
    while (!handle.IsDone()) m_runtime->Step(1);
  }

  std::shared_ptr<FakeOfflineClient> client = std::make_shared<FakeOfflineClient>();
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
  std::unique_ptr<CPomeloProtocolWithDummy> server;

 private:
  std::filesystem::path m_root;
  std::unique_ptr<platform::Runtime> m_runtime;
  // Owned by the runtime's world, so valid only while `m_runtime` lives.
  BenchHost* m_host = nullptr;
};

void BM_ClubDetailAndRank(benchmark::State& state) {
  ClubBench bench;
  for (auto _ : state) {
    bench.Run(bench.server->ShowClubDetail(10000, {}));
    bench.Run(bench.server->ShowClubRank({}));
  }
}
BENCHMARK(BM_ClubDetailAndRank)->Unit(benchmark::kMillisecond);

// The made-up clubs made anew (20 clubs, up to 30 members each) by a leave.
void BM_MadeUpClubsMadeAgain(benchmark::State& state) {
  ClubBench bench;
  // A plain call, not a routine: no frame is stepped in the measured time.
  for (auto _ : state) bench.server->__dummyClub(CPomeloProtocolWithDummy::kMadeUpClubCount);
}
BENCHMARK(BM_MadeUpClubsMadeAgain)->Unit(benchmark::kMillisecond);

// A request, the user's own heart given to it and taken: two saves.
void BM_HeartRequestGivenAndTaken(benchmark::State& state) {
  ClubBench bench;
  for (auto _ : state) {
    // Each round starts five hours after the last and from the same four hearts, whatever the
    // round before left.
    bench.clock->now += std::chrono::hours(5);
    bench.client->points.SetWithoutDirty(PointKind::HEART, 4);
    bench.Run(bench.server->RequestClubHeart({}));
    // "bench" is the `AuthID` set in the constructor, which makes the user the receiver too.
    bench.Run(bench.server->SendClubHeart("bench", {}));
    bench.Run(bench.server->GetClubHeart({}));
  }
}
BENCHMARK(BM_HeartRequestGivenAndTaken)->Unit(benchmark::kMillisecond);

void BM_ClubEventRanking(benchmark::State& state) {
  ClubBench bench;
  for (auto _ : state) bench.Run(bench.server->GetClubEventRankList({}));
}
BENCHMARK(BM_ClubEventRanking)->Unit(benchmark::kMillisecond);

void BM_ChatPollAndPost(benchmark::State& state) {
  ClubBench bench;
  int id = 0;
  for (auto _ : state) {
    bench.Run(bench.server->GetClubChatList(id, {}));
    bench.Run(bench.server->PushClubChat(id + 2, 1, "hello", {}));
    // Ids advance by three a round: poll 0 and post 2, then poll 3 and post 5. The remainder keeps
    // `id` below 1000000, so `id + 2` cannot overflow; 999999 is followed by 2.
    id = (id + 3) % 1000000;
  }
}
BENCHMARK(BM_ChatPollAndPost)->Unit(benchmark::kMillisecond);

}  // namespace
