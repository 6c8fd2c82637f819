/*
 * Plays a rewarded ad for a place and turns the ads service's events into one result for the
 * caller. A show stores its callbacks, starts a timer and asks the handle for an ad; the handle
 * loads one if it has to, then relays opened, rewarded, closed or failed to its listeners. Opening
 * stops the timer, the reward only sets a flag, and closing reports that flag. The listeners are
 * attached in co_initialize, once the ads service is up, and the configuration is reported done
 * only after the consent step has answered.
 */
#include "net/protocol/ad_manager.h"

#include <utility>

#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/clock.h"
#include "platform/routine/scheduler.h"
#include "platform/services/game_service_launch.h"

// ---- the ad handle ------------------------------------------------------------------

CRewardedAdHandle::CRewardedAdHandle() = default;

void CRewardedAdHandle::Load(const std::string& newUnitId, VoidDelegate<> onLoadFailed) {
  if (newUnitId.empty()) {
    if (onLoadFailed) onLoadFailed();
    return;
  }
  m_unitID = newUnitId;
  OnFailed.Clear();
  if (onLoadFailed) OnFailed.Add(std::move(onLoadFailed));
  load();
}

void CRewardedAdHandle::Show(const std::string& newUnitId) {
  if (newUnitId.empty()) {
    OnFailed.Raise();
    return;
  }
  if (newUnitId != m_unitID) {
    m_unitID = newUnitId;
    m_isShowAfterLoading = true;
    load();
    return;
  }
  // An ad can be held and still refuse to play; load() then destroys it before asking for another.
  if (m_rewardedAd && m_rewardedAd->CanShowAd()) {
    show();
  } else {
    // Loading now, or the last load of this id failed: show once loaded.
    m_isShowAfterLoading = true;
    if (!m_isLoading) load();
  }
}

void CRewardedAdHandle::clear() {
  m_unitID.clear();
  m_isShowAfterLoading = false;
  m_isLoading = false;
  ++*m_loadToken;  // a load under way is dropped when it answers
  if (m_rewardedAd) m_rewardedAd->Destroy();
  m_rewardedAd.reset();
}

void CRewardedAdHandle::load() {
  if (m_rewardedAd) m_rewardedAd->Destroy();
  m_rewardedAd.reset();
  m_isLoading = true;
  // The counter numbers the loads. If load 1 is still out when another id starts load 2, answer 1
  // finds 2 here, destroys its own ad and leaves the flags of load 2 alone. The weak pointer
  // covers the other case, a handle that no longer exists.
  const std::uint32_t token = ++*m_loadToken;
  std::weak_ptr<std::uint32_t> alive = m_loadToken;
  platform::MobileAds::LoadRewardedAd(
      m_unitID, [this, alive, token](std::shared_ptr<platform::RewardedAd> ad, const platform::AdError* error) {
        const auto current = alive.lock();
        if (!current || *current != token) {
          if (ad) ad->Destroy();
          return;
        }
        m_isLoading = false;
        if (ad && error == nullptr) {
          m_rewardedAd = std::move(ad);
          subscribe(m_rewardedAd);
          if (m_isShowAfterLoading) {
            m_isShowAfterLoading = false;
            show();
          }
          return;
        }
        OnFailed.Raise();
      });
}

void CRewardedAdHandle::show() {
  // Here the token is only a sign that the handle still lives; its number is not compared as it is
  // in load().
  std::weak_ptr<std::uint32_t> alive = m_loadToken;
  m_rewardedAd->Show([this, alive](const platform::AdReward&) {
    if (alive.lock()) OnRewarded.Raise();
  });
}

void CRewardedAdHandle::subscribe(const std::shared_ptr<platform::RewardedAd>& ad) {
  std::weak_ptr<std::uint32_t> alive = m_loadToken;
  ad->OnAdFullScreenContentOpened = [this, alive] {
    if (alive.lock()) OnOpened.Raise();
  };
  ad->OnAdFullScreenContentClosed = [this, alive] {
    if (!alive.lock()) return;
    // Cleared before the listeners are told, so a listener that asks for the next ad at once does
    // not have that new load wiped.
    clear();
    OnCloseed.Raise();
  };
  ad->OnAdFullScreenContentFailed = [this, alive](const platform::AdError&) {
    if (!alive.lock()) return;
    clear();
    OnFailed.Raise();
  };
}

// ---- consent --------------------------------------------------------------------------

void PomeloADManager::CConsentController::Check(VoidDelegate<bool> onEnd) {
  m_onEnd = std::move(onEnd);
  std::weak_ptr<int> alive = m_alive;
  platform::ConsentInformation::Update({.tagForUnderAgeOfConsent = false}, [this, alive](const platform::FormError* error) {
    if (!alive.lock()) return;
    if (error == nullptr && platform::ConsentInformation::IsConsentFormAvailable()) {
      LoadConsentForm();
    } else {
      end(false);
    }
  });
}

void PomeloADManager::CConsentController::LoadConsentForm() {
  std::weak_ptr<int> alive = m_alive;
  platform::ConsentForm::Load([this, alive](std::shared_ptr<platform::ConsentForm> form, const platform::FormError* error) {
    if (!alive.lock()) return;
    using S = platform::ConsentStatus;
    const S status = platform::ConsentInformation::Status();
    // The status is looked at before the error, so consent already obtained or not required
    // succeeds even when the form did not load.
    if (status == S::Obtained || status == S::NotRequired) return end(true);
    if (error != nullptr) return end(false);
    m_consentForm = std::move(form);
    if (status != S::Required || !m_consentForm) {
      // Unknown after a form loaded: nothing more would come, so the step
      // ends rather than hold the configuration pass for ever.
      return end(false);
    }
    m_consentForm->Show([this, alive](const platform::FormError* dismissError) {
      if (!alive.lock()) return;
      if (dismissError == nullptr) {
        // The dismissal carries only an error, not the choice made. Loading again reads the new
        // status: Obtained ends the step, Required shows the form once more.
        LoadConsentForm();
      } else {
        end(false);
      }
    });
  });
}

