/*
 * Plays a rewarded ad's life as a chain of timed answers: a load creates the ad, Show schedules
 * the opening, and the opening schedules the reward and the close. Loading and showing each copy
 * the current behaviour when called, so a later SetLocalBehaviour does not alter a step already
 * under way.
 */
#include "platform/services/mobile_ads.h"

#include "platform/services/service_answers.h"

namespace platform {
namespace {

struct AdsState {
  LocalAdBehaviour behaviour;
  bool eventsOnMainThread = false;
  bool pauseOnBackground = false;
  bool initialized = false;
  int loadRequests = 0;
};

AdsState& State() {
  static AdsState state;
  return state;
}

}  // namespace

void RewardedAd::Show(std::function<void(const AdReward&)> onUserEarnedReward) {
  if (!CanShowAd()) return;
  // Marked before the outcome is known, so an ad that fails to show cannot be tried again; a new
  // one must be loaded.
  m_shown = true;
  const LocalAdBehaviour b = State().behaviour;
  // The timers do not keep the ad alive: once its last shared_ptr goes, or Destroy is called, the
  // steps still to come do nothing.
  std::weak_ptr<RewardedAd> weak = weak_from_this();
  services_detail::AnswerAfter(b.openSeconds, [weak, b, reward = std::move(onUserEarnedReward)] {
    const auto ad = weak.lock();
    if (!ad || ad->m_destroyed) return;
    if (b.failsToShow) {
      if (ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(AdError{1, "The ad could not be shown."});
      return;
    }
    if (ad->OnAdImpressionRecorded) ad->OnAdImpressionRecorded();
    if (ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
    // With the default timings this runs about 1.2 s after Show: 0.2 to open, then 1.0 of
    // watching. The reward comes before the close event.
    services_detail::AnswerAfter(b.watchSeconds, [weak, b, reward] {
      const auto watched = weak.lock();
      if (!watched || watched->m_destroyed) return;
      if (b.earnsReward && reward) reward(AdReward{});
      if (watched->OnAdFullScreenContentClosed) watched->OnAdFullScreenContentClosed();
    });
  });
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool on) { State().eventsOnMainThread = on; }
void MobileAds::SetiOSAppPauseOnBackground(bool on) { State().pauseOnBackground = on; }

void MobileAds::Initialize(std::function<void()> onComplete) {
  services_detail::AnswerNextFrame([onComplete = std::move(onComplete)] {
    // Set when the answer runs, not at the call, and also when no callback was given.
    State().initialized = true;
    if (onComplete) onComplete();
  });
}

void MobileAds::LoadRewardedAd(const std::string& unitId, LoadAnswer answer) {
  ++State().loadRequests;
  const LocalAdBehaviour b = State().behaviour;
  services_detail::AnswerAfter(b.loadSeconds, [unitId, b, answer = std::move(answer)] {
    if (!answer) return;
    if (!b.fills || unitId.empty()) {
      const AdError noFill{3, "No fill."};
      answer(nullptr, &noFill);
      return;
    }
    answer(std::make_shared<RewardedAd>(unitId), nullptr);
  });
}

void MobileAds::SetLocalBehaviour(LocalAdBehaviour behaviour) { State().behaviour = behaviour; }
const LocalAdBehaviour& MobileAds::LocalBehaviour() { return State().behaviour; }
int MobileAds::LoadRequests() { return State().loadRequests; }
bool MobileAds::IsInitialized() { return State().initialized; }
void MobileAds::Reset() { State() = AdsState{}; }

}  // namespace platform
