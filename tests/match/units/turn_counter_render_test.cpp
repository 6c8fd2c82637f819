// The turn counter's number on screen: drawn over its block in the world,
// white over the counter's disc, and following the count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/units/pomelo_extensions.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;

namespace {

// Renders the shipped stage offscreen and judges the counter by the pixels read back around one
// brick. SetUp leaves the stage playing with its camera settled, which the fixed mapping from
// world to screen in WhiteAround depends on. The test measures the bare brick first, then attaches
// a counter and changes its text, drawing a new frame for each measurement.
class TurnCounterDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    s = std::make_unique<CPomeloStage>();
    ASSERT_TRUE(s->Open());
    // The extension kinds are registered before the stage is stepped into play, so that the
    // counter's resources are there when the test attaches one.
    for (int type = 0; type < 4; ++type) PomeloUnitRes::Extension().Register(type, false);
    ASSERT_GE(s->StepUntilPlaying(), 0);
    ASSERT_GE(s->StepUntilSettled(), 0);
  }
  void TearDown() override {
    // The stage goes before the backend it was drawn with, the reverse of SetUp.
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  // White pixels within 30 of a world point on the board (72 pixels a
  // cell, cell (4,4) in the middle of the screen), and the frame's pixels
  // there.
  int WhiteAround(glm::vec3 world, std::vector<std::uint8_t>* patch = nullptr) {
    backend->DrawScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    // World z grows up the screen while pixel rows grow downwards, hence the minus for y. A point
    // at x 2, z 2 lands on 360 - 144 = 216 across and 640 + 144 = 784 down.
    const int cx = static_cast<int>(360.0f + (world.x - 4.0f) * 72.0f);
    const int cy = static_cast<int>(640.0f - (world.z - 4.0f) * 72.0f);
    int white = 0;
    // The square is 61 by 61 pixels and is not clipped, so the point must lie at least 30 pixels
    // inside the frame.
    for (int y = cy - 30; y <= cy + 30; ++y) {
      for (int x = cx - 30; x <= cx + 30; ++x) {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        if (p[0] > 245 && p[1] > 245 && p[2] > 245) ++white;
        // Colours are appended without alpha, so the caller passes an empty vector to get this
        // frame alone.
        if (patch != nullptr) patch->insert(patch->end(), p, p + 3);
      }
    }
    return white;
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<CPomeloStage> s;
};

TEST_F(TurnCounterDrawn, TheCountIsDrawnOverItsBlockAndFollowsIt) {
  MatchBrick* brick = s->BrickAt(2, 2);
  ASSERT_NE(brick, nullptr);
  const glm::vec3 at = brick->GetGameObject().WorldPosition();
  // This zero is the baseline: white found later can only come from the counter.
  EXPECT_EQ(WhiteAround(at), 0) << "a bare brick has no white";
  brick->ApplyExntension({CMatchBlockExtInfo(2, 3)});
  auto* counter = dynamic_cast<CPomeloTurnExtension*>(
      brick->ExtensionMgr().Extensions()[static_cast<std::size_t>(MatchExtensionType::TURN)].get());
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(counter->AnimCtrl(), nullptr);
  s->runtime.Step(1);
  std::vector<std::uint8_t> three;
  EXPECT_GT(WhiteAround(at, &three), 20) << "the 3 is drawn";
  std::string error;
  EXPECT_TRUE(backend->SavePng(::testing::TempDir() + "turn_counter.png", &error)) << error;
  // The text is set on the animation control directly, without playing a turn, and shows in the
  // next drawn frame without a step.
  counter->AnimCtrl()->SetText("2");
  std::vector<std::uint8_t> two;
  EXPECT_GT(WhiteAround(at, &two), 20);
  // Whole patches are compared because two digits could happen to have equally many white pixels.
  EXPECT_NE(three, two) << "the number drawn follows the count";
}

}  // namespace
