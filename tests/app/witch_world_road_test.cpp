// The witch world in the shipped game, drawn offscreen and used with the
// mouse: at an hour the offline server's calendar has the world open, a
// player past the unlocking chapter enters it from the HUD's button, sees
// the ladder the server drew with each stage's points from the shipped
// tables, opens the current stage's ready popup and closes it back to the
// ladder or plays the stage, and leaves back to the town. A stage played to
// its end comes back to the ladder while the window lasts, and to the town
// once it has closed. The shop asks for an offer in its purchase panel and
// its shopkeeper answers a touch.
#include "game/shell/sound_manager.h"
#include "match/logic/match_assist.h"
#include "match/modes/match_turn_mode.h"
#include "match/screens/views/match_regular_main_view.h"
#include "progression/witch_world/witch_world_open_button.h"
#include "progression/witch_world/witch_world_screens.h"
#include "shop/heart_shop.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/core/random.h"
#include "platform/text/format.h"
#include "tests/app/witch_world_road_kit.h"
#include "tests/platform/render/render_fixture.h"
#include "tests/support/answer_wait.h"
#include "tests/support/state_trail.h"
#include "town/npc/balloon_manager.h"
#include "town/npc/witch_world_timer.h"
#include "town/world/town_camera.h"
#include "ui/common/msg_box_extensions.h"
#include "ui/common/popup_stack.h"

namespace {

using namespace std::chrono_literals;

// The seeds the hint player wins the ladder's first stage from: played
// straight through, and on from the moment the window closed.
constexpr std::uint64_t kWinningSeed = 16;
constexpr std::uint64_t kSpheresBackWinningSeed = 7;

class WitchWorldRoad : public witch_road::CWitchWorldRoad {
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

  // The current stage's ready popup opened from the ladder and its play
  // button pressed: the witch stage loads.
  void StartCurrentStage(TownWitchWorldMain_UICtrl& main) {
    TownWitchWorldReadyPopup_UICtrl* ready = main.m_readyUI.Get();
    ASSERT_NE(ready, nullptr);
    // The stage's boards follow its seed and the swaps only: from this one
    // the hint player wins it.
    platform::Random::Seed(kWinningSeed);
    Click(*main.m_pieces[0]->m_button);
    ASSERT_TRUE(road.StepUntil([&] { return ready->GetGameObject().ActiveInHierarchy() && Settled(*ready); }, 600))
        << "the ready popup never finished opening";
    Click(*ready->m_playBtn);
  }

  // The won stage's result screen left by its close button, once offered.
  void LeaveWonStage() {
    const auto closeBtn = []() -> platform::Button* {
      MatchRegularView_Witch_Main* view = MatchRegularView_Witch_Main::IsExist() ? MatchRegularView_Witch_Main::Ext()
                                                                                 : nullptr;
      MatchRegular_ResultUI_Witch* ui = view != nullptr ? view->ResultUI() : nullptr;
      platform::Button* button = ui != nullptr ? ui->m_closeUI.CloseBtn.Get() : nullptr;
      return button != nullptr && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable() ? button
                                                                                                         : nullptr;
    };
    ASSERT_TRUE(road.StepUntil([&] { return closeBtn() != nullptr; }, 6000))
        << "the witch stage's result screen never offered its close button";
    ASSERT_TRUE(road.WitchSuccessView()->RecvClearMatch()) << "the clear was reported";
    closeBtn()->OnClick().Invoke();
  }

  // The ladder is up and usable after the way back from a stage.
  bool BackOnTheLadder() {
    TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
    return main != nullptr && main->GetGameObject().ActiveInHierarchy() && !OpalSceneSYS::IsLoading() &&
           main->m_canvasGroup->Interactable() && road.Loaded("WitchWorld");
  }

  int UnexpectedErrors() const { return log.ErrorCount(); }

  // The town's camera looks and its balloons float: the town is given
  // back, or (false) both have stepped aside for the area.
  void ExpectTheTownShows(bool shown, const char* when) {
    // The road finds only what is active: a camera switched off is not found.
    TownCamera* camera = road.Find<TownCamera>();
    EXPECT_EQ(camera != nullptr && camera->GetGameObject().ActiveInHierarchy(), shown) << when << ": the town's camera";
    ASSERT_TRUE(TownBalloonMgr::IsExist());
    const TownBalloonMgr& balloons = *TownBalloonMgr::Inst();
    EXPECT_EQ(balloons.IsShowAll(balloons.LayerFlag()), shown) << when << ": the town's balloons";
    if (!shown) {
      EXPECT_EQ(balloons.ActiveFlags() & balloons.LayerFlag(), 0) << when << ": a balloon layer shows";
    }
  }
};

}  // namespace

