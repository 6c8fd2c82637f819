#pragma once
// A count the server refills by one every charge period up to its most
// (hearts, magic spheres). The server keeps the moment the count is full;
// between its answers the client's copy moves on its own: once per
// real-time second the charge time drops, a unit is added each time a
// period completes, and the count is filled when the time is up. A pause
// stops the ticking and the resume catches up on the time passed.
//
// `TOwner` is the manager component the ticking routine runs on. It gives
// `count()`, `setCount(n)` and `tellRemain()`, and may give the hooks
// `onChargeBegin()` (the routine starts), `onChargeEnd()` (the time is up,
// before the fill) and `onChargeResume()` (back from a pause while
// charging); it befriends this base.
#include <chrono>
#include <cstdint>
#include <string>

#include "game/shell/passive_item_manager.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/text/stamp.h"

template <class TOwner>
class TTimedRefill {
 public:
  bool IsInitialized() const { return m_valid; }
  bool IsCharging() const { return !m_simulateCO.IsNull() && !m_simulateCO.IsDone(); }
  timed::Span ChargeTime() const { return m_chargeTime; }
  // "MAX", or the time to the next unit as "mm:ss". The screens are told it
  // every second, so the text is kept and written again only when what it
  // shows changes: a frame that tells it allocates nothing.
  const std::string& chargeTimeForUI() const {
    std::int64_t shown = kShowsMax;
    if (owner().count() < m_max && m_chargeTime > timed::Span::zero() && m_chargeRate > 0) {
      const auto r = m_chargeTime.count() % m_chargeRate;
      shown = std::chrono::duration_cast<std::chrono::seconds>(timed::Span(r == 0 ? m_chargeRate : r)).count();
    }
    if (shown == m_shownSeconds) return m_chargeText;
    m_shownSeconds = shown;
    if (shown == kShowsMax) {
      m_chargeText.assign("MAX");
    } else {
      timed::WriteMinutesSeconds(std::chrono::seconds(shown), m_chargeText);
    }
    return m_chargeText;
  }

 protected:
  explicit TTimedRefill(std::uint32_t max) : m_max(max) {}

  // Valid from the first server time on; the device's clock is told apart
  // from the server's by the gap between them now.
  void initRefill(platform::UtcStamp serverTime, std::uint32_t max, int chargeRateSec) {
    m_valid = true;
    m_gapServer = std::chrono::duration_cast<timed::Span>(timed::Now() - timed::TimePoint(serverTime));
    m_max = max;
    m_chargeRate = chargeRateSec * 1000;
  }
  // The charge time to the server's full-at `stamp` seen `now`, on the
  // device's clock.
  timed::Span chargeTimeTo(timed::TimePoint stamp, timed::TimePoint now) const {
    return std::chrono::duration_cast<timed::Span>(stamp - now) - m_gapServer;
  }

  void runSimulate() { m_simulateCO = platform::StartRoutine(owner(), co_simulate()); }
  void stopSimulate() {
    if (!m_simulateCO.IsNull()) platform::RoutineScheduler::Current()->Stop(m_simulateCO);
    m_simulateCO = {};
  }
  void fill() {
    m_latestStamp = timed::MinDate();
    m_chargeTime = timed::Span::zero();
    owner().setCount(m_max);
    owner().tellRemain();
  }
  // The time since the last tick comes off the charge time; one more
  // completed period adds one unit (a count raised meanwhile is kept).
  void procSimulate() {
    m_chargeTime -= std::chrono::duration_cast<timed::Span>(timed::Now() - m_latestStamp);
    if (m_chargeRate <= 0) return;
    const auto ms = m_chargeTime.count();
    const auto periods = ms / m_chargeRate + (ms % m_chargeRate > 0 ? 1 : 0);
    const auto expected = static_cast<std::int64_t>(m_max) - periods;
    if (expected == static_cast<std::int64_t>(owner().count()) + 1) owner().setCount(static_cast<std::uint32_t>(expected));
  }
  void pauseRefill(bool paused) {
    if (paused) {
      m_simulatingOnPause = IsCharging();
      if (m_simulatingOnPause) stopSimulate();
      return;
    }
    if (!m_simulatingOnPause) return;
    m_simulatingOnPause = false;
    owner().onChargeResume();
    procSimulate();
    if (m_chargeTime <= timed::Span::zero()) {
      fill();
      return;
    }
    m_latestStamp = timed::Now();
    runSimulate();
  }

  void onChargeBegin() {}
  void onChargeEnd() {}
  void onChargeResume() {}

  bool m_valid = false;
  timed::Span m_gapServer{0};
  timed::Span m_chargeTime{0};
  std::uint32_t m_max;
  int m_chargeRate = 10;  // milliseconds a unit
  platform::RoutineHandle m_simulateCO;
  timed::TimePoint m_latestStamp = timed::MinDate();
  bool m_simulatingOnPause = false;

 private:
  // What the kept text shows: whole seconds, or "MAX"; nothing written yet
  // at first.
  static constexpr std::int64_t kShowsMax = -1;
  static constexpr std::int64_t kShowsNothing = -2;
  mutable std::string m_chargeText;
  mutable std::int64_t m_shownSeconds = kShowsNothing;

  TOwner& owner() { return static_cast<TOwner&>(*this); }
  const TOwner& owner() const { return static_cast<const TOwner&>(*this); }

  platform::Routine co_simulate() {
    owner().onChargeBegin();
    for (;;) {
      owner().tellRemain();
      if (m_chargeTime <= timed::Span::zero()) break;
      m_latestStamp = timed::Now();
      co_yield platform::WaitForSecondsRealtime{1.0f};
      procSimulate();
    }
    m_simulateCO = {};
    owner().onChargeEnd();
    fill();
  }
};
