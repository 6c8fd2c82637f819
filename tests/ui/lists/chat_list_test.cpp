// The chat's insertable stack list: older messages in front without moving
// the view, following the tail, its stack and its errors.
#include "platform/object/component_registry.h"
#include "tests/ui/lists/list_fixture.h"
#include "ui/lists/pomelo_stack_scroll_control.h"

namespace {

// Drives a vertical stack list whose int messages double as row heights, so expected positions are
// plain running sums. The control asks for pieces through the protected overrides, which pass the
// request on to one pool created from the prefab. Tests build the view, template and list through
// Make, change the data, step frames and then compare the stored records with the scroll location.
// The last test covers the underlying data container alone, without a view.
class MessageRow : public ExtensionPieceCtrl<int> {
 public:
  float Height() const override { return static_cast<float>(m_height); }

 protected:
  void onSetData(const int& data) override { m_height = data; }
  float onSimulateHeight(const int& data) override { return static_cast<float>(data); }
  void onRelease() override {}

 private:
  int m_height = 0;
};

// What the club chat does: its own piece operations over one pool, and
// the sequence that puts a page of older messages in front.
class ChatList : public VerticalPomeloStackScrollControl<int> {
 public:
  void SetPrefab(MessageRow* prefab) { m_prefab = prefab; }
  void customizePiece(ExtensionPieceCtrl<int>*) {}
  ExtensionPieceCtrl<int>* PieceAt(int index) { return m_pieces.At(index); }

  // `page`: oldest first.
  void InsertOlder(const std::vector<int>& page) {
    // The index has to be read before the inserts, because they shift the existing items back by
    // the size of the page.
    const int b = detectViewportBottomIndex();
    HideAllVisible();
    // Walking backwards while inserting at 0 restores the page's order: {40, 40, 60} inserts 60,
    // then 40, then 40, and ends as 40, 40, 60 in front.
    for (auto it = page.rbegin(); it != page.rend(); ++it) Insert(*it, 0);
    // Inserted records hold provisional positions until this call, so aligning before it would use
    // wrong offsets.
    recalculateItem();
    // The old bottom item now sits page.size() further on: 2 becomes 5 after three inserts. A
    // negative index means there is no item to hold in place, so the align is skipped.
    if (b >= 0) moveToAlignOnBottom(b + static_cast<int>(page.size()));
    RefreshContent();
  }

 protected:
  // Reads the prefab and the scroll view, so both must be set before it runs; Make sets them while
  // the object is still inactive.
  void initialize() override {
    IOpalScrollView* sv = scrollView();
    m_pieces.Init(*this, m_prefab.Get(), 5, &sv->ViewportRect()->GetGameObject(), viewportLength());
  }
  void showPiece(int index, float position) override {
    if (auto* p = m_pieces.Show(index, position)) p->_SetData(index, item(index));
  }
  void hidePiece(int index) override { m_pieces.Hide(index); }
  void transferPiece(int index, float position) override { m_pieces.Move(index, position); }
  // A row on screen takes the new data and is measured itself; one without a piece is measured by
  // simulation. Both paths must give the same height for the same data, or records would depend on
  // what is visible.
  float updatePiece(int index, const int& data) override {
    auto* p = m_pieces.At(index);
    if (p == nullptr) return simulateHeight(data);
    p->_SetData(index, data);
    return p->Height();
  }
  float simulateHeight(const int& data) override { return m_pieces.Simulate()->SimulateHeight(data); }

 private:
  platform::Ref<MessageRow> m_prefab;
  lists_detail::PieceSet<ExtensionPieceCtrl<int>, ChatList> m_pieces;
};

}  // namespace

class ChatListTest : public ListTest {
 protected:
  void Make(float viewportHeight) {
    platform::ComponentRegistry::Register<MessageRow>();
    view = &MakeView(viewportHeight);
    auto& row = MakeTemplate<MessageRow>();
    platform::GameObject& o = ListObject("Chat");
    chat = &world.AddComponent<ChatList>(o);
    chat->SetScrollView(view);
    chat->SetPrefab(&row);
    world.SetActive(o, true);
  }
  std::vector<std::pair<float, float>> Records() {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < chat->ItemCount(); ++i) out.emplace_back(chat->Record(i).m_minPosition, chat->Record(i).m_maxPosition);
    return out;
  }
  using Spans = std::vector<std::pair<float, float>>;
  OpalVerticalScrollView* view = nullptr;
  ChatList* chat = nullptr;
};

