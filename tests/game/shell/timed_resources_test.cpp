// Hearts, magic spheres and passive items on the runtime's clock: charge
// steps of one real-time second, the texts the screens read, the "hearts
// full" notification, and the passive heart item taking over.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/heart_mgr.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/passive_item_manager.h"
#include "platform/services/local_notifications.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

using namespace std::chrono_literals;

const platform::UtcStamp kNow{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours(12)};

class HeartListener : public IHeartEventListener {
 public:
  void OnChangedMode(bool passive) override { modes.push_back(passive); }
  void OnChangedRemainChargeTime(const std::string& text) override { remain.push_back(text); }
  void OnChangedPassiveTime(const std::string& text) override { passive.push_back(text); }
  std::vector<bool> modes;
  std::vector<std::string> remain, passive;
};

class PassiveListener : public IPassiveItemListener {
 public:
  void OnActivate() override { ++on; }
  void OnDeactivate() override { ++off; }
  int on = 0, off = 0;
};

class TimedResources : public ShellTest {
 protected:
  void SetUp() override {
    platform::LocalNotifications::Reset();
    // The managers are framework components: they set up with the framework.
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    world().AddComponent<PomeloGame>(o);
    passive = &world().AddComponent<PassiveItemManager>(o);
    hearts = &world().AddComponent<HeartMgr>(o);
    spheres = &world().AddComponent<MagicSphereManager>(o);
    o.SetActive(true);
    m_runtime.Step(2);
    m_runtime.Clock().SetUtcNow(kNow);
  }
  void TearDown() override {
    hearts->RemoveListener(&heartListener);
    platform::LocalNotifications::Reset();
  }
  void Seconds(double s) { m_runtime.Step(static_cast<int>(s * 60.0 + 0.5)); }
  static UserPointContainer& Points() { return PomeloGame::MyPoints(); }

  PassiveItemManager* passive = nullptr;
  HeartMgr* hearts = nullptr;
  MagicSphereManager* spheres = nullptr;
  HeartListener heartListener;
};

TEST_F(TimedResources, FourHeartsWithTenSecondsLeftFillAndReadMax) {
  hearts->Init(kNow, 5, 2500, 1800);
  Points().SetWithoutDirty(PointKind::HEART, 4);
  hearts->AddListener(&heartListener);
  hearts->SetHeartStamp(kNow + 10s);
  ASSERT_EQ(platform::LocalNotifications::Pending().size(), 1u);
  const auto& note = platform::LocalNotifications::Pending().front();
  EXPECT_EQ(note.fireAt, std::chrono::system_clock::time_point(kNow + 10s));
  EXPECT_EQ(note.channel, "default");
  EXPECT_EQ(heartListener.remain.back(), "00:10");
  Seconds(5.0);
  EXPECT_EQ(Points()[PointKind::HEART], 4u);
  EXPECT_TRUE(hearts->IsCharging());
  Seconds(6.0);
  EXPECT_EQ(Points()[PointKind::HEART], 5u);
  EXPECT_FALSE(hearts->IsCharging());
  EXPECT_EQ(heartListener.remain.back(), "MAX");
  EXPECT_FALSE(Points().GetDirtyPoints().has_value());  // server-owned: never marked unsent
  EXPECT_EQ(platform::LocalNotifications::Pending().size(), 1u);  // it fires now, it is not cancelled
}

// Hearts at or above the maximum have nothing to charge: a stamp the
// server sends then starts no charge, schedules no notification and leaves
// the count as it is, however long the stamp runs.
TEST_F(TimedResources, AStampThatArrivesWhileTheHeartsAreFullIsIgnored) {
  hearts->Init(kNow, 5, 2500, 1800);
  hearts->AddListener(&heartListener);
  for (const std::uint32_t held : {5u, 7u}) {
    Points().SetWithoutDirty(PointKind::HEART, held);
    heartListener.remain.clear();
    hearts->SetHeartStamp(kNow + 600s);
    EXPECT_FALSE(hearts->IsCharging()) << held;
    EXPECT_EQ(hearts->ChargeTime(), 0ms) << held;
    EXPECT_TRUE(platform::LocalNotifications::Pending().empty()) << held;
    EXPECT_TRUE(heartListener.remain.empty()) << held << ": nothing new to tell";
    Seconds(2.0);
    EXPECT_EQ(Points()[PointKind::HEART], held);
    EXPECT_EQ(hearts->chargeTimeForUI(), "MAX") << held;
  }
}

