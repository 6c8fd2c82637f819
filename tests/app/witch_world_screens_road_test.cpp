// The witch world's screens in the shipped game, drawn offscreen and used
// with the mouse from a fresh data folder: the ladder with two stages
// cleared, the current stage clicked open and its Play button clicked,
// which starts that stage through the offline server; boosters chosen on
// the ready popup go with the start; the heart shop reached from the
// hearts, and the window's end shown over the map once the calendar's
// window has run out, whose button leaves the area; the town's daily
// invitation, drawn from its shipped layout and answered with the mouse.
#include "framework/app/ui/modal/msg_box.h"
#include "match/logic/match_assist.h"
#include "match/screens/ready/booster_panel.h"
#include "match/screens/views/match_regular_main_view.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/pomelo_rpc.h"
#include "progression/witch_world/witch_invitation.h"
#include "progression/witch_world/witch_world_open_button.h"
#include "progression/witch_world/witch_world_screens.h"
#include "shop/heart_shop.h"
#include "tests/app/witch_world_road_kit.h"
#include "tests/support/box_kit.h"
#include "tests/support/answer_wait.h"
#include "town/npc/witch_world_timer.h"
#include "ui/common/msg_box_extensions.h"
#include "ui/common/popup_stack.h"

namespace {

using namespace std::chrono_literals;

class WitchWorldScreensRoad : public witch_road::CWitchWorldRoad {
 protected:
  // Both sides hold a point as after a login: the server pays from its own
  // account, the screens read the client's.
  static void SetPoint(PointKind kind, std::uint32_t amount) {
    CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.Point(kind) = amount;
    PomeloGame::MyPoints().SetWithoutDirty(kind, amount);
  }

  // The server draws this window's ladder, and the first `cleared` stages
  // are marked won on both sides, as after that many clears.
  void LadderWithClears(std::size_t cleared) {
    std::optional<PomeloREQError> drawn;
    ASSERT_NE(PomeloRPC::REQ(), nullptr);
    CPomeloRPCHelper::CallFor(PomeloRPC::REQ()->GetWitchWorldInfo([&drawn](PomeloREQError e) { drawn = e; }));
    ASSERT_TRUE(road.StepUntil([&drawn] { return drawn.has_value(); }));
    ASSERT_EQ(*drawn, PomeloREQError::NONE);
    std::vector<CUserWitchStageInfo>& client = PomeloGame::MyWitchInfo().Stages;
    auto& stored = CPomeloProtocolWithDummy::DummyDB()->Data.userWitchInfo.m_stages;
    ASSERT_GE(client.size(), cleared);
    for (std::size_t i = 0; i < cleared; ++i) {
      client[i].m_clear = true;
      stored[i].m_clear = true;
    }
  }

  bool OpenReady(TownWitchWorldMain_UICtrl& main, std::size_t piece) {
    TownWitchWorldReadyPopup_UICtrl& ready = *main.m_readyUI.Get();
    Click(*main.m_pieces[piece]->m_button);
    return road.StepUntil([&] { return ready.GetGameObject().ActiveInHierarchy() && Settled(ready); }, 600);
  }
  bool StagePlays() {
    return road.StepUntil([] {
      return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
             __MODE_::IsStarted();
    });
  }

  // Clears the unlocking chapter while the world is open: the day's
  // invitation comes up over the idle town; null if it never becomes usable.
  TownQuickOpenWitch_UICtrl* Invitation() {
    PomeloGame::MyUserInfo().ChapterID = 33;
    TownQuickOpenWitch_UICtrl* popup = nullptr;
    const bool shown = road.StepUntil([&] {
      popup = TownQuickOpenWitch::Ext()->Popup();
      return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && popup->m_canvasGroup->Interactable();
    }, 900);
    return shown ? popup : nullptr;
  }

