// The town menu's event buttons in the shipped town, drawn offscreen and
// pressed with the mouse: the exchange and everyday events run in the
// shipped tables, so their buttons show from the start; the season pass's
// button shows only once a pass runs for a player far enough on. Each press
// closes the menu and opens the event's screen; closing the screen brings
// the menu back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <iostream>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "shop/everyday_event.h"
#include "shop/exchange_event.h"
#include "shop/season_pass.h"
#include "tests/app/stage_road_kit.h"
#include "tests/support/log_recorder.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "town/world/town_menu_badges.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

class TownEventButtonsDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    platform::UiEvents::Reset();
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_town_event_buttons_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    std::string error;
    m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(m_backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(road.Start());
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    ASSERT_EQ(road.ToTown("Mina"), "");
    ASSERT_TRUE(road.StepUntil([] { return MenuStable(); })) << "the town never became the player's";
  }
  void TearDown() override {
    road.Stop();
    m_backend.reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
    platform::Screen::Reset();
    platform::UiEvents::Reset();
    platform::GameServiceLaunch::Reset();
  }

  static TownMenu_UICtrl& Menu() { return *TownMainUI::Ext()->TownMenuUI(); }
  static bool MenuStable() {
    return TownManager::IsExist() && TownManager::Inst()->IsMainAction() && TownMainUI::IsExist() &&
           Menu().GetGameObject().ActiveInHierarchy() && Menu().IsStable() && !OpalSceneSYS::IsLoading();
  }
  static bool Shown(const platform::Ref<platform::Button>& button) {
    return button.Get() != nullptr && button->GetGameObject().ActiveInHierarchy();
  }
  // A left click at the widget's centre, through SDL's event queue.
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
    road.runtime->Step(3);
  }
  void Shot(const std::string& name) {
    m_backend->DrawScene();
    std::string error;
    const std::string file = ::testing::TempDir() + "town_event_buttons_" + name + ".png";
    ASSERT_TRUE(m_backend->SavePng(file, &error)) << error;
    std::cout << "[ shot ] " << file << "\n";
  }
  template <class T>
  T* Open() {
    T* screen = road.Find<T>();
    return screen != nullptr && screen->GetGameObject().ActiveInHierarchy() ? screen : nullptr;
  }
  // Presses the button, waits for the event's screen, closes it with the
  // mouse and waits for the menu to come back.
  template <class Screen>
  void OpensAndComesBack(const platform::Ref<platform::Button>& button, const std::string& name) {
    ASSERT_TRUE(Shown(button)) << name;
    Click(*button);
    ASSERT_TRUE(road.StepUntil([&] { return Open<Screen>() != nullptr && !Menu().GetGameObject().ActiveInHierarchy(); },
                               600))
        << name << ": the press opened no screen over a closed menu";
    road.runtime->Step(90);
    Shot(name);
    Screen* screen = Open<Screen>();
    ASSERT_NE(screen, nullptr);
    Click(*screen->m_closeBtn);
    ASSERT_TRUE(road.StepUntil([&] { return Open<Screen>() == nullptr && MenuStable(); }, 600))
        << name << ": the menu did not come back after the screen closed";
  }

  LogRecorder log;
  stage_road::CStageRoad road;
  std::unique_ptr<platform::SdlBackend> m_backend;

 private:
  std::filesystem::path m_dir;
};

TEST_F(TownEventButtonsDrawn, TheExchangeAndEverydayButtonsOpenTheirScreensWithTheMouse) {
  Shot("menu");
  OpensAndComesBack<PomeloExchangeEvent_UICtrl>(Menu().ExchangeEventBtn, "exchange");
  OpensAndComesBack<PomeloEverydayEvent_UICtrl>(Menu().EverydayEventBtn, "everyday");
}

TEST_F(TownEventButtonsDrawn, TheSeasonPassButtonShowsOnlyWhileAPassRunsAndOpensThePass) {
  EXPECT_FALSE(Shown(Menu().SeasonPassBtn)) << "a new player has no pass";
  // A pass runs for a player past stage 9: the menu shows its button the
  // next time it is set up.
  PomeloGame::MyUserInfo().MatchStage = 12;
  CSeasonPassInfo& pass = PomeloGame::SeasonPassInfo();
  pass.m_uid = 1;
  pass.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(48);
  pass.m_score = 0;
  pass.m_basicScore = -1;
  pass.m_paidScore = -1;
  platform::World& world = road.runtime->GetWorld();
  world.SetActive(Menu().GetGameObject(), false);
  world.SetActive(Menu().GetGameObject(), true);
  road.runtime->Step(3);
  ASSERT_TRUE(Shown(Menu().SeasonPassBtn));
  OpensAndComesBack<PomeloSeasonPass_UICtrl>(Menu().SeasonPassBtn, "season_pass");
}

}  // namespace
