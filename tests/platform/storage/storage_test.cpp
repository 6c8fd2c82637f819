#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/storage.h"
#include "tests/support/as_nobody.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Every name in `dir`, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `body` in a child process and answers its exit status (-1 when it
// did not exit normally). The child leaves with _exit: no test runner and
// no sanitizer report of the parent's state runs twice.
template <class F>
int InChild(F body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("pomelo-storage-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
  }
  void TearDown() override {
    fs::remove_all(m_dir);
    platform::Storage::ClearDataDirOverride();
  }
  fs::path m_dir;
  LogCapture log;
};

TEST_F(StorageTest, WriteAtomicReplacesTheFileAndLeavesNoTemporary) {
  const fs::path file = m_dir / "nested" / "save";
  ASSERT_TRUE(platform::Storage::WriteAtomic(file, "one"));
  ASSERT_TRUE(platform::Storage::WriteAtomic(file, "two"));
  EXPECT_EQ(platform::Storage::ReadAll(file), "two");
  EXPECT_EQ(Names(m_dir / "nested"), std::vector<std::string>{"save"});
}

// Every byte comes back whatever the size (empty, small, larger than any
// stream buffer, with zero bytes inside); a folder reads as nothing, a
// missing file as none.
TEST_F(StorageTest, ReadAllGivesBackEveryByteOfAFile) {
  std::string big(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  const std::string cases[] = {"", "x", std::string("a\0b\n", 4), big};
  int n = 0;
  for (const std::string& bytes : cases) {
    const fs::path file = m_dir / ("file" + std::to_string(n++));
    ASSERT_TRUE(platform::Storage::WriteAtomic(file, bytes));
    EXPECT_EQ(platform::Storage::ReadAll(file), bytes) << bytes.size() << " bytes";
  }
  // A folder is no file: it cannot be read, and says why.
  EXPECT_EQ(platform::Storage::ReadAll(m_dir), std::nullopt);
  std::string error;
  bool missing = true;
  EXPECT_EQ(platform::Storage::Read(m_dir, &error, &missing), std::nullopt);
  EXPECT_EQ(error, "Is a directory");
  EXPECT_FALSE(missing);
  EXPECT_EQ(platform::Storage::ReadAll(m_dir / "missing"), std::nullopt);
  EXPECT_EQ(platform::Storage::Read(m_dir / "missing", &error, &missing), std::nullopt);
  EXPECT_TRUE(missing);
}

TEST_F(StorageTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const fs::path file = m_dir / "save";
  ASSERT_TRUE(platform::Storage::WriteAtomic(file, "old"));
  // Cut off mid-write: the process may not grow a file past 4 bytes.
  const int status = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return platform::Storage::WriteAtomic(file, "the new, longer text") ? 1 : 0;
  });
  EXPECT_EQ(status, 0) << "the cut write answers false";
  EXPECT_EQ(platform::Storage::ReadAll(file), "old");
  EXPECT_EQ(Names(m_dir), std::vector<std::string>{"save"});

  // The rename fails: a folder stands where the file would go.
  const fs::path blocked = m_dir / "blocked";
  fs::create_directories(blocked / "inside");
  EXPECT_FALSE(platform::Storage::WriteAtomic(blocked, "bytes"));
  EXPECT_EQ(Names(m_dir), (std::vector<std::string>{"blocked", "save"}));

  // No folder can be made: the parent is a file.
  EXPECT_FALSE(platform::Storage::WriteAtomic(file / "child", "bytes"));
  EXPECT_EQ(platform::Storage::ReadAll(file), "old");
  EXPECT_EQ(log.errors, (std::vector<std::string>{
                            "[Platform] Storage.WriteAtomic(" + blocked.string() + "): rename: Is a directory",
                            "[Platform] Storage.WriteAtomic(" + (file / "child").string() + "): create: Not a directory",
                        }));
}

