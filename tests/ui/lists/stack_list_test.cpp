// The stack list of variable heights: records, validation, the visible
// range, moves, snapping, auto-scroll, its pieces and its errors.
#include "platform/object/component_registry.h"
#include "tests/ui/lists/list_fixture.h"
#include "ui/lists/simple_stack_scroll_control.h"

namespace {

// The data is the row's height.
class HeightRow : public ExtensionPieceCtrl<int> {
 public:
  float Height() const override { return static_cast<float>(m_height); }

 protected:
  void onSetData(const int& data) override {
    m_height = data;
    // Binding and release are noted in order with the item index, which lets a test prove that an
    // update touched no piece at all.
    Heard().push_back("set " + std::to_string(ItemIndex()));
  }
  // Returns the height without storing it, so m_height tells a piece that was bound from one that
  // only measured.
  float onSimulateHeight(const int& data) override { return static_cast<float>(data); }
  void onRelease() override { Heard().push_back("release " + std::to_string(ItemIndex())); }

 public:
  int m_height = 0;
};

class TestStackList : public SimpleVerticalStackScrollControl<int> {};

}  // namespace

class StackList : public ListTest {
 protected:
  // The list is set up before it is activated, because activation already makes the pieces from
  // the template: the pool test finds them without any Reset(). The spacing belongs to each
  // record, so a row of 40 takes 50.
  TestStackList& Make(float viewportHeight = 500.0f, float spacing = 10.0f) {
    platform::ComponentRegistry::Register<HeightRow>();
    view = &MakeView(viewportHeight);
    auto& row = MakeTemplate<HeightRow>();
    platform::GameObject& o = ListObject();
    list = &world.AddComponent<TestStackList>(o);
    list->SetScrollView(view);
    list->SetItemSpacing(spacing);
    list->SetPiecePrefab(&row);
    world.SetActive(o, true);
    return *list;
  }
  std::vector<std::pair<float, float>> Records() {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < list->ItemCount(); ++i) out.emplace_back(list->Record(i).m_minPosition, list->Record(i).m_maxPosition);
    return out;
  }
  // Local y of a shown item, 0 at the top of the view and negative below it. 9999 stands for an
  // item with no piece, a value no shown item reaches here.
  float Y(int index) {
    auto* p = list->PieceAt(index);
    return p != nullptr ? lists_detail::LocalOf(p->GetGameObject()).y : 9999.0f;
  }
  using Spans = std::vector<std::pair<float, float>>;

  OpalVerticalScrollView* view = nullptr;
  TestStackList* list = nullptr;
};

// Reset() and Push() measure lengths only; positions are summed at the next refresh or update.
// Until then a pushed item's start is a provisional one, the old total of 210 for both. Afterwards
// they run 210 to 250 and 250 to 280, and the view gets 280 - 10 = 270.
TEST_F(StackList, RecordsAreSummedAtTheNextRefresh) {
  Make(100.0f);
  list->Reset({40, 60, 80});
  EXPECT_EQ(Records(), (Spans{{0, 50}, {0, 70}, {0, 90}}));  // all start at 0 until then
  list->RefreshContent();
  EXPECT_EQ(Records(), (Spans{{0, 50}, {50, 120}, {120, 210}}));
  EXPECT_EQ(list->TotalLength(), 210.0f);
  EXPECT_EQ(list->DeltaLength(), 210.0f);
  EXPECT_EQ(view->ContentLength(), 200.0f);  // the last spacing left out
  list->Push(30);
  list->Push(20);
  EXPECT_EQ(list->Record(3).m_minPosition, 210.0f);  // both at the old total
  EXPECT_EQ(list->Record(4).m_minPosition, 210.0f);
  list->UpdateContent();
  EXPECT_EQ(Records(), (Spans{{0, 50}, {50, 120}, {120, 210}, {210, 250}, {250, 280}}));
  EXPECT_EQ(view->ContentLength(), 270.0f);
}

