// Into a stage and on to the next one through the stage screens, headless,
// over the shipped content and the offline server, every step a tap: the
// HUD's play button, the ready popup's play, a won stage, the result's
// Next, the next stage's ready popup over the finished board, its stage
// list, a stage chosen there, and that stage played.
#include <gtest/gtest.h>

#include "collections/inventory/town_inventory_assistant.h"
#include "collections/inventory/town_inventory_avatar.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "match/screens/stage_list/match_list_popup.h"
#include "tests/app/road_fixture.h"
#include "tests/net/protocol/game_framework.h"
#include "framework/app/ui/modal/msg_box.h"
#include "shop/shop_popup.h"
#include "story/tutorial/tutorial_mgr.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_manager.h"
#include "ui/common/loading_screens.h"
#include "town/world/town_menu.h"

namespace {

class ReadyRoad : public stage_road::CRoadTest {
 protected:
  ReadyRoad() : CRoadTest("pomelo_ready_road") { HoldUpright(); }

  // The shown popup of type T once the popup stack is at rest.
  template <class T>
  T* Shown() {
    T* shown = nullptr;
    road.runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(false)) {
        if (!c->IsDestroyed() && c->GetGameObject().ActiveInHierarchy()) shown = c;
      }
    });
    if (shown == nullptr || !PomeloPopupUIManager::IsExist() || PomeloPopupUIManager::Inst()->IsTransiting()) return nullptr;
    return shown;
  }
  bool MenuReady() {
    return TownMainUI::IsExist() && TownMainUI::Ext()->TownMenuUI() != nullptr &&
           TownMainUI::Ext()->TownMenuUI()->IsStable() && TownManager::IsExist() && TownManager::Inst()->IsMainAction();
  }
};

