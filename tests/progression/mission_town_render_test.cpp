// The daily screens reached from the town HUD and drawn on SDL's offscreen
// driver, clicked with the mouse: the missions popup and its take-all, the
// mailbox, the attendance calendar and the town advert.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"
#include "game/shell/pomelo_helper.h"
#include "net/protocol/ad_manager.h"
#include "progression/daily/attendance_calendar.h"
#include "progression/daily/town_ad_popup.h"
#include "progression/missions/mission_popup.h"
#include "progression/missions/roulette_mission_panel.h"
#include "progression/rewards/mailbox_popup.h"
#include "town/world/town_mail_manager.h"
#include "progression/progression_types.h"
#include "tests/progression/daily_render_fixture.h"
#include "tests/town/world/town_fixture.h"
#include "ui/lists/list_types.h"

namespace {

using daily_render::kHeight;
using daily_render::kWidth;

// The town's recording server, answering the daily take as the server does.
class MissionServer final : public RecordingServer {
 public:
  // The uids are taken by value because the coroutine outlives the call that starts it. The call
  // is recorded before the first yield, and the callback runs a frame later, so callers meet a
  // delayed answer as with a real request. The uids 1 and 2 would be recorded as 1_2.
  platform::Routine TakeDailyReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb) override {
    std::string arg;
    for (const std::uint32_t uid : uids) arg += (arg.empty() ? "" : "_") + std::to_string(uid);
    calls.push_back({"TakeDailyReward", arg});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(PomeloREQError::NONE);
  }
  platform::Routine TakeEventDailyReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb) override {
    std::string arg;
    for (const std::uint32_t uid : uids) arg += (arg.empty() ? "" : "_") + std::to_string(uid);
    calls.push_back({"TakeEventDailyReward", arg});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(PomeloREQError::NONE);
  }
  // Only the first id is recorded, or an empty text for an empty list, so a test can count takes
  // but cannot read from the record which further mails were asked for.
  platform::Routine TakeMailReward(std::vector<std::uint32_t> ids, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"TakeMailReward", ids.empty() ? "" : std::to_string(ids.front())});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(PomeloREQError::NONE);
  }
  platform::Routine TakeTownADView(VoidDelegate<std::uint32_t, PomeloREQError> cb) override {
    calls.push_back({"TakeTownADView", ""});
    co_yield platform::WaitNextFrame{};
    // The user's advert state is changed before the callback runs, so a popup that redraws from
    // the callback already finds the lower count and the new end of the waiting time.
    CUserADInfo& ad = PomeloGame::MyADInfo();
    ad.m_townViewCount -= 1;
    ad.m_townViewEndStamp = CPomeloHelper::UtcNow() + std::chrono::minutes(30);
    if (cb) cb(5, PomeloREQError::NONE);
  }
};

using MissionTownRender = DailyTownRender<MissionServer>;

TEST_F(MissionTownRender, TheHudOpensTheMissionsAndTakeAllIsClickedWithTheMouse) {
  Draw("mission_town_hud");
  Click(*Menu().MissionBtn);
  TownMission_UICtrl* popup = nullptr;
  // The popup appears some frames after the click, so the loop runs frames until it is found. The
  // limit of 200 turns a button that does nothing into a failed check instead of an endless wait.
  for (int i = 0; i < 200 && popup == nullptr; ++i) {
    Frames(1);
    popup = Find<TownMission_UICtrl>();
  }
  ASSERT_NE(popup, nullptr) << "the missions button opened no popup";
  // Opening takes time as well. These frames let the popup come to rest before it is drawn and
  // clicked at its position on the screen.
  Frames(60);
  Draw("mission_popup");
  ASSERT_EQ(width, kWidth);
  MissionScrollControl& list = *popup->m_dailyUI->m_scroll.Get();
  ASSERT_EQ(list.ShownCount(), 2u);
  const glm::vec3 take = ColourAt(*popup->m_rewardAllBtn);
  // Comparing green with red tells the active face apart without tying the test to an exact
  // colour.
  EXPECT_GT(take.g, take.r) << "the take-all button shows its green face";

  Click(*popup->m_rewardAllBtn);
  Frames(30);
  ASSERT_EQ(RecordingServer::Count("TakeDailyReward"), 1);
  // Two rows are shown but a single uid is sent, so the mission that is not ready was left out.
  EXPECT_EQ(RecordingServer::calls.back().arg, "1");
  EXPECT_FALSE(popup->IsRewardAllActive());
  // The detector in the tracker is checked too, not just the button, so the take has reached the
  // mission state behind the popup.
  EXPECT_TRUE(PomeloMission::Daily()->Detectors()[0]->Detail().m_isReward);
  Draw("mission_popup_taken");
}

