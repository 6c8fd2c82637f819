// Records of the stage and witch-world families that account creation,
// login and the day change hand to the client.
#include <algorithm>

#include "net/offline_server/pomelo_protocol_with_dummy.h"

namespace {

constexpr int kSunday = 0;
constexpr int kSaturday = 6;
constexpr int kMaxReportedTier = 3;
constexpr auto kWitchOpens = std::chrono::hours(18);
constexpr auto kWitchCloses = std::chrono::hours(23);

float SecondsBetween(DummyTime from, DummyTime to) { return std::chrono::duration<float>(to - from).count(); }

}  // namespace

// The period follows the device's calendar: weekdays end on Saturday 00:00,
// the weekend on Monday 00:00.
CUserQueensBuffInfo CPomeloProtocolWithDummy::calcQueensBuff() const {
  const DummyTime today = LocalToday(*m_clock, now());
  const int day = DayOfWeek(today);
  CUserQueensBuffInfo info;
  if (day == kSaturday || day == kSunday) {
    info.m_type = QueensBuff::WEEKEND;
    info.m_stamp = ToUtcStamp(today + std::chrono::days(day == kSaturday ? 2 : 1));
  } else {
    info.m_type = QueensBuff::WEEKDAY;
    info.m_stamp = ToUtcStamp(today + std::chrono::days(6 - day));
  }
  const int tier = m__dummyDB ? m__dummyDB->Data.QueensBuffTier : 0;
  info.m_tier = static_cast<QueensBuffTier>(std::clamp(tier, 0, kMaxReportedTier));
  return info;
}

// Open from 18:00 to 23:00 UTC; `remainTime` is the seconds to the next
// change of state.
bool CPomeloProtocolWithDummy::checkOpenWitch(float& remainTime) const {
  const DummyTime at = now();
  const DummyTime midnight = UtcMidnightOf(at);
  const DummyTime opens = midnight + kWitchOpens;
  const DummyTime closes = midnight + kWitchCloses;
  if (at < opens) {
    remainTime = SecondsBetween(at, opens);
    return false;
  }
  if (at < closes) {
    remainTime = SecondsBetween(at, closes);
    return true;
  }
  remainTime = SecondsBetween(at, opens + std::chrono::days(1));
  return false;
}
