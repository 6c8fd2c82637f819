// The scroll bar: value and handle size limits, the handle's placement,
// and the player's handle drags and track presses.
#include <vector>

#include "platform/ui/scrollbar.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

// A bar whose track is screen 700..720 x 100..500 with an Image handle.
class ScrollbarTest : public UiTest {
 protected:
  ScrollbarTest() {
    platform::Canvas& canvas = MakeCanvas("C", 0);
    platform::RectTransform& track = MakeElement("Bar", canvas.GetGameObject(), {0, 0}, {0, 0});
    track.SetPivot({0, 0});
    track.SetAnchoredPosition({700, 100});
    track.SetSizeDelta({20, 400});
    Add<platform::Image>(track);
    bar = &Add<platform::Scrollbar>(track);
    handle = &MakeElement("Handle", track.GetGameObject());
    Add<platform::Image>(*handle);
    bar->SetHandleRect(handle);
    // The handle is a quarter of the 400 high track, 100, which leaves 300 of free travel; the
    // tests below count on both numbers.
    bar->SetSize(0.25f);
    // Added last, so nothing set up here is in the list when a test starts.
    bar->OnValueChanged().AddListener([this](float v) { heard.push_back(v); });
  }
  platform::Scrollbar* bar = nullptr;
  platform::RectTransform* handle = nullptr;
  std::vector<float> heard;
};

}  // namespace

TEST_F(ScrollbarTest, ValueAndSizeStayInRangeAndOnlyChangesAreRaised) {
  struct Case {
    float set;
    float value;
    // A running total over the cases, so their order matters: 0.5 raises once, the same value
    // again does not, 1.5 is held to 1 and raises, -2 is held to 0 and raises, and 0 is no change.
    std::size_t raised;
  };
  const Case cases[] = {{0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}, {1.5f, 1.0f, 2}, {-2.0f, 0.0f, 3}, {0.0f, 0.0f, 3}};
  for (const Case& c : cases) {
    bar->SetValue(c.set);
    EXPECT_EQ(bar->Value(), c.value) << c.set;
    EXPECT_EQ(heard.size(), c.raised) << c.set;
  }
  bar->SetValueWithoutNotify(0.7f);
  EXPECT_EQ(bar->Value(), 0.7f);
  EXPECT_EQ(heard.size(), 3u);
  bar->SetSize(3.0f);
  EXPECT_EQ(bar->Size(), 1.0f);
  bar->SetSize(-1.0f);
  EXPECT_EQ(bar->Size(), 0.0f);
  EXPECT_EQ(bar->GetDirection(), platform::Scrollbar::Direction::BottomToTop);
}

TEST_F(ScrollbarTest, TheHandleRunsFromBottomToTop) {
  struct Case {
    float value;
    float size;
    float bottom;  // screen y of the handle's lower and upper ends
    float top;
  };
  const Case cases[] = {
      {0.0f, 0.25f, 100, 200}, {1.0f, 0.25f, 400, 500}, {0.5f, 0.25f, 250, 350}, {0.5f, 1.0f, 100, 500}};
  // The lower end is 100 + value x (400 - handle height): 0.5 at size 0.25 gives 100 + 150 = 250.
  // At size 1 there is no travel left, so the value does not move the handle.
  for (const Case& c : cases) {
    bar->SetSize(c.size);
    bar->SetValue(c.value);
    const platform::UiRect r = handle->WorldRect();
    EXPECT_FLOAT_EQ(r.min.y, c.bottom) << c.value << " " << c.size;
    EXPECT_FLOAT_EQ(r.Max().y, c.top) << c.value << " " << c.size;
    EXPECT_FLOAT_EQ(r.min.x, 700);
    EXPECT_FLOAT_EQ(r.size.x, 20);
  }
}

TEST_F(ScrollbarTest, DraggingTheHandleKeepsTheGrabPointUnderThePointer) {
  // Held 50 above its lower end (screen 150); free travel is 300.
  platform::UiEvents::PointerDown(1, {710, 150});
  // A press on the handle only takes hold of it; the value stays until the pointer moves.
  EXPECT_TRUE(heard.empty());
  platform::UiEvents::PointerMove(1, {710, 300});
  // (300 - 50 - 100) / 300 = 0.5, where 50 is the grab point and 100 the track's lower end.
  EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
  platform::UiEvents::PointerMove(1, {710, 700});
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
  platform::UiEvents::PointerMove(1, {710, 0});
  EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
  platform::UiEvents::PointerUp(1, {710, 0});
  // One call for each of the three moves, and none for the release.
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ScrollbarTest, PressingTheTrackCentresTheHandleUnderThePointer) {
  struct Case {
    float y;
    float value;
  };
  // value = (y - 50 - 100) / 300
  const Case cases[] = {{400, 250.0f / 300.0f}, {250, 1.0f / 3.0f}, {480, 1.0f}, {120, 0.0f}};
  for (const Case& c : cases) {
    // A press on the handle would grab it and change nothing. At 0 it covers 100..200 and at 1
    // 400..500, so each press falls on the bare track.
    bar->SetValueWithoutNotify(c.y > 300 ? 0.0f : 1.0f);  // the handle away from the press
    platform::UiEvents::PointerDown(1, {710, c.y});
    // Ends the press, so the next case starts a new one with the same pointer.
    platform::UiEvents::PointerUp(1, {710, c.y});
    EXPECT_NEAR(bar->Value(), c.value, 1e-5) << c.y;
  }
}

TEST_F(ScrollbarTest, ANonInteractableBarIgnoresThePlayerButNotCode) {
  bar->SetInteractable(false);
  platform::UiEvents::PointerDown(1, {710, 400});
  platform::UiEvents::PointerMove(1, {710, 450});
  platform::UiEvents::PointerUp(1, {710, 450});
  EXPECT_EQ(bar->Value(), 0.0f);
  bar->SetValue(0.25f);
  // Only the value set by code is heard; the press and drag before it raised nothing.
  EXPECT_EQ(heard, (std::vector<float>{0.25f}));
  bar->SetInteractable(true);
  platform::UiEvents::PointerDown(1, {710, 400});
  // At 0.25 the handle covers 175..275, so 400 is on the track and the handle centres there: (400
  // - 50 - 100) / 300.
  EXPECT_NEAR(bar->Value(), 250.0f / 300.0f, 1e-5);
}
