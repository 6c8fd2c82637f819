// Draws wholly under an opaque rectangle drawn after them are left out of
// the frame, and the picture stays what drawing everything gives: only
// opaque texels at full alpha on whole pixels hide anything, and a draw
// that shows past the rectangle's edge is still drawn.
#include "tests/platform/render/render_fixture.h"

namespace {

// 16 x 8 texels: the left 8 x 8 opaque red, the right 8 x 8 green at half
// alpha (an atlas with opaque and see-through sprites side by side).
std::string HalfOpaquePng() {
  return PngOf(16, 8, [](int x, int, std::uint8_t* texel) {
    const bool left = x < 8;
    texel[0] = left ? 230 : 20;
    texel[1] = left ? 30 : 220;
    texel[2] = 40;
    texel[3] = left ? 255 : 128;
  });
}

struct Cover {
  const char* name;
  int sprite;  // 0 none (flat colour), 1 the opaque cell, 2 the see-through cell
  float alpha;
  glm::vec2 at;
  bool hides;
};

class HiddenDraws : public RenderTest, public ::testing::WithParamInterface<Cover> {
 protected:
  HiddenDraws() : RenderTest(64, 64) {}

  platform::Sprite& Cell(bool opaqueHalf) {
    if (m_atlas == nullptr) {
      m_atlas = &world.CreateAsset<platform::Texture2D>();
      m_atlas->SetName("half_opaque");
      m_atlas->Set(16, 8, HalfOpaquePng());
    }
    auto& sprite = world.CreateAsset<platform::Sprite>();
    sprite.Set(m_atlas, platform::Rect{opaqueHalf ? 0.0f : 8.0f, 0, 8, 8});
    return sprite;
  }

  platform::Texture2D* m_atlas = nullptr;
};

TEST_P(HiddenDraws, OnlyWhatAnOpaqueRectangleWhollyCoversIsLeftOut) {
  const Cover& c = GetParam();
  platform::Canvas& canvas = MakeCanvas("Canvas", 0, false);
  platform::GameObject& root = canvas.GetGameObject();
  // Under the cover: one image wholly inside it, a cell of the same atlas
  // wholly inside, and one image that shows past its edge.
  platform::Image& inside = MakeImage("Inside", root, {14, 14}, {12, 12}, glm::vec4(0.9f, 0.9f, 0.1f, 1.0f));
  platform::Image& cellInside = MakeImage("CellInside", root, {30, 12}, {10, 10}, glm::vec4(1.0f));
  cellInside.SetSprite(&Cell(true));
  MakeImage("Across", root, {36, 36}, {20, 20}, glm::vec4(0.1f, 0.8f, 0.8f, 1.0f));
  platform::Image& cover = MakeImage("Cover", root, c.at, {40, 40}, glm::vec4(0.2f, 0.3f, 0.9f, c.alpha));
  if (c.sprite != 0) cover.SetSprite(&Cell(c.sprite == 1));
  ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_NO_FATAL_FAILURE(Frame());
  const std::vector<std::uint8_t> all = pixels;
  EXPECT_EQ(backend->GetPainter().HiddenDraws(), c.hides ? 2 : 0) << "the two draws wholly under the cover";
  // The one across the edge is drawn wherever the cover leaves it (a
  // flat colour under an opaque cover is cut to what shows).
  EXPECT_TRUE(Near(At(52, 10), Rgba{26, 204, 204, 255}));
  if (c.hides) {
    int shown = 0;
    for (int y = 8; y < 28; ++y) {
      for (int x = 36; x < 56; ++x) {
        if (x >= 48 || y < 16) shown += Near(At(x, y), Rgba{26, 204, 204, 255}) ? 1 : 0;
      }
    }
    EXPECT_EQ(shown, 20 * 20 - 12 * 12) << "every pixel of it past the cover";
  }

  // What was left out made no difference to the picture; what a
  // see-through cover lets through shows.
  world.SetActive(inside.GetGameObject(), false);
  world.SetActive(cellInside.GetGameObject(), false);
  ASSERT_NO_FATAL_FAILURE(Frame());
  if (c.hides) {
    EXPECT_EQ(pixels, all) << "the hidden draws changed nothing";
  } else if (c.sprite == 2 || c.alpha < 1.0f) {
    EXPECT_NE(pixels, all) << "what lies under a see-through cover shows";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Covers, HiddenDraws,
    ::testing::Values(Cover{"FlatOpaqueColour", 0, 1.0f, {8, 8}, true},
                      Cover{"OpaqueCellOfAnAtlasWithSeeThroughTexels", 1, 1.0f, {8, 8}, true},
                      Cover{"SeeThroughCell", 2, 1.0f, {8, 8}, false},
                      Cover{"OpaqueCellDrawnTranslucent", 1, 0.6f, {8, 8}, false},
                      Cover{"OffWholePixels", 0, 1.0f, {8.5f, 8.25f}, false}),
    [](const ::testing::TestParamInfo<Cover>& info) { return std::string(info.param.name); });

}  // namespace
