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

#include "tests/support/as_nobody.h"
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
    platform::StorageFault::Clear();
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
      // An object naming no member of the record would load as defaults.
      {"{}", "/: an empty object, it would load as a new record"},
      {R"({"volumen": 3, "Name": "x"})", "/: no member of the record, it would load as a new record"},
  };
  for (const auto& [broken, why] : cases) {
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    WriteText(File("user_1"), broken);
    CSaveGame<Settings> save("user_1");
    save.Data.volume = 99;
    int postLoads = 0;
    save.OnPostLoadEvent += [&] { ++postLoads; };
    LogCapture log;
    save.Load();
    EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] CSaveGame`1.Load(): Failed to load data, resetting: " +
                                                   File("user_1").string() + ": " + why +
                                                   "; the file is kept as user_1.broken"})
        << broken;
    EXPECT_EQ(postLoads, 1);
    EXPECT_EQ(save.Data, Settings{});
    EXPECT_TRUE(save.ReplacedBroken());
    EXPECT_EQ(save.KeptCopy(), File("user_1.broken"));
    EXPECT_EQ(ReadText(File("user_1")), Pretty(Settings{}));
    EXPECT_EQ(ReadText(File("user_1.broken")), broken);
  }
  // One known member is enough: the others are the record's to ignore.
  WriteText(File("user_1"), R"({"volume": 4, "unknown": true})");
  CSaveGame<Settings> save("user_1");
  save.Load();
  EXPECT_EQ(save.Data.volume, 4);
  EXPECT_FALSE(save.ReplacedBroken());
}

// A kept copy keeps the name its line gave it, at every later start too: a
// newer copy takes the next free number and no earlier one moves.
TEST_F(SaveGameTest, EveryBrokenFileKeepsItsOwnCopyUnderTheNameItsLineGave) {
  std::vector<std::string> named;
  for (const std::string broken : {"first", "second", "third"}) {
    WriteText(File("user_1"), broken);
    CSaveGame<Settings> save("user_1");
    LogCapture log;
    save.Load();
    ASSERT_EQ(log.errors.size(), 1u);
    named.push_back(log.errors[0].substr(log.errors[0].rfind(' ') + 1));
    // A readable file loads with no line and renames nothing.
    CSaveGame<Settings> again("user_1");
    again.Load();
    EXPECT_EQ(log.errors.size(), 1u);
  }
  EXPECT_EQ(named, (std::vector<std::string>{"user_1.broken", "user_1.broken.1", "user_1.broken.2"}));
  EXPECT_EQ(ReadText(File("user_1.broken")), "first");
  EXPECT_EQ(ReadText(File("user_1.broken.1")), "second");
  EXPECT_EQ(ReadText(File("user_1.broken.2")), "third");
  EXPECT_EQ(Files(), (std::vector<std::string>{"user_1", "user_1.broken", "user_1.broken.1", "user_1.broken.2"}));
}

TEST_F(SaveGameTest, ANumberedCopyTakesTheFirstFreeNumber) {
  WriteText(File("db"), "now");
  WriteText(File("db.old"), "before");
  WriteText(File("db.old.1"), "long ago");
  WriteText(File("db.old.3"), "a gap");
  LogCapture log;
  EXPECT_EQ(KeepNumberedCopy(File("db"), ".old"), File("db.old.2"));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(ReadText(File("db")), "now");
  EXPECT_EQ(ReadText(File("db.old")), "before");
  EXPECT_EQ(ReadText(File("db.old.1")), "long ago");
  EXPECT_EQ(ReadText(File("db.old.2")), "now");
  EXPECT_EQ(ReadText(File("db.old.3")), "a gap");
  // Nothing to copy: nothing is made and the failure is logged.
  EXPECT_EQ(KeepNumberedCopy(File("missing"), ".old"), std::filesystem::path());
  EXPECT_EQ(log.lines.size(), 1u);
}

// A save that is a symlink is kept as the link, not as a copy of another
// file's text in the data folder; the fresh save replaces the link only.
TEST_F(SaveGameTest, ABrokenSaveThatIsALinkIsKeptAsTheLink) {
  const std::filesystem::path elsewhere = m_root / "elsewhere.txt";
  WriteText(elsewhere, "not a save");
  std::filesystem::create_symlink(elsewhere, File("user_1"));
  CSaveGame<Settings> save("user_1");
  LogCapture log;
  save.Load();
  ASSERT_EQ(save.KeptCopy(), File("user_1.broken"));
  EXPECT_TRUE(std::filesystem::is_symlink(File("user_1.broken")));
  EXPECT_EQ(std::filesystem::read_symlink(File("user_1.broken")), elsewhere);
  EXPECT_EQ(ReadText(File("user_1")), Pretty(Settings{}));
  EXPECT_FALSE(std::filesystem::is_symlink(File("user_1")));
  EXPECT_EQ(ReadText(elsewhere), "not a save");
}

// A save that exists and cannot be read is the player's progress all the
// same: it is left as it is, nothing else is written and the storage fault
// stops the game. A folder in its place is unreadable to root too; a file
// of mode 000 only to an ordinary user.
TEST_F(SaveGameTest, ASaveThatCannotBeReadIsNeverReplaced) {
  // The body answers 0, or the number of the first check that failed.
  const auto check = [this](const std::string& cause) {
    LogCapture log;
    CSaveGame<Settings> save("user_1");
    int postLoads = 0;
    save.OnPostLoadEvent += [&] { ++postLoads; };
    save.Load();
    if (!platform::StorageFault::Raised()) return 1;
    if (log.errors != std::vector<std::string>{"[Opal] CSaveGame`1.Load(): " + File("user_1").string() +
                                               ": cannot be read: " + cause +
                                               "; the file is left as it is and the game stops"}) {
      return 2;
    }
    if (postLoads != 1 || !(save.Data == Settings{})) return 3;
    save.Data.volume = 1;
    save.Save();
    CSaveGame<Settings> other("other");
    other.Save();  // after the fault no file is written at all
    platform::SaveQueue::Shared().Drain();
    if (log.errors.size() != 1) return 4;
    return 0;
  };
  std::filesystem::create_directories(File("user_1"));
  EXPECT_EQ(check("Is a directory"), 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"user_1"});
  platform::StorageFault::Clear();
  std::filesystem::remove_all(File("user_1"));

  WriteText(File("user_1"), R"({"volume": 8})");
  std::filesystem::permissions(File("user_1"), std::filesystem::perms::none);
  test_support::GiveToNobody(m_root);
  [[maybe_unused]] const int root = ::chown(File("user_1").c_str(), 0, 0);  // another owner's file, 000
  const int rc = test_support::AsNobody([&] { return check("Permission denied"); });
  if (rc == test_support::kCannotDrop) GTEST_SKIP() << test_support::kCannotDropReason;
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"user_1"});
  std::filesystem::permissions(File("user_1"), std::filesystem::perms::owner_read);
  EXPECT_EQ(ReadText(File("user_1")), R"({"volume": 8})");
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

// Every allowed name round-trips, the longest allowed one (200 characters)
// among them.
TEST_F(SaveGameTest, SaveThenLoadGivesTheSameRecord) {
  for (const std::string& name : {std::string("a-b.c"), std::string(200, 'a')}) {
    LogCapture log;
    CSaveGame<Settings> writer(name);
    writer.Data = {7, "\xed\x95\x9c", {1, 2, 3}};
    writer.OnPreSaveEvent += [&] { writer.Data.scores.push_back(4); };  // what pre-save leaves is written
    writer.Save();

    CSaveGame<Settings> reader(name);
    reader.Load();
    EXPECT_EQ(reader.Data, (Settings{7, "\xed\x95\x9c", {1, 2, 3, 4}})) << name.size();
    EXPECT_TRUE(log.errors.empty()) << name.size() << ": " << (log.errors.empty() ? "" : log.errors.front());
  }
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