TEST_F(TimedResources, TheTextShowsTheTimeToTheNextHeart) {
  struct Case {
    std::chrono::seconds left;
    const char* text;
  };
  hearts->Init(kNow, 5, 2500, 1800);
  Points().SetWithoutDirty(PointKind::HEART, 2);
  for (const Case& c : {Case{4000s, "06:40"}, Case{3600s, "30:00"}, Case{1801s, "00:01"}}) {
    hearts->SetHeartStamp(kNow + c.left);
    EXPECT_EQ(hearts->chargeTimeForUI(), c.text) << c.left.count();
  }
  Points().SetWithoutDirty(PointKind::HEART, 5);
  EXPECT_EQ(hearts->chargeTimeForUI(), "MAX");
}

// What the screens show as the seconds go: each text told, without the
// repeats (the end tells "MAX" as the time runs out and again as it fills).
TEST_F(TimedResources, TheToldTextTurnsItsMinuteReachesZeroAndReadsMaxWhenFull) {
  struct Case {
    const char* what;
    std::uint32_t heartsBefore;
    std::chrono::seconds stampIn;  // from half a second ago
    int seconds;
    std::vector<std::string> told;
    std::uint32_t heartsAfter;
  };
  const Case cases[] = {
      {"the minute turning", 4, 61s, 2, {"01:00", "00:59", "00:58"}, 4},
      {"zero, then full", 4, 2s, 3, {"00:01", "00:00", "MAX"}, 5},
      {"zero, then the next heart's period", 3, 122s, 2, {"00:01", "00:00", "01:59"}, 4},
  };
  hearts->Init(kNow, 5, 2500, 120);
  hearts->AddListener(&heartListener);
  // Stamps are whole seconds: each case starts half a second past one, so
  // a frame's step either way never moves a shown second.
  platform::UtcStamp second = kNow;
  for (const Case& c : cases) {
    second += std::chrono::hours(1);
    m_runtime.Clock().SetUtcNow(second + 500ms);
    Points().SetWithoutDirty(PointKind::HEART, c.heartsBefore);
    heartListener.remain.clear();
    hearts->SetHeartStamp(second + c.stampIn);
    Seconds(c.seconds + 0.5);
    std::vector<std::string> told = heartListener.remain;
    told.erase(std::unique(told.begin(), told.end()), told.end());
    EXPECT_EQ(told, c.told) << c.what;
    EXPECT_EQ(Points()[PointKind::HEART], c.heartsAfter) << c.what;
    hearts->ClearHeartStamp();
    EXPECT_EQ(heartListener.remain.back(), "MAX") << c.what << ": cleared";
  }
}

// A telling walks the listeners as they were when it began, whatever a
// listener changes while it is told.
TEST_F(TimedResources, ListenersChangedWhileTheyAreToldAreToldAsTheListStoodWhenItBegan) {
  struct Named : IHeartEventListener {
    Named(const char* n, std::vector<std::string>& l) : name(n), log(l) {}
    void OnChangedMode(bool) override {}
    void OnChangedPassiveTime(const std::string&) override {}
    void OnChangedRemainChargeTime(const std::string&) override {
      log.push_back(name);
      if (auto once = std::exchange(during, nullptr)) once();
    }
    const char* name;
    std::vector<std::string>& log;
    std::function<void()> during;
  };
  struct Case {
    const char* what;
    char who;      // the listener that makes the change as it is told
    char change;   // '-' removes, '+' adds
    char whom;
    std::vector<std::string> first, second;
  };
  const Case cases[] = {
      {"one removing itself", 'a', '-', 'a', {"a", "b", "c"}, {"b", "c"}},
      {"one removing a later one", 'a', '-', 'c', {"a", "b", "c"}, {"a", "b"}},
      {"one removing an earlier one", 'c', '-', 'a', {"a", "b", "c"}, {"b", "c"}},
      // A new listener is told the time as it is added, then from the next
      // telling on.
      {"one adding another", 'a', '+', 'd', {"a", "d", "b", "c"}, {"a", "b", "c", "d"}},
      {"one adding itself again", 'b', '+', 'b', {"a", "b", "b", "c"}, {"a", "b", "c", "b"}},
  };
  hearts->Init(kNow, 5, 2500, 1800);
  for (const Case& c : cases) {
    std::vector<std::string> log;
    Named a("a", log), b("b", log), cc("c", log), d("d", log);
    const auto named = [&](char n) -> Named& { return n == 'a' ? a : n == 'b' ? b : n == 'c' ? cc : d; };
    for (Named* l : {&a, &b, &cc}) hearts->AddListener(l);
    log.clear();
    named(c.who).during = [&] {
      if (c.change == '-') hearts->RemoveListener(&named(c.whom));
      if (c.change == '+') hearts->AddListener(&named(c.whom));
    };
    hearts->ClearHeartStamp();
    EXPECT_EQ(log, c.first) << c.what << ": the telling it happens in";
    log.clear();
    hearts->ClearHeartStamp();
    EXPECT_EQ(log, c.second) << c.what << ": the next telling";
    for (Named* l : {&a, &b, &cc, &d}) hearts->RemoveListener(l);
    log.clear();
    hearts->ClearHeartStamp();
    EXPECT_TRUE(log.empty()) << c.what << ": removing takes every copy";
  }
}

