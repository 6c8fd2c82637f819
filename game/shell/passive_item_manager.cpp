/*
 * Counts down timed passive items and tells listeners when each starts and ends. `Init` must
 * receive a server time before times can be set or cleared. A type is active while it stands in
 * the simulate list, and one routine ticks that whole list, ending itself when the list runs
 * empty. Pausing stops the routine, and resuming charges the time spent away in one step.
 */
#include "game/shell/passive_item_manager.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/core/clock.h"
#include "platform/routine/scheduler.h"

namespace timed {

TimePoint Now() { return std::chrono::time_point_cast<Span>(platform::Time::UtcNow()); }

namespace {

// A number as "D2" writes it: its sign, then at least two digits.
char* WriteD2(char* at, char* end, int value) {
  if (value < 0) *at++ = '-';
  // Negating as unsigned keeps the lowest int from overflowing. 7 becomes "07", -5 becomes "-05"
  // and 125 stays "125".
  const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  if (magnitude < 10) *at++ = '0';
  return std::to_chars(at, end, magnitude).ptr;
}

}  // namespace

void WriteMinutesSeconds(Span span, std::string& out) {
  const auto totalSeconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  char text[32];
  // Minutes are not rolled into hours: 3725 seconds gives "62:05".
  char* at = WriteD2(text, std::end(text), static_cast<int>(totalSeconds / 60));
  *at++ = ':';
  at = WriteD2(at, std::end(text), static_cast<int>(totalSeconds % 60));
  out.assign(text, at);
}

std::string MinutesSeconds(Span span) {
  std::string text;
  WriteMinutesSeconds(span, text);
  return text;
}

}  // namespace timed

PassiveItemManager::PassiveItemManager() = default;

bool PassiveItemManager::Valid(PassiveItemType type) {
  const int v = static_cast<int>(type);
  return v >= 0 && v < kTypeCount;
}

std::string PassiveItemManager::timeToSTR(timed::Span remain) {
  // Also covers the -1 that marks a run-out type, so no minus sign reaches the display.
  if (remain <= timed::Span::zero()) return "00:00";
  return timed::MinutesSeconds(remain);
}

void PassiveItemManager::Init(platform::UtcStamp serverTime) {
  // The minimum stamp means no server time; `m_valid` stays as it was, and while it is false
  // `SetPassiveTime` and `ClearPassiveTime` do nothing.
  if (serverTime == platform::kMinStamp) return;
  m_valid = true;
  m_gapServer = std::chrono::duration_cast<timed::Span>(timed::Now() - timed::TimePoint(serverTime));
}

bool PassiveItemManager::IsActivated(PassiveItemType type) const {
  return std::find(m_simulateList.begin(), m_simulateList.end(), type) != m_simulateList.end();
}

timed::Span PassiveItemManager::RemainTime(PassiveItemType type) const {
  return Valid(type) ? m_datas[Index(type)].m_remainTime : timed::Span{-1};
}

void PassiveItemManager::SetPassiveTime(PassiveItemType type, platform::UtcStamp endStamp) {
  if (!Valid(type) || !m_valid) return;
  CPassiveData& data = m_datas[Index(type)];
  const timed::TimePoint now = timed::Now();
  const timed::TimePoint end(endStamp);
  if (endStamp != platform::kMinStamp && now < end) {
    const timed::Span remain = std::chrono::duration_cast<timed::Span>(end - now) - m_gapServer;
    if (remain > timed::Span::zero()) {
      data.m_remainTime = remain;
      // Setting a running type again must not list it twice, or each tick would subtract the
      // elapsed time twice. Its listeners still get `OnActivate` again.
      if (!IsActivated(type)) m_simulateList.push_back(type);
      // Iterates over a copy, since a listener may register or unregister from inside its callback
      // and change the real list.
      const auto listeners = m_listeners[Index(type)];
      for (IPassiveItemListener* l : listeners) l->OnActivate();
      if (data.m_onUpdateFunc) data.m_onUpdateFunc(timeToSTR(data.m_remainTime));
      startSimulate();
      return;
    }
  }
  // A type that is still listed only drops to zero here; the next `procSimulate` removes it and
  // tells its listeners. An unlisted type has no tick coming, so its listeners are told at once.
  data.m_remainTime = timed::Span::zero();
  if (!IsActivated(type)) {
    const auto listeners = m_listeners[Index(type)];
    for (IPassiveItemListener* l : listeners) l->OnDeactivate();
  }
}

void PassiveItemManager::ClearPassiveTime(PassiveItemType type) {
  if (!Valid(type) || !m_valid) return;
  const auto listeners = m_listeners[Index(type)];
  for (IPassiveItemListener* l : listeners) l->OnDeactivate();
  m_simulateList.erase(std::remove(m_simulateList.begin(), m_simulateList.end(), type), m_simulateList.end());
  if (m_simulateList.empty()) stopSimulate();
}

