// The whole run of the game binary as `main` makes it: exit statuses for a
// good run, a bad command line, content that does not load and a data
// folder another instance holds.
#include "app/game_main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/storage.h"
#include "tests/support/as_nobody.h"
#include "tests/support/log_recorder.h"
#include "tests/support/reference_picture.h"

namespace fs = std::filesystem;

namespace {

class GameMain : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("pomelo-main-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::create_directories(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path Data() const { return m_root / "data"; }
  // A copy of the shipped content with one file replaced.
  fs::path ContentWith(const std::string& file, const std::string& bytes) const {
    const fs::path content = m_root / "content";
    fs::copy(fs::path(POMELO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    std::ofstream(content / file, std::ios::trunc) << bytes;
    return content;
  }
  int Run(const fs::path& content, int frames = 30) {
    return RunGame({"--content", content.string(), "--data-dir", Data().string(), "--frames", std::to_string(frames)});
  }

  fs::path m_root;
  LogRecorder log;
};

const fs::path kShipped = fs::path(POMELO_SOURCE_DIR) / "content";

}  // namespace

TEST_F(GameMain, AGoodRunExitsZeroAndFreesItsDataFolder) {
  // A write killed midway left its temporary file: the start removes it.
  const fs::path stale = Data() / "save.tmp.Kd93jQ";
  ASSERT_TRUE(platform::Storage::WriteAtomic(stale, "{"));
  EXPECT_EQ(Run(kShipped), 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_TRUE(log.Contains("[Opal] PomeloStartLoader: ===== Done ====="));
  // The run let go of the folder and of the `--data-dir` override.
  std::string error;
  EXPECT_TRUE(platform::DataDirLock::Acquire(Data(), &error)) << error;
  EXPECT_NE(platform::Storage::DataDir(), Data());
}

TEST_F(GameMain, ABadCommandLineExitsTwoAndHelpExitsZero) {
  EXPECT_EQ(RunGame({"--frames"}), 2);
  EXPECT_EQ(RunGame({"--content", ""}), 2);
  EXPECT_EQ(RunGame({"--frames", "1", "--frames", "1"}), 2);
  EXPECT_EQ(RunGame({"--help"}), 0);
  // The environment's seed is refused as the option's is.
  for (const char* seed : {"abc", "-5", "100000000000000000000000"}) {
    ::setenv("POMELO_SEED", seed, 1);
    EXPECT_EQ(RunGame({"--frames", "1"}), 2) << seed;
  }
  ::unsetenv("POMELO_SEED");
}

// A refused argument or $POMELO_SEED is quoted in its error line, escaped
// as every log line is: a newline or an escape sequence in it cannot write
// a forged line or move the terminal.
TEST_F(GameMain, ARefusedArgumentIsQuotedInOneEscapedLine) {
  struct Case {
    std::vector<std::string> args;
    const char* seed;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"--bogus\n[error] forged line"}, nullptr, "pomelo: unknown option --bogus\\n[error] forged line"},
      {{"--frames", "1\n[error] x"}, nullptr, "pomelo: --frames takes a whole number of frames, not 1\\n[error] x"},
      {{"--seed", "\x1b[2J7"}, nullptr, "pomelo: --seed takes a whole number, not \\x1b[2J7"},
      {{"--stage", "S\r\n[Pomelo] ok"}, nullptr,
       "pomelo: --stage takes a stage scene name of letters, digits, '_' and '-', not \"S\\r\\n[Pomelo] ok\""},
      {{"--frames", "1"}, "9\n[error] seeded", "pomelo: $POMELO_SEED takes a whole number, not 9\\n[error] seeded"},
      {{"--bogus\xe2\x80\xa8[error] y"}, nullptr, "pomelo: unknown option --bogus\\u2028[error] y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    if (c.seed != nullptr) ::setenv("POMELO_SEED", c.seed, 1);
    log.Clear();
    EXPECT_EQ(RunGame(c.args), 2);
    ::unsetenv("POMELO_SEED");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
  }
}

TEST_F(GameMain, ContentThatDoesNotLoadExitsOne) {
  struct Case {
    const char* file;
    const char* bytes;
    const char* line;
  };
  for (const Case& c : {Case{"scenes/ci.json", R"({"objects": [)",
                             "[Pomelo] the start scene Assets/Contents/Local/Scenes/CI did not load; quitting"},
                        Case{"scenes/boot.json", "{", "[Pomelo] the first scene did not load; not starting"},
                        Case{"catalog.json", R"({"entries": []})", "[Pomelo] no content in "}}) {
    SCOPED_TRACE(c.file);
    fs::remove_all(m_root / "content");
    log.Clear();
    EXPECT_EQ(Run(ContentWith(c.file, c.bytes), 120), 1);
    EXPECT_TRUE(log.Contains(c.line));
  }
  // A start scene of the wrong shape fails the same way.
  fs::remove_all(m_root / "content");
  EXPECT_EQ(Run(ContentWith("scenes/ci.json", "[]")), 1);
}

TEST_F(GameMain, ASecondInstanceOnTheSameDataFolderIsRefused) {
  std::string error;
  const std::optional<platform::DataDirLock> first = platform::DataDirLock::Acquire(Data(), &error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(Run(kShipped), 1);
  EXPECT_EQ(log.Matching("[Pomelo]"),
            std::vector<std::string>{"[Pomelo] the data folder " + Data().string() +
                                     " is in use by another instance of the game; not starting"});
  EXPECT_FALSE(log.Contains("[Opal]")) << "nothing booted";
}

namespace {

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) names.push_back(entry.path().lexically_relative(dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A save the game cannot read (another owner's file, mode 000) is the
// player's progress all the same: the run stops with one line and exit
// status 1, and that file, its name and the folder's other saves are left
// as they were. No account is made over it, no copy, no reset.
TEST_F(GameMain, ASaveThatCannotBeReadStopsTheGameAndIsLeftAsItIs) {
  for (const std::string name : {"save", "DummyDB", "DummyUserID", "DummyUserID_notify"}) {
    SCOPED_TRACE(name);
    fs::remove_all(Data());
    fs::create_directories(Data());
    const std::string held = "{\"held\": \"the player's " + name + "\"}";
    std::ofstream(Data() / name) << held;
    test_support::GiveToNobody(m_root);
    [[maybe_unused]] const int owner = ::chown((Data() / name).c_str(), 0, 0);
    fs::permissions(Data() / name, fs::perms::none);
    const std::vector<std::string> before = Listing(Data());
    const int rc = test_support::AsNobody([&] {
      LogRecorder child;
      const int exit = RunGame({"--content", kShipped.string(), "--data-dir", Data().string(), "--frames", "1200",
                                "--stage", "Stage_0001"});
      if (exit != 1) return 10 + exit;
      const std::string line = (Data() / name).string() + ": cannot be read: Permission denied; the file is left as it "
                                                          "is and the game stops";
      if (child.Count(line) != 1) return 20;
      if (child.Contains("resetting") || child.Contains("a new account was made")) return 21;
      if (child.Contains("######## Play Match ########")) return 22;  // nothing plays an account it cannot keep
      return 0;
    });
    if (rc == test_support::kCannotDrop) GTEST_SKIP() << test_support::kCannotDropReason;
    EXPECT_EQ(rc, 0);
    fs::permissions(Data() / name, fs::perms::owner_read);
    std::ifstream in(Data() / name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), held);
    // What the run wrote before it read the file (the device settings, a
    // new database before the account's files) may stay; nothing was kept
    // as a copy and the file kept its name.
    for (const std::string& entry : Listing(Data())) EXPECT_EQ(entry.find(".broken"), std::string::npos) << entry;
    for (const std::string& entry : before) EXPECT_TRUE(fs::exists(Data() / entry)) << entry;
  }
}

// A data folder that cannot be written would lose the whole session: the
// game refuses it before anything boots, as it refuses a second instance.
TEST_F(GameMain, ADataFolderThatCannotBeWrittenIsRefusedBeforeTheTitle) {
  fs::create_directories(Data());
  test_support::GiveToNobody(m_root);
  fs::permissions(Data(), fs::perms::owner_read | fs::perms::owner_exec);
  const int rc = test_support::AsNobody([&] {
    LogRecorder child;
    if (Run(kShipped) != 1) return 1;
    if (child.Matching("[Pomelo]") != std::vector<std::string>{"[Pomelo] the data folder " + Data().string() +
                                                               " cannot be written (Permission denied); not starting"}) {
      return 2;
    }
    if (child.Contains("[Opal]")) return 3;  // nothing booted
    return 0;
  });
  if (rc == test_support::kCannotDrop) GTEST_SKIP() << test_support::kCannotDropReason;
  EXPECT_EQ(rc, 0);
  fs::permissions(Data(), fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(Data()));
}

namespace {

// The picture a run wrote against its committed reference (written instead
// with POMELO_UPDATE_REFERENCES=1; look at it before committing).
void ExpectPicture(const fs::path& drawn, const std::string& name) {
  const fs::path reference = fs::path(POMELO_SOURCE_DIR) / "tests/app/reference" / (name + ".png");
  if (reference_picture::UpdateRequested()) {
    fs::create_directories(reference.parent_path());
    fs::copy_file(drawn, reference, fs::copy_options::overwrite_existing);
  }
  const reference_picture::Diff diff = reference_picture::ComparePng(drawn, reference);
  EXPECT_TRUE(diff.Same()) << drawn << " against " << reference << ": " << reference_picture::Describe(diff);
}

}  // namespace

// The two boxes of the saves, drawn as a player sees them (a screenshot run
// draws what the window would): a save that cannot be read stops the game
// with its box over the screen; a save that fails once the game runs (every
// file the player's, the folder open to new files but none of them
// replaceable) is told in its box, and the game plays on.
TEST_F(GameMain, TheSaveBoxesAreDrawnInWords) {
  if (::geteuid() != 0) GTEST_SKIP() << "the folders are set up for another user: root's ownership is needed";
  const fs::path picture = m_root / "box.png";
  {
    SCOPED_TRACE("unreadable");
    fs::create_directories(Data());
    std::ofstream(Data() / "DummyDB") << "{}";
    test_support::GiveToNobody(m_root);
    [[maybe_unused]] const int owner = ::chown((Data() / "DummyDB").c_str(), 0, 0);
    fs::permissions(Data() / "DummyDB", fs::perms::none);
    const int rc = test_support::AsNobody([&] {
      const int exit = RunGame({"--content", kShipped.string(), "--data-dir", Data().string(), "--frames", "600",
                                "--seed", "7", "--stage", "Stage_0001", "--screenshot", picture.string()});
      return exit == 1 && fs::exists(picture) ? 0 : 10 + exit;
    });
    if (rc == test_support::kCannotDrop) GTEST_SKIP() << test_support::kCannotDropReason;
    ASSERT_EQ(rc, 0);
    ExpectPicture(picture, "save_unreadable_box");
  }
  {
    SCOPED_TRACE("not saved");
    fs::remove_all(Data());
    fs::remove(picture);
    // Two runs make the account and play; then its files are root's, in a
    // folder anyone may add to but where only a file's owner may replace one.
    for (int run = 0; run < 2; ++run) {
      ASSERT_EQ(RunGame({"--content", kShipped.string(), "--data-dir", Data().string(), "--frames", "500",
                         "--stage", "Stage_0001"}),
                0);
    }
    for (const auto& entry : fs::directory_iterator(Data())) {
      if (entry.is_regular_file()) fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write |
                                                                     fs::perms::group_read | fs::perms::others_read);
    }
    fs::permissions(Data(), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(m_root, fs::perms::all);
    const int rc = test_support::AsNobody([&] {
      LogRecorder child;
      const int exit = RunGame({"--content", kShipped.string(), "--data-dir", Data().string(), "--frames", "600",
                                "--seed", "7", "--stage", "Stage_0001", "--screenshot", picture.string()});
      if (exit != 0 || !fs::exists(picture)) return 10 + exit;
      return child.Contains("Storage.WriteAtomic(") ? 0 : 2;
    });
    ASSERT_EQ(rc, 0);
    ExpectPicture(picture, "save_failed_box");
  }
}

// `--stage` with the default frames reaches the stage and plays its
// opening, to the first hint. A second such run in the same process finds
// nothing the first one's runtime held (the stage's configuration went
// with it), and from the same seed it deals the same board: the same
// first hint.
TEST_F(GameMain, TwoStageRunsInOneProcessEachPlayTheStageAndDealTheSameBoard) {
  std::vector<std::vector<std::string>> hints;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    log.Clear();
    EXPECT_EQ(RunGame({"--headless", "--content", kShipped.string(), "--data-dir", Data().string(), "--seed", "7",
                       "--stage", "Stage_0001"}),
              0);
    EXPECT_EQ(log.Count("[Match] ######## Play Match ########"), 1);
    hints.push_back(log.Matching("Logic.PomeloDB.GetHint(): ------ Hint:"));
    ASSERT_FALSE(hints.back().empty()) << "the opening played to the player's first move";
  }
  EXPECT_EQ(hints[0].front(), hints[1].front());
}
