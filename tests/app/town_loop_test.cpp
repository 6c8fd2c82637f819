// The whole loop through the town, headless, over the shipped content and a
// fresh data folder: make the account, stand in the town, tap the HUD's play
// button, start stage 1 from the ready popup, win it, and stand in the town
// again with the stage counted and the town's state carried across; then
// the ready popup's inventory button, which shows the assistants' skins.
#include <gtest/gtest.h>

#include "collections/inventory/town_inventory_assistant.h"
#include "collections/inventory/town_inventory_avatar.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "framework/app/ui/modal/msg_box.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/app/road_fixture.h"
#include "tests/net/protocol/game_framework.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/loading_screens.h"

namespace {

class TownLoop : public stage_road::CRoadTest {
 protected:
  TownLoop() : CRoadTest("pomelo_town_loop") { HoldUpright(); }
  // A new account's figure does not wear the skin the carousel shows
  // first: the close asks, and the player leaves (the box's first button).
  bool MenuReady() {
    return TownMainUI::IsExist() && TownMainUI::Ext()->TownMenuUI() != nullptr &&
           TownMainUI::Ext()->TownMenuUI()->IsStable() && TownManager::IsExist() && TownManager::Inst()->IsMainAction();
  }
};

TEST_F(TownLoop, PlayFromTheHudWinsStageOneAndComesBackToTheTown) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_EQ(PomeloGame::MyUserInfo().MatchStage, 0);
  ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600)) << "the town's menu never became the player's";
  EXPECT_EQ(TownManager::Inst()->StateFlags(), 34u);

  for (int attempt = 0; attempt < 4 && PomeloGame::MyUserInfo().MatchStage == 0; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600));
    TownMenu_UICtrl* menu = TownMainUI::Ext()->TownMenuUI();
    Tap(*menu->MatchReadyBtn);
    ASSERT_TRUE(road.StepUntil([&] {
      const BasicMatchReadyPopup_UICtrl* popup = menu->ReadyPopup();
      return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() &&
             !PomeloPopupUIManager::Inst()->IsTransiting() && !OpalSceneSYS::IsLoading();
    }, 300)) << "the ready popup never opened";
    EXPECT_FALSE(menu->GetGameObject().ActiveInHierarchy()) << "the menu gave way to the popup";
    if (attempt == 0) {
      // Stage 1's ready step: its line shown, the play button is pressed
      // through its cut-out.
      ASSERT_TRUE(road.StepUntil([&] { return road.StepHeld("Tutorial_1-2"); }, 600)) << "the ready step never held";
    }
    Tap(*menu->ReadyPopup()->PlayBtn);

    std::string why;
    const bool cleared = road.PlayLoadedStage(&why);
    EXPECT_FALSE(TutorialMgr::IsPlaying(TutorialID::PLAY_MATCH)) << "the ready step closed as the stage began";
    ASSERT_TRUE(why.empty()) << why;
    EXPECT_EQ(TownGame::StageFlags & TownStateFlagLayout::AREA_TYPE_MASK, 2u) << "the town was saved on leaving";
    ASSERT_TRUE(road.Report(0, cleared));
  }
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 1);
  ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600)) << "the town's menu did not come back";
  EXPECT_EQ(TownManager::Inst()->StateFlags(), 34u);
  EXPECT_EQ(TownMainUI::Ext()->TownMenuUI()->StageText->GetText(), "Stage 2");
  EXPECT_EQ(TutorialMgr::FW()->CurrentID(), TutorialID::INVALID);
  EXPECT_FALSE((*PomeloGame::FW()->SaveData()->AvilableTutorial)[static_cast<std::size_t>(TutorialID::PLAY_MATCH)])
      << "the ready step is done";

  // The ready popup's inventory button, now that no step holds the popup:
  // the assistants' skins over the town, then the same popup again.
  TownMenu_UICtrl* menu = TownMainUI::Ext()->TownMenuUI();
  Tap(*menu->MatchReadyBtn);
  BasicMatchReadyPopup_UICtrl* ready = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    ready = menu->ReadyPopup();
    return ready != nullptr && ready->GetGameObject().ActiveInHierarchy() &&
           !PomeloPopupUIManager::Inst()->IsTransiting() && !OpalSceneSYS::IsLoading();
  }, 300)) << "the ready popup never opened again";
  road.Step(60);
  const platform::Ref<BasicMatchReadyPopup_UICtrl> kept(ready);
  ASSERT_NO_FATAL_FAILURE(VisitAssistantSkins(*ready->m_inventoryBtn, "over the town"));
  ASSERT_TRUE(road.StepUntil([&] {
    return !InventoryManager::IsExist() && kept.Get() != nullptr && kept->GetGameObject().ActiveInHierarchy() &&
           !PomeloPopupUIManager::Inst()->IsTransiting();
  }, 900)) << "the inventory's close did not bring the same ready popup back";
}

}  // namespace