// Two processes write one file as fast as they can while this one reads
// it: every read is one whole version a writer wrote, never an empty or a
// spliced file, and no temporary file is left.
TEST_F(StorageTest, TwoProcessesWritingOneFileNeverLeaveACutOne) {
  const fs::path file = m_dir / "db.json";
  constexpr int kWrites = 150;
  // Big enough that a write takes a while; each version names its writer
  // and its number and is filled with a letter that depends on both.
  const auto content = [](int writer, int n) {
    std::string head = "{\"writer\":" + std::to_string(writer) + ",\"n\":" + std::to_string(n) + ",\"fill\":\"";
    std::string text = head + std::string(200000 + 997 * writer + n, static_cast<char>('a' + (writer * 7 + n) % 26));
    return text + "\"}";
  };
  ASSERT_TRUE(platform::Storage::WriteAtomic(file, content(0, 0)));
  std::vector<pid_t> writers;
  for (int w = 1; w <= 2; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int failed = 0;
      for (int n = 1; n <= kWrites; ++n) {
        if (!platform::Storage::WriteAtomic(file, content(w, n))) ++failed;
      }
      ::_exit(failed > 0 ? 1 : 0);
    }
    writers.push_back(pid);
  }
  int reads = 0;
  int bad = 0;
  std::string firstBad;
  std::vector<int> failedWriters;
  const auto running = [&] {
    bool any = false;
    for (pid_t& pid : writers) {
      if (pid == 0) continue;
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == 0) {
        any = true;
        continue;
      }
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failedWriters.push_back(pid);
      pid = 0;
    }
    return any;
  };
  while (running() || reads == 0) {
    const std::optional<std::string> text = platform::Storage::ReadAll(file);
    ++reads;
    int writer = -1;
    int n = -1;
    const bool whole = text && std::sscanf(text->c_str(), "{\"writer\":%d,\"n\":%d", &writer, &n) == 2 &&
                       *text == content(writer, n);
    if (!whole && bad++ == 0) {
      firstBad = text ? text->substr(0, 40) + "... (" + std::to_string(text->size()) + " bytes)" : "none";
    }
  }
  EXPECT_TRUE(failedWriters.empty()) << "a write answered false";
  EXPECT_EQ(bad, 0) << "of " << reads << " reads; first: " << firstBad;
  EXPECT_GT(reads, 1);
  EXPECT_EQ(Names(m_dir), std::vector<std::string>{"db.json"});
}

// A write that does not wait for the device, killed at any moment: the
// file is always one whole version, the one before or the one after.
TEST_F(StorageTest, AWriteFlushedOnlyToTheKernelAndKilledAnywhereLeavesAWholeVersion) {
  const fs::path file = m_dir / "db.json";
  const auto version = [](int n) { return std::to_string(n) + ":" + std::string(150000 + 131 * (n % 7), 'a' + n % 26); };
  ASSERT_TRUE(platform::Storage::WriteAtomic(file, version(0), platform::Storage::Flush::Kernel));
  unsigned seed = 11;
  for (int round = 0; round < 30; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (int n = 1;; ++n) platform::Storage::WriteAtomic(file, version(n), platform::Storage::Flush::Kernel);
    }
    ASSERT_GT(pid, 0);
    seed = seed * 1103515245u + 12345u;
    ::usleep(500 + seed % 20000);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::optional<std::string> text = platform::Storage::ReadAll(file);
    ASSERT_TRUE(text) << round;
    const int n = std::atoi(text->c_str());
    EXPECT_EQ(*text, version(n)) << "round " << round << ": a cut or spliced file";
    // A temporary file of the killed write may stay behind; never the target cut.
    for (const std::string& name : Names(m_dir)) {
      if (name != "db.json") fs::remove(m_dir / name);
    }
  }
}

