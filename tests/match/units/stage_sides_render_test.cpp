// The theme's side pictures drawn offscreen on the shipped first stage: the
// pictures the match scene loader fetched stand in the strips left and right
// of the board once the camera intro has settled on the board's framing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/sprite_renderer.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/logic/pomelo_stage_kit.h"

namespace {

struct Rgb {
  int r, g, b;
};

// The first theme's placeholder strips (tools/stage_scene/side_backgrounds.py):
// each a wash of one colour, lighter by 24 in every other band of 32 pixels.
constexpr Rgb kLeft{168, 96, 56};
constexpr Rgb kRight{56, 104, 176};
constexpr const char* kTheme = "Assets/Contents/Remote/Puzzle/Match/Background/Type01/T_Type01_Atlas";

bool OfStrip(const Rgb& shown, const Rgb& base) {
  for (const int band : {0, 24}) {
    if (std::abs(shown.r - base.r - band) <= 6 && std::abs(shown.g - base.g - band) <= 6 &&
        std::abs(shown.b - base.b - band) <= 6) {
      return true;
    }
  }
  return false;
}
std::string Text(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

TEST(StageSidesDrawn, TheThemesPicturesStandBesideTheBoardAndTheRecordIsEmptiedForTheNextStage) {
  platform::Screen::Reset();
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  {
    pomelo_stage::CPomeloStage s;
    s.runtime.OnInput().Add([&backend] { backend->PollEvents(); });
    ASSERT_TRUE(s.FetchThemeSides(kTheme));
    ASSERT_TRUE(s.Open());
    EXPECT_TRUE(MatchGame::LeftBGImg.IsNull() && MatchGame::RightBGImg.IsNull()) << "taken by the stage";
    for (const char* tag : {"BG_L", "BG_R"}) {
      platform::GameObject* side = s.world.FindWithTag(tag);
      ASSERT_NE(side, nullptr) << tag;
      const auto* renderer = side->GetComponent<platform::SpriteRenderer>();
      ASSERT_NE(renderer, nullptr) << tag;
      ASSERT_NE(renderer->GetSprite(), nullptr) << tag;
      EXPECT_EQ(renderer->GetSprite()->Name(), std::string("T_") + tag) << "the theme's picture on " << tag;
      EXPECT_NE(renderer->GetSprite()->GetTexture(), nullptr) << tag;
    }
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
    backend->DrawScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    ASSERT_TRUE(backend->SavePng(::testing::TempDir() + "stage_sides.png", &error)) << error;
    const auto at = [&](int x, int y) {
      const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      return Rgb{p[0], p[1], p[2]};
    };
    // The board and half a cell each side fill the width: the strips show
    // in the outer half cell (36 pixels), from the top of the screen down.
    for (const int y : {40, kHeight / 2, kHeight - 40}) {
      EXPECT_TRUE(OfStrip(at(12, y), kLeft)) << "left strip at y " << y << " shows " << Text(at(12, y));
      EXPECT_TRUE(OfStrip(at(kWidth - 12, y), kRight)) << "right strip at y " << y << " shows " << Text(at(kWidth - 12, y));
    }
    // The board's own cells are not covered.
    EXPECT_FALSE(OfStrip(at(kWidth / 2, kHeight / 2), kLeft));
  }
  backend.reset();
  platform::Screen::Reset();
}

}  // namespace
