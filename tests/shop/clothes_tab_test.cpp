// The shop's clothes tab over the shipped table (400: clothes 1102 at 300;
// 401: clothes 1201 at 200) and the local store: only what the store sells
// now is listed, an owned item shows its owned look and takes no click, a
// bought one turns owned in place, and one purchase runs at a time.
#include "shop/clothes_tab.h"
#include "tests/shop/shop_drawn.h"

namespace {

using namespace shop_test;
using Store = platform::GameServiceStore;

// Shared by the headless fixture and the drawn one, which differ only in Base. Sell fills the
// store, and the other helpers read the open tab. Base is a template parameter, so its members are
// reached through this->.
template <class Base>
class ClothesKit : public Base {
 protected:
  // The store's products, loaded into the store component.
  void Sell(std::vector<platform::GameServicePurchasableItem> products) {
    // Replacing the store's list changes nothing on the game's side until the request routine has
    // run, so both steps belong together. A failed ASSERT leaves only Sell; the calling test goes
    // on.
    Store::SetProducts(std::move(products));
    bool loaded = false;
    platform::StartRoutine(*PomeloIAP::FW(),
                           PomeloIAP::FW()->RequestItemListPurchasable([&loaded](bool ok) { loaded = ok; }));
    this->Frames(3);
    ASSERT_TRUE(loaded);
  }
  // Looked up again at each call, so a test may close and reopen the shop between calls. The cast
  // is unchecked and the shop has to be open.
  PomeloClothesShop_UICtrl& Tab() {
    return *static_cast<PomeloClothesShop_UICtrl*>(this->Shop()->Tab(PomeloShop_UICtrl::ShopCategory::ClothesPackage));
  }
  // Keeps the order of the tab's rows, so comparing with {400, 401} checks the order as well as
  // the content.
  std::vector<std::uint32_t> Rows() {
    std::vector<std::uint32_t> out;
    for (const auto& p : Tab().PieceUIs()) out.push_back(p->GetUID());
    return out;
  }
  // A missing row is recorded as a failure and the first row is returned, because a reference has
  // to refer to something. The list must therefore hold at least one row.
  PomeloClothesShopPiece_UICtrl& Row(std::uint32_t uid) {
    for (const auto& p : Tab().PieceUIs()) {
      if (p->GetUID() == uid) return *p.Get();
    }
    ADD_FAILURE() << "no row " << uid;
    return *Tab().PieceUIs().front().Get();
  }
  // All four marks must agree. A false result only says that one of them differs, so it doesn't
  // prove that the row can be clicked.
  static bool LooksOwned(const PomeloClothesShopPiece_UICtrl& row) {
    return !row.m_pieceActiveImg->ActiveSelf() && row.m_pieceInactiveImg->ActiveSelf() &&
           row.m_bgInactiveImg->ActiveSelf() && !row.m_pieceBtn->IsInteractable();
  }
};

class ClothesTab : public ClothesKit<ShopTest> {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    BootShop();
    // Clothes 1102 belong to row 400, so that row starts out owned. Tests that need to buy it
    // erase the item before they open the shop.
    PomeloGame::MyUserInfo().Items[1102] = ItemInfo(1102);
    Sell({{"pomelo.clothes.1102", true, "$4.99"}, {"pomelo.clothes.1201", true, "$2.99"}});
  }
  // Enters through the gold shop and then switches category, so the clothes tab is reached by its
  // button as a player would reach it.
  void Open() {
    OpenShop(&PomeloShopUI::OpenGoldShop);
    Click(Shop()->ClothesCategoryBtn);
    Frames(5);
  }
};

TEST_F(ClothesTab, OnlyWhatTheStoreSellsIsListedAndNothingShowsTheEmptyPanel) {
  struct Case {
    const char* name;
    std::vector<platform::GameServicePurchasableItem> products;
    std::vector<std::uint32_t> rows;
  };
  // Product 1102 stands behind row 400 and 1201 behind row 401. The last case sells something
  // other than clothes, so the store's list is not empty and the tab still has to be.
  const Case cases[] = {
      {"both sold", {{"pomelo.clothes.1102", true, "$4.99"}, {"pomelo.clothes.1201", true, "$2.99"}}, {400, 401}},
      {"one inactive", {{"pomelo.clothes.1102", false, "$4.99"}, {"pomelo.clothes.1201", true, "$2.99"}}, {401}},
      {"none sold", {{"pomelo.ruby.100", true, "$0.99"}}, {}},
  };
  for (const Case& c : cases) {
    Sell(c.products);
    Open();
    EXPECT_EQ(Rows(), c.rows) << c.name;
    EXPECT_EQ(Tab().m_emptyPanel->ActiveSelf(), c.rows.empty()) << c.name;
    // The shop is closed before the next round, so each case opens it anew on the products just
    // loaded.
    Click(Shop()->CloseBtn);
    Frames(40);
  }
}

TEST_F(ClothesTab, AnOwnedItemShowsItsOwnedLookAndTheOtherItsPrice) {
  Open();
  // Stops the test here if a row is missing, before Row is asked for it.
  ASSERT_EQ(Rows(), (std::vector<std::uint32_t>{400, 401}));
  EXPECT_TRUE(LooksOwned(Row(400)));
  EXPECT_FALSE(LooksOwned(Row(401)));
  EXPECT_TRUE(Row(401).m_pieceBtn->IsInteractable());
  // Sold for money: the store's price, with its currency.
  EXPECT_EQ(Row(400).m_priceInactiveText->GetText(), "$4.99");
  // The owned row shows its price in the inactive text and the row for sale in the active one, so
  // each is read from its own field.
  EXPECT_EQ(Row(401).m_priceActiveText->GetText(), "$2.99");
  EXPECT_FALSE(Row(401).m_rewardText->GetText().empty()) << "the goods' name";
}

