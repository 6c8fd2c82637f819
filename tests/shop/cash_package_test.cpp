// The cash packages over the shipped shop table: the promotions the town
// entry shows (the heart one with its page and the wait for the page to
// close), the page's list, its preselection and its purchase panel (the
// last one bought, a package without a limit, one purchase at a time) and
// the store sync when the earliest listed package ends; then the page and
// the double popup drawn and clicked with the mouse.
#include <chrono>

#include "game/boot/town_logic.h"
#include "shop/cash_package_ui.h"
#include "tests/shop/shop_drawn.h"

namespace {

using namespace shop_test;
using std::chrono::hours;
using std::chrono::seconds;

// Heart 1000 (one per account), Novice 1001, Item 1002 (three a day) and
// MatchBasic 1003 (no limit), all sold by the store and in their windows.
template <class Base>
class CashPackageKit : public Base {
 protected:
  void Prepare() {
    // The windows are whole seconds read from the frame clock: one started
    // late in its second would cross into the next between two readings a
    // few frames apart, and a test's own `now` would no longer be the
    // windows'. The clock starts on a whole second.
    this->m_runtime.Clock().SetUtcNow(std::chrono::floor<std::chrono::seconds>(this->m_runtime.Clock().UtcNow()));
    PomeloCashPackageUI::InstallTownEntryStep();
    Game().SetupSaveGame("package-buyer");
    Game().ResetSaveGame();
    const platform::UtcStamp now = CPomeloHelper::UtcNow();
    PomeloGame::GetCashPackageInfos() = {{1000, now - hours(1), now + hours(10)},
                                         {1001, now - hours(1), now + hours(10)},
                                         {1002, now - hours(1), now + hours(10)},
                                         {1003, now - hours(1), now + hours(10)}};
    PomeloGame::MyUserInfo().ChangeDateStamp = now + hours(5);
    ShopServer::nextRefresh = now + hours(24);
    platform::GameServiceStore::SetProducts({{"pomelo.package.heart", true, "$4.99"},
                                             {"pomelo.package.novice", true, "$1.99"},
                                             {"pomelo.package.item", true, "$2.99"},
                                             {"pomelo.package.match_basic", true, "$0.99"}});
    platform::StartRoutine(*PomeloIAP::FW(), PomeloIAP::FW()->RequestItemListPurchasable({}));
    this->Frames(3);
  }
  // The town entry's package step, as the enter-town sequence runs it.
  void EnterTown() {
    const CEnterTownSequence::Hook* hook = CEnterTownSequence::HookOf(CEnterTownSequence::Step::CashPackage);
    ASSERT_NE(hook, nullptr);
    stepEnded = false;
    if (hook->when && !hook->when()) {
      stepEnded = true;  // the sequence skips the step
      return;
    }
    hook->open([this] { stepEnded = true; });
    this->Frames(40);
  }
  PomeloCashPackage_UICtrl* Page() {
    auto all = this->template Alive<PomeloCashPackage_UICtrl>();
    return all.empty() ? nullptr : all.back();
  }
  void OpenPage(CashPackageTag tag) {
    platform::StartRoutine(*PomeloGame::FW(), PomeloCashPackageUI::OpenUI(tag, VoidDelegate<>([this] { pageClosed = true; })));
    this->Frames(40);
    ASSERT_NE(Page(), nullptr);
  }
  std::vector<std::uint32_t> Listed() {
    std::vector<std::uint32_t> out;
    for (const auto& p : Page()->Pieces()) out.push_back(p->GetGoods().UID);
    return out;
  }
  PomeloGame& Game() { return *PomeloGame::FW(); }

  bool stepEnded = false;
  bool pageClosed = false;
};

class CashPackages : public CashPackageKit<ShopTest> {
 protected:
  void SetUp() override {
    CashPackageKit<ShopTest>::SetUp();
    BootShop();
    Prepare();
  }
};

TEST_F(CashPackages, TheHeartPromotionShowsHeartAndItemAndTheEntryWaitsForThePageItOpens) {
  Game().SetSaveCashPackageMatchFailedCount(10);
  EnterTown();
  auto popups = Alive<PomeloCashPackageMultiPopup_UICtrl>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->m_viewUI_1->m_name->GetText(), "Heart Package");
  EXPECT_EQ(popups[0]->m_viewUI_1->m_price->GetText(), "$4.99");
  EXPECT_EQ(popups[0]->m_viewUI_2->m_name->GetText(), "Item Package");
  EXPECT_EQ(popups[0]->m_titleText->GetText(), "Out of hearts?");
  EXPECT_EQ(Game().SaveCashPackageMatchFailedCount(), 0) << "the mark is applied when the trigger fires";

