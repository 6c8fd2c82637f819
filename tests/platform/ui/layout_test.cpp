// Canvas scaling and rectangle layout.
#include <cmath>

#include "platform/ui/font.h"
#include "tests/platform/ui/ui_fixture.h"

using platform::RectTransform;
using platform::UiRect;

// A match of 0 takes the width ratio and 1 the height ratio; between them the logarithms are
// blended. At 0.5 the ratios 3840 / 1920 = 2 and 1080 / 1080 = 1 give their geometric mean, the
// square root of 2, where a plain average would give 1.5.
TEST_F(UiTest, ScalerMatchesWidthOrHeightInLogSpace) {
  struct Case {
    int w, h;
    glm::vec2 reference;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1920, 1080, {1920, 1080}, 1.0f, 1.0f},
      {3840, 2160, {1920, 1080}, 1.0f, 2.0f},
      {1080, 2340, {1080, 1920}, 0.0f, 1.0f},     // portrait, width matched
      {2560, 1080, {1920, 1080}, 1.0f, 1.0f},     // wide screen, height matched
      {2560, 1080, {1920, 1080}, 0.0f, 2560.0f / 1920.0f},
      {3840, 1080, {1920, 1080}, 0.5f, std::sqrt(2.0f)},  // halfway between 2x and 1x
  };
  for (const Case& c : cases) {
    platform::Screen::SetSize(c.w, c.h);
    platform::CanvasScaler scaler;
    scaler.SetUiScaleMode(platform::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(c.reference);
    scaler.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler.ScaleFactorFor({float(c.w), float(c.h)}), c.scale, 1e-4f) << c.w << "x" << c.h;
  }
}

TEST_F(UiTest, RootCanvasCoversTheScreenInCanvasUnits) {
  platform::Screen::SetSize(3840, 2160);
  platform::Canvas& canvas = MakeCanvas("Root", 0);
  auto& scaler = world.AddComponent<platform::CanvasScaler>(canvas.GetGameObject());
  scaler.SetUiScaleMode(platform::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1920, 1080});
  scaler.SetMatchWidthOrHeight(1.0f);
  auto* rt = canvas.GetGameObject().GetComponent<RectTransform>();
  // The factor is 2160 / 1080 = 2, so the canvas is half the screen's size in its own units, while
  // world rectangles stay in screen pixels. The world position is the pivot, here the middle of
  // the screen.
  EXPECT_EQ(rt->SizeDelta(), glm::vec2(1920, 1080));
  EXPECT_EQ(rt->WorldRect(), (UiRect{{0, 0}, {3840, 2160}}));
  EXPECT_EQ(rt->WorldPosition(), glm::vec2(1920, 1080));

  RectTransform& child = MakeElement("Child", canvas.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f});
  child.SetSizeDelta({100, 50});
  child.SetAnchoredPosition({10, 0});
  // The canvas centre (960, 540) plus (10, 0), less half the size (50, 25), gives (920, 515); the
  // world rectangle is that times 2.
  EXPECT_EQ(child.CanvasRect(), (UiRect{{920, 515}, {100, 50}}));
  EXPECT_EQ(child.WorldRect(), (UiRect{{1840, 1030}, {200, 100}}));
}

TEST_F(UiTest, AnchorsPivotAndOffsetsPlaceAChild) {
  platform::Canvas& canvas = MakeCanvas("Root", 0);  // 1920 x 1080, scale 1
  RectTransform& panel = MakeElement("Panel", canvas.GetGameObject(), {0.25f, 0.0f}, {0.75f, 1.0f});
  panel.SetOffsetMin({10, 20});
  panel.SetOffsetMax({-10, -20});
  // The anchors span x 480..1440 and y 0..1080. The offsets move each edge inwards, to 490..1430
  // and 20..1060.
  EXPECT_EQ(panel.CanvasRect(), (UiRect{{490, 20}, {940, 1040}}));
  EXPECT_EQ(panel.OffsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(panel.OffsetMax(), glm::vec2(-10, -20));

  RectTransform& corner = MakeElement("Corner", panel.GetGameObject(), {1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({40, 30});
  // Anchor and pivot are both the upper right corner, so the element ends at the panel's (1430,
  // 1060) and starts 40 and 30 before it.
  EXPECT_EQ(corner.CanvasRect(), (UiRect{{1390, 1030}, {40, 30}}));

  // Moving by world position keeps anchors and size.
  corner.SetWorldPosition({1000, 500});
  EXPECT_EQ(corner.WorldPosition(), glm::vec2(1000, 500));
  // The pivot lands on (1000, 500), so the lower left corner is 40 and 30 less.
  EXPECT_EQ(corner.CanvasRect(), (UiRect{{960, 470}, {40, 30}}));
}

TEST_F(UiTest, TextIsMeasuredWithItsFont) {
  platform::Text a;
  a.SetFontSize(20);
  a.SetText("i");
  platform::Text b;
  b.SetFontSize(20);
  b.SetText("WWWW");
  const glm::vec2 narrow = a.PreferredSize();
  const glm::vec2 wide = b.PreferredSize();
  ASSERT_GT(narrow.x, 0.0f);
  EXPECT_GT(wide.x, 4.0f * narrow.x);
  EXPECT_EQ(narrow.y, wide.y);

  b.SetFontSize(40);
  EXPECT_NEAR(b.PreferredSize().x, 2.0f * wide.x, 1.0f);
  b.SetFontSize(20);
  // The width is that of the longest line, so the short second line adds height only.
  b.SetText("WWWW\nW");
  EXPECT_EQ(b.PreferredSize().x, wide.x);
  EXPECT_NEAR(b.PreferredSize().y, 2.0f * wide.y, 0.01f);

  platform::Text missing;
  missing.SetFont("NoSuchFont");
  missing.SetText("abc");
  EXPECT_EQ(missing.PreferredSize(), glm::vec2(0.0f));
  // The first measurement logs the missing font; the second must add no line, or a text measured
  // each frame would flood the log.
  EXPECT_EQ(log.Count("NoSuchFont"), 1);
  missing.PreferredSize();
  EXPECT_EQ(log.Count("NoSuchFont"), 1);  // said once
}

TEST_F(UiTest, Utf8DecodingSurvivesBrokenSequences) {
  // These take two, three and four bytes, so nine bytes must count as three code points.
  std::string s;
  platform::AppendUtf8(s, U'é');
  platform::AppendUtf8(s, U'日');
  platform::AppendUtf8(s, U'\U0001F600');
  EXPECT_EQ(platform::CountCodePoints(s), 3u);
  // DecodeUtf8 moves this index past what it read, so the three calls must run in order.
  std::size_t at = 0;
  EXPECT_EQ(platform::DecodeUtf8(s, at), U'é');
  EXPECT_EQ(platform::DecodeUtf8(s, at), U'日');
  EXPECT_EQ(platform::DecodeUtf8(s, at), U'\U0001F600');
  const std::string broken = "\xE6\x97";  // cut short
  at = 0;
  EXPECT_EQ(platform::DecodeUtf8(broken, at), U'\uFFFD');
  // A broken sequence uses up one byte only, so a loop over the text still moves on and reads the
  // following byte by itself.
  EXPECT_EQ(at, 1u);
}
