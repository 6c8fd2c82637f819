// The witch world's map drawn on SDL's offscreen driver and used with the
// mouse: the ladder with two stages cleared, the current stage clicked open
// and its Play button clicked, which starts that stage through the server;
// the heart shop reached from the hearts, and the window's end shown over
// the map, whose button leaves the area; the town's daily invitation, drawn
// from its shipped layout and answered with the mouse.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "platform/world/camera.h"
#include "match/screens/ready/booster_panel.h"
#include "progression/witch_world/witch_invitation.h"
#include "tests/progression/witch_world_fixture.h"
#include "tests/support/drawn_kit.h"

namespace {

// The offsets in MakeMain fit this size: the top labels reach y = 290 + 15 = 305 of the 320 above
// the centre, and x = 90 + 80 = 170 of the 180 to each side.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// Adds a real window, camera and event system to the witch world fixture, so that tests judge the
// screens by drawn pixels and work them with mouse events.
class WitchWorldRender : public drawn_kit::TDrawnScreen<witch_test::WitchWorldScreen> {
 protected:
  // The window, camera and event system come after the base SetUp because they live in the world
  // it prepares. If the window cannot be opened, the macro ends SetUp with a failure there.
  void SetUp() override {
    platform::Screen::Reset();
    WitchWorldScreen::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWindow(kWidth, kHeight));
    AddMainCamera();
    AddEventSystem();
    Frames(1);
  }
  void TearDown() override {
    // The drawing backend is let go first, while the world it drew still exists.
    backend.reset();
    platform::Screen::Reset();
    WitchWorldScreen::TearDown();
  }
  // The click goes in as an SDL event at the component's centre and is routed by what lies there,
  // so a covered button does not get it. The five frames let the press and release be handled.
  void Click(const platform::Component& c) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    Frames(5);
  }
  // Reads the middle of the component from the last picture drawn, so call Draw again after a
  // change.
  glm::vec3 ColourAt(const platform::Component& c) { return ColourAcross(c, 0.5f); }

  // The ready popup's booster row: one slot per kind, each a plate whose
  // face shows what it holds (blue owned, grey none owned) with a gold mark
  // over a chosen one.
  TownMatchBoosterPanel_UICtrl& AddBoosters(TownWitchWorldReadyPopup_UICtrl& ready, std::vector<PointKind> kinds) {
    platform::GameObject& row = Obj(ready.GetGameObject(), "Boosters", {0.0f, 10.0f}, {270.0f, 70.0f});
    auto& panel = world().AddComponent<TownMatchBoosterPanel_UICtrl>(row);
    // The panel pairs kinds and pieces by index, so both lists must have the same length and
    // order.
    panel.PassivesType = kinds;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      // Slots are 90 apart and 70 wide, so three of them sit at -90, 0 and 90 and fill the row of
      // 270; a fourth would lie outside it.
      platform::GameObject& slot = Obj(row, "Slot" + std::to_string(i), {-90.0f + 90.0f * i, 0.0f}, {70.0f, 70.0f});
      world().AddComponent<platform::Image>(slot).SetColor({0.3f, 0.3f, 0.3f, 1.0f});
      auto& piece = world().AddComponent<TownMatchBoosterPiece_UICtrl>(slot);
      piece.SelectBtn = &world().AddComponent<platform::Button>(slot);
      piece.ActivationPanel = &Panel(slot, "Owned", {60.0f, 60.0f}, {0.3f, 0.45f, 0.95f, 1.0f});
      piece.DeactivatePanel = &Panel(slot, "NoneOwned", {60.0f, 60.0f}, {0.6f, 0.6f, 0.6f, 1.0f});
      piece.SelectedItemImg = &Panel(slot, "Chosen", {30.0f, 30.0f}, {1.0f, 0.85f, 0.2f, 1.0f});
      // Kept in the corner, away from the slot's middle where the colour is read.
      piece.ItemEmptyImg = &Obj(slot, "Empty", {25.0f, 25.0f}, {10.0f, 10.0f});
      piece.LockPanel = &Panel(slot, "Lock", {66.0f, 66.0f}, {0.1f, 0.1f, 0.1f, 1.0f});
      piece.InfoLockPanel = &Obj(slot, "InfoLock");
      piece.InfoPanel = &Obj(slot, "Info", {0.0f, -28.0f}, {60.0f, 16.0f});
      piece.ItemCountText = &Label(*piece.InfoPanel, "Count", {0.0f, 0.0f}, {60.0f, 16.0f});
      piece.m_passiveTimeText = &Label(slot, "Time", {0.0f, 28.0f}, {60.0f, 16.0f});
      // No booster is chosen at the start, so the gold mark must not cover the face until a click
      // turns it on.
      world().SetActive(*piece.SelectedItemImg, false);
      panel.Pieces.emplace_back(&piece);
    }
    // Link the panel before the popup opens, since the popup loads its boosters on opening.
    ready.m_boosterPanel = &panel;
    return panel;
  }
};