  Click(popups[0]->m_moveBtn);
  Frames(60);
  EXPECT_TRUE(Alive<PomeloCashPackageMultiPopup_UICtrl>().empty());
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{1000, 1001, 1002, 1003}));
  EXPECT_EQ(Page()->m_infoUI->ShownUID(), 1000u);
  EXPECT_FALSE(stepEnded) << "the entry goes on only when the page has closed";
  Click(Page()->m_closeBtn);
  Frames(40);
  EXPECT_EQ(Page(), nullptr);
  EXPECT_TRUE(stepEnded);
}

TEST_F(CashPackages, NineFailuresShowNothingAndTheStepEndsAtOnce) {
  Game().SetSaveCashPackageMatchFailedCount(9);
  EnterTown();
  EXPECT_TRUE(Alive<PomeloCashPackageMultiPopup_UICtrl>().empty());
  EXPECT_TRUE(Alive<PomeloCashPackageSinglePopup_UICtrl>().empty());
  EXPECT_TRUE(stepEnded);
  EXPECT_EQ(Game().SaveCashPackageMatchFailedCount(), 9);
}

TEST_F(CashPackages, ClosingThePopupEndsTheStepAndTheNextPromotionFollows) {
  Game().SetSaveCashPackageMatchFailedCount(10);
  PomeloGame::IncRealCashPackageMatchFailedCount();  // the novice promotion is due too
  EnterTown();
  auto popups = Alive<PomeloCashPackageMultiPopup_UICtrl>();
  ASSERT_EQ(popups.size(), 1u);
  Click(popups[0]->m_closeBtn);
  Frames(40);
  popups = Alive<PomeloCashPackageMultiPopup_UICtrl>();
  ASSERT_EQ(popups.size(), 1u) << "Novice with MatchBasic";
  EXPECT_EQ(popups[0]->m_viewUI_1->m_name->GetText(), "Starter Package");
  EXPECT_EQ(popups[0]->m_viewUI_2->m_name->GetText(), "Stage Package");
  EXPECT_FALSE(stepEnded);
  Click(popups[0]->m_closeBtn);
  Frames(40);
  EXPECT_TRUE(stepEnded);
  EXPECT_EQ(Game().TodayStamp(PomeloGame::DailyStamp::CashPackageNoviceGuide), PomeloGame::MyUserInfo().ChangeDateStamp);

  // The stamp is in the save file: read again, as after a restart, the
  // novice promotion waits for the next game day.
  Game().SetupSaveGame("package-buyer");
  EXPECT_FALSE(PomeloCashPackageUI::__IsOpenNoviceCashPackage());
  m_runtime.Clock().SetUtcNow(PomeloGame::MyUserInfo().ChangeDateStamp);
  EXPECT_TRUE(PomeloCashPackageUI::__IsOpenNoviceCashPackage());
}

TEST_F(CashPackages, ThePageSelectsTheTagAndTheSelectionMarksThePackageSeen) {
  OpenPage(CashPackageTag::Item);
  EXPECT_EQ(Page()->SelectedIndex(), 2);
  EXPECT_EQ(Page()->m_infoUI->ShownUID(), 1002u);
  EXPECT_TRUE(PomeloCashPackageUI::__IsRedDot(1001));
  Page()->onClickedSelectPiece(1);
  EXPECT_EQ(Page()->m_infoUI->ShownUID(), 1001u);
  EXPECT_FALSE(PomeloCashPackageUI::__IsRedDot(1001));
  EXPECT_FALSE(Page()->Pieces()[1]->m_redDotPanel->ActiveSelf());
  Page()->onClickedSelectPiece(1);
  EXPECT_EQ(Game().CashPackageRedDots(), (std::optional<std::vector<std::uint32_t>>{{1001}}));
}

