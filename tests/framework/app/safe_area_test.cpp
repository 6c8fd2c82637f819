// Safe-area panels follow the device's safe area along the axes the screen
// system names; full-screen elements cover the whole canvas.
#include "framework/app/ui/safe_area.h"

#include "framework/app/ui/rect_transform_extensions.h"
#include "platform/object/reflection.h"
#include "tests/framework/app/ui_core_fixture.h"

namespace {

// Writes a bool field found by its authored name. An unknown name is passed over silently, and the
// field must really be a bool because the cast is unchecked.
void SetAuthored(platform::Component& c, std::string_view name, bool value) {
  platform::FieldCollector fields;
  c.VisitFields(fields);
  for (const auto& f : fields.fields) {
    if (f.name == name) *static_cast<bool*>(f.field.ptr) = value;
  }
}

}  // namespace

class SafeAreaTest : public UiCoreTest {
 protected:
  // A rect stretched over its parent, so any change to the anchors comes from the code under test.
  // Without a parent it goes under the system canvas, which exists only after BootFramework().
  platform::RectTransform& Panel(const char* name, platform::GameObject* parent = nullptr) {
    platform::GameObject& o = world.CreateObject(name, parent ? parent : &SysCanvas());
    auto& rt = world.AddComponent<platform::RectTransform>(o);
    RectTransformExtensions::FullStretch(rt);
    return rt;
  }
  platform::GameObject& SysCanvas() { return Screen().RootCanvas()->GetGameObject(); }
};

TEST_F(SafeAreaTest, PanelFollowsTheSafeAreaOnFollowedAxesOnly) {
  platform::Screen::SetSize(1000, 2000);
  BootFramework();  // conform X on, conform Y off: the defaults
  platform::RectTransform& panel = Panel("Panel");
  // The area is applied inside AddComponent(), before any frame. With no cut-outs the anchors stay
  // at 0 and 1, but this already counts as the first applied line in the log.
  auto& safe = world.AddComponent<SafeArea>(panel.GetGameObject());
  EXPECT_EQ(panel.AnchorMin(), glm::vec2(0, 0));  // no cut-outs
  EXPECT_EQ(panel.AnchorMax(), glm::vec2(1, 1));

  platform::Screen::SetSafeArea({100, 50, 800, 1850});
  runtime.Step();
  // Along X the anchors are 100 / 1000 = 0.1 and (100 + 800) / 1000 = 0.9. Y is not followed, so
  // it keeps 0 to 1 although the reported area is shorter.
  EXPECT_EQ(panel.AnchorMin(), glm::vec2(0.1f, 0.0f));
  EXPECT_EQ(panel.AnchorMax(), glm::vec2(0.9f, 1.0f));
  EXPECT_EQ(safe.LastSafeArea(), (platform::ScreenRect{100, 50, 800, 1850}));  // as reported
  // The line shows the rect after the unfollowed axis was widened to the full 2000, while
  // LastSafeArea() keeps the reported one. Changes are detected on the reported values.
  EXPECT_EQ(log.Count(".applySafeArea(): New safe area applied to Panel: "
                      "rect=(x:100.00, y:0.00, width:800.00, height:2000.00) on full extents w=1000, h=2000"),
            1);

  // A change along the axis not followed still applies (identically).
  platform::Screen::SetSafeArea({100, 80, 800, 1800});
  runtime.Step();
  // One line from adding the component and one from each of the two changes.
  EXPECT_EQ(log.Count(".applySafeArea()"), 3);
  runtime.Step(3);
  EXPECT_EQ(log.Count(".applySafeArea()"), 3);  // unchanged: no more
}

