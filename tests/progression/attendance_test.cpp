// The attendance calendars over a small table of the test's own: the cells'
// states in the automatic and the viewing openings, today's taken-today
// animation and its reward popup, the cells' icons and counts, the shared
// atlases, the event calendar's days left, closing; and the new day's
// screens that open them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "progression/daily/attendance_calendar.h"
#include "progression/daily/town_day_screens.h"
#include "tests/progression/mission_fixture.h"
#include "ui/common/common_ui_types.h"
#include "ui/common/multi_reward.h"
#include "ui/lists/list_types.h"

namespace {

using BasicState = TownAttendanceBasicPiece_UICtrl::State;
using EventState = TownAttendanceEventPiece_UICtrl::State;

// Builds one day's reward in the JSON shape that both calendars' tables use; the event rows get
// their event's m_uid added afterwards.
nlohmann::json Row(int itemUID, int itemCount, int pointKind, int pointCount, int ruby) {
  return {{"m_item", {{"UID", itemUID}, {"Count", itemCount}}},
          {"m_point", {{"Kind", pointKind}, {"Count", pointCount}}},
          {"m_freeRuby", ruby}};
}

// Six basic days for seven cells: gold 1500, a costume (3 of them), two
// emblems of one atlas, 10 rubies, one booster. Event 7 has two days.
nlohmann::json TestAttendanceTable() {
  nlohmann::json event1 = Row(0, 0, 0, 200, 0);
  event1["m_uid"] = 7;
  nlohmann::json event2 = Row(0, 0, 20, 0, 30);
  event2["m_uid"] = 7;
  // Event 8's row is put between the two rows of event 7, so a calendar that took neighbouring
  // rows instead of matching the UID would show a wrong day.
  nlohmann::json other = Row(0, 0, 0, 999, 0);
  other["m_uid"] = 8;
  return {{"m_basicTable",
           {Row(0, 0, 0, 1500, 0), Row(1001, 3, 20, 0, 0), Row(1301, 1, 20, 0, 0), Row(1302, 2, 20, 0, 0),
            Row(0, 0, 20, 0, 10), Row(0, 0, 3, 1, 0)}},
          {"m_eventTable", {event1, other, event2}},
          {"m_eventScheduleTable", nlohmann::json::array()}};
}

// Writes the small table into the test's content folder and gives each test an opener, a reader of
// the cells' states and a counted close callback.
class Attendance : public MissionTest {
 protected:
  void SetUp() override {
    // The files are written and the UI types registered before the base SetUp, so that whatever it
    // starts finds them in place.
    std::ofstream(content.Content() / "tables/remote/attendance_table.json") << TestAttendanceTable().dump(1);
    // Without overwrite_existing, copy_file fails when the fixture's content already has this
    // file.
    std::filesystem::copy_file(std::filesystem::path(POMELO_SOURCE_DIR) / "content/ui/game_modal_config.json",
                               content.Content() / "ui/game_modal_config.json",
                               std::filesystem::copy_options::overwrite_existing);
    RegisterCommonUiTypes();
    RegisterListTypes();
    MissionTest::SetUp();
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    // Stage 12 lies past the basic calendar's lock: the last test finds that calendar due at 12
    // and not at 8.
    user.MatchStage = 12;
  }

  // Opens a calendar and steps until its opening has filled the cells.
  template <class Screen>
  Screen* Opened(const std::function<void()>& open) {
    open();
    Screen* screen = nullptr;
    // Finding the screen is not enough, as TodayIdx() stays -1 until the opening has filled it. A
    // screen that is found but never filled fails the expectation here and is still returned, so a
    // caller's null check catches only a screen that never came. An event the user does not have
    // keeps -1, which rules this helper out for it.
    EXPECT_TRUE(StepUntil(
        [&] {
          screen = Find<Screen>();
          return screen != nullptr && screen->TodayIdx() != -1;
        },
        300));
    return screen;
  }
  // Gives one number per cell, so that a whole calendar is compared at once: -1 for a hidden cell,
  // 0 for a day still to come, 1 for today's mark and 2 for a day taken.
  template <class Screen>
  static std::vector<int> States(Screen& s) {
    std::vector<int> out;
    for (const auto& cell : s.m_pieceUIs) {
      out.push_back(cell->GetGameObject().ActiveSelf() ? static_cast<int>(cell->GetState()) : -1);
    }
    return out;
  }
  static std::string CountOf(const platform::Ref<TownAttendanceBasicPiece_UICtrl>& cell) {
    return cell->m_count->GetText();
  }

