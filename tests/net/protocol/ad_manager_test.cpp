// Rewarded ads through the local ads service: one result per show, the
// open time limit, reloading a closed ad, the unit ids of test and
// service builds, and the consent step the configuration pass waits for.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/protocol/ad_manager.h"
#include "platform/services/consent.h"
#include "platform/services/game_service_launch.h"
#include "platform/services/mobile_ads.h"
#include "tests/net/protocol/fixture.h"

namespace {

using platform::ConsentInformation;
using platform::ConsentStatus;
using platform::LocalAdBehaviour;
using platform::MobileAds;

// The one message the player gets for a timeout, a failed load and a failed show alike.
const char* kNotReady = "No ad is ready right now. Try again later.";

// These services keep their state in statics shared by the whole process, so settings and counters
// of one boot would otherwise carry over into the next.
void ResetServices() {
  MobileAds::Reset();
  ConsentInformation::Reset();
  platform::GameServiceLaunch::Reset();
}

class AdManagerTest : public ::testing::Test {
 protected:
  // The runtime goes first, while the services its components use are still set up. The null then
  // takes the place of the content pointer that Boot() handed over, since content dies with the
  // fixture.
  void TearDown() override {
    runtime.reset();
    ResetServices();
    game_framework::ResetProcessState(nullptr);
  }

  // Boots the framework with the ads manager, after the launch check has
  // answered `launchStatus`.
  bool Boot(int launchStatus) {
    ResetServices();
    game_framework::ResetProcessState(&content);
    runtime.emplace(platform::RuntimeOptions{.contentDir = content.Content()});
    platform::GameServiceLaunch::SetLocalStatus(launchStatus);
    platform::GameServiceLaunch::Initialize([](const platform::GameServiceLaunchingInfo&) {});
    // One step lets the launch check deliver its status before the ads manager is added.
    runtime->Step(1);
    return game_framework::Boot(*runtime, [](platform::World& w, platform::GameObject& o) {
      w.AddComponent<PomeloADManager>(o);
    });
  }
  // Dereferences the manager's global pointer, so it may be called only after a successful Boot().
  PomeloADManager& Ads() { return *PomeloADManager::FW(); }

  // Keeps every callback in lists instead of a flag, so a show that reports twice is noticed. A
  // success also records whether the reward was earned.
  struct Result {
    std::vector<bool> successes;
    std::vector<std::string> failures;
    std::size_t Count() const { return successes.size() + failures.size(); }
  };
  // Both callbacks hold a reference to out, so the Result has to live for as long as the runtime
  // is stepped with this show pending.
  void Show(ADViewPlace place, Result& out) {
    Ads().Show(place, [&out](bool rewarded) { out.successes.push_back(rewarded); },
               [&out](std::string message) { out.failures.push_back(std::move(message)); });
  }
  // Steps whole seconds of the fixed clock.
  void StepSeconds(double seconds) { runtime->Step(static_cast<int>(seconds / runtime->FixedDelta() + 0.5)); }