TEST_F(TimedResources, OneHeartIsAddedPerCompletedPeriodAndAServerGapIsTakenOff) {
  // The device runs 3 s ahead of the server.
  hearts->Init(kNow - 3s, 5, 2500, 5);
  Points().SetWithoutDirty(PointKind::HEART, 3);
  hearts->SetHeartStamp(kNow + 13s);  // 10 s on the device clock: two periods
  EXPECT_EQ(hearts->ChargeTime(), 10000ms);
  Seconds(4.5);
  EXPECT_EQ(Points()[PointKind::HEART], 3u);
  Seconds(1.2);
  EXPECT_EQ(Points()[PointKind::HEART], 4u);
  Seconds(5.0);
  EXPECT_EQ(Points()[PointKind::HEART], 5u);
}

// A stamp ages away (a reply the fuzzer made) is held to the time every
// heart takes: the notice's date stays one the clock can hold.
TEST_F(TimedResources, AStampFartherThanEveryHeartTakesIsHeldToThatTime) {
  hearts->Init(kNow, 5, 2500, 1800);
  Points().SetWithoutDirty(PointKind::HEART, 1);
  hearts->SetHeartStamp(kNow + std::chrono::hours(24 * 365 * 3000));
  EXPECT_EQ(hearts->ChargeTime(), std::chrono::milliseconds(5 * 1800 * 1000));
  ASSERT_EQ(platform::LocalNotifications::Pending().size(), 1u);
  EXPECT_EQ(platform::LocalNotifications::Pending().front().fireAt, std::chrono::system_clock::time_point(kNow + 9000s));
  EXPECT_TRUE(log.Contains("HeartMgr.SetHeartStamp(): the stamp is")) << "one line says it";
}

TEST_F(TimedResources, AnUnsetServerTimeLeavesHeartsIdleAndClearKeepsTheNotification) {
  hearts->Init(platform::kMinStamp, 5, 2500, 1800);
  Points().SetWithoutDirty(PointKind::HEART, 1);
  hearts->AddListener(&heartListener);
  hearts->SetHeartStamp(kNow + 100s);
  EXPECT_FALSE(hearts->IsCharging());
  EXPECT_TRUE(heartListener.remain.empty());

  hearts->Init(kNow, 5, 2500, 1800);
  hearts->SetHeartStamp(kNow + 100s);
  ASSERT_EQ(platform::LocalNotifications::Pending().size(), 1u);
  hearts->Clear();
  EXPECT_FALSE(hearts->IsCharging());
  EXPECT_EQ(platform::LocalNotifications::Pending().size(), 1u) << "back at the title the notification stays";
  hearts->Init(kNow, 5, 2500, 1800);
  hearts->SetHeartStamp(kNow + 200s);
  EXPECT_EQ(platform::LocalNotifications::Pending().size(), 1u) << "the next stamp replaces it";
}

