#pragma once
// The town with its HUD drawn on SDL's offscreen driver over a recording
// server of the test's own: the framework signed in with the mission
// tracker and the advert manager, the daily loop's openers installed, and
// mouse clicks, screenshots and read-back colours.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game/shell/pomelo_helper.h"
#include "net/protocol/ad_manager.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"
#include "progression/missions/pomelo_mission.h"
#include "progression/progression_types.h"
#include "tests/support/drawn_kit.h"
#include "tests/town/world/town_fixture.h"
#include "ui/lists/list_types.h"

namespace daily_render {
constexpr int kWidth = 360;
constexpr int kHeight = 640;
}  // namespace daily_render

template <class TServer>
class DailyTownRender : public drawn_kit::TDrawnScreen<town_test::TownTest> {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    platform::Screen::Reset();
    ASSERT_NO_FATAL_FAILURE(OpenWindow(daily_render::kWidth, daily_render::kHeight));
    RegisterListTypes();
    RegisterProgressionTypes();
    InstallProgressionHooks();
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<TServer>(); });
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
    platform::Camera& cam = AddMainCamera();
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
    TownMenu_UICtrl::SetScreenOpener("Craft", nullptr);
    backend.reset();
    platform::Screen::Reset();
    TownTest::TearDown();
  }

  void Click(const platform::Component& c) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, daily_render::kHeight));
    Frames(3);
  }
  // The colour at a widget's centre, read back (rows from the top).
  glm::vec3 ColourAt(const platform::Component& c) { return ColourAcross(c, 0.2f); }
  template <class T>
  T* Find() {
    T* found = nullptr;
    world().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(false)) found = c;
    });
    return found;
  }
};