TEST_F(CashPackages, TheLastOneBoughtSellsOutAndAnUnlimitedPackageShowsNoLimit) {
  OpenPage(CashPackageTag::Heart);
  PomeloCashPackageInfo_UICtrl& info = *Page()->m_infoUI;
  EXPECT_EQ(info.m_buyLimitText->GetText(), "1 of 1 left");
  info.onClickedPurchase();
  info.onClickedPurchase();  // a second press while the first runs
  Frames(60);
  EXPECT_EQ(RecordingServer::Count("PurchaseCashPackage"), 1);
  ASSERT_EQ(RewardPopups().size(), 1u);
  EXPECT_FALSE(info.m_purchaseBtn->IsInteractable());
  EXPECT_EQ(info.m_buyLimitText->GetText(), "Sold out");
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{1000, 1001, 1002, 1003})) << "a sold-out package stays listed";

  Page()->onClickedSelectPiece(3);  // MatchBasic has no limit row
  EXPECT_TRUE(info.m_purchaseBtn->IsInteractable());
  EXPECT_EQ(info.m_buyLimitText->GetText(), "");
}

TEST_F(CashPackages, ATapAfterTheWindowEndedBuysNothing) {
  OpenPage(CashPackageTag::Heart);
  PomeloGame::GetCashPackageInfos()[0].m_endStamp = CPomeloHelper::UtcNow();
  Page()->m_infoUI->onClickedPurchase();
  Frames(5);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"This package is no longer on sale."}));
  EXPECT_EQ(RecordingServer::Count("PurchaseCashPackage"), 0);
}

TEST_F(CashPackages, ThePageSyncsTheStoreWhenItsEarliestPackageEndsAndDropsIt) {
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  PomeloGame::GetCashPackageInfos()[2].m_endStamp = now + seconds(5);
  OpenPage(CashPackageTag::None);
  ASSERT_EQ(Page()->NextRefresh(), std::optional<platform::UtcStamp>(now + seconds(5)));
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("SyncStoreInfo"), 0);
  m_runtime.Clock().SetUtcNow(now + seconds(6));
  Frames(10);
  EXPECT_EQ(RecordingServer::Count("SyncStoreInfo"), 1);
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{1000, 1001, 1003}));
  EXPECT_EQ(Page()->NextRefresh(), std::optional<platform::UtcStamp>(now + hours(10)));
}

class CashPackagesDrawn : public CashPackageKit<ShopDrawn> {};

TEST_F(CashPackagesDrawn, ThePromotionAtTownEntryAndThePageAreDrawnAndClickedWithTheMouse) {
  BootDrawn();
  Prepare();
  Game().SetSaveCashPackageMatchFailedCount(10);
  EnterTown();
  auto popups = Alive<PomeloCashPackageMultiPopup_UICtrl>();
  ASSERT_EQ(popups.size(), 1u);
  Audit(popups[0]->GetGameObject(), "package_promotion");
  ClickAt(*popups[0]->m_moveBtn, 60);
  ASSERT_NE(Page(), nullptr) << "the mouse reached the move button";
  Audit(Page()->GetGameObject(), "package_page");
  ClickAt(*Page()->Pieces()[2]->m_selectBtn);
  EXPECT_EQ(Page()->m_infoUI->ShownUID(), 1002u);
  ClickAt(*Page()->m_infoUI->m_purchaseBtn, 60);
  EXPECT_EQ(RecordingServer::Count("PurchaseCashPackage"), 1);
  EXPECT_EQ(Page()->m_infoUI->m_buyLimitText->GetText(), "2 of 3 left today");
  Draw("package_bought");
  for (int i = 0; i < 5 && !RewardPopups().empty(); ++i) {
    Click(RewardPopups().front()->m_touchBtn);
    Frames(40);
  }
  ASSERT_TRUE(RewardPopups().empty());
  ClickAt(*Page()->m_closeBtn, 40);
  EXPECT_EQ(Page(), nullptr);
  EXPECT_TRUE(stepEnded);
}

}  // namespace
