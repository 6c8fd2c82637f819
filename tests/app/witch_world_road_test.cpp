// The witch world in the shipped game, drawn offscreen and used with the
// mouse: at an hour the offline server's calendar has the world open, a
// player past the unlocking chapter enters it from the HUD's button, sees
// the ladder the server drew with each stage's points from the shipped
// tables, opens the current stage's ready popup and closes it back to the
// ladder or plays the stage, and leaves back to the town.
#include "progression/witch_world/witch_world_open_button.h"
#include "progression/witch_world/witch_world_screens.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/npc/witch_world_timer.h"
#include "ui/common/popup_stack.h"

namespace {

class WitchWorldRoad : public drawn_town::DrawnTown {
 protected:
  // The state each stage of the ladder shows.
  static std::vector<std::string> Ladder(const TownWitchWorldMain_UICtrl& main) {
    std::vector<std::string> out;
    std::vector<const TownWitchWorldStagePiece_UICtrl*> all;
    for (const auto& p : main.m_pieces) all.push_back(p.Get());
    all.push_back(main.m_bigPiece.Get());
    for (const TownWitchWorldStagePiece_UICtrl* p : all) {
      const std::string points = p->m_pointText->GetText();
      out.push_back(!p->GetGameObject().ActiveSelf() ? "hidden"
                    : p->m_clearPanel->ActiveSelf()  ? "cleared"
                    : p->m_enablePanel->ActiveSelf() ? "current " + points
                                                     : "locked " + points);
    }
    return out;
  }

  // Clears the unlocking chapter and enters the world from the HUD's
  // button; the main screen is open and usable when this returns.
  void Enter(TownWitchWorldMain_UICtrl*& main) {
    TownWitchWorldOpen_UICtrl* button = road.Find<TownWitchWorldOpen_UICtrl>();
    ASSERT_NE(button, nullptr);
    PomeloGame::MyUserInfo().ChapterID = 33;
    road.runtime->Step(2);
    Click(*button->m_button);
    ASSERT_TRUE(road.StepUntil([&] {
      main = TownWitchWorldMain_UICtrl::UInst();
      return main != nullptr && main->GetGameObject().ActiveInHierarchy() && !OpalSceneSYS::IsLoading() &&
             main->m_canvasGroup->Interactable();
    })) << "the witch world's main screen never opened";
  }

  static bool Settled(const TownWitchWorldReadyPopup_UICtrl& ready) {
    return !PomeloPopupUIManager::Inst()->IsTransiting() && ready.m_canvasGroup->Interactable();
  }
};

}  // namespace

TEST_F(WitchWorldRoad, ThePlayerEntersFromTheHudSeesTheDrawnLadderAndLeavesBackToTown) {
  ASSERT_TRUE(TownWitchWorldMgr::IsExist()) << "the town scene carries the witch world's manager";
  ASSERT_TRUE(TownWitchWorldMgr::IsOpen()) << "the calendar has the world open at 19:00 UTC";
  TownWitchWorldOpen_UICtrl* button = road.Find<TownWitchWorldOpen_UICtrl>();
  ASSERT_NE(button, nullptr) << "the HUD carries the witch world's button";
  EXPECT_EQ(button->CurrentClick(), TownWitchWorldOpen_UICtrl::Click::Guide) << "a new player has not unlocked it";

  // The unlocking chapter is cleared: the button hears of it and enters.
  PomeloGame::MyUserInfo().ChapterID = 33;
  road.runtime->Step(2);
  ASSERT_EQ(button->CurrentClick(), TownWitchWorldOpen_UICtrl::Click::OpenByTutorial);
  EXPECT_TRUE(button->m_activeImg->GetGameObject().ActiveSelf()) << "lit while the world is open";
  Click(*button->m_button);
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    main = TownWitchWorldMain_UICtrl::UInst();
    return main != nullptr && main->GetGameObject().ActiveInHierarchy() && !OpalSceneSYS::IsLoading() &&
           main->m_canvasGroup->Interactable();
  })) << "the witch world's main screen never opened";
  EXPECT_TRUE(road.Loaded("WitchWorld"));
  EXPECT_FALSE(main->IsShutdown());

  // The server drew a ladder of five; the tables pay 100, 150, 200, 250
  // for the ordinary stages and 500 for the last.
  ASSERT_EQ(PomeloGame::MyWitchInfo().Stages.size(), 5u);
  EXPECT_EQ(TownWitchWorldMain_UICtrl::WitchData().size(), 5u);
  EXPECT_EQ(TownWitchWorldMain_UICtrl::MatchData().size(), 5u);
  const std::uint32_t first = PomeloGame::MyWitchInfo().Stages[0].m_witchUID;
  EXPECT_TRUE(first == 1 || first == 6) << first;
  EXPECT_EQ(Ladder(*main), (std::vector<std::string>{"current 100", "locked 150", "locked 200", "locked 250",
                                                      "locked 500"}));
  EXPECT_EQ(main->m_remainTimeText->GetText().size(), 8u) << "hh:mm:ss";
  Draw("witch_world_shipped_map");
  const glm::vec3 current = ColourAt(*main->m_pieces[0]->m_enablePanel->GetComponent<platform::Image>());
  const glm::vec3 locked = ColourAt(*main->m_pieces[1]->m_disablePanel->GetComponent<platform::Image>());
  EXPECT_GT(current.b, current.g) << "the current stage shows its violet face";
  EXPECT_NEAR(locked.r, locked.g, 0.08f) << "a locked stage is grey";

  // A locked stage opens nothing.
  Click(*main->m_pieces[1]->m_button);
  EXPECT_FALSE(main->m_readyUI->GetGameObject().ActiveSelf());
  EXPECT_TRUE(main->m_readyUI->HasData()) << "the current stage's row reached its ready popup";

  // The close button leaves: the area goes and the town's HUD comes back.
  road.runtime->Step(5);
  Click(*main->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return !road.Loaded("WitchWorld") && HudReady(); }, 600))
      << "the town never came back";
  EXPECT_EQ(TownWitchWorldMain_UICtrl::UInst(), nullptr);
  EXPECT_TRUE(TownMainUI::Ext()->TownMenuUI()->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(log.ErrorCount(), log.Count("(Preload): not found resource location."));
}

