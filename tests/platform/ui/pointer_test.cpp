// Hit tests and pointer routing: topmost graphic by canvas order, then
// sibling order; clicks, drags and what blocks them.
#include <string>
#include <vector>

#include "platform/ui/rect_mask.h"
#include "tests/platform/ui/ui_fixture.h"

using platform::Button;
using platform::Image;
using platform::RectTransform;
using platform::UiEvents;

namespace {

// One list serves all pads, so the order of events between different objects shows too. It
// outlives a single test.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// It takes both click and drag events, so a test can see which object the routing chose and in
// what order the calls came.
class Pad : public platform::Component,
            public platform::IPointerDownHandler,
            public platform::IPointerUpHandler,
            public platform::IPointerClickHandler,
            public platform::IBeginDragHandler,
            public platform::IDragHandler,
            public platform::IEndDragHandler {
 public:
  void OnPointerDown(const platform::PointerEventData&) override { Say("down"); }
  void OnPointerUp(const platform::PointerEventData&) override { Say("up"); }
  void OnPointerClick(const platform::PointerEventData&) override { Say("click"); }
  // The position is cut to whole pixels, which keeps the expected strings exact.
  void OnBeginDrag(const platform::PointerEventData& d) override { Say("begin@" + std::to_string(int(d.position.x))); }
  void OnDrag(const platform::PointerEventData& d) override { Say("drag@" + std::to_string(int(d.position.x))); }
  void OnEndDrag(const platform::PointerEventData&) override { Say("end"); }

 private:
  // The name is that of the object that handles the event, which may be a parent of the graphic
  // that was hit.
  void Say(const std::string& what) { Heard().push_back(GetGameObject().Name() + "." + what); }
};

}  // namespace

class Pointer : public UiTest {
 protected:
  // The list is static: without this, events from an earlier test in the same process would show
  // up in the next one.
  void SetUp() override { Heard().clear(); }

  // A miss becomes a name as well, so a wrong result fails the comparison instead of dereferencing
  // null.
  std::string HitName(glm::vec2 p) {
    platform::Graphic* g = UiEvents::Raycast(p);
    return g ? g->GetGameObject().Name() : "none";
  }
};

TEST_F(Pointer, TopmostGraphicWinsByCanvasOrderThenSibling) {
  platform::Canvas& low = MakeCanvas("Low", 0);
  platform::Canvas& high = MakeCanvas("High", 10);
  Add<Image>(MakeElement("LowFull", low.GetGameObject()));
  // On a screen 1920 wide First covers x 0..960 and Second 0..480, so x = 100 lies in both, 700 in
  // First only and 1500 in neither.
  RectTransform& first = MakeElement("First", high.GetGameObject(), {0, 0}, {0.5f, 1});
  RectTransform& second = MakeElement("Second", high.GetGameObject(), {0, 0}, {0.25f, 1});
  Add<Image>(first);
  Add<Image>(second);

  EXPECT_EQ(HitName({100, 100}), "Second");  // later sibling above
  EXPECT_EQ(HitName({700, 100}), "First");
  EXPECT_EQ(HitName({1500, 100}), "LowFull");

  // A sorting order change reorders the layers.
  high.SetSortingOrder(-1);
  // At -1 the whole High canvas drops below Low at 0; sibling order counts only within one canvas.
  EXPECT_EQ(HitName({100, 100}), "LowFull");
  high.SetSortingOrder(10);

  // Everything under the point, topmost first.
  std::vector<std::string> all;
  for (platform::Graphic* g : UiEvents::RaycastAll({100, 100})) all.push_back(g->GetGameObject().Name());
  EXPECT_EQ(all, (std::vector<std::string>{"Second", "First", "LowFull"}));
}

