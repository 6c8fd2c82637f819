// JSON save files in the data folder.
#include "framework/foundation/save_game.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/log_capture.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"
#include "tests/support/writer_gate.h"

namespace {

struct Settings {
  int volume = 5;
  std::string name = "player";
  std::vector<int> scores;
  bool operator==(const Settings&) const = default;
};

void to_json(nlohmann::json& j, const Settings& s) { j = {{"volume", s.volume}, {"name", s.name}, {"scores", s.scores}}; }
void from_json(const nlohmann::json& j, Settings& s) {
  s.volume = j.value("volume", s.volume);
  s.name = j.value("name", s.name);
  s.scores = j.value("scores", s.scores);
}

// The files as the queued saves leave them (the save queue writes them).
std::string ReadText(const std::filesystem::path& file) {
  platform::SaveQueue::Shared().Drain();
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  platform::SaveQueue::Shared().Drain();  // no queued save lands over it
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

class SaveGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    // The data folder sits inside a folder of the test's own, so a name that
    // escapes it ("../x") lands where nothing else on the machine writes.
    m_root = std::filesystem::temp_directory_path() /
             ("pomelo_save_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    m_dir = m_root / "data";
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_dir);
    platform::Storage::SetDataDir(m_dir);
  }
  void TearDown() override {
    platform::SaveQueue::Shared().Drain();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_root);
  }

  std::filesystem::path File(const std::string& name) const { return m_dir / name; }
  std::vector<std::string> Files() const {
    platform::SaveQueue::Shared().Drain();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path m_root;
  std::filesystem::path m_dir;
};

std::string Pretty(const Settings& s) { return nlohmann::json(s).dump(4); }

}  // namespace

TEST_F(SaveGameTest, AMissingFileIsWrittenWithDefaultsBeforePostLoad) {
  CSaveGame<Settings> save("save");
  EXPECT_TRUE(Files().empty());  // constructing touches nothing

  std::vector<std::string> order;
  save.OnPreSaveEvent += [&] { order.push_back("pre-save"); };
  save.OnPostLoadEvent += [&] { order.push_back("post-load " + save.Data.name); };
  LogCapture log;
  save.Load();
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(order, (std::vector<std::string>{"pre-save", "post-load player"}));
  EXPECT_EQ(ReadText(File("save")), Pretty(Settings{}));
  EXPECT_EQ(Files(), std::vector<std::string>{"save"});  // no extension added, no temporary left
}

