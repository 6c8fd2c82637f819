// The painter's lists keep room between frames: once a screen's first
// frame is drawn, a later frame drawing up to four times as much finds its room
// (a warm frame allocates nothing), whether the window is drawn whole or
// retained; a frame drawing more than that makes new room, kept from then
// on. Every draw still goes out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/painter.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 240;
constexpr int kSide = 4;
constexpr int kPerRow = kW / (2 * kSide);

struct Mode {
  const char* name;
  bool retained;
};

class KeptLists : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    painter = std::make_unique<platform::Painter>(renderer);
    painter->SetWindowSurface(surface);
    painter->SetRetained(GetParam().retained);
  }
  void TearDown() override {
    painter.reset();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
  }

  // `count` opaque squares apart from each other on a black window, plus
  // one half-seen square every fourth (blended into the window as it is).
  void Frame(int count) {
    painter->Begin({0.0f, 0.0f, 0.0f, 1.0f});
    const glm::vec2 uv[4] = {};
    for (int i = 0; i < count; ++i) {
      const float x = static_cast<float>(i % kPerRow * 2 * kSide);
      const float y = static_cast<float>(i / kPerRow * 2 * kSide);
      const glm::vec2 corners[4] = {{x, y}, {x + kSide, y}, {x + kSide, y + kSide}, {x, y + kSide}};
      const float alpha = i % 4 == 3 ? 0.5f : 1.0f;
      painter->Quad(nullptr, corners, uv, {0.9f, 0.5f, 0.2f, alpha});
    }
    painter->Flush();
    SDL_RenderPresent(renderer);
  }

  // A turning floor: one opaque slanted quad through the middles of the
  // window's edges, filled as a row of pixels a window row.
  void FloorFrame() {
    painter->Begin({0.0f, 0.0f, 0.0f, 1.0f});
    const glm::vec2 uv[4] = {};
    const float w = static_cast<float>(kW);
    const float h = static_cast<float>(kH);
    const glm::vec2 corners[4] = {{w / 2, 0.0f}, {w, h / 2}, {w / 2, h}, {0.0f, h / 2}};
    painter->Quad(nullptr, corners, uv, {0.2f, 0.6f, 0.3f, 1.0f});
    painter->Flush();
    SDL_RenderPresent(renderer);
  }

  int LitPixels() const {
    const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
    int lit = 0;
    for (int i = 0; i < kW * kH; ++i) lit += p[i] != 0xFF000000u ? 1 : 0;
    return lit;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<platform::Painter> painter;
};

TEST_P(KeptLists, AFrameDrawingUpToFourTimesTheFirstFindsItsRoom) {
  Frame(40);
  const platform::Painter::ListRoom first = painter->Room();
  EXPECT_GT(first.ops, 0u);
  EXPECT_GT(first.vertices, 0u);
  EXPECT_GT(first.indices, 0u);
  for (const int count : {159, 10, 120, 160, 0, 160, 41}) {
    Frame(count);
    EXPECT_EQ(painter->Room(), first) << count << " squares after 40";
    EXPECT_EQ(LitPixels(), count * kSide * kSide) << "every square of " << count << " drawn";
  }

  // More than that: new room, which the frames after it keep.
  Frame(200);
  const platform::Painter::ListRoom grown = painter->Room();
  EXPECT_GT(grown.ops, first.ops);
  EXPECT_GT(grown.vertices, first.vertices);
  EXPECT_GT(grown.indices, first.indices);
  EXPECT_GE(grown.visible, grown.ops) << "room for every draw to be seen";
  EXPECT_GE(grown.sent, grown.indices) << "room for every index to go out at once";
  for (const int count : {799, 150, 800}) {
    Frame(count);
    EXPECT_EQ(painter->Room(), grown) << count << " squares after 200";
    EXPECT_EQ(LitPixels(), count * kSide * kSide);
  }
}

// The rows kept for turning floors (two a row of the window) are room the
// row list has: a floor's first frame, with more rows than the quads
// before it had asked for, finds them and grows nothing.
TEST_P(KeptLists, AFloorsRowsFindTheRoomKeptForThem) {
  painter->SetRowFill(true);
  Frame(8);
  const platform::Painter::ListRoom first = painter->Room();
  ASSERT_GE(first.rows, static_cast<std::size_t>(2 * kH));
  for (int frame = 0; frame < 3; ++frame) {
    FloorFrame();
    // A retained window sends the unchanged floor once.
    if (frame == 0) {
      EXPECT_GT(painter->RowFills(), 0) << "the floor went out as rows";
    }
    EXPECT_EQ(painter->Room(), first) << "frame " << frame;
  }
  EXPECT_GT(LitPixels(), kW * kH / 3) << "the floor is drawn";
}

INSTANTIATE_TEST_SUITE_P(Painter, KeptLists,
                         ::testing::Values(Mode{"Whole", false}, Mode{"Retained", true}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
