// The collection book in the town: the furniture page first with its sets
// in order, the item rows by how each item is gained, the purchase of a
// missing item with the goods' own price (enough, one short, cancelled,
// refused, no goods, a double tap), the red dots, and applying a complete
// set on either page.
#include <gtest/gtest.h>

#include "tests/collections/book_fixture.h"

namespace {

using book_test::BookServer;

// The fixture adds the helpers that the purchase tests share: one counts reward popups, one looks
// for a box by its resolved text, and one presses a row's buy button. Opening the book, reaching
// rows and pressing box buttons come from the base.
class CollectionBook : public book_test::BookTest {
 protected:
  // Searches under each root object of the world, so a second popup under another parent would
  // also raise the count that the purchase test compares with one.
  std::vector<PomeloMultiReward_UICtrl*> RewardPopups() {
    std::vector<PomeloMultiReward_UICtrl*> out;
    world().ForEachRoot([&](platform::GameObject& root) {
      for (auto* c : root.GetComponentsInChildren<PomeloMultiReward_UICtrl>(false)) out.push_back(c);
    });
    return out;
  }
  // Resolves the key with its arguments and compares whole texts, so a question that quotes the
  // wrong price does not match even though its key is right.
  bool HasBox(const std::string& key, const LocArgs& args = {}) {
    const std::string text = Text(key, args);
    for (const std::string& b : BoxTexts()) {
      if (b == text) return true;
    }
    return false;
  }
  // Fires the button's click event directly, then runs three frames so that the question box is up
  // before the caller looks for it. The row is an index into the selected set's items.
  void Buy(TownCollectionFurniture_UICtrl& page, std::size_t row) {
    ItemRow(page, row).m_gainPurchaseBtn->OnClick().Invoke();
    Frames(3);
  }
};

TEST_F(CollectionBook, OpensOnTheFurniturePageWithIncompleteSetsFirstEachGroupByName) {
  TownCollectionBook_UICtrl& book = Open();
  EXPECT_EQ(book.Tab(), TownCollectionBook_UICtrl::TabType::Furniture);
  TownCollectionFurniture_UICtrl& page = *book.m_furnitureUI.Get();
  EXPECT_TRUE(page.GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(book.m_charUI->GetGameObject().ActiveInHierarchy());
  // A would sort first by name alone. It comes last because it is complete, and names decide only
  // inside the incomplete group (B, C) and the complete group (A).
  EXPECT_EQ(SetNames(page), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(ItemUIDs(page), (std::vector<std::uint32_t>{5001, 5002, 5003}));
  // One of set B's three items is owned at the start: 5001. The purchase test relies on this count
  // when it expects 2/3 afterwards.
  EXPECT_EQ(page.FullSetPieces()[0]->m_countText->GetText(), "1/3");
  EXPECT_TRUE(Visible(page.FullSetPieces()[0]->m_selectImg));
  EXPECT_FALSE(Visible(page.FullSetPieces()[1]->m_selectImg));
  // Set B is incomplete: no complete mark, the disabled apply look.
  EXPECT_FALSE(Visible(page.m_completeImg));
  EXPECT_FALSE(VisibleOf(page.m_applyThemeActiveBtn));
  EXPECT_TRUE(Visible(page.m_applyThemeInactiveBtn));
  // A complete set shows its mark on its row and, selected, the apply button.
  EXPECT_EQ(page.FullSetPieces()[2]->m_countText->GetText(), "2/2");
  EXPECT_TRUE(Visible(page.FullSetPieces()[2]->m_completeImg));
  // The argument is a position in the sorted list, not a set's id: 2 is A, the complete set.
  page.OnClickedFullSet(2);
  Frames(2);
  EXPECT_EQ(ItemUIDs(page), (std::vector<std::uint32_t>{5101, 5102}));
  EXPECT_TRUE(Visible(page.m_completeImg));
  EXPECT_TRUE(VisibleOf(page.m_applyThemeActiveBtn));
}

TEST_F(CollectionBook, AnItemRowShowsHowTheItemIsGainedAndOnlyMissingGoldOrRubyItemsCarryABuyButton) {
  TownCollectionFurniture_UICtrl& page = *Open().m_furnitureUI.Get();
  struct Expect {
    bool gainPanel;
    bool buy;
    bool missingFrame;
  };
  // Row 0 is the owned item 5001, so it shows neither a way to gain it nor the missing frame. Rows
  // 1 and 2 are missing and sold for 500 gold and 30 ruby, so they carry the buy button in place
  // of the gain panel.
  const std::vector<Expect> setB{{false, false, false}, {false, true, true}, {false, true, true}};
  for (std::size_t i = 0; i < setB.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Visible(ItemRow(page, i).m_gainPanel), setB[i].gainPanel);
    EXPECT_EQ(VisibleOf(ItemRow(page, i).m_gainPurchaseBtn), setB[i].buy);
    EXPECT_EQ(Visible(ItemRow(page, i).m_inactiveFrameImg), setB[i].missingFrame);
  }
  page.OnClickedFullSet(1);  // C: a craft item and a stage item, both missing
  Frames(2);
  ASSERT_EQ(ItemUIDs(page), (std::vector<std::uint32_t>{5201, 5202}));
  // For items that cannot be bought the two controls swap: the panel telling how to gain the item
  // is shown and the buy button is hidden.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Visible(ItemRow(page, i).m_gainPanel));
    EXPECT_FALSE(VisibleOf(ItemRow(page, i).m_gainPurchaseBtn));
  }
  // Touching the selected set again changes nothing.
  page.OnClickedFullSet(1);
  EXPECT_EQ(page.SelectedSet(), 1);
}

TEST_F(CollectionBook, ExactlyEnoughGoldBuysTheItemAndTheRowsShowItOwnedAndNew) {
  // The balance equals the price, which is the boundary of the check: 500 must pass, and 500 - 500
  // leaves the 0 expected below.
  PomeloGame::MyPoints().Set(PointKind::GOLD, 500);
  TownCollectionFurniture_UICtrl& page = *Open().m_furnitureUI.Get();
  Buy(page, 1);
  ASSERT_TRUE(HasBox("#ID_BUY_FORMAT_GOLD", {"500"}));
  // Button 0 of the question confirms and button 1 cancels, as the cancelled case of the next test
  // shows.
  ASSERT_TRUE(PressBox(Text("#ID_BUY_FORMAT_GOLD", {"500"}), 0));
  Frames(10);
  EXPECT_EQ(Calls("PurchaseCollectionBookItem"), 1);
  // The request carries 900, not the item's UID 5002, so a mix-up of the two would show here.
  EXPECT_EQ(LastArg("PurchaseCollectionBookItem"), "900");
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 0u);
  const auto popups = RewardPopups();  // one popup, for the one item
  EXPECT_EQ(popups.size(), 1u);
  CollectionBookItemPiece_UICtrl& row = ItemRow(page, 1);
  EXPECT_TRUE(row.Info()->m_hasItem);
  EXPECT_FALSE(VisibleOf(row.m_gainPurchaseBtn));
  EXPECT_TRUE(Visible(row.m_redDot));
  // The row, its set's count and its set's red dot must all follow one purchase without the page
  // being reopened: 1/3 becomes 2/3.
  EXPECT_EQ(page.FullSetPieces()[0]->m_countText->GetText(), "2/3");
  EXPECT_TRUE(Visible(page.FullSetPieces()[0]->m_redDot));
  EXPECT_FALSE(row.IsPurchasing());
}

