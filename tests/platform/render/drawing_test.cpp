// What the SDL backend draws, read back from the software renderer: images
// at their rectangles, fills, masks, labels, a board of sprites through an
// orthographic camera, and the order of canvases.
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/sprite_renderer.h"
#include "platform/render/scene_drawer.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text_mesh.h"
#include "platform/world/camera.h"
#include "tests/platform/render/render_fixture.h"

namespace {

constexpr glm::vec4 kRedF{220 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f};
constexpr glm::vec4 kBlueF{40 / 255.0f, 80 / 255.0f, 220 / 255.0f, 1.0f};
constexpr glm::vec4 kGreenF{40 / 255.0f, 180 / 255.0f, 60 / 255.0f, 1.0f};

using Drawing = RenderTest;

// 64 x 64; the image's lower-left corner at (8, 16), 20 x 10: columns 8..27
// and, from the top, rows 64 - 26 = 38 to 47.
TEST_F(Drawing, ImageCoversExactlyItsRectangleInItsColour) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  MakeImage("Red", canvas.GetGameObject(), {8, 16}, {20, 10}, kRedF);
  Frame();
  EXPECT_EQ(At(8, 38), kRed);
  EXPECT_EQ(At(27, 47), kRed);
  EXPECT_EQ(At(17, 42), kRed);
  EXPECT_EQ(At(7, 42), kBlack);
  EXPECT_EQ(At(28, 42), kBlack);
  EXPECT_EQ(At(17, 37), kBlack);
  EXPECT_EQ(At(17, 48), kBlack);
  ExpectMatchesReference("image_rect");
}

TEST_F(Drawing, SpritesFillsAndGroupAlpha) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::GameObject& root = canvas.GetGameObject();
  // A sprite stretched over 16 x 16: the fixture's yellow cell.
  MakeImage("Brick", root, {0, 48}, {16, 16}, glm::vec4(1.0f)).SetSprite(&Brick(3));
  // Half a horizontal fill from the right: only columns 40..47 of 32..47.
  platform::Image& half = MakeImage("Half", root, {32, 48}, {16, 16}, kGreenF);
  half.SetType(platform::ImageType::Filled);
  half.SetFillMethod(platform::FillMethod::Horizontal);
  half.SetFillOrigin(1);
  half.SetFillAmount(0.5f);
  // A quarter of a whole turn from the top, clockwise: the upper-right
  // quarter of 0..31 x 0..31 (canvas units, lower left).
  platform::Image& radial = MakeImage("Radial", root, {0, 0}, {32, 32}, kBlueF);
  radial.SetType(platform::ImageType::Filled);
  radial.SetFillMethod(platform::FillMethod::Radial360);
  radial.SetFillOrigin(2);
  radial.SetFillAmount(0.25f);
  // Half transparent through a group: red over black at half strength.
  platform::RectTransform& faded = MakeElement("Faded", root, {40, 8}, {16, 16});
  world.AddComponent<platform::CanvasGroup>(faded.GetGameObject()).SetAlpha(0.5f);
  MakeImage("Red", faded.GetGameObject(), {0, 0}, {16, 16}, kRedF);
  Frame();
  EXPECT_EQ(At(8, 8), kYellow);
  EXPECT_EQ(At(36, 8), kBlack);
  EXPECT_EQ(At(44, 8), kGreen);
  EXPECT_EQ(At(24, 40), kBlue);   // upper right of the radial square
  EXPECT_EQ(At(8, 40), kBlack);   // upper left
  EXPECT_EQ(At(24, 56), kBlack);  // lower right
  EXPECT_TRUE(Near(At(48, 48), Rgba{110, 20, 20})) << At(48, 48);
  ExpectMatchesReference("sprites_fills_alpha");
}

// The whole fixture atlas (four colour cells) with uneven borders, sliced
// over 40 x 24: the colour boundary moves to where the stretched middle
// maps the atlas's centre, not the rectangle's middle as a stretched image
// would have it. The image spans columns 10..49 and rows 20..43.
TEST_F(Drawing, NineSliceKeepsBordersAndStretchesTheMiddle) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  auto& whole = world.CreateAsset<platform::Sprite>();
  whole.Set(Brick(0).GetTexture(), platform::Rect{0, 0, 16, 16});
  whole.SetBorder(platform::SpriteBorder{2, 6, 6, 2});
  platform::Image& sliced = MakeImage("Sliced", canvas.GetGameObject(), {10, 20}, {40, 24}, glm::vec4(1.0f));
  sliced.SetSprite(&whole);
  sliced.SetType(platform::ImageType::Sliced);
  Frame();
  // Left border 2 and right 6: the middle maps atlas columns 2..10 onto 12..43,
  // so atlas column 8 lands at 12 + 24 = 36. Top 2 and bottom 6: atlas row 8
  // lands at 22 + 12 = 34.
  EXPECT_EQ(At(35, 25), kRed);     // simple stretching would be green here
  EXPECT_EQ(At(37, 25), kGreen);
  EXPECT_EQ(At(35, 33), kRed);     // and yellow here
  EXPECT_EQ(At(35, 35), kBlue);
  EXPECT_EQ(At(47, 42), kYellow);  // the bottom-right border keeps its cell
  EXPECT_EQ(At(10, 20), kRed);
  EXPECT_EQ(At(9, 25), kBlack);
  EXPECT_EQ(At(50, 25), kBlack);
  ExpectMatchesReference("nine_slice");
}

