// Images drawn at another size than their texels: once a size has held
// for two frames the software renderer draws it from a copy scaled to it,
// and the picture stays what the scaling blitter drew every frame.
#include <SDL_image.h>

#include "platform/render/painter.h"
#include "platform/render/scaled_image_cache.h"
#include "tests/platform/render/render_fixture.h"

namespace {

// 16 x 16 texels, every one its own colour, alpha falling across the rows
// (the lowest rows see-through): a texel picked one off shows.
std::string GradientPng() {
  return PngOf(16, 16, [](int x, int y, std::uint8_t* texel) {
    texel[0] = static_cast<std::uint8_t>(x * 16);
    texel[1] = static_cast<std::uint8_t>(y * 16);
    texel[2] = static_cast<std::uint8_t>(255 - x * 8 - y * 7);
    texel[3] = static_cast<std::uint8_t>(y < 12 ? 255 : 255 - (y - 11) * 50);
  });
}

class ScaledCopies : public RenderTest {
 protected:
  ScaledCopies() : RenderTest(96, 96) {}

  void UseBackend(bool prescale) {
    backend.reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 96, 96, false, prescale}, &error);
    ASSERT_NE(backend, nullptr) << error;
  }

  platform::Texture2D& Gradient() {
    auto& texture = world.CreateAsset<platform::Texture2D>();
    texture.SetName("gradient");
    texture.Set(16, 16, GradientPng());
    return texture;
  }

  platform::Sprite& SpriteOf(platform::Texture2D& texture, platform::Rect rect,
                             platform::SpriteBorder border = {}) {
    auto& sprite = world.CreateAsset<platform::Sprite>();
    sprite.Set(&texture, rect);
    sprite.SetBorder(border);
    return sprite;
  }

  // Every kind of upright image at sizes other than its texels', over a
  // background so blending shows; and one at its own size.
  platform::Canvas& BuildScreen() {
    platform::Canvas& canvas = MakeCanvas("Canvas", 0);
    platform::GameObject& root = canvas.GetGameObject();
    MakeImage("Ground", root, {0, 0}, {96, 96}, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    platform::Texture2D& gradient = Gradient();
    platform::Sprite& whole = SpriteOf(gradient, platform::Rect{0, 0, 16, 16});
    MakeImage("Stretched", root, {2, 2}, {37, 23}, glm::vec4(1.0f)).SetSprite(&whole);
    MakeImage("Fractional", root, {41.3f, 3.6f}, {21.7f, 30.4f}, glm::vec4(1.0f)).SetSprite(&whole);
    MakeImage("Tinted", root, {64, 2}, {29, 29}, glm::vec4(1.0f, 0.5f, 0.8f, 0.6f)).SetSprite(&whole);
    MakeImage("Shrunk", root, {2, 28}, {11, 7}, glm::vec4(1.0f)).SetSprite(&whole);
    MakeImage("Cell", root, {16, 28}, {13, 19}, glm::vec4(1.0f))
        .SetSprite(&SpriteOf(gradient, platform::Rect{5, 3, 6, 9}));
    platform::Image& sliced = MakeImage("Sliced", root, {32, 36}, {41, 27}, glm::vec4(1.0f));
    sliced.SetSprite(&SpriteOf(gradient, platform::Rect{0, 0, 16, 16}, platform::SpriteBorder{3, 5, 4, 2}));
    sliced.SetType(platform::ImageType::Sliced);
    platform::Image& bar = MakeImage("Bar", root, {2, 66}, {60, 10}, glm::vec4(1.0f));
    bar.SetSprite(&whole);
    bar.SetType(platform::ImageType::Filled);
    bar.SetFillMethod(platform::FillMethod::Horizontal);
    bar.SetFillAmount(0.37f);
    platform::Image& dial = MakeImage("Dial", root, {66, 64}, {28, 28}, glm::vec4(1.0f));
    dial.SetSprite(&whole);
    dial.SetType(platform::ImageType::Filled);
    dial.SetFillMethod(platform::FillMethod::Radial360);
    dial.SetFillAmount(0.6f);
    MakeImage("Own", root, {2, 78}, {16, 16}, glm::vec4(1.0f)).SetSprite(&whole);
    return canvas;
  }
  // The screen laid out for 96 pixels across, scaled to the window's width.
  void BuildScaledScreen() {
    auto& scaler = world.AddComponent<platform::CanvasScaler>(BuildScreen().GetGameObject());
    scaler.SetUiScaleMode(platform::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({96, 96});
  }

  // The largest difference of any channel between two pictures.
  static int WorstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
  }
};