TEST_F(SafeAreaTest, WithXNotFollowedThePanelSpansTheWidthAndFollowsY) {
  platform::Screen::SetSize(1000, 2000);
  // The axes are switched before the screen system is set up, so the panel sees them from its
  // first application on.
  BootFramework([](platform::GameObject& o) {
    OpalScreenSystem& screen = *o.GetComponent<OpalScreenSystem>();
    SetAuthored(screen, "m_conformX", false);
    SetAuthored(screen, "m_conformY", true);
  });
  ASSERT_FALSE(Screen().ConformX());
  platform::RectTransform& panel = Panel("Panel");
  world.AddComponent<SafeArea>(panel.GetGameObject());

  platform::Screen::SetSafeArea({100, 50, 800, 1850});
  runtime.Step();
  // Along Y the anchors are 50 / 2000 = 0.025 and (50 + 1850) / 2000 = 0.95; X spans 0 to 1.
  EXPECT_EQ(panel.AnchorMin(), glm::vec2(0.0f, 0.025f));
  EXPECT_EQ(panel.AnchorMax(), glm::vec2(1.0f, 0.95f));
  EXPECT_EQ(log.Count(".applySafeArea(): New safe area applied to Panel: "
                      "rect=(x:0.00, y:50.00, width:1000.00, height:1850.00) on full extents w=1000, h=2000"),
            1);

  // A change along X alone applies again, and still spans the width.
  platform::Screen::SetSafeArea({120, 50, 760, 1850});
  runtime.Step();
  // Both applications give the same widened rect, so its text is found twice and the anchors do
  // not move.
  EXPECT_EQ(log.Count("rect=(x:0.00, y:50.00, width:1000.00, height:1850.00)"), 2);
  EXPECT_EQ(panel.AnchorMin(), glm::vec2(0.0f, 0.025f));
  EXPECT_EQ(panel.AnchorMax(), glm::vec2(1.0f, 0.95f));
}

TEST_F(SafeAreaTest, PanelWithoutRectTransformIsRemoved) {
  BootFramework();
  platform::GameObject& o = world.CreateObject("Plain");
  // The object has no RectTransform. The error is logged inside this call, and one step later the
  // whole object is gone, not just the component.
  world.AddComponent<SafeArea>(o);
  EXPECT_TRUE(log.Contains("SafeArea.initialize(): Can not apply the safe area to Plain"));
  runtime.Step();
  EXPECT_EQ(world.FindRootObject(world.ActiveScene(), "Plain"), nullptr);
}

TEST_F(SafeAreaTest, FullScreenElementCoversTheCanvasAndFollowsRotation) {
  BootFramework();
  platform::RectTransform& inset = Panel("Inset");
  // The offsets pull the panel in by 200 and 100 on each side, leaving 1520 by 880 at (200, 100).
  // A plain stretched child would fill only that.
  inset.SetOffsetMin({200, 100});
  inset.SetOffsetMax({-200, -100});
  platform::RectTransform& cover = Panel("Cover", &inset.GetGameObject());
  auto& element = world.AddComponent<SafeAreaElement>(cover.GetGameObject());
  // Set before the first step, because the element stretches itself when it is enabled. The second
  // element leaves the flag alone and keeps its parent's rect.
  element.StrechScreenSize = true;
  platform::RectTransform& still = Panel("Still", &inset.GetGameObject());
  world.AddComponent<SafeAreaElement>(still.GetGameObject());
  runtime.Step();  // enabled on its first frame
  EXPECT_EQ(cover.WorldRect(), (platform::UiRect{{0, 0}, {1920, 1080}}));
  EXPECT_EQ(still.WorldRect(), (platform::UiRect{{200, 100}, {1520, 880}}));  // untouched

  // Size and orientation change together, as on a rotated device, and the cover has followed by
  // the end of the next step.
  platform::Screen::SetSize(1080, 1920);
  platform::Screen::SetOrientation(platform::ScreenOrientation::Portrait);
  runtime.Step();
  const platform::UiRect canvas = Screen().RootCanvas()->WorldRect();
  EXPECT_EQ(cover.WorldRect().size, canvas.size);
  // The position is compared with a tolerance because the cover is placed through its inset
  // parent, where float rounding can creep in.
  EXPECT_NEAR(cover.WorldRect().min.x, canvas.min.x, 1e-3f);
  EXPECT_NEAR(cover.WorldRect().min.y, canvas.min.y, 1e-3f);

  // Disabled, it no longer follows.
  world.SetEnabled(element, false);
  platform::Screen::SetSize(1920, 1080);
  platform::Screen::SetOrientation(platform::ScreenOrientation::LandscapeLeft);
  runtime.Step();
  // The canvas has turned back to landscape, but the disabled element keeps its portrait layout,
  // so the two rects differ.
  EXPECT_NE(cover.WorldRect(), Screen().RootCanvas()->WorldRect());
}
