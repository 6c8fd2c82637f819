// The key-value preferences: kept across runs, written at every change, and
// a file that cannot be read neither crashes nor loses what was in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>
#include <string>

#include "platform/storage/preferences.h"
#include "platform/storage/storage.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Exercises the static Preferences through a real file in a temporary folder, with Reload standing
// in for a new run. The fixture points Storage at a folder named after the process id, so test
// processes running side by side do not share files. The tests cover stored values, switching
// folders, unreadable files and refused numbers; a last test checks Parse and Write on plain text
// without the fixture.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("pomelo_prefs_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    platform::Storage::SetDataDir(m_dir);
    // The values are static, so whatever an earlier test left in memory is dropped once the new
    // folder is set.
    platform::Preferences::Reload();
  }
  void TearDown() override {
    platform::Preferences::Reload();
    platform::Storage::ClearDataDirOverride();
    fs::remove_all(m_dir);
  }
  fs::path File() const { return m_dir / platform::Preferences::kFileName; }
  // The stream is a temporary, closed at the end of the statement, so the whole text is in the
  // file before the caller goes on to read it.
  void WriteFile(const std::string& text) { std::ofstream(File(), std::ios::trunc) << text; }
  fs::path m_dir;
};

TEST_F(PreferencesTest, ValuesSurviveANewRunAndAMissingKeyGivesTheFallback) {
  using platform::Preferences;
  EXPECT_EQ(Preferences::GetInt("LOADING_MINIGAME_SCORE", 7), 7);
  EXPECT_FALSE(Preferences::HasKey("LOADING_MINIGAME_SCORE"));
  ASSERT_TRUE(Preferences::SetInt("LOADING_MINIGAME_SCORE", -140));
  ASSERT_TRUE(Preferences::SetFloat("volume", 0.25f));
  ASSERT_TRUE(Preferences::SetString("name", "\xe3\x81\x82 b"));
  ASSERT_TRUE(Preferences::SetInt("gone", 1));
  ASSERT_TRUE(Preferences::DeleteKey("gone"));

  Preferences::Reload();  // what the next run reads from the disk
  EXPECT_EQ(Preferences::GetInt("LOADING_MINIGAME_SCORE"), -140);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Preferences::GetString("name"), "\xe3\x81\x82 b");
  EXPECT_FALSE(Preferences::HasKey("gone"));
  // A value of another kind answers the fallback, as a missing one does.
  EXPECT_EQ(Preferences::GetInt("name", 3), 3);
  // The kinds are kept apart in both directions: a stored float is not turned into text, just as a
  // stored text is not turned into an int.
  EXPECT_EQ(Preferences::GetString("volume", "x"), "x");
}

TEST_F(PreferencesTest, AnotherDataFolderHasItsOwnValues) {
  using platform::Preferences;
  ASSERT_TRUE(Preferences::SetInt("k", 1));
  const fs::path other = m_dir / "other";
  platform::Storage::SetDataDir(other);
  // No Reload comes between: changing the data folder is enough to switch to that folder's values,
  // and changing back finds the 1 again, not the 2.
  EXPECT_FALSE(Preferences::HasKey("k"));
  ASSERT_TRUE(Preferences::SetInt("k", 2));
  platform::Storage::SetDataDir(m_dir);
  EXPECT_EQ(Preferences::GetInt("k"), 1);
}

TEST_F(PreferencesTest, AnUnreadableFileIsLoggedOnceAndKeptAsideBeforeTheFirstWrite) {
  using platform::Preferences;
  const std::string bad = "{\"LOADING_MINIGAME_SCORE\": 40, \"cut";
  WriteFile(bad);
  // The capture has to be in place before the first Get, because it is that read which logs the
  // error.
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("LOADING_MINIGAME_SCORE", -1), -1);
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_TRUE(fs::exists(File())) << "reading alone changes nothing on the disk";

  ASSERT_TRUE(Preferences::SetInt("LOADING_MINIGAME_SCORE", 60));
  std::ifstream aside(m_dir / (std::string(Preferences::kFileName) + ".bad"));
  // The extra parentheses around the first iterator keep this a variable; without them the line
  // would declare a function.
  const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
  // The copy set aside holds the damaged text byte for byte, so the cut score of 40 can still be
  // recovered by hand after 60 was saved.
  EXPECT_EQ(kept, bad);
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("LOADING_MINIGAME_SCORE"), 60);
}

// The key is outside text: a line feed in it must not start a log line of
// its own.
TEST_F(PreferencesTest, AnUnreadableKeyIsLoggedOnOneLine) {
  // The file holds a backslash and an n, which JSON decodes to a real line feed in the key. The
  // value 8e85 is beyond a float, whose limit is about 3.4e38, so the read fails and its error
  // names the key.
  WriteFile("{\"\\n[Platform] forged\":8e85}");
  LogCapture log;
  EXPECT_EQ(platform::Preferences::GetInt("k", -1), -1);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0].find('\n'), std::string::npos) << log.errors[0];
  // The key must appear with its line feed escaped again, as the two characters backslash and n.
  EXPECT_NE(log.errors[0].find("\\n[Platform] forged"), std::string::npos) << log.errors[0];
}

TEST_F(PreferencesTest, ANumberJsonCannotHoldIsRefusedAndTheFileStaysReadable) {
  using platform::Preferences;
  ASSERT_TRUE(Preferences::SetFloat("f", 1.5f));
  LogCapture log;
  // Dividing by zero gives infinity here, and JSON has no way to write infinity or NaN. The
  // refused call leaves the earlier 1.5 in the file, as the Reload below shows.
  EXPECT_FALSE(Preferences::SetFloat("f", 1.0f / 0.0f));
  EXPECT_FALSE(Preferences::SetFloat("g", std::numeric_limits<float>::quiet_NaN()));
  Preferences::Reload();
  EXPECT_FLOAT_EQ(Preferences::GetFloat("f"), 1.5f);
  EXPECT_FALSE(Preferences::HasKey("g"));
}

TEST(PreferencesFormat, BadFilesGiveOneLineAndNoValues) {
  struct Case {
    const char* text;
    const char* why;
  };
  // The whole numbers sit where a careless narrowing would go unnoticed: 4294967296 is 2 to the
  // 32nd and would become 0, and 18446744073709551615 would become -1.
  for (const Case& c : {Case{"", "empty"}, Case{"[1,2]", "not an object"}, Case{"{\"a\":", "cut"},
                        Case{"{\"a\":null}", "null"}, Case{"{\"a\":[1]}", "array"}, Case{"{\"a\":{}}", "object"},
                        Case{"{\"a\":true}", "bool"}, Case{"{\"a\":4294967296}", "beyond int"},
                        Case{"{\"a\":18446744073709551615}", "unsigned that would wrap"},
                        Case{"{\"a\":-2147483649}", "below int"}, Case{"{\"a\":1e39}", "beyond float"}}) {
    std::string error;
    EXPECT_FALSE(platform::Preferences::Parse(c.text, &error).has_value()) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.why;
  }
  std::string error;
  // -2147483648 is the lowest int and is still accepted, one above the refused -2147483649 in the
  // table.
  const auto values = platform::Preferences::Parse("{\"i\":-2147483648,\"f\":0.5,\"s\":\"x\"}", &error);
  ASSERT_TRUE(values.has_value()) << error;
  EXPECT_EQ(std::get<int>(values->at("i")), INT32_MIN);
  // Writing the values and parsing them again must give equal values of the same kinds; 0.5 is
  // exact in binary, so plain equality holds.
  EXPECT_EQ(platform::Preferences::Parse(platform::Preferences::Write(*values), &error), values);
}

}  // namespace