TEST_F(StackList, VisiblePiecesFollowTheView) {
  Make();
  std::vector<int> heights;
  // Records of 50, 70, 90, 110 and 130 repeat, 450 for every five and 9000 in all.
  for (int i = 0; i < 100; ++i) heights.push_back(40 + (i % 5) * 20);  // 40..120
  list->Reset(heights);
  list->RefreshContent();
  EXPECT_EQ(list->HeadIndex(), 0);
  EXPECT_EQ(Y(0), 0.0f);
  EXPECT_EQ(Y(1), -50.0f);
  for (const double location : {1234.0, 4000.0, 60.0, 0.0}) {
    view->MoveTo(location);
    Frames();
    const int head = list->HeadIndex();
    const int tail = list->TailIndex();
    // The head holds the view's top edge and the tail its bottom edge. An item that ends exactly
    // at the top is not shown, nor is one that starts exactly at the bottom, and every item
    // between the two has a piece.
    EXPECT_LE(list->Record(head).m_minPosition, location);
    EXPECT_GT(list->Record(head).m_maxPosition, location);
    EXPECT_LT(list->Record(tail).m_minPosition, location + 500);
    EXPECT_GE(list->Record(tail).m_maxPosition, location + 500);
    EXPECT_EQ(list->ShownCount(), static_cast<std::size_t>(tail - head + 1));
    EXPECT_EQ(Y(head), static_cast<float>(location - list->Record(head).m_minPosition));
  }
  list->MoveTo(99);  // near the end: the tail view location, not the item's top
  // 9000 - 10 - 500 = 8490, while item 99 starts at 8870: going there would leave empty space
  // below the last row.
  EXPECT_EQ(view->ContentLocation(), list->TotalLength() - 10.0f - 500.0f);
  list->MoveTo(10);
  EXPECT_EQ(view->ContentLocation(), list->Record(10).m_minPosition);
  // No frame is run here: the list's own MoveTo() lays its pieces out before it returns, whereas a
  // move made on the view is picked up in the next frame.
  EXPECT_EQ(Y(10), 0.0f);
}

// Two records make 120, or 110 without the last spacing, which is less than the 500 of the
// viewport. Moves and scrolls alike then end at 0.
TEST_F(StackList, ShortContentMovesToTheHead) {
  Make();
  list->Reset({40, 60});
  list->RefreshContent();
  list->MoveToTail();
  EXPECT_EQ(view->ContentLocation(), 0.0);
  list->ScrollTo(1);
  EXPECT_EQ(view->ContentLocation(), 0.0);
}

TEST_F(StackList, PopOfTheLastItemHidesEverything) {
  Make(100.0f);
  list->Reset({40, 60});
  list->RefreshContent();
  list->Pop();
  list->Pop();
  list->UpdateContent();
  EXPECT_EQ(list->ShownCount(), 0u);
  EXPECT_EQ(list->TotalLength(), 0.0f);
  // Both pops count in the one update: 0 - 120. The view is not told of a length of zero and stays
  // at 120 - 10 = 110.
  EXPECT_EQ(list->DeltaLength(), -120.0f);
  EXPECT_EQ(view->ContentLength(), 110.0f);  // the view keeps what it had
  // The releases of the first update are dropped from the record, so what follows shows that a
  // second update on the empty list does nothing.
  Heard().clear();
  list->UpdateContent();
  EXPECT_TRUE(Heard().empty());
}

TEST_F(StackList, UnchangedUpdateDoesNothing) {
  Make();
  list->Reset({40, 60, 80});
  list->UpdateContent();
  Heard().clear();
  list->UpdateContent();
  EXPECT_TRUE(Heard().empty());
}

// With 100 of viewport, items 0 and 1 have pieces and item 4 has none. A visible item is rebound
// and its own piece gives the new height; an item out of view gets its height from the measuring
// piece, without being bound to it.
TEST_F(StackList, ModifyMeasuresWithTheRightPiece) {
  Make(100.0f);
  list->Reset({40, 60, 80, 90, 90});
  list->RefreshContent();
  ASSERT_TRUE(list->PieceAt(0) != nullptr);
  auto* sim = static_cast<HeightRow*>(list->SimulatePiece());
  list->ModifyAt(0, 70);  // visible: its own piece is rebound
  EXPECT_EQ(static_cast<HeightRow*>(list->PieceAt(0))->m_height, 70);
  EXPECT_EQ(sim->m_height, 0);
  list->ModifyAt(4, 30);  // off screen: measured
  list->UpdateContent();
  EXPECT_EQ(list->Record(0).m_maxPosition, 80.0f);
  EXPECT_EQ(list->Record(4).m_length, 40.0f);
  // Each new height plus the spacing of 10, 380 in all: both changes are summed in the same
  // update.
  EXPECT_EQ(list->TotalLength(), 80 + 70 + 90 + 100 + 40);
}

