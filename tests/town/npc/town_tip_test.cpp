// The match-stage tip: shown after the idle seconds in the town's main
// action, hidden by the next touch and shown again after the next idle
// period; kept away by touches, hidden at once outside the main action, and
// never shown once the last regular stage is reached. The witch tip:
// shown once per opening of the witch world when it closes soon and the
// player is free to act, in any order of the three.
#include <gtest/gtest.h>

#include "tests/town/npc/npc_fixture.h"
#include "town/npc/town_tip.h"
#include "town/npc/witch_world_timer.h"

using npc_test::WitchServer;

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

namespace {

// The witch tip over the fixture district's town, with the witch world's
// countdown answering from the scripted server.
struct WitchTipTest : npc_test::DistrictTest {
  TownTipWitch* tip = nullptr;
  platform::GameObject* panel = nullptr;

  void SetUp() override {
    DistrictTest::SetUp();
    MakeTown();
    PomeloGame::MyUserInfo().ChapterID = 33;
    tip = &world().AddComponent<TownTipWitch>(Town().GetGameObject());
    panel = &world().CreateObject("WitchTip");
    tip->TipUI = platform::Ref<platform::GameObject>(panel);
    Frames(1);
  }
  // The countdown starts with no stamp: it closes, asks, and the answer
  // opens the world for `open` from now.
  void OpenWitchWorld(std::chrono::seconds open, int answers = 1) {
    WitchServer::openFor = open;
    WitchServer::timeAnswers.assign(static_cast<std::size_t>(answers), true);
    world().AddComponent<TownWitchWorldMgr>(world().CreateObject("TownWitchWorldMgr"));
    Frames(5);
  }
  bool Shown() const { return panel->ActiveSelf(); }
  void Touch() { Town().TouchInput()->Recogniser().OnBeginTouch()(TouchPos{100.0f, 100.0f}); }
};

using std::chrono::minutes;
using std::chrono::seconds;

}  // namespace

TEST_F(WitchTipTest, ItShowsOnceTheWorldIsOpenClosesWithinTheMinutesAndThePlayerIsFree) {
  EXPECT_FALSE(Shown()) << "the panel starts hidden";
  PomeloGame::MyUserInfo().ChapterID = 32;
  Town().UIStateON(TownStateFlag::MAIN_UI);
  OpenWitchWorld(minutes(31) + seconds(4));
  tip->InitTip();
  Frames(5);
  EXPECT_EQ(tip->Bits(), 4u) << "nothing is heard of a locked witch world";
  PomeloGame::MyUserInfo().ChapterID = 33;
  Frames(5);
  EXPECT_FALSE(Shown()) << "31 minutes left";
  EXPECT_EQ(tip->Bits(), 5u);
  // The answer's stamp is on a whole second, so 31:04 reads 31:03 to 31:04.
  Seconds(2.0);
  EXPECT_FALSE(Shown());
  Seconds(3.0);
  EXPECT_TRUE(Shown()) << "30 minutes left";
  EXPECT_LE(TownWitchWorldMgr::Inst()->RemainTime(), 31.0f * 60.0f);
  EXPECT_EQ(tip->Bits(), 15u);
}

TEST_F(WitchTipTest, ItWaitsForThePlayerToBeFreeWhenTheWorldIsAlreadyClosing) {
  OpenWitchWorld(minutes(10));
  tip->InitTip();
  Frames(2);
  EXPECT_FALSE(Shown()) << "the HUD menu is not up";
  EXPECT_EQ(tip->Bits(), 3u);
  Town().UIStateON(TownStateFlag::MAIN_UI);
  EXPECT_TRUE(Shown());
}

TEST_F(WitchTipTest, ItShowsOncePerOpeningAndATouchOrLeavingTheMainActionHidesIt) {
  Town().UIStateON(TownStateFlag::MAIN_UI);
  OpenWitchWorld(seconds(3), 2);
  tip->InitTip();
  Frames(2);
  ASSERT_TRUE(Shown());
  Touch();
  EXPECT_FALSE(Shown());
  Town().UIStateOFF(TownStateFlag::MAIN_UI);
  Town().UIStateON(TownStateFlag::MAIN_UI);
  EXPECT_FALSE(Shown()) << "once per opening";
  // The world closes, and the next answer opens it again.
  WitchServer::openFor = minutes(20);
  Seconds(4.0);
  EXPECT_TRUE(Shown()) << "a new opening shows it again";
  Town().UIStateOFF(TownStateFlag::MAIN_UI);
  EXPECT_FALSE(Shown());
}

TEST_F(WitchTipTest, ADayLeftReadsAsHoursWithinTheDayButNeverShowsIt) {
  Town().UIStateON(TownStateFlag::MAIN_UI);
  OpenWitchWorld(std::chrono::hours(24) + minutes(10));
  tip->InitTip();
  Seconds(1.0);
  EXPECT_EQ(tip->Bits(), 5u);
  EXPECT_FALSE(Shown());
}
