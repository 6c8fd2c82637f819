// The scroll view's vertical bar: handle size and value follow the content,
// the player's bar moves the content, the visibility modes, the viewport
// giving the bar room, and input locking.
#include <vector>

#include "platform/ui/scrollbar.h"
#include "tests/ui/lists/list_fixture.h"

using platform::Scrollbar;
using MoveType = AutoScroll_t::MoveType;

class ScrollViewBar : public ListTest {
 protected:
  // A 20-wide bar at the right edge of the view (screen x 480..500 for the
  // fixture's view), a direct child of the view like its viewport.
  Scrollbar& AddBar(OpalVerticalScrollView& v, ScrollbarVisibility mode) {
    platform::GameObject& barObject = world.CreateObject("Scrollbar", &v.GetGameObject());
    auto& rt = world.AddComponent<platform::RectTransform>(barObject);
    rt.SetAnchorMin({1, 0.5f});
    rt.SetAnchorMax({1, 0.5f});
    rt.SetPivot({1, 0.5f});
    rt.SetSizeDelta({20, 40});
    world.AddComponent<platform::Image>(barObject);
    auto& bar = world.AddComponent<Scrollbar>(barObject);
    platform::GameObject& handleObject = world.CreateObject("Handle", &barObject);
    auto& handle = world.AddComponent<platform::RectTransform>(handleObject);
    world.AddComponent<platform::Image>(handleObject);
    bar.SetHandleRect(&handle);
    v.SetScrollbarVisibility(mode);
    v.SetScrollbar(&bar);
    return bar;
  }
  float ViewportWidth(const OpalVerticalScrollView& v) const { return v.ViewportRect()->CanvasRect().size.x; }
};

TEST_F(ScrollViewBar, HandleShrinksWhileOverStretched) {
  OpalVerticalScrollView& view = MakeView();
  Scrollbar& bar = AddBar(view, ScrollbarVisibility::AutoHideAndExpandViewport);
  view.ResetContent(0, 2190);
  Frames();
  EXPECT_FLOAT_EQ(bar.Size(), 500.0f / 2190.0f);
  struct Case {
    double location;
    float size;
  };
  const Case cases[] = {{-100, 400.0f / 2190.0f}, {1690 + 100, 400.0f / 2190.0f}, {845, 500.0f / 2190.0f}};
  for (const Case& c : cases) {
    view.SetContentLocation(c.location);
    Frames();
    EXPECT_FLOAT_EQ(bar.Size(), c.size) << c.location;
  }
}

TEST_F(ScrollViewBar, ValueFollowsTheLocationWithoutEcho) {
  OpalVerticalScrollView& view = MakeView();
  Scrollbar& bar = AddBar(view, ScrollbarVisibility::AutoHideAndExpandViewport);
  int barChanges = 0;
  bar.OnValueChanged().AddListener([&](float) { ++barChanges; });
  view.ResetContent(0, 2190);
  Frames();
  EXPECT_EQ(bar.Value(), 1.0f);
  struct Case {
    double location;
    float value;
  };
  const Case cases[] = {{845, 0.5f}, {1690, 0.0f}, {169, 0.9f}, {0, 1.0f}};
  for (const Case& c : cases) {
    view.MoveTo(c.location);
    Frames();
    EXPECT_NEAR(bar.Value(), c.value, 1e-6) << c.location;
  }
  EXPECT_EQ(barChanges, 5);  // the first layout's head, then the four moves
  Frames(3);                 // nothing moved: nothing written
  EXPECT_EQ(barChanges, 5);

  // Very long content: the bar's float value read back as a location would
  // land far from the exact one and stop the running scroll.
  view.ResetContent(0, 11000500);
  view.MoveTo(1234567.3);
  Frames();
  EXPECT_EQ(view.ContentLocation(), 1234567.3);
  view.ScrollTo(5000000.3, 1.0f);
  Frames(3);
  EXPECT_EQ(view.AutoScrollType(), MoveType::ANY);
}

TEST_F(ScrollViewBar, ThePlayersBarMovesTheContent) {
  OpalVerticalScrollView& view = MakeView();
  AddBar(view, ScrollbarVisibility::AutoHideAndExpandViewport);
  view.ResetContent(0, 2190);
  Frames();
  // The bar spans the view's height (screen 100..600); a press at its middle
  // puts the handle's middle there: value 0.5.
  platform::UiEvents::PointerDown(1, {490, 350});
  EXPECT_NEAR(view.ContentLocation(), 845.0, 0.01);
  // Held at its middle, dragged to the top: the head.
  platform::UiEvents::PointerMove(1, {490, 400});
  platform::UiEvents::PointerMove(1, {490, 700});
  EXPECT_EQ(view.ContentLocation(), 0.0);
  platform::UiEvents::PointerMove(1, {490, 0});
  EXPECT_NEAR(view.ContentLocation(), 1690.0, 0.01);
  platform::UiEvents::PointerUp(1, {490, 0});
  Frames();
  EXPECT_NEAR(view.ContentLocation(), 1690.0, 0.01);
  EXPECT_TRUE(view.OnTail());
}