TEST_F(ChatListTest, OlderMessagesGoInFrontAndTheBottomItemStays) {
  Make(200.0f);
  chat->Reset({50, 70, 90});
  chat->MoveToTail();  // the newest message at the bottom
  Frames();
  EXPECT_EQ(view->ContentLocation(), 10.0);
  const int bottom = 2;
  // 10 + 200 - 210 = 0: the newest message ends exactly at the viewport's lower edge.
  const float bottomOnScreen = static_cast<float>(view->ContentLocation() + 200 - chat->Record(bottom).m_maxPosition);

  chat->Insert(60, 0);
  chat->Insert(40, 0);
  chat->Insert(40, 0);
  EXPECT_EQ(chat->Record(0).m_minPosition, 210.0f);  // provisional: after the old total
  chat->recalculateItem();
  EXPECT_EQ(Records(), (Spans{{0, 40}, {40, 80}, {80, 140}, {140, 190}, {190, 260}, {260, 350}}));

  chat->Clear();
  chat->Reset({50, 70, 90});
  chat->MoveToTail();
  Frames();
  chat->InsertOlder({40, 40, 60});
  EXPECT_EQ(Records(), (Spans{{0, 40}, {40, 80}, {80, 140}, {140, 190}, {190, 260}, {260, 350}}));
  EXPECT_EQ(view->ContentLength(), 350.0f);
  // The total grew from 210 to 350, so the location moves by the same 140, from 10 to 150.
  EXPECT_EQ(view->ContentLocation(), 150.0);
  EXPECT_EQ(static_cast<float>(view->ContentLocation() + 200 - chat->Record(bottom + 3).m_maxPosition), bottomOnScreen);
  ASSERT_NE(chat->PieceAt(5), nullptr);
  // Local y is the location minus the item's start, here -110, so the row begins 110 below the
  // viewport's top.
  EXPECT_EQ(lists_detail::LocalOf(chat->PieceAt(5)->GetGameObject()).y, 150.0f - 260.0f);
}

TEST_F(ChatListTest, ANewMessageIsFollowedOnlyFromTheTail) {
  Make(200.0f);
  chat->Reset({90, 90, 90, 90});
  chat->MoveToTail();
  Frames();
  chat->Push(60);
  // Four rows of 90 put the tail at 160, and the view rests there. The new row raises the total to
  // 420, so following it ends at 220.
  chat->RefreshContentAndAutoScroll();
  EXPECT_TRUE(view->IsScrollingToTail());
  Frames(40);
  EXPECT_EQ(view->ContentLocation(), 420.0 - 200.0);
  // 50 is away from the tail, so the second push must leave the view alone.
  view->MoveTo(50);
  Frames();
  chat->Push(60);
  chat->RefreshContentAndAutoScroll();
  Frames(40);
  EXPECT_EQ(view->ContentLocation(), 50.0);
}

TEST_F(ChatListTest, ErrorsAreThrownWithoutALogLineAndABadInsertIsRefused) {
  Make(200.0f);
  log.Clear();
  EXPECT_THROW(chat->Pop(), OpalInvalidProgramError);
  EXPECT_THROW(chat->MoveTo(0), OpalOutOfRangeError);
  EXPECT_EQ(log.ErrorCount(), 0);
  chat->Reset({50});
  // With one item, 5 lies beyond the end. The refusal must leave the records and the data alike at
  // one entry.
  chat->Insert(30, 5);
  EXPECT_EQ(chat->ItemCount(), 1);
  EXPECT_EQ(chat->Data().size(), 1u);
  EXPECT_TRUE(log.Contains("[Opal] Chat.ChatList.Insert(5): Reject, Invalid index."));
}

TEST(PomeloStackList, InsertRemoveAndPop) {
  CPomeloStackList<int> s;
  EXPECT_THROW(s.Pop(), OpalError);
  s.SetData({1, 2, 3});
  s.Insert(9, 0);
  // An index equal to the length, 4 here, appends. RemoveAt refuses its own equal case, 5 of 5,
  // because no item is there.
  s.Insert(8, 4);
  EXPECT_EQ(s.Data(), (std::vector<int>{9, 1, 2, 3, 8}));
  EXPECT_EQ(s.LastIndex(), 4);
  EXPECT_EQ(s.First(), 9);
  EXPECT_THROW(s.RemoveAt(-1), OpalOutOfRangeError);
  EXPECT_THROW(s.RemoveAt(5), OpalOutOfRangeError);
  s.RemoveAt(0);
  s.Remove(42);  // absent: nothing
  EXPECT_EQ(s.Length(), 4);
  EXPECT_EQ(s.Pop(), 8);
  EXPECT_EQ(s.LastIndex(), 2);
}
