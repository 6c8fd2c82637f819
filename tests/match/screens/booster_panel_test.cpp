// The ready popups' booster panel: unlocking by tutorial, the selection
// mask, the buy question, the lock message and the timed boosters.
#include <gtest/gtest.h>

#include "match/screens/ready/booster_panel.h"
#include "match/screens/ready/ready_shop_entry.h"
#include "platform/core/clock.h"
#include "tests/match/screens/screens_kit.h"

using screens_kit::CScreenStage;

namespace {

// Each test calls Build once with the player's stage and the two booster counts, then taps slots
// through their buttons. The masks list gathers the selection masks the panel reports and taps
// counts the clicks that reach it, so a test can tell a click that changed nothing from one the
// panel did not hear.
class BoosterPanel : public ::testing::Test {
 protected:
  BoosterPanel() : s(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})})) {
    // The last message and the open count are static and outlive a test. Without this reset a test
    // could pass on a message left behind by an earlier one.
    TownMatchBoosterPiece_UICtrl::__lastMessage.clear();
    CReadyShopEntry::__openCount = 0;
  }

  // Three slots (airplane, mirror ball, and a kind without a table row)
  // under an inactive panel, wired by the panel's loading.
  bool Build(int matchStage, std::uint32_t airplanes, std::uint32_t mirrorBalls) {
    // A stage that cannot be set up ends the build with panel still null, so callers wrap Build in
    // ASSERT_TRUE before touching a slot.
    if (!s.Configure() || !s.LoadStage()) return false;
    passives = &s.World().AddComponent<PassiveItemManager>(s.game->GetGameObject());
    passives->Init(std::chrono::time_point_cast<std::chrono::seconds>(platform::Time::UtcNow()));
    // The stage and the stock are set before the panel loads, because the tests read the locks and
    // the count labels right after Build.
    PomeloGame::MyUserInfo().MatchStage = matchStage;
    PomeloGame::MyPoints().Set(PointKind::BOOSTER_AIRPLANE, airplanes);
    PomeloGame::MyPoints().Set(PointKind::BOOSTER_MIRROR_BALL, mirrorBalls);
    // The host stays inactive until PassivesType and Pieces are filled, so the panel is first
    // switched on with its lists complete.
    platform::GameObject& host = s.World().CreateInactiveObject("Panel");
    panel = &s.World().AddComponent<TownMatchBoosterPanel_UICtrl>(host);
    // Kinds and slots pair up by index: slot 0 is the airplane, slot 1 the mirror ball, slot 2 the
    // swap booster.
    panel->PassivesType = {PointKind::BOOSTER_AIRPLANE, PointKind::BOOSTER_MIRROR_BALL, PointKind::BOOSTER_SWAP};
    for (int i = 0; i < 3; ++i) panel->Pieces.emplace_back(&Slot(host, i));
    s.World().SetActive(host, true);
    s.play.stage.runtime.Step(1);
    platform::RoutineHandle load = platform::StartRoutine(*panel, panel->LoadRes());
    // The wait is capped at 30 steps. A load that has not ended by then makes Build return false
    // instead of hanging the run.
    for (int i = 0; i < 30 && !load.IsDone(); ++i) s.play.stage.runtime.Step(1);
    // Hidden and shown again, as the popup shows itself once loaded.
    s.World().SetActive(host, false);
    s.World().SetActive(host, true);
    // The listeners are added last, so masks and taps hold nothing from the loading or from the
    // second showing.
    panel->AddOnChangedBooster(VoidDelegate<std::uint32_t>([this](std::uint32_t mask) { masks.push_back(mask); }));
    panel->AddOnClicked(VoidDelegate<>([this] { ++taps; }));
    return load.IsDone();
  }

  TownMatchBoosterPiece_UICtrl& Slot(platform::GameObject& parent, int i) {
    auto& piece = s.Element<TownMatchBoosterPiece_UICtrl>("Slot" + std::to_string(i), &parent);
    platform::GameObject& o = piece.GetGameObject();
    piece.SelectBtn = &s.Element<platform::Button>("Select", &o);
    piece.LockPanel = &s.World().CreateObject("Lock");
    piece.InfoLockPanel = &s.World().CreateObject("InfoLock");
    piece.ActivationPanel = &s.World().CreateObject("On");
    piece.DeactivatePanel = &s.World().CreateObject("Off");
    piece.InfoPanel = &s.World().CreateObject("Info");
    piece.ItemCountText = &s.Element<platform::Text>("Count");
    piece.m_passiveTimeText = &s.Element<platform::Text>("Time");
    piece.ItemEmptyImg = &s.World().CreateObject("Empty");
    piece.SelectedItemImg = &s.World().CreateObject("Selected");
    // The key ends in the slot's index, so the message text tells which slot was tapped: slot 2
    // gives #ID_BOOSTER_LOCK_2.
    piece.StrLockKey = "ID_BOOSTER_LOCK_" + std::to_string(i);
    // Pure red: its green part of 0 is what the empty-slot test checks to see that this colour was
    // applied.
    piece.DeactiveCountColor = {1.0f, 0.0f, 0.0f, 1.0f};
    return piece;
  }

  // Needs a successful Build before it and an index from 0 to 2.
  TownMatchBoosterPiece_UICtrl& Piece(int i) { return *panel->Pieces[static_cast<std::size_t>(i)].Get(); }
  // Fires the click event directly and runs no frame, so the expectations after a tap demand an
  // immediate result.
  void Tap(int i) { Piece(i).SelectBtn->OnClick().Invoke(); }

  CScreenStage s;
  PassiveItemManager* passives = nullptr;
  TownMatchBoosterPanel_UICtrl* panel = nullptr;
  std::vector<std::uint32_t> masks;
  int taps = 0;
};

