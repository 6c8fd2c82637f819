// Scroll motion (rubber band, spring, inertia, wheel) and the components
// built on it: the scroll rectangle and the rect mask.
#include <cmath>

#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_fixture.h"

using platform::MovementType;
using platform::ScrollMotion;
namespace sm = platform::scroll_math;

namespace {

// One frame at 60 per second, so 60 steps make a second of motion.
constexpr float kDt = 1.0f / 60.0f;

// With the default lengths the location runs from 0 at the head to 3000 - 1000 = 2000 at the tail;
// the tests below use these as the edges.
ScrollMotion Motion(MovementType type, float content = 3000, float viewport = 1000) {
  ScrollMotion m;
  m.settings.movementType = type;
  m.SetLengths(content, viewport);
  return m;
}

}  // namespace

TEST(ScrollMath, RubberBandEaseAndNearlyEqual) {
  // The stretch is 1000 x (1 - 1 / (100 x 0.55 / 1000 + 1)) = 52.13. It keeps the sign of the
  // pull, so both edges behave alike.
  EXPECT_NEAR(sm::RubberDelta(100, 1000), 52.13, 0.01);
  EXPECT_NEAR(sm::RubberDelta(-100, 1000), -52.13, 0.01);
  EXPECT_EQ(sm::RubberDelta(0, 1000), 0.0f);
  // One minus the cube of what is left: 1 - 0.5 x 0.5 x 0.5 = 0.875.
  EXPECT_DOUBLE_EQ(sm::EaseOutCubic(0.5), 0.875);
  EXPECT_DOUBLE_EQ(sm::EaseOutCubic(1.0), 1.0);
  // The tolerance grows with the values: 0.0005 in 1000 passes and 0.01 does not. At zero there is
  // no slack, so even 1e-30 counts as different.
  EXPECT_TRUE(sm::NearlyEqual(1000.0, 1000.0005));
  EXPECT_FALSE(sm::NearlyEqual(1000.0, 1000.01));
  EXPECT_TRUE(sm::NearlyEqual(0.0, 0.0));
  EXPECT_FALSE(sm::NearlyEqual(0.0, 1e-30));
}

TEST(ScrollMath, SmoothDampNeverOvershoots) {
  float v = 0;
  float x = 0;
  for (int i = 0; i < 120; ++i) {
    // The velocity is passed by reference and carries over from call to call, so one variable must
    // serve the whole run. The infinite limit means no top speed.
    x = sm::SmoothDamp(x, 100, v, 0.1f, INFINITY, kDt);
    ASSERT_LE(x, 100.0f);
  }
  // 120 frames are two seconds, twenty times the smoothing time of 0.1.
  EXPECT_NEAR(x, 100.0f, 0.01f);
}

TEST(ScrollMotion, DragPastAnEdge) {
  struct Case {
    MovementType type;
    float pointerMove;  // positive scrolls towards the tail
    double start;
    double expected;
  };
  const Case cases[] = {
      {MovementType::Elastic, -100, 0, -52.13},         // 100 past the head: 1000 x (1 - 1 / 1.055)
      {MovementType::Clamped, -100, 0, 0},              // stays at the head
      {MovementType::Elastic, 100, 2000, 2052.13},      // 100 past the tail
      {MovementType::Clamped, 100, 2000, 2000},         // stays at the tail
      {MovementType::Unrestricted, -100, 0, -100},      // follows the finger
      {MovementType::Elastic, 300, 100, 400},           // inside: follows the finger
  };
  for (const Case& c : cases) {
    ScrollMotion m = Motion(c.type);
    m.SetLocation(c.start);
    // The start location is set before the drag begins, since the drag is measured from there.
    // Only the pointer's difference from 500 counts, not the 500 itself.
    m.BeginDrag(500);
    m.Drag(500 + c.pointerMove);
    EXPECT_NEAR(m.Location(), c.expected, 0.01) << int(c.type) << " " << c.pointerMove;
  }
}