TEST_F(TimedResources, APassiveHeartTakesOverAndAServerStampHandsBack) {
  passive->Init(kNow);
  hearts->Init(kNow, 5, 2500, 1800);
  Points().SetWithoutDirty(PointKind::HEART, 2);
  hearts->AddListener(&heartListener);
  hearts->SetHeartStamp(kNow + 600s);
  passive->SetPassiveTime(PassiveItemType::HEART, kNow + 90min + 5s);
  EXPECT_TRUE(HeartMgr::IsPassive());
  EXPECT_FALSE(hearts->IsCharging());
  EXPECT_TRUE(platform::LocalNotifications::Pending().empty());
  EXPECT_EQ(heartListener.modes.back(), true);
  EXPECT_EQ(heartListener.passive.back(), "90:05");
  Seconds(1.05);
  EXPECT_EQ(heartListener.passive.back(), "90:04");

  hearts->SetHeartStamp(kNow + 700s);
  EXPECT_EQ(heartListener.modes.back(), false);
  EXPECT_TRUE(hearts->IsCharging());
}

TEST_F(TimedResources, PassiveItemsCountDownAndEndWithTheirListeners) {
  passive->Init(kNow);
  PassiveListener bomb;
  passive->Register(PassiveItemType::BOOSTER_BOMB_MISSILE, &bomb);
  std::vector<std::string> texts;
  passive->AddOnUpdateRemainTime(PassiveItemType::BOOSTER_BOMB_MISSILE,
                                 VoidDelegate<std::string>([&](std::string t) { texts.push_back(t); }));
  EXPECT_TRUE(texts.empty());  // ignored while the type is inactive
  passive->SetPassiveTime(PassiveItemType::BOOSTER_BOMB_MISSILE, kNow + 2s);
  EXPECT_EQ(bomb.on, 1);
  passive->AddOnUpdateRemainTime(PassiveItemType::BOOSTER_BOMB_MISSILE,
                                 VoidDelegate<std::string>([&](std::string t) { texts.push_back(t); }));
  EXPECT_EQ(texts, (std::vector<std::string>{"00:02"}));
  Seconds(3.1);
  EXPECT_FALSE(passive->IsActivated(PassiveItemType::BOOSTER_BOMB_MISSILE));
  EXPECT_EQ(bomb.off, 1);
  EXPECT_EQ(texts, (std::vector<std::string>{"00:02", "00:01"}));

  // A passed stamp for an inactive type deactivates at once; for an active
  // one at the next step.
  passive->SetPassiveTime(PassiveItemType::BOOSTER_BOMB_MISSILE, kNow - 1s);
  EXPECT_EQ(bomb.off, 2);
  passive->SetPassiveTime(PassiveItemType::BOOSTER_BOMB_MISSILE, platform::UtcStamp(
      std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow()) + 60s));
  passive->SetPassiveTime(PassiveItemType::BOOSTER_BOMB_MISSILE, kNow);
  EXPECT_TRUE(passive->IsActivated(PassiveItemType::BOOSTER_BOMB_MISSILE));
  Seconds(1.1);
  EXPECT_FALSE(passive->IsActivated(PassiveItemType::BOOSTER_BOMB_MISSILE));
  EXPECT_EQ(PassiveItemManager::timeToSTR(125min + 7s), "125:07");
  EXPECT_EQ(PassiveItemManager::timeToSTR(0ms), "00:00");
  passive->Unregister(PassiveItemType::BOOSTER_BOMB_MISSILE, &bomb);
}

TEST_F(TimedResources, ConsumingASphereAtTheMaximumStartsOneRefillPeriod) {
  spheres->Init(kNow, 10, 60);
  Points().SetWithoutDirty(PointKind::MAGIC_SPHERE, 10);
  EXPECT_TRUE(spheres->Consume());
  EXPECT_EQ(Points()[PointKind::MAGIC_SPHERE], 9u);
  EXPECT_TRUE(spheres->IsCharging());
  EXPECT_EQ(spheres->ChargeTime(), 60000ms);
  EXPECT_EQ(spheres->Stamp(), timed::TimePoint(kNow + 60s));
  Seconds(10.0);
  EXPECT_TRUE(spheres->Consume());
  EXPECT_EQ(spheres->Stamp(), timed::TimePoint(kNow + 120s));
  EXPECT_NEAR(static_cast<double>(spheres->ChargeTime().count()), 110000.0, 1100.0);
  Seconds(111.0);
  EXPECT_EQ(Points()[PointKind::MAGIC_SPHERE], 10u);
  EXPECT_EQ(spheres->chargeTimeForUI(), "MAX");

  Points().SetWithoutDirty(PointKind::MAGIC_SPHERE, 0);
  EXPECT_FALSE(spheres->Consume());
  EXPECT_EQ(Points()[PointKind::MAGIC_SPHERE], 0u);
}

}  // namespace
