// The snapping carousel: item layout, focus, animated moves, the drag
// step and the one-step mode.
#include "platform/ui/canvas.h"
#include "tests/ui/lists/list_fixture.h"
#include "ui/lists/scroll_snap_ctrl.h"

// Builds a carousel by hand and keeps its parts. The tests move it either through GoToItem() and
// the drag handlers or by placing the content directly, and read item positions, scales and the
// indices collected in `ended`.
class Carousel : public ListTest {
 protected:
  // A 640-wide viewport with the focus zone (200 wide) at x 320.
  PomeloScrollSnapCtrl& Make(int items, float itemWidth, float spacing, bool onceStep = false) {
    platform::GameObject& canvasObject = world.CreateObject("Canvas");
    world.AddComponent<platform::RectTransform>(canvasObject);
    world.AddComponent<platform::Canvas>(canvasObject);
    // Stays inactive until the scroll rect, the zone and the settings are in place, so that the
    // components do not wake up half configured; Init() follows the activation.
    platform::GameObject& root = world.CreateInactiveObject("Carousel", &canvasObject);
    auto& viewport = world.AddComponent<platform::RectTransform>(root);
    place(viewport, {0, 0}, {640, 300});
    scroll = &world.AddComponent<platform::ScrollRect>(root);
    scroll->SetVertical(false);
    scroll->SetMovementType(platform::MovementType::Unrestricted);
    platform::GameObject& contentObject = world.CreateObject("Content", &root);
    content = &world.AddComponent<platform::RectTransform>(contentObject);
    // Anchored and pivoted at the left, the content's x is the distance of its left edge from the
    // viewport's. An item at x is therefore on the focus when the content stands at 320 - x, the
    // form the tests below use.
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
    content->SetPivot({0, 0.5f});
    // The width of 100 is a placeholder: Init() sizes the content to its items.
    content->SetSizeDelta({100, 300});
    scroll->SetContent(content);
    for (int i = 0; i < items; ++i) {
      platform::GameObject& o = world.CreateObject("Item" + std::to_string(i), &contentObject);
      auto& rt = world.AddComponent<platform::RectTransform>(o);
      rt.SetAnchorMin({0, 0.5f});
      rt.SetAnchorMax({0, 0.5f});
      rt.SetSizeDelta({itemWidth, 200});
    }
    platform::GameObject& zoneObject = world.CreateObject("Focus", &root);
    zone = &world.AddComponent<platform::RectTransform>(zoneObject);
    zone->SetAnchorMin({0, 0.5f});
    zone->SetAnchorMax({0, 0.5f});
    zone->SetAnchoredPosition({320, 0});
    zone->SetSizeDelta({200, 200});
    zoneObject.GetTransform().localScale = glm::vec3(1.25f);  // focus half width 125
    snap = &world.AddComponent<PomeloScrollSnapCtrl>(root);
    snap->ScrollRect = scroll;
    snap->FocusZonePanel = zone;
    snap->Spacing = spacing;
    snap->ScrollLimitOffset = 50;
    snap->IsOnceStepSnap = onceStep;
    world.SetActive(root, true);
    snap->Init(0);
    // Hooked up after Init(), so `ended` holds nothing from the setup.
    snap->OnEndOfMoveEvent = [this](int index) { ended.push_back(index); };
    return *snap;
  }
  float ItemX(int i) { return content->GetGameObject().FindChild("Item" + std::to_string(i))->GetComponent<platform::RectTransform>()->AnchoredPosition().x; }

  platform::ScrollRect* scroll = nullptr;
  platform::RectTransform* content = nullptr;
  platform::RectTransform* zone = nullptr;
  PomeloScrollSnapCtrl* snap = nullptr;
  std::vector<int> ended;
};

// Item centres are 200 + 20 = 220 apart, starting at half a width. The content is 3 * 200 + 2 * 20
// = 640 wide, without spacing after the last item, and 320 - 100 = 220 puts item 0 on the focus.
// Index 3 is one past the end: Init() logs it and leaves the layout as it was.
TEST_F(Carousel, ItemsSitSideBySideAndTheFirstIsOnTheFocus) {
  Make(3, 200, 20);
  EXPECT_EQ(ItemX(0), 100.0f);
  EXPECT_EQ(ItemX(1), 320.0f);
  EXPECT_EQ(ItemX(2), 540.0f);
  EXPECT_EQ(content->SizeDelta().x, 640.0f);
  EXPECT_EQ(content->AnchoredPosition().x, 220.0f);
  Frames();
  EXPECT_EQ(snap->GetTargetIndex(), 0);
  EXPECT_EQ(content->GetGameObject().FindChild("Item0")->GetTransform().localScale, glm::vec3(1.25f));  // the zone's scale
  snap->Init(3);
  EXPECT_TRUE(log.Contains("[opal] PomeloScrollSnapCtrl::Init  invalid firstIndex !! firstIndex[3]"));
  EXPECT_EQ(ItemX(2), 540.0f);
}

