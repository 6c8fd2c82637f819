// The day changing while the player stands in the town, headless, over the
// shipped content and the offline server: the clock is set a little before
// midnight UTC, the account is made, and midnight passes in the town. The
// server's new day comes back with the next midnight as its stamp, the
// town's events fire around it, and the mail is pulled. Past stage 9 the
// new day's check-in comes first and its calendar shows the day taken.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/app/road_fixture.h"
#include "tests/app/running_passes.h"
#include "progression/daily/attendance_calendar.h"
#include "shop/clothes_pass.h"
#include "town/world/town_manager.h"
#include "ui/common/cashback_popup.h"
#include "ui/common/multi_reward.h"

namespace {

using namespace std::chrono_literals;

// 2026-03-14 23:59:00 UTC.
const platform::UtcStamp kBeforeMidnight =
    platform::UtcStamp{std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 23h + 59min};

class TownDayChange : public stage_road::CRoadTest {
 protected:
  TownDayChange() : CRoadTest("pomelo_town_day") {}
};

TEST_F(TownDayChange, MidnightPassesInTheTownAndTheServersNewDayComesBack) {
  ASSERT_TRUE(road.Start());
  road.runtime->Clock().SetUtcNow(std::chrono::system_clock::time_point(kBeforeMidnight.time_since_epoch()));
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([] { return TownManager::IsExist() && TownManager::Inst()->IsMainAction(); }, 600));
  const platform::UtcStamp midnight = kBeforeMidnight + 1min;
  ASSERT_EQ(PomeloGame::MyUserInfo().ChangeDateStamp, midnight) << "the town was reached before midnight";
  ASSERT_TRUE(TownManager::Inst()->IsWaitingChangeDate());

  std::vector<std::string> events;
  TownManager::Inst()->AddOnPreChangeDate(VoidDelegate<>([&] { events.push_back("pre"); }));
  TownManager::Inst()->AddOnPostChangeDate(VoidDelegate<>([&] {
    events.push_back("post " + platform::ToEnUsStamp(PomeloGame::MyUserInfo().ChangeDateStamp));
  }));
  ASSERT_TRUE(road.StepUntil([&] { return events.size() >= 2; }, 60 * 90)) << "midnight passed without a day change";
  EXPECT_EQ(events, (std::vector<std::string>{"pre", "post " + platform::ToEnUsStamp(midnight + std::chrono::days{1})}));
  EXPECT_TRUE(TownManager::Inst()->IsWaitingChangeDate()) << "and waits for the next one";
  EXPECT_FALSE(TownManager::Inst()->StateFlags() & TownStateFlag::TOWN_NEWS_LOCK);
}

TEST_F(TownDayChange, PastStageNineTheNewDaysCheckInOpensItsCalendarAndTheDayWaitsForItsClose) {
  ASSERT_TRUE(road.Start());
  road.runtime->Clock().SetUtcNow(std::chrono::system_clock::time_point(kBeforeMidnight.time_since_epoch()));
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([] { return TownManager::IsExist() && TownManager::Inst()->IsMainAction(); }, 600));
  PomeloGame::MyUserInfo().MatchStage = 12;
  bool post = false;
  TownManager::Inst()->AddOnPostChangeDate(VoidDelegate<>([&] { post = true; }));

  TownAttendanceBasic_UICtrl* calendar = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (calendar = road.Find<TownAttendanceBasic_UICtrl>()) != nullptr; }, 60 * 90))
      << "midnight passed without the calendar";
  EXPECT_TRUE(calendar->IsAuto());
  EXPECT_FALSE(PomeloGame::MyUserInfo().AttendanceBasic.m_checkable) << "the check-in was taken before it opened";
  ASSERT_TRUE(road.StepUntil([&] { return road.Find<PomeloMultiReward_UICtrl>() != nullptr; }, 600))
      << "today's reward shows after its cell";
  const int today = calendar->TodayIdx();
  ASSERT_GE(today, 0);
  EXPECT_EQ(calendar->m_pieceUIs[static_cast<std::size_t>(today)]->GetState(),
            TownAttendanceBasicPiece_UICtrl::State::Clear);
  road.runtime->Step(30);
  EXPECT_FALSE(post) << "the day's procedure waits for the calendar";
  EXPECT_TRUE(TownManager::Inst()->StateFlags() & TownStateFlag::TOWN_NEWS_LOCK);

  // Closed, the procedure goes on: the running event's calendar, then past
  // stage 9 the day's cashback popup when its schedule runs, else the end.
  calendar->m_closeBtn->OnClick().Invoke();
  int events = 0;
  ASSERT_TRUE(road.StepUntil(
      [&] {
        if (TownAttendanceEvent_UICtrl* e = road.Find<TownAttendanceEvent_UICtrl>(); e != nullptr && e->TodayIdx() >= 0) {
          if (!e->m_closing) ++events;
          e->m_closeBtn->OnClick().Invoke();
        }
        // The running season pass's event popup comes after the calendars.
        road.ClosePassEventPopups();
        return post || road.Find<PomeloCashback_UICtrl>() != nullptr;
      },
      1200));
  EXPECT_EQ(events, 1) << "the shipped table's one running event";
  EXPECT_EQ(road.Find<TownAttendanceBasic_UICtrl>(), nullptr);
}

// With a season pass running, the new day met in the town shows the pass's
// event popup after the calendars, and the day's procedure waits for its
// close; the next day change of the same game day does not show it again.
TEST_F(TownDayChange, PastStageNineWithASeasonPassRunningTheNewDayShowsThePassEventPopup) {
  ASSERT_TRUE(road.Start());
  road.runtime->Clock().SetUtcNow(std::chrono::system_clock::time_point(kBeforeMidnight.time_since_epoch()));
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([] { return TownManager::IsExist() && TownManager::Inst()->IsMainAction(); }, 600));
  PomeloGame::MyUserInfo().MatchStage = 12;
  running_passes::RunSeasonPass();
  bool post = false;
  TownManager::Inst()->AddOnPostChangeDate(VoidDelegate<>([&] { post = true; }));

  // The calendars come first; each is closed as a player would.
  PomeloPassEventPopup_UICtrl* popup = nullptr;
  ASSERT_TRUE(road.StepUntil(
      [&] {
        road.CloseRewardPopups();
        road.CloseAttendance();
        popup = road.Find<PomeloPassEventPopup_UICtrl>();
        return popup != nullptr || post;
      },
      60 * 120))
      << "midnight passed without the day's screens";
  ASSERT_NE(popup, nullptr) << "the day ended without the pass event popup";
  road.runtime->Step(60);
  EXPECT_FALSE(post) << "the day's procedure waits for the popup";
  ASSERT_TRUE(road.StepUntil([&] { return road.ClosePassEventPopups() == 1; }, 600)) << "its close was never offered";
  ASSERT_TRUE(road.StepUntil([&] {
    road.CloseAttendance();
    road.CloseExchangeAnnouncement();
    road.CloseRewardPopups();
    return post;
  }, 1200)) << "the procedure never went on past the popup";
  EXPECT_EQ(road.ClosePassEventPopups(), 0) << "one popup per day change";
  EXPECT_EQ(road.Find<PomeloPassEventPopup_UICtrl>(), nullptr);
  EXPECT_FALSE(PomeloSeasonPassUI::__IsOpenGuideUI()) << "shown once per game day";
}

}  // namespace
