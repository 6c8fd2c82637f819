#pragma once
// Rewarded video ads for the three places that offer one, and the ads
// service's consent step, which runs while the framework configures. A show
// ends with exactly one callback: success (whether the reward was earned)
// when the ad closed, or failure with a localised message when it could not
// be shown or did not open within the time limit. Whatever the ads service
// reports after that (a late load, a late failure) is ignored: each show
// keeps its callbacks only until its result.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/core/opal_framework.h"
#include "framework/foundation/delegates.h"
#include "platform/core/listeners.h"
#include "platform/routine/routine.h"
#include "platform/services/consent.h"
#include "platform/services/mobile_ads.h"

enum class ADViewPlace : std::int32_t { TownView = 0, RetryMatchRegular = 1, StageClearExtraReward = 2 };

// The ads service's one rewarded-ad object, loaded for a unit id, and its
// events relayed. A closed or failed ad is dropped, so the next show of
// the same place loads anew.
class CRewardedAdHandle {
 public:
  CRewardedAdHandle();
  void Load(const std::string& newUnitId, VoidDelegate<> onLoadFailed);
  void Show(const std::string& newUnitId);
  void Cancel() { clear(); }

  platform::ListenerList<> OnOpened, OnCloseed, OnRewarded, OnFailed;

  const std::string& UnitID() const { return m_unitID; }
  bool IsLoading() const { return m_isLoading; }

 private:
  void clear();
  void load();
  void show();
  void subscribe(const std::shared_ptr<platform::RewardedAd>& ad);

  std::shared_ptr<platform::RewardedAd> m_rewardedAd;
  std::string m_unitID;
  bool m_isLoading = false;
  bool m_isShowAfterLoading = false;
  // The load an answer belongs to; an answer to an older load is dropped.
  std::shared_ptr<std::uint32_t> m_loadToken = std::make_shared<std::uint32_t>(0);
  platform::ListenerList<>::Id m_loadFailedListener = 0;
};

class PomeloADManager : public OpalStaticFWComponent<PomeloADManager> {
 public:
  class CConsentController {
   public:
    // Runs the consent step and calls onEnd once at its end.
    void Check(VoidDelegate<bool> onEnd);
    void LoadConsentForm();

   private:
    void end(bool success);
    std::shared_ptr<platform::ConsentForm> m_consentForm;
    VoidDelegate<bool> m_onEnd;
    // Answers of the consent service reach the controller only while it lives.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  };

  // Ignored, with no callback, while a show is pending.
  void Show(ADViewPlace place, VoidDelegate<bool> onSucceed, VoidDelegate<std::string> onFailed);
  void Cancel();
  void Load(ADViewPlace place);
  std::string getUnitId(ADViewPlace place) const;

  bool IsTest() const { return m_isTest; }
  // A show waits for its result (the open timer runs, or the ad plays).
  bool IsShowPending() const { return static_cast<bool>(m_onSucceed) || static_cast<bool>(m_onFailed); }
  CRewardedAdHandle& Handle() { return m_adHandle; }

  // Settings of the build: the unit id of each place and the service's
  // test unit id.
  std::array<std::string, 3> m_aosUnitIds{"local-rewarded-town", "local-rewarded-retry", "local-rewarded-extra"};
  std::array<std::string, 3> m_iosUnitIds{"local-rewarded-town", "local-rewarded-retry", "local-rewarded-extra"};
  std::string m_aosTestUnitId = "local-rewarded-test";
  std::string m_iosTestUnitId = "local-rewarded-test";
  float m_timerSec = 15.0f;

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(102); }
  bool configuration() override;

 private:
  platform::Routine co_initialize();
  platform::Routine co_timer();
  void onOpened();
  void onRewarded();
  void onClosed();
  void onFailed();
  void stopTimer();
  // The one result of the pending show; whatever comes later finds no callback.
  void succeed(bool rewarded);
  void fail();

  bool m_isRewarded = false;
  VoidDelegate<bool> m_onSucceed;
  VoidDelegate<std::string> m_onFailed;
  platform::RoutineHandle m_timerCO;
  CRewardedAdHandle m_adHandle;
  CConsentController m_consent;
  bool m_isTest = true;
};