// Each step switches off one thing and puts it back before the next, so every fall through to
// Under has a single cause.
TEST_F(Pointer, WhatBlocksAndWhatLetsThrough) {
  platform::Canvas& base = MakeCanvas("Base", 0);
  Add<Image>(MakeElement("Under", base.GetGameObject()));
  platform::Canvas& top = MakeCanvas("Top", 5);
  RectTransform& cover = MakeElement("Cover", top.GetGameObject());
  Image& coverImage = Add<Image>(cover);
  coverImage.SetColor({0, 0, 0, 0});

  EXPECT_EQ(HitName({50, 50}), "Cover");  // transparent still blocks

  coverImage.SetRaycastTarget(false);
  EXPECT_EQ(HitName({50, 50}), "Under");
  coverImage.SetRaycastTarget(true);

  world.SetActive(cover.GetGameObject(), false);
  EXPECT_EQ(HitName({50, 50}), "Under");
  world.SetActive(cover.GetGameObject(), true);

  // The group sits on the cover itself and lets the point through while the image is still active
  // and a raycast target.
  auto& group = Add<platform::CanvasGroup>(cover);
  group.SetBlocksRaycasts(false);
  EXPECT_EQ(HitName({50, 50}), "Under");
  group.SetBlocksRaycasts(true);

  // A canvas without a raycaster takes no pointer input.
  world.SetEnabled(*top.GetGameObject().GetComponent<platform::GraphicRaycaster>(), false);
  EXPECT_EQ(HitName({50, 50}), "Under");
  // This point is off the screen, beyond both canvases, so not even Under is hit.
  EXPECT_EQ(HitName({5000, 50}), "none");
}

TEST_F(Pointer, ClickNeedsUpOverTheSameHandler) {
  platform::Canvas& canvas = MakeCanvas("C", 0);
  RectTransform& left = MakeElement("Left", canvas.GetGameObject(), {0, 0}, {0.5f, 1});
  RectTransform& right = MakeElement("Right", canvas.GetGameObject(), {0.5f, 0}, {1, 1});
  Add<Image>(left);
  Add<Pad>(left);
  Add<Image>(right);
  Add<Pad>(right);

  UiEvents::PointerDown(1, {100, 100});
  // Released 5 px away but still over Left: the click comes after the up.
  UiEvents::PointerUp(1, {105, 100});
  UiEvents::PointerDown(1, {100, 100});
  UiEvents::PointerUp(1, {1500, 100});  // released elsewhere: no click
  // The second up goes to Left, which took the press, and Right hears nothing although the pointer
  // was released over it.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Left.down", "Left.up", "Left.click", "Left.down", "Left.up"}));
  // The press selects the object, and a release elsewhere does not take the selection away.
  EXPECT_EQ(UiEvents::SelectedObject(), &left.GetGameObject());
}

