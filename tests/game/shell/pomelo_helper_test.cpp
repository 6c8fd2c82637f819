// Date text in the fixed "en-US" form, and the favour-mission play stamp.
#include "game/shell/pomelo_helper.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "game/shell/pomelo_game.h"
#include "tests/support/log_recorder.h"

namespace {
// "Never" in stamps: 0001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_seconds kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}  // namespace

namespace {

using namespace std::chrono;

// The fields are taken as UTC, and time fields left out mean midnight. Nothing here checks the
// date, so pass only days that exist.
platform::UtcStamp At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
  return platform::UtcStamp{sys_days{year{y} / month{m} / day{d}}} + hours{h} + minutes{min} + seconds{s};
}

// Local dates depend on the zone; these cases are written for UTC.
class InUtc : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied into m_old before setenv runs, because the pointer from getenv may not
    // survive a change to the environment.
    const char* tz = ::getenv("TZ");
    if (tz != nullptr) m_old = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    if (m_old) {
      ::setenv("TZ", m_old->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Empty means TZ was not set at all, which differs from set to an empty text; TearDown then
  // removes the variable instead of writing one.
  std::optional<std::string> m_old;
};

}  // namespace

TEST(CPomeloHelper, StampsUseTheEnUsGeneralPatternAsUtc) {
  struct Case {
    platform::UtcStamp stamp;
    const char* text;
  };
  // Hour 0 prints as 12 AM and hour 12 as 12 PM, so 00:05:09 becomes 12:05:09 AM. Month, day and
  // hour carry no leading zero, while the year is padded to four digits.
  for (const Case& c :
       {Case{kYearOne, "1/1/0001 12:00:00 AM"}, Case{At(2024, 5, 1, 15), "5/1/2024 3:00:00 PM"},
        Case{At(2024, 12, 31, 0, 5, 9), "12/31/2024 12:05:09 AM"},
        Case{At(2023, 7, 4, 12, 30), "7/4/2023 12:30:00 PM"}}) {
    EXPECT_EQ(CPomeloHelper::ToUTCStr(c.stamp), c.text);
    EXPECT_EQ(CPomeloHelper::ToDateTime(c.text), c.stamp) << c.text;
  }
}

TEST(CPomeloHelper, AMalformedStampIsReportedAndReadAsTheMinimumDate) {
  LogRecorder log;
  // Each text fails in its own way: nothing at all, month 13, a day February lacks, a word, and a
  // good stamp with text after it.
  for (const char* text : {"", "13/1/2024 1:00:00 PM", "2/30/2024", "tomorrow", "5/1/2024 3:00:00 PM extra"}) {
    EXPECT_EQ(CPomeloHelper::ToDateTime(text), kYearOne) << text;
  }
  // One error per call, so the five texts give five.
  EXPECT_EQ(log.ErrorCount(), 5);
  EXPECT_TRUE(log.Contains("[Pomelo] CPomeloHelper.ToDateTime(\"tomorrow\"): Not a date, using the minimum date."));
}

TEST_F(InUtc, TheFavourMissionStampIsTheComingThursday) {
  struct Case {
    platform::UtcStamp now;
    platform::UtcStamp next;
  };
  // The result is midnight at the start of the first Thursday after today, so the time of day is
  // dropped: Saturday 23:59 still gives 00:00 on the 9th. On a Thursday, today itself does not
  // count.
  for (const Case& c : {Case{At(2024, 5, 1, 18), At(2024, 5, 2)},      // Wednesday: the next day
                        Case{At(2024, 5, 2, 9), At(2024, 5, 9)},       // Thursday: a week later
                        Case{At(2024, 5, 4, 23, 59), At(2024, 5, 9)},  // Saturday: five days later
                        Case{At(2024, 5, 5), At(2024, 5, 9)}}) {       // Sunday
    EXPECT_EQ(PomeloGame::NextFavorMissionPlayStamp(c.now), c.next) << CPomeloHelper::ToUTCStr(c.now);
  }
}

TEST_F(InUtc, ALocalTimeOfDayIsTheUtcOneInUtc) {
  EXPECT_EQ(CPomeloHelper::ToLocalHHMM(hours{13} + minutes{30}), hours{13} + minutes{30});
}

TEST(CPomeloHelperZone, ALocalTimeOfDayAddsTheZonesOffsetWithoutWrapping) {
  const char* old = ::getenv("TZ");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("TZ", "<+09>-9", 1);  // nine hours east of UTC, no daylight saving
  ::tzset();
  // 20 + 9 = 29, and the result stays 29 hours instead of becoming 5, so it can pass the end of
  // the day.
  EXPECT_EQ(CPomeloHelper::ToLocalHHMM(hours{20}), hours{29});
  // EXPECT_EQ does not leave the test on failure, so the zone is put back either way; an ASSERT
  // above would skip this.
  if (saved) {
    ::setenv("TZ", saved->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}
