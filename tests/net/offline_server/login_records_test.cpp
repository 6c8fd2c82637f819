// The queen's-buff period and the witch world's opening hours that login
// hands the client.
#include "tests/net/offline_server/offline_fixture.h"

namespace {

// Sets the fixed clock and the stored tier by hand and calls the two calculations directly, so
// neither an account nor a routine is needed.
class LoginRecords : public OfflineServerTest {
 protected:
  void SetUp() override { BootAndConfigure(); }
};

}  // namespace

TEST_F(LoginRecords, TheQueensBuffPeriodFollowsTheDevicesCalendar) {
  struct Case {
    const char* what;
    DummyTime now;
    std::chrono::seconds offset;
    QueensBuff type;
    DummyTime ends;
  };
  // A period ends at the midnight where weekdays and weekend meet: Saturday 4 May or Monday 6 May.
  // With nine hours of offset, Friday 20:00 UTC is Saturday 05:00 on the device, so the weekend
  // buff holds and ends at the same 6 May 00:00 as without an offset.
  for (const Case& c : {Case{"Wednesday", At(2024, 5, 1, 10), {}, QueensBuff::WEEKDAY, At(2024, 5, 4)},
                        Case{"Friday night", At(2024, 5, 3, 23, 59), {}, QueensBuff::WEEKDAY, At(2024, 5, 4)},
                        Case{"Saturday", At(2024, 5, 4, 0), {}, QueensBuff::WEEKEND, At(2024, 5, 6)},
                        Case{"Sunday", At(2024, 5, 5, 12), {}, QueensBuff::WEEKEND, At(2024, 5, 6)},
                        Case{"Friday UTC, Saturday locally", At(2024, 5, 3, 20), std::chrono::hours(9),
                             QueensBuff::WEEKEND, At(2024, 5, 6)}}) {
    clock->now = c.now;
    clock->offset = c.offset;
    const CUserQueensBuffInfo info = server->calcQueensBuff();
    EXPECT_EQ(info.m_type, c.type) << c.what;
    EXPECT_EQ(info.m_stamp, ToUtcStamp(c.ends)) << c.what;
  }
  // A stored tier out of range is brought to the nearest end: 7 gives TIER_3 and -2 gives TIER_0.
  DB().QueensBuffTier = 7;
  EXPECT_EQ(server->calcQueensBuff().m_tier, QueensBuffTier::TIER_3);
  DB().QueensBuffTier = -2;
  EXPECT_EQ(server->calcQueensBuff().m_tier, QueensBuffTier::TIER_0);
}

TEST_F(LoginRecords, TheWitchWorldOpensFromSixToElevenPmUtc) {
  struct Case {
    DummyTime now;
    bool open;
    float hoursLeft;
  };
  // The seconds count to the closing while open and to the next opening while closed. At 23:00
  // sharp it is already closed, with 19 hours left until 18:00 the next day.
  for (const Case& c : {Case{At(2024, 5, 1, 10), false, 8.0f}, Case{At(2024, 5, 1, 18), true, 5.0f},
                        Case{At(2024, 5, 1, 22, 30), true, 0.5f}, Case{At(2024, 5, 1, 23), false, 19.0f}}) {
    clock->now = c.now;
    float remain = -1.0f;
    EXPECT_EQ(server->checkOpenWitch(remain), c.open) << Text(c.now);
    EXPECT_FLOAT_EQ(remain, c.hoursLeft * 3600.0f) << Text(c.now);
  }
}
