// The fixed-height list: visible rows for a location, moves, snapping,
// transactions with plain and smooth pieces, and its errors.
#include <memory>

#include "tests/ui/lists/list_fixture.h"
#include "platform/object/component_registry.h"
#include "ui/lists/fixed_rows.h"

namespace {

using Items = std::vector<std::string>;

// Exercises a list of equal rows bound to a shared vector of strings, with a unit of 110 per row.
// Pieces note their setup and update calls in Heard, so tests can check which rows were reused and
// which are new. Make binds the data without laying it out; ResetContent does that, and a later
// Rebind followed by RefreshContent turns the difference between old and new data into a
// transaction. With plain rows that ends inside the call, while smooth rows need frames to be
// stepped.
class PlainRow : public FixedSizePieceCtrl<std::string> {
 protected:
  void onSetupData() override { Heard().push_back("setup " + *Data()); }
  void onUpdateData() override { Heard().push_back("update " + *Data()); }
  void onRelease() override { Heard().push_back("release " + *Data()); }
};

// Animated counterpart of the plain row. It does not record releases, so Heard holds only setups
// and updates when this row is used.
class SmoothRow : public SmoothFixedSizePieceCtrl<std::string> {
 protected:
  void onSetupData() override { Heard().push_back("setup " + *Data()); }
  void onUpdateData() override { Heard().push_back("update " + *Data()); }
};

class TestFixedList : public SimpleVerticalFixedScrollControl<std::string> {};

// The prefix makes sets without common items: Rows(2) gives r0 and r1, Rows(2, "s") gives s0 and
// s1.
Items Rows(int n, const char* prefix = "r") {
  Items out;
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

}  // namespace

class FixedList : public ListTest {
 protected:
  // Unit 110 (100 + 10), viewport 500, gap 0.
  void Make(bool smooth, int count) {
    platform::ComponentRegistry::Register<PlainRow>();
    platform::ComponentRegistry::Register<SmoothRow>();
    view = &MakeView();
    // The cast gives both branches the common base type, which the conditional needs to yield a
    // single reference.
    FixedSizePieceCtrl<std::string>& row = smooth ? static_cast<FixedSizePieceCtrl<std::string>&>(MakeTemplate<SmoothRow>())
                                                  : MakeTemplate<PlainRow>();
    platform::GameObject& o = ListObject();
    list = &world.AddComponent<TestFixedList>(o);
    list->SetScrollView(view);
    list->SetFixedSize(100);
    list->SetItemSpacing(10);
    list->SetPiecePrefab(&row);
    // The list is activated only after view, sizes and prefab are set, and data is bound after
    // that.
    world.SetActive(o, true);
    data = std::make_shared<Items>(Rows(count));
    list->BindTo(data);
  }
  // Binds a fresh vector instead of editing the bound one, since reordering that one in place
  // makes UpdateContent throw.
  void Rebind(Items items) {
    data = std::make_shared<Items>(std::move(items));
    list->BindTo(data);
  }
  // 9999 stands for an item without a piece. It fails an equality check, but a lone greater-than
  // check would accept it.
  float Y(const std::string& item) {
    auto* p = list->PieceOf(item);
    return p != nullptr ? lists_detail::LocalOf(p->GetGameObject()).y : 9999.0f;
  }
  float X(const std::string& item) {
    auto* p = list->PieceOf(item);
    return p != nullptr ? lists_detail::LocalOf(p->GetGameObject()).x : 9999.0f;
  }
  // The frame lets the list place its rows for the new location before a test reads them.
  void MoveView(double location) {
    view->MoveTo(location);
    Frames();
  }