TEST(ScrollMotion, ElasticReleaseEndsExactlyAtTheEdge) {
  for (const float pull : {-100.0f, 100.0f}) {
    ScrollMotion m = Motion(MovementType::Elastic);
    const double edge = pull < 0 ? 0.0 : 2000.0;
    m.SetLocation(edge);
    m.BeginDrag(0);
    double prev = m.Location();
    m.Drag(pull);
    // A step with the finger still down, given the location from before the drag, so the release
    // starts out with the speed of the pull.
    m.Step(kDt, prev);
    m.EndDrag();
    int frames = 0;
    // Both location and velocity must match exactly before the loop ends. The cap of 600 frames
    // keeps a spring that never settles from hanging the test; the check below wants it done
    // within 120, two seconds.
    while (frames < 600 && (m.Location() != edge || m.Velocity() != 0.0f)) {
      prev = m.Location();
      m.Step(kDt, prev);
      ++frames;
    }
    EXPECT_EQ(m.Location(), edge) << pull;
    EXPECT_EQ(m.Velocity(), 0.0f);
    EXPECT_LT(frames, 120);
  }
}

TEST(ScrollMotion, InertiaDecaysByTheRatePerSecondAndStops) {
  // The content is so long that no edge comes near, and the decay is seen without any spring.
  ScrollMotion m = Motion(MovementType::Elastic, 1e9f, 1000);
  m.SetLocation(1000);
  m.SetVelocity(1000);
  for (int i = 0; i < 60; ++i) m.Step(kDt, m.Location());
  // A velocity of 1000 falls to 0.135 of itself in a second, whatever the number of steps.
  EXPECT_NEAR(m.Velocity(), 135.0f, 0.5f);
  // From 1000 down to 0.01 at that rate takes just under six seconds in all, so ten more are
  // ample.
  for (int i = 0; i < 60 * 10 && m.Velocity() != 0.0f; ++i) m.Step(kDt, m.Location());
  EXPECT_EQ(m.Velocity(), 0.0f);  // stopped once below 0.01 per second

  ScrollMotion still = Motion(MovementType::Elastic);
  still.settings.inertia = false;
  still.SetLocation(500);
  still.SetVelocity(1000);
  still.Step(kDt, 500);
  // Without inertia the step drops the velocity before it moves anything, so the location stays as
  // well.
  EXPECT_EQ(still.Velocity(), 0.0f);
  EXPECT_EQ(still.Location(), 500.0);
}

TEST(ScrollMotion, DragVelocityCarriesIntoTheFling) {
  ScrollMotion m = Motion(MovementType::Elastic, 100000, 1000);
  m.SetLocation(5000);
  m.BeginDrag(0);
  for (int i = 1; i <= 10; ++i) {
    // The location is taken before the drag moves it; the step needs it to work out this frame's
    // speed.
    const double prev = m.Location();
    m.Drag(i * 20.0f);  // 20 units a frame: 1200 per second
    m.Step(kDt, prev);
  }
  // The finger moves at 1200 per second; the bound of 800 leaves room for the velocity to lag
  // behind it.
  EXPECT_GT(m.Velocity(), 800.0f);
  m.EndDrag();
  const double released = m.Location();
  m.Step(kDt, released);
  EXPECT_GT(m.Location(), released);
}

TEST(ScrollMotion, WheelClampedStopsAtTheEdge) {
  ScrollMotion clamped = Motion(MovementType::Clamped);
  clamped.SetLocation(10);
  clamped.Wheel(-50, false);
  // 10 - 50 would be -40, held at the head.
  EXPECT_EQ(clamped.Location(), 0.0);
  ScrollMotion elastic = Motion(MovementType::Elastic);
  elastic.settings.scrollSensitivity = 2;
  elastic.SetLocation(10);
  elastic.Wheel(-50, false);
  // 10 - 50 x 2 = -90: the wheel may pass an elastic edge, and the rubber band does not shorten
  // its step.
  EXPECT_EQ(elastic.Location(), -90.0);
}

class ScrollRectTest : public UiTest {
 protected:
  // A 400 x 300 viewport (screen rectangle 100..500, 100..400) masking a
  // content 400 x 1200 hung from its top edge.
  void SetUp() override {
    platform::Canvas& canvas = MakeCanvas("Canvas", 0);
    world.AddComponent<platform::EventSystem>(canvas.GetGameObject());
    viewport = &MakeElement("Viewport", canvas.GetGameObject(), {0, 0}, {0, 0});
    viewport->SetPivot({0, 0});
    viewport->SetAnchoredPosition({100, 100});
    viewport->SetSizeDelta({400, 300});
    Add<platform::Image>(*viewport);
    Add<platform::RectMask>(*viewport);
    scroll = &Add<platform::ScrollRect>(*viewport);
    content = &MakeElement("Content", viewport->GetGameObject(), {0, 1}, {1, 1});
    // Pivot and anchors are at the top, so the content's y is the distance scrolled: 0 at the head
    // and 1200 - 300 = 900 at the tail. A width delta of 0 keeps it as wide as the viewport.
    content->SetPivot({0, 1});
    content->SetSizeDelta({0, 1200});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    row = &MakeElement("Row", content->GetGameObject(), {0, 1}, {1, 1});
    row->SetPivot({0, 1});
    row->SetSizeDelta({0, 100});
    row->SetAnchoredPosition({0, -400});  // 400 below the content's top: out of view
    Add<platform::Image>(*row);
  }