TEST_F(WitchWorldRoad, ThePlayerEntersFromTheHudSeesTheDrawnLadderAndLeavesBackToTown) {
  ASSERT_TRUE(TownWitchWorldMgr::IsExist()) << "the town scene carries the witch world's manager";
  ASSERT_TRUE(TownWitchWorldMgr::IsOpen()) << "the calendar has the world open at 19:00 UTC";
  TownWitchWorldOpen_UICtrl* button = road.Find<TownWitchWorldOpen_UICtrl>();
  ASSERT_NE(button, nullptr) << "the HUD carries the witch world's button";
  EXPECT_EQ(button->CurrentClick(), TownWitchWorldOpen_UICtrl::Click::Guide) << "a new player has not unlocked it";

  // The unlocking chapter is cleared: the day's invitation comes and is
  // closed, and the button hears of the unlock and enters.
  ASSERT_NO_FATAL_FAILURE(UnlockTheWitchWorld());
  ASSERT_EQ(button->CurrentClick(), TownWitchWorldOpen_UICtrl::Click::OpenByTutorial);
  EXPECT_TRUE(button->m_activeImg->GetGameObject().ActiveSelf()) << "lit while the world is open";
  Click(*button->m_button);
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_TRUE(witch_road::MainScreenOpens(road, main)) << "the witch world's main screen never opened";
  EXPECT_TRUE(road.Loaded("WitchWorld"));
  EXPECT_FALSE(main->IsShutdown());
  ASSERT_NO_FATAL_FAILURE(ExpectTheTownShows(false, "in the area"));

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
  ASSERT_NO_FATAL_FAILURE(ExpectTheTownShows(true, "back in the town"));
  EXPECT_EQ(SoundManager::DInst()->BGMName(), SoundManager::kTownBGM) << "the town's music plays";
  EXPECT_EQ(log.ErrorCount(), 0);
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
  EXPECT_EQ(log.ErrorCount(), 0);
}

// The equipped assistant stands in the ready popup beside its inventory
// button: it appears and greets, idles, and thinks after a minute without
// a touch until the next one.
TEST_F(WitchWorldRoad, TheReadyPopupShowsTheEquippedAssistantWhoThinksAfterAMinuteWithoutATouch) {
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  TownWitchWorldReadyPopup_UICtrl* ready = main->m_readyUI.Get();
  ASSERT_NE(ready, nullptr);
  ASSERT_NE(ready->m_modelView.Get(), nullptr);
  ASSERT_NE(ready->m_inventoryBtn.Get(), nullptr);
  ASSERT_NE(ready->AssistantNewMark.Get(), nullptr);
  Click(*main->m_pieces[0]->m_button);
  ASSERT_TRUE(road.StepUntil([&] { return ready->GetGameObject().ActiveInHierarchy() && Settled(*ready); }, 600));
  AssistantModelCtrl* figure = ready->Figure();
  ASSERT_NE(figure, nullptr) << "the equipped assistant's figure was made";
  EXPECT_EQ(figure->GetGameObject().Parent(), ready->m_modelView.Get());
  EXPECT_TRUE(ready->m_assistPanel->ActiveSelf());
  ASSERT_TRUE(ready->AssistInfo().has_value()) << "the assistant table has the equipped assistant's row";
  ASSERT_FALSE(figure->m_animators.empty());
  platform::Animator& animator = *figure->m_animators.front().Get();
  test_support::StateTrail trail(animator);
  const auto frame = [this] { road.runtime->Step(1); };
  for (int i = 0; i < 600 && trail.Count("Idle") == 0; ++i) trail.Follow(1, frame);
  const std::vector<std::string>& seen = trail.States();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(seen.end() - 2, seen.end()), (std::vector<std::string>{"Hello", "Idle"}))
      << "the figure greets, then idles";
  Draw("witch_world_ready_assistant");
  EXPECT_TRUE(figure->GetGameObject().ActiveInHierarchy());

  // A minute without a touch: the figure thinks, and a touch ends it.
  trail.Follow(60 * 75, frame);
  EXPECT_EQ(trail.Last(), "Think");
  ready->OnPointerUp({});
  trail.Follow(5, frame);
  EXPECT_EQ(trail.Last(), "Think_End");
  EXPECT_FALSE(animator.GetBool("IsThink"));

  EXPECT_EQ(log.ErrorCount(), 0);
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