TEST_F(Carousel, AMoveOf750TakesHalfASecond) {
  Make(5, 200, 50);  // items at 100, 350, 600, 850, 1100
  Frames();
  snap->GoToItem(3);
  EXPECT_FALSE(snap->IsStable());
  // The way from 100 to 850 takes 30 frames, so 28 are just short of the end and 31 just past it.
  // The end is reported once, with the index reached.
  Frames(28);
  EXPECT_TRUE(ended.empty());
  Frames(3);
  EXPECT_EQ(ended, (std::vector<int>{3}));
  EXPECT_EQ(content->AnchoredPosition().x, 320.0f - 850.0f);
  EXPECT_TRUE(snap->IsFocusing(3));
  for (const int idx : {3, -1, 5}) snap->GoToItem(idx);  // the target, or out of range: nothing
  // Checked without running a frame: any of the three calls that started a move would make this
  // false at once.
  EXPECT_TRUE(snap->IsStable());
}

TEST_F(Carousel, FocusValuesRunFromTheCentreToTheEdge) {
  Make(3, 200, 20);
  std::vector<float> seen;
  // One callback slot per item; this one hears only item 1.
  snap->OnFoucsValueChanged[1] = [&](float v) { seen.push_back(v); };
  Frames();
  content->SetAnchoredPosition({320 - 320 + 50, 0});  // item 1 at 370: 50 of the 125 to the zone's edge
  Frames();
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 0.4f);
  const auto scale = content->GetGameObject().FindChild("Item1")->GetTransform().localScale;
  // The value 50 / 125 = 0.4 also blends the scale: 1.25 - 0.4 * 0.25 = 1.15. From 125 outwards
  // the item keeps the default scale.
  EXPECT_FLOAT_EQ(scale.x, 1.15f);  // between the zone's 1.25 and the default 1
  content->SetAnchoredPosition({320 - 320 + 125, 0});  // at the edge: the default scale and 1
  Frames();
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(content->GetGameObject().FindChild("Item1")->GetTransform().localScale, glm::vec3(1.0f));
  content->SetAnchoredPosition({0, 0});  // item 1 at 320: the centre
  Frames();
  EXPECT_FLOAT_EQ(seen.back(), 0.0f);
  // The target follows whichever item is on the focus, though GoToItem() was never called.
  EXPECT_EQ(snap->GetTargetIndex(), 1);
}

// A leftward drag goes to the next item, a rightward one to the item before. A drag has used up
// its step until OnEndDrag() is called, however many OnDrag() calls arrive; the 40 frames let the
// move finish in between.
TEST_F(Carousel, OneStepModeStepsOnceForEveryDragFromTheFirst) {
  Make(5, 200, 50, true);
  Frames();
  platform::PointerEventData left;
  left.delta = {-30, 0};
  snap->OnDrag(left);
  snap->OnDrag(left);  // same drag: no second step
  Frames(40);
  snap->OnEndDrag(left);
  EXPECT_EQ(snap->GetTargetIndex(), 1);
  snap->OnDrag(left);
  Frames(40);
  snap->OnEndDrag(left);
  EXPECT_EQ(snap->GetTargetIndex(), 2);
  platform::PointerEventData right;
  right.delta = {30, 0};
  snap->OnDrag(right);
  Frames(40);
  EXPECT_EQ(snap->GetTargetIndex(), 1);
  // In this mode the scroll rect is switched off, so the content moves by steps only and not with
  // the finger.
  EXPECT_FALSE(scroll->IsEnabled());
}

TEST_F(Carousel, ReleaseSnapsToTheNearestItem) {
  Make(5, 200, 50);
  Frames();
  // Item 2 now sits at 380 and item 1 at 130, 60 and 190 from the centre at 320, so the release
  // goes back to item 2.
  content->SetAnchoredPosition({320 - 600 + 60, 0});  // item 2 sits 60 right of the centre
  Frames();
  platform::PointerEventData d;
  snap->OnEndDrag(d);
  Frames(30);
  EXPECT_EQ(content->AnchoredPosition().x, 320.0f - 600.0f);
  EXPECT_EQ(ended, (std::vector<int>{2}));
}
