// The local store and ads answer like their SDKs: once, on the main thread,
// in a later frame, with the outcome the run chose.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/services/game_service_store.h"
#include "platform/services/mobile_ads.h"

namespace {

using platform::GameServiceStore;

// Plays a buyer and an ad viewer against the local store and ads, stepping a Runtime by hand
// because answers arrive only as frames pass. Buy turns one purchase callback into a plain value
// that the store test compares with its table. The ads test loads, shows and destroys ads,
// recording their callbacks. Both services keep static state, so each test resets its own at both
// ends.
struct Bought {
  std::optional<int> errorCode;
  std::string paymentSeq;
};

Bought Buy(platform::Runtime& runtime, const std::string& product) {
  std::vector<Bought> answers;
  // The callback holds references to locals of this function, so the answer has to arrive within
  // the three frames stepped below, before Buy returns.
  GameServiceStore::RequestPurchase(product, [&](const platform::GameServiceError* e,
                                                  const platform::GameServicePurchasableReceipt* r) {
    // A null error becomes no code and a null receipt an empty text, which is how the table below
    // writes a refusal.
    answers.push_back({e ? std::optional<int>(e->code) : std::nullopt, r ? r->paymentSeq : std::string()});
  });
  EXPECT_TRUE(answers.empty()) << "answered in the asking frame";
  runtime.Step(3);
  EXPECT_EQ(answers.size(), 1u);
  return answers.empty() ? Bought{} : answers[0];
}

TEST(LocalStore, PurchasesBecomeUnconsumedReceiptsAndRefusalsCarryTheirCodes) {
  GameServiceStore::Reset();
  platform::Runtime runtime;
  GameServiceStore::SetProducts({{"gems", true, "$1"}, {"old", false, "$2"}});
  struct Case {
    const char* product;
    std::optional<int> failNext;
    std::optional<int> wantCode;
    const char* wantSeq;
  };
  // The rows share one store, so their order matters. The three refusals use up no sequence
  // number, so the last purchase gets local-seq-2. The chosen failure covers one purchase only:
  // the row after it gets 4005, not 4002 again.
  const std::vector<Case> cases{
      {"gems", std::nullopt, std::nullopt, "local-seq-1"},
      {"gems", 4002, 4002, ""},  // the player cancelled
      {"old", std::nullopt, 4005, ""},
      {"none", std::nullopt, 4001, ""},
      {"gems", std::nullopt, std::nullopt, "local-seq-2"},
  };
  for (const Case& c : cases) {
    if (c.failNext) GameServiceStore::FailNextPurchase({*c.failNext, "chosen"});
    const Bought b = Buy(runtime, c.product);
    EXPECT_EQ(b.errorCode, c.wantCode) << c.product;
    EXPECT_EQ(b.paymentSeq, c.wantSeq) << c.product;
  }
  ASSERT_EQ(GameServiceStore::Unconsumed().size(), 2u);
  EXPECT_TRUE(GameServiceStore::Consume("local-seq-1"));
  // A receipt can be consumed once; a second try with the same text reports false and leaves the
  // other receipt in place.
  EXPECT_FALSE(GameServiceStore::Consume("local-seq-1"));
  ASSERT_EQ(GameServiceStore::Unconsumed().size(), 1u);
  EXPECT_EQ(GameServiceStore::Unconsumed()[0].paymentSeq, "local-seq-2");
  GameServiceStore::Reset();
}

TEST(LocalAds, AShownAdOpensRewardsAndClosesOnItsTimerAndADestroyedOneStaysSilent) {
  platform::MobileAds::Reset();
  platform::Runtime runtime;
  // Adding 0.5 before the cast rounds to the nearest whole number, so a quotient just under 50,
  // say, does not become 49.
  const int framesPerSecond = static_cast<int>(1.0 / runtime.FixedDelta() + 0.5);
  std::shared_ptr<platform::RewardedAd> ad;
  platform::MobileAds::LoadRewardedAd("unit", [&](std::shared_ptr<platform::RewardedAd> a, const platform::AdError*) {
    ad = std::move(a);
  });
  runtime.Step(framesPerSecond);
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> events;
  ad->OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
  ad->OnAdFullScreenContentClosed = [&] { events.push_back("closed"); };
  ad->Show([&](const platform::AdReward&) { events.push_back("rewarded"); });
  EXPECT_FALSE(ad->CanShowAd());
  // After half a second's steps the ad is open but unrewarded; the full second that follows brings
  // the reward and then the close, in that order.
  runtime.Step(framesPerSecond / 2);
  EXPECT_EQ(events, std::vector<std::string>{"opened"});
  runtime.Step(framesPerSecond);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed"}));

  std::shared_ptr<platform::RewardedAd> second;
  platform::MobileAds::LoadRewardedAd("unit", [&](std::shared_ptr<platform::RewardedAd> a, const platform::AdError*) {
    second = std::move(a);
  });
  runtime.Step(framesPerSecond);
  ASSERT_NE(second, nullptr);
  int calls = 0;
  second->OnAdFullScreenContentOpened = [&] { ++calls; };
  second->Show([&](const platform::AdReward&) { ++calls; });
  // Destroyed before any frame has run since Show, so even the opened callback must not fire in
  // the three seconds stepped next.
  second->Destroy();
  runtime.Step(3 * framesPerSecond);
  EXPECT_EQ(calls, 0);
  platform::MobileAds::Reset();
}

}  // namespace
