// The virtual-content scroll view: content ranges, animated scrolls, the
// elastic edge, locking, the wheel and the snap partner.
#include "tests/ui/lists/list_fixture.h"

namespace {

using MoveType = AutoScroll_t::MoveType;

// Snap partner with a scripted answer. It notes every velocity it is asked about; with `answer`
// false it declines and the view goes on coasting, with `answer` true it starts its own 0.2 s
// scroll to 400 before returning. `view` has to be set before a true answer, because it is
// dereferenced there.
class StopAtOnce : public platform::Component, public ISnapScrollControl {
 public:
  bool Snapping(float velocity) override {
    asked.push_back(velocity);
    if (!answer) return false;
    view->ScrollTo(400, 0.2f);
    return true;
  }
  OpalVerticalScrollViewCore* view = nullptr;
  bool answer = true;
  std::vector<float> asked;
};

}  // namespace

class ScrollView : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    view = &MakeView(1000.0f);
    view->InitViewportBound();
  }
  // A drag on the viewport from screen y `fromY` by `dy` over `frames`.
  void Drag(float fromY, float dy, int frames = 1, bool release = true) {
    // The first move of 10 starts the drag without shifting the content, so every later position
    // carries the same extra 10 and the pull on the content is `dy` alone. With `release` false
    // the pointer stays down and the test goes on from a held drag.
    platform::UiEvents::PointerDown(1, {300, fromY});
    platform::UiEvents::PointerMove(1, {300, fromY + (dy > 0 ? 10.0f : -10.0f)});
    const float step = dy / frames;
    for (int i = 1; i <= frames; ++i) {
      platform::UiEvents::PointerMove(1, {300, fromY + (dy > 0 ? 10.0f : -10.0f) + step * i});
      Frames();
    }
    if (release) platform::UiEvents::PointerUp(1, {300, fromY + dy});
  }
  OpalVerticalScrollViewCore* view = nullptr;
};

// Content of 300 in a viewport of 1000 counts as 1000, which leaves a scroll range of 0: location
// 0 is head and tail at once, and a scroll to the tail has nowhere to go.
TEST_F(ScrollView, ShortContentIsRaisedToTheViewportAndSitsOnBothEdges) {
  std::vector<float> changes;
  view->OnScrollValueChanged().AddListener([&](float v) { changes.push_back(v); });
  view->ResetContent(0, 300);
  EXPECT_EQ(view->ContentLength(), 1000.0f);
  EXPECT_FALSE(view->IsScrollable());
  Frames();
  EXPECT_TRUE(view->OnHead());
  EXPECT_TRUE(view->OnTail());
  ASSERT_EQ(changes.size(), 1u);  // the raised length still reports once
  view->ResetContent(0, 300);
  Frames();
  EXPECT_EQ(changes.size(), 2u);
  view->ScrollToTail(0.5f);
  EXPECT_EQ(view->AutoScrollType(), MoveType::NONE);
  EXPECT_EQ(view->ContentLocation(), 0.0);
}

TEST_F(ScrollView, AnimatedScrollsAndJumps) {
  view->ResetContent(0, 5000);
  view->ScrollTo(0, 0.5f);  // already there: a jump
  EXPECT_EQ(view->AutoScrollType(), MoveType::NONE);
  view->MoveTo(2000);
  view->ScrollTo(0, 0.5f);
  EXPECT_TRUE(view->IsScrolling());
  EXPECT_FALSE(view->IsScrollingToTail());
  view->ScrollTo(1500, 0.5f);
  EXPECT_EQ(view->AutoScrollType(), MoveType::ANY);
  // IsScrolling() was true for the scroll to the head but is false for one of type ANY, so
  // AutoScrollType() is what tells whether an animation is running.
  EXPECT_FALSE(view->IsScrolling());
  Frames(15);  // half the time: ease-out cubic 0.875 of the way
  // Expected is 2000 - 437.5 = 1562.5; the tolerance of 12 is about the distance covered in one
  // frame at this point of the curve.
  EXPECT_NEAR(view->ContentLocation(), 2000 - 500 * 0.875, 12.0);
  // 31 frames in all, one more than the 30 that half a second takes, so the end location is
  // reached exactly.
  Frames(16);
  EXPECT_EQ(view->ContentLocation(), 1500.0);
  EXPECT_EQ(view->AutoScrollType(), MoveType::NONE);
  view->ScrollTo(2500, 0);  // no duration: a jump
  EXPECT_EQ(view->ContentLocation(), 2500.0);
  view->ScrollToTail(0.5f);
  EXPECT_TRUE(view->IsScrollingToTail());
  view->ChangeScrollTo(3000, false);
  EXPECT_EQ(view->AutoScrollType(), MoveType::ANY);
  Frames(40);
  EXPECT_EQ(view->ContentLocation(), 3000.0);
}