void PomeloADManager::CConsentController::end(bool success) {
  if (!m_onEnd) return;
  // Moved out first, so a second end() finds nothing to call and onEnd may itself start a new
  // Check().
  VoidDelegate<bool> onEnd = std::move(m_onEnd);
  m_onEnd = nullptr;
  onEnd(success);
}

// ---- the manager --------------------------------------------------------------------

std::string PomeloADManager::getUnitId(ADViewPlace place) const {
  if (m_isTest) return m_aosTestUnitId;
  const auto index = static_cast<std::size_t>(place);
  // A place outside the table gives an empty id, which the handle answers with a failure. A
  // negative place becomes a huge index in the cast and is caught by the same test.
  return index < m_aosUnitIds.size() ? m_aosUnitIds[index] : std::string();
}

void PomeloADManager::Show(ADViewPlace place, VoidDelegate<bool> onSucceed, VoidDelegate<std::string> onFailed) {
  if (IsShowPending()) {
    _WARN(".Show(): Ignored, a show is pending.");
    return;
  }
  m_onSucceed = std::move(onSucceed);
  m_onFailed = std::move(onFailed);
  // A show without callbacks still counts as pending until its result.
  if (!m_onSucceed) m_onSucceed = [](bool) {};
  if (!m_onFailed) m_onFailed = [](std::string) {};
  // Callbacks, flag and timer have to be in place before the handle is asked, because a failure
  // can come back inside that very call.
  m_isRewarded = false;
  stopTimer();
  m_timerCO = platform::StartRoutine(*this, co_timer());
  m_adHandle.Show(getUnitId(place));
}

void PomeloADManager::Cancel() {
  stopTimer();
  m_adHandle.Cancel();
}

void PomeloADManager::Load(ADViewPlace place) { m_adHandle.Load(getUnitId(place), [] {}); }

bool PomeloADManager::configuration() {
  const int status = platform::GameServiceLaunch::LastInfo().status;
  // Any launch status other than 200 or 300 selects the test unit id for every place.
  m_isTest = !(status == 200 || status == 300);
  platform::StartRoutine(*this, co_initialize());
  // The work goes on in co_initialize, which reports its completion through
  // notifyDoneInConfiguration().
  return false;
}

platform::Routine PomeloADManager::co_initialize() {
  platform::MobileAds::SetRaiseAdEventsOnMainThread(true);
  platform::MobileAds::SetiOSAppPauseOnBackground(true);
  // Shared ownership keeps the flag valid for the service's callback even if the routine is gone
  // by then.
  auto initialized = std::make_shared<bool>(false);
  platform::MobileAds::Initialize([initialized] { *initialized = true; });
  platform::WaitUntil init{[initialized] { return *initialized; }};
  co_yield std::move(init);

  m_adHandle.OnOpened.Add([this] { onOpened(); });
  m_adHandle.OnRewarded.Add([this] { onRewarded(); });
  m_adHandle.OnCloseed.Add([this] { onClosed(); });
  m_adHandle.OnFailed.Add([this] { onFailed(); });

  // Ads are shown whatever the consent step answers.
  auto consented = std::make_shared<bool>(false);
  m_consent.Check([consented](bool) { *consented = true; });
  platform::WaitUntil consent{[consented] { return *consented; }};
  co_yield std::move(consent);
  notifyDoneInConfiguration();
}

platform::Routine PomeloADManager::co_timer() {
  double elapsed = 0.0;
  while (elapsed < m_timerSec) {
    // Frame times are added up: at 0.02 seconds a frame, the default 15 seconds take about 750
    // frames.
    elapsed += platform::Time::DeltaTime();
    co_yield platform::WaitNextFrame{};
  }
  // Cancelled first, so a late load cannot open an ad after the failure was reported. The timer
  // handle is emptied before fail(), since the callback may call Show(), whose stopTimer() would
  // otherwise stop this routine while it is running.
  m_adHandle.Cancel();
  m_timerCO = platform::RoutineHandle{};
  fail();
}

void PomeloADManager::stopTimer() {
  if (!m_timerCO.IsNull()) platform::StopRoutine(m_timerCO);
  m_timerCO = platform::RoutineHandle{};
}

void PomeloADManager::onOpened() { stopTimer(); }
void PomeloADManager::onRewarded() { m_isRewarded = true; }
void PomeloADManager::onClosed() { succeed(m_isRewarded); }

void PomeloADManager::onFailed() {
  stopTimer();
  fail();
}

void PomeloADManager::succeed(bool rewarded) {
  // Both callbacks are dropped before the call, so IsShowPending() is already false and the
  // callback may start the next show.
  VoidDelegate<bool> onSucceed = std::move(m_onSucceed);
  m_onSucceed = nullptr;
  m_onFailed = nullptr;
  if (onSucceed) onSucceed(rewarded);
}

void PomeloADManager::fail() {
  VoidDelegate<std::string> onFailed = std::move(m_onFailed);
  m_onSucceed = nullptr;
  m_onFailed = nullptr;
  if (!onFailed) return;
  const std::string key = "ID_AD_NOT_READY_FAILD";
  onFailed(LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW()->GetLocalizedText(key) : key);
}
