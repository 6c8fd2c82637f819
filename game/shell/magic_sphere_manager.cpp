/*
 * Keeps the count of magic spheres and the moment they are full again, on top of the shared timed
 * refill. The count itself lives in PomeloGame's points, and this class holds only the refill
 * stamp and the listeners. Init has to succeed first, since adding listeners, setting stamps and
 * consuming do nothing before it.
 */
#include "game/shell/magic_sphere_manager.h"


#include "game/shell/pomelo_game.h"

std::uint32_t MagicSphereManager::count() const {
  return PomeloGame::__IsExist() ? PomeloGame::MyPoints()[PointKind::MAGIC_SPHERE] : 0;
}

void MagicSphereManager::setCount(std::uint32_t n) {
  if (PomeloGame::__IsExist()) PomeloGame::MyPoints().SetWithoutDirty(PointKind::MAGIC_SPHERE, n);
}

void MagicSphereManager::Init(platform::UtcStamp serverTime, std::uint32_t maxNum, int chargeRateSec) {
  if (serverTime == platform::kMinStamp) return;
  initRefill(serverTime, maxNum, chargeRateSec);
}

void MagicSphereManager::tellRemain() {
  const std::string& text = chargeTimeForUI();
  m_listeners.Tell([&](IMagicSphereListener& l) { l.OnChangedRemainChargeTime(text); });
}

void MagicSphereManager::AddListener(IMagicSphereListener* listener) {
  if (!m_valid || listener == nullptr) return;
  // A new listener hears the current time at once rather than at the next tick.
  listener->OnChangedRemainChargeTime(chargeTimeForUI());
  m_listeners.Add(listener);
}

void MagicSphereManager::RemoveListener(IMagicSphereListener* listener) {
  if (!m_valid) return;
  m_listeners.Remove(listener);
}

void MagicSphereManager::SetStamp(platform::UtcStamp stamp) {
  if (!m_valid) return;
  if (stamp == platform::kMinStamp) {
    ClearStamp();
    return;
  }
  const timed::TimePoint now = timed::Now();
  if (count() >= m_max || now >= timed::TimePoint(stamp)) return;
  stopSimulate();
  m_stamp = timed::TimePoint(stamp);
  m_chargeTime = chargeTimeTo(m_stamp, now);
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
  const std::uint32_t max = shared != nullptr ? shared->MAX_MAGIC_SPHERES : m_max;
  // Above the maximum, the spheres left still fill it, so nothing needs charging. With a maximum
  // of 5, going from 6 to 5 starts no refill; going from 5 to 4 does.
  if (before > max) return true;
  const timed::Span period(m_chargeRate);
  if (IsCharging()) {
    // One more sphere is missing, so full moves one period later: with a 600-second period, 900
    // seconds left become 1500.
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
  m_listeners.Clear();
}

void MagicSphereManager::OnApplicationPause(bool paused) { pauseRefill(paused); }
