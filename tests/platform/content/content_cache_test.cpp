// Values read from content files are kept for the process and shared
// read-only: a file read again unchanged is not built again, a changed one
// always is, a refused one is never kept, and the kept text stays within
// the budget.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/content/content_cache.h"
#include "platform/storage/storage.h"

namespace fs = std::filesystem;
using platform::ContentCache;

namespace {

// A "document" is the file's text with a count of the builds that made it;
// text starting with '!' is refused.
struct Doc {
  std::string text;
};

int& Builds() {
  static int builds = 0;
  return builds;
}

std::string BuildDoc(std::string_view text, Doc& out) {
  ++Builds();
  if (!text.empty() && text.front() == '!') return "refused: " + std::string(text.substr(1));
  out.text = std::string(text);
  return {};
}

class Cache : public ::testing::Test {
 protected:
  void SetUp() override {
    ContentCache::Clear();
    Builds() = 0;
    m_dir = fs::temp_directory_path() /
            ("pomelo-cache-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    ContentCache::SetBudget(std::size_t{64} << 20);
    ContentCache::Clear();
    fs::remove_all(m_dir);
  }

  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path p = m_dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // The file's time moved into the past, as for shipped content.
  static void Age(const fs::path& p) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }

  static std::shared_ptr<const Doc> Get(const fs::path& p, std::string* error) {
    return ContentCache::Get<Doc>(p, BuildDoc, error);
  }

  fs::path m_dir;
};

}  // namespace

TEST_F(Cache, AnUnchangedFileIsBuiltOnceAndSharedFreshOrOld) {
  for (const bool aged : {false, true}) {
    const fs::path p = Write(aged ? "old.json" : "new.json", "one");
    if (aged) Age(p);
    Builds() = 0;
    std::string error;
    const auto first = Get(p, &error);
    ASSERT_NE(first, nullptr) << error;
    const auto second = Get(p, &error);
    const auto third = Get(m_dir / "." / p.filename(), &error);  // the same file by another spelling
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    EXPECT_EQ(first->text, "one");
    EXPECT_EQ(Builds(), 1) << "aged " << aged;
  }
}

TEST_F(Cache, AChangedFileIsBuiltAgainHoweverItChanged) {
  // How the file's new text gets there.
  enum class Way {
    Rewritten,        // written over in place
    Renamed,          // a new file renamed over it
    HardLink,         // written through another name of the same file, in another folder
    FolderReplaced,   // its folder renamed away and a new one put in its place
    AboveReplaced,    // a folder above its own replaced the same way
    LinkRepointed,    // read through a symbolic link to its folder, the link pointed at another
  };
  struct Change {
    const char* name;
    bool aged;      // the file had kept its time long before it changed
    bool sameSize;  // the new text is as long as the old
    Way way;
    bool timeKept;  // as on a file system whose times move in coarse steps
  };
  const Change changes[] = {
      {"rewritten at once, same size", false, true, Way::Rewritten, false},
      {"rewritten at once, same size, same time", false, true, Way::Rewritten, true},
      {"rewritten at once, longer", false, false, Way::Rewritten, false},
      {"rewritten after an hour, same size", true, true, Way::Rewritten, false},
      {"rewritten after an hour, same size, same time", true, true, Way::Rewritten, true},
      {"replaced by a renamed file, same size", false, true, Way::Renamed, false},
      {"written through a hard link, same size, same time", true, true, Way::HardLink, true},
      {"its folder replaced, same size, same time", true, true, Way::FolderReplaced, true},
      {"a folder above replaced, same size, same time", true, true, Way::AboveReplaced, true},
      {"its folder's link repointed, same size, same time", true, true, Way::LinkRepointed, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    fs::remove_all(m_dir);
    const fs::path above = m_dir / "above";
    const fs::path folder = above / "folder";
    fs::create_directories(folder);
    const fs::path real = folder / "doc.json";
    std::ofstream(real, std::ios::binary) << "one";
    if (c.aged) Age(real);
    fs::path p = real;
    if (c.way == Way::LinkRepointed) {
      fs::create_directory_symlink(folder, m_dir / "link");
      p = m_dir / "link" / "doc.json";
    }
    if (c.way == Way::HardLink) {
      fs::create_directories(m_dir / "other");
      fs::create_hard_link(real, m_dir / "other" / "doc.json");
    }
    std::string error;
    const auto before = Get(p, &error);
    ASSERT_NE(before, nullptr) << error;
    const std::string next = c.sameSize ? "two" : "three";
    const fs::file_time_type time = fs::last_write_time(real);
    // Where the new text is written, and which file then stands at `p`.
    const auto writeFresh = [&](const fs::path& dir) {
      fs::create_directories(dir);
      std::ofstream(dir / "doc.json", std::ios::binary) << next;
      fs::last_write_time(dir / "doc.json", time);
      return dir / "doc.json";
    };
    fs::path changed = real;
    switch (c.way) {
      case Way::Rewritten:
        std::ofstream(real, std::ios::binary) << next;
        break;
      case Way::Renamed:
        std::ofstream(m_dir / "doc.json.new", std::ios::binary) << next;
        fs::rename(m_dir / "doc.json.new", real);
        break;
      case Way::HardLink:
        std::ofstream(m_dir / "other" / "doc.json", std::ios::binary | std::ios::in | std::ios::out) << next;
        break;
      case Way::FolderReplaced:
        fs::rename(folder, above / "folder.old");
        changed = writeFresh(folder);
        break;
      case Way::AboveReplaced:
        fs::rename(above, m_dir / "above.old");
        changed = writeFresh(folder);
        break;
      case Way::LinkRepointed:
        changed = writeFresh(m_dir / "elsewhere");
        fs::remove(m_dir / "link");
        fs::create_directory_symlink(m_dir / "elsewhere", m_dir / "link");
        break;
    }
    if (c.timeKept) fs::last_write_time(changed, time);
    const auto after = Get(p, &error);
    ASSERT_NE(after, nullptr) << error;
    EXPECT_EQ(after->text, next);
    EXPECT_EQ(before->text, "one") << "a holder's value never changes";
    EXPECT_EQ(Get(p, &error), after) << "the new value is kept";
  }
}

TEST_F(Cache, AnUnchangedFileIsAnsweredWithoutAskingTheFileSystemAgain) {
  const fs::path p = Write("doc.json", "one");
  Age(p);
  std::string error;
  const auto first = Get(p, &error);
  ASSERT_NE(first, nullptr) << error;
  const std::uint64_t checks = ContentCache::GetStats().checks;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get(p, &error), first);
  EXPECT_EQ(ContentCache::GetStats().checks, checks) << "the file's watch stood for its identity";
  Write("other.json", "x");  // a change beside it
  EXPECT_EQ(Get(p, &error), first);
  Write("doc.json", "two");
  const auto second = Get(p, &error);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->text, "two");
  EXPECT_GT(ContentCache::GetStats().checks, checks) << "a changed file is checked again";
}