  static std::vector<std::string> BoxTexts() { return box_kit::OpenBoxTexts(); }
  bool PressBox(const std::string& text, std::size_t index) {
    if (!box_kit::ClickOpenBox(text, index)) return false;
    road.runtime->Step(30);
    return true;
  }
};

TEST_F(WitchWorldScreensRoad, TheMapShowsTheLadderAndTheCurrentStageIsPlayedWithTheMouse) {
  ASSERT_NO_FATAL_FAILURE(LadderWithClears(2));
  SetPoint(PointKind::HEART, 4);
  SetPoint(PointKind::WITCH, 1250);
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  road.runtime->Step(3);
  Draw("witch_world_map");
  const glm::vec3 cleared = ColourAt(*main->m_pieces[0]->m_clearPanel->GetComponent<platform::Image>());
  const glm::vec3 current = ColourAt(*main->m_pieces[2]->m_enablePanel->GetComponent<platform::Image>());
  const glm::vec3 locked = ColourAt(*main->m_bigPiece->m_disablePanel->GetComponent<platform::Image>());
  EXPECT_GT(cleared.r, cleared.b) << "a cleared stage shows its gold face";
  EXPECT_GT(current.b, current.g) << "the current stage shows its purple face";
  EXPECT_NEAR(locked.r, locked.g, 0.08f) << "a locked stage is grey";
  EXPECT_EQ(main->m_witchPointText->GetText(), "1,250");

  TownWitchWorldReadyPopup_UICtrl& ready = *main->m_readyUI.Get();
  Click(*main->m_pieces[1]->m_button);  // cleared: nothing opens
  road.runtime->Step(10);
  EXPECT_FALSE(ready.GetGameObject().ActiveSelf());
  ASSERT_TRUE(OpenReady(*main, 2)) << "the current stage's ready popup never finished opening";
  Draw("witch_world_ready");
  const std::uint32_t current3rd = PomeloGame::MyWitchInfo().Stages[2].m_witchUID;
  const auto heartStamp = CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.HeartStamp;
  Click(*ready.m_playBtn);
  ASSERT_TRUE(StagePlays()) << "the witch stage never played";
  ASSERT_NE(MatchGame::WitchData(), nullptr);
  EXPECT_EQ(MatchGame::WitchData()->m_witchID, current3rd) << "the stage started is the ladder's current one";
  EXPECT_NE(CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.HeartStamp, heartStamp)
      << "the server's start spent a heart";
}

// Boosters chosen on the ready popup with the mouse go with the start,
// lowest kind first whatever the order of the clicks; a second click takes
// a choice back, and a kind the player has none of asks to buy instead.
TEST_F(WitchWorldScreensRoad, TheBoostersChosenWithTheMouseAreSentWithTheStart) {
  ASSERT_NO_FATAL_FAILURE(LadderWithClears(1));
  // Past every booster's unlock, on both sides.
  CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.MatchStage = 30;
  PomeloGame::MyUserInfo().MatchStage = 30;
  SetPoint(PointKind::HEART, 3);
  SetPoint(PointKind::BOOSTER_AIRPLANE, 2);
  SetPoint(PointKind::BOOSTER_MIRROR_BALL, 0);
  SetPoint(PointKind::BOOSTER_BOMB_MISSILE, 1);
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  TownWitchWorldReadyPopup_UICtrl& ready = *main->m_readyUI.Get();
  ASSERT_NE(ready.m_boosterPanel.Get(), nullptr) << "the shipped ready popup carries its booster row";
  TownMatchBoosterPanel_UICtrl& panel = *ready.m_boosterPanel.Get();
  ASSERT_TRUE(OpenReady(*main, 1)) << "the current stage's ready popup never finished opening";
  road.runtime->Step(30);
  const auto piece = [&panel](PointKind kind) -> TownMatchBoosterPiece_UICtrl* {
    for (const auto& p : panel.Pieces) {
      if (p.Get() != nullptr && p->Kind() == kind) return p.Get();
    }
    return nullptr;
  };
  TownMatchBoosterPiece_UICtrl* airplane = piece(PointKind::BOOSTER_AIRPLANE);
  TownMatchBoosterPiece_UICtrl* mirror = piece(PointKind::BOOSTER_MIRROR_BALL);
  TownMatchBoosterPiece_UICtrl* bomb = piece(PointKind::BOOSTER_BOMB_MISSILE);
  ASSERT_TRUE(airplane != nullptr && mirror != nullptr && bomb != nullptr) << "the booster panel was loaded with the popup";
  ASSERT_FALSE(airplane->IsLocked()) << "past its unlock, the slot is open";
  EXPECT_EQ(airplane->ItemCountText->GetText(), "2");

  Click(*bomb->SelectBtn);
  Click(*airplane->SelectBtn);
  Click(*mirror->SelectBtn);  // none owned: the buy question, no choice
  road.runtime->Step(10);
  const std::string buy = game_framework::Shown("#ID_BOOSTER_BUY_QUESTIONS");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{buy}));
  ASSERT_TRUE(PressBox(buy, 1));
  Click(*mirror->SelectBtn);
  road.runtime->Step(10);
  ASSERT_TRUE(PressBox(buy, 1));
  EXPECT_TRUE(BoxTexts().empty());
  Draw("witch_world_ready_boosters");
  ASSERT_TRUE(bomb->SelectedItemImg->ActiveInHierarchy()) << "the chosen mark is shown";
  EXPECT_FALSE(mirror->SelectedItemImg->ActiveInHierarchy()) << "a kind owned by none is not chosen";
  EXPECT_EQ(panel.GetBoosterBit(), (1u << 3) | (1u << 8));

  // Taken back and chosen again: still one each.
  Click(*airplane->SelectBtn);
  EXPECT_EQ(panel.GetBoosterBit(), 1u << 8);
  Click(*airplane->SelectBtn);
  Click(*ready.m_playBtn);
  ASSERT_TRUE(StagePlays()) << "the witch stage never played";
  const CDummyUserInfo_DB& account = CPomeloProtocolWithDummy::DummyDB()->Data.userInfo;
  EXPECT_EQ(account.Point(PointKind::BOOSTER_AIRPLANE), 1u) << "the start took one airplane";
  EXPECT_EQ(account.Point(PointKind::BOOSTER_BOMB_MISSILE), 0u) << "and one bomb missile";
  EXPECT_EQ(account.Point(PointKind::BOOSTER_MIRROR_BALL), 0u);
}