TEST_F(Drawing, MaskedChildDoesNotLeakOutsideItsMask) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::RectTransform& view = MakeElement("View", canvas.GetGameObject(), {16, 16}, {32, 32});
  world.AddComponent<platform::RectMask>(view.GetGameObject());
  // Content larger than the view, scrolled partly out of it.
  MakeImage("Content", view.GetGameObject(), {-24, -8}, {80, 40}, kGreenF);
  // A sibling outside any mask still draws.
  MakeImage("Free", canvas.GetGameObject(), {0, 0}, {8, 8}, kRedF);
  Frame();
  int leaked = 0;
  int inside = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inMask = x >= 16 && x < 48 && y >= 16 && y < 48;
      if (At(x, y) == kGreen) (inMask ? inside : leaked) += 1;
    }
  }
  EXPECT_EQ(leaked, 0);
  EXPECT_EQ(inside, 32 * 32);
  EXPECT_EQ(At(4, 60), kRed);
  ExpectMatchesReference("masked_child");
}

// Every lit pixel of a label lies inside its rectangle, and there are
// enough of them to be its glyphs; a right-aligned label ends at its right
// edge.
TEST_F(Drawing, LabelGlyphsLandInsideTheirRectangle) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  auto& label = world.AddComponent<platform::Text>(
      MakeElement("Label", canvas.GetGameObject(), {6, 34}, {52, 24}).GetGameObject());
  label.SetText("Hg<color=#ff0000>x</color>");
  label.SetFontSize(18);
  label.SetAlignment(platform::TextAnchor::MiddleCenter);
  auto& right = world.AddComponent<platform::TextMeshLabel>(
      MakeElement("Right", canvas.GetGameObject(), {6, 4}, {52, 24}).GetGameObject());
  right.SetText("ok");
  right.SetFontAsset("DejaVuSans");
  right.SetFontSize(16.0f);
  right.SetAlignment(platform::TextAnchor::LowerRight);
  Frame();
  int lit = 0;
  int outside = 0;
  int red = 0;
  int rightmost = -1;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Rgba c = At(x, y);
      if (c.r + c.g + c.b < 60) continue;
      ++lit;
      const bool top = x >= 6 && x < 58 && y >= 6 && y < 30;
      const bool bottom = x >= 6 && x < 58 && y >= 36 && y < 60;
      if (!top && !bottom) ++outside;
      if (top && c.r > 150 && c.g < 80) ++red;
      if (bottom) rightmost = std::max(rightmost, x);
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(lit, 120);
  EXPECT_GT(red, 10);  // the tagged glyph is red
  EXPECT_GE(rightmost, 54);
  EXPECT_EQ(backend->Glyphs().Misses(), 5u);  // H, g, x, o, k once each
  ExpectMatchesReference("label_glyphs", 24);
}

// Nine by nine cells of one world unit, ten pixels each, seen by an
// orthographic camera centred on the board.
class Board : public RenderTest {
 protected:
  Board() : RenderTest(90, 90) {}
};

