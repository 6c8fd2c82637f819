#pragma once
// The mobile ads service's rewarded video ads. There is no ads network on
// this platform: the local service fills a load after a while (or reports
// no fill), and a shown ad opens, plays, earns its reward and closes on a
// timer, or fails to show; the run or a test chooses the timings and the
// outcome. Answers and ad events arrive on the main thread in the input
// phase, as the real service is asked to deliver them.
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string type = "reward";
  double amount = 1.0;
};

// How the local ads behave.
struct LocalAdBehaviour {
  double loadSeconds = 0.5;
  bool fills = true;
  double openSeconds = 0.2;  // from the show to the ad covering the screen
  double watchSeconds = 1.0;  // from opening to closing
  bool earnsReward = true;   // false: the player closes it early
  bool failsToShow = false;
};

// One loaded rewarded ad; shown at most once.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  explicit RewardedAd(std::string unitId) : m_unitId(std::move(unitId)) {}
  const std::string& UnitId() const { return m_unitId; }
  bool CanShowAd() const { return !m_destroyed && !m_shown; }
  void Show(std::function<void(const AdReward&)> onUserEarnedReward);
  void Destroy() { m_destroyed = true; }
  bool IsDestroyed() const { return m_destroyed; }

  std::function<void()> OnAdPaid, OnAdImpressionRecorded, OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

 private:
  std::string m_unitId;
  bool m_destroyed = false;
  bool m_shown = false;
};

class MobileAds {
 public:
  using LoadAnswer = std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>;

  static void SetRaiseAdEventsOnMainThread(bool on);
  static void SetiOSAppPauseOnBackground(bool on);
  static void Initialize(std::function<void()> onComplete);
  // An empty unit id never fills.
  static void LoadRewardedAd(const std::string& unitId, LoadAnswer answer);

  static void SetLocalBehaviour(LocalAdBehaviour behaviour);
  static const LocalAdBehaviour& LocalBehaviour();
  static int LoadRequests();
  static bool IsInitialized();
  static void Reset();
};

}  // namespace platform
