#pragma once
// The shipped game booted to the town on a fresh account, drawn on SDL's
// offscreen driver at a phone's size and used with the mouse, at an hour
// the offline server's calendar has the witch world open (or at one a
// fixture picks), and what the tests read back of the drawn frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"
#include "progression/witch_world/witch_invitation.h"
#include "tests/app/stage_road_kit.h"
#include "tests/support/drawn_kit.h"
#include "tests/support/log_recorder.h"
#include "town/world/town_camera_link.h"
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
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ToTown(kEvening));
  }
  void TearDown() override {
    road.Stop();
    m_backend.reset();
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    platform::GameServiceLaunch::Reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }

  // The two halves of SetUp, for fixtures whose tests reach the town at an
  // hour of their own: a fresh data folder and the window, then a new
  // player in the town at `at` (UTC) with the HUD settled.
  void OpenWindow() {
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_drawn_town_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
    // The mouse reaches the game through these two; a press left over from
    // an earlier test would land in this one.
    platform::Input::Reset();
    platform::UiEvents::Reset();
    platform::Screen::SetSize(kWidth, kHeight);
    std::string error;
    m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(m_backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void ToTown(platform::UtcStamp at) {
    ASSERT_TRUE(road.Start());
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    road.runtime->Clock().SetUtcNow(std::chrono::system_clock::time_point(at.time_since_epoch()));
    ASSERT_EQ(road.ToTown("Mina"), "");
    ASSERT_TRUE(road.StepUntil([] { return HudReady(); })) << "the town never became the player's";
  }

  // Ends the launch, lets `edit` change the account's record as the
  // offline server keeps it on disk, and launches again into the town,
  // signed in: the account stands where play would
  // have brought it, without the hours of play. A scene the road keeps
  // (`road.keptScene`) may still stand over the town.
  void RelaunchWith(const std::function<void(nlohmann::json& userInfo)>& edit) {
    road.Stop();
    const std::filesystem::path file = m_dir / "DummyDB";
    nlohmann::json db;
    {
      std::ifstream in(file);
      db = nlohmann::json::parse(in);
    }
    edit(db["userInfo"]);
    {
      std::ofstream out(file, std::ios::trunc);
      out << db.dump();
    }
    ASSERT_TRUE(road.Start());
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    ASSERT_EQ(road.ToTown(nullptr), "");
  }

  static TownMenu_UICtrl& Menu() { return *TownMainUI::Ext()->TownMenuUI(); }
  // The town is the player's: no screen over it, the HUD shown and still.
  static bool HudReady() {
    return TownManager::IsExist() && TownManager::Inst()->IsMainAction() && TownMainUI::IsExist() &&
           Menu().GetGameObject().ActiveInHierarchy() && Menu().IsStable() && !OpalSceneSYS::IsLoading();
  }

  // Clears the witch world's unlocking chapter while the world is open: the
  // day's invitation comes up over the town, and is closed with its close
  // button, giving the town back.
  void UnlockTheWitchWorld() {
    PomeloGame::MyUserInfo().ChapterID = 33;
    ASSERT_NO_FATAL_FAILURE(CloseTheInvitation());
  }
  // The day's invitation, which an unlock brings over the idle town, closed
  // with its close button, giving the town back.
  void CloseTheInvitation() {
    TownQuickOpenWitch_UICtrl* popup = nullptr;
    ASSERT_TRUE(road.StepUntil([&] {
      popup = TownQuickOpenWitch::IsExist() ? TownQuickOpenWitch::Ext()->Popup() : nullptr;
      return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && popup->m_canvasGroup->Interactable();
    }, 900)) << "the unlock brought no invitation";
    Click(*popup->CloseBtn);
    ASSERT_TRUE(road.StepUntil([] { return TownQuickOpenWitch::Ext()->Popup() == nullptr && HudReady(); }, 900))
        << "the invitation's close button never gave the town back";
  }

  // The spawned player, once it stands in the town and has settled.
  void WaitForPlayer() {
    ASSERT_TRUE(road.StepUntil([] { return TownManager::Inst()->GetPlayer() != nullptr; })) << "no player spawned";
    road.runtime->Step(10);
  }
  static TownPlayer& Player() { return *TownManager::Inst()->GetPlayer(); }

  static const platform::Camera& Eye() { return *platform::Camera::Main(); }
  // The window point (origin lower left) where a world point is drawn.
  static glm::vec2 ScreenOf(const glm::vec3& p) {
    const glm::vec4 clip = Eye().ViewProjection(kWidth, kHeight) * glm::vec4(p, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * kWidth, (ndc.y * 0.5f + 0.5f) * kHeight};
  }
  // Brings the camera over a ground point, as the town does on arrival.
  void Look(const glm::vec3& at) {
    TownManager::TownCamera()->ChangeArea(at);
    road.runtime->Step(3);
  }

  void Click(const platform::Component& c) { Click(drawn_kit::Centre(c, kHeight)); }
  void Click(drawn_kit::WindowPoint at) {
    drawn_kit::PushLeftClick(at);
    road.runtime->Step(3);
  }

  // Draws the frame and reads it back into m_pixels.
  void ReadFrame() {
    m_backend->DrawScene();
    ASSERT_TRUE(m_backend->ReadPixels(&m_pixels, &m_width, &m_height));
  }
  // Draws and reads the frame and keeps it as a PNG named after `name`.
  void Draw(const std::string& name) {
    ReadFrame();
    std::string error;
    const std::string file = ::testing::TempDir() + name + ".png";
    ASSERT_TRUE(m_backend->SavePng(file, &error)) << error;
    std::cout << "[ shot ] " << file << "\n";
  }
  // The colour of the read frame at a window pixel (rows from the top).
  glm::vec3 PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
      ADD_FAILURE() << "(" << x << ", " << y << ") is outside the read frame of " << m_width << "x" << m_height;
      return glm::vec3(0.0f);
    }
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
    return glm::vec3(m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]) / 255.0f;
  }
  // Whether a drawn colour is the colour, maybe shaded: shaded faces are
  // darker, never of another hue. `likeness` is the least cosine
  // between the two; a colour darker than `dark` has no hue to compare.
  static bool HasHue(glm::vec3 got, glm::vec3 colour, float likeness, float dark = 0.2f) {
    return glm::length(got) > dark && glm::dot(glm::normalize(got), glm::normalize(colour)) > likeness;
  }
  // Draws the frame and counts the pixels of a rectangle (laid out as the
  // UI lays out, y up from the bottom) whose colour passes `like`.
  template <class Like>
  int Count(const platform::UiRect& r, Like&& like) {
    ReadFrame();
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(m_height, static_cast<int>(r.min.y + r.size.y)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(m_width, static_cast<int>(r.min.x + r.size.x)); ++x) {
        n += like(PixelAt(x, m_height - 1 - y)) ? 1 : 0;
      }
    }
    return n;
  }
  int CountHue(const platform::UiRect& r, glm::vec3 colour, float likeness) {
    return Count(r, [&](glm::vec3 got) { return HasHue(got, colour, likeness); });
  }
  // The colour near a widget's left edge, half way up (clear of the icon
  // or label at its centre), in the read frame.
  glm::vec3 ColourAt(const platform::Component& c) const {
    const platform::UiRect r = platform::FindRectTransform(c.GetGameObject())->WorldRect();
    return PixelAt(static_cast<int>(r.min.x + r.size.x * 0.12f), m_height - 1 - static_cast<int>(r.min.y + r.size.y / 2));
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