TEST_F(WitchWorldRoad, TheCurrentStageOpensItsReadyPopupWhoseCloseButtonReturnsToTheLadder) {
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  TownWitchWorldReadyPopup_UICtrl* ready = main->m_readyUI.Get();
  ASSERT_NE(ready, nullptr);
  const PersistentWitchWorldData& row = TownWitchWorldMain_UICtrl::WitchData()[0];

  Click(*main->m_pieces[0]->m_button);
  ASSERT_TRUE(road.StepUntil([&] { return ready->GetGameObject().ActiveInHierarchy() && Settled(*ready); }, 600))
      << "the ready popup never finished opening";
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Top(), ready);
  EXPECT_EQ(ready->m_title->GetText().empty(), false);
  ASSERT_NE(ready->StageData(), nullptr) << "the stage's match row reached the popup";
  EXPECT_EQ(ready->StageData()->m_mode, MatchModeType::REGULAR);
  int goals = 0;
  for (const auto& goal : ready->m_goalRegular->m_pieces) goals += goal->GetGameObject().ActiveSelf() ? 1 : 0;
  EXPECT_GT(goals, 0) << "the goals of stage " << row.m_witchID << " are shown";
  Draw("witch_world_shipped_ready");

  Click(*ready->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return !ready->GetGameObject().ActiveSelf() && Settled(*ready); }, 600))
      << "the close button never closed the ready popup";
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 0u);
  EXPECT_TRUE(road.Loaded("WitchWorld")) << "closing the popup stays in the world";
  EXPECT_TRUE(main->m_canvasGroup->Interactable()) << "the ladder is usable again";
  EXPECT_EQ(log.ErrorCount(), log.Count("(Preload): not found resource location."));
}

TEST_F(WitchWorldRoad, PlayInTheReadyPopupStartsTheWitchStage) {
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  TownWitchWorldReadyPopup_UICtrl* ready = main->m_readyUI.Get();
  Click(*main->m_pieces[0]->m_button);
  ASSERT_TRUE(road.StepUntil([&] { return ready->GetGameObject().ActiveInHierarchy() && Settled(*ready); }, 600));

  Click(*ready->m_playBtn);
  ASSERT_TRUE(road.StepUntil([&] {
    return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
           __MODE_::IsStarted();
  })) << "the witch stage never played";
  EXPECT_EQ(MatchGame::ViewType(), MatchViewType::WITCH);
  ASSERT_NE(MatchGame::WitchData(), nullptr);
  EXPECT_EQ(MatchGame::WitchData()->m_witchID, PomeloGame::MyWitchInfo().Stages[0].m_witchUID)
      << "the stage started is the ladder's current one";
  EXPECT_FALSE(log.Contains("no stage data to load"));
}
