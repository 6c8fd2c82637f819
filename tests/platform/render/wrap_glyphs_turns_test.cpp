// Labels wrapped at their rectangle's width (Latin and Japanese), Japanese
// glyphs from the fallback font, and elements turned about the screen axis
// with their children, read back from the software renderer.
#include <cmath>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/text_mesh.h"
#include "tests/platform/render/render_fixture.h"

namespace {

constexpr glm::vec4 kRedF{220 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f};
constexpr glm::vec4 kBlueF{40 / 255.0f, 80 / 255.0f, 220 / 255.0f, 1.0f};

// The lit pixels' extent and the number of separate bands of lit rows.
struct Ink {
  int lit = 0;
  int left = 1 << 20;
  int right = -1;
  int bands = 0;
};

class Wrapping : public RenderTest {
 protected:
  Wrapping() : RenderTest(160, 120) {}

  Ink InkOf(int x0, int x1) const {
    Ink ink;
    bool inBand = false;
    for (int y = 0; y < height; ++y) {
      bool row = false;
      for (int x = x0; x < x1; ++x) {
        const Rgba c = At(x, y);
        if (c.r + c.g + c.b < 200) continue;
        ++ink.lit;
        row = true;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
      if (row && !inBand) ++ink.bands;
      inBand = row;
    }
    return ink;
  }

  platform::Text& Label(const char* text, glm::vec2 at, glm::vec2 size, int fontSize) {
    auto& label = world.AddComponent<platform::Text>(
        MakeElement("Label", MakeCanvas("Canvas", 0).GetGameObject(), at, size).GetGameObject());
    label.SetText(text);
    label.SetFontSize(fontSize);
    return label;
  }
};

// A sentence in a rectangle 70 wide breaks into lines that stay inside
// it; without word wrap it runs on in one line past the edge.
TEST_F(Wrapping, LatinTextWrapsAtItsRectangleUnlessTold) {
  platform::Text& label = Label("one two three four", {10, 10}, {70, 100}, 16);
  Frame();
  Ink ink = InkOf(0, width);
  EXPECT_GE(ink.bands, 3);
  EXPECT_GE(ink.left, 10);
  EXPECT_LT(ink.right, 80);
  ExpectMatchesReference("wrap_latin", 24);
  label.SetWordWrap(false);
  Frame();
  ink = InkOf(0, width);
  EXPECT_EQ(ink.bands, 1);
  EXPECT_GT(ink.right, 100);
}

// Japanese draws ink (the main font has no such glyph: they come from the
// fallback), and a line of it breaks between characters.
TEST_F(Wrapping, JapaneseDrawsAndBreaksBetweenCharacters) {
  platform::Text& label = Label("設定を保存", {10, 10}, {140, 100}, 20);
  Frame();
  Ink ink = InkOf(0, width);
  EXPECT_GT(ink.lit, 150);
  EXPECT_EQ(ink.bands, 1);
  label.GetGameObject().GetComponent<platform::RectTransform>()->SetSizeDelta({50, 100});
  Frame();
  ink = InkOf(0, width);
  EXPECT_EQ(ink.bands, 3);  // two characters a line
  EXPECT_LT(ink.right, 60);
  ExpectMatchesReference("wrap_japanese", 24);
}

// A text-mesh label in Japanese draws too.
TEST_F(Wrapping, JapaneseTextMeshLabelDrawsInk) {
  auto& label = world.AddComponent<platform::TextMeshLabel>(
      MakeElement("Mesh", MakeCanvas("Canvas", 0).GetGameObject(), {0, 0}, {160, 120}).GetGameObject());
  label.SetFontAsset("DejaVuSans");
  label.SetFontSize(24.0f);
  label.SetText("はい");
  Frame();
  EXPECT_GT(InkOf(0, width).lit, 60);
}

// Characters neither the main font nor the Japanese fallback has (a
// Traditional Chinese caption, Hangul) come from the wide CJK font: each
// draws its own shape, not the missing-glyph box that a character no font
// has gets.
TEST_F(Wrapping, CharactersBeyondTheJapaneseFallbackDrawFromTheWideCjkFont) {
  platform::Text& label = Label("", {10, 10}, {140, 100}, 24);
  const auto pixels = [&](const char* text) {
    label.SetText(text);
    Frame();
    std::vector<int> out;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) out.push_back(At(x, y).r + At(x, y).g + At(x, y).b < 200 ? 0 : 1);
    }
    return out;
  };
  // The model viewer's furniture caption's first character, and Hangul.
  for (const auto& [text, boxes] : {std::pair{"傢", "\uE000"}, std::pair{"게임", "\uE000\uE000"}}) {
    SCOPED_TRACE(text);
    const std::vector<int> missing = pixels(boxes);
    const std::vector<int> drawn = pixels(text);
    EXPECT_GT(InkOf(0, width).lit, 40);
    EXPECT_NE(drawn, missing) << "drawn as missing-glyph boxes";
  }
}

class Turning : public RenderTest {
 protected:
  Turning() : RenderTest(64, 64) {}
};

// A 40 x 8 red bar centred on the canvas, turned a quarter turn, stands
// upright; its blue child at its right end goes with it to the top
// (counter-clockwise), and back at no turn.
TEST_F(Turning, ATurnedImageAndItsChildrenTurnAboutThePivot) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::Image& bar = MakeImage("Bar", canvas.GetGameObject(), {12, 28}, {40, 8}, kRedF);
  platform::RectTransform& rt = *bar.GetGameObject().GetComponent<platform::RectTransform>();
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({32, 32});
  MakeImage("Tip", bar.GetGameObject(), {32, 0}, {8, 8}, kBlueF);
  Frame();
  EXPECT_EQ(At(14, 32), kRed);
  EXPECT_EQ(At(49, 31), kBlue);
  EXPECT_EQ(At(32, 16), kBlack);
  bar.GetGameObject().GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  Frame();
  EXPECT_EQ(At(14, 32), kBlack);
  EXPECT_EQ(At(32, 40), kRed);  // the bar now runs from y 12 to 51
  EXPECT_EQ(At(31, 14), kBlue);  // its tip at the top
  EXPECT_EQ(At(32, 49), kRed);
  ExpectMatchesReference("turned_bar");
  bar.GetGameObject().GetTransform().localRotation = glm::quat(1, 0, 0, 0);
  Frame();
  EXPECT_EQ(At(14, 32), kRed);
}

// A wheel's pixels change as it turns, and a whole turn brings them back.
TEST_F(Turning, AWheelsPixelsFollowItsTurn) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::Image& wheel = MakeImage("Wheel", canvas.GetGameObject(), {16, 16}, {32, 32}, glm::vec4(1.0f));
  wheel.SetSprite(&Brick(0));
  platform::RectTransform& rt = *wheel.GetGameObject().GetComponent<platform::RectTransform>();
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({32, 32});
  MakeImage("Slice", wheel.GetGameObject(), {16, 16}, {16, 16}, kBlueF);
  auto turnTo = [&](float degrees) {
    wheel.GetGameObject().GetTransform().localRotation =
        glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    Frame();
    return pixels;
  };
  const auto rest = turnTo(0.0f);
  EXPECT_NE(turnTo(45.0f), rest);
  EXPECT_NE(turnTo(90.0f), rest);
  EXPECT_EQ(At(20, 20), kBlue);  // the slice went from the upper right to the upper left
  EXPECT_EQ(turnTo(360.0f), rest);
}

}  // namespace