TEST_F(ScaledCopies, SettledSizesAreDrawnFromCopiesThatLookLikeTheScaledDraw) {
  UseBackend(false);
  BuildScreen();
  Frame();
  Frame();
  Frame();
  const std::vector<std::uint8_t> scaledEveryFrame = pixels;
  EXPECT_EQ(backend->ScaledImages().CopyCount(), 0) << "no copies without pre-scaling";

  UseBackend(true);
  Frame();
  EXPECT_EQ(backend->ScaledImages().CopyCount(), 0) << "a size seen once is not copied yet";
  EXPECT_EQ(WorstDifference(pixels, scaledEveryFrame), 0);
  Frame();
  const int copies = backend->ScaledImages().CopyCount();
  // Stretched, Fractional, Tinted, Shrunk, Cell, the bar's filled part
  // and the sliced image's edges and middle (its corners keep their
  // texels' size); the radial fill is no upright quad, and "Own" needs no
  // copy.
  EXPECT_EQ(copies, 11);
  EXPECT_LE(WorstDifference(pixels, scaledEveryFrame), 2) << "the copies draw the same picture";
  Frame();
  EXPECT_EQ(backend->ScaledImages().CopyCount(), copies) << "a warm frame makes no copy";
  EXPECT_EQ(backend->ScaledImages().CopiesMade(), static_cast<std::uint64_t>(copies));
  EXPECT_LE(WorstDifference(pixels, scaledEveryFrame), 2);
}

// The first frame after a resize draws every image at a new size: it
// copies them at first sight rather than scaling the whole frame, the old
// sizes' copies go, and the picture is what scaling every frame draws.
TEST_F(ScaledCopies, TheFirstFrameAfterAResizeDrawsFromCopiesAtTheNewSize) {
  UseBackend(false);
  backend->Resize(80, 80);
  backend->PollEvents();
  BuildScaledScreen();
  Frame();
  const std::vector<std::uint8_t> scaledAtNewSize = pixels;

  UseBackend(true);
  Frame();
  Frame();
  ASSERT_GT(backend->ScaledImages().CopyCount(), 0);
  const std::uint64_t made = backend->ScaledImages().CopiesMade();
  backend->Resize(80, 80);
  backend->PollEvents();
  Frame();
  ASSERT_EQ(width, 80);
  const int copies = backend->ScaledImages().CopyCount();
  EXPECT_GT(copies, 0);
  EXPECT_EQ(backend->ScaledImages().CopiesMade(), made + static_cast<std::uint64_t>(copies))
      << "every copy kept is one made on the first frame at the new size: the old sizes' went";
  EXPECT_LE(WorstDifference(pixels, scaledAtNewSize), 2) << "the copies draw what scaling draws";
  Frame();
  EXPECT_EQ(backend->ScaledImages().CopiesMade(), made + static_cast<std::uint64_t>(copies)) << "and are kept";
}

