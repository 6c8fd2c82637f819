// The double-ended stack list: records anchored at the boundary between
// -1 and 0, the view kept in place when items go in front, its auto-scroll
// and its errors.
#include "platform/object/component_registry.h"
#include "tests/ui/lists/list_fixture.h"
#include "ui/lists/double_stack_scroll_control.h"

namespace {

using MoveType = AutoScroll_t::MoveType;

// Checks a list that grows at both ends, where tail items count up from 0 and head items count
// down from -1. The int data is the row height, and with the spacing of 10 a row of 40 takes a
// span of 50. Tests push or modify items, call UpdateContent to bring records and view up to date,
// and then compare spans with the scroll location.
class Row : public ExtensionPieceCtrl<int> {
 public:
  float Height() const override { return static_cast<float>(m_height); }

 protected:
  void onSetData(const int& data) override { m_height = data; }
  float onSimulateHeight(const int& data) override { return static_cast<float>(data); }
  void onRelease() override {}

 private:
  int m_height = 0;
};

// Gives the template a concrete type to register on an object; its name appears in the expected
// log lines.
class TestDoubleList : public SimpleVerticalDoubleStackScrollControl<int> {};

}  // namespace

class DoubleList : public ListTest {
 protected:
  void Make(float viewportHeight) {
    platform::ComponentRegistry::Register<Row>();
    view = &MakeView(viewportHeight);
    auto& row = MakeTemplate<Row>();
    platform::GameObject& o = ListObject("Feed");
    list = &world.AddComponent<TestDoubleList>(o);
    list->SetScrollView(view);
    list->SetItemSpacing(10);
    list->SetPiecePrefab(&row);
    world.SetActive(o, true);
  }
  std::pair<float, float> Span(int i) { return {list->Record(i).m_minPosition, list->Record(i).m_maxPosition}; }
  using P = std::pair<float, float>;
  OpalVerticalScrollView* view = nullptr;
  TestDoubleList* list = nullptr;
};

TEST_F(DoubleList, TailPushesThenAHeadPushKeepTheViewInPlace) {
  Make(100.0f);
  for (int h : {40, 60, 80}) list->PushTail(h);
  list->UpdateContent();
  EXPECT_EQ(Span(0), P(0, 50));
  EXPECT_EQ(Span(1), P(50, 120));
  EXPECT_EQ(Span(2), P(120, 210));
  EXPECT_EQ(list->HeadPosition(), 0.0f);
  // The spans end at 210, but the spacing after the last row is not part of the content: 210 - 10
  // = 200.
  EXPECT_EQ(view->ContentLength(), 200.0f);
  view->MoveTo(60);
  Frames();
  ASSERT_NE(list->PieceAt(1), nullptr);
  // Kept from before the head push, to compare with the same row's place afterwards.
  const float y1 = lists_detail::LocalOf(list->PieceAt(1)->GetGameObject()).y;
  list->PushHead(30);
  list->UpdateContent();
  EXPECT_EQ(Span(-1), P(-40, 0));
  EXPECT_EQ(list->HeadPosition(), -40.0f);
  EXPECT_EQ(list->DeltaHead(), -40.0f);
  EXPECT_EQ(view->ContentLength(), 240.0f);
  EXPECT_EQ(view->ContentLocation(), 100.0);  // grew by 40: the items on screen stay
  ASSERT_NE(list->PieceAt(1), nullptr);
  // Item 1 started at 50 with the view at 60; measured from the new head it starts at 90 with the
  // view at 100. The difference of 10 is unchanged.
  EXPECT_EQ(lists_detail::LocalOf(list->PieceAt(1)->GetGameObject()).y, y1);
}

TEST_F(DoubleList, ATallerHeadItemGrowsUpward) {
  Make(100.0f);
  for (int h : {40, 60, 80}) list->PushTail(h);
  list->PushHead(30);
  list->PushHead(20);
  list->UpdateContent();
  EXPECT_EQ(Span(-2), P(-70, -40));
  const double before = view->ContentLocation();
  // The row grows by 20 away from the boundary, so the head moves from -70 to -90 and the location
  // must rise by 20 to hold the picture still.
  list->ModifyAt(-1, 50);
  list->UpdateContent();
  EXPECT_EQ(Span(-1), P(-60, 0));  // still ends at 0
  EXPECT_EQ(Span(-2), P(-90, -60));
  EXPECT_EQ(Span(0), P(0, 50));
  EXPECT_EQ(view->ContentLocation(), before + 20);
}

TEST_F(DoubleList, AutoScrollFollowsTheEndItRestsAt) {
  Make(100.0f);
  for (int i = 0; i < 10; ++i) list->PushTail(40);
  list->UpdateContent();
  Frames();
  // The view rests at location 0, the head end, so this push is one to follow.
  list->PushHead(40);
  list->UpdateContentAndAutoScroll();  // at the head: scrolls up to reveal it
  EXPECT_TRUE(view->IsScrolling());
  EXPECT_FALSE(view->IsScrollingToTail());
  Frames(40);
  EXPECT_EQ(view->ContentLocation(), 0.0);
  list->MoveToTail();
  Frames();
  list->PushTail(40);
  list->UpdateContentAndAutoScroll();
  EXPECT_TRUE(view->IsScrollingToTail());
}

TEST_F(DoubleList, ErrorsAndTheSnapOutsideEveryItem) {
  Make(100.0f);
  list->PushTail(40);
  list->UpdateContent();
  // The item at index 0 belongs to the tail side, so the head side counts as empty although the
  // list holds one item.
  EXPECT_THROW(list->PopHead(), OpalInvalidProgramError);
  EXPECT_TRUE(log.Contains("[Opal] Feed.TestDoubleList.PopHead(): Empty."));
  EXPECT_THROW(list->MoveTo(-1), OpalOutOfRangeError);
  EXPECT_TRUE(log.Contains(".MoveTo(-1): Invalid index."));
  EXPECT_THROW(list->ModifyAt(1, 5), OpalOutOfRangeError);
  list->PopTail();
  EXPECT_THROW(list->PopTail(), OpalInvalidProgramError);
  for (int i = 0; i < 10; ++i) list->PushHead(40);
  list->UpdateContent();
  view->SetContentLocation(-30);  // pulled beyond the first item
  Frames();
  // Snapping reports true here, yet it starts no scroll and leaves the location at -30.
  EXPECT_TRUE(list->Snapping(0));
  EXPECT_EQ(view->AutoScrollType(), MoveType::NONE);
  EXPECT_EQ(view->ContentLocation(), -30.0);
}