TEST_F(StorageTest, ASecondHolderOfTheDataFolderIsRefusedUntilTheFirstGoes) {
  std::string error;
  std::optional<platform::DataDirLock> first = platform::DataDirLock::Acquire(m_dir, &error);
  ASSERT_TRUE(first) << error;

  EXPECT_FALSE(platform::DataDirLock::Acquire(m_dir, &error));
  EXPECT_EQ(error, "the data folder " + m_dir.string() + " is in use by another instance of the game");
  // Another process is refused as well.
  EXPECT_EQ(InChild([&] {
              std::string e;
              return platform::DataDirLock::Acquire(m_dir, &e) ? 1 : 0;
            }),
            0);

  first.reset();
  EXPECT_TRUE(platform::DataDirLock::Acquire(m_dir, &error)) << error;
}

TEST_F(StorageTest, TheFolderStaysHeldWhateverPathNamesItAndWhateverIsDeletedInIt) {
  std::string error;
  const std::optional<platform::DataDirLock> first = platform::DataDirLock::Acquire(m_dir, &error);
  ASSERT_TRUE(first) << error;
  // A lock file of an earlier version, deleted while the game runs, lifts nothing.
  for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
  const fs::path link = m_dir.string() + "-link";
  fs::remove(link);
  fs::create_directory_symlink(m_dir, link);
  ::setenv("POMELO_DATA_DIR", (m_dir.string() + "//").c_str(), 1);
  const fs::path fromEnvironment = platform::Storage::DataDir();
  ::unsetenv("POMELO_DATA_DIR");
  for (const fs::path& other : {m_dir, fs::path(m_dir.string() + "/"), link, fromEnvironment}) {
    EXPECT_EQ(InChild([&] {
                std::string e;
                return platform::DataDirLock::Acquire(other, &e) ? 1 : 0;
              }),
              0)
        << other;
  }
  fs::remove(link);
}

TEST_F(StorageTest, TakingTheFolderRemovesTheTemporaryFilesOfKilledWritersAndNothingElse) {
  fs::create_directories(m_dir / "content_cache");
  const std::vector<std::string> stale = {"save.tmp.AbC123", "content_cache/catalog.json.tmp.zz9ZZ9"};
  const std::vector<std::string> kept = {"save", "save.tmp", "save.tmp.12345", "save.tmp.1234567", "tmp.abcdef",
                                         "save.tmp.ab-def", "content_cache/catalog.json"};
  for (const std::string& name : stale) ASSERT_TRUE(platform::Storage::WriteAtomic(m_dir / name, "x"));
  for (const std::string& name : kept) ASSERT_TRUE(platform::Storage::WriteAtomic(m_dir / name, "x"));
  std::string error;
  ASSERT_TRUE(platform::DataDirLock::Acquire(m_dir, &error)) << error;
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(m_dir / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(m_dir / name)) << name;
  // A temporary file of a write in progress when the folder is held by another is left alone.
  const std::optional<platform::DataDirLock> held = platform::DataDirLock::Acquire(m_dir, &error);
  ASSERT_TRUE(platform::Storage::WriteAtomic(m_dir / "save.tmp.AbC123", "x"));
  EXPECT_FALSE(platform::DataDirLock::Acquire(m_dir, &error));
  EXPECT_TRUE(fs::exists(m_dir / "save.tmp.AbC123"));
}

TEST_F(StorageTest, EveryRefusedGuardedFileKeepsItsOwnNumberedCopy) {
  const fs::path file = m_dir / "prefs.json";
  const auto refuse = [](std::string_view, std::string* why) {
    *why = "refused";
    return false;
  };
  for (const std::string broken : {"first", "second", "third"}) {
    ASSERT_TRUE(platform::Storage::WriteAtomic(file, broken));
    platform::GuardedFile guarded;
    EXPECT_FALSE(guarded.Load(file, "Prefs", refuse));
    ASSERT_TRUE(guarded.Write("{}"));
  }
  EXPECT_EQ(platform::Storage::ReadAll(file), "{}");
  EXPECT_EQ(platform::Storage::ReadAll(m_dir / "prefs.json.bad"), "first");
  EXPECT_EQ(platform::Storage::ReadAll(m_dir / "prefs.json.bad.1"), "second");
  EXPECT_EQ(platform::Storage::ReadAll(m_dir / "prefs.json.bad.2"), "third");
}

