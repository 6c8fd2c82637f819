// The selectable stack list: one open row, animated opening and closing,
// the input lock, commands kept for the end, and a reset that unfreezes.
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"
#include "tests/ui/lists/list_fixture.h"
#include "ui/lists/select_stack_scroll_control.h"

namespace {

constexpr float kClosed = 100.0f;
constexpr float kOpen = 200.0f;

// Opens or closes over 0.3 s of unscaled time, reporting every frame.
class FoldRow : public SelectPieceCtrl<int> {
 public:
  float SelectedHeight() const override { return kOpen; }
  float UnselectedHeight() const override { return kClosed; }
  float CurrentHeight() const override { return m_height; }
  // Tap() and NotifyOutside() open the protected base calls to the tests; the second reports
  // without beginAnimation() having come first.
  void Tap() { toggleSelect(); }
  void NotifyOutside() { notifyAnimation(); }

 protected:
  // Binding data sets the height at once, with no fold. The measuring call below returns the same
  // heights but leaves m_height alone, so measuring cannot disturb a row's state.
  void onSetData(const int&, bool selected) override { m_height = selected ? kOpen : kClosed; }
  float onSimulateHeight(const int&, bool selected) override { return selected ? kOpen : kClosed; }
  void onSelected() override { start(kOpen); }
  void onUnselected() override { start(kClosed); }
  // A row that is released in mid-fold must stop its routine, or it would go on reporting heights
  // for an item it no longer shows.
  void onRelease() override { onStopAnimation(); }
  void onStopAnimation() override {
    if (!m_co.IsNull()) platform::StopRoutine(m_co);
    m_co = {};
  }

 private:
  // Stops a fold already running and starts from the current height, so a row reversed halfway
  // turns back from 150 instead of jumping to 100 or 200.
  void start(float to) {
    onStopAnimation();
    m_co = platform::StartRoutine(*this, fold(m_height, to));
  }
  platform::Routine fold(float from, float to) {
    beginAnimation();
    const double t0 = platform::Time::UnscaledTime();
    for (;;) {
      // Capping at 1 makes the last height exactly `to`, even when the final frame overshoots 0.3
      // s. That step leaves the loop before notifyAnimation(), so the end height is reported
      // through finishAnimation() alone.
      const double t = std::min(1.0, (platform::Time::UnscaledTime() - t0) / 0.3);
      m_height = static_cast<float>(from + (to - from) * t);
      if (t >= 1.0) break;
      notifyAnimation();
      co_yield platform::WaitNextFrame{};
    }
    // Cleared before finishAnimation(): if that call leads back to onStopAnimation(), there must
    // be no handle left to the routine that is still executing.
    m_co = {};
    finishAnimation();
  }

  float m_height = kClosed;
  platform::RoutineHandle m_co;
};

class TestSelectList : public SimpleVerticalSelectStackScrollControl<int> {};

}  // namespace

class SelectList : public ListTest {
 protected:
  // Builds a list of `count` rows, each 100 high or 200 when selected; `selected` -1 leaves all
  // closed. The view and the row template are set before the list becomes active, and Reset()
  // comes last. The contents are not laid out yet, so tests that need rows call RefreshContent()
  // themselves.
  void Make(int count, int selected, float viewportHeight = 1000.0f) {
    platform::ComponentRegistry::Register<FoldRow>();
    view = &MakeView(viewportHeight);
    auto& row = MakeTemplate<FoldRow>();
    platform::GameObject& o = ListObject("Recipes");
    list = &world.AddComponent<TestSelectList>(o);
    list->SetScrollView(view);
    list->SetPiecePrefab(&row);
    world.SetActive(o, true);
    list->Reset(std::vector<int>(static_cast<std::size_t>(count), 0), selected);
  }
  // Null when the row is out of view, so a test may tap only rows that are showing.
  FoldRow* Row(int index) { return static_cast<FoldRow*>(list->PieceAt(index)); }
  float Length(int index) { return list->Record(index).m_length; }

  OpalVerticalScrollView* view = nullptr;
  TestSelectList* list = nullptr;
};

// The lengths are right straight after Reset(), before any refresh. Index 4 equals the row count
// and is refused before anything changes, while -1 is valid and means no open row.
TEST_F(SelectList, ResetMeasuresTheSelectedRowOpen) {
  Make(4, 2);
  EXPECT_EQ(Length(2), kOpen);
  EXPECT_EQ(Length(1), kClosed);
  EXPECT_THROW(list->Reset({0, 0, 0, 0}, 4), OpalOutOfRangeError);
  EXPECT_TRUE(log.Contains(": Invalid selectedIndex."));
  EXPECT_EQ(list->SelectedIndex(), 2);  // nothing changed
  list->Reset({0, 0, 0, 0}, -1);
  EXPECT_EQ(list->SelectedIndex(), -1);
  EXPECT_EQ(Length(2), kClosed);
}