// The whole round trip: the current stage started from the ladder, played
// to its clear with the equipped assistant beside the board, its result
// left, and the ladder again, not the town; leaving then gives the town
// back whole. Nothing on the way logs an error: the stage finds every
// effect it registers in the match config and a row for the assistant.
TEST_F(WitchWorldRoad, AWonStageComesBackToTheLadderAndLeavingGivesTheTownBack) {
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  const std::uint32_t played = PomeloGame::MyWitchInfo().Stages[0].m_witchUID;
  ASSERT_NO_FATAL_FAILURE(StartCurrentStage(*main));
  ASSERT_TRUE(road.StepUntil([&] {
    return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
           __MODE_::IsStarted();
  })) << "the witch stage never played";
  Draw("witch_world_stage_with_assistant");
  ASSERT_NE(MatchGame::WitchData(), nullptr);
  const int reward = MatchGame::WitchData()->m_rewardCount;
  ASSERT_GT(reward, 0);
  const std::uint32_t witchPoints = PomeloGame::MyPoints().Get(PointKind::WITCH);
  std::string why;
  ASSERT_TRUE(road.PlayLoadedStage(&why)) << why;
  ASSERT_NE(MatchRegularAssist_Witch::Ext(), nullptr);
  EXPECT_TRUE(MatchRegularAssist_Witch::Ext()->IsAvailable()) << "the equipped assistant helps in the stage";
  ASSERT_NO_FATAL_FAILURE(LeaveWonStage());

  ASSERT_TRUE(road.StepUntil([&] { return BackOnTheLadder(); }, 3000)) << "the ladder never came back";
  main = TownWitchWorldMain_UICtrl::UInst();
  EXPECT_FALSE(main->IsShutdown());
  EXPECT_EQ(MatchGame::WitchData(), nullptr) << "the stage's record is let go";
  EXPECT_FALSE(TownMainUI::Ext()->TownMenuUI()->GetGameObject().ActiveInHierarchy()) << "the HUD stays aside";
  ASSERT_NO_FATAL_FAILURE(ExpectTheTownShows(false, "back on the ladder"));
  EXPECT_EQ(PomeloGame::MyWitchInfo().Stages[0].m_witchUID, played) << "the same window's ladder";
  EXPECT_TRUE(PomeloGame::MyWitchInfo().Stages[0].m_clear) << "the won stage is marked on the ladder";
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::WITCH), witchPoints + static_cast<std::uint32_t>(reward))
      << "the clear paid the stage's witch points";
  Draw("witch_world_back_from_stage");

  road.runtime->Step(5);
  Click(*main->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return !road.Loaded("WitchWorld") && HudReady(); }, 600))
      << "the town never came back after the area was left";
  EXPECT_TRUE(TownMainUI::Ext()->TownMenuUI()->GetGameObject().ActiveInHierarchy());
  ASSERT_NO_FATAL_FAILURE(ExpectTheTownShows(true, "back in the town from the area"));
  EXPECT_EQ(log.Count("no template in the match config"), 0);
  EXPECT_EQ(log.Count("the assistant is off"), 0);
  EXPECT_EQ(UnexpectedErrors(), 0);
}

// A window that closes while its stage is played: the stage's end is the
// town's, as for any stage, and the area is not opened again.
TEST_F(WitchWorldRoad, AStageWhoseWindowClosedMeanwhileComesBackToTheTown) {
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  ASSERT_NO_FATAL_FAILURE(StartCurrentStage(*main));
  ASSERT_TRUE(road.StepUntil([&] {
    return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
           __MODE_::IsStarted();
  })) << "the witch stage never played";
  // 23:30 UTC: the calendar's window ended at 23:00.
  road.runtime->Clock().SetUtcNow(
      std::chrono::system_clock::time_point((drawn_town::kEvening + 4h + 30min).time_since_epoch()));
  // Hours later the spheres have come back, so the assistant's skills
  // strike: the boards differ from those of a stage played straight
  // through, and go on from a seed the hint player wins them from.
  platform::Random::Seed(kSpheresBackWinningSeed);
  std::string why;
  ASSERT_TRUE(road.PlayLoadedStage(&why)) << why;
  ASSERT_NO_FATAL_FAILURE(LeaveWonStage());

  ASSERT_TRUE(road.StepUntil([&] { return road.TownFinished() && HudReady(); }, 3000)) << "the town never came back";
  EXPECT_FALSE(road.Loaded("WitchWorld"));
  EXPECT_EQ(TownWitchWorldMain_UICtrl::UInst(), nullptr);
  EXPECT_EQ(MatchGame::WitchData(), nullptr);
  EXPECT_EQ(UnexpectedErrors(), 0);
}