TEST_F(SaveGameTest, ABrokenFileIsLoggedKeptAndReplaced) {
  const std::pair<std::string, std::string> cases[] = {
      {"{oops", "malformed JSON at byte 2"},
      {"", "malformed JSON at byte 1"},
      {"[1, 2]", "/: expected an object, found array"},
      {"null", "/: expected an object, found null"},
      {"42", "/: expected an object, found number"},
      {R"({"volume": "loud"})", "type must be number, but is string"},
      {std::string(600, '{'), "nested deeper than 512 levels at byte 512"},
  };
  for (const auto& [broken, why] : cases) {
    WriteText(File("user_1"), broken);
    CSaveGame<Settings> save("user_1");
    save.Data.volume = 99;
    int postLoads = 0;
    save.OnPostLoadEvent += [&] { ++postLoads; };
    LogCapture log;
    save.Load();
    EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] CSaveGame`1.Load(): Failed to load data, resetting: " +
                                                   File("user_1").string() + ": " + why})
        << broken;
    EXPECT_EQ(postLoads, 1);
    EXPECT_EQ(save.Data, Settings{});
    EXPECT_EQ(ReadText(File("user_1")), Pretty(Settings{}));
    EXPECT_EQ(ReadText(File("user_1.broken")), broken);
  }
}

TEST_F(SaveGameTest, EveryBrokenFileKeepsItsOwnCopyTheNewestUnderTheUnnumberedName) {
  for (const std::string broken : {"first", "second", "third"}) {
    WriteText(File("user_1"), broken);
    CSaveGame<Settings> save("user_1");
    save.Load();
  }
  EXPECT_EQ(ReadText(File("user_1.broken")), "third");
  EXPECT_EQ(ReadText(File("user_1.broken.1")), "first");
  EXPECT_EQ(ReadText(File("user_1.broken.2")), "second");
  EXPECT_EQ(Files(), (std::vector<std::string>{"user_1", "user_1.broken", "user_1.broken.1", "user_1.broken.2"}));
}

TEST_F(SaveGameTest, ANumberedCopyTakesTheFirstFreeNumber) {
  WriteText(File("db"), "now");
  WriteText(File("db.old"), "before");
  WriteText(File("db.old.1"), "long ago");
  WriteText(File("db.old.3"), "a gap");
  LogCapture log;
  EXPECT_EQ(KeepNumberedCopy(File("db"), ".old"), File("db.old"));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(ReadText(File("db")), "now");
  EXPECT_EQ(ReadText(File("db.old")), "now");
  EXPECT_EQ(ReadText(File("db.old.1")), "long ago");
  EXPECT_EQ(ReadText(File("db.old.2")), "before");
  EXPECT_EQ(ReadText(File("db.old.3")), "a gap");
  // Nothing to copy: nothing is moved and the failure is logged.
  EXPECT_EQ(KeepNumberedCopy(File("missing"), ".old"), std::filesystem::path());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(MoveToNextNumbered(File("absent")));
}

TEST_F(SaveGameTest, AValidFileIsReadAndNotRewritten) {
  const std::string stored = "\xEF\xBB\xBF{\"volume\":2,\"scores\":[3,1]}";  // compact, with a byte-order mark
  WriteText(File("save"), stored);
  CSaveGame<Settings> save("save");
  int preSaves = 0;
  save.OnPreSaveEvent += [&] { ++preSaves; };
  Settings seen;
  save.OnPostLoadEvent += [&] { seen = save.Data; };
  save.Load();
  const Settings expected{2, "player", {3, 1}};
  EXPECT_EQ(save.Data, expected);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(preSaves, 0);
  EXPECT_EQ(ReadText(File("save")), stored);
}

TEST_F(SaveGameTest, SaveThenLoadGivesTheSameRecord) {
  CSaveGame<Settings> writer("a-b.c");
  writer.Data = {7, "\xed\x95\x9c", {1, 2, 3}};
  writer.OnPreSaveEvent += [&] { writer.Data.scores.push_back(4); };  // what pre-save leaves is written
  writer.Save();

  CSaveGame<Settings> reader("a-b.c");
  reader.Load();
  EXPECT_EQ(reader.Data, (Settings{7, "\xed\x95\x9c", {1, 2, 3, 4}}));
}

// A load right after a save reads the saved record although the writer is
// held on an earlier save and the file still holds the older one: the
// load takes the queued text and never waits for the disk.
TEST_F(SaveGameTest, ALoadRightAfterASaveReadsTheQueuedTextWithoutWaitingForTheWriter) {
  WriteText(File("user_1"), Pretty(Settings{.volume = 1}));
  const test_support::WriterGate gate;
  platform::SaveQueue::Shared().Submit(File("earlier"), gate.Maker("{}"));
  gate.WaitUntilEntered();
  CSaveGame<Settings> saved("user_1");
  saved.Data = Settings{.volume = 7, .name = "queued", .scores = {3, 4}};
  saved.Save();
  CSaveGame<Settings> loaded("user_1");
  LogCapture log;
  loaded.Load();
  gate.Open();
  EXPECT_FALSE(gate.HeldTooLong()) << "the load waited for the writer";
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(loaded.Data, saved.Data);
  EXPECT_EQ(ReadText(File("user_1")), Pretty(saved.Data));
}

TEST_F(SaveGameTest, AFailedWriteLeavesTheOldFileWhole) {
  CSaveGame<Settings> save("save");
  save.Data.volume = 1;
  save.Save();
  const std::string before = ReadText(File("save"));

  // In a child that may not grow any file past 16 bytes, the write stops
  // midway; it answers with the number of error lines it saw.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture log;
    save.Data.volume = 2;
    save.Save();
    platform::SaveQueue::Shared().Drain();  // the child's writer fails; the line comes here
    ::_exit(static_cast<int>(log.errors.size()));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadText(File("save")), before);
  EXPECT_EQ(Files(), std::vector<std::string>{"save"}) << "no temporary file is left";
}

TEST_F(SaveGameTest, NamesThatCouldLeaveTheFolderAreRefused) {
  const std::string longName(201, 'a');
  for (const std::string name : {"a/b", "..", "../x", "a..b", "", ".", "with space", "x\n", "caf\xc3\xa9", "a\\b",
                                 longName.c_str()}) {
    CSaveGame<Settings> save(name);
    save.Data.volume = 3;
    int postLoads = 0;
    save.OnPostLoadEvent += [&] { ++postLoads; };
    LogCapture log;
    save.Save();
    save.Load();
    ASSERT_EQ(log.errors.size(), 2u) << name;
    EXPECT_EQ(log.errors[0].rfind("[Opal] CSaveGame`1.Save(): Reject, invalid file name \"", 0), 0u);
    EXPECT_EQ(log.errors[1].rfind("[Opal] CSaveGame`1.Load(): Reject, invalid file name \"", 0), 0u);
    EXPECT_EQ(log.errors[0].find('\n'), std::string::npos);
    EXPECT_EQ(postLoads, 1);
    EXPECT_EQ(save.Data, Settings{});
    EXPECT_TRUE(Files().empty()) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(m_dir.parent_path() / "x"));
}