// The end of the window, reached by the clock itself: the town is entered
// a minute and a half before the calendar's window closes at 23:00 UTC,
// and the frames run past it.
class WitchWorldWindowEnd : public WitchWorldScreensRoad {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ToTown(drawn_town::kEvening + 3h + 58min + 30s));
  }
};

TEST_F(WitchWorldWindowEnd, TheEndOfTheWindowIsDrawnOverTheMapAndItsButtonLeavesTheArea) {
  ASSERT_NO_FATAL_FAILURE(LadderWithClears(1));
  SetPoint(PointKind::HEART, 0);
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter(main));
  ASSERT_FALSE(main->IsShutdown()) << "the window is still open on arrival";
  Click(*main->m_heartGoToShopBtn);
  PomeloHeartShop_UICtrl* heartShop = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    heartShop = road.Find<PomeloHeartShop_UICtrl>();
    return heartShop != nullptr && heartShop->GetGameObject().ActiveInHierarchy() &&
           !PomeloPopupUIManager::Inst()->IsTransiting();
  }, 900)) << "no heart left: the heart shop is one click away";
  road.runtime->Step(60);
  Draw("witch_world_heart_shop");
  const platform::Ref<PomeloHeartShop_UICtrl> shop(heartShop);
  ASSERT_TRUE(heartShop->m_closeBtn->IsInteractable());
  heartShop->m_closeBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] {
    return (shop.Get() == nullptr || !shop->GetGameObject().ActiveInHierarchy()) &&
           !PomeloPopupUIManager::Inst()->IsTransiting();
  }, 900)) << "the heart shop never closed";
  EXPECT_FALSE(main->IsShutdown());

  // 23:00 UTC comes with the frames: the countdown runs out and the card
  // covers the map.
  ASSERT_TRUE(road.StepUntil([&] {
    return main->IsShutdown() && main->m_shutdownUI->GetGameObject().ActiveInHierarchy() &&
           !PomeloPopupUIManager::Inst()->IsTransiting() && main->m_shutdownUI->m_canvasGroup->Interactable();
  }, 60 * 240)) << "the window's end card never came after 23:00";
  EXPECT_FALSE(TownWitchWorldMgr::IsOpen());
  Draw("witch_world_shutdown");
  const glm::vec3 card = ColourAt(*main->m_shutdownUI);
  EXPECT_LT(card.r + card.g + card.b, 0.6f) << "the dark card covers the map";
  EXPECT_EQ(main->m_remainTimeText->GetText(), "00:00:00");
  Click(*main->m_pieces[1]->m_button);  // behind the card: nothing opens
  road.runtime->Step(10);
  EXPECT_FALSE(main->m_readyUI->GetGameObject().ActiveSelf());
  Click(*main->m_shutdownUI->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return !road.Loaded("WitchWorld") && HudReady(); }, 900))
      << "closing the card never gave the town back";
  EXPECT_EQ(TownWitchWorldMain_UICtrl::UInst(), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// The town's daily invitation: the unlocking chapter cleared while the
// world is open brings it up over the idle town.
TEST_F(WitchWorldScreensRoad, TheShippedInvitationIsDrawnAndItsPlayButtonEntersTheWorld) {
  ASSERT_TRUE(TownQuickOpenWitch::IsExist()) << "the town scene carries the invitation";
  TownQuickOpenWitch& gate = *TownQuickOpenWitch::Ext();
  EXPECT_EQ(gate.Popup(), nullptr) << "a new player is not invited";
  TownQuickOpenWitch_UICtrl* popup = Invitation();
  ASSERT_NE(popup, nullptr) << "the invitation never came";
  Draw("witch_world_invitation");
  const glm::vec3 play = ColourAt(*popup->PlayBtn);
  EXPECT_GT(play.g, play.r) << "the green play button is drawn";
  Click(*popup->PlayBtn);
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    main = TownWitchWorldMain_UICtrl::UInst();
    return main != nullptr && main->GetGameObject().ActiveInHierarchy() && !OpalSceneSYS::IsLoading() &&
           main->m_canvasGroup->Interactable();
  })) << "the play button never entered the world";
  EXPECT_EQ(gate.Popup(), nullptr);
  EXPECT_EQ(TownManager::Inst()->MainActionLockCount(), 0) << "the invitation gave the town's lock back";
}