// A data file that is there and cannot be read is not started afresh: the
// storage fault is raised and no write replaces it.
TEST_F(StorageTest, AGuardedFileThatCannotBeReadRaisesTheFaultAndIsNeverWritten) {
  const fs::path file = m_dir / "prefs.json";
  fs::create_directories(file);
  platform::GuardedFile guarded;
  EXPECT_FALSE(guarded.Load(file, "Prefs", [](std::string_view, std::string*) { return true; }));
  EXPECT_TRUE(platform::StorageFault::Raised());
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Platform] Prefs: " + file.string() +
                                                 ": cannot be read: Is a directory; the file is left as it is and "
                                                 "the game stops"});
  EXPECT_FALSE(guarded.Write("{}"));
  EXPECT_EQ(Names(m_dir), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(log.errors.size(), 1u);
  platform::StorageFault::Clear();
}

// The data folder and every folder made in it (content_cache/) are the
// owner's only, as the files are; a folder that was there is left as it is.
TEST_F(StorageTest, FoldersAreMadeForTheirOwnerOnly) {
  fs::create_directories(m_dir);
  fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  std::string error;
  const std::optional<platform::DataDirLock> held = platform::DataDirLock::Acquire(m_dir / "data", &error);
  ASSERT_TRUE(held) << error;
  ASSERT_TRUE(platform::Storage::WriteAtomic(m_dir / "data" / "content_cache" / "ab12", "bytes"));
  for (const fs::path& made : {m_dir / "data", m_dir / "data" / "content_cache"}) {
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  }
  EXPECT_EQ(fs::status(m_dir).permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST_F(StorageTest, AFolderThatCannotBeWrittenIsFoundBeforeAnyWrite) {
  fs::create_directories(m_dir / "open");
  fs::create_directories(m_dir / "locked");
  test_support::GiveToNobody(m_dir);
  fs::permissions(m_dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const int rc = test_support::AsNobody([&] {
    std::string error;
    if (!platform::Storage::CanWriteIn(m_dir / "open", &error)) return 1;
    if (platform::Storage::CanWriteIn(m_dir / "locked", &error) || error != "Permission denied") return 2;
    return 0;
  });
  if (rc == test_support::kCannotDrop) GTEST_SKIP() << test_support::kCannotDropReason;
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(fs::is_empty(m_dir / "open")) << "the check leaves nothing";
}

TEST_F(StorageTest, ALockLeftByADeadProcessDoesNotBlock) {
  // The child takes the lock and dies holding it, with no chance to clean up.
  EXPECT_EQ(InChild([&] {
              std::string e;
              std::optional<platform::DataDirLock> lock = platform::DataDirLock::Acquire(m_dir, &e);
              if (!lock) return 1;
              ::raise(SIGKILL);
              return 2;
            }),
            -1);
  std::string error;
  EXPECT_TRUE(platform::DataDirLock::Acquire(m_dir, &error)) << error;
}

TEST_F(StorageTest, DataDirFollowsOverrideThenEnvironment) {
  ::setenv("POMELO_DATA_DIR", "/tmp/pomelo-env", 1);
  EXPECT_EQ(platform::Storage::DataDir(), fs::path("/tmp/pomelo-env"));
  platform::Storage::SetDataDir(m_dir);
  EXPECT_EQ(platform::Storage::DataDir(), m_dir);
  platform::Storage::ClearDataDirOverride();
  ::unsetenv("POMELO_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(platform::Storage::DataDir(), fs::path("/tmp/xdg/pomelo"));
  ::unsetenv("XDG_DATA_HOME");
}
