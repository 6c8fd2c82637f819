// The save queue: texts written whole and flushed by its writer, tickets
// that vouch for every earlier save, the last text of a file winning,
// failures logged on the main thread, and a kill at any moment leaving one
// whole text.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/save_queue.h"
#include "platform/storage/save_settle.h"
#include "platform/storage/storage.h"
#include "tests/support/as_nobody.h"
#include "tests/support/log_capture.h"
#include "tests/support/writer_gate.h"

namespace fs = std::filesystem;

namespace {

class SaveQueueTest : public ::testing::Test {
 protected:
  SaveQueueTest() {
    m_dir = fs::temp_directory_path() / ("pomelo_save_queue_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  ~SaveQueueTest() override { fs::remove_all(m_dir); }

  static std::string Read(const fs::path& file) { return platform::Storage::ReadAll(file).value_or("<missing>"); }

  fs::path m_dir;
};

TEST_F(SaveQueueTest, ATicketIsDurableOnceItsTextAndEveryEarlierOneAreOnTheDevice) {
  platform::SaveQueue queue;
  EXPECT_TRUE(queue.IsDurable(0)) << "nothing saved waits for nothing";
  const auto first = queue.Submit(m_dir / "a", "one");
  const auto second = queue.Submit(m_dir / "b", "two");
  EXPECT_LT(first, second);
  EXPECT_EQ(queue.LastTicket(), second);
  queue.Drain();
  EXPECT_TRUE(queue.IsDurable(first));
  EXPECT_TRUE(queue.IsDurable(second));
  EXPECT_FALSE(queue.IsDurable(second + 1));
  EXPECT_EQ(Read(m_dir / "a"), "one");
  EXPECT_EQ(Read(m_dir / "b"), "two");
  for (const auto& entry : fs::directory_iterator(m_dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
  }
}

// While the runtime settles, a ticket is durable once its own queue's drain
// found it on the device: another queue's drain vouches for none of it.
TEST_F(SaveQueueTest, WhileSettlingATicketWaitsForItsOwnQueuesDrain) {
  platform::SetSaveSettling(true);
  platform::SaveQueue other;
  for (int i = 0; i < 3; ++i) other.Submit(m_dir / "other", std::to_string(i));
  other.Drain();
  EXPECT_TRUE(other.IsDurable(3));

  platform::SaveQueue queue;
  const auto ticket = queue.Submit(m_dir / "mine", "text");
  EXPECT_FALSE(queue.IsDurable(ticket)) << "durable before its own queue was drained";
  queue.Drain();
  EXPECT_TRUE(queue.IsDurable(ticket));
  platform::SetSaveSettling(false);
  EXPECT_EQ(Read(m_dir / "mine"), "text");
}

TEST_F(SaveQueueTest, OfSeveralTextsQueuedForOneFileTheLastIsWhatStays) {
  platform::SaveQueue queue;
  platform::SaveQueue::Ticket last = 0;
  for (int i = 0; i < 200; ++i) last = queue.Submit(m_dir / "db", "text " + std::to_string(i));
  // Polled as a frame does, without blocking.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!queue.IsDurable(last) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(queue.IsDurable(last));
  EXPECT_EQ(Read(m_dir / "db"), "text 199");
}

// What a load reads while the writer is held: the newest text queued for
// the file, the text being written (a maker made again here), and the file
// itself once nothing is on its way.
TEST_F(SaveQueueTest, PendingIsTheNewestTextOnItsWayToTheFileWithoutWaitingForTheWriter) {
  platform::SaveQueue queue;
  ASSERT_TRUE(platform::Storage::WriteAtomic(m_dir / "db", "on disk"));
  const test_support::WriterGate gate;
  queue.Submit(m_dir / "being written", gate.Maker("made by the writer"));
  gate.WaitUntilEntered();
  queue.Submit(m_dir / "db", "older queued");
  queue.Submit(m_dir / "db", "newest queued");
  queue.Submit(m_dir / "other", "another file");
  const struct {
    const char* file;
    std::optional<std::string> pending;
  } cases[] = {
      {"db", "newest queued"},
      {"being written", "made by the writer"},
      {"other", "another file"},
      {"never saved", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(queue.Pending(m_dir / c.file), c.pending) << c.file;
  EXPECT_EQ(Read(m_dir / "db"), "on disk") << "the writer is still held";
  gate.Open();
  queue.Drain();
  EXPECT_FALSE(gate.HeldTooLong()) << "a pending read waited for the writer";
  for (const auto& c : cases) EXPECT_EQ(queue.Pending(m_dir / c.file), std::nullopt) << c.file;
  EXPECT_EQ(Read(m_dir / "db"), "newest queued");
  EXPECT_EQ(Read(m_dir / "being written"), "made by the writer");
}

TEST_F(SaveQueueTest, AFailedWriteIsLoggedOnTheMainThreadAndStillEndsItsWait) {
  LogCapture log;
  platform::SaveQueue queue;
  platform::Storage::WriteAtomic(m_dir / "plain", "a file, not a folder");
  const auto ticket = queue.Submit(m_dir / "plain" / "db", "text");
  queue.Drain();
  EXPECT_TRUE(queue.IsDurable(ticket));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("[Platform] Storage.WriteAtomic("), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[0].find("plain/db"), std::string::npos) << log.errors[0];
  queue.Drain();
  EXPECT_EQ(log.errors.size(), 1u) << "a failure is logged once";
}

// A save that fails (here a folder made read-only under a running game) is
// not lost: the queue keeps its text, answers it to loads, tells the notice
// once, and writes it with the next batch once the folder takes it again.
TEST_F(SaveQueueTest, AFailedSaveIsKeptTheNoticeToldOnceAndTheTextWrittenOnceItCanBe) {
  const fs::path locked = m_dir / "locked";
  fs::create_directories(locked);
  test_support::GiveToNobody(m_dir);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const int rc = test_support::AsNobody([&] {
    LogCapture log;
    platform::SaveQueue queue;
    std::vector<std::string> notices;
    queue.SetFailureNotice([&notices](const std::string& line) { notices.push_back(line); });
    queue.Submit(locked / "db", "progress 1");
    queue.Drain();
    if (log.errors.size() != 1 || log.errors[0].find("locked/db): create: Permission denied") == std::string::npos) {
      return 1;
    }
    if (notices != log.errors) return 2;
    queue.Submit(locked / "db", "progress 2");  // the newer text replaces the kept one
    queue.Submit(locked / "notify", "news");
    queue.Drain();
    if (notices.size() != 1 || log.errors.size() != 3) return 3;
    if (queue.Unsaved() != 2 || queue.Pending(locked / "db") != "progress 2") return 4;
    fs::permissions(locked, fs::perms::owner_all);
    queue.Submit(m_dir / "other", "x");
    queue.Drain();
    if (Read(locked / "db") != "progress 2" || Read(locked / "notify") != "news" || queue.Unsaved() != 0) return 5;
    if (log.errors.size() != 3) return 6;
    return 0;
  });
  if (rc == test_support::kCannotDrop) GTEST_SKIP() << test_support::kCannotDropReason;
  EXPECT_EQ(rc, 0);
}

TEST_F(SaveQueueTest, AfterAStorageFaultNothingIsWritten) {
  platform::SaveQueue queue;
  platform::StorageFault::Raise("[Test] a save cannot be read");
  const auto ticket = queue.Submit(m_dir / "db", "fresh record");
  EXPECT_TRUE(queue.IsDurable(ticket));
  queue.Drain();
  std::string line;
  EXPECT_FALSE(platform::Storage::WriteAtomic(m_dir / "direct", "x", platform::Storage::Flush::Device, &line));
  EXPECT_NE(line.find("not written: [Test] a save cannot be read"), std::string::npos) << line;
  EXPECT_TRUE(fs::is_empty(m_dir));
  platform::StorageFault::Clear();
}

TEST_F(SaveQueueTest, GoingAwayWritesWhatIsStillQueued) {
  {
    platform::SaveQueue queue;
    for (int i = 0; i < 20; ++i) queue.Submit(m_dir / ("f" + std::to_string(i)), std::to_string(i));
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Read(m_dir / ("f" + std::to_string(i))), std::to_string(i));
}

// Only the forking thread goes on in a child: the shared queue's writer
// stays with the parent, and the child starts its own. What the parent
// queued before the fork is on the device in both, written once.
TEST_F(SaveQueueTest, AForkedChildSavesThroughAWriterOfItsOwn) {
  platform::SaveQueue& queue = platform::SaveQueue::Shared();
  queue.Submit(m_dir / "early", "started the writer");
  queue.Drain();
  const auto parents = queue.Submit(m_dir / "parent", "queued before the fork");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);  // a child that hangs dies and fails the test instead
    bool ok = queue.IsDurable(parents) && Read(m_dir / "parent") == "queued before the fork";
    const auto own = queue.Submit(m_dir / "child", "the child's save");
    queue.Drain();
    ok = ok && own > parents && queue.IsDurable(own) && Read(m_dir / "child") == "the child's save";
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(queue.IsDurable(parents));
  const auto after = queue.Submit(m_dir / "parent", "after the fork");
  queue.Drain();
  EXPECT_TRUE(queue.IsDurable(after));
  EXPECT_EQ(Read(m_dir / "parent"), "after the fork");
}

// A process saving as fast as it can is killed at a random moment: the file
// is always one whole text, never a cut or a mix.
TEST_F(SaveQueueTest, AKillAtAnyMomentLeavesOneWholeText) {
  std::mt19937 random(12345);
  const fs::path file = m_dir / "db";
  for (int round = 0; round < 12; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::SaveQueue queue;
      for (int i = 0;; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        queue.Submit(file, std::string(static_cast<std::size_t>(20000 + (i % 7) * 1000), c));
        if (i % 4 == 3) queue.Drain();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!fs::exists(file)) continue;  // killed before the first write
    const std::string text = Read(file);
    ASSERT_FALSE(text.empty()) << round;
    EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "a mixed file in round " << round;
    EXPECT_EQ((text.size() - 20000) % 1000, 0u) << "a cut file in round " << round;
  }
}

}  // namespace