// A pass (a frame, a set-up) takes the change queue in at its first read
// only, and still answers every change made before it, every file the
// process itself replaced during it, and, from the next read outside it,
// any other change made during it.
TEST_F(Cache, APassReadsTheChangeQueueOnceAndMissesNoChangeMadeBeforeOrThroughStorage) {
  const fs::path p = Write("doc.json", "one");
  const fs::path q = Write("other.json", "uno");
  Age(p);
  Age(q);
  std::string error;
  ASSERT_NE(Get(p, &error), nullptr) << error;
  ASSERT_NE(Get(q, &error), nullptr) << error;
  Write("doc.json", "two");
  {
    const ContentCache::Pass outer;
    const std::uint64_t drains = ContentCache::GetStats().drains;
    EXPECT_EQ(Get(p, &error)->text, "two") << "changed before the pass";
    {
      const ContentCache::Pass inner;
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get(p, &error)->text, "two");
        EXPECT_EQ(Get(q, &error)->text, "uno");
      }
    }
    EXPECT_EQ(ContentCache::GetStats().drains, drains + 1) << "one read of the queue for the whole pass";
    ASSERT_TRUE(platform::Storage::WriteAtomic(p, "six", platform::Storage::Flush::Kernel));
    EXPECT_EQ(Get(p, &error)->text, "six") << "replaced by the process during the pass";
    EXPECT_EQ(Get(q, &error)->text, "uno");
    Write("other.json", "dos");
  }
  EXPECT_EQ(Get(q, &error)->text, "dos") << "changed during the pass, read after it";
  const std::uint64_t drains = ContentCache::GetStats().drains;
  Get(q, &error);
  Get(q, &error);
  EXPECT_EQ(ContentCache::GetStats().drains, drains + 2) << "outside a pass every read takes the queue in";
}

TEST_F(Cache, ARefusedOrMissingFileIsNeverKeptAndSaysWhyEachTime) {
  const fs::path p = Write("doc.json", "good");
  std::string error;
  ASSERT_NE(Get(p, &error), nullptr);
  Write("doc.json", "!bad");
  for (int i = 0; i < 2; ++i) {
    error.clear();
    EXPECT_EQ(Get(p, &error), nullptr) << "read " << i;
    EXPECT_EQ(error, "refused: bad") << "read " << i;
  }
  EXPECT_EQ(ContentCache::GetStats().values, 0u) << "the good value was dropped with the file's change";
  Write("doc.json", "mended");
  const auto mended = Get(p, &error);
  ASSERT_NE(mended, nullptr);
  EXPECT_EQ(mended->text, "mended");

  fs::remove(p);
  error.clear();
  EXPECT_EQ(Get(p, &error), nullptr);
  EXPECT_EQ(error, ContentCache::kUnreadable);
  EXPECT_EQ(ContentCache::GetStats().values, 0u);
  EXPECT_EQ(mended->text, "mended") << "a holder keeps its value";
}

TEST_F(Cache, OneFileReadByTwoReadersKeepsOneValueOfEach) {
  const fs::path p = Write("doc.json", "text");
  std::string error;
  const auto doc = Get(p, &error);
  const auto length = ContentCache::Get<std::size_t>(
      p, [](std::string_view text, std::size_t& out) { out = text.size(); return std::string(); }, &error);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(*length, 4u);
  EXPECT_EQ(Get(p, &error), doc);
  EXPECT_EQ(ContentCache::GetStats().values, 2u);
}

TEST_F(Cache, PastTheBudgetTheLeastRecentlyUsedGo) {
  ContentCache::SetBudget(10);
  std::string error;
  const fs::path a = Write("a", "aaaa");
  const fs::path b = Write("b", "bbbb");
  const fs::path c = Write("c", "cccc");
  const auto held = Get(a, &error);
  Get(b, &error);
  Get(a, &error);  // a is now the most recent
  Get(c, &error);  // 12 bytes: b goes
  EXPECT_EQ(ContentCache::GetStats().values, 2u);
  EXPECT_EQ(ContentCache::GetStats().bytes, 8u);
  Builds() = 0;
  Get(a, &error);
  Get(c, &error);
  EXPECT_EQ(Builds(), 0);
  Get(b, &error);
  EXPECT_EQ(Builds(), 1);
  EXPECT_LE(ContentCache::GetStats().bytes, 10u);
  ContentCache::Clear();
  EXPECT_EQ(ContentCache::GetStats().values, 0u);
  EXPECT_EQ(held->text, "aaaa") << "a holder keeps its value past the cache";
}