// Each case stops the purchase at a different point, and the other balances are generous so that
// nothing else can be the cause. 499 gold faces a price of 500, 5000 gold would be enough but
// button 1 is pressed, and 29 ruby faces a price of 30.
TEST_F(CollectionBook, APurchaseThatEndsEarlySendsNothing) {
  struct Case {
    const char* what;
    std::uint32_t gold;
    std::uint32_t freeRuby;
    std::size_t row;
    std::size_t answer;  // the question's button
    const char* after;   // the box that follows, or none
  };
  for (const Case& c : std::vector<Case>{{"one gold short", 499, 10000, 1, 0, "#ID_MESSAGE_LACK_GAME_POINT"},
                                         {"cancelled", 5000, 0, 1, 1, nullptr},
                                         {"one ruby short", 10000, 29, 2, 0, "#ID_RUBY_BUY_QUESTIONS"}}) {
    SCOPED_TRACE(c.what);
    CloseAllBoxes();
    // The recorded calls are static and outlive one pass of the loop, so they are cleared to make
    // the count of 0 below speak for this case alone.
    RecordingServer::calls.clear();
    PomeloGame::MyPoints().Set(PointKind::GOLD, c.gold);
    // With RubyPoint at zero the free ruby alone makes up the balance, which keeps the last case
    // exactly one short.
    PomeloGame::MyUserInfo().RubyPoint = 0;
    PomeloGame::MyUserInfo().FreeRubyPoint = c.freeRuby;
    TownCollectionBook_UICtrl& book = Open();
    TownCollectionFurniture_UICtrl& page = *book.m_furnitureUI.Get();
    Buy(page, c.row);
    const std::string question = c.row == 1 ? Text("#ID_BUY_FORMAT_GOLD", {"500"}) : Text("#ID_BUY_FORMAT_RUBY", {"30"});
    // The question must appear even when the player cannot pay, because the balance is checked
    // after the answer and not before it.
    ASSERT_TRUE(PressBox(question, c.answer));
    if (c.after != nullptr) {
      EXPECT_TRUE(HasBox(c.after));
      // Button 1 turns down the follow-up offer, which should leave no box open and nothing sent.
      ASSERT_TRUE(PressBox(Text(c.after), 1));
    }
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Calls("PurchaseCollectionBookItem"), 0);
    EXPECT_FALSE(ItemRow(page, c.row).IsPurchasing());
    EXPECT_FALSE(ItemRow(page, c.row).Info()->m_hasItem);
    // The book is closed and given time to go, so that the next case opens it afresh with its own
    // balances.
    book.CloseUI();
    Frames(10);
  }
}

