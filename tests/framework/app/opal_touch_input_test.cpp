// Scripted touch lists through the two-finger recogniser and its component.
#include "framework/app/media/opal_touch_input.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "tests/framework/app/ui_core_fixture.h"

using platform::TouchPhase;

namespace {

// Coordinates are cut to whole numbers, not rounded: a threshold position of 10.63 is written as
// 10 in the expected events.
std::string P(TouchPos p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

}  // namespace

class TouchTest : public UiCoreTest {
 protected:
  void SetUp() override {
    UiCoreTest::SetUp();
    platform::GameObject& o = world.CreateObject("Touch");
    input = &world.AddComponent<OpalTouch2FingerInput>(o);
    Wire(*input);
  }

  // Each callback adds its name and positions to one list, so a test checks the order between
  // different kinds of event as well as their values.
  void Wire(OpalTouch2FingerInput& in) {
    in.SetOnBeginTouch([this](TouchPos p) { events.push_back("begin " + P(p)); });
    in.SetOnTouchMoved([this](TouchPos p) { events.push_back("moved " + P(p)); });
    in.SetOnEndTouch([this](TouchPos p) { events.push_back("end " + P(p)); });
    in.SetOnTapped([this](TouchPos p) { events.push_back("tap " + P(p)); });
    in.SetOnBeginDrag([this](TouchPos p) { events.push_back("beginDrag " + P(p)); });
    in.SetOnDragged([this](TouchPos p) { events.push_back("dragged " + P(p)); });
    in.SetOnEndDrag([this](TouchPos p) { events.push_back("endDrag " + P(p)); });
    in.SetOnCancelTouch([this] { events.push_back("cancel"); });
    in.SetOnBeginTwoFingers([this](TouchPos a, TouchPos b) { events.push_back("begin2 " + P(a) + " " + P(b)); });
    in.SetOnTwoFingersMoved([this](TouchPos a, TouchPos b) { events.push_back("moved2 " + P(a) + " " + P(b)); });
    in.SetOnEndTwoFingers([this] { events.push_back("end2"); });
  }

  // One frame per entry.
  void Play(const std::vector<std::vector<platform::Touch>>& frames) {
    // An empty entry is a frame with no finger on the screen. Sequences end with one so that the
    // recogniser sees the touch gone.
    for (const auto& touches : frames) {
      platform::Input::SetTouches(touches);
      runtime.Step();
    }
  }

