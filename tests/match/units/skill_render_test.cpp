// The skills on screen: a special piece drawn on its cell from the match
// atlas, and a row sweep drawn offscreen mid-flight, each missile's picture
// where its flight has brought it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/sprite_renderer.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/world/camera.h"
#include "tests/match/units/skill_stage_kit.h"

namespace {

constexpr int kSize = 90;  // ten pixels a cell

struct Blob {
  int count = 0;
  double x = 0.0;
};

}  // namespace

// Under the stage's own camera (72 pixels a cell, cell (4,4) in the middle of
// 720 x 1280) a special piece shows the dark tile every special carries, so
// it stands out from the bricks around it.
TEST(SkillOnScreen, ASpecialPieceIsDrawnOnItsCellFromTheMatchAtlas) {
  platform::Screen::Reset();
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  {
    skill_stage::CSkillStage s;
    ASSERT_TRUE(s.Open());
    ASSERT_NE(s.Place(MatchSkillType::H_MISSILE, 4, 2), nullptr);
    s.stage.runtime.Step(30);
    backend->DrawScene();
    std::vector<std::uint8_t> px;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(backend->ReadPixels(&px, &w, &h));
    const auto dark = [&](int col) {
      // A quarter cell up and left of the cell's centre: inside the tile,
      // clear of its mark and of its rim.
      const int x = 360 + (col - 4) * 72 - 18;
      const int y = 640 - 18;
      const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      return std::abs(p[0] - 40) <= 8 && std::abs(p[1] - 40) <= 8 && std::abs(p[2] - 48) <= 8;
    };
    EXPECT_TRUE(dark(2)) << "the missile's cell";
    EXPECT_FALSE(dark(1)) << "a brick's cell beside it";
  }
  backend.reset();
  platform::Screen::Reset();
}

TEST(SkillOnScreen, AMissileMidSweepIsDrawnWhereItsFlightHasBroughtIt) {
  platform::Screen::Reset();
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kSize, kSize, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  {
    skill_stage::CSkillStage s;
    ASSERT_TRUE(s.Open());
    platform::World& world = s.stage.world;
    // The stage's own camera frames the board for the window; this test's
    // camera maps one cell to ten pixels, so it is the only one.
    world.ForEachRoot([&](platform::GameObject& root) {
      for (platform::Camera* other : root.GetComponentsInChildren<platform::Camera>()) {
        other->GetGameObject().SetActive(false);
      }
    });
    // Straight down on the board, x to the right, the board's 9 x 9 in view.
    platform::GameObject& eye = world.CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localPosition = glm::vec3(4.5f, 100.0f, 4.5f);
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    auto& camera = world.AddComponent<platform::Camera>(eye);
    camera.SetOrthographicSize(4.5f);
    camera.SetFarClipPlane(1000.0f);
    camera.SetBackgroundColor(glm::vec4(0, 0, 0, 1));

    std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/tests/platform/render/fixtures/bricks.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto& texture = world.CreateAsset<platform::Texture2D>();
    texture.Set(16, 16, bytes.str());
    auto& red = world.CreateAsset<platform::Sprite>();
    red.Set(&texture, platform::Rect{0, 0, 8, 8});

    PomeloSkill* missile = s.Place(MatchSkillType::H_MISSILE, 4, 4);
    ASSERT_NE(missile, nullptr);
    s.stage.runtime.Step(30);
    missile->DoAction();
    s.stage.runtime.Step(2);
    std::vector<MatchMissileProjectile*> flying;
    world.ForEachRoot([&](platform::GameObject& root) {
      for (MatchMissileProjectile* m : root.GetComponentsInChildren<MatchMissileProjectile>()) {
        if (m->GetGameObject().ActiveSelf()) flying.push_back(m);
      }
    });
    ASSERT_EQ(flying.size(), 2u) << "one missile each way";
    for (MatchMissileProjectile* m : flying) {
      auto& sprite = world.AddComponent<platform::SpriteRenderer>(*m->m_skeletonObj);
      sprite.SetSprite(&red);
      sprite.SetPixelsPerUnit(8.0f);  // one cell wide
      sprite.SetSortingOrder(20);     // a flight passes over the drawn bricks
    }
    // 0.5 s of ready delay, then 0.2 s of flight: two cells out.
    s.stage.runtime.Step(42);
    // Only the missiles are drawn: the bricks and the board's cells may share
    // the sprite's colour.
    std::vector<platform::SpriteRenderer*> missileSprites;
    for (MatchMissileProjectile* m : flying) missileSprites.push_back(m->m_skeletonObj->GetComponent<platform::SpriteRenderer>());
    world.ForEachRoot([&](platform::GameObject& root) {
      for (platform::SpriteRenderer* r : root.GetComponentsInChildren<platform::SpriteRenderer>()) {
        if (std::find(missileSprites.begin(), missileSprites.end(), r) == missileSprites.end()) r->SetEnabled(false);
      }
    });
    backend->DrawScene();
    std::vector<std::uint8_t> px;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(backend->ReadPixels(&px, &w, &h));
    Blob left;
    Blob right;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        if (!(p[0] > 150 && p[1] < 100 && p[2] < 100)) continue;
        Blob& blob = x < kSize / 2 ? left : right;
        ++blob.count;
        blob.x += x + 0.5;
      }
    }
    ASSERT_GT(left.count, 50) << "the left missile is drawn";
    ASSERT_GT(right.count, 50) << "the right missile is drawn";
    for (MatchMissileProjectile* m : flying) {
      const float worldX = m->GetGameObject().WorldPosition().x;
      const Blob& blob = worldX < 4.5f ? left : right;
      EXPECT_NEAR(blob.x / blob.count, worldX * 10.0, 1.5) << "picture at the missile's place";
      EXPECT_NEAR(std::abs(worldX - 4.5f), 2.0f, 0.2f) << "two cells out after 0.2 s at 10 cells a second";
    }
  }
  backend.reset();
  platform::Screen::Reset();
}