// The invitation lies inside the window: spawned under the HUD's root panel,
// it takes the HUD canvas's scale, and is laid out in that canvas's units.
// Its close button, clicked at its centre, gives the town back.
TEST_F(WitchWorldScreensRoad, TheShippedInvitationLiesInsideTheWindowAndItsCloseButtonClosesIt) {
  TownQuickOpenWitch_UICtrl* popup = Invitation();
  ASSERT_NE(popup, nullptr) << "the invitation never came";
  Draw("witch_world_invitation_inside");
  const platform::UiRect window{{0.0f, 0.0f}, {static_cast<float>(drawn_town::kWidth), static_cast<float>(drawn_town::kHeight)}};
  const struct {
    const char* what;
    const platform::GameObject& object;
  } parts[] = {
      {"the panel", *popup->CloseBtn->GetGameObject().Parent()},
      {"the close button", popup->CloseBtn->GetGameObject()},
      {"the play button", popup->PlayBtn->GetGameObject()},
  };
  for (const auto& part : parts) {
    const platform::UiRect r = platform::FindRectTransform(part.object)->WorldRect();
    EXPECT_TRUE(window.Contains(r.min) && window.Contains(r.Max()))
        << part.what << " spans x " << r.min.x << " to " << r.Max().x << ", y " << r.min.y << " to " << r.Max().y;
  }
  const glm::vec3 close = ColourAt(*popup->CloseBtn);
  EXPECT_GT(close.r - close.g, 0.25f) << "the red close button is drawn where it is laid out, not the cream panel";
  Click(*popup->CloseBtn);
  ASSERT_TRUE(road.StepUntil([] { return TownQuickOpenWitch::Ext()->Popup() == nullptr && HudReady(); }, 900))
      << "a click at the close button's centre never closed the invitation";
  EXPECT_EQ(TownManager::Inst()->MainActionLockCount(), 0) << "the invitation gave the town's lock back";
  EXPECT_EQ(TownWitchWorldMain_UICtrl::UInst(), nullptr) << "closing does not enter the world";
}

}  // namespace
