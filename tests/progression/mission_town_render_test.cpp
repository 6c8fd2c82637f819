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
#include "progression/rewards/mailbox_popup.h"
#include "town/world/town_mail_manager.h"
#include "progression/progression_types.h"
#include "tests/town/world/town_fixture.h"
#include "ui/lists/list_types.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// The town's recording server, answering the daily take as the server does.
class MissionServer final : public RecordingServer {
 public:
  platform::Routine TakeDailyReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb) override {
    std::string arg;
    for (const std::uint32_t uid : uids) arg += (arg.empty() ? "" : "_") + std::to_string(uid);
    calls.push_back({"TakeDailyReward", arg});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(PomeloREQError::NONE);
  }
  platform::Routine TakeMailReward(std::vector<std::uint32_t> ids, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"TakeMailReward", ids.empty() ? "" : std::to_string(ids.front())});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(PomeloREQError::NONE);
  }
  platform::Routine TakeTownADView(VoidDelegate<std::uint32_t, PomeloREQError> cb) override {
    calls.push_back({"TakeTownADView", ""});
    co_yield platform::WaitNextFrame{};
    CUserADInfo& ad = PomeloGame::MyADInfo();
    ad.m_townViewCount -= 1;
    ad.m_townViewEndStamp = CPomeloHelper::UtcNow() + std::chrono::minutes(30);
    if (cb) cb(5, PomeloREQError::NONE);
  }
};

class MissionTownRender : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    m_runtime.OnInput().Add([this] { backend->PollEvents(); });
    platform::Screen::SetSize(kWidth, kHeight);
    RegisterListTypes();
    RegisterProgressionTypes();
    InstallProgressionHooks();
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<MissionServer>(); });
    ASSERT_TRUE(game_framework::Boot(m_runtime, [](platform::World& w, platform::GameObject& o) {
      w.AddComponent<PomeloRPC>(o);
      w.AddComponent<PomeloMission>(o);
      w.AddComponent<PomeloADManager>(o);
    }));
    bool signedIn = false;
    platform::StartRoutine(*PomeloRPC::FW(), PomeloRPC::FW()->Co_Startup([&signedIn](bool ok) { signedIn = ok; }));
    Frames(3);
    ASSERT_TRUE(signedIn);
    // The shipped daily missions: three new stages played (done), one video.
    PomeloMission::FW()->MakeDaily({{1, 1, 3, false}, {2, 1, 0, false}});
    // Past the attendance's lock, on the basic calendar's third day.
    PomeloGame::MyUserInfo().MatchStage = 12;
    PomeloGame::MyUserInfo().AttendanceBasic = CUserAttendanceInfo{3, false};
    PomeloGame::MyADInfo() = CUserADInfo{2, CPomeloHelper::UtcNow() - std::chrono::seconds(1)};
    MakeTown();
    platform::GameObject& eye = world().CreateObject("MainCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, 10.0f);
    auto& cam = world().AddComponent<platform::Camera>(eye);
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(6.4f);
    cam.SetBackgroundColor(glm::vec4(0.45f, 0.7f, 0.4f, 1.0f));
    LoadHud();
    Town().EnterTown();
    Frames(3);
  }
  void TearDown() override {
    TownMenu_UICtrl::SetScreenOpener("Missions", nullptr);
    TownMenu_UICtrl::SetScreenOpener("Mail", nullptr);
    TownMenu_UICtrl::SetScreenOpener("Attendance", nullptr);
    TownMenu_UICtrl::SetScreenOpener("AD", nullptr);
    backend.reset();
    platform::Screen::Reset();
    TownTest::TearDown();
  }

  void Click(const platform::Component& c) {
    const platform::RectTransform* rect = platform::FindRectTransform(c.GetGameObject());
    ASSERT_NE(rect, nullptr);
    const platform::UiRect r = rect->WorldRect();
    const int x = static_cast<int>(r.min.x + r.size.x / 2);
    const int y = kHeight - static_cast<int>(r.min.y + r.size.y / 2);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
    }
    Frames(3);
  }
  void Draw(const char* name) {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    const auto dir = std::filesystem::current_path() / "render_actual";
    std::filesystem::create_directories(dir);
    std::string error;
    backend->SavePng((dir / (std::string(name) + ".png")).string(), &error);
  }
  // The colour at a widget's centre, read back (rows from the top).
  glm::vec3 ColourAt(const platform::Component& c) {
    const platform::UiRect r = platform::FindRectTransform(c.GetGameObject())->WorldRect();
    const int x = static_cast<int>(r.min.x + r.size.x * 0.2f);
    const int y = height - 1 - static_cast<int>(r.min.y + r.size.y / 2);
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
  }
  template <class T>
  T* Find() {
    T* found = nullptr;
    world().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(false)) found = c;
    });
    return found;
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(MissionTownRender, TheHudOpensTheMissionsAndTakeAllIsClickedWithTheMouse) {
  Draw("mission_town_hud");
  Click(*Menu().MissionBtn);
  TownMission_UICtrl* popup = nullptr;
  for (int i = 0; i < 200 && popup == nullptr; ++i) {
    Frames(1);
    popup = Find<TownMission_UICtrl>();
  }
  ASSERT_NE(popup, nullptr) << "the missions button opened no popup";
  Frames(60);
  Draw("mission_popup");
  ASSERT_EQ(width, kWidth);
  MissionScrollControl& list = *popup->m_dailyUI->m_scroll.Get();
  ASSERT_EQ(list.ShownCount(), 2u);
  const glm::vec3 take = ColourAt(*popup->m_rewardAllBtn);
  EXPECT_GT(take.g, take.r) << "the take-all button shows its green face";

  Click(*popup->m_rewardAllBtn);
  Frames(30);
  ASSERT_EQ(RecordingServer::Count("TakeDailyReward"), 1);
  EXPECT_EQ(RecordingServer::calls.back().arg, "1");
  EXPECT_FALSE(popup->IsRewardAllActive());
  EXPECT_TRUE(PomeloMission::Daily()->Detectors()[0]->Detail().m_isReward);
  Draw("mission_popup_taken");
}