TEST_F(ClothesTab, ABoughtItemTurnsOwnedInPlaceAndARowPressedMeanwhileIsIgnored) {
  // With 1102 erased neither row is owned, so the press on row 400 below is ignored because of the
  // open purchase and not because of ownership.
  PomeloGame::MyUserInfo().Items.erase(1102);
  Open();
  Click(Row(401).m_pieceBtn);
  Frames(20);
  ASSERT_TRUE(Tab().m_purchaseUI->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Tab().m_npcMentPanel->ActiveSelf());
  EXPECT_EQ(Tab().m_npcMentText->GetText(), "That will be $2.99.") << "the store's price";
  Click(Row(400).m_pieceBtn);
  Frames(5);
  EXPECT_EQ(Tab().m_purchaseUI->m_priceText->GetText(), "$2.99") << "the first row stays in the confirm popup";
  // The address is kept to compare after the purchase: a rebuilt list would give row 401 a
  // different object.
  const PomeloClothesShopPiece_UICtrl* before = &Row(401);
  Click(Tab().m_purchaseUI->m_purchaseBtn);
  Frames(40);
  EXPECT_EQ(RecordingServer::Count("PurchaseClothes"), 1);
  // The server is sent the row's uid, 401, and not the clothes id, 1201.
  EXPECT_EQ(RecordingServer::calls.back().arg, "401");
  EXPECT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(&Row(401), before) << "the row is updated, not rebuilt";
  EXPECT_TRUE(LooksOwned(Row(401)));
  EXPECT_FALSE(LooksOwned(Row(400)));
  // The server has answered and the row already looks owned, but the purchase counts as running
  // until the reward popup is closed.
  EXPECT_TRUE(Tab().IsPurchasing()) << "until the reward popup closes";
  Click(RewardPopups().front()->m_touchBtn);
  Frames(40);
  EXPECT_FALSE(Tab().IsPurchasing());
}

TEST_F(ClothesTab, ClosingTheConfirmOrCancellingInTheStoreBuysNothing) {
  PomeloGame::MyUserInfo().Items.erase(1102);
  Open();
  Click(Row(400).m_pieceBtn);
  Frames(20);
  Click(Tab().m_purchaseUI->m_closeBtn);
  Frames(20);
  EXPECT_FALSE(Tab().IsPurchasing());
  // The first round ended at the confirm popup. This one passes it and is cancelled in the store,
  // which must send nothing to the server and show no message box.
  Store::FailNextPurchase({Store::kUserCanceled, "cancelled"});
  Click(Row(400).m_pieceBtn);
  Frames(20);
  Click(Tab().m_purchaseUI->m_purchaseBtn);
  Frames(40);
  EXPECT_EQ(RecordingServer::Count("PurchaseClothes"), 0);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_FALSE(LooksOwned(Row(400)));
  EXPECT_FALSE(Tab().IsPurchasing());
}

TEST_F(ClothesTab, AnInactiveAnswerReloadsTheProductsAndDropsTheRow) {
  Open();
  // The store changes after the tab was built, so row 401 is still listed and can be pressed
  // although its product is now inactive. Only the purchase attempt finds that out.
  Store::SetProducts({{"pomelo.clothes.1102", true, "$4.99"}, {"pomelo.clothes.1201", false, "$2.99"}});
  Click(Row(401).m_pieceBtn);
  Frames(20);
  Click(Tab().m_purchaseUI->m_purchaseBtn);
  Frames(40);
  ASSERT_EQ(BoxTexts().size(), 1u) << "the purchase component's own box";
  PressBox(BoxTexts().front(), 0);
  Frames(10);
  EXPECT_EQ(Rows(), (std::vector<std::uint32_t>{400}));
  EXPECT_FALSE(Tab().IsPurchasing());
}

// Has no SetUp of its own, so the test boots the drawn game and sets the owned item and the
// products itself.
class ClothesTabDrawn : public ClothesKit<ShopDrawn> {};

TEST_F(ClothesTabDrawn, TheTabIsDrawnAndAnItemIsBoughtWithTheMouse) {
  BootDrawn();
  PomeloGame::MyUserInfo().Items[1102] = ItemInfo(1102);
  Sell({{"pomelo.clothes.1102", true, "$4.99"}, {"pomelo.clothes.1201", true, "$2.99"}});
  OpenShop(&PomeloShopUI::OpenGoldShop);
  PomeloShop_UICtrl& shop = *Shop();
  ClickAt(*shop.ClothesCategoryBtn);
  ASSERT_EQ(Rows(), (std::vector<std::uint32_t>{400, 401})) << "the mouse reached the clothes tab";
  Audit(shop.GetGameObject(), "shop_clothes");
  // Row 400 is tried first, while no popup is open, so the missing confirm popup can only come
  // from the row refusing the click.
  ClickAt(*Row(400).m_pieceBtn);
  EXPECT_FALSE(Tab().m_purchaseUI->GetGameObject().ActiveSelf()) << "an owned item takes no click";
  ClickAt(*Row(401).m_pieceBtn);
  ASSERT_TRUE(Tab().m_purchaseUI->GetGameObject().ActiveSelf());
  Audit(Tab().m_purchaseUI->GetGameObject(), "shop_clothes_confirm");
  ClickAt(*Tab().m_purchaseUI->m_purchaseBtn, 40);
  EXPECT_EQ(RecordingServer::Count("PurchaseClothes"), 1);
  EXPECT_TRUE(LooksOwned(Row(401)));
}

}  // namespace