  // Counts how often onClose has run. The callback holds this fixture's pointer, so it must not be
  // called after the test has ended.
  int closed = 0;
  VoidDelegate<> onClose = VoidDelegate<>([this] { ++closed; });
};

TEST_F(Attendance, TheAutomaticOpeningMarksTodayThenPlaysItsRewardAndShowsTheDaysReward) {
  // Day 5 pays 10 rubies; day 1 pays 1500 gold.
  struct Case {
    int day;
    std::vector<int> marked;
    std::vector<int> after;
  };
  // On day 5 the four days before are taken (2), today is marked (1) and day 6 is still to come
  // (0). The seventh cell has no row in the table and stays hidden (-1). The reward then turns
  // only today's 1 into a 2.
  const std::vector<Case> cases = {
      {5, {2, 2, 2, 2, 1, 0, -1}, {2, 2, 2, 2, 2, 0, -1}},
      {1, {1, 0, 0, 0, 0, 0, -1}, {2, 0, 0, 0, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    PomeloGame::MyUserInfo().AttendanceBasic = CUserAttendanceInfo{c.day, false};
    auto* screen = Opened<TownAttendanceBasic_UICtrl>([&] { TownAttendanceUI::OpenBasicUI(true, onClose); });
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsAuto());
    // Filled once its atlases are in.
    ASSERT_TRUE(StepUntil([&] { return screen->m_pieceUIs[c.day - 1u]->GetState() != BasicState::Default; }, 300));
    EXPECT_EQ(States(*screen), c.marked);
    EXPECT_TRUE(screen->m_pieceUIs[static_cast<std::size_t>(c.day - 1)]->m_selectImg[0]->ActiveSelf());
    // No popup may be there while today is only marked; it comes after the taken-today animation,
    // and by then the cell must already read as taken.
    EXPECT_TRUE(RewardPopups().empty());
    ASSERT_TRUE(StepUntil([&] { return !RewardPopups().empty(); }, 300));
    EXPECT_EQ(States(*screen), c.after);
    EXPECT_TRUE(screen->m_pieceUIs[static_cast<std::size_t>(c.day - 1)]->m_clearImg->ActiveSelf());
    EXPECT_EQ(RewardPopups().size(), 1u);
    EXPECT_EQ(RewardPopups()[0]->Datas().size(), 1u);

    // The popups are taken away by hand, since the next case expects to find none before its own
    // animation has played.
    for (auto* popup : RewardPopups()) platform::World::Current()->Destroy(popup->GetGameObject());
    // The list is filled just before the close, so finding it empty afterwards shows that closing
    // the calendar clears it.
    PomeloGame::UserNewItems() = {1001, 5001};
    screen->m_closeBtn->OnClick().Invoke();
    ASSERT_TRUE(StepUntil([&] { return Find<TownAttendanceBasic_UICtrl>() == nullptr; }, 300));
    EXPECT_TRUE(PomeloGame::UserNewItems().empty());
    // Closing must also leave no input lock behind, or the next screen would take no touches.
    EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
  }
  EXPECT_EQ(closed, 2);
}

TEST_F(Attendance, ViewingShowsEveryDayUpToTodayTakenWithNoAnimationOrPopup) {
  // Viewing must look the same whether or not today can still be checked in, so both values of the
  // flag are tried.
  for (const bool checkable : {false, true}) {
    PomeloGame::MyUserInfo().AttendanceBasic = CUserAttendanceInfo{5, checkable};
    auto* screen = Opened<TownAttendanceBasic_UICtrl>([&] { TownAttendanceUI::OpenBasicUI(false, onClose); });
    ASSERT_NE(screen, nullptr);
    // Nothing is expected to happen, so there is no condition to wait for; the fixed run of steps
    // gives a wrongly started animation or popup time to show itself.
    runtime.Step(120);
    // Today's fifth cell reads 2 at once, where the automatic opening would first show 1.
    EXPECT_EQ(States(*screen), (std::vector<int>{2, 2, 2, 2, 2, 0, -1}));
    EXPECT_TRUE(RewardPopups().empty());
    screen->m_closeBtn->OnClick().Invoke();
    ASSERT_TRUE(StepUntil([&] { return Find<TownAttendanceBasic_UICtrl>() == nullptr; }, 300));
  }
  EXPECT_EQ(closed, 2);
}

// A close pressed while a calendar still opens takes it away, and the input
// lock its opening held goes with it: the screens below take touches again.
TEST_F(Attendance, AClosePressedDuringTheOpeningGivesTheInputBack) {
  PomeloGame::MyUserInfo().AttendanceBasic = CUserAttendanceInfo{5, false};
  TownAttendanceUI::OpenBasicUI(false, onClose);
  TownAttendanceBasic_UICtrl* screen = nullptr;
  // Waits only until the screen exists. Opened() would wait until the cells are filled, which may
  // be too late to press close during the opening.
  ASSERT_TRUE(StepUntil([&] { return (screen = Find<TownAttendanceBasic_UICtrl>()) != nullptr; }, 300));
  runtime.Step(1);
  // Without a lock held at this point, the count of 0 at the end would prove nothing.
  ASSERT_GT(OpalScreenSystemCore::FW()->InputLockCount(), 0) << "the opening holds the input";
  screen->m_closeBtn->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return Find<TownAttendanceBasic_UICtrl>() == nullptr; }, 300));
  runtime.Step(2);
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
  EXPECT_EQ(closed, 1);
}