TEST_F(Board, EveryBrickSitsAtItsCell) {
  platform::GameObject& eye = world.CreateObject("Camera");
  eye.GetTransform().localPosition = glm::vec3(4.0f, 4.0f, 10.0f);
  auto& camera = world.AddComponent<platform::Camera>(eye);
  camera.SetOrthographicSize(4.5f);
  camera.SetBackgroundColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  platform::GameObject& board = world.CreateObject("Board");
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      platform::GameObject& cell = world.CreateObject("Cell", &board);
      cell.GetTransform().localPosition = glm::vec3(static_cast<float>(col), static_cast<float>(row), 0.0f);
      auto& sprite = world.AddComponent<platform::SpriteRenderer>(cell);
      sprite.SetSprite(&Brick((col + row) % 4));
      sprite.SetPixelsPerUnit(8.0f);  // 8 sprite pixels to one cell
    }
  }
  Frame();
  const Rgba colours[4] = {kRed, kGreen, kBlue, kYellow};
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      const Rgba want = colours[(col + row) % 4];
      // The cell's centre and two points near its corners, y down from the top.
      const int cx = 5 + 10 * col;
      const int cy = 90 - (5 + 10 * row);
      EXPECT_EQ(At(cx, cy), want) << "cell " << col << ", " << row;
      EXPECT_EQ(At(cx - 4, cy - 4), want) << "cell " << col << ", " << row;
      EXPECT_EQ(At(cx + 4, cy + 4), want) << "cell " << col << ", " << row;
    }
  }
  ExpectMatchesReference("board_9x9");
}

TEST_F(Board, SortingLayerAndOrderBeatDistance) {
  platform::GameObject& eye = world.CreateObject("Camera");
  eye.GetTransform().localPosition = glm::vec3(4.0f, 4.0f, 10.0f);
  world.AddComponent<platform::Camera>(eye).SetOrthographicSize(4.5f);
  auto sprite = [&](const char* name, float z, int brick, int layer, int order) {
    platform::GameObject& o = world.CreateObject(name);
    o.GetTransform().localPosition = glm::vec3(4.0f, 4.0f, z);
    o.GetTransform().localScale = glm::vec3(3.0f);
    auto& r = world.AddComponent<platform::SpriteRenderer>(o);
    r.SetSprite(&Brick(brick));
    r.SetPixelsPerUnit(8.0f);
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
  };
  sprite("NearButLow", 5.0f, 0, 0, 0);
  sprite("FarButHigh", -5.0f, 1, 0, 3);
  sprite("FarTopLayer", -6.0f, 2, 1, -9);
  Frame();
  EXPECT_EQ(At(45, 45), kBlue);
}

TEST(DrawingBoxes, PerspectiveBoxShowsShadedFacesTowardTheCamera) {
  platform::Screen::Reset();
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 64, 64, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  platform::GameObject& eye = world.CreateObject("Camera");
  // Above and in front, looking down at the box.
  eye.GetTransform().localPosition = glm::vec3(0.0f, 3.0f, 4.0f);
  eye.GetTransform().localRotation = glm::angleAxis(glm::radians(-35.0f), glm::vec3(1, 0, 0));
  auto& camera = world.AddComponent<platform::Camera>(eye);
  camera.SetOrthographic(false);
  camera.SetFieldOfView(60.0f);
  camera.SetBackgroundColor(glm::vec4(0, 0, 0, 1));
  platform::GameObject& house = world.CreateObject("House");
  world.AddComponent<platform::PlaceholderShape>(house).SetColor(glm::vec4(1, 1, 1, 1));
  runtime.Step();
  backend->DrawScene();
  std::vector<std::uint8_t> px;
  int w = 0;
  int h = 0;
  ASSERT_TRUE(backend->ReadPixels(&px, &w, &h));
  // The top face (lit from above) is brighter than the front face below it.
  auto grey = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * w + x) * 4]; };
  int topY = -1;
  int frontY = -1;
  for (int y = 0; y < h; ++y) {
    if (grey(32, y) > 0 && topY < 0) topY = y;
    if (grey(32, y) > 0) frontY = y;
  }
  ASSERT_GE(topY, 0) << "nothing drawn";
  EXPECT_GT(grey(32, topY + 2), grey(32, frontY - 2));
  EXPECT_EQ(grey(2, 2), 0);
  backend.reset();
  platform::Screen::Reset();
}

// A floor reaching from far ahead to behind the eye, seen from above it: the
// part in front of the eye is drawn, cut at the near plane, down to the
// frame's bottom edge; only the sky beyond its far edge stays clear.
TEST(DrawingBoxes, AFloorReachingBehindTheEyeIsDrawnUpToTheFramesEdge) {
  platform::Screen::Reset();
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 64, 64, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  platform::GameObject& eye = world.CreateObject("Camera");
  eye.GetTransform().localPosition = glm::vec3(0.0f, 3.0f, 0.0f);
  eye.GetTransform().localRotation = glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0));
  auto& camera = world.AddComponent<platform::Camera>(eye);
  camera.SetOrthographic(false);
  camera.SetFieldOfView(60.0f);
  camera.SetBackgroundColor(glm::vec4(0, 0, 0, 1));
  platform::GameObject& floor = world.CreateObject("Floor");
  floor.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, -10.0f);  // z from -30 to 10, the eye at 0
  auto& shape = world.AddComponent<platform::PlaceholderShape>(floor);
  shape.SetSize(glm::vec3(40.0f, 0.2f, 40.0f));
  shape.SetColor(glm::vec4(1, 1, 1, 1));
  runtime.Step();
  backend->DrawScene();
  std::vector<std::uint8_t> px;
  int w = 0;
  int h = 0;
  ASSERT_TRUE(backend->ReadPixels(&px, &w, &h));
  auto grey = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * w + x) * 4]; };
  for (const int x : {2, 32, 61}) {
    EXPECT_GT(grey(x, h - 1), 0) << "the floor under the eye, column " << x;
    EXPECT_GT(grey(x, h / 2 + 4), 0) << "the floor ahead, column " << x;
  }
  EXPECT_EQ(grey(32, 1), 0) << "the sky beyond the floor's far edge";
  backend.reset();
  platform::Screen::Reset();
}