TEST_F(CollectionBook, ADoubleTapStartsOnePurchase) {
  PomeloGame::MyPoints().Set(PointKind::GOLD, 5000);
  TownCollectionFurniture_UICtrl& page = *Open().m_furnitureUI.Get();
  ItemRow(page, 1).m_gainPurchaseBtn->OnClick().Invoke();
  // No frame runs between the two clicks, so the second one arrives before the first has had a
  // frame to put up its question. Just one question and one request may result.
  ItemRow(page, 1).m_gainPurchaseBtn->OnClick().Invoke();
  Frames(3);
  EXPECT_EQ(BoxTexts().size(), 1u);
  ASSERT_TRUE(PressBox(Text("#ID_BUY_FORMAT_GOLD", {"500"}), 0));
  Frames(10);
  EXPECT_EQ(Calls("PurchaseCollectionBookItem"), 1);
}

TEST_F(CollectionBook, ARefusedPurchaseOrAnItemWithoutGoodsShowsTheFailureAndChangesNothing) {
  // There is plenty of gold, so the refusal can come only from the server's error set on the next
  // line.
  PomeloGame::MyPoints().Set(PointKind::GOLD, 5000);
  BookServer::purchaseError = PomeloREQError::Unknown;
  TownCollectionFurniture_UICtrl& page = *Open().m_furnitureUI.Get();
  Buy(page, 1);
  ASSERT_TRUE(PressBox(Text("#ID_BUY_FORMAT_GOLD", {"500"}), 0));
  Frames(10);
  // The request did go out, unlike in the cases that end early. The failure box, the unchanged
  // ownership and the untouched 5000 gold all follow from the server's answer.
  EXPECT_EQ(Calls("PurchaseCollectionBookItem"), 1);
  EXPECT_TRUE(HasBox("#ID_MSG_BUY_FAILD"));
  EXPECT_TRUE(RewardPopups().empty());
  EXPECT_FALSE(ItemRow(page, 1).Info()->m_hasItem);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 5000u);
  // The later check compares the whole list of boxes, so the first failure has to be closed or it
  // would be counted again.
  CloseAllBoxes();
  // The craft item of set C has no goods row: no question, the failure.
  page.OnClickedFullSet(1);
  Frames(2);
  // The buy button is hidden on a craft item, so the handler is called directly to reach the path
  // without goods.
  ItemRow(page, 0).onClickedPurchaseGold();
  Frames(3);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text("#ID_MSG_BUY_FAILD")}));
  // The count still stands at the one request from the first half, which shows that the second
  // attempt sent nothing.
  EXPECT_EQ(Calls("PurchaseCollectionBookItem"), 1);
}

TEST_F(CollectionBook, TouchingANewItemClearsItsBookMarksButNotItsPlaceMarks) {
  // The new item is marked before the book opens, so the dots are already there when the tab, the
  // set row and the item row are first drawn.
  CPomeloRedDot::__GameItem().AddNewItem(5002, ItemKind::FURNITURE_POS_4);
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  ASSERT_TRUE(dots.Has(5002, RedDotPos::CollectionBook_Furniture));
  // The state is recorded instead of assumed, because the test asks only that the tap leaves the
  // place mark as it was.
  const bool balloonBefore = dots.Has(5002, RedDotPos::Balloon_Furniture_Pos_4);
  TownCollectionBook_UICtrl& book = Open();
  TownCollectionFurniture_UICtrl& page = *book.m_furnitureUI.Get();
  EXPECT_TRUE(Visible(book.m_furnitureRedDot));
  EXPECT_TRUE(Visible(page.FullSetPieces()[0]->m_redDot));
  ASSERT_TRUE(Visible(ItemRow(page, 1).m_redDot));
  // 5002 is the one new item here, so a single tap must put out the dots on all three levels: item
  // row, set row and tab.
  Tap(ItemRow(page, 1).m_selectBtn);
  EXPECT_FALSE(dots.Has(5002, RedDotPos::CollectionBook_Furniture));
  EXPECT_FALSE(dots.Has(5002, RedDotPos::Menu_CollectionBook));
  EXPECT_EQ(dots.Has(5002, RedDotPos::Balloon_Furniture_Pos_4), balloonBefore);
  EXPECT_FALSE(Visible(ItemRow(page, 1).m_redDot));
  EXPECT_FALSE(Visible(page.FullSetPieces()[0]->m_redDot));
  EXPECT_FALSE(Visible(book.m_furnitureRedDot));
  EXPECT_EQ(page.Selected().m_itemIdx, 1);
}

