// The match-stage tip: shown after the idle seconds in the town's main
// action, hidden by the next touch and shown again after the next idle
// period; kept away by touches, hidden at once outside the main action, and
// never shown once the last regular stage is reached.
#include <gtest/gtest.h>

#include "tests/town/npc/npc_fixture.h"
#include "town/npc/town_tip.h"

namespace {

struct TipTest : npc_test::DistrictTest {
  TownTipManager* tips = nullptr;
  platform::GameObject* stagePanel = nullptr;

  void SetUp() override {
    DistrictTest::SetUp();
    MakeTown();
    platform::StartRoutine(*PomeloGame::FW(), PomeloGame::FW()->Co_UpdateUserStageData());
    Frames(3);
    Town().UIStateON(TownStateFlag::MAIN_UI);
    ASSERT_TRUE(Town().IsMainAction());
    // Beside the town manager, as in the town scene.
    tips = &world().AddComponent<TownTipManager>(Town().GetGameObject());
    for (const char* name : {"RewardTip", "StageTip", "WitchTip"}) {
      platform::GameObject& panel = world().CreateObject(name);
      tips->TipUIs.emplace_back(&panel);
    }
    stagePanel = tips->TipUIs[1].Get();
    Frames(1);
  }
  bool Shown() const { return stagePanel->ActiveSelf(); }
  void Touch() {
    ITwoFingerInput& r = Town().TouchInput()->Recogniser();
    r.OnBeginTouch()(TouchPos{100.0f, 100.0f});
  }
};

}  // namespace

TEST_F(TipTest, TheStageTipShowsAfterTheIdleSecondsAndHidesOnTheNextTouch) {
  ASSERT_GT(PomeloGame::MaxStageIndex(), 1);
  PomeloGame::MyUserInfo().MatchStage = 0;
  EXPECT_FALSE(Shown()) << "panels start hidden";
  EXPECT_FALSE(tips->TipUIs[0]->ActiveSelf());
  tips->InitTip();
  Seconds(4.5);
  EXPECT_FALSE(Shown());
  Seconds(2.0);
  EXPECT_TRUE(Shown()) << "5 s idle, checked each second";
  EXPECT_FALSE(tips->TipUIs[0]->ActiveSelf());
  EXPECT_FALSE(tips->TipUIs[2]->ActiveSelf());
  Touch();
  EXPECT_FALSE(Shown());
  Seconds(4.5);
  EXPECT_FALSE(Shown());
  Seconds(2.0);
  EXPECT_TRUE(Shown()) << "again after the next idle period";
}

TEST_F(TipTest, TouchesEveryFewSecondsKeepTheTipAway) {
  PomeloGame::MyUserInfo().MatchStage = 0;
  tips->InitTip();
  for (int i = 0; i < 5; ++i) {
    Seconds(3.0);
    Touch();
    EXPECT_FALSE(Shown()) << i;
  }
  Seconds(4.5);
  EXPECT_FALSE(Shown());
  Seconds(2.0);
  EXPECT_TRUE(Shown()) << "5 s after the last touch, rounded up to the second";
}

TEST_F(TipTest, LeavingTheMainActionHidesTheTipAndReturningWaitsAgain) {
  PomeloGame::MyUserInfo().MatchStage = 0;
  tips->InitTip();
  Seconds(6.5);
  ASSERT_TRUE(Shown());
  Town().UIStateOFF(TownStateFlag::MAIN_UI);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(tips->IsTimerRunning());
  Seconds(10.0);
  EXPECT_FALSE(Shown());
  Town().UIStateON(TownStateFlag::MAIN_UI);
  Seconds(4.5);
  EXPECT_FALSE(Shown());
  Seconds(2.0);
  EXPECT_TRUE(Shown());
}

TEST_F(TipTest, NoTipOnceTheLastStageIsReached) {
  PomeloGame::MyUserInfo().MatchStage = PomeloGame::MaxStageIndex();
  tips->InitTip();
  Seconds(6.5);
  EXPECT_EQ(tips->LockBits(), 3u) << "both schedulers locked after the stage tip's first check";
  EXPECT_FALSE(tips->IsTimerRunning());
  Touch();
  Seconds(12.0);
  EXPECT_FALSE(Shown());
}
