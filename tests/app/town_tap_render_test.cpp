// The shipped town scene in the game's window (SDL's offscreen driver): a
// finger on the ground that no interface element covers walks the spawned
// player there along the mesh, with the marker shown, under the town's
// perspective camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "platform/ui/event_system.h"
#include "platform/world/physics.h"
#include "tests/app/stage_road_kit.h"
#include "town/world/town_camera.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// The town's touch layer (the ground, scenery and the player).
constexpr std::uint32_t kTouchMask = 1u << 8;
const glm::vec3 kBody{0.85f, 0.15f, 0.20f};

class TownTapDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_town_tap_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    std::string error;
    m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(m_backend, nullptr) << error;
    ASSERT_TRUE(road.Start());
    const std::string why = road.ToTown("Mina");
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(road.StepUntil([] {
      return TownManager::IsExist() && TownManager::Inst()->IsMainAction() && TownManager::Inst()->GetPlayer() != nullptr &&
             TownMainUI::IsExist() && TownMainUI::Ext()->TownMenuUI()->IsStable() && !OpalSceneSYS::IsLoading();
    })) << "the town never became the player's";
    road.runtime->Step(10);
  }
  void TearDown() override {
    road.Stop();
    m_backend.reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    platform::GameServiceLaunch::Reset();
  }

  static TownPlayer& Player() { return *TownManager::Inst()->GetPlayer(); }
  static const platform::Camera& Eye() { return *platform::Camera::Main(); }

  // The screen point (origin lower left) of a world point.
  static glm::vec2 ScreenOf(const glm::vec3& p) {
    const glm::vec4 clip = Eye().ViewProjection(kWidth, kHeight) * glm::vec4(p, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * kWidth, (ndc.y * 0.5f + 0.5f) * kHeight};
  }
  // Where a finger lands on the ground itself: no interface element above
  // it but the town's touch area, and the ray meets the ground's collider.
  static std::optional<glm::vec2> GroundPoint(const glm::vec3& near) {
    for (const glm::vec3 step : {glm::vec3(6, 0, 0), glm::vec3(-6, 0, 0), glm::vec3(0, 0, 6), glm::vec3(0, 0, -6),
                                 glm::vec3(8, 0, 6), glm::vec3(-8, 0, 6)}) {
      const glm::vec2 at = ScreenOf(near + step);
      if (at.x < 0 || at.x >= kWidth || at.y < 0 || at.y >= kHeight) continue;
      const platform::Graphic* ui = platform::UiEvents::Raycast(at);
      if (ui == nullptr || ui->GetGameObject().Name() != "TouchArea") continue;
      platform::RaycastHit hit;
      if (!platform::Physics::Raycast(platform::ScreenPointToRay(Eye(), at, kWidth, kHeight), hit, 1000.0f,
                                      kTouchMask)) {
        continue;
      }
      if (hit.collider.Get() == nullptr || hit.collider->GetGameObject().Name() != "Ground") continue;
      return at;
    }
    return std::nullopt;
  }
  void Tap(glm::vec2 at) {
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Began, at}});
    road.runtime->Step();
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Ended, at}});
    road.runtime->Step();
    platform::Input::SetTouches({});
    road.runtime->Step();
  }
  void Shot(const std::string& name) {
    m_backend->DrawScene();
    ASSERT_TRUE(m_backend->ReadPixels(&pixels, &width, &height));
    const auto dir = std::filesystem::path(::testing::TempDir()) / "town_tap";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(m_backend->SavePng((dir / (name + ".png")).string(), &error)) << error;
    std::cout << "[ shot ] " << (dir / (name + ".png")).string() << "\n";
  }
  // The drawn colour at a screen point (origin lower left) looks like the
  // colour: shaded faces are darker, never another hue.
  bool Shows(glm::vec2 at, const glm::vec3& colour) const {
    const int x = static_cast<int>(at.x);
    const int y = height - 1 - static_cast<int>(at.y);
    if (x < 0 || x >= width || y < 0 || y >= height) return false;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    const glm::vec3 got = glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    return glm::length(got) > 0.2f && glm::dot(glm::normalize(got), glm::normalize(colour)) > 0.995f;
  }

  stage_road::CStageRoad road;
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;

 private:
  std::filesystem::path m_dir;
  std::unique_ptr<platform::SdlBackend> m_backend;
};

TEST_F(TownTapDrawn, ATapOnTheGroundWalksTheSpawnedPlayerThereUnderThePerspectiveCamera) {
  // The first entry stands the player at the entry point, seen from above
  // at the town camera's floor distance.
  const glm::vec3 start = Player().GetGameObject().WorldPosition();
  EXPECT_NEAR(start.x, -16.0f, 0.05f);
  EXPECT_NEAR(start.z, 4.0f, 0.05f);
  EXPECT_FALSE(Eye().Orthographic());
  const glm::vec3 eye = platform::Camera::Main()->GetGameObject().WorldPosition();
  EXPECT_NEAR(glm::distance(eye, start), 42.0f, 0.5f) << "the camera stands at its floor distance";
  Shot("town_tap_before");
  EXPECT_TRUE(Shows(ScreenOf(start + glm::vec3(0.0f, 0.9f, 0.0f)), kBody)) << "the player is drawn";

  const std::optional<glm::vec2> ground = GroundPoint(start);
  ASSERT_TRUE(ground) << "no uncovered ground near the player";

  Tap(*ground);
  EXPECT_TRUE(Player().IsMoving()) << "the tap walks the player";
  EXPECT_TRUE(TownManager::Inst()->IsMarkerShown());
  const glm::vec3 goal = Player().DestinationPos();
  EXPECT_GT(glm::distance(goal, start), 3.0f);
  ASSERT_TRUE(road.StepUntil([] { return !Player().IsMoving(); }, 600)) << "the walk never ended";
  const glm::vec3 end = Player().GetGameObject().WorldPosition();
  EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(goal.x, goal.z)), 0.5f);
  EXPECT_FALSE(TownManager::Inst()->IsMarkerShown()) << "the marker goes at the goal";
  Shot("town_tap_after");
  EXPECT_TRUE(Shows(ScreenOf(end + glm::vec3(0.0f, 0.9f, 0.0f)), kBody)) << "the player is drawn where it stopped";
}

}  // namespace
