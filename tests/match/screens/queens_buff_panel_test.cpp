// The queen's buff badge: the time left as the ready popups show it,
// counted down by the minute and never below one minute; the tier marks;
// the day change's refresh; the info panel opened by a tap.
#include <gtest/gtest.h>

#include <chrono>

#include "game/shell/pomelo_helper.h"
#include "game/shell/town_events.h"
#include "match/screens/ready/queens_buff_panel.h"
#include "platform/core/clock.h"
#include "tests/match/screens/screens_kit.h"

namespace {

using namespace std::chrono_literals;

// Part of a minute counts as a whole one: 90 min 30 s gives 91 and a single second gives 1. The
// day form starts at exactly 1440 minutes, and 3064 splits into 2 * 1440 + 3 * 60 + 4, hence "2d
// 03:04".
TEST(QueensBuffTime, RemainingTimeReadsHoursAndMinutesBelowADayAndDaysFromOne) {
  const platform::UtcStamp now{std::chrono::sys_days{std::chrono::year{2026} / 12 / 28}};
  struct Case {
    std::chrono::seconds ahead;
    long long minutes;
    const char* text;
  };
  const Case cases[] = {
      {90min + 30s, 91, "01:31"}, {90min, 90, "01:30"}, {1s, 1, "00:01"},
      {23h + 59min, 1439, "23:59"}, {24h, 1440, "1d 00:00"}, {2 * 24h + 3h + 4min, 3064, "2d 03:04"},
  };
  for (const Case& c : cases) {
    const long long minutes = QueensBuffRemainMinutes(now, now + c.ahead);
    EXPECT_EQ(minutes, c.minutes) << c.text;
    EXPECT_EQ(QueensBuffRemainText(minutes), c.text);
  }
  // Only the sign is fixed for an end that has passed. The floor of one minute is checked on the
  // badge, in the countdown test.
  EXPECT_LE(QueensBuffRemainMinutes(now, now - 5min), 0) << "an end that passed";
}

class QueensBuffBadgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Configure());
    platform::World& w = s.World();
    // Laid out before they wake, as a layout's references are.
    platform::GameObject& badgeObj = w.CreateInactiveObject("Badge");
    badge = &w.AddComponent<TownMatchReadyQueensBuff_UICtrl>(badgeObj);
    badge->m_timeText = &s.Element<platform::Text>("Time", &badgeObj);
    for (int k = 0; k < 3; ++k) badge->m_tierPanel[k] = &w.CreateObject("Tier" + std::to_string(k + 1));
    badge->m_button = &s.Element<platform::Button>("Tap", &badgeObj);
    platform::GameObject& infoObj = w.CreateInactiveObject("Info");
    info = &w.AddComponent<TownMatchReadyQueensBuffInfo_UICtrl>(infoObj);
    info->m_selectedPanel = &w.CreateObject("Marker");
    for (int k = 0; k < 3; ++k) {
      info->m_tierUI[k].m_rectTrasnform = &s.Element<platform::RectTransform>("Row" + std::to_string(k + 1));
      // The rows stand at heights 0, 100 and 200, so the marker's position tells which tier it was
      // put on.
      info->m_tierUI[k].m_rectTrasnform->GetGameObject().SetWorldPosition({0.0f, 100.0f * k, 0.0f});
    }
    badge->m_infoUI = info;
    // The info object is woken once with its references set and then hidden, all before the badge
    // that refers to it wakes.
    w.SetActive(infoObj, true);
    infoObj.SetActive(false);
    w.SetActive(badgeObj, true);
    s.play.stage.runtime.Step(2);
    // The clock is set before a test calls Buff, which works out the end from the current time. A
    // later change of clock would shift the time left.
    platform::FrameClock::Current()->SetUtcNow(std::chrono::sys_days{std::chrono::year{2026} / 12 / 28});
  }
  // This only writes the shared buff data. The badge's text and marks follow when the test calls
  // setBuffInfo.
  void Buff(QueensBuffTier tier, std::chrono::seconds ahead) {
    PomeloGame::MyQueensBuffInfo().m_tier = tier;
    PomeloGame::MyQueensBuffInfo().m_stamp = CPomeloHelper::UtcNow() + ahead;
  }
  // A few frames past each minute: a wait ends in the first frame at or after it.
  void Minutes(int n) { s.play.stage.runtime.Step(60 * 60 * n + 5 * n); }
  std::string Shown() const { return badge->m_timeText->GetText(); }

  screens_kit::CScreenStage s{modes_kit::RegularStage(20, {modes_kit::GoalOf(30, 1, {0})})};
  TownMatchReadyQueensBuff_UICtrl* badge = nullptr;
  TownMatchReadyQueensBuffInfo_UICtrl* info = nullptr;
};