TEST_F(ReadyRoad, PlayWinNextThenTheStageListLeadsIntoAnotherStage) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600));
  Tap(*TownMainUI::Ext()->TownMenuUI()->MatchReadyBtn);
  BasicMatchReadyPopup_UICtrl* ready = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (ready = Shown<BasicMatchReadyPopup_UICtrl>()) != nullptr; }, 300));
  EXPECT_EQ(ready->m_stageUI->m_stageText->GetText(), "01");
  EXPECT_TRUE(ready->m_goalRegular->GetGameObject().ActiveSelf());
  ASSERT_TRUE(road.StepUntil([&] { return road.StepHeld("Tutorial_1-2"); }, 600)) << "stage 1's ready step never held";
  Tap(*ready->PlayBtn);
  std::string why;
  ASSERT_TRUE(road.PlayLoadedStage(&why)) << why;
  EXPECT_FALSE((*PomeloGame::FW()->SaveData()->AvilableTutorial)[static_cast<std::size_t>(TutorialID::PLAY_MATCH)])
      << "the ready step closed as its cut-out's click began the stage";

  // The result's Next: the ready popup of stage 2 opens over the finished board.
  ASSERT_TRUE(road.StepUntil([&] {
    road.CloseRewardPopups();
    stage_road::CStageRoad::SkipCutScene();
    auto* main = MatchRegularView_Basic_Main::IsExist() ? MatchRegularView_Basic_Main::Ext() : nullptr;
    auto* ui = main != nullptr ? main->ResultUI() : nullptr;
    return ui != nullptr && ui->m_closeUI.m_nextBtn && ui->m_closeUI.m_nextBtn->IsInteractable();
  }, 6000)) << "the result never offered Next";
  // The stars the offline server kept for the won stage, reported by now.
  ASSERT_NE(CPomeloProtocolWithDummy::DummyDB(), nullptr);
  const std::vector<int> kept = CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.MatchStars;
  ASSERT_EQ(kept.size(), 1u);
  const int won = kept[0];
  EXPECT_GE(won, 1);
  EXPECT_LE(won, 3);
  Tap(*MatchRegularView_Basic_Main::Ext()->ResultUI()->m_closeUI.m_nextBtn);
  ASSERT_TRUE(road.StepUntil([&] { return (ready = Shown<BasicMatchReadyPopup_UICtrl>()) != nullptr; }, 600))
      << "no ready popup over the result";
  EXPECT_EQ(PomeloGame::MyUserInfo().CurrentMatchStage, 1);
  EXPECT_EQ(ready->m_stageUI->m_stageText->GetText(), "02");
  const auto* listener = dynamic_cast<const CResultViewReadyListener*>(ready->Listener());
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->Kind(), BasicMatchReadyOpener::From::BasicSuccess);

  // Its inventory button over the finished stage: the assistants' skins,
  // then the same popup again.
  const platform::Ref<BasicMatchReadyPopup_UICtrl> beforeInventory(ready);
  ASSERT_NO_FATAL_FAILURE(VisitAssistantSkins(*ready->m_inventoryBtn, "over the stage"));
  ASSERT_TRUE(road.StepUntil([&] { return !InventoryManager::IsExist() && (ready = Shown<BasicMatchReadyPopup_UICtrl>()) != nullptr; },
                             900))
      << "the inventory's close did not bring the ready popup back";
  EXPECT_EQ(ready, beforeInventory.Get()) << "the same ready popup comes back";

  // The stage list: one page, stage 1 played, stage 2 open, stage 3 locked.
  Tap(*ready->MatchListBtn);
  MatchListPopup_UICtrl* list = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (list = Shown<MatchListPopup_UICtrl>()) != nullptr; }, 600));
  EXPECT_EQ(list->PageButtons().size(), 1u);
  ASSERT_GE(list->StageButtons().size(), 3u);
  MatchBtn_UICtrl* first = list->StageButtons()[0].Get();
  MatchBtn_UICtrl* third = list->StageButtons()[2].Get();
  EXPECT_FLOAT_EQ(first->Group()->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(third->Group()->Alpha(), 0.5f) << "a stage past the player's progress looks locked";
  EXPECT_FALSE(third->Group()->Interactable());
  // The won stage shows the stars it earned; the open one none.
  ASSERT_EQ(first->StarObjs.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(first->StarObjs[k]->ActiveSelf(), k < won) << k;
    EXPECT_EQ(first->StarObjsDeactive[k]->ActiveSelf(), k >= won) << k;
    EXPECT_FALSE(list->StageButtons()[1]->StarObjs[k]->ActiveSelf()) << k;
  }
  // The whole ladder shows: the stages past the open one, locked.
  ASSERT_GE(list->StageButtons().size(), 4u);
  MatchBtn_UICtrl* fourth = list->StageButtons()[3].Get();
  EXPECT_TRUE(fourth->GetGameObject().ActiveSelf()) << "a shipped stage has its button";
  EXPECT_FLOAT_EQ(fourth->Group()->Alpha(), 0.5f);
  EXPECT_FALSE(fourth->Group()->Interactable());

  const BasicMatchReadyPopup_UICtrl* previous = ready;
  const platform::Ref<MatchListPopup_UICtrl> previousList(list);
  const platform::Ref<BasicMatchReadyPopup_UICtrl> previousReady(ready);
  Tap(*first->MatchBtn);
  ASSERT_TRUE(road.StepUntil([&] {
    ready = Shown<BasicMatchReadyPopup_UICtrl>();
    return ready != nullptr && ready != previous && PomeloPopupUIManager::Inst()->Count() == 1;
  }, 600)) << "the chosen stage's popup opens as the only one: stage " << PomeloGame::MyUserInfo().CurrentMatchStage
             << ", stack " << PomeloPopupUIManager::Inst()->Count() << ", shown " << (ready != nullptr)
             << (ready == previous ? " (the old one)" : "");
  EXPECT_EQ(Shown<MatchListPopup_UICtrl>(), nullptr);
  EXPECT_TRUE(previousList.Get() == nullptr || previousList->IsDestroyed()) << "the list went";
  EXPECT_TRUE(previousReady.Get() == nullptr || previousReady->IsDestroyed()) << "the popup below it went";
  EXPECT_EQ(PomeloGame::MyUserInfo().CurrentMatchStage, 0);
  EXPECT_EQ(ready->m_stageUI->m_stageText->GetText(), "01");
  Tap(*ready->PlayBtn);
  ASSERT_TRUE(road.PlayLoadedStage(&why)) << why;
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 1);
}

// From the town's ready popup the sphere button opens the shop's game-item
// tab, the shop library's screen.
TEST_F(ReadyRoad, TheReadyPopupsSphereButtonOpensTheItemShop) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600));
  Tap(*TownMainUI::Ext()->TownMenuUI()->MatchReadyBtn);
  BasicMatchReadyPopup_UICtrl* ready = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (ready = Shown<BasicMatchReadyPopup_UICtrl>()) != nullptr; }, 300));
  ASSERT_TRUE(ready->m_buyMagicSphereBtn->IsInteractable());
  Tap(*ready->m_buyMagicSphereBtn);
  PomeloShop_UICtrl* shop = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (shop = Shown<PomeloShop_UICtrl>()) != nullptr; }, 600));
  EXPECT_EQ(shop->Category(), PomeloShop_UICtrl::ShopCategory::GameItem);
}

}  // namespace