TEST_F(BoosterPanel, SelectingTwoOwnedBoostersSetsTheirBitsAndEachChangeReportsTheMask) {
  ASSERT_TRUE(Build(30, 2, 1));
  EXPECT_EQ(panel->GetBoosterBit(), 0u);
  EXPECT_FALSE(Piece(0).IsLocked());
  EXPECT_EQ(Piece(0).ItemCountText->GetText(), "2");
  Tap(0);
  Tap(1);
  EXPECT_EQ(panel->GetBoosterBit(), 0x18u);
  Tap(0);
  EXPECT_EQ(panel->GetBoosterBit(), 0x10u);
  // One report for each tap: 0x08 for the airplane, 0x08 + 0x10 = 0x18 with the mirror ball, then
  // 0x10 once the airplane is off again.
  EXPECT_EQ(masks, (std::vector<std::uint32_t>{0x08u, 0x18u, 0x10u}));
  EXPECT_EQ(taps, 3);
  EXPECT_TRUE(Piece(1).IsSelected());
  EXPECT_FALSE(Piece(0).IsSelected());
}

TEST_F(BoosterPanel, AnEmptySlotAsksToBuyAndALockedSlotExplainsTheLock) {
  // No airplane is owned at a stage where its slot is open, so the slot is empty but not locked.
  ASSERT_TRUE(Build(30, 0, 1));
  EXPECT_EQ(Piece(0).ItemCountText->GetText(), "0");
  EXPECT_FLOAT_EQ(Piece(0).ItemCountText->Color().g, 0.0f) << "the empty count takes its own colour";
  Tap(0);
  EXPECT_EQ(TownMatchBoosterPiece_UICtrl::__lastMessage, "#ID_BOOSTER_BUY_QUESTIONS");
  EXPECT_EQ(panel->GetBoosterBit(), 0u);

  // The swap booster has no row in the panel's table: its slot stays locked.
  EXPECT_TRUE(Piece(2).IsLocked());
  Tap(2);
  EXPECT_EQ(TownMatchBoosterPiece_UICtrl::__lastMessage, "#ID_BOOSTER_LOCK_2");
  EXPECT_EQ(taps, 1) << "a slot without its row is never wired to the panel";
  EXPECT_TRUE(masks.empty());
}

TEST_F(BoosterPanel, BeforeItsUnlockStageASlotStaysLocked) {
  // Three of each booster are owned, so the lock can only come from the stage and not from an
  // empty stock.
  ASSERT_TRUE(Build(0, 3, 3));
  EXPECT_TRUE(Piece(0).IsLocked());
  EXPECT_TRUE(Piece(1).IsLocked());
  EXPECT_FALSE(panel->IsTutorial());
  Tap(0);
  EXPECT_EQ(TownMatchBoosterPiece_UICtrl::__lastMessage, "#ID_BOOSTER_LOCK_0");
  EXPECT_EQ(panel->GetBoosterBit(), 0u);
}

TEST_F(BoosterPanel, ARunningTimedBoosterKeepsItsSlotSelectedAndItsEndClearsTheBit) {
  ASSERT_TRUE(Build(30, 2, 0));
  const auto now = std::chrono::time_point_cast<std::chrono::seconds>(platform::Time::UtcNow());
  // No frame runs between this call and the checks, so the slot has to follow the change at once.
  // Ninety minutes is long enough not to run out during the test.
  passives->SetPassiveTime(PassiveItemType::BOOSTER_AIRPLANE, now + std::chrono::minutes(90));
  EXPECT_TRUE(Piece(0).IsPassive());
  EXPECT_TRUE(Piece(0).IsSelected());
  EXPECT_EQ(panel->GetBoosterBit(), 0x08u);
  EXPECT_FALSE(Piece(0).ItemCountText->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Piece(0).m_passiveTimeText->GetGameObject().ActiveSelf());
  EXPECT_NE(Piece(0).m_passiveTimeText->GetText(), "") << "the remaining time shows at once";

  Tap(0);
  EXPECT_EQ(panel->GetBoosterBit(), 0x08u) << "a tap on a running timed booster changes nothing";
  // The tap still reaches the panel although the mask stays 0x08, unlike a tap on the locked swap
  // slot.
  EXPECT_EQ(taps, 1);

  passives->ClearPassiveTime(PassiveItemType::BOOSTER_AIRPLANE);
  EXPECT_FALSE(Piece(0).IsPassive());
  EXPECT_FALSE(Piece(0).IsSelected());
  EXPECT_EQ(panel->GetBoosterBit(), 0u);
  EXPECT_TRUE(Piece(0).ItemCountText->GetGameObject().ActiveSelf());
  // Still the 2 given to Build: the timed booster used up nothing from the stock.
  EXPECT_EQ(Piece(0).ItemCountText->GetText(), "2");
}

}  // namespace
