#pragma once
// An offline server over a data folder and a content folder of its own,
// with a fake client, a fixed clock and a scripted random source. Tests set
// the tables they need, then `Boot()`; `Run` drives one operation to its end
// and answers the number of frames it took.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"
#include "tests/net/offline_server/fake_client.h"
#include "tests/platform/content/content_folder.h"
#include "tests/support/log_recorder.h"

// The routines' host; it also makes a call in a frame's Update, as the
// press of a button calls an operation from inside a frame.
class OfflineHost : public platform::Component {
 public:
  std::function<void()> nextUpdate;
  void Update() override {
    if (nextUpdate) std::exchange(nextUpdate, nullptr)();
  }
};

using Json = nlohmann::json;

inline DummyTime At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
  return DummyTime{std::chrono::sys_days{std::chrono::year{y} / m / d}} + std::chrono::hours(hh) +
         std::chrono::minutes(mm) + std::chrono::seconds(ss);
}

inline std::string Text(DummyTime t) { return platform::ToEnUsStamp(ToUtcStamp(t)); }

// Runs `routine` on `host` to its end; the frames it took (-1 when it never
// ended). Each frame ends once the saves it queued are on the device, so an
// answer that waits for its save comes one frame later, as it does when the
// device keeps up with the frame rate.
inline int RunOffline(platform::Runtime& runtime, platform::Component& host, platform::Routine routine,
                      int maxFrames) {
  const platform::RoutineHandle handle = runtime.Routines().Start(host, std::move(routine));
  for (int frame = 0; frame <= maxFrames; ++frame) {
    if (handle.IsDone()) return frame;
    runtime.Step(1);
    platform::SaveQueue::Shared().Drain();
  }
  return -1;
}

class OfflineServerTest : public ::testing::Test {
 protected:
  OfflineServerTest() {
    platform::Storage::SetDataDir(folder.Root() / "data");
    // 2024-05-01 is a Wednesday.
    clock->now = At(2024, 5, 1, 10, 0, 0);
    tables["attendance"] = DefaultAttendance();
    tables["season"] = Json{{"m_seasonPassTable", Json::array()}};
    tables["favor"] = Json{{"RotationTBL", Json::array({Json{{"m_kind", 2}, {"m_stageID", 501}}})}};
    tables["exchange"] = Json::object();
    tables["everyday"] = Json::object();
    tables["cashback"] = Json{{"m_startDate", "5/1/2024 12:00:00 AM"}, {"m_endDate", "6/1/2024 12:00:00 AM"}};
    tables["roulette"] = Json{{"m_startDate", "5/1/2024 12:00:00 AM"}, {"m_endDate", "6/1/2024 12:00:00 AM"}};
  }
  ~OfflineServerTest() override {
    platform::SaveQueue::Shared().Drain();
    server.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    runtime.reset();
    platform::Storage::ClearDataDirOverride();
  }

  // Seven days of 100, 200, ... 700 gold.
  static Json DefaultAttendance() {
    Json basic = Json::array();
    for (int i = 1; i <= 7; ++i) basic.push_back(Json{{"m_point", {{"Kind", 0}, {"Count", 100 * i}}}});
    return Json{{"m_basicTable", basic}};
  }

  // Writes the tables, starts the runtime and makes the server (not yet
  // configured).
  void Boot() {
    const std::map<std::string, const char*> addresses{
        {"attendance", offline_tables::kAttendanceTable},  {"season", offline_tables::kSeasonPassTable},
        {"favor", offline_tables::kFavorMissionTable},     {"exchange", offline_tables::kExchangeEventTable},
        {"everyday", offline_tables::kEverydayEventTable}, {"cashback", offline_tables::kCashbackTable},
        {"roulette", offline_tables::kRouletteEventTable}, {"basic", offline_tables::kBasicMatchTable},
        {"regular", offline_tables::kRegularDataTable},   {"witch", offline_tables::kTownMiniGameWitchTable}};
    for (const auto& [name, address] : addresses) {
      if (tables.contains(name)) folder.Add(address, "Table", "tables/" + name + ".json", tables[name].dump());
    }
    folder.Save();
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = folder.Content()});
    host = &runtime->GetWorld().AddComponent<OfflineHost>(runtime->GetWorld().CreateObject("host"));
    runtime->Step(1);
    server = std::make_unique<CPomeloProtocolWithDummy>(client, clock, random);
  }

  void BootAndConfigure() {
    Boot();
    server->Configuration();
  }

  // Runs the routine to its end; the frames it took (-1 when it never ended).
  int Run(platform::Routine routine, int maxFrames = 50) { return RunOffline(*runtime, *host, std::move(routine), maxFrames); }

  // A new database with a created account, and the login made.
  void CreateAccount(const std::string& nickname = "Mina") {
    PomeloREQError result = PomeloREQError::Unknown;
    ASSERT_GE(Run(server->CreateUser(nickname, [&](PomeloREQError e) { result = e; })), 1);
    ASSERT_EQ(result, PomeloREQError::NONE);
  }

  // Closes the server and opens a new one over the same files, as a new
  // launch does.
  void Relaunch() {
    platform::SaveQueue::Shared().Drain();  // a new launch follows a quit, which drains
    server.reset();
    server = std::make_unique<CPomeloProtocolWithDummy>(client, clock, random);
    server->Configuration();
  }

  CDummyDB& DB() { return server->DB(); }
  Json FileJson() const {
    platform::SaveQueue::Shared().Drain();
    std::ifstream in(folder.Root() / "data" / "DummyDB");
    return Json::parse(in);
  }
  std::filesystem::path DataFile(const std::string& name) const {
    platform::SaveQueue::Shared().Drain();  // the files as the queued saves leave them
    return folder.Root() / "data" / name;
  }

  LogRecorder log;
  ContentFolder folder{"offline"};
  std::map<std::string, Json> tables;
  std::shared_ptr<FakeOfflineClient> client = std::make_shared<FakeOfflineClient>();
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
  std::unique_ptr<platform::Runtime> runtime;
  OfflineHost* host = nullptr;
  std::unique_ptr<CPomeloProtocolWithDummy> server;
};
