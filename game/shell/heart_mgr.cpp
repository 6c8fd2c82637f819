/*
 * Runs the heart refill around a server stamp that says when charging ends, and reports the
 * remaining time to listeners. Init() sets the limits, SetHeartStamp() turns the stamp into a
 * remaining time and starts the simulation, and onChargeBegin() schedules the full-charge
 * notification. While the heart passive item is active there is nothing to charge, so OnActivate()
 * stops the refill and forwards the item's remaining time instead. The heart count is not kept
 * here but read from and written to the user's points. Clear() turns m_valid off, after which
 * stamps and listeners are ignored.
 */
#include "game/shell/heart_mgr.h"

#include "game/shell/pomelo_notification.h"

#include <algorithm>

#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "platform/services/local_notifications.h"

namespace {

// Falls back to the key itself when the localization system is not up, so a notification has some
// text in any case.
std::string Localized(const char* key) {
  return LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW()->GetLocalizedText(key) : key;
}

}  // namespace

bool HeartMgr::IsPassive() {
  return PassiveItemManager::__IsExist() && PassiveItemManager::FW()->IsActivated(PassiveItemType::HEART);
}
// Static, so callers may ask before the manager exists; they then get 5 hearts here and a price of
// 2500 below.
std::uint32_t HeartMgr::MaxHeart() { return __IsExist() ? FW()->m_max : 5; }
std::uint32_t HeartMgr::PurchasePrice() { return __IsExist() ? FW()->m_purchasePrice : 2500; }

// Reads 0 when there is no game, which looks the same as a user with no hearts left.
std::uint32_t HeartMgr::count() const { return PomeloGame::__IsExist() ? PomeloGame::MyPoints()[PointKind::HEART] : 0; }

void HeartMgr::setCount(std::uint32_t n) {
  if (PomeloGame::__IsExist()) PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, n);
}

bool HeartMgr::setup() {
  if (PassiveItemManager::__IsExist()) PassiveItemManager::FW()->Register(PassiveItemType::HEART, this);
  return true;
}

// Mirrors setup(): the registration must be taken back with the same type and object, since the
// passive item manager was handed this pointer.
void HeartMgr::cleanup() {
  if (PassiveItemManager::__IsExist()) PassiveItemManager::FW()->Unregister(PassiveItemType::HEART, this);
  stopSimulate();
}

void HeartMgr::ReSetup() { setup(); }

void HeartMgr::Init(platform::UtcStamp serverTime, std::uint32_t maxHeart, std::uint32_t purchasePrice,
                    int chargeRateSec) {
  // The minimum stamp stands for no server time. The call then changes nothing, neither the refill
  // limits nor the price.
  if (serverTime == platform::kMinStamp) return;
  initRefill(serverTime, maxHeart, chargeRateSec);
  m_purchasePrice = purchasePrice;
}

void HeartMgr::tellRemain() {
  const std::string& text = chargeTimeForUI();
  m_listeners.Tell([&](IHeartEventListener& l) { l.OnChangedRemainChargeTime(text); });
}

void HeartMgr::tellMode(bool passive) {
  m_listeners.Tell([&](IHeartEventListener& l) { l.OnChangedMode(passive); });
}

// An ID of 0 means none is pending. Resetting it makes a second call harmless.
void HeartMgr::cancelNotification() {
  if (m_chargeNoti != 0) platform::LocalNotifications::Cancel(m_chargeNoti);
  m_chargeNoti = 0;
}

// The newcomer is told the mode, the passive time and the charge time before it joins the list, so
// it starts from the current state without waiting for the next change.
void HeartMgr::AddListener(IHeartEventListener* listener) {
  if (!m_valid || listener == nullptr) return;
  listener->OnChangedMode(IsPassive());
  listener->OnChangedPassiveTime(m_strPassiveTime);
  listener->OnChangedRemainChargeTime(chargeTimeForUI());
  m_listeners.Add(listener);
}

void HeartMgr::RemoveListener(IHeartEventListener* listener) {
  if (!m_valid) return;
  m_listeners.Remove(listener);
}