// SelectedIndex() changes with the tap itself, while the heights follow over 0.3 s. Both folds
// count as one animation: the view stays locked until they are done.
TEST_F(SelectList, TappingAnotherRowClosesAndOpensTogetherUnderOneLock) {
  Make(10, 3);
  list->RefreshContent();
  Frames();
  ASSERT_NE(Row(5), nullptr);
  Row(5)->Tap();
  EXPECT_TRUE(list->IsSelecting());
  EXPECT_TRUE(view->InputLocked());
  EXPECT_EQ(list->SelectedIndex(), 5);
  Frames(9);  // halfway
  EXPECT_GT(Length(3), kClosed);
  EXPECT_LT(Length(3), kOpen);
  EXPECT_GT(Length(5), kClosed);
  EXPECT_NEAR(list->Record(4).m_minPosition, list->Record(3).m_maxPosition, 0.001);  // laid out below
  // 21 frames in all, 0.35 s, which is past the end of both folds. Row 6 then starts at 5 * 100 +
  // 200 = 700.
  Frames(12);
  EXPECT_FALSE(list->IsSelecting());
  EXPECT_FALSE(view->InputLocked());
  EXPECT_EQ(Length(3), kClosed);
  EXPECT_EQ(Length(5), kOpen);
  EXPECT_EQ(list->Record(6).m_minPosition, 700.0f);
}

TEST_F(SelectList, TappingTheOpenRowClosesIt) {
  Make(10, 3);
  list->RefreshContent();
  Row(3)->Tap();
  EXPECT_EQ(list->SelectedIndex(), -1);
  Frames(25);
  EXPECT_EQ(Length(3), kClosed);
}

// Row 1 spans 100 to 300 while the view starts at row 10, 1100 down. With no piece to run a fold
// its record goes straight to 100, and only row 12 animates.
TEST_F(SelectList, AnOpenRowOutOfViewClosesAtOnce) {
  Make(30, 1, 500.0f);
  list->RefreshContent();
  list->MoveTo(10);
  Frames();
  ASSERT_FALSE(list->PieceAt(1));
  Row(12)->Tap();
  EXPECT_EQ(Length(1), kClosed);
  Frames(25);
  EXPECT_EQ(Length(12), kOpen);
}

TEST_F(SelectList, CommandsDuringAnAnimationRunAtItsEnd) {
  Make(30, -1, 500.0f);
  list->RefreshContent();
  Row(0)->Tap();
  list->MoveTo(7);
  EXPECT_EQ(view->ContentLocation(), 0.0);
  Frames(25);
  // Row 0 is open by now, so row 7 starts at 200 + 6 * 100 = 800; the kept move uses the positions
  // after the fold, not those at the time of the call.
  EXPECT_EQ(view->ContentLocation(), list->Record(7).m_minPosition);

  Row(8)->Tap();
  list->ScrollToTail();
  // Only the latest command is kept, so the scroll to the tail never starts.
  list->MoveTo(2);  // replaces the scroll
  Frames(25);
  EXPECT_EQ(view->ContentLocation(), list->Record(2).m_minPosition);
  EXPECT_FALSE(view->IsScrolling());
}

// Edits and Select() throw while a fold runs, but RefreshContent() only logs its refusal and
// returns.
TEST_F(SelectList, EditsDuringAnAnimationAreRefused) {
  Make(10, -1);
  list->RefreshContent();
  Row(2)->Tap();
  EXPECT_THROW(list->Push(1), OpalInvalidProgramError);
  EXPECT_THROW(list->Pop(), OpalInvalidProgramError);
  EXPECT_THROW(list->ModifyAt(1, 1), OpalInvalidProgramError);
  EXPECT_THROW(list->Select(3), OpalInvalidProgramError);
  EXPECT_TRUE(log.Contains(".Select(3): Reject, animating."));
  list->RefreshContent();
  EXPECT_TRUE(log.Contains(".RefreshContent(): Reject, Selecting."));
  EXPECT_FALSE(list->IsPushable());
  Frames(25);
  EXPECT_TRUE(list->IsEditable());
}

TEST_F(SelectList, SelectAtOnceAndPopOfTheSelectedLast) {
  Make(5, -1);
  list->RefreshContent();
  list->Select(3);
  EXPECT_FALSE(list->IsSelecting());
  EXPECT_EQ(Length(3), kOpen);
  EXPECT_EQ(Row(3)->CurrentHeight(), kOpen);
  // Unlike a tap, selecting the open row again does not close it: the list still has row 3 open
  // when Select(4) closes it.
  list->Select(3);  // again: nothing
  list->Select(4);
  EXPECT_EQ(Length(3), kClosed);
  list->Pop();
  EXPECT_EQ(list->SelectedIndex(), -1);
  EXPECT_THROW(list->Select(9), OpalOutOfRangeError);
}

// Reset() has to end the fold and give the lock back itself, since the rows that would have
// reported the end are gone. The 30 frames outlast the 0.3 s fold, so a routine still alive would
// show up as a wrong total or a lock.
TEST_F(SelectList, ResetDuringAnAnimationUnfreezesTheList) {
  Make(10, 3);
  list->RefreshContent();
  Row(5)->Tap();
  ASSERT_TRUE(view->InputLocked());
  list->Reset(std::vector<int>(6, 0), -1);
  EXPECT_FALSE(list->IsSelecting());
  EXPECT_FALSE(view->InputLocked());
  Frames(30);  // no stale reports reach the new content
  list->RefreshContent();
  EXPECT_EQ(list->TotalLength(), 600.0f);
  EXPECT_FALSE(view->InputLocked());
  list->Clear();
  EXPECT_TRUE(list->IsEmpty());
}

TEST_F(SelectList, ReportingOutsideAnAnimationIsAnError) {
  Make(3, -1);
  list->RefreshContent();
  EXPECT_THROW(Row(0)->NotifyOutside(), OpalInvalidOperationError);
  EXPECT_TRUE(log.Contains(".notifyAnimation(): Reject, invalid call."));
}