// The range is 3000 - 1000 = 2000, so location 1000 gives 1 - 1000 / 2000 = 0.5 and a normalized 0
// is location 2000. ClampMoveTo() holds to the same 0..2000.
TEST_F(ScrollView, NormalizedLocationRunsFromOneAtTheHead) {
  view->ResetContent(0, 3000);
  EXPECT_EQ(view->NormalizedLocation(), 1.0f);
  view->MoveTo(1000);
  EXPECT_FLOAT_EQ(view->NormalizedLocation(), 0.5f);
  view->SetNormalizedLocation(0.0f);
  EXPECT_EQ(view->ContentLocation(), 2000.0);
  view->ClampMoveTo(2500);
  EXPECT_EQ(view->ContentLocation(), 2000.0);
  view->ClampMoveTo(-5);
  EXPECT_EQ(view->ContentLocation(), 0.0);
}

TEST_F(ScrollView, RubberBandAndElasticReleaseThroughThePointer) {
  view->ResetContent(0, 3000);
  Frames();
  Drag(500, -100, 5, false);  // finger down: pulls the head 100 past the edge
  // Fits the usual rubber-band curve: 100 * 0.55 / 1000 = 0.055, and (1 - 1 / 1.055) * 1000 =
  // 52.13.
  EXPECT_NEAR(view->ContentLocation(), -52.13, 0.01);
  Frames(20);  // held still: the measured speed falls to nothing
  platform::UiEvents::PointerUp(1, {300, 400});
  int frames = 0;
  // Both location and speed must come to rest; the cap of 300 frames turns a spring that never
  // settles into a failure instead of a hang. The check for more than 3 frames below rules out a
  // plain jump back.
  while (frames < 300 && (view->ContentLocation() != 0.0 || view->Velocity() != 0.0f)) {
    Frames();
    ++frames;
  }
  EXPECT_EQ(view->ContentLocation(), 0.0);
  EXPECT_EQ(view->Velocity(), 0.0f);
  EXPECT_EQ(view->AutoScrollType(), MoveType::NONE);
  EXPECT_GT(frames, 3);
}

TEST_F(ScrollView, ClampedDragStaysAtTheHead) {
  view->SetMovementType(MovementType::Clamped);
  view->ResetContent(0, 3000);
  Frames();
  Drag(500, -100, 1, false);
  EXPECT_EQ(view->ContentLocation(), 0.0);
}

TEST_F(ScrollView, LockedInputRefusesWheelAndNewDragsButNotOneUnderWay) {
  view->ResetContent(0, 3000);
  view->SetScrollSensitivity(40);
  Frames();
  view->LockInput();
  platform::Input::SetMousePosition({300, 300});
  platform::Input::AddMouseScroll({0, -2});
  Frames();
  EXPECT_EQ(view->ContentLocation(), 0.0);
  Drag(300, 100, 1);
  EXPECT_EQ(view->ContentLocation(), 0.0);
  view->UnlockInput();
  // The two notches refused under the lock are not kept: after unlocking the content stands at 80,
  // not 160.
  platform::Input::AddMouseScroll({0, -2});
  Frames();
  EXPECT_EQ(view->ContentLocation(), 80.0);  // two notches of 40 towards the tail
  platform::UiEvents::PointerDown(1, {300, 300});
  platform::UiEvents::PointerMove(1, {300, 310});
  view->LockInput();
  platform::UiEvents::PointerMove(1, {300, 360});
  // The drag began before the lock, so it still counts: 80 plus the 50 from 310 to 360.
  EXPECT_EQ(view->ContentLocation(), 130.0);
}

TEST_F(ScrollView, FlingDecaysAndABoundSnapTakesOverInTheSameFrame) {
  StopAtOnce& snap = world.AddComponent<StopAtOnce>(view->GetGameObject());
  snap.view = view;
  // Long enough that the fling cannot reach the tail, where the edge would change the speed.
  view->ResetContent(0, 100000);
  Frames();
  Drag(200, 300, 10);
  const float released = view->Velocity();
  EXPECT_GT(released, 0.0f);
  snap.answer = false;
  view->BindSnapScrollControl(&snap);
  Frames(60);
  // Sixty frames are one second, after which 0.135 of the release speed is left. The partner
  // declined all this time, so being asked does not disturb the decay.
  EXPECT_NEAR(view->Velocity(), released * 0.135f, released * 0.02f);
  snap.answer = true;
  const double before = view->ContentLocation();
  Frames();
  EXPECT_EQ(view->Velocity(), 0.0f);
  EXPECT_EQ(view->AutoScrollType(), MoveType::ANY);
  EXPECT_EQ(view->ContentLocation(), before);  // the coasting stopped in that frame
  Frames(20);
  EXPECT_EQ(view->ContentLocation(), 400.0);
}

TEST_F(ScrollView, AScrollOutwardsFromAnOverStretchedEdgeOnlyStops) {
  view->ResetContent(0, 3000);
  Frames();
  view->SetContentLocation(-40);  // past the head
  view->ScrollTo(-200, 0.5f);     // further out: refused
  // No frame runs between these calls, so the elastic return has no chance to move the content and
  // -40 shows the refused scroll left it alone.
  EXPECT_EQ(view->AutoScrollType(), MoveType::NONE);
  EXPECT_EQ(view->ContentLocation(), -40.0);
  view->ScrollTo(500, 0.5f);  // inwards: goes ahead
  EXPECT_EQ(view->AutoScrollType(), MoveType::ANY);
}
