// The fixed "en-US" stamps, UTC both ways.
#include "platform/text/stamp.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono;

TEST(Stamp, WritesTheGeneralPattern) {
  // Month, day and hour carry no leading zero, minutes and seconds do. Hour 0 is written as 12 AM
  // and hour 12 as 12 PM.
  EXPECT_EQ(platform::ToEnUsStamp(platform::kMinStamp), "1/1/0001 12:00:00 AM");
  EXPECT_EQ(platform::ToEnUsStamp(sys_days{2024y / 5 / 1} + hours{15}), "5/1/2024 3:00:00 PM");
  EXPECT_EQ(platform::ToEnUsStamp(sys_days{2023y / 11 / 30} + hours{12} + minutes{30} + seconds{1}),
            "11/30/2023 12:30:01 PM");
  EXPECT_EQ(platform::ToEnUsStamp(sys_days{9999y / 12 / 31} + hours{23} + minutes{59} + seconds{59}),
            "12/31/9999 11:59:59 PM");
}

TEST(Stamp, ReadsWhatTheConventionsRead) {
  const platform::UtcStamp pm = sys_days{2024y / 5 / 1} + hours{15};
  struct Case {
    std::string text;
    platform::UtcStamp expected;
  };
  // The first eight spellings all mean the same instant. Missing seconds count as zero, a missing
  // time as midnight, and the fraction .750 is dropped.
  const std::vector<Case> cases = {
      {"5/1/2024 3:00:00 PM", pm},
      {"05/01/2024 03:00:00 pm", pm},
      {"  5/1/2024 3:00 PM ", pm},
      {"5/1/2024 15:00:00", pm},
      {"2024-05-01 15:00:00", pm},
      {"2024-05-01T15:00:00Z", pm},
      {"2024-05-01T15:00:00.750Z", pm},
      {"2024/5/1 15:00", pm},
      {"5/1/2024", sys_days{2024y / 5 / 1}},
      {"5/1/2024 12:00:00 AM", sys_days{2024y / 5 / 1}},
      {"5/1/2024 12:15:00 PM", sys_days{2024y / 5 / 1} + hours{12} + minutes{15}},
      {"1/1/0001 12:00:00 AM", platform::kMinStamp},
      {"2/29/2024 1:02:03 AM", sys_days{2024y / 2 / 29} + hours{1} + minutes{2} + seconds{3}},
  };
  for (const Case& c : cases) {
    const auto read = platform::ParseEnUsStamp(c.text);
    // Stops the test here, since the next line dereferences the optional.
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(*read, c.expected) << c.text;
  }
}

TEST(Stamp, RefusesWhatIsNotADate) {
  // Among these, 2023 is no leap year, hour 0 does not go with PM, dashes need the year first, and
  // a time needs its minutes.
  for (const char* text : {"", "hello", "13/1/2024", "2/30/2023", "2/29/2023", "5/1/24", "5/1/2024 25:00:00",
                           "5/1/2024 0:00 PM", "5/1/2024 3:60:00", "5/1/2024 3:00:00 PM tomorrow", "0/0/0000",
                           "5-1-2024", "2024-05-01 15"}) {
    EXPECT_FALSE(platform::ParseEnUsStamp(text).has_value()) << text;
  }
}

TEST(Stamp, RoundTripsWholeSeconds) {
  // Whole seconds only, because the text has no fraction to carry. The 2038 stamp is 2^31 seconds
  // after the epoch, one more than a signed 32-bit count holds.
  for (const platform::UtcStamp stamp :
       {platform::kMinStamp, platform::UtcStamp{sys_days{1999y / 12 / 31} + hours{23} + minutes{59} + seconds{59}},
        platform::UtcStamp{sys_days{2038y / 1 / 19} + hours{3} + minutes{14} + seconds{8}}}) {
    // An empty optional compares unequal to any stamp, so a refused text fails the check without
    // being dereferenced.
    EXPECT_EQ(platform::ParseEnUsStamp(platform::ToEnUsStamp(stamp)), stamp);
  }
}
