#pragma once
// The offline server's clock and random source. Both are objects the server
// is handed, so its day changes, recharges and draws can be replayed; the
// engine's clock and random generator stand behind them in the game.
//
// Date-times of the offline database are UTC with milliseconds: a recharge
// counts a started period as a whole one, so a millisecond left matters.
// The file keeps whole seconds (its text twins).
#include <chrono>
#include <memory>

#include "platform/text/stamp.h"

using DummyTime = std::chrono::sys_time<std::chrono::milliseconds>;

// 1/1/0001 12:00:00 AM: a date-time never set.
inline constexpr DummyTime kDummyMinTime{platform::kMinStamp};

// The client's records keep whole seconds.
inline platform::UtcStamp ToUtcStamp(DummyTime time) { return std::chrono::floor<std::chrono::seconds>(time); }
inline DummyTime ToDummyTime(platform::UtcStamp stamp) { return DummyTime{stamp}; }

class IOfflineClock {
 public:
  virtual ~IOfflineClock() = default;
  virtual DummyTime UtcNow() const = 0;
  // The device zone's offset from UTC at the instant.
  virtual std::chrono::seconds LocalOffsetAt(DummyTime instant) const = 0;
};

class IOfflineRandom {
 public:
  virtual ~IOfflineRandom() = default;
  // [min, max); min when the range is empty.
  virtual int Range(int min, int max) = 0;
};

// The engine's UTC clock and the device's zone.
class COfflineEngineClock final : public IOfflineClock {
 public:
  DummyTime UtcNow() const override;
  std::chrono::seconds LocalOffsetAt(DummyTime instant) const override;
};

// The run's one random source (seedable by `--seed`).
class COfflineEngineRandom final : public IOfflineRandom {
 public:
  int Range(int min, int max) override;
};

// The device's calendar date of the instant, as a plain midnight date-time
// (what a local "today" reads as when compared with the UTC clock).
DummyTime LocalToday(const IOfflineClock& clock, DummyTime instant);
// 00:00 UTC of the instant's UTC date.
inline DummyTime UtcMidnightOf(DummyTime instant) { return DummyTime{std::chrono::floor<std::chrono::days>(instant)}; }
// Sunday 0 .. Saturday 6 of a date-time's calendar date.
int DayOfWeek(DummyTime instant);