TEST_F(StackList, ErrorsAreLoggedThenThrownAndChangeNothing) {
  Make();
  list->Reset({40, 60});
  struct Case {
    std::function<void()> call;
    const char* line;
  };
  const Case cases[] = {
      {[&] { list->MoveTo(-1); }, ".MoveTo(-1): Invalid index."},
      {[&] { list->MoveTo(2); }, ".MoveTo(2): Invalid index."},
      {[&] { list->ScrollTo(5); }, ".ScrollTo(5): Invalid index."},
      {[&] { list->ModifyAt(2, 10); }, ".ModifyAt(2): Invalid index."},
  };
  // Every fragment names its own call and index, so a line left by an earlier case cannot satisfy
  // a later one.
  for (const Case& c : cases) {
    EXPECT_THROW(c.call(), OpalOutOfRangeError) << c.line;
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
  }
  list->Clear();
  EXPECT_THROW(list->Pop(), OpalInvalidProgramError);
  EXPECT_TRUE(log.Contains("[Opal] List.TestStackList.Pop(): Empty."));

  // This list never wakes up, so it has no pieces to measure with. Reset() throws before it stores
  // the data, and the list stays empty.
  platform::GameObject& o = world.CreateInactiveObject("Never");
  auto& never = world.AddComponent<TestStackList>(o);
  EXPECT_THROW(never.Reset({1, 2}), OpalInvalidProgramError);
  EXPECT_TRUE(log.Contains(": Must have been active previously."));
  EXPECT_TRUE(never.IsEmpty());
}

TEST_F(StackList, SnapsToTheNearerEdgeOfTheTopItem) {
  Make();
  std::vector<int> heights(50, 90);  // records of 100
  list->Reset(heights);
  list->RefreshContent();
  view->MoveTo(270);  // 30 % of item 2 still below the top edge
  // The view's speed decides first: at 60 the list declines and lets it coast, at 40 it takes over
  // and starts a scroll. At 270 item 2 has 30 of its 100 left, so the edge at 300 is nearer; at
  // 230 it is the one at 200.
  EXPECT_FALSE(list->Snapping(60));
  EXPECT_TRUE(list->Snapping(40));
  Frames(40);
  EXPECT_EQ(view->ContentLocation(), 300.0);
  view->MoveTo(230);
  Frames();  // the visible range follows the view
  EXPECT_TRUE(list->Snapping(0));
  Frames(40);
  EXPECT_EQ(view->ContentLocation(), 200.0);
}

// What counts is where the view stood before the push. At the old tail, 2000 - 10 - 500 = 1490, it
// follows to the new one at 1590; at 300 the reader is left where they are.
TEST_F(StackList, AutoScrollFollowsTheTailOnlyFromTheTail) {
  Make();
  std::vector<int> heights(20, 90);
  list->Reset(heights);
  list->MoveToTail();
  Frames();
  EXPECT_TRUE(view->OnTail());
  list->Push(90);
  list->RefreshContentAndAutoScroll();
  EXPECT_TRUE(view->IsScrollingToTail());
  Frames(40);
  EXPECT_EQ(view->ContentLocation(), 2100 - 10 - 500);
  view->MoveTo(300);
  Frames();
  list->Push(90);
  list->RefreshContentAndAutoScroll();
  EXPECT_FALSE(view->IsScrolling());
  Frames(40);
  EXPECT_EQ(view->ContentLocation(), 300.0);
  list->RefreshContentAndAutoScroll();  // nothing changed: no auto-scroll
  EXPECT_FALSE(view->IsScrolling());
}

// Two thousand long in total, so nothing lies at 50000. The indices must fall back to -1 and the
// pieces be released; the refresh afterwards has to cope with having no range and log no error.
TEST_F(StackList, ADetectionThatFindsNothingLeavesNoStaleRange) {
  Make();
  std::vector<int> heights(20, 90);
  list->Reset(heights);
  list->RefreshContent();
  view->SetContentLocation(50000);  // far past every item
  list->UpdateContent();
  EXPECT_FALSE(list->HasVisible());
  EXPECT_EQ(list->HeadIndex(), -1);
  EXPECT_EQ(list->TailIndex(), -1);
  EXPECT_EQ(list->ShownCount(), 0u);
  log.Clear();
  list->RefreshContent();
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(StackList, PoolAndMeasuringPiece) {
  Make();
  EXPECT_EQ(list->PooledCount(), 4u);  // 5 made, one kept for measuring
  auto* sim = list->SimulatePiece();
  ASSERT_NE(sim, nullptr);
  EXPECT_EQ(sim->GetGameObject().Name(), "_SimulatePiece");
  EXPECT_TRUE(sim->GetGameObject().ActiveSelf());
  // The measuring piece stays active but is parked 4096 below the viewport's height, where it
  // cannot be seen.
  EXPECT_EQ(lists_detail::LocalOf(sim->GetGameObject()).y, -(500.0f + 4096.0f));
  list->Reset({40, 60, 80, 50});
  list->RefreshContent();
  view->MoveTo(100);
  Frames();
  ASSERT_NE(list->PieceAt(3), nullptr);
  EXPECT_EQ(list->PieceAt(3)->ItemIndex(), 3);
  // Item 3 starts at 50 + 70 + 90 = 210, which is 110 below the view's top at 100.
  EXPECT_EQ(Y(3), 100.0f - 210.0f);
}
