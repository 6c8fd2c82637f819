// The skills on screen: a special piece drawn on its cell from the match
// atlas, and a row sweep drawn offscreen mid-flight, each missile's picture
// from the atlas where its flight has brought it.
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

// Under the stage's own camera on 720 x 1280: 72 pixels a cell, the middle
// of cell (4,4) at pixel (360, 640).
float PixelX(float worldX) { return 360.0f + (worldX - 4.0f) * 72.0f; }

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
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  {
    skill_stage::CSkillStage s;
    ASSERT_TRUE(s.Open());
    platform::World& world = s.stage.world;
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
    // 0.5 s of ready delay, then 0.2 s of flight: two cells out.
    s.stage.runtime.Step(42);
    // Only the missiles' pictures (their flight's "Visual" child) are drawn:
    // the bricks may share the missile's vermillion.
    std::vector<platform::SpriteRenderer*> missileSprites;
    for (MatchMissileProjectile* m : flying) {
      ASSERT_TRUE(m->m_skeletonObj->ActiveInHierarchy()) << "the picture shows while it flies";
      for (platform::SpriteRenderer* r : m->m_skeletonObj->GetComponentsInChildren<platform::SpriteRenderer>()) {
        ASSERT_NE(r->GetSprite(), nullptr) << "the atlas's missile";
        missileSprites.push_back(r);
      }
    }
    ASSERT_EQ(missileSprites.size(), 2u);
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
        Blob& blob = x < 360 ? left : right;
        ++blob.count;
        blob.x += x + 0.5;
      }
    }
    ASSERT_GT(left.count, 500) << "the left missile is drawn";
    ASSERT_GT(right.count, 500) << "the right missile is drawn";
    for (MatchMissileProjectile* m : flying) {
      const float worldX = m->GetGameObject().WorldPosition().x;
      const Blob& blob = worldX < 4.0f ? left : right;
      EXPECT_NEAR(blob.x / blob.count, PixelX(worldX), 3.0) << "picture at the missile's place";
      EXPECT_NEAR(std::abs(worldX - 4.0f), 2.0f, 0.2f)
          << "two cells out from the missile's own cell after 0.2 s at 10 cells a second";
    }
  }
  backend.reset();
  platform::Screen::Reset();
}

// Two airplanes swapped together leave their fusion on the mix cell, drawn
// as the atlas's gold fusion tile there.
TEST(SkillOnScreen, AFusionIsDrawnOnItsMixCell) {
  platform::Screen::Reset();
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  {
    skill_stage::CSkillStage s;
    ASSERT_TRUE(s.Open());
    PomeloSkill* first = s.Place(MatchSkillType::AIRPLANE, 4, 4);
    PomeloSkill* second = s.Place(MatchSkillType::AIRPLANE, 4, 5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    s.stage.runtime.Step(30);
    s.stage.mode->SwapTo(first, second);
    ASSERT_TRUE(s.StepUntil([&] {
      return dynamic_cast<PomeloFusion*>(s.Cell(4, 4)->Item(MatchUnitLayer::PLAYGROUND)) != nullptr;
    }).has_value());
    backend->DrawScene();
    std::vector<std::uint8_t> px;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(backend->ReadPixels(&px, &w, &h));
    const auto gold = [&](int col) {
      // A quarter cell up and left of the cell's middle: inside the tile,
      // clear of its mark.
      const int x = 360 + (col - 4) * 72 - 20;
      const int y = 640 - 20;
      const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      return std::abs(p[0] - 236) <= 8 && std::abs(p[1] - 186) <= 8 && std::abs(p[2] - 40) <= 8;
    };
    EXPECT_TRUE(gold(4)) << "the fusion on the mix cell";
    EXPECT_FALSE(gold(3)) << "a brick's cell beside it";
  }
  backend.reset();
  platform::Screen::Reset();
}