TEST_F(MissionTownRender, TheRouletteMissionPanelIsDrawnAndItsTakeAllClickedWithTheMouse) {
  // The shipped event mission, finished: five spheres of five.
  PomeloMission::FW()->MakeEventDaily({{PomeloMissionEventType::Roulette, {{201, 1, 5, false}}}});
  // The panel is opened inside a plain object made here, so the test needs no roulette popup
  // around it.
  platform::GameObject& host = world().CreateObject("RoulettePopup");
  int closed = 0;
  // The callback counts into a local by reference. Counting, instead of setting a flag, lets the
  // check below catch a close that is reported twice.
  TownMissionRouletteEvent_UICtrl::OpenIn(host, [&closed] { ++closed; });
  TownMissionRouletteEvent_UICtrl* panel = nullptr;
  for (int i = 0; i < 200 && panel == nullptr; ++i) {
    Frames(1);
    panel = Find<TownMissionRouletteEvent_UICtrl>();
  }
  ASSERT_NE(panel, nullptr) << "the panel was not made";
  Frames(60);
  Draw("roulette_mission_panel");
  ASSERT_EQ(panel->m_eventDailyScroll->ShownCount(), 1u);
  const glm::vec3 take = ColourAt(*panel->m_rewardAllBtn);
  EXPECT_GT(take.g, take.r) << "the take-all button shows its green face";
  Click(*panel->m_rewardAllBtn);
  Frames(30);
  ASSERT_EQ(RecordingServer::Count("TakeEventDailyReward"), 1);
  EXPECT_EQ(RecordingServer::calls.back().arg, "201");
  EXPECT_FALSE(panel->IsRewardAllActive());
  Frames(30);
  Draw("roulette_mission_panel_taken");
  Click(*panel->m_closeBtn);
  Frames(30);
  EXPECT_EQ(closed, 1);
  // The panel is switched off, not destroyed: it is still read through the same pointer after
  // closing.
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

TEST_F(MissionTownRender, TheHudOpensTheMailboxAndAMailIsTakenWithTheMouse) {
  auto& box = TownMail_UICtrl::Mails();
  box.clear();
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  for (std::uint32_t id : {21u, 22u, 23u}) {
    CMailInfo m;
    m.m_mailID = id;
    m.m_contents = "Gift " + std::to_string(id);
    // The mails last 27, 51 and 75 hours. The 3 hours beyond whole days keep the label steady
    // while frames pass: mail 22, with 51 hours, reads 2 days, whereas exactly 48 would soon fall
    // to 1.
    m.m_endStamp = now + std::chrono::hours(24 * (id - 20) + 3);
    m.m_points = {PointInfo(PointKind::GOLD, 500)};
    box[id] = m;
  }
  Click(*Menu().MailBtn);
  TownMail_UICtrl* popup = nullptr;
  for (int i = 0; i < 200 && popup == nullptr; ++i) {
    Frames(1);
    popup = Find<TownMail_UICtrl>();
  }
  ASSERT_NE(popup, nullptr) << "the mail button opened no mailbox";
  Frames(60);
  Draw("mailbox_popup");
  ASSERT_EQ(popup->m_scroll->ShownCount(), 3u);
  auto* row = dynamic_cast<TownMailPiece_UICtrl*>(popup->m_scroll->PieceOf(MailRow{22}));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_remainText->GetText(), "2 days left");
  // Each reward shows its icon from the shared point atlas.
  const platform::Sprite* icon = row->m_icons[0]->m_iconImg->GetSprite();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Name(), "T_GUI_Icon_Gold");
  EXPECT_EQ(row->m_icons[0]->m_countText->GetText(), "x 500");
  // The mail has one reward, so the row's second icon slot must be off and not show a leftover.
  EXPECT_FALSE(row->m_icons[1]->GetGameObject().ActiveSelf());
  Click(*row->m_rewardBtn);
  Frames(30);
  EXPECT_EQ(RecordingServer::Count("TakeMailReward"), 1);
  // Mail 22 sits between two others, so finding it gone and 21 still there shows that the take
  // went by id.
  EXPECT_EQ(TownMail_UICtrl::Mail(22), nullptr);
  EXPECT_NE(TownMail_UICtrl::Mail(21), nullptr);
  // The reward popup over the mailbox is touched away before the shot.
  Frames(30);
  Draw("mailbox_popup_taken");
}