TEST_F(ScrollViewBar, VisibilityModes) {
  struct Case {
    ScrollbarVisibility mode;
    float content;
    bool shown;
  };
  const Case cases[] = {
      {ScrollbarVisibility::Permanent, 300, true},
      {ScrollbarVisibility::Permanent, 2190, true},
      {ScrollbarVisibility::AutoHide, 300, false},
      {ScrollbarVisibility::AutoHide, 2190, true},
      {ScrollbarVisibility::AutoHideAndExpandViewport, 300, false},
      {ScrollbarVisibility::AutoHideAndExpandViewport, 2190, true},
  };
  for (const Case& c : cases) {
    OpalVerticalScrollView& view = MakeView();
    Scrollbar& bar = AddBar(view, c.mode);
    bar.GetGameObject().SetActive(!c.shown);  // each case starts the other way
    view.ResetContent(0, c.content);
    Frames();
    EXPECT_EQ(bar.GetGameObject().ActiveSelf(), c.shown) << static_cast<int>(c.mode) << " " << c.content;
  }
}

TEST_F(ScrollViewBar, TheViewportGivesTheBarRoomOnlyWhileItShows) {
  struct Case {
    ScrollbarVisibility mode;
    float content;
    float width;  // 400 less the bar's 20 and the -3 spacing
  };
  const Case cases[] = {
      {ScrollbarVisibility::AutoHideAndExpandViewport, 2190, 383},
      {ScrollbarVisibility::AutoHideAndExpandViewport, 300, 400},
      {ScrollbarVisibility::AutoHide, 2190, 400},
      {ScrollbarVisibility::Permanent, 2190, 400},
  };
  for (const Case& c : cases) {
    OpalVerticalScrollView& view = MakeView();
    AddBar(view, c.mode);
    view.ResetContent(0, c.content);
    Frames();
    EXPECT_EQ(view.SliderExpand(), c.mode == ScrollbarVisibility::AutoHideAndExpandViewport);
    EXPECT_FLOAT_EQ(ViewportWidth(view), c.width) << static_cast<int>(c.mode) << " " << c.content;
  }

  // The room comes and goes with the content's length.
  OpalVerticalScrollView& view = MakeView();
  Scrollbar& bar = AddBar(view, ScrollbarVisibility::AutoHideAndExpandViewport);
  view.ResetContent(0, 300);
  Frames();
  EXPECT_FLOAT_EQ(ViewportWidth(view), 400);
  view.ChangeContentLength(2190);
  Frames();
  EXPECT_FLOAT_EQ(ViewportWidth(view), 383);
  EXPECT_TRUE(bar.GetGameObject().ActiveSelf());
  EXPECT_EQ(view.ViewportLength(), 500.0f);
  view.ClampContentLength(100);
  Frames();
  EXPECT_FLOAT_EQ(ViewportWidth(view), 400);
  EXPECT_FALSE(bar.GetGameObject().ActiveSelf());
}

TEST_F(ScrollViewBar, NoNarrowingWhenTheBarIsNotBesideTheViewport) {
  OpalVerticalScrollView& view = MakeView();
  Scrollbar& bar = AddBar(view, ScrollbarVisibility::AutoHideAndExpandViewport);
  world.SetParent(bar.GetGameObject(), &view.ViewportRect()->GetGameObject(), false);
  view.SetScrollbar(&bar);
  view.ResetContent(0, 2190);
  Frames();
  EXPECT_FALSE(view.SliderExpand());
  EXPECT_FLOAT_EQ(ViewportWidth(view), 400);
}

TEST_F(ScrollViewBar, LockingTakesTheBarAwayAndGivesItsOwnSettingBack) {
  struct Case {
    bool own;
  };
  const Case cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    OpalVerticalScrollView& view = MakeView();
    Scrollbar& bar = AddBar(view, ScrollbarVisibility::Permanent);
    bar.SetInteractable(c.own);
    view.SetScrollbar(&bar);  // the same bar again: remembers its own setting now
    view.LockInput();
    EXPECT_FALSE(bar.Interactable()) << c.own;
    view.UnlockInput();
    EXPECT_EQ(bar.Interactable(), c.own);
    view.LockInput();
    world.SetEnabled(view, false);
    EXPECT_EQ(bar.Interactable(), c.own);
  }
  // A locked view's bar ignores the player.
  OpalVerticalScrollView& view = MakeView();
  AddBar(view, ScrollbarVisibility::Permanent);
  view.ResetContent(0, 2190);
  Frames();
  view.LockInput();
  platform::UiEvents::PointerDown(1, {490, 350});
  platform::UiEvents::PointerUp(1, {490, 350});
  EXPECT_EQ(view.ContentLocation(), 0.0);
}