void PassiveItemManager::Register(PassiveItemType type, IPassiveItemListener* listener) {
  if (!Valid(type) || listener == nullptr) return;
  m_listeners[Index(type)].push_back(listener);
  // A late listener learns of a running item immediately; for an inactive type it hears nothing
  // yet.
  if (IsActivated(type)) listener->OnActivate();
}

void PassiveItemManager::Unregister(PassiveItemType type, IPassiveItemListener* listener) {
  if (!Valid(type)) return;
  auto& list = m_listeners[Index(type)];
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void PassiveItemManager::AddOnUpdateRemainTime(PassiveItemType type, const VoidDelegate<std::string>& callback) {
  // Callbacks are taken only while the type is active, because running out wipes them. Add them
  // after activation, and again for each new run.
  if (!Valid(type) || !IsActivated(type)) return;
  CPassiveData& data = m_datas[Index(type)];
  data.m_onUpdateFunc += callback;
  if (callback) callback(timeToSTR(data.m_remainTime));
}

void PassiveItemManager::RemoveOnUpdateRemainTime(PassiveItemType type, const VoidDelegate<std::string>& callback) {
  if (!Valid(type)) return;
  m_datas[Index(type)].m_onUpdateFunc -= callback;
}

// Listeners are dropped without an `OnDeactivate`, and `Init` is needed again before new times are
// accepted.
void PassiveItemManager::Clear() {
  m_valid = false;
  for (std::size_t i = 0; i < kTypeCount; ++i) {
    m_listeners[i].clear();
    m_datas[i] = CPassiveData{};
  }
  m_simulateList.clear();
  stopSimulate();
}

void PassiveItemManager::startSimulate() {
  // Keeps a single routine alive; a second one would tick the same list.
  if (!m_simulateCO.IsNull() && !m_simulateCO.IsDone()) return;
  m_simulateCO = platform::StartRoutine(*this, co_simulate());
}

void PassiveItemManager::stopSimulate() {
  if (!m_simulateCO.IsNull()) platform::RoutineScheduler::Current()->Stop(m_simulateCO);
  m_simulateCO = {};
}

void PassiveItemManager::procSimulate() {
  const timed::TimePoint now = timed::Now();
  // Uses measured time, not an assumed second: with 90 seconds left and 40 elapsed, 50 remain.
  const auto elapsed = std::chrono::duration_cast<timed::Span>(now - m_latestStamp);
  std::vector<PassiveItemType> expired;
  for (const PassiveItemType type : m_simulateList) {
    CPassiveData& data = m_datas[Index(type)];
    data.m_remainTime -= elapsed;
    if (data.m_remainTime > timed::Span::zero()) {
      if (data.m_onUpdateFunc) data.m_onUpdateFunc(timeToSTR(data.m_remainTime));
      continue;
    }
    data.m_remainTime = timed::Span{-1};
    data.m_onUpdateFunc = nullptr;
    // Only collected here, because erasing would disturb the loop over the same list.
    expired.push_back(type);
  }
  for (auto it = expired.rbegin(); it != expired.rend(); ++it) {
    // Removed before the listeners run, so `IsActivated` is already false in `OnDeactivate`, and a
    // listener that sets a new time there keeps its new entry.
    m_simulateList.erase(std::remove(m_simulateList.begin(), m_simulateList.end(), *it), m_simulateList.end());
    const auto listeners = m_listeners[Index(*it)];
    for (IPassiveItemListener* l : listeners) l->OnDeactivate();
  }
}

platform::Routine PassiveItemManager::co_simulate() {
  for (;;) {
    if (m_simulateList.empty()) {
      // Drops its own handle so that the next `startSimulate` begins a fresh routine.
      m_simulateCO = {};
      m_latestStamp = timed::MinDate();
      co_return;
    }
    m_latestStamp = timed::Now();
    co_yield platform::WaitForSecondsRealtime{1.0f};
    procSimulate();
  }
}

void PassiveItemManager::OnApplicationPause(bool paused) {
  if (paused) {
    m_simulatingOnPause = !m_simulateCO.IsNull() && !m_simulateCO.IsDone();
    // `stopSimulate` leaves `m_latestStamp` alone, and the resume step measures the pause from it.
    if (m_simulatingOnPause) stopSimulate();
    return;
  }
  if (!m_simulatingOnPause) return;
  m_simulatingOnPause = false;
  // Runs before the restart, since the new routine overwrites the stamp and the paused time would
  // be lost.
  procSimulate();
  if (m_simulateList.empty()) {
    m_latestStamp = timed::MinDate();
  } else {
    startSimulate();
  }
}