TEST_F(WitchWorldRender, TheMapShowsTheLadderAndTheCurrentStageIsPlayedWithTheMouse) {
  witch_test::WitchCalendarServer::open = true;
  MakeTimer();
  SetStages({true, true, false, false});
  PomeloGame::MyPoints().Set(PointKind::HEART, 4);
  PomeloGame::MyPoints().Set(PointKind::WITCH, 1250);
  // Stays empty unless the hook runs, so the last check fails both for a wrong stage and for no
  // stage at all.
  std::optional<std::uint32_t> loaded;
  WitchWorldHooks::__LoadStage = [&loaded](const PersistentWitchWorldData& row) { loaded = row.m_witchID; };
  TownWitchWorldMain_UICtrl& main = MakeMain();
  main.CheckOpen();
  Frames(3);
  Draw("witch_world_map");
  // The pixel reads below assume that the picture has the window's own size.
  ASSERT_EQ(width, kWidth);
  const glm::vec3 cleared = ColourAt(*main.m_pieces[0]);
  const glm::vec3 current = ColourAt(*main.m_pieces[2]);
  const glm::vec3 locked = ColourAt(*main.m_bigPiece);
  // Each check compares the channels that set the faces apart: gold has r 0.95 against b 0.2,
  // purple b 0.9 against g 0.3, and grey has r and g both 0.55.
  EXPECT_GT(cleared.r, cleared.b) << "a cleared stage shows its gold face";
  EXPECT_GT(current.b, current.g) << "the current stage shows its purple face";
  EXPECT_NEAR(locked.r, locked.g, 0.05f) << "a locked stage is grey";
  EXPECT_EQ(main.m_witchPointText->GetText(), "1,250");

  Click(*main.m_pieces[1]);  // cleared: nothing opens
  EXPECT_FALSE(main.m_readyUI->GetGameObject().ActiveSelf());
  Click(*main.m_pieces[2]);
  Frames(10);
  ASSERT_TRUE(main.m_readyUI->GetGameObject().ActiveSelf());
  Draw("witch_world_ready");
  Click(*main.m_readyUI->m_playBtn);
  // The server answers a frame or more after the click, and the stage is loaded from that answer.
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("StartMatch_Witch"), 1);
  EXPECT_EQ(loaded, 702u);
}

// Boosters chosen on the ready popup with the mouse go with the start,
// lowest kind first whatever the order of the clicks; a second click takes
// a choice back, and a kind the player has none of asks to buy instead.
TEST_F(WitchWorldRender, TheBoostersChosenWithTheMouseAreSentWithTheStart) {
  witch_test::WitchCalendarServer::open = true;
  MakeTimer();
  // One stage cleared makes the second, m_pieces[1], the current one that opens the popup.
  SetStages({true, false, false, false});
  PomeloGame::MyUserInfo().MatchStage = 30;  // past every booster's unlock
  UserPointContainer& points = PomeloGame::MyPoints();
  points.Set(PointKind::HEART, 3);
  points.Set(PointKind::BOOSTER_AIRPLANE, 2);
  points.Set(PointKind::BOOSTER_MIRROR_BALL, 0);
  points.Set(PointKind::BOOSTER_BOMB_MISSILE, 1);
  TownWitchWorldMain_UICtrl& main = MakeMain();
  TownWitchWorldReadyPopup_UICtrl& ready = *main.m_readyUI.Get();
  TownMatchBoosterPanel_UICtrl& panel =
      AddBoosters(ready, {PointKind::BOOSTER_AIRPLANE, PointKind::BOOSTER_MIRROR_BALL, PointKind::BOOSTER_BOMB_MISSILE});
  main.CheckOpen();
  Frames(3);
  Click(*main.m_pieces[1]);
  Frames(30);
  ASSERT_TRUE(ready.GetGameObject().ActiveSelf());
  TownMatchBoosterPiece_UICtrl& airplane = *panel.Pieces[0].Get();
  TownMatchBoosterPiece_UICtrl& mirror = *panel.Pieces[1].Get();
  TownMatchBoosterPiece_UICtrl& bomb = *panel.Pieces[2].Get();
  ASSERT_EQ(airplane.Kind(), PointKind::BOOSTER_AIRPLANE) << "the booster panel was loaded with the popup";
  ASSERT_FALSE(airplane.IsLocked()) << "set up while the popup was hidden, the slot stays unlocked when it wakes";
  EXPECT_EQ(airplane.ItemCountText->GetText(), "2");

  // The bomb goes first on purpose, so that the order sent at the end can be told from the order
  // of the clicks.
  Click(bomb);
  Click(airplane);
  Click(mirror);  // none owned: the buy question, no choice
  const std::string buy = game_framework::Shown("#ID_BOOSTER_BUY_QUESTIONS");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{buy}));
  ASSERT_TRUE(PressBox(buy, 1));
  // Asking again shows that answering the question neither bought a booster nor chose the slot.
  Click(mirror);
  ASSERT_TRUE(PressBox(buy, 1));
  EXPECT_TRUE(BoxTexts().empty());
  Draw("witch_world_ready_boosters");
  EXPECT_GT(ColourAt(*bomb.SelectedItemImg->GetComponent<platform::Image>()).r, 0.8f) << "the chosen mark is drawn";
  EXPECT_GT(ColourAt(*mirror.DeactivatePanel->GetComponent<platform::Image>()).r, 0.5f);
  // Bit 3 is the airplane and bit 8 the bomb, 8 + 256 = 264 together; taking the airplane back
  // below leaves 256.
  EXPECT_EQ(panel.GetBoosterBit(), (1u << 3) | (1u << 8));

  // Taken back and chosen again: still one each.
  Click(airplane);
  EXPECT_EQ(panel.GetBoosterBit(), 1u << 8);
  Click(airplane);
  Click(*ready.m_playBtn);
  Frames(5);
  ASSERT_EQ(RecordingServer::Count("StartMatch_Witch"), 1);
  // The airplane was chosen last, after being taken back, and still comes first.
  EXPECT_EQ(witch_test::WitchCalendarServer::boosters,
            (std::vector<PointKind>{PointKind::BOOSTER_AIRPLANE, PointKind::BOOSTER_BOMB_MISSILE}));
}