TEST_F(QueensBuffBadgeTest, CountsDownByTheMinuteAndStaysAtOneMinute) {
  Buff(QueensBuffTier::TIER_2, 90min + 30s);
  badge->setBuffInfo();
  EXPECT_EQ(Shown(), "01:31");
  EXPECT_TRUE(badge->m_tierPanel[0]->ActiveSelf() && badge->m_tierPanel[1]->ActiveSelf());
  EXPECT_FALSE(badge->m_tierPanel[2]->ActiveSelf()) << "tier 2 shows two marks";
  // One minute and a few frames later a little under 89 min 30 s is left, which rounds up to 90.
  Minutes(1);
  EXPECT_EQ(Shown(), "01:30");

  // The countdown of the first buff has not ended yet, so this also checks that a new buff takes
  // its place. From 2 min 30 s the text reads 3, then 2 with about 1 min 30 s left, then 1 with
  // about 30 s left.
  Buff(QueensBuffTier::TIER_1, 2min + 30s);
  badge->setBuffInfo();
  EXPECT_EQ(Shown(), "00:03");
  Minutes(1);
  EXPECT_EQ(Shown(), "00:02");
  Minutes(1);
  EXPECT_EQ(Shown(), "00:01");
  EXPECT_FALSE(badge->IsCountingDown()) << "the countdown ends at one minute";
  // By now the end lies in the past, and the text must stay as it was.
  Minutes(2);
  EXPECT_EQ(Shown(), "00:01");

  Buff(QueensBuffTier::TIER_0, -10min);
  badge->setBuffInfo();
  EXPECT_EQ(Shown(), "00:01") << "an end already past reads one minute at once";
  EXPECT_FALSE(badge->IsCountingDown());
  EXPECT_FALSE(badge->m_tierPanel[0]->ActiveSelf());
}

// The buff is switched off in this build: `Show` leaves the badge as it
// is and takes no day-change subscription.
TEST_F(QueensBuffBadgeTest, ShowDoesNothingWhileTheBuffIsOff) {
  // The rest of the test holds only with the buff off, so it stops here otherwise.
  ASSERT_FALSE(PomeloGame::IsAvailableQueensBuff());
  // The setup leaves the badge active, so it is hidden first; otherwise a Show that did nothing
  // would look the same as one that worked.
  badge->GetGameObject().SetActive(false);
  badge->Show();
  EXPECT_FALSE(badge->GetGameObject().ActiveSelf());
  EXPECT_FALSE(badge->IsSubscribed());
  badge->GetGameObject().SetActive(true);
  badge->Hide();
  EXPECT_FALSE(badge->GetGameObject().ActiveSelf());
}

TEST_F(QueensBuffBadgeTest, TapOpensTheInfoOnceAndItsMarkerSitsOnTheCurrentTier) {
  Buff(QueensBuffTier::TIER_2, 3h);
  badge->m_button->OnClick().Invoke();
  s.play.stage.runtime.Step(2);
  ASSERT_TRUE(info->IsShown());
  EXPECT_TRUE(info->m_selectedPanel->ActiveSelf());
  // Tier 2 is the second row, index 1, at height 100. No setBuffInfo call comes first, so the tap
  // alone has to bring the tier to the marker.
  EXPECT_EQ(info->m_selectedPanel->WorldPosition(), info->m_tierUI[1].m_rectTrasnform->GetGameObject().WorldPosition());
  // The marker is switched off by hand as a trace: if the second tap opened the info anew, the
  // marker would come back on.
  info->m_selectedPanel->SetActive(false);
  badge->m_button->OnClick().Invoke();
  s.play.stage.runtime.Step(2);
  EXPECT_FALSE(info->m_selectedPanel->ActiveSelf()) << "a tap while the info is open changes nothing";
}

}  // namespace