TEST_F(CollectionBook, ACompleteFurnitureSetIsSentWholeAndPlacedItemByItem) {
  std::vector<std::pair<int, std::uint32_t>> placed;
  // The hook records each placement instead of touching the town, so both the order and the kind
  // passed with each item can be compared.
  CollectionBookHooks::__PlaceFurniture = [&placed](ItemKind kind, std::uint32_t uid) {
    placed.emplace_back(static_cast<int>(kind), uid);
  };
  TownCollectionFurniture_UICtrl& page = *Open().m_furnitureUI.Get();
  page.OnClickedFullSet(2);
  Frames(2);
  Tap(page.m_applyThemeActiveBtn);
  Frames(5);
  // The server gets the whole set in one request, while the town is told of the items one at a
  // time in the same order.
  EXPECT_EQ(LastArg("EquipItems"), "5101,5102");
  EXPECT_EQ(placed, (std::vector<std::pair<int, std::uint32_t>>{{51, 5101}, {55, 5102}}));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text("#ID_COLLECTION_BOOK_UI_THEME")}));
  // Refused: the failure, nothing placed.
  CloseAllBoxes();
  placed.clear();
  // Placement has to wait for the server's answer: the second request is counted, yet the list of
  // placements stays empty.
  BookServer::equipOk = false;
  Tap(page.m_applyThemeActiveBtn);
  Frames(5);
  EXPECT_EQ(Calls("EquipItems"), 2);
  EXPECT_TRUE(placed.empty());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text("#ID_ERROR_FAILED_DATA_SAVE")}));
}

TEST_F(CollectionBook, ACompleteClothesSetChangesFourSlotsAndReDressesTheTownAvatar) {
  int redressed = 0;
  int loadingFrames = 3;
  CollectionBookHooks::__RedressTownAvatar = [&redressed] { ++redressed; };
  // The avatar reports that it is loading for three polls, as the counter goes 3, 2, 1, and is
  // ready from the fourth on. The page has to finish applying across that wait within the ten
  // frames below.
  CollectionBookHooks::__TownAvatarLoading = [&loadingFrames] { return loadingFrames-- > 0; };
  TownCollectionBook_UICtrl& book = Open();
  Tap(book.m_charBtn);
  TownCollectionChar_UICtrl& page = *book.m_charUI.Get();
  ASSERT_TRUE(page.GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(book.m_furnitureUI->GetGameObject().ActiveInHierarchy());
  ASSERT_EQ(SetNames(page), (std::vector<std::string>{"Wear"}));
  Tap(page.m_applyThemeActiveBtn);
  Frames(10);
  // All four slots are sent even though the last one gets no item: it goes out as 3=0 and is not
  // left out.
  EXPECT_EQ(LastArg("EquipPlayerItems"), "0=1001,1=1101,2=1201,3=0");
  EXPECT_EQ(redressed, 1);
  EXPECT_EQ(PomeloGame::MyUserInfo().Loadout.Player[2], 1201u);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text("#ID_COLLECTION_BOOK_UI_THEME")}));
  EXPECT_FALSE(page.IsApplying());
}

TEST_F(CollectionBook, WhileTheThemeTutorialPlaysTheFirstCompleteSetIsSelected) {
  // The tutorial state must be set before the book opens, since the opening selection is what
  // depends on it. Otherwise the first row, set B, would be selected.
  town_test::FakeTutorial::states[TownTutorialID::APLLY_TOWN_COLLECTION_THEME] = TownTutorialState::PLAYING;
  TownCollectionFurniture_UICtrl& page = *Open().m_furnitureUI.Get();
  EXPECT_EQ(page.SelectedSet(), 2);
  EXPECT_EQ(SetNames(page)[2], "A");
  EXPECT_EQ(ItemUIDs(page), (std::vector<std::uint32_t>{5101, 5102}));
  EXPECT_TRUE(Visible(page.FullSetPieces()[2]->m_selectImg));
  EXPECT_FALSE(Visible(page.FullSetPieces()[0]->m_selectImg));
  EXPECT_TRUE(VisibleOf(page.m_applyThemeActiveBtn));
}

}  // namespace