// Two canvases overlap; the higher sorting order is drawn last whatever
// the order they were made in.
TEST_F(Drawing, HigherSortingOrderCanvasDrawsOnTop) {
  platform::Canvas& top = MakeCanvas("Top", 5);
  MakeImage("Red", top.GetGameObject(), {0, 0}, {40, 64}, kRedF);
  platform::Canvas& below = MakeCanvas("Below", 2);
  MakeImage("Blue", below.GetGameObject(), {24, 0}, {40, 64}, kBlueF);
  Frame();
  EXPECT_EQ(At(10, 32), kRed);
  EXPECT_EQ(At(32, 32), kRed);   // both: the top canvas wins
  EXPECT_EQ(At(50, 32), kBlue);
  ExpectMatchesReference("canvas_order");
  top.SetSortingOrder(1);
  Frame();
  EXPECT_EQ(At(32, 32), kBlue);
}

// The drawing of a warm frame reads glyphs from the cache only.
TEST_F(Drawing, WarmFramesRasteriseNoGlyph) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  auto& label = world.AddComponent<platform::Text>(
      MakeElement("Label", canvas.GetGameObject(), {0, 0}, {64, 64}).GetGameObject());
  label.SetText("Score 1234");
  Frame();
  const auto misses = backend->Glyphs().Misses();
  const auto decodes = backend->Textures().Decodes();
  MakeImage("Brick", canvas.GetGameObject(), {0, 0}, {8, 8}, glm::vec4(1.0f)).SetSprite(&Brick(0));
  Frame();
  Frame();
  EXPECT_EQ(backend->Glyphs().Misses(), misses);
  EXPECT_EQ(backend->Textures().Decodes(), decodes + 1);  // the atlas, once
  EXPECT_GT(backend->Glyphs().Hits(), 0u);
}

}  // namespace

namespace {

// A button switched off draws its own picture greyed and half clear over
// what lies beneath, its label as it was; a button held only by a canvas
// group (a screen on its way in) and a button switched on draw as they are.
TEST_F(Drawing, ASwitchedOffButtonDrawsItsPictureGreyedAndNothingElse) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::GameObject& root = canvas.GetGameObject();
  const glm::vec4 red(0.9f, 0.1f, 0.1f, 1.0f);
  platform::Image& off = MakeImage("Off", root, {0, 0}, {16, 16}, red);
  world.AddComponent<platform::Button>(off.GetGameObject()).SetInteractable(false);
  MakeImage("Label", off.GetGameObject(), {4, 4}, {8, 8}, glm::vec4(1.0f));
  platform::Image& on = MakeImage("On", root, {24, 0}, {16, 16}, red);
  world.AddComponent<platform::Button>(on.GetGameObject());
  platform::RectTransform& held = MakeElement("Held", root, {48, 0}, {16, 16});
  world.AddComponent<platform::CanvasGroup>(held.GetGameObject()).SetInteractable(false);
  platform::Image& inGroup = MakeImage("InGroup", held.GetGameObject(), {0, 0}, {16, 16}, red);
  world.AddComponent<platform::Button>(inGroup.GetGameObject());
  Frame();
  const int row = height - 2;  // the buttons' bottom row, clear of the label
  const Rgba shown = At(26, row);
  EXPECT_TRUE(Near(shown, Rgba{230, 26, 26})) << shown;
  EXPECT_TRUE(Near(At(50, row), shown)) << At(50, row);
  // Red times the grey at half strength over the black beneath.
  EXPECT_TRUE(Near(At(2, row), Rgba{90, 10, 10})) << At(2, row);
  EXPECT_TRUE(Near(At(8, height - 9), Rgba{255, 255, 255})) << "the label stays as it was: " << At(8, height - 9);
}

}  // namespace
