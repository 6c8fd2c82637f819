// The town menu's event buttons in the shipped town, drawn offscreen and
// pressed with the mouse: the exchange and everyday events run in the
// shipped tables, so their buttons show from the start; the season pass's
// button shows only once a pass runs for a player far enough on. Each press
// closes the menu and opens the event's screen; closing the screen brings
// the menu back.
#include "framework/app/ui/modal/msg_box.h"
#include "platform/input/input.h"
#include "shop/everyday_event.h"
#include "shop/exchange_event.h"
#include "shop/goods_tabs.h"
#include "shop/season_pass.h"
#include "shop/shop_popup.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/app/running_passes.h"
#include "town/world/town_menu_badges.h"
#include "ui/common/msg_box_extensions.h"
#include "ui/common/multi_reward.h"

namespace {

class TownEventButtonsDrawn : public drawn_town::DrawnTown {
 protected:
  static bool Shown(const platform::Ref<platform::Button>& button) {
    return button.Get() != nullptr && button->GetGameObject().ActiveInHierarchy();
  }
  template <class T>
  T* Open() {
    T* screen = road.Find<T>();
    return screen != nullptr && screen->GetGameObject().ActiveInHierarchy() ? screen : nullptr;
  }
  // Presses the button, waits for the event's screen, closes it with the
  // mouse and waits for the menu to come back.
  template <class Screen>
  void OpensAndComesBack(const platform::Ref<platform::Button>& button, const std::string& name) {
    ASSERT_TRUE(Shown(button)) << name;
    Click(*button);
    ASSERT_TRUE(road.StepUntil([&] { return Open<Screen>() != nullptr && !Menu().GetGameObject().ActiveInHierarchy(); },
                               600))
        << name << ": the press opened no screen over a closed menu";
    road.runtime->Step(90);
    Draw("town_event_buttons_" + name);
    Screen* screen = Open<Screen>();
    ASSERT_NE(screen, nullptr);
    Click(*screen->m_closeBtn);
    ASSERT_TRUE(road.StepUntil([&] { return Open<Screen>() == nullptr && HudReady(); }, 600))
        << name << ": the menu did not come back after the screen closed";
  }
};

TEST_F(TownEventButtonsDrawn, TheExchangeAndEverydayButtonsOpenTheirScreensWithTheMouse) {
  Draw("town_event_buttons_menu");
  OpensAndComesBack<PomeloExchangeEvent_UICtrl>(Menu().ExchangeEventBtn, "exchange");
  OpensAndComesBack<PomeloEverydayEvent_UICtrl>(Menu().EverydayEventBtn, "everyday");
}

TEST_F(TownEventButtonsDrawn, TheSeasonPassButtonShowsOnlyWhileAPassRunsAndOpensThePass) {
  EXPECT_FALSE(Shown(Menu().SeasonPassBtn)) << "a new player has no pass";
  // A pass runs for a player past stage 9: the menu shows its button the
  // next time it is set up.
  PomeloGame::MyUserInfo().MatchStage = 12;
  running_passes::RunSeasonPass();
  platform::World& world = road.runtime->GetWorld();
  world.SetActive(Menu().GetGameObject(), false);
  world.SetActive(Menu().GetGameObject(), true);
  road.runtime->Step(3);
  ASSERT_TRUE(Shown(Menu().SeasonPassBtn));
  OpensAndComesBack<PomeloSeasonPass_UICtrl>(Menu().SeasonPassBtn, "season_pass");
}

// Next level without rubies offers the ruby shop; its Yes opens the shop
// from the pass.
class PassRubyShopDrawn : public TownEventButtonsDrawn {
 protected:
  // The first button of the message box shown, or none.
  platform::Button* BoxYes() {
    MsgBox* box = road.Find<MsgBox>();
    if (box == nullptr || !box->GetGameObject().ActiveInHierarchy()) return nullptr;
    for (const MsgBox::ButtonInfo& group : box->ButtonGroups()) {
      if (group.Root.Get() != nullptr && group.Root->ActiveInHierarchy() && !group.Buttons.empty()) {
        return group.Buttons.front().Get();
      }
    }
    return nullptr;
  }
  PomeloShop_UICtrl* OpenTheShopFromThePass() {
    PomeloGame::MyUserInfo().MatchStage = 12;
    running_passes::RunSeasonPass();
    PomeloGame::MyUserInfo().RubyPoint = 0;
    PomeloGame::MyUserInfo().FreeRubyPoint = 0;
    platform::World& world = road.runtime->GetWorld();
    world.SetActive(Menu().GetGameObject(), false);
    world.SetActive(Menu().GetGameObject(), true);
    road.runtime->Step(3);
    EXPECT_TRUE(Shown(Menu().SeasonPassBtn));
    if (!Shown(Menu().SeasonPassBtn)) return nullptr;
    Click(*Menu().SeasonPassBtn);
    PomeloSeasonPass_UICtrl* pass = nullptr;
    EXPECT_TRUE(road.StepUntil([&] { return (pass = Open<PomeloSeasonPass_UICtrl>()) != nullptr; }, 600));
    if (pass == nullptr) return nullptr;
    road.runtime->Step(90);
    Click(*pass->m_scoreUI->m_purchaseScoreBtn);
    platform::Button* yes = nullptr;
    EXPECT_TRUE(road.StepUntil([&] { return (yes = BoxYes()) != nullptr; }, 300)) << "no question about buying rubies";
    if (yes == nullptr) return nullptr;
    road.runtime->Step(30);
    Click(*yes);
    PomeloShop_UICtrl* shop = nullptr;
    EXPECT_TRUE(road.StepUntil([&] {
      shop = Open<PomeloShop_UICtrl>();
      return shop != nullptr && shop->GetGameObject().GetComponent<platform::CanvasGroup>()->Interactable();
    }, 600)) << "Yes opened no shop";
    if (shop == nullptr) return nullptr;
    road.runtime->Step(60);
    EXPECT_EQ(shop->Category(), PomeloShop_UICtrl::ShopCategory::Ruby);
    return shop;
  }
};

// The shop comes over the pass (a click on its gold tab reaches it, not the
// pass beneath), and the back key closes the shop, the top screen, and
// leaves the pass open.
TEST_F(PassRubyShopDrawn, TheShopComesOverThePassAndTheBackKeyClosesIt) {
  PomeloShop_UICtrl* shop = OpenTheShopFromThePass();
  ASSERT_NE(shop, nullptr);
  Draw("season_pass_ruby_shop");
  Click(*shop->GoldCategoryBtn);
  road.runtime->Step(5);
  EXPECT_EQ(shop->Category(), PomeloShop_UICtrl::ShopCategory::Gold) << "the click on the shop's tab reached the pass";

  platform::Input::PressBackKey();
  road.runtime->Step(1);
  ASSERT_TRUE(road.StepUntil([&] { return Open<PomeloShop_UICtrl>() == nullptr; }, 600)) << "the back key left the shop";
  EXPECT_EQ(PomeloMsgBoxExtensions::QuitBox(), nullptr) << "the back key asked to quit over the shop";
  EXPECT_NE(Open<PomeloSeasonPass_UICtrl>(), nullptr) << "the pass under the shop stays";
}

// Rubies bought in that shop: the rewards come over the shop (a click takes
// them away); spent on the pass's level once the shop has closed, and the
// pass closed, the HUD's counter shows what is left.
TEST_F(PassRubyShopDrawn, RubiesBoughtThereReachTheHudsCounter) {
  PomeloShop_UICtrl* shop = OpenTheShopFromThePass();
  ASSERT_NE(shop, nullptr);
  auto& tab = *static_cast<PomeloRubyShop_UICtrl*>(shop->Tab(PomeloShop_UICtrl::ShopCategory::Ruby));
  ASSERT_FALSE(tab.PieceUIs().empty());
  Click(*tab.PieceUIs().front()->PieceBtn);
  ASSERT_TRUE(road.StepUntil([&] { return tab.PurchaseUI->GetGameObject().ActiveInHierarchy(); }, 120));
  road.runtime->Step(40);
  Click(*tab.PurchaseUI->PurchaseBtn);
  ASSERT_TRUE(road.StepUntil([&] { return !tab.IsPurchasing(); }, 900));
  ASSERT_EQ(PomeloGame::MyTotalRuby(), 100u) << "the store's purchase reached the offline server";
  PomeloMultiReward_UICtrl* reward = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (reward = Open<PomeloMultiReward_UICtrl>()) != nullptr; }, 300));
  road.runtime->Step(90);
  Draw("season_pass_ruby_shop_reward");
  Click(*reward->m_touchBtn);
  ASSERT_TRUE(road.StepUntil([&] { return Open<PomeloMultiReward_UICtrl>() == nullptr; }, 300))
      << "the click on the rewards reached the shop beneath";

  Click(*shop->CloseBtn);
  ASSERT_TRUE(road.StepUntil([&] { return Open<PomeloShop_UICtrl>() == nullptr; }, 600));
  PomeloSeasonPass_UICtrl* pass = Open<PomeloSeasonPass_UICtrl>();
  ASSERT_NE(pass, nullptr);
  road.runtime->Step(30);
  // The rubies bought are spent on the level the pass offered.
  Click(*pass->m_scoreUI->m_purchaseScoreBtn);
  platform::Button* yes = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (yes = BoxYes()) != nullptr; }, 300)) << "no question about the level's price";
  road.runtime->Step(30);
  Click(*yes);
  ASSERT_TRUE(road.StepUntil([&] { return PomeloGame::MyTotalRuby() == 0; }, 600)) << "the level was not bought";
  road.runtime->Step(30);
  Click(*pass->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return Open<PomeloSeasonPass_UICtrl>() == nullptr && HudReady(); }, 600));
  EXPECT_EQ(Menu().RubyText->GetText(), TownMenu_UICtrl::FormatCount(0));
}

}  // namespace

namespace {

// The day's attendance reward is taken over the settled town, the HUD
// shown beneath the calendar: the fourth day's free rubies reach the
// HUD's counter as they are paid, not at the next opening of the menu.
class AttendanceRubiesDrawn : public drawn_town::DrawnTown {};

TEST_F(AttendanceRubiesDrawn, TheFourthDaysRubiesReachTheHudsCounterAsTheyArePaid) {
  ASSERT_NO_FATAL_FAILURE(RelaunchWith([](nlohmann::json& user) {
    user["MatchStage"] = 9;  // past the stage that opens the attendance
    user["AttendanceBasic"]["m_day"] = 4;
    user["AttendanceBasic"]["m_checkable"] = true;
  }));
  ASSERT_TRUE(road.StepUntil([] { return HudReady(); }));
  EXPECT_GE(road.attendanceClosed, 1) << "the calendar was shown";
  EXPECT_EQ(PomeloGame::MyTotalRuby(), 10u) << "the fourth day pays ten free rubies";
  EXPECT_EQ(Menu().RubyText->GetText(), TownMenu_UICtrl::FormatCount(10));
}

}  // namespace
