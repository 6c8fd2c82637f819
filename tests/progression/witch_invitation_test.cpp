// The town's daily invitation into the witch world (spawned from the shipped
// template, once per UTC day, when the world is open and the town idle) and
// the HUD's pickup of a caught witch's reward.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "progression/witch_world/witch_invitation.h"
#include "progression/witch_world/witch_reward_pickup.h"
#include "tests/progression/witch_world_fixture.h"

namespace {

using witch_test::WitchCalendarServer;

// Each test gets a town at chapter 33 with the witch world open and a save game loaded, then makes
// its own gate. Entering the world is replaced by a hook that counts in entries.
class WitchInvitation : public witch_test::WitchWorldScreen {
 protected:
  void SetUp() override {
    WitchWorldScreen::SetUp();
    // Set after the base SetUp, which clears the hooks and closes the calendar; the base TearDown
    // clears them again, so the captured this is not kept past the test.
    WitchWorldHooks::__ComeFromTown = [this] { ++entries; };
    MakeTown();
    PomeloGame::MyUserInfo().ChapterID = 33;
    // Must come before MakeTimer, because the countdown asks the calendar as it starts and the
    // assertion below needs an open world.
    WitchCalendarServer::open = true;
    MakeTimer();
    ASSERT_TRUE(TownWitchWorldMgr::IsOpen());
    PomeloGame::FW()->SetupSaveGame("witch-invitation");
    ASSERT_NE(PomeloGame::FW()->SaveData(), nullptr);
  }
  // Every call makes a new gate, so a second call stands for another entry into the town.
  TownQuickOpenWitch& Gate() {
    platform::GameObject& o = world().CreateObject("TownQuickOpenWitch");
    return world().AddComponent<TownQuickOpenWitch>(o);
  }
  std::string Stamp() { return PomeloGame::FW()->SaveData()->WatchedWitchWorldQuickOpenUIStamp; }

  int entries = 0;
};

TEST_F(WitchInvitation, AnIdleTownInvitesOncePerDayAndPlayEntersTheWorld) {
  Town().UIStateON(TownStateFlag::MAIN_UI);
  ASSERT_TRUE(Town().IsMainAction());
  // Going back 24 hours always lands on the previous UTC day, whatever the hour the test runs.
  PomeloGame::FW()->SaveData()->WatchedWitchWorldQuickOpenUIStamp =
      CPomeloHelper::ToUTCStr(CPomeloHelper::UtcNow() - std::chrono::hours(24));
  TownQuickOpenWitch& gate = Gate();
  gate.Init();
  Frames(5);
  TownQuickOpenWitch_UICtrl* popup = gate.Popup();
  ASSERT_NE(popup, nullptr) << "yesterday's invitation makes today's due";
  EXPECT_FALSE(TownQuickOpenWitchGate::IsDue(Stamp(), CPomeloHelper::UtcNow())) << "the day is written at once";
  EXPECT_EQ(Town().MainActionLockCount(), 1);
  Frames(30);  // the opening
  popup->PlayBtn->OnClick().Invoke();
  Frames(30);
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(Town().MainActionLockCount(), 0);
  EXPECT_EQ(gate.Popup(), nullptr) << "the invitation goes once answered";

  // The same day, the next town entry invites no more.
  TownQuickOpenWitch& again = Gate();
  again.Init();
  Frames(5);
  EXPECT_EQ(again.Popup(), nullptr);
  // The town is idle and the world still open, so the empty bits come from today's stamp alone.
  EXPECT_EQ(again.Bits(), 0u);
}

TEST_F(WitchInvitation, ABusyTownDefersTheInvitationAndCloseDismissesIt) {
  TownQuickOpenWitch& gate = Gate();
  gate.Init();
  Frames(5);
  EXPECT_EQ(gate.Popup(), nullptr) << "the HUD is not up";
  EXPECT_EQ(gate.Bits(), static_cast<std::uint32_t>(TownQuickOpenWitchGate::WITCH_OPEN));
  Town().UIStateON(TownStateFlag::MAIN_UI);
  Frames(5);
  TownQuickOpenWitch_UICtrl* popup = gate.Popup();
  ASSERT_NE(popup, nullptr);
  // 7 is 1 + 2 + 4: the WITCH_OPEN bit seen above is joined by the others once the HUD is up.
  EXPECT_EQ(gate.Bits(), 7u);
  Frames(30);
  popup->CloseBtn->OnClick().Invoke();
  Frames(30);
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(Town().MainActionLockCount(), 0);
  EXPECT_EQ(gate.Popup(), nullptr);
}

TEST_F(WitchInvitation, ThePickupShowsTheRewardWhereTheWitchStoodThenReportsItsEnd) {
  platform::GameObject& o = world().CreateInactiveObject("TakeWitchReward");
  auto& rt = world().AddComponent<platform::RectTransform>(o);
  rt.SetSizeDelta({120.0f, 60.0f});
  auto& widget = world().AddComponent<TownTakeWitchReward_UICtrl>(o);
  widget.m_pointImg = &world().AddComponent<platform::Image>(Obj(o, "Icon"));
  widget.m_pointText = &Label(o, "Amount", {0.0f, 0.0f}, {100.0f, 30.0f});
  auto& take = world().AddComponent<platform::PlayableDirector>(o);
  // At 60 frames a second the first 10 frames are about 0.17 s, inside the half second; after 40
  // more, about 0.83 s, the end must have been reported.
  take.m_duration = 0.5;
  widget.m_takePD = &take;
  int ends = 0;
  widget.Show(PointInfo{PointKind::GOLD, 1500}, {200.0f, 300.0f}, [&ends] { ++ends; });
  Frames(10);
  EXPECT_TRUE(o.ActiveSelf());
  EXPECT_EQ(widget.m_pointText->GetText(), "x 1,500");
  EXPECT_NE(widget.m_pointImg->GetSprite(), nullptr) << "the gold icon";
  // Left edge plus half the width gives the centre, so the check does not depend on the pivot.
  EXPECT_NEAR(rt.WorldRect().min.x + rt.WorldRect().size.x / 2.0f, 200.0f, 1.0f);
  EXPECT_EQ(ends, 0) << "the pickup is still playing";
  Frames(40);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(o.ActiveSelf());
}

}  // namespace