// The shop opened from the ladder: its offers show their icons, the time
// left runs, the shopkeeper says a line and another when touched, and an
// offer is asked for in the purchase panel, drawn over the shop, and
// bought with its buy button.
TEST_F(WitchWorldRoad, TheShopAsksForAnOfferInItsPurchasePanelAndItsShopkeeperAnswersATouch) {
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  // Points enough for any offer, on both sides of the line.
  ASSERT_NE(CPomeloProtocolWithDummy::DummyDB(), nullptr);
  CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.Point(PointKind::WITCH) = 100000;
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::WITCH, 100000);
  TownWitchWorldShop_UICtrl* shop = main->m_shopUI.Get();
  ASSERT_NE(shop, nullptr);
  Click(*main->m_shopBtn);
  ASSERT_TRUE(road.StepUntil([&] {
    return shop->GetGameObject().ActiveInHierarchy() && !PomeloPopupUIManager::Inst()->IsTransiting() &&
           shop->m_canvasGroup->Interactable() && !shop->IsReacting();
  }, 2000)) << "the shop never finished opening";
  road.runtime->Step(90);
  EXPECT_FALSE(shop->m_remainTimeText->GetText().empty()) << "the time left is shown";
  EXPECT_FALSE(shop->m_npcText->GetText().empty()) << "the shopkeeper greets";
  TownWItchWorldShopPiece_UICtrl* offer = nullptr;
  int icons = 0;
  for (const auto& ref : shop->m_pieces) {
    TownWItchWorldShopPiece_UICtrl* piece = ref.Get();
    if (!piece->GetGameObject().ActiveSelf()) continue;
    icons += piece->m_iconImg->GetSprite() != nullptr ? 1 : 0;
    if (offer == nullptr && !piece->IsSoldOut()) offer = piece;
  }
  EXPECT_GT(icons, 0) << "the offers show their icons";
  ASSERT_NE(offer, nullptr) << "an offer to buy";

  const std::string greeting = shop->m_npcText->GetText();
  Click(*shop->m_npcBtn);
  EXPECT_NE(shop->m_npcText->GetText(), greeting) << "a touch brings another line";

  TownWitchWorldShopPurchase_UICtrl& panel = *shop->m_purchaseUI.Get();
  Click(*offer->m_button);
  ASSERT_TRUE(road.StepUntil([&] { return panel.IsOpen() && panel.m_canvasGroup->Interactable(); }, 600))
      << "the purchase panel never opened";
  EXPECT_EQ(panel.Piece(), offer);
  EXPECT_EQ(panel.PriceText->GetText(), platform::Format("{0:#,##0}", offer->ShopData()->Price));
  road.runtime->Step(30);
  Draw("witch_world_shop_purchase");
  const platform::UiRect board = platform::FindRectTransform(*panel.GetGameObject().Child(0))->WorldRect();
  EXPECT_GT(Count(board, [](glm::vec3 c) { return c.r + c.g + c.b > 2.0f; }),
            static_cast<int>(board.size.x * board.size.y * 0.3f))
      << "the panel's light board is drawn";
  const int x = static_cast<int>(board.min.x), w = static_cast<int>(board.size.x), h = static_cast<int>(board.size.y);
  ExpectPixelsMatchReference(CropRgba(m_pixels, m_width, x, m_height - static_cast<int>(board.min.y) - h, w, h), w, h,
                             "witch_world_shop_purchase");
  const PersistentWitchShopGoods goods = *offer->ShopData();
  const std::uint32_t amount = !goods.Items.empty() ? goods.Items.front().Count : goods.Points.front().Count;
  Click(*panel.PurchaseBtn);

  // The answer brings a notice of what was bought, over the panel, which
  // stays open until the notice is confirmed.
  PomeloMsgBoxContent_Purchased* notice = nullptr;
  ASSERT_TRUE(test_support::StepUntilAnswered(*road.runtime, [&] {
    notice = road.Find<PomeloMsgBoxContent_Purchased>();
    return notice != nullptr || offer->IsSoldOut();
  })) << "no purchase notice came";
  ASSERT_NE(notice, nullptr) << "the offer was sold without a notice";
  EXPECT_NE(notice->Img()->GetSprite(), nullptr) << "the notice shows the bought goods' icon";
  EXPECT_EQ(notice->ValueText()->GetText(), "x" + platform::Format("{0:#,##0}", amount));
  EXPECT_TRUE(panel.IsOpen());
  EXPECT_FALSE(offer->IsSoldOut());
  EXPECT_TRUE(shop->IsHolding()) << "no other offer is taken while the notice is up";
  EXPECT_EQ(shop->CachedAtlasCount(), 1u) << "the bought goods' atlas is kept for the shop's visit";
  MsgBox* box = road.Find<MsgBox>();
  ASSERT_NE(box, nullptr);
  platform::Button* confirm = nullptr;
  for (const MsgBox::ButtonInfo& group : box->ButtonGroups()) {
    if (group.Root && group.Root->ActiveSelf() && group.Buttons.size() == 1) confirm = group.Buttons[0].Get();
  }
  ASSERT_NE(confirm, nullptr) << "a one-button notice";
  confirm->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] { return offer->IsSoldOut() && !panel.IsOpen(); }, 2000))
      << "confirming the notice never closed the panel on a sold-out offer";
  EXPECT_FALSE(shop->IsHolding());

  Click(*shop->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return !shop->GetGameObject().ActiveInHierarchy(); }, 2000))
      << "the shop never closed";
  EXPECT_EQ(shop->CachedAtlasCount(), 0u) << "the kept atlases go with the shop";
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Out of hearts on the ladder, its hearts "+" opens the heart shop drawn
// over the ladder, and the shop's close button takes it away again: the
// ladder is drawn as before and usable.
TEST_F(WitchWorldRoad, TheLaddersHeartButtonOpensTheDrawnHeartShopWhichClosesBackToTheLadder) {
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 0);
  ASSERT_TRUE(road.StepUntil([&] { return main->m_heartGoToShopBtn->IsInteractable(); }, 60))
      << "the hearts \"+\" is offered at no heart";
  road.runtime->Step(30);
  Draw("witch_world_no_hearts");
  const std::vector<std::uint8_t> ladder = m_pixels;
  // Over the empty heart lies the recharge image, the atlas's clock, not an
  // image left without a sprite (a white square): the clock is round, so
  // the corners of its square show the heart and the bar under it.
  const platform::Image& charging = *main->m_heartChargeImg;
  ASSERT_TRUE(charging.GetGameObject().ActiveInHierarchy()) << "shown at no heart";
  ASSERT_NE(charging.GetSprite(), nullptr) << "the recharge image has its sprite";
  const platform::UiRect box = platform::FindRectTransform(charging.GetGameObject())->WorldRect();
  for (const glm::vec2 corner : {glm::vec2(0.1f, 0.1f), glm::vec2(0.9f, 0.1f), glm::vec2(0.1f, 0.9f), glm::vec2(0.9f, 0.9f)}) {
    const glm::vec3 c = PixelAt(static_cast<int>(box.min.x + box.size.x * corner.x),
                                m_height - 1 - static_cast<int>(box.min.y + box.size.y * corner.y));
    EXPECT_LT(c.r + c.g + c.b, 2.4f) << "the recharge image's corner (" << corner.x << ", " << corner.y
                                     << ") is drawn white";
  }
  // The share of the screen drawn otherwise than the ladder was.
  const auto changed = [&] {
    ReadFrame();
    int n = 0;
    for (std::size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
      const int d = std::abs(m_pixels[i] - ladder[i]) + std::abs(m_pixels[i + 1] - ladder[i + 1]) +
                    std::abs(m_pixels[i + 2] - ladder[i + 2]);
      n += d > 60 ? 1 : 0;
    }
    return static_cast<float>(n) / static_cast<float>(m_pixels.size() / 4);
  };

  Click(*main->m_heartGoToShopBtn);
  PomeloHeartShop_UICtrl* shop = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    shop = road.Find<PomeloHeartShop_UICtrl>();
    return shop != nullptr && shop->GetGameObject().ActiveInHierarchy() && !PomeloPopupUIManager::Inst()->IsTransiting();
  }, 900)) << "the hearts \"+\" opened no heart shop";
  road.runtime->Step(60);
  Draw("witch_world_heart_shop");
  EXPECT_GT(changed(), 0.2f) << "the heart shop is drawn over the ladder";

  Click(*shop->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] {
    PomeloHeartShop_UICtrl* open = road.Find<PomeloHeartShop_UICtrl>();
    return (open == nullptr || !open->GetGameObject().ActiveInHierarchy()) && !PomeloPopupUIManager::Inst()->IsTransiting();
  }, 900)) << "the heart shop's close did not take it away";
  road.runtime->Step(60);
  Draw("witch_world_heart_shop_closed");
  EXPECT_LT(changed(), 0.05f) << "the ladder is drawn again as it was";
  EXPECT_TRUE(main->m_canvasGroup->Interactable()) << "the ladder is usable again";
  EXPECT_TRUE(road.Loaded("WitchWorld"));
  EXPECT_EQ(log.ErrorCount(), 0);
}