  LogRecorder log;
  ProtocolContent content;
  // Declared after content, so it is also destroyed before the content it was built on.
  std::optional<platform::Runtime> runtime;
};

TEST_F(AdManagerTest, AServiceBuildUsesEachPlacesUnitAndAnyOtherLaunchStatusTheTestUnit) {
  struct Case {
    int status;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases{
      {200, {"local-rewarded-town", "local-rewarded-retry", "local-rewarded-extra"}},
      {300, {"local-rewarded-town", "local-rewarded-retry", "local-rewarded-extra"}},
      {503, {"local-rewarded-test", "local-rewarded-test", "local-rewarded-test"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Boot(c.status)) << c.status;
    std::vector<std::string> ids;
    for (const ADViewPlace place :
         {ADViewPlace::TownView, ADViewPlace::RetryMatchRegular, ADViewPlace::StageClearExtraReward}) {
      ids.push_back(Ads().getUnitId(place));
    }
    EXPECT_EQ(ids, c.want) << c.status;
    EXPECT_TRUE(MobileAds::IsInitialized());
    // Called by hand to end this boot before the next case. The test framework calls it once more
    // at the end, when the runtime is already empty and resetting it does nothing.
    TearDown();
  }
}

TEST_F(AdManagerTest, AWatchedAdSucceedsRewardedAndOneClosedEarlySucceedsWithout) {
  ASSERT_TRUE(Boot(200));
  Result watched, closedEarly;
  Show(ADViewPlace::TownView, watched);
  StepSeconds(3);
  EXPECT_EQ(watched.successes, std::vector<bool>{true});
  EXPECT_TRUE(watched.failures.empty());

  LocalAdBehaviour early;
  // Closing early is not a failure: the success callback runs with false, and it is up to the
  // caller to withhold the reward.
  early.earnsReward = false;
  MobileAds::SetLocalBehaviour(early);
  Show(ADViewPlace::TownView, closedEarly);
  StepSeconds(3);
  EXPECT_EQ(closedEarly.successes, std::vector<bool>{false});
  EXPECT_TRUE(closedEarly.failures.empty());
  // The closed ad was dropped, so the second show of the place loaded anew.
  EXPECT_EQ(MobileAds::LoadRequests(), 2);
}

TEST_F(AdManagerTest, AnAdThatHasNotOpenedWithinFifteenSecondsFailsOnceEvenIfItLoadsLater) {
  ASSERT_TRUE(Boot(200));
  struct Case {
    double loadSeconds;
    std::size_t successes;
    std::size_t failures;
  };
  // Opening takes 0.2 s after the load.
  const std::vector<Case> cases{{13.8, 1, 0}, {16.0, 0, 1}};
  // With the 0.2 s of opening, 13.8 opens at 14.0 s, inside the limit of 15. The 16.0 load would
  // open at 16.2 s, after the show has already failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadSeconds);
    LocalAdBehaviour slow;
    slow.loadSeconds = c.loadSeconds;
    MobileAds::SetLocalBehaviour(slow);
    Result r;
    Show(ADViewPlace::RetryMatchRegular, r);
    // At 14.5 s neither case has reported: the first ad is open but not finished, and the second
    // is still loading.
    StepSeconds(14.5);
    EXPECT_EQ(r.Count(), 0u);
    // This reaches 24.5 s, past both the limit and the late load, so a second result from that
    // load would show up in the counts.
    StepSeconds(10);
    EXPECT_EQ(r.successes.size(), c.successes);
    EXPECT_EQ(r.failures.size(), c.failures);
    if (!r.failures.empty()) {
      EXPECT_EQ(r.failures[0], kNotReady);
    }
    EXPECT_FALSE(Ads().IsShowPending());
  }
}

TEST_F(AdManagerTest, AnAdThatCannotBeLoadedOrShownFails) {
  ASSERT_TRUE(Boot(200));
  LocalAdBehaviour noFill;
  noFill.fills = false;
  LocalAdBehaviour broken;
  broken.failsToShow = true;
  for (const LocalAdBehaviour& b : {noFill, broken}) {
    MobileAds::SetLocalBehaviour(b);
    Result r;
    Show(ADViewPlace::StageClearExtraReward, r);
    // Two seconds is far below the limit of 15, so the failure comes from the load or the show
    // itself and not from the timeout.
    StepSeconds(2);
    EXPECT_EQ(r.failures, std::vector<std::string>{kNotReady});
    EXPECT_TRUE(r.successes.empty());
  }
  // After a failed load the same place loads again.
  MobileAds::SetLocalBehaviour(LocalAdBehaviour{});
  Result again;
  Show(ADViewPlace::StageClearExtraReward, again);
  StepSeconds(3);
  EXPECT_EQ(again.successes, std::vector<bool>{true});
}

TEST_F(AdManagerTest, AShowAskedForWhileOneIsPendingIsDroppedWithoutACallback) {
  ASSERT_TRUE(Boot(200));
  Result first, second;
  Show(ADViewPlace::TownView, first);
  StepSeconds(0.3);  // the first ad is loading
  Show(ADViewPlace::TownView, second);
  StepSeconds(3);
  EXPECT_EQ(first.successes, std::vector<bool>{true});
  // The dropped request gets neither success nor failure, so a caller must not wait for an answer
  // without checking IsShowPending() first.
  EXPECT_EQ(second.Count(), 0u);
  EXPECT_EQ(MobileAds::LoadRequests(), 1);
}

TEST_F(AdManagerTest, TheConsentStepEndsTheConfigurationWhateverItsOutcome) {
  struct Case {
    const char* name;
    ConsentStatus status;
    bool formAvailable;
    bool failUpdate;
    int wantFormsShown;
  };
  // A form is shown only when consent is required, a form exists and the update succeeded; each
  // later row breaks one of these conditions.
  const std::vector<Case> cases{
      {"required", ConsentStatus::Required, true, false, 1},
      {"not required", ConsentStatus::NotRequired, true, false, 0},
      {"no form", ConsentStatus::Required, false, false, 0},
      {"update failed", ConsentStatus::Required, true, true, 0},
      {"unknown", ConsentStatus::Unknown, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetServices();
    ConsentInformation::SetLocal(c.status, c.formAvailable);
    if (c.failUpdate) ConsentInformation::FailNextUpdate({5, "offline"});
    // Boots by hand because the fixture's Boot() resets the services and would wipe the consent
    // settings just made.
    game_framework::ResetProcessState(&content);
    runtime.emplace(platform::RuntimeOptions{.contentDir = content.Content()});
    // A true result is the point of the test: the configuration pass finished although consent may
    // have failed or be unknown.
    EXPECT_TRUE(game_framework::Boot(*runtime, [](platform::World& w, platform::GameObject& o) {
      w.AddComponent<PomeloADManager>(o);
    }));
    EXPECT_EQ(ConsentInformation::FormsShown(), c.wantFormsShown);
    if (c.wantFormsShown > 0) {
      EXPECT_EQ(ConsentInformation::Status(), ConsentStatus::Obtained);
    }
    // Ends this boot before the next pass resets the services under it.
    runtime.reset();
  }
}

}  // namespace