TEST_F(MissionTownRender, TheHudOpensTheMailboxAndAMailIsTakenWithTheMouse) {
  auto& box = TownMail_UICtrl::Mails();
  box.clear();
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  for (std::uint32_t id : {21u, 22u, 23u}) {
    CMailInfo m;
    m.m_mailID = id;
    m.m_contents = "Gift " + std::to_string(id);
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
  EXPECT_FALSE(row->m_icons[1]->GetGameObject().ActiveSelf());
  Click(*row->m_rewardBtn);
  Frames(30);
  EXPECT_EQ(RecordingServer::Count("TakeMailReward"), 1);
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
    states.push_back(cell->GetGameObject().ActiveSelf() ? static_cast<int>(cell->GetState()) : -1);
  }
  EXPECT_EQ(states, (std::vector<int>{2, 2, 2, 0, -1, -1, -1}));
  const glm::vec3 taken = ColourAt(*calendar->m_pieceUIs[0]);
  const glm::vec3 open = ColourAt(*calendar->m_pieceUIs[3]);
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
  for (int i = 0; i < 600 && popup->IsViewing(); ++i) Frames(1);
  EXPECT_EQ(RecordingServer::Count("TakeTownADView"), 1);
  EXPECT_EQ(popup->m_countText->GetText(), "1/3");
  EXPECT_TRUE(popup->m_delayPanel->ActiveSelf());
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
  ASSERT_EQ(popup->m_scroll->ShownCount(), 2u);
  auto* row = dynamic_cast<TownMailPiece_UICtrl*>(popup->m_scroll->PieceOf(MailRow{31}));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_remainText->GetText(), "3 days left");
  Click(*row->m_rewardBtn);
  Frames(30);
  EXPECT_EQ(RecordingServer::Count("TakeMailReward"), 1);
  EXPECT_FALSE(manager.GetMailInfos().contains(31));
  EXPECT_TRUE(manager.GetMailInfos().contains(32));
  EXPECT_EQ(popup->m_scroll->ShownCount(), 1u);
  TownMail_UICtrl::Mails().clear();
}

}  // namespace