TEST_F(Attendance, CellsShowTheirFirstRewardAndShareOneLoadPerAtlas) {
  PomeloGame::MyUserInfo().AttendanceBasic = CUserAttendanceInfo{1, false};
  // The viewing form is used so that no reward popup comes up over the cells.
  auto* screen = Opened<TownAttendanceBasic_UICtrl>([&] { TownAttendanceUI::OpenBasicUI(false, onClose); });
  ASSERT_NE(screen, nullptr);
  runtime.Step(5);
  const auto& cells = screen->m_pieceUIs;
  // Counts are written with a thousands separator, so the table's 1500 reads 1,500.
  EXPECT_EQ(CountOf(cells[0]), "x 1,500");
  // A costume reads one whatever the count, from the point atlas.
  EXPECT_EQ(CountOf(cells[1]), "x 1");
  // Asserted, not just expected, because the next line reads the sprite's name through this
  // pointer.
  ASSERT_NE(cells[1]->m_img->GetSprite(), nullptr);
  EXPECT_EQ(cells[1]->m_img->GetSprite()->Name(), "T_GUI_Reward_Costume");
  EXPECT_EQ(CountOf(cells[3]), "x 2");
  EXPECT_EQ(CountOf(cells[4]), "x 10");
  // The point atlas and the one atlas both emblems share.
  EXPECT_EQ(screen->AtlasCount(), 2u);
  screen->m_closeBtn->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return Find<TownAttendanceBasic_UICtrl>() == nullptr; }, 300));
}

TEST_F(Attendance, AnEventCalendarShowsItsOwnDaysAndTheDaysLeftWithoutASpace) {
  // The values after the UID are 3 days left and day 2, so the text must begin with 3 and today is
  // the second cell.
  PomeloGame::MyUserInfo().AttendanceEvents[7] = CUserAttendanceEventInfo{7, 3, 2, false};
  auto* screen = Opened<TownAttendanceEvent_UICtrl>([&] { TownAttendanceUI::OpenEventUI(7, true, onClose); });
  ASSERT_NE(screen, nullptr);
  const std::string remain = screen->m_remainText->GetText();
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(remain.rfind("3", 0), 0u);
  // Needed for the next check to mean anything: in a text of just "3", remain[1] is the
  // terminating null, which also differs from a space.
  EXPECT_GT(remain.size(), 1u);
  EXPECT_NE(remain[1], ' ');
  ASSERT_TRUE(StepUntil([&] { return screen->m_pieceUIs[1]->GetState() != EventState::Default; }, 300));
  // Only the two rows of event 7 fill cells; event 8's row between them must not make a third, and
  // the other five cells are hidden.
  EXPECT_EQ(States(*screen), (std::vector<int>{2, 1, -1, -1, -1, -1, -1}));
  ASSERT_TRUE(StepUntil([&] { return !RewardPopups().empty(); }, 300));
  EXPECT_EQ(static_cast<int>(screen->m_pieceUIs[1]->GetState()), static_cast<int>(EventState::Clear));
  EXPECT_TRUE(screen->m_pieceUIs[1]->m_clearImg[0]->ActiveSelf());
}

