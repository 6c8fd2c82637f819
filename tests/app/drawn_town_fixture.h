#pragma once
// The shipped game booted to the town on a fresh account, drawn on SDL's
// offscreen driver at a phone's size and used with the mouse, at an hour
// the offline server's calendar has the witch world open.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <iostream>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "platform/ui/rect_transform.h"
#include "tests/app/stage_road_kit.h"
#include "tests/support/log_recorder.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"

namespace drawn_town {

using namespace std::chrono_literals;

inline constexpr int kWidth = 720;
inline constexpr int kHeight = 1280;
// 2026-03-14 19:00 UTC: the offline calendar has the witch world open from 18:00 to 23:00.
inline const platform::UtcStamp kEvening =
    platform::UtcStamp{std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 19h};

class DrawnTown : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_drawn_town_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
    platform::Screen::SetSize(kWidth, kHeight);
    std::string error;
    m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(m_backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(road.Start());
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    road.runtime->Clock().SetUtcNow(std::chrono::system_clock::time_point(kEvening.time_since_epoch()));
    ASSERT_EQ(road.ToTown("Mina"), "");
    ASSERT_TRUE(road.StepUntil([] { return HudReady(); })) << "the town never became the player's";
  }
  void TearDown() override {
    road.Stop();
    m_backend.reset();
    platform::Screen::Reset();
    platform::GameServiceLaunch::Reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }

  static bool HudReady() {
    return TownManager::IsExist() && TownManager::Inst()->IsMainAction() && TownMainUI::IsExist() &&
           TownMainUI::Ext()->TownMenuUI()->IsStable() && !OpalSceneSYS::IsLoading();
  }
  void Click(const platform::Component& c) {
    const platform::UiRect r = platform::FindRectTransform(c.GetGameObject())->WorldRect();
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
  void Draw(const std::string& name) {
    m_backend->DrawScene();
    ASSERT_TRUE(m_backend->ReadPixels(&m_pixels, &m_width, &m_height));
    std::string error;
    const std::string file = ::testing::TempDir() + name + ".png";
    ASSERT_TRUE(m_backend->SavePng(file, &error)) << error;
    std::cout << "[ shot ] " << file << "\n";
  }
  // The colour near a widget's left edge, half way up (clear of the icon
  // or label at its centre), read back with rows from the top.
  glm::vec3 ColourAt(const platform::Component& c) const {
    const platform::UiRect r = platform::FindRectTransform(c.GetGameObject())->WorldRect();
    const int x = static_cast<int>(r.min.x + r.size.x * 0.12f);
    const int y = m_height - 1 - static_cast<int>(r.min.y + r.size.y / 2);
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
    return glm::vec3(m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]) / 255.0f;
  }
  LogRecorder log;
  stage_road::CStageRoad road;
  std::unique_ptr<platform::SdlBackend> m_backend;
  std::vector<std::uint8_t> m_pixels;
  int m_width = 0, m_height = 0;

 private:
  std::filesystem::path m_dir;
};

}  // namespace drawn_town