  platform::RectTransform* viewport = nullptr;
  platform::RectTransform* content = nullptr;
  platform::RectTransform* row = nullptr;
  platform::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndFlingsOn) {
  platform::UiEvents::PointerDown(1, {300, 200});
  platform::UiEvents::PointerMove(1, {300, 210});  // the drag begins past the threshold, here
  for (const float y : {240.0f, 270.0f}) {
    // A frame between the moves gives each its own share of time, from which the fling's speed
    // comes.
    runtime.Step();
    platform::UiEvents::PointerMove(1, {300, y});
  }
  runtime.Step();
  // 270 - 210 = 60: the distance counts from where the drag began, not from the press at 200.
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 60.0f);
  platform::UiEvents::PointerUp(1, {300, 270});
  runtime.Step(5);
  EXPECT_GT(content->AnchoredPosition().y, 60.0f);
  EXPECT_GT(scroll->Velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ElasticPullSpringsBackToTheHead) {
  platform::UiEvents::PointerDown(1, {300, 300});
  platform::UiEvents::PointerMove(1, {300, 290});
  platform::UiEvents::PointerMove(1, {300, 190});  // pulls the head down by 100
  runtime.Step();
  // Pulled 100 past the head of a 300 high viewport: 100 x 0.55 / 300 + 1 = 1.18333, which leaves
  // about 46.5, downwards and so negative.
  EXPECT_NEAR(content->AnchoredPosition().y, -(300 * (1 - 1 / 1.18333)), 0.05);  // rubber band over 300
  platform::UiEvents::PointerUp(1, {300, 190});
  runtime.Step(120);
  // Rectangles are single precision: the edge is met to a few millionths.
  EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-4);
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
}

TEST_F(ScrollRectTest, MouseWheelReachesItThroughInput) {
  std::vector<glm::vec2> changes;
  scroll->OnValueChanged().AddListener([&](glm::vec2 p) { changes.push_back(p); });
  scroll->SetScrollSensitivity(30);
  platform::Input::SetMousePosition({300, 250});
  platform::Input::AddMouseScroll({0, -3});  // three notches towards the tail
  runtime.Step();
  // Three notches of 30 each; a negative wheel value moves the content up, towards the tail.
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 90.0f);
  ASSERT_EQ(changes.size(), 1u);
  // The listener gets the position as a share of the range, 1200 - 300 = 900.
  EXPECT_NEAR(changes[0].y, 90.0f / 900.0f, 1e-6);
  platform::Input::SetMousePosition({700, 250});  // outside the viewport: nothing
  platform::Input::AddMouseScroll({0, -3});
  runtime.Step();
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 90.0f);
}

TEST_F(ScrollRectTest, MaskClipsHitsAndGivesItsScreenRectangle) {
  // The rectangle is that of the mask above the row, in screen pixels, whether or not the row
  // itself lies inside it.
  EXPECT_EQ(platform::ClipRectOf(row->GetGameObject()), (platform::UiRect{{100, 100}, {400, 300}}));
  EXPECT_FALSE(platform::ClipRectOf(*viewport->GetGameObject().Parent()).has_value());  // the canvas
  // The row lies at screen y 0..100, below the viewport: not hit there.
  EXPECT_EQ(platform::UiEvents::Raycast({300, 50}), nullptr);
  content->SetAnchoredPosition({0, 300});  // the row comes into view at 200..300
  // The row is deeper in the tree than the viewport's own image, so it is hit first where both lie
  // under the point.
  EXPECT_EQ(&platform::UiEvents::Raycast({300, 250})->GetGameObject(), &row->GetGameObject());
}