  OpalVerticalScrollView* view = nullptr;
  TestFixedList* list = nullptr;
  std::shared_ptr<Items> data;
};

TEST_F(FixedList, ResetLaysOutTheRowsOfTheTop) {
  Make(false, 20);
  list->ResetContent(0);
  // 20 rows of 110 less the spacing after the last one: 2200 - 10 = 2190.
  EXPECT_EQ(view->ContentLength(), 2190.0f);
  EXPECT_EQ(view->ContentLocation(), 0.0);
  EXPECT_EQ(list->HeadIndex(), 0);
  EXPECT_EQ(list->TailIndex(), 4);
  EXPECT_EQ(list->ShownCount(), 5u);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(Y("r" + std::to_string(i)), -110.0f * i);
}

TEST_F(FixedList, VisibleRowsForALocation) {
  Make(false, 20);
  list->ResetContent(0);
  Frames();
  struct Case {
    double location;
    int head, tail;
  };
  // A row counts as visible by its 110 unit, spacing included. At 300 the window is 300 to 800:
  // row 2 covers 220 to 330 and row 7 starts at 770, while row 8 starts at 880. A row that only
  // touches an edge is left out.
  const Case cases[] = {
      {300, 2, 7},   // rows 2..7
      {110, 1, 5},   // row 0 ends exactly at the top edge
      {50, 0, 4},    // row 5 starts exactly at the bottom edge
      {1690, 15, 19},
      {0, 0, 4},
  };
  for (const Case& c : cases) {
    MoveView(c.location);
    EXPECT_EQ(list->HeadIndex(), c.head) << c.location;
    EXPECT_EQ(list->TailIndex(), c.tail) << c.location;
    EXPECT_EQ(list->ShownCount(), static_cast<std::size_t>(c.tail - c.head + 1)) << c.location;
    // At 300 the head row 2 has y = 300 - 220 = 80, so it starts above the viewport's top.
    EXPECT_EQ(Y("r" + std::to_string(c.head)), static_cast<float>(c.location - 110.0 * c.head)) << c.location;
  }
}

TEST_F(FixedList, MovesAlignARowOnTopButNeverPastTheTail) {
  Make(false, 20);
  list->ResetContent(0);
  // The largest location is 2190 - 500 = 1690. Row 15 starts at 1650 and fits; rows 18 and 19
  // start at 1980 and 2090 and are held at 1690.
  const std::pair<int, double> cases[] = {{15, 1650}, {18, 1690}, {0, 0}, {19, 1690}};
  for (const auto& [index, location] : cases) {
    list->MoveTo(index);
    EXPECT_EQ(view->ContentLocation(), location) << index;
  }
  list->MoveTo(std::string("r3"));
  EXPECT_EQ(view->ContentLocation(), 330.0);
  // An index beyond the end is limited here, whereas MoveTo(20) throws.
  list->RefreshContent(25);  // row 19 at the top, limited by the tail
  Frames();
  EXPECT_EQ(view->ContentLocation(), 1690.0);
}

// Three rows take 320 of the 500 viewport, so there is nowhere to scroll and the tail coincides
// with the head.
TEST_F(FixedList, ShortListsStayAtTheHead) {
  Make(false, 3);
  list->ResetContent(2);
  EXPECT_EQ(view->ContentLocation(), 0.0);
  list->MoveTo(2);
  EXPECT_EQ(view->ContentLocation(), 0.0);
  list->ScrollToTail();
  EXPECT_EQ(view->ContentLocation(), 0.0);
}

TEST_F(FixedList, BadIndexAndDataAreRefusedWithALogLine) {
  Make(false, 20);
  list->ResetContent(0);
  // 20 is the first index past the last row. The refusals both log and throw, and the location
  // stays at 0.
  EXPECT_THROW(list->MoveTo(20), OpalOutOfRangeError);
  EXPECT_TRUE(log.Contains("[Opal] List.TestFixedList.MoveTo(20): Invalid index."));
  EXPECT_THROW(list->ScrollTo(-1), OpalOutOfRangeError);
  EXPECT_TRUE(log.Contains(".ScrollTo(-1): Invalid index."));
  EXPECT_THROW(list->MoveTo(std::string("nope")), OpalOutOfRangeError);
  EXPECT_TRUE(log.Contains(".MoveTo(nope): Invalid data."));
  EXPECT_EQ(view->ContentLocation(), 0.0);
}

TEST_F(FixedList, SnapGoesToTheNearerRowTop) {
  Make(false, 20);
  list->ResetContent(0);
  struct Case {
    double location;
    float velocity;
    bool snaps;
    double target;
  };
  // Rows 2 and 3 start at 220 and 330, so the midpoint is 275. At 280 the view is 60 past row 2
  // and goes on to row 3.
  const Case cases[] = {
      {280, 0, true, 330},   // less than half a row left to row 3
      {275, 0, true, 220},   // exactly half a row: stays on row 2
      {275, 90, false, 275}, // faster than the threshold of 80
      {-20, 0, true, 0},
  };
  for (const Case& c : cases) {
    view->MoveTo(c.location);
    EXPECT_EQ(list->Snapping(c.velocity), c.snaps) << c.location;
    // The snap scrolls over several frames, so the target is read only after enough of them.
    Frames(30);
    EXPECT_EQ(view->ContentLocation(), c.target) << c.location;
  }
}

TEST_F(FixedList, RemovingARowAnimatesAndLocksInputToTheEnd) {
  Make(true, 20);
  list->ResetContent(0);
  Frames();
  // Drops the setups of the first layout, so that only calls from the refresh are compared.
  Heard().clear();
  Items next = *data;
  next.erase(next.begin() + 1);
  Rebind(next);
  list->RefreshContent(-1);
  EXPECT_TRUE(list->IsTransacting());
  EXPECT_TRUE(view->InputLocked());
  // r0 keeps its row and is redrawn; r2..r4 move up; r5 is new.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"update r0", "update r2", "update r3", "update r4", "setup r5"}));
  // PieceOf finds only rows that still belong to the list; the vanishing piece is counted by
  // LeavingCount.
  EXPECT_EQ(list->PieceOf("r1"), nullptr);   // vanishing, waiting to go back
  EXPECT_EQ(list->LeavingCount(), 1u);
  EXPECT_EQ(Y("r5"), -550.0f);  // enters from 110 below row 4
  // The length is held at its old value while rows move, and becomes 19 * 110 - 10 = 2080 when the
  // transaction ends.
  EXPECT_EQ(view->ContentLength(), 2190.0f);
  Frames(12);  // 0.2 s
  // Together the two bounds show the row is on its way from -550 to -440, and also rule out the
  // 9999 of a missing piece.
  EXPECT_GT(Y("r5"), -550.0f);
  EXPECT_LT(Y("r5"), -440.0f);
  EXPECT_TRUE(view->InputLocked());
  Frames(14);
  EXPECT_FALSE(list->IsTransacting());
  EXPECT_FALSE(view->InputLocked());
  EXPECT_EQ(view->ContentLength(), 2080.0f);  // shrinks by 110 at the end
  EXPECT_EQ(view->ContentLocation(), 0.0);
  const std::pair<const char*, float> rows[] = {{"r0", 0}, {"r2", -110}, {"r3", -220}, {"r4", -330}, {"r5", -440}};
  for (const auto& [item, y] : rows) EXPECT_EQ(Y(item), y) << item;
  EXPECT_EQ(list->LeavingCount(), 0u);
}

TEST_F(FixedList, InsertingARowPushesTheLastOneOut) {
  Make(true, 20);
  list->ResetContent(0);
  Frames();
  Items next = *data;
  next.insert(next.begin() + 1, "new");
  Rebind(next);
  list->RefreshContent(-1);
  EXPECT_EQ(X("new"), 400.0f);  // appears from the right edge, order 0
  // The insert moves r4 from row 4 to row 5, which starts at 550 and so lies below the 500
  // viewport.
  EXPECT_EQ(list->PieceOf("r4"), nullptr);  // exits downward
  EXPECT_EQ(list->LeavingCount(), 1u);
  Frames(50);  // 0.8 s
  EXPECT_FALSE(list->IsTransacting());
  EXPECT_EQ(X("new"), 0.0f);
  const std::pair<const char*, float> rows[] = {{"r0", 0}, {"new", -110}, {"r1", -220}, {"r2", -330}, {"r3", -440}};
  for (const auto& [item, y] : rows) EXPECT_EQ(Y(item), y) << item;
  EXPECT_EQ(list->ShownCount(), 5u);
  EXPECT_EQ(list->LeavingCount(), 0u);
}

TEST_F(FixedList, CommandsDuringATransaction) {
  Make(true, 20);
  list->ResetContent(0);
  Frames();
  Items next = *data;
  next.erase(next.begin() + 1);
  Rebind(next);
  list->RefreshContent(-1);
  // The move is kept until the rows have settled, then applied: 10 * 110 = 1100, below the limit
  // of 2080 - 500 = 1580.
  list->MoveTo(10);  // waits for the end
  EXPECT_EQ(view->ContentLocation(), 0.0);
  Frames(30);
  EXPECT_EQ(view->ContentLocation(), 1100.0);

  Rebind(Rows(20, "s"));
  list->RefreshContent(-1);
  list->MoveTo(3);
  // A refresh during a transaction is not queued. It also cancels the waiting move, so the view
  // must not reach 3 * 110 = 330.
  list->RefreshContent(-1);  // dropped, and the pending move with it
  Frames(60);
  EXPECT_FALSE(list->IsTransacting());
  EXPECT_NE(view->ContentLocation(), 330.0);
}

TEST_F(FixedList, PlainPiecesEndTheTransactionInsideTheCall) {
  Make(false, 20);
  list->ResetContent(0);
  Items next = *data;
  next.erase(next.begin() + 1);
  Rebind(next);
  list->RefreshContent(-1);
  // No frame is stepped before these checks: length and row positions are final as soon as the
  // call returns.
  EXPECT_FALSE(list->IsTransacting());
  EXPECT_FALSE(view->InputLocked());
  EXPECT_EQ(view->ContentLength(), 2080.0f);
  EXPECT_EQ(Y("r5"), -440.0f);
}

TEST_F(FixedList, ReorderedRowsWithoutRebindingAreAnError) {
  Make(false, 20);
  list->ResetContent(0);
  // Changes the vector that the list shares, without a new BindTo.
  std::swap((*data)[1], (*data)[2]);
  EXPECT_THROW(list->UpdateContent(), OpalInvalidOperationError);
  EXPECT_TRUE(log.Contains(" : Changed index order of DataTable. Use after ResetContent or RefreshContent."));
}

TEST_F(FixedList, UnbindGivesEveryPieceBack) {
  Make(true, 20);
  list->ResetContent(0);
  Frames();
  Items next = *data;
  next.erase(next.begin());
  Rebind(next);
  list->RefreshContent(-1);
  list->MoveTo(5);
  // Unbinds in the middle of an animation with a move pending, so shown rows, the leaving row, the
  // input lock and the move all have to be cleared.
  list->Unbind();
  EXPECT_EQ(list->ShownCount(), 0u);
  EXPECT_EQ(list->LeavingCount(), 0u);
  // Five shown rows, r1 to r5, and the leaving r0 make six pieces.
  EXPECT_EQ(list->PooledCount(), 6u);
  EXPECT_FALSE(view->InputLocked());
  EXPECT_EQ(view->ContentLocation(), 0.0);
  EXPECT_EQ(view->ContentLength(), 500.0f);  // (0, 0) raised to the viewport
  Frames(40);
  EXPECT_EQ(view->ContentLocation(), 0.0);  // no pending move left
}

TEST_F(FixedList, ATransactionWithoutAListIsRefusedWithALogLine) {
  Make(false, 20);
  list->Unbind();
  log.Clear();
  // With nothing bound the refresh is refused by a log line alone, unlike a bad index, which also
  // throws.
  EXPECT_NO_THROW(list->RefreshContent(0));
  EXPECT_TRUE(log.Contains(".procTransaction(): Reject, no list is bound."));
  EXPECT_FALSE(list->IsTransacting());
  EXPECT_EQ(list->ShownCount(), 0u);
}

TEST_F(FixedList, RowsAppearingTogetherSlideInOneAfterAnother) {
  Make(true, 20);
  list->ResetContent(0);
  Frames();
  Items next = *data;
  next.insert(next.begin() + 1, "a");
  next.insert(next.begin() + 2, "b");
  next.insert(next.begin() + 3, "c");
  Rebind(next);
  list->RefreshContent(-1);
  for (const char* item : {"a", "b", "c"}) EXPECT_EQ(X(item), 400.0f) << item;  // all start at the right edge
  Frames(3);
  // Orders 0, 1 and 2 wait 0, 0.01 and 0.02 s; at 60 frames a second the
  // first two start in the same frame and the third a frame later.
  EXPECT_EQ(X("a"), X("b"));
  // The third row started later, so it is still further to the right.
  EXPECT_GT(X("c"), X("b"));
  EXPECT_LT(X("a"), 400.0f);
  Frames(50);
  for (const char* item : {"a", "b", "c"}) EXPECT_EQ(X(item), 0.0f) << item;
  EXPECT_FALSE(list->IsTransacting());
}

TEST_F(FixedList, AnExitingRowStaysUntilTheTransactionEnds) {
  Make(true, 20);
  list->ResetContent(0);
  Frames();
  // The pointer is taken beforehand, because PieceOf no longer returns the row once it is leaving.
  auto* leaving = list->PieceOf("r4");
  ASSERT_NE(leaving, nullptr);
  Items next = *data;
  next.insert(next.begin() + 1, "new");
  Rebind(next);
  list->RefreshContent(-1);
  Frames(24);  // the exit's 0.4 s are over, the appear's 0.8 s are not
  EXPECT_TRUE(list->IsTransacting());
  // The exit has reached row 5's place, 5 * 110 below the top, and the piece waits there, still
  // active.
  EXPECT_EQ(lists_detail::LocalOf(leaving->GetGameObject()).y, -550.0f);
  EXPECT_TRUE(leaving->GetGameObject().ActiveSelf());
  Frames(30);
  EXPECT_FALSE(list->IsTransacting());
  EXPECT_FALSE(leaving->GetGameObject().ActiveSelf());  // back in the pool
}
