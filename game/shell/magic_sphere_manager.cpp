#include "game/shell/magic_sphere_manager.h"

#include <algorithm>

#include "game/shell/pomelo_game.h"
#include "platform/routine/scheduler.h"

std::uint32_t MagicSphereManager::count() const {
  return PomeloGame::__IsExist() ? PomeloGame::MyPoints()[PointKind::MAGIC_SPHERE] : 0;
}

void MagicSphereManager::setCount(std::uint32_t n) {
  if (PomeloGame::__IsExist()) PomeloGame::MyPoints().SetWithoutDirty(PointKind::MAGIC_SPHERE, n);
}

void MagicSphereManager::Init(platform::UtcStamp serverTime, std::uint32_t maxNum, int chargeRateSec) {
  if (serverTime == platform::kMinStamp) return;
  m_valid = true;
  m_gapServer = std::chrono::duration_cast<timed::Span>(timed::Now() - timed::TimePoint(serverTime));
  m_maxNum = maxNum;
  m_chargeRate = chargeRateSec * 1000;
}

std::string MagicSphereManager::chargeTimeForUI() const {
  if (count() >= m_maxNum || m_chargeTime <= timed::Span::zero() || m_chargeRate <= 0) return "MAX";
  const auto r = m_chargeTime.count() % m_chargeRate;
  return timed::MinutesSeconds(timed::Span(r == 0 ? m_chargeRate : r));
}

void MagicSphereManager::tellRemain() {
  const std::string text = chargeTimeForUI();
  const auto listeners = m_listeners;
  for (IMagicSphereListener* l : listeners) l->OnChangedRemainChargeTime(text);
}

void MagicSphereManager::AddListener(IMagicSphereListener* listener) {
  if (!m_valid || listener == nullptr) return;
  listener->OnChangedRemainChargeTime(chargeTimeForUI());
  m_listeners.push_back(listener);
}

void MagicSphereManager::RemoveListener(IMagicSphereListener* listener) {
  if (!m_valid) return;
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void MagicSphereManager::SetStamp(platform::UtcStamp stamp) {
  if (!m_valid) return;
  if (stamp == platform::kMinStamp) {
    ClearStamp();
    return;
  }
  const timed::TimePoint now = timed::Now();
  if (count() >= m_maxNum || now >= timed::TimePoint(stamp)) return;
  stopSimulate();
  m_stamp = timed::TimePoint(stamp);
  m_chargeTime = std::chrono::duration_cast<timed::Span>(m_stamp - now) - m_gapServer;
  runSimulate();
}

void MagicSphereManager::ClearStamp() {
  m_chargeTime = timed::Span::zero();
  tellRemain();
}

bool MagicSphereManager::Consume() {
  const std::uint32_t before = count();
  if (!m_valid || before == 0) return false;
  setCount(before - 1);
  const PomeloSharedData* shared = PomeloGame::__IsExist() ? PomeloGame::SharedData() : nullptr;
  const std::uint32_t max = shared != nullptr ? shared->MAX_MAGIC_SPHERES : m_maxNum;
  if (before > max) return true;
  const timed::Span period(m_chargeRate);
  if (IsCharging()) {
    m_stamp += period;
    m_chargeTime += period;
    tellRemain();
    return true;
  }
  m_stamp = timed::Now() + period;
  m_chargeTime = period;
  runSimulate();
  return true;
}

void MagicSphereManager::Clear() {
  m_valid = false;
  stopSimulate();
  m_latestStamp = timed::MinDate();
  m_chargeTime = timed::Span::zero();
  m_listeners.clear();
}

void MagicSphereManager::runSimulate() { m_simulateCO = platform::StartRoutine(*this, co_simulate()); }

void MagicSphereManager::stopSimulate() {
  if (!m_simulateCO.IsNull()) platform::RoutineScheduler::Current()->Stop(m_simulateCO);
  m_simulateCO = {};
}

void MagicSphereManager::fill() {
  m_latestStamp = timed::MinDate();
  m_chargeTime = timed::Span::zero();
  setCount(m_maxNum);
  tellRemain();
}

void MagicSphereManager::procSimulate() {
  m_chargeTime -= std::chrono::duration_cast<timed::Span>(timed::Now() - m_latestStamp);
  if (m_chargeRate <= 0) return;
  const auto ms = m_chargeTime.count();
  const auto periods = ms / m_chargeRate + (ms % m_chargeRate > 0 ? 1 : 0);
  const auto expected = static_cast<std::int64_t>(m_maxNum) - periods;
  if (expected == static_cast<std::int64_t>(count()) + 1) setCount(static_cast<std::uint32_t>(expected));
}

platform::Routine MagicSphereManager::co_simulate() {
  for (;;) {
    tellRemain();
    if (m_chargeTime <= timed::Span::zero()) break;
    m_latestStamp = timed::Now();
    co_yield platform::WaitForSecondsRealtime{1.0f};
    procSimulate();
  }
  m_simulateCO = {};
  fill();
}

void MagicSphereManager::OnApplicationPause(bool paused) {
  if (paused) {
    m_simulatingOnPause = IsCharging();
    if (m_simulatingOnPause) stopSimulate();
    return;
  }
  if (!m_simulatingOnPause) return;
  m_simulatingOnPause = false;
  procSimulate();
  if (m_chargeTime <= timed::Span::zero()) {
    fill();
    return;
  }
  m_latestStamp = timed::Now();
  runSimulate();
}