TEST_F(Pointer, DragBeginsAtTheThresholdAndGoesToTheDragHandler) {
  platform::Canvas& canvas = MakeCanvas("C", 0);
  RectTransform& area = MakeElement("Area", canvas.GetGameObject());
  Add<Pad>(area);
  // The knob has a button but no Pad, so whatever is heard below was passed up from the graphic
  // that was hit to its parent.
  RectTransform& knob = MakeElement("Knob", area.GetGameObject(), {0, 0}, {0.5f, 1});
  Add<Image>(knob);
  Button& button = Add<Button>(knob);
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });

  UiEvents::PointerDown(3, {100, 100});
  // Only 9 px from the press, so no drag starts and nothing is heard.
  UiEvents::PointerMove(3, {109, 100});   // below the 10 px threshold
  UiEvents::PointerMove(3, {110, 100});   // at it
  UiEvents::PointerMove(3, {130, 100});
  UiEvents::PointerUp(3, {130, 100});
  // The move that reaches the threshold raises both begin and the first drag, at the same
  // position. On release, up comes before end.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Area.down", "Area.begin@110", "Area.drag@110", "Area.drag@130",
                                               "Area.up", "Area.end"}));
  EXPECT_EQ(clicks, 0);  // the drag went to another object

  // A plain press and release at one point clicks again, so the finished drag leaves nothing
  // behind that blocks the button.
  UiEvents::Click({100, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, ButtonClicksOnlyWhileInteractableButCodeAlwaysClicks) {
  platform::Canvas& canvas = MakeCanvas("C", 0);
  RectTransform& b = MakeElement("B", canvas.GetGameObject());
  Add<Image>(b);
  Button& button = Add<Button>(b);
  int clicks = 0;
  const auto id = button.OnClick().AddListener([&] { ++clicks; });

  UiEvents::Click({10, 10});
  button.SetInteractable(false);
  UiEvents::Click({10, 10});
  // Invoke calls the listeners directly and does not ask whether the button is interactable. The
  // count of 2 is the first click and this call; the click in between adds none.
  button.OnClick().Invoke();
  EXPECT_EQ(clicks, 2);

  button.SetInteractable(true);
  auto& group = Add<platform::CanvasGroup>(b);
  // The button itself is interactable again here, so it is the group that stops the click.
  group.SetInteractable(false);
  UiEvents::Click({10, 10});
  EXPECT_EQ(clicks, 2);

  // The id returned by AddListener picks the listener to remove; after that even a direct Invoke
  // reaches nobody.
  button.OnClick().RemoveListener(id);
  button.OnClick().Invoke();
  EXPECT_EQ(clicks, 2);
}

TEST_F(Pointer, EventSystemFeedsTouchesFromTheInputList) {
  platform::Canvas& canvas = MakeCanvas("C", 0);
  RectTransform& b = MakeElement("B", canvas.GetGameObject());
  Add<Image>(b);
  Button& button = Add<Button>(b);
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });
  world.AddComponent<platform::EventSystem>(world.CreateObject("EventSystem"));

  // The touch list stands for one frame's input, so each phase needs its own Step. The id 7 ties
  // the phases together as one finger.
  platform::Input::SetTouches({{7, platform::TouchPhase::Began, {20, 20}}});
  runtime.Step();
  platform::Input::SetTouches({{7, platform::TouchPhase::Stationary, {20, 20}}});
  runtime.Step();
  platform::Input::SetTouches({{7, platform::TouchPhase::Ended, {22, 20}}});
  runtime.Step();
  // A frame with no touches after the release must not raise a second click.
  platform::Input::SetTouches({});
  runtime.Step();
  EXPECT_EQ(clicks, 1);
}

// A scroll view's content beyond its mask is not drawn, so it cannot be
// hit: the point falls through to what lies beneath.
TEST_F(UiTest, MaskedAwayContentTakesNoHits) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  RectTransform& back = MakeElement("Back", canvas.GetGameObject());
  Add<Image>(back);
  RectTransform& view = MakeElement("View", canvas.GetGameObject(), {0.25f, 0.25f}, {0.75f, 0.75f});
  Add<platform::RectMask>(view);
  // The anchors reach one view width past each side: the view spans 0.25..0.75 of the screen's
  // width, so the content spans -0.25..1.25, and a point at 0.1 is in the content but outside the
  // mask.
  RectTransform& content = MakeElement("Content", view.GetGameObject(), {-1.0f, 0.0f}, {2.0f, 1.0f});
  Add<Image>(content);
  const float w = static_cast<float>(platform::Screen::Width());
  const float h = static_cast<float>(platform::Screen::Height());
  // Stops the test on a miss, as the next line dereferences the result.
  ASSERT_NE(UiEvents::Raycast({w * 0.5f, h * 0.5f}), nullptr);
  EXPECT_EQ(UiEvents::Raycast({w * 0.5f, h * 0.5f})->GetGameObject().Name(), "Content");
  // Inside the content's rectangle but outside the mask.
  EXPECT_EQ(UiEvents::Raycast({w * 0.1f, h * 0.5f})->GetGameObject().Name(), "Back");
  // Without the mask the content is hit there too.
  view.GetGameObject().GetComponent<platform::RectMask>()->SetEnabled(false);
  EXPECT_EQ(UiEvents::Raycast({w * 0.1f, h * 0.5f})->GetGameObject().Name(), "Content");
}