TEST_F(WitchWorldRender, TheEndOfTheWindowIsDrawnOverTheMapAndItsButtonLeavesTheArea) {
  witch_test::WitchCalendarServer::open = true;
  // Must be set before MakeTimer, because the window's end is fixed when the calendar answers.
  witch_test::WitchCalendarServer::openFor = std::chrono::seconds{2};
  MakeTimer();
  SetStages({true, false, false, false});
  PomeloGame::MyPoints().Set(PointKind::HEART, 0);
  int heartShops = 0;
  int leaves = 0;
  platform::GameObject& shopHost = world().CreateInactiveObject("HeartShop");
  auto& heartShop = world().AddComponent<PomeloPopupUIOpalComponent>(shopHost);
  // A bare popup takes the heart shop's place, so that the click opens something real on the popup
  // stack, which has to be closed again before the test goes on.
  heartShop.KeptInScene = true;
  TownShopHooks::__OpenTownHeartShop = [&heartShops, &heartShop] {
    ++heartShops;
    heartShop.OpenUI();
  };
  WitchWorldHooks::__CloseWitchWorld = [&leaves] { ++leaves; };
  TownWitchWorldMain_UICtrl& main = MakeMain();
  main.CheckOpen();
  Frames(3);
  Click(*main.m_heartGoToShopBtn);
  EXPECT_EQ(heartShops, 1) << "no heart left: the heart shop is one click away";
  heartShop.CloseUI();

  // At 60 frames a second this is about 2.17 s, enough to pass the two-second window.
  Frames(130);
  ASSERT_TRUE(main.IsShutdown());
  ASSERT_TRUE(main.m_shutdownUI->GetGameObject().ActiveInHierarchy());
  Draw("witch_world_shutdown");
  const glm::vec3 card = ColourAt(*main.m_shutdownUI);
  // The card's channels add up to 0.12 + 0.08 + 0.2 = 0.4, while the map's background gives 0.78
  // and would fail the limit of 0.6.
  EXPECT_LT(card.r + card.g + card.b, 0.6f) << "the dark card covers the map";
  EXPECT_EQ(main.m_remainTimeText->GetText(), "00:00:00");
  Click(*main.m_pieces[1]);  // behind the card: nothing opens
  EXPECT_FALSE(main.m_readyUI->GetGameObject().ActiveSelf());
  Click(*main.m_shutdownUI->m_closeBtn);
  EXPECT_EQ(leaves, 1);
  EXPECT_FALSE(main.m_shutdownUI->GetGameObject().ActiveSelf());
  // The hook holds references to locals of this test, and the witch world fixture resets just its
  // own hooks.
  TownShopHooks::__OpenTownHeartShop = nullptr;
}

// Runs the daily gate as in the invitation tests, but the popup is found by its pixels and
// answered with the mouse, so its layout, drawing and click area are tested too.
TEST_F(WitchWorldRender, TheShippedInvitationIsDrawnAndItsPlayButtonEntersTheWorld) {
  int entries = 0;
  WitchWorldHooks::__ComeFromTown = [&entries] { ++entries; };
  MakeTown();
  Town().UIStateON(TownStateFlag::MAIN_UI);
  PomeloGame::MyUserInfo().ChapterID = 33;
  witch_test::WitchCalendarServer::open = true;
  MakeTimer();
  PomeloGame::FW()->SetupSaveGame("witch-invitation-drawn");
  platform::GameObject& o = world().CreateObject("TownQuickOpenWitch");
  auto& gate = world().AddComponent<TownQuickOpenWitch>(o);
  gate.Init();
  // Covers both the spawning and the opening, so the popup stands still when it is drawn and
  // clicked.
  Frames(40);
  TownQuickOpenWitch_UICtrl* popup = gate.Popup();
  ASSERT_NE(popup, nullptr);
  Draw("witch_world_invitation");
  const glm::vec3 play = ColourAt(*popup->PlayBtn);
  EXPECT_GT(play.g, play.r) << "the green play button is drawn";
  Click(*popup->PlayBtn);
  Frames(30);
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(gate.Popup(), nullptr);
  EXPECT_EQ(Town().MainActionLockCount(), 0);
}

}  // namespace
