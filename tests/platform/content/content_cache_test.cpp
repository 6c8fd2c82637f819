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
  struct Change {
    const char* name;
    bool aged;      // the file had kept its time long before it changed
    bool sameSize;  // the new text is as long as the old
    bool renamed;   // a new file put in its place
    bool timeKept;  // as on a file system whose times move in coarse steps
  };
  const Change changes[] = {
      {"rewritten at once, same size", false, true, false, false},
      {"rewritten at once, same size, same time", false, true, false, true},
      {"rewritten at once, longer", false, false, false, false},
      {"rewritten after an hour, same size", true, true, false, false},
      {"replaced by a renamed file, same size", false, true, true, false},
  };
  for (const Change& c : changes) {
    const fs::path p = Write("doc.json", "one");
    if (c.aged) Age(p);
    std::string error;
    const auto before = Get(p, &error);
    ASSERT_NE(before, nullptr) << c.name << ": " << error;
    const std::string next = c.sameSize ? "two" : "three";
    const fs::file_time_type time = fs::last_write_time(p);
    if (c.renamed) {
      fs::rename(Write("doc.json.new", next), p);
    } else {
      Write("doc.json", next);
    }
    if (c.timeKept) fs::last_write_time(p, time);
    const auto after = Get(p, &error);
    ASSERT_NE(after, nullptr) << c.name << ": " << error;
    EXPECT_EQ(after->text, next) << c.name;
    EXPECT_EQ(before->text, "one") << c.name << ": a holder's value never changes";
    EXPECT_EQ(Get(p, &error), after) << c.name << ": the new value is kept";
  }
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
