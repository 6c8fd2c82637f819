#include "game/shell/heart_mgr.h"

#include "game/shell/pomelo_notification.h"

#include <algorithm>

#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "platform/routine/scheduler.h"
#include "platform/services/local_notifications.h"

namespace {

std::string Localized(const char* key) {
  return LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW()->GetLocalizedText(key) : key;
}

}  // namespace

bool HeartMgr::IsPassive() {
  return PassiveItemManager::__IsExist() && PassiveItemManager::FW()->IsActivated(PassiveItemType::HEART);
}
std::uint32_t HeartMgr::MaxHeart() { return __IsExist() ? FW()->m_maxHeart : 5; }
std::uint32_t HeartMgr::PurchasePrice() { return __IsExist() ? FW()->m_purchasePrice : 2500; }

std::uint32_t HeartMgr::hearts() const { return PomeloGame::__IsExist() ? PomeloGame::MyPoints()[PointKind::HEART] : 0; }

void HeartMgr::setHearts(std::uint32_t count) {
  if (PomeloGame::__IsExist()) PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, count);
}

bool HeartMgr::setup() {
  if (PassiveItemManager::__IsExist()) PassiveItemManager::FW()->Register(PassiveItemType::HEART, this);
  return true;
}

void HeartMgr::cleanup() {
  if (PassiveItemManager::__IsExist()) PassiveItemManager::FW()->Unregister(PassiveItemType::HEART, this);
  stopSimulate();
}

void HeartMgr::ReSetup() { setup(); }

void HeartMgr::Init(platform::UtcStamp serverTime, std::uint32_t maxHeart, std::uint32_t purchasePrice,
                    int chargeRateSec) {
  if (serverTime == platform::kMinStamp) return;
  m_valid = true;
  m_gapServer = std::chrono::duration_cast<timed::Span>(timed::Now() - timed::TimePoint(serverTime));
  m_maxHeart = maxHeart;
  m_purchasePrice = purchasePrice;
  m_chargeRate = chargeRateSec * 1000;
}

std::string HeartMgr::chargeTimeForUI() const {
  if (hearts() >= m_maxHeart || m_chargeTime <= timed::Span::zero() || m_chargeRate <= 0) return "MAX";
  const auto r = m_chargeTime.count() % m_chargeRate;
  return timed::MinutesSeconds(timed::Span(r == 0 ? m_chargeRate : r));
}

void HeartMgr::tellRemain() {
  const std::string text = chargeTimeForUI();
  const auto listeners = m_listeners;
  for (IHeartEventListener* l : listeners) l->OnChangedRemainChargeTime(text);
}

void HeartMgr::tellMode(bool passive) {
  const auto listeners = m_listeners;
  for (IHeartEventListener* l : listeners) l->OnChangedMode(passive);
}

void HeartMgr::cancelNotification() {
  if (m_chargeNoti != 0) platform::LocalNotifications::Cancel(m_chargeNoti);
  m_chargeNoti = 0;
}

void HeartMgr::AddListener(IHeartEventListener* listener) {
  if (!m_valid || listener == nullptr) return;
  listener->OnChangedMode(IsPassive());
  listener->OnChangedPassiveTime(m_strPassiveTime);
  listener->OnChangedRemainChargeTime(chargeTimeForUI());
  m_listeners.push_back(listener);
}