// After a resize the copies are drawn into the old copies' textures, most
// of them larger than the new copy needs: the picture is exactly what
// copies of their own draw, and once the window has been at both sizes no
// resize creates a texture.
TEST_F(ScaledCopies, CopiesDrawnIntoKeptTexturesAfterResizesDrawWhatFreshCopiesDraw) {
  UseBackend(true);
  backend->Resize(80, 80);
  backend->PollEvents();
  BuildScaledScreen();
  Frame();
  Frame();
  Frame();
  ASSERT_EQ(width, 80);
  ASSERT_GT(backend->ScaledImages().CopyCount(), 0);
  const std::vector<std::uint8_t> fresh = pixels;

  UseBackend(true);
  Frame();
  Frame();
  const auto resize = [this](int size) {
    backend->Resize(size, size);
    backend->PollEvents();
    Frame();
  };
  resize(80);
  resize(96);
  const std::uint64_t created = backend->ScaledImages().TexturesCreated();
  const std::uint64_t made = backend->ScaledImages().CopiesMade();
  resize(80);
  ASSERT_EQ(width, 80);
  EXPECT_GT(backend->ScaledImages().CopiesMade(), made) << "the new size's copies were made";
  EXPECT_EQ(backend->ScaledImages().TexturesCreated(), created) << "into textures already there";
  EXPECT_EQ(WorstDifference(pixels, fresh), 0);
  resize(96);
  EXPECT_EQ(backend->ScaledImages().TexturesCreated(), created);
}

// The texture coordinate of a texel's edge reads back, the way SDL's
// software renderer reads a quad's texel rectangle, as that texel: for
// every edge of textures up to 2048 texels, where n / size rounded to a
// float falls short for some.
TEST(TexelCoord, ReadsBackAsTheTexelForEveryEdgeOfEverySize) {
  int wrong = 0;
  for (int size = 1; size <= 2048; ++size) {
    const float fsize = static_cast<float>(size);
    for (int n = 0; n <= size; ++n) {
      const float u = platform::TexelCoord(n, size);
      wrong += static_cast<int>(u * fsize) != n || u > 1.0f ? 1 : 0;
      // A rectangle from the edge before: its width reads back whole.
      if (n > 0) {
        const int x = static_cast<int>(platform::TexelCoord(n - 1, size) * fsize);
        wrong += static_cast<int>(u * fsize - static_cast<float>(x)) != 1 ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ScaledCopies, ASizeThatChangesEveryFrameIsNeverCopied) {
  UseBackend(true);
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::Sprite& whole = SpriteOf(Gradient(), platform::Rect{0, 0, 16, 16});
  platform::Image& growing = MakeImage("Growing", canvas.GetGameObject(), {0, 0}, {20, 20}, glm::vec4(1.0f));
  growing.SetSprite(&whole);
  auto& rt = *growing.GetGameObject().GetComponent<platform::RectTransform>();
  for (int i = 0; i < 12; ++i) {
    rt.SetSizeDelta({20.0f + static_cast<float>(i), 20.0f});
    Frame();
  }
  EXPECT_EQ(backend->ScaledImages().CopiesMade(), 0u);
  // It stops growing: two frames later it is copied.
  Frame();
  Frame();
  EXPECT_EQ(backend->ScaledImages().CopyCount(), 1);
}

// A texture replaced by another (a reload) takes its copies with it: the
// new picture shows, never a copy of the old one.
TEST_F(ScaledCopies, ATextureDroppedByTheTextureCacheTakesItsCopiesWithIt) {
  UseBackend(true);
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::Image& image = MakeImage("Brick", canvas.GetGameObject(), {0, 0}, {40, 40}, glm::vec4(1.0f));
  image.SetSprite(&Brick(3));
  Frame();
  Frame();
  ASSERT_EQ(backend->ScaledImages().CopyCount(), 1);
  EXPECT_EQ(At(20, 76), kYellow);

  platform::Texture2D* old = Brick(3).GetTexture();
  world.DestroyAsset(*old);
  platform::Sprite& red = SpriteOf(Gradient(), platform::Rect{0, 0, 1, 1});
  image.SetSprite(&red);
  Frame();
  EXPECT_EQ(backend->ScaledImages().CopyCount(), 0) << "the old texture's copy went with it";
  Frame();
  Frame();
  EXPECT_EQ(backend->ScaledImages().CopyCount(), 1);
  EXPECT_EQ(At(20, 76), (Rgba{0, 0, 255, 255})) << "the new texture's first texel";
}

}  // namespace