TEST_F(MissionTownRender, TheHudOpensTheAttendanceCalendarForViewingAndItClosesBackToTheHud) {
  Click(*Menu().AttendanceBtn);
  TownAttendanceBasic_UICtrl* calendar = nullptr;
  for (int i = 0; i < 200 && calendar == nullptr; ++i) {
    Frames(1);
    calendar = Find<TownAttendanceBasic_UICtrl>();
  }
  ASSERT_NE(calendar, nullptr) << "the attendance button opened no calendar";
  Frames(60);
  Draw("attendance_calendar");
  // Days 1 to 3 taken, the rest open; the shipped table has four days.
  std::vector<int> states;
  for (const auto& cell : calendar->m_pieceUIs) {
    // An inactive cell is recorded as -1, which keeps it apart from the state value 0 of an open
    // day. The row has seven cells and the table four days, so the last three are -1.
    states.push_back(cell->GetGameObject().ActiveSelf() ? static_cast<int>(cell->GetState()) : -1);
  }
  EXPECT_EQ(states, (std::vector<int>{2, 2, 2, 0, -1, -1, -1}));
  const glm::vec3 taken = ColourAt(*calendar->m_pieceUIs[0]);
  const glm::vec3 open = ColourAt(*calendar->m_pieceUIs[3]);
  // The sum of the three channels serves as brightness. Day 1 is taken and day 4 is open, so the
  // two cells stand for the two looks.
  EXPECT_LT(taken.r + taken.g + taken.b, open.r + open.g + open.b) << "a taken day is drawn dimmed";
  Click(*calendar->m_closeBtn);
  Frames(60);
  EXPECT_EQ(Find<TownAttendanceBasic_UICtrl>(), nullptr);
  EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy()) << "the HUD is back";
}

TEST_F(MissionTownRender, TheHudOpensTheTownAdvertAndAViewIsClickedWithTheMouse) {
  Click(*Menu().ADBtn);
  TownAD_UICtrl* popup = nullptr;
  for (int i = 0; i < 200 && popup == nullptr; ++i) {
    Frames(1);
    popup = Find<TownAD_UICtrl>();
  }
  ASSERT_NE(popup, nullptr) << "the advert button opened no popup";
  Frames(60);
  Draw("town_ad_popup");
  EXPECT_EQ(popup->m_countText->GetText(), "2/3");
  Click(*popup->m_viewBtn);
  // Viewing runs over many frames, so the loop ends as soon as the popup reports it is over, or
  // after 600 frames if it never does.
  for (int i = 0; i < 600 && popup->IsViewing(); ++i) Frames(1);
  EXPECT_EQ(RecordingServer::Count("TakeTownADView"), 1);
  EXPECT_EQ(popup->m_countText->GetText(), "1/3");
  EXPECT_TRUE(popup->m_delayPanel->ActiveSelf());
  // rfind with position 0 tests for a prefix. The wait is 30 minutes, so the hours are 00, while
  // the minutes and seconds keep running down and are not compared.
  EXPECT_EQ(popup->m_timeText->GetText().rfind("00:", 0), 0u);
  Frames(90);
  Draw("town_ad_popup_waiting");
}

TEST_F(MissionTownRender, InTheTownTheMailboxShowsTheMailManagersBoxAndATakenMailLeavesIt) {
  TownMail_UICtrl::Mails().clear();
  TownMailManager& manager = world().AddComponent<TownMailManager>(Town().GetGameObject());
  Frames(2);
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  std::map<std::uint32_t, CMailInfo> box;
  for (std::uint32_t id : {31u, 32u}) {
    CMailInfo m;
    m.m_mailID = id;
    m.m_contents = "Town gift " + std::to_string(id);
    // 73 hours are 3 days and 1 hour, which gives the label 3 days left. The other mail gets 5
    // hours so that the two differ.
    m.m_endStamp = now + std::chrono::hours(id == 31u ? 73 : 5);
    m.m_freeRuby = 20;
    box[id] = m;
  }
  manager.SetMail(box);
  // The holder's own mails are not the town's.
  TownMail_UICtrl::Mails()[99] = box[31];
  Click(*Menu().MailBtn);
  TownMail_UICtrl* popup = nullptr;
  for (int i = 0; i < 200 && popup == nullptr; ++i) {
    Frames(1);
    popup = Find<TownMail_UICtrl>();
  }
  ASSERT_NE(popup, nullptr);
  Frames(60);
  // Two rows, not three: mail 99 lies in the popup's own box, which is ignored while the town has
  // a mail manager.
  ASSERT_EQ(popup->m_scroll->ShownCount(), 2u);
  auto* row = dynamic_cast<TownMailPiece_UICtrl*>(popup->m_scroll->PieceOf(MailRow{31}));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_remainText->GetText(), "3 days left");
  Click(*row->m_rewardBtn);
  Frames(30);
  EXPECT_EQ(RecordingServer::Count("TakeMailReward"), 1);
  // The taken mail must leave the manager's box as well as the list on screen, or it would come
  // back when the mailbox is next opened.
  EXPECT_FALSE(manager.GetMailInfos().contains(31));
  EXPECT_TRUE(manager.GetMailInfos().contains(32));
  EXPECT_EQ(popup->m_scroll->ShownCount(), 1u);
  // Mail 99 would otherwise stay in the static box and turn up in later tests.
  TownMail_UICtrl::Mails().clear();
}

}  // namespace