  OpalTouch2FingerInput* input = nullptr;
  std::vector<std::string> events;
};

TEST_F(TouchTest, DragThresholdComesFromDensityInMillimetres) {
  struct Case {
    float dpi, sensitivity, pixels;
  };
  // The threshold is sensitivity * dpi / 25.4, so 440 dpi at 2 mm gives 34.65 pixels. A density of
  // zero or less falls back to 270, which gives 10.63 pixels at 1 mm.
  for (const Case c : {Case{0, 1, 270 / 25.4f}, Case{440, 2, 34.6457f}, Case{-5, 1, 270 / 25.4f}}) {
    platform::Screen::SetDpi(c.dpi);
    // Inactive until the sensitivity is written, because the threshold is worked out when the
    // component wakes. The field is taken by its index, so the order in VisitFields() matters.
    platform::GameObject& o = world.CreateInactiveObject("T");
    auto& t = world.AddComponent<OpalTouch2FingerInput>(o);
    platform::FieldCollector fields;
    t.VisitFields(fields);
    *static_cast<float*>(fields.fields[0].field.ptr) = c.sensitivity;  // m_dragSensitivity
    world.SetActive(o, true);
    const auto& rec = static_cast<CTouch2FingersInput&>(t.Recogniser());
    // The recogniser keeps the threshold squared, hence the root before comparing with pixels.
    EXPECT_NEAR(std::sqrt(rec.SqrDragPixels()), c.pixels, 1e-3f) << c.dpi;
  }
}

TEST_F(TouchTest, OneFingerTapAndDrag) {
  const float t = 270 / 25.4f;  // the threshold at an unknown density
  // The first touch moves 5 pixels, less than 10.63, so it ends as a tap, reported before its end.
  // The second reaches the threshold exactly, which already starts a drag; that frame gives
  // beginDrag without dragged. A stationary frame gives nothing, and a touch that dragged gives
  // endDrag and no tap.
  Play({{{1, TouchPhase::Began, {100, 100}}},
        {{1, TouchPhase::Moved, {105, 100}}},
        {{1, TouchPhase::Ended, {105, 100}}},
        {},
        {{2, TouchPhase::Began, {0, 0}}},
        {{2, TouchPhase::Moved, {t, 0}}},  // exactly the threshold
        {{2, TouchPhase::Stationary, {t, 0}}},
        {{2, TouchPhase::Moved, {40, 0}}},
        {{2, TouchPhase::Ended, {40, 0}}},
        {}});
  EXPECT_EQ(events, (std::vector<std::string>{"begin 100,100", "moved 105,100", "tap 105,100", "end 105,100",
                                              "begin 0,0", "moved 10,0", "beginDrag 10,0", "moved 40,0",
                                              "dragged 40,0", "endDrag 40,0", "end 40,0"}));
}

TEST_F(TouchTest, TwoFingersInOneFrameGiveNoOneFingerEvents) {
  // Two fingers that land together give begin2 with no begin before it, and two resting fingers
  // give no event. After one lifts, the moves of the other to 40 and 30 are not reported as a new
  // touch.
  Play({{{1, TouchPhase::Began, {10, 10}}, {2, TouchPhase::Began, {50, 50}}},
        {{1, TouchPhase::Moved, {12, 10}}, {2, TouchPhase::Moved, {48, 50}}},
        {{1, TouchPhase::Stationary, {12, 10}}, {2, TouchPhase::Stationary, {48, 50}}},
        {{2, TouchPhase::Moved, {40, 50}}},  // finger 1 lifted
        {{2, TouchPhase::Moved, {30, 50}}},
        {{2, TouchPhase::Ended, {30, 50}}},
        {}});
  EXPECT_EQ(events, (std::vector<std::string>{"begin2 10,10 50,50", "moved2 12,10 48,50", "end2", "cancel"}));
}

TEST_F(TouchTest, SecondFingerLaterEndsTheTouchSilentlyAndTheRestStaysQuiet) {
  // Here a one-finger touch was already open. The second finger replaces it without an end, a tap
  // or a cancel, and when that finger lifts the first one stays unreported until it is gone.
  Play({{{1, TouchPhase::Began, {10, 10}}},
        {{1, TouchPhase::Stationary, {10, 10}}, {2, TouchPhase::Began, {50, 50}}},
        {{1, TouchPhase::Moved, {11, 10}}, {2, TouchPhase::Stationary, {50, 50}}},
        {{1, TouchPhase::Moved, {12, 10}}},
        {{1, TouchPhase::Ended, {12, 10}}},
        {}});
  EXPECT_EQ(events, (std::vector<std::string>{"begin 10,10", "begin2 10,10 50,50", "moved2 11,10 50,50", "end2"}));
}

TEST_F(TouchTest, ThreeFingersAndHoldingEndTheGesture) {
  // No finger here is in the Began phase: a two-finger gesture starts from the number of touches.
  const std::vector<platform::Touch> two = {{1, TouchPhase::Moved, {1, 1}}, {2, TouchPhase::Moved, {9, 9}}};
  std::vector<platform::Touch> three = two;
  three.push_back({3, TouchPhase::Began, {5, 5}});
  // The two pairs give begin2 and moved2, the first frame of three gives end2, the second gives
  // nothing, and going back to two starts a new gesture.
  Play({two, two, three, three, two});
  EXPECT_EQ(events, (std::vector<std::string>{"begin2 1,1 9,9", "moved2 1,1 9,9", "end2", "begin2 1,1 9,9"}));

  events.clear();
  // The gesture from the last frame is still open, so holding ends it. No new one starts during
  // the two held frames, although both fingers stay down; it begins on the first frame after the
  // hold.
  input->Recogniser().HoldTwoFingers(true);
  Play({two, two});
  input->Recogniser().HoldTwoFingers(false);
  Play({two});
  EXPECT_EQ(events, (std::vector<std::string>{"end2", "begin2 1,1 9,9"}));
}

TEST_F(TouchTest, LockIsCountedHidesTheOwnerAndResets) {
  BootFramework();
  platform::GameObject& canvas = Screen().RootCanvas()->GetGameObject();
  platform::GameObject& owner = world.CreateObject("Owner", &canvas);
  auto& ownerRect = world.AddComponent<platform::RectTransform>(owner);
  world.AddComponent<platform::Image>(owner);

  // Kept inactive until the owner field is set, so the component wakes with its owner known. As
  // above, the field is taken by index.
  platform::GameObject& o = world.CreateInactiveObject("OwnedTouch");
  auto& owned = world.AddComponent<OpalTouch2FingerInput>(o);
  platform::FieldCollector fields;
  owned.VisitFields(fields);
  *static_cast<platform::Ref<platform::RectTransform>*>(fields.fields[1].field.ptr) = &ownerRect;  // m_ownerUI
  world.SetActive(o, true);
  Wire(owned);
  // The fixture's own component writes to the same event list; it is turned off so that the events
  // come from the owned one alone.
  world.SetEnabled(*input, false);

  // Not selected: nothing is recognised.
  Play({{{1, TouchPhase::Began, {10, 10}}}, {}});
  EXPECT_TRUE(events.empty());
  // A component with an owner listens while that owner is the selected object. The same touch that
  // was ignored above is now reported.
  platform::UiEvents::SetSelectedObject(&owner);
  Play({{{1, TouchPhase::Began, {10, 10}}}});
  EXPECT_EQ(events, (std::vector<std::string>{"begin 10,10"}));

  owned.Lock();
  owned.Lock();
  // Two locks and one unlock leave a count of one, so the component is still locked and its owner
  // still hidden.
  owned.Unlock();
  EXPECT_TRUE(owned.IsLocked());
  EXPECT_FALSE(owner.ActiveSelf());
  // The finger lifts during the lock, so neither tap nor end is added. After the last unlock the
  // list still holds only the first begin.
  Play({{{1, TouchPhase::Ended, {10, 10}}}, {}});
  owned.Unlock();
  EXPECT_TRUE(owner.ActiveSelf());
  EXPECT_EQ(events.size(), 1u);  // the touch in progress ended silently
}