void HeartMgr::SetHeartStamp(platform::UtcStamp stamp) {
  if (!m_valid) return;
  if (stamp == platform::kMinStamp) {
    ClearHeartStamp();
    return;
  }
  const timed::TimePoint now = timed::Now();
  // Full hearts or a stamp that is not in the future end the call before anything is touched; a
  // charge already running keeps its time and its notification.
  if (count() >= m_max || now >= timed::TimePoint(stamp)) return;
  if (IsPassive()) tellMode(false);
  // Must come before the new charge begins: onChargeBegin() overwrites m_chargeNoti, and the old
  // notification could no longer be cancelled.
  cancelNotification();
  stopSimulate();
  m_chargeTime = chargeTimeTo(timed::TimePoint(stamp), now);
  // The stamp comes from the server: one farther off than charging every
  // heart takes cannot be, and a date ages away would overflow the
  // notification's clock. It is held to that time, with one line.
  const timed::Span longest{static_cast<std::int64_t>(m_max) * std::max(m_chargeRate, 0)};
  // With 5 hearts at 600000 ms each the limit is 3000000 ms, so a stamp 7200000 ms away is held to
  // 3000000. The product is taken in 64 bits so that it cannot wrap, and a negative rate counts as
  // 0.
  if (m_chargeTime > longest) {
    OpalLog::Warning("[Pomelo] HeartMgr.SetHeartStamp(): the stamp is " + std::to_string(m_chargeTime.count()) +
                     " ms away, more than every heart takes to charge; held to " + std::to_string(longest.count()) +
                     " ms");
    m_chargeTime = longest;
  }
  runSimulate();
}

// Sets the remaining time to zero and tells the listeners in either mode; only outside the passive
// mode does it also cancel the notification and the simulation.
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
  m_listeners.Clear();
  // The passive item manager holds the delegate on its own list, so it has to be taken off there;
  // clearing m_listeners does not do that.
  if (m_followsPassiveText && PassiveItemManager::__IsExist()) {
    PassiveItemManager::FW()->RemoveOnUpdateRemainTime(PassiveItemType::HEART, m_onPassiveText);
  }
  m_followsPassiveText = false;
  m_strPassiveTime.clear();
  // The pending full-charge notification stays: the next stamp replaces it.
}

void HeartMgr::onChargeBegin() {
  tellMode(false);
  // The moment when the last heart is in: with 50 minutes left at 12:00 the notice is set for
  // 12:50.
  const auto fireAt = timed::Now() + m_chargeTime;
  const auto at = std::chrono::time_point_cast<std::chrono::system_clock::duration>(fireAt);
  // The game's notifications honour the player's push settings; without
  // them (a bare shell) the notice is scheduled as it stands.
  m_chargeNoti = PomeloNotification::IsExist()
                     ? PomeloNotification::DInst()->SendNotification(Localized("ID_APP_NAME"),
                                                                      Localized("ID_HEART_FULL_CHARGED"), at)
                     : platform::LocalNotifications::Schedule(Localized("ID_APP_NAME"), Localized("ID_HEART_FULL_CHARGED"),
                                                              platform::LocalNotifications::kDefaultChannel, at);
}

void HeartMgr::OnApplicationPause(bool paused) { pauseRefill(paused); }

void HeartMgr::OnActivate() {
  PassiveItemManager* passive = PassiveItemManager::__IsExist() ? PassiveItemManager::FW() : nullptr;
  // The flag keeps a repeated activation from subscribing twice, which would deliver each text
  // twice.
  if (passive != nullptr && !m_followsPassiveText) {
    const platform::Ref<HeartMgr> self(this);
    // Kept in a member because removal needs the same delegate again. It captures a Ref, so a late
    // call finds null instead of a dead manager.
    m_onPassiveText = VoidDelegate<std::string>([self](std::string text) {
      HeartMgr* mgr = self.Get();
      if (mgr == nullptr) return;
      mgr->m_strPassiveTime = text;
      mgr->m_listeners.Tell([&](IHeartEventListener& l) { l.OnChangedPassiveTime(text); });
    });
    m_followsPassiveText = true;
    passive->AddOnUpdateRemainTime(PassiveItemType::HEART, m_onPassiveText);
  }
  // The refill is halted and its time zeroed before listeners hear of the mode, so one that asks
  // back sees no charge left over.
  cancelNotification();
  stopSimulate();
  m_chargeTime = timed::Span::zero();
  tellMode(true);
}

// Undoes the subscription and returns the listeners to the normal mode. It does not start a charge
// itself; that takes a new stamp through SetHeartStamp().
void HeartMgr::OnDeactivate() {
  if (m_followsPassiveText && PassiveItemManager::__IsExist()) {
    PassiveItemManager::FW()->RemoveOnUpdateRemainTime(PassiveItemType::HEART, m_onPassiveText);
  }
  m_followsPassiveText = false;
  m_strPassiveTime.clear();
  tellMode(false);
  tellRemain();
}