void HeartMgr::RemoveListener(IHeartEventListener* listener) {
  if (!m_valid) return;
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void HeartMgr::SetHeartStamp(platform::UtcStamp stamp) {
  if (!m_valid) return;
  if (stamp == platform::kMinStamp) {
    ClearHeartStamp();
    return;
  }
  const timed::TimePoint now = timed::Now();
  if (hearts() >= m_maxHeart || now >= timed::TimePoint(stamp)) return;
  if (IsPassive()) tellMode(false);
  cancelNotification();
  stopSimulate();
  m_chargeTime = std::chrono::duration_cast<timed::Span>(timed::TimePoint(stamp) - now) - m_gapServer;
  // The stamp comes from the server: one farther off than charging every
  // heart takes cannot be, and a date ages away would overflow the
  // notification's clock. It is held to that time, with one line.
  const timed::Span longest{static_cast<std::int64_t>(m_maxHeart) * std::max(m_chargeRate, 0)};
  if (m_chargeTime > longest) {
    OpalLog::Warning("[Pomelo] HeartMgr.SetHeartStamp(): the stamp is " + std::to_string(m_chargeTime.count()) +
                     " ms away, more than every heart takes to charge; held to " + std::to_string(longest.count()) +
                     " ms");
    m_chargeTime = longest;
  }
  runSimulate();
}

void HeartMgr::ClearHeartStamp() {
  if (!IsPassive()) {
    cancelNotification();
    stopSimulate();
  }
  m_chargeTime = timed::Span::zero();
  tellRemain();
}

void HeartMgr::Clear() {
  m_valid = false;
  stopSimulate();
  m_chargeTime = timed::Span::zero();
  m_listeners.clear();
  if (m_followsPassiveText && PassiveItemManager::__IsExist()) {
    PassiveItemManager::FW()->RemoveOnUpdateRemainTime(PassiveItemType::HEART, m_onPassiveText);
  }
  m_followsPassiveText = false;
  m_strPassiveTime.clear();
  // The pending full-charge notification stays: the next stamp replaces it.
}

void HeartMgr::runSimulate() { m_simulateCO = platform::StartRoutine(*this, co_simulate()); }

void HeartMgr::stopSimulate() {
  if (!m_simulateCO.IsNull()) platform::RoutineScheduler::Current()->Stop(m_simulateCO);
  m_simulateCO = {};
}

void HeartMgr::fill() {
  m_latestStamp = timed::MinDate();
  m_chargeTime = timed::Span::zero();
  setHearts(m_maxHeart);
  tellRemain();
}

void HeartMgr::procSimulate() {
  const timed::TimePoint now = timed::Now();
  m_chargeTime -= std::chrono::duration_cast<timed::Span>(now - m_latestStamp);
  if (m_chargeRate <= 0) return;
  const auto ms = m_chargeTime.count();
  const auto periods = ms / m_chargeRate + (ms % m_chargeRate > 0 ? 1 : 0);
  const auto expected = static_cast<std::int64_t>(m_maxHeart) - periods;
  if (expected == static_cast<std::int64_t>(hearts()) + 1) setHearts(static_cast<std::uint32_t>(expected));
}

platform::Routine HeartMgr::co_simulate() {
  tellMode(false);
  const auto fireAt = timed::Now() + m_chargeTime;
  const auto at = std::chrono::time_point_cast<std::chrono::system_clock::duration>(fireAt);
  // The game's notifications honour the player's push settings; without
  // them (a bare shell) the notice is scheduled as it stands.
  m_chargeNoti = PomeloNotification::IsExist()
                     ? PomeloNotification::DInst()->SendNotification(Localized("ID_APP_NAME"),
                                                                      Localized("ID_HEART_FULL_CHARGED"), at)
                     : platform::LocalNotifications::Schedule(Localized("ID_APP_NAME"), Localized("ID_HEART_FULL_CHARGED"),
                                                              platform::LocalNotifications::kDefaultChannel, at);
  for (;;) {
    tellRemain();
    if (m_chargeTime <= timed::Span::zero()) break;
    m_latestStamp = timed::Now();
    co_yield platform::WaitForSecondsRealtime{1.0f};
    procSimulate();
  }
  m_simulateCO = {};
  // The notification stays scheduled: it fires at the moment just reached.
  m_chargeNoti = 0;
  fill();
}

void HeartMgr::OnApplicationPause(bool paused) {
  if (paused) {
    m_simulatingOnPause = IsCharging();
    if (m_simulatingOnPause) stopSimulate();
    return;
  }
  if (!m_simulatingOnPause) return;
  m_simulatingOnPause = false;
  cancelNotification();
  procSimulate();
  if (m_chargeTime <= timed::Span::zero()) {
    fill();
    return;
  }
  m_latestStamp = timed::Now();
  runSimulate();
}

void HeartMgr::OnActivate() {
  PassiveItemManager* passive = PassiveItemManager::__IsExist() ? PassiveItemManager::FW() : nullptr;
  if (passive != nullptr && !m_followsPassiveText) {
    const platform::Ref<HeartMgr> self(this);
    m_onPassiveText = VoidDelegate<std::string>([self](std::string text) {
      HeartMgr* mgr = self.Get();
      if (mgr == nullptr) return;
      mgr->m_strPassiveTime = text;
      const auto listeners = mgr->m_listeners;
      for (IHeartEventListener* l : listeners) l->OnChangedPassiveTime(text);
    });
    m_followsPassiveText = true;
    passive->AddOnUpdateRemainTime(PassiveItemType::HEART, m_onPassiveText);
  }
  cancelNotification();
  stopSimulate();
  m_chargeTime = timed::Span::zero();
  tellMode(true);
}

void HeartMgr::OnDeactivate() {
  if (m_followsPassiveText && PassiveItemManager::__IsExist()) {
    PassiveItemManager::FW()->RemoveOnUpdateRemainTime(PassiveItemType::HEART, m_onPassiveText);
  }
  m_followsPassiveText = false;
  m_strPassiveTime.clear();
  tellMode(false);
  tellRemain();
}