TEST_F(Attendance, AnEventTheUserDoesNotHaveMarksNothingAndPlaysNoReward) {
  TownAttendanceUI::OpenEventUI(9, true, onClose);
  // Waits for the screen alone, because today's index never leaves -1 here and Opened() would run
  // out of steps.
  ASSERT_TRUE(StepUntil([&] { return Find<TownAttendanceEvent_UICtrl>() != nullptr; }, 300));
  runtime.Step(120);
  auto* screen = Find<TownAttendanceEvent_UICtrl>();
  EXPECT_EQ(screen->TodayIdx(), -1);
  // No rows for event 9: every cell is hidden.
  EXPECT_EQ(States(*screen), (std::vector<int>(7, -1)));
  EXPECT_TRUE(RewardPopups().empty());
}

TEST_F(Attendance, TheNewDaysScreensAreDueByStageAndCheckInAndUnownedOnesNeverHoldTheDay) {
  CTownDayScreens screens;
  CMyUserInfo& user = PomeloGame::MyUserInfo();
  user.AttendanceBasic = CUserAttendanceInfo{2, true};
  user.AttendanceEvents[7] = CUserAttendanceEventInfo{7, 3, 1, true};
  // Event 8 is the user's but has nothing to check in, so it must not be due even at stage 12.
  // Event 99 below is not in the user's map at all and must be refused as well.
  user.AttendanceEvents[8] = CUserAttendanceEventInfo{8, 3, 1, false};
  struct Case {
    int stage;
    TownDayScreen screen;
    int uid;
    bool due;
  };
  // The basic calendar is held back at stage 8 and the event calendar is let through at 9. The
  // last two screens have no hook installed, so they are not due whatever the stage.
  for (const Case& c : std::vector<Case>{{12, TownDayScreen::AttendanceBasic, 0, true},
                                         {8, TownDayScreen::AttendanceBasic, 0, false},
                                         {9, TownDayScreen::AttendanceEvent, 7, true},
                                         {12, TownDayScreen::AttendanceEvent, 8, false},
                                         {12, TownDayScreen::AttendanceEvent, 99, false},
                                         {12, TownDayScreen::ClubEventTip, 0, false},
                                         {12, TownDayScreen::SeasonPassGuide, 0, false}}) {
    user.MatchStage = c.stage;
    EXPECT_EQ(screens.IsDue(c.screen, c.uid), c.due) << c.stage << " " << static_cast<int>(c.screen) << " " << c.uid;
  }
  int opened = 0;
  int asked = 0;
  // A hook is a pair: a question whether the screen is due, and an opener that must call the
  // callback it is given once its screen has closed. The question says yes only the first time, so
  // the two checks below show that it is asked anew on each call and its answer is not kept.
  screens.SetHook(TownDayScreen::ExchangeEvent, {[&] { return ++asked == 1; },
                                                 [&](std::function<void()> closed) {
                                                   ++opened;
                                                   closed();
                                                 }});
  EXPECT_TRUE(screens.IsDue(TownDayScreen::ExchangeEvent, 0));
  EXPECT_FALSE(screens.IsDue(TownDayScreen::ExchangeEvent, 0));
  int done = 0;
  screens.Open(TownDayScreen::ExchangeEvent, 0, [&] { ++done; });
  // With no hook there is nothing to open, so Open reports done straight away. That is why done
  // reaches 2 while opened stays at 1; otherwise the day's sequence would wait forever.
  screens.Open(TownDayScreen::SeasonPassGuide, 0, [&] { ++done; });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(done, 2);

  // An attendance opens its calendar in the automatic form.
  user.MatchStage = 12;
  screens.Open(TownDayScreen::AttendanceBasic, 0, [&] { ++done; });
  ASSERT_TRUE(StepUntil([&] { return Find<TownAttendanceBasic_UICtrl>() != nullptr; }, 300));
  EXPECT_TRUE(Find<TownAttendanceBasic_UICtrl>()->IsAuto());
}

}  // namespace
