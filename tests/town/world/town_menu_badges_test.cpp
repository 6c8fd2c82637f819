// The HUD's red dots and timed buttons on the shipped interface scene: the
// pass dots from the shipped pass table, the registry dots from the first
// frame, the timed buttons at creation, the pass timers, the ad routine and
// the day change, and the close transition that stops the routines.
#include <gtest/gtest.h>

#include <chrono>

#include "game/shell/pomelo_helper.h"
#include "game/shell/red_dot.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/town_menu_badges.h"

namespace {

using namespace std::chrono_literals;
using town_test::TownTest;

// The fixed moment that the clock is set to and that the tests measure their periods from. It is
// noon, so offsets of an hour or two stay within the same day.
const platform::UtcStamp kNow{std::chrono::sys_days{std::chrono::year{2025} / 3 / 10} + 12h};

// Runs the HUD's badges against a clock the test controls. The red dot registries and the menu's
// sources are static, so they are reset both before and after each test; otherwise a dot lit in
// one test could show in the next.
class TownMenuBadgesTest : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    CPomeloRedDot::__Reset();
    TownMenuBadges_UICtrl::SetSources(nullptr);
    BootFramework();
    // Set after the boot and before the town is made, so the badges compare their periods with
    // this time from the start.
    m_runtime.Clock().SetUtcNow(kNow);
  }
  void TearDown() override {
    TownMenuBadges_UICtrl::SetSources(nullptr);
    CPomeloRedDot::__Reset();
    TownTest::TearDown();
  }
  // The stage and hearts are set before the HUD loads, because the badges read their state at
  // creation. For the same reason a test fills in its pass and event data before calling this. The
  // default stage of 20 is past the passes' unlock; 8 is not.
  void Enter(int stage = 20) {
    PomeloGame::MyUserInfo().MatchStage = stage;
    PomeloGame::MyPoints().Set(PointKind::HEART, 5);
    MakeTown();
    LoadHud();
    Town().EnterTown();
    Frames(2);
  }
  TownMenuBadges_UICtrl& Badges() {
    TownMenuBadges_UICtrl* badges = Menu().GetGameObject().GetComponent<TownMenuBadges_UICtrl>();
    EXPECT_NE(badges, nullptr);
    return *badges;
  }
  // Reads the dot's own switch and not whether its parents are shown, so a dot can still be tested
  // while the menu is hidden. An unset reference counts as dark.
  static bool Lit(const platform::Ref<platform::GameObject>& dot) { return dot.Get() != nullptr && dot->ActiveSelf(); }
  static bool Shown(const platform::Ref<platform::Button>& b) { return b.Get() != nullptr && b->GetGameObject().ActiveSelf(); }
  // Whole seconds of game time, in steps of a quarter.
  void Seconds(double s) {
    // Seconds(2) runs 8 steps of 0.25 s. The UTC clock moves along with them, which lets a pass
    // run out during a test.
    for (int i = 0; i < static_cast<int>(s * 4); ++i) m_runtime.StepWithDelta(0.25);
  }
};

// One pass and whether its dot must be lit. `score` is the progress reached, while `basic` and
// `paidScore` are how far each reward row has been claimed; the paid row counts only when `paid`
// is set.
struct PassCase {
  const char* name;
  bool paid;
  int score, basic, paidScore;
  bool lit;
};

class SeasonPassDotTest : public TownMenuBadgesTest, public ::testing::WithParamInterface<PassCase> {};

// The shipped table's pass 1 has a step at every level: scores 5, 10, ... 30.
TEST_P(SeasonPassDotTest, FollowsTheShippedTableAtCreation) {
  const PassCase& c = GetParam();
  CSeasonPassInfo& pass = PomeloGame::SeasonPassInfo();
  pass.m_uid = 1;
  pass.m_isPaidPass = c.paid;
  pass.m_endStamp = kNow + 24h;
  pass.m_score = c.score;
  pass.m_basicScore = c.basic;
  pass.m_paidScore = c.paidScore;
  Enter();
  Frames(3);
  EXPECT_EQ(Lit(Badges().m_seasonPassRedDot), c.lit);
  EXPECT_TRUE(Shown(Badges().SeasonPassBtn));
}

// With a score of 20 and 10 claimed, the steps at 15 and 20 are waiting, so the dot is lit. The
// same gap in the paid row counts only for a paid pass. A score of 4 is below the first step at 5,
// so nothing is waiting.
INSTANTIATE_TEST_SUITE_P(
    Passes, SeasonPassDotTest,
    ::testing::Values(PassCase{"BasicPending", false, 20, 10, 0, true},
                      PassCase{"FreePassWithOnlyPaidPending", false, 20, 20, 10, false},
                      PassCase{"PaidPassWithOnlyPaidPending", true, 20, 20, 10, true},
                      PassCase{"AllClaimed", true, 20, 20, 20, false},
                      PassCase{"NoStepReached", true, 4, 0, 0, false}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST(TownMenuPassRules, AClothesPassDotNeedsAPassAndAReachedUnclaimedStep) {
  PersistentSeasonPassTable table;
  // The table gets a row for uid 0 on purpose: pass 0 must be refused for its uid, not because the
  // table has no row for it.
  for (const std::uint32_t uid : {0u, 3u}) {
    CPersistenClothesPassRewardData row;
    row.m_uid = uid;
    row.m_score = 10;
    table.m_clothesPassRewardTable.push_back(row);
  }
  const auto pass = [](std::uint32_t uid, int score, int basic) {
    CClothesPassInfo p;
    p.m_uid = uid;
    p.m_score = score;
    p.m_basicScore = basic;
    return p;
  };
  EXPECT_FALSE(TownMenuBadges_UICtrl::ClothesPassHasReward(table, pass(0, 50, 0))) << "pass 0 is no pass";
  // The step at 10 counts once the score equals it and the claimed score is still below it. The
  // next two checks move one side each: 10 claimed means it was taken, and a score of 9 means it
  // was not reached.
  EXPECT_TRUE(TownMenuBadges_UICtrl::ClothesPassHasReward(table, pass(3, 10, 0)));
  EXPECT_FALSE(TownMenuBadges_UICtrl::ClothesPassHasReward(table, pass(3, 10, 10)));
  EXPECT_FALSE(TownMenuBadges_UICtrl::ClothesPassHasReward(table, pass(3, 9, 0)));
  EXPECT_FALSE(TownMenuBadges_UICtrl::ClothesPassHasReward(table, pass(4, 10, 0))) << "a pass without rows";
}

TEST_F(TownMenuBadgesTest, RegistryDotsAreRightFromTheFirstFrameAndFollowTheirRegistriesWhileShown) {
  CPomeloRedDot::__Simple().Add(RedDotSimplePos::Mail);
  CPomeloRedDot::__GameItem().AddNewItem(1001, ItemKind::HAIR);
  Enter();
  TownMenuBadges_UICtrl& b = Badges();
  EXPECT_TRUE(Lit(b.m_mailRedDot));
  EXPECT_TRUE(Lit(b.m_inventoryRedDot));
  EXPECT_FALSE(Lit(b.m_cashPackageRedDot));
  EXPECT_FALSE(Lit(b.m_optionRedDot));

  CPomeloRedDot::__Simple().Remove(RedDotSimplePos::Mail);
  CPomeloRedDot::__Simple().Add(RedDotSimplePos::CashPackage);
  CPomeloRedDot::__GameItem().Remove(RedDotPos::Menu_Inventory);
  // No frame runs between the registry change and this check, so a shown menu must follow its
  // registries at once.
  EXPECT_FALSE(Lit(b.m_mailRedDot));
  EXPECT_TRUE(Lit(b.m_cashPackageRedDot));
  EXPECT_FALSE(Lit(b.m_inventoryRedDot));

  // Hidden, the menu no longer listens; shown again, it reads the registry.
  Menu().CloseUI(nullptr);
  Frames(10);
  ASSERT_FALSE(Menu().GetGameObject().ActiveInHierarchy());
  CPomeloRedDot::__Simple().Add(RedDotSimplePos::Mail);
  // Since Lit looks at the dot's own switch, this shows that the dot was left alone and not merely
  // hidden along with the menu.
  EXPECT_FALSE(Lit(b.m_mailRedDot));
  Menu().OpenUI();
  Frames(3);
  EXPECT_TRUE(Lit(b.m_mailRedDot));
}

TEST_F(TownMenuBadgesTest, EventButtonsShowOnlyWithinTheirPeriodAndTheirDotsAskTheirSources) {
  // The answers are chosen to separate the causes. The roulette mission says no, so its dot can
  // only come from the points held; the everyday event has a reward, yet its button stays hidden
  // because its period is over.
  struct Sources final : ITownMenuSources {
    bool EverydayEventHasReward() const override { return true; }
    bool MissionGoalReached() const override { return true; }
    bool RouletteMissionComplete() const override { return false; }
  };
  TownMenuBadges_UICtrl::SetSources(std::make_unique<Sources>());
  PomeloGame::CashbackScheduleInfo() = {kNow, kNow + 1h};                        // starts now: shown
  PomeloGame::GetEverydayEventScheduleInfo().m_startStamp = kNow - 2h;
  PomeloGame::GetEverydayEventScheduleInfo().m_endStamp = kNow;                  // ended now: hidden
  PomeloGame::RouletteEventInfo().m_startStamp = kNow - 1h;
  PomeloGame::RouletteEventInfo().m_endStamp = kNow + 1h;
  PomeloGame::MyPoints().Set(PointKind::ROULETTE, 2);
  Enter();
  TownMenuBadges_UICtrl& b = Badges();
  EXPECT_TRUE(Shown(b.CashbackBtn));
  EXPECT_FALSE(Shown(b.EverydayEventBtn));
  EXPECT_TRUE(Shown(b.RouletteEventBtn));
  EXPECT_TRUE(Lit(b.m_missionRedDot));
  EXPECT_TRUE(Lit(b.m_rouletteRedDot)) << "roulette points held";
  EXPECT_FALSE(Shown(b.SeasonPassBtn)) << "no pass runs";
  EXPECT_FALSE(Shown(b.ClothesPassBtn));
}

// The pass ends 3 s after the start. After 2 s it still runs; after 4 s the end is a second past,
// enough for a timer that ticks once a second to notice, hide the button and stop. The clothes
// pass has an hour left, so its timer must go on.
TEST_F(TownMenuBadgesTest, APassWhoseEndPassesWhileShownLosesItsButtonWithinASecond) {
  PomeloGame::SeasonPassInfo().m_uid = 1;
  PomeloGame::SeasonPassInfo().m_endStamp = kNow + 3s;
  PomeloGame::ClothesPassInfo().m_uid = 11;
  PomeloGame::ClothesPassInfo().m_endStamp = kNow + 1h;
  Enter();
  TownMenuBadges_UICtrl& b = Badges();
  EXPECT_TRUE(Shown(b.SeasonPassBtn));
  EXPECT_TRUE(b.IsSeasonPassTimerRunning());
  Seconds(2);
  EXPECT_TRUE(Shown(b.SeasonPassBtn));
  Seconds(2);
  EXPECT_FALSE(Shown(b.SeasonPassBtn));
  EXPECT_FALSE(b.IsSeasonPassTimerRunning());
  EXPECT_TRUE(Shown(b.ClothesPassBtn));
  EXPECT_TRUE(b.IsClothesPassTimerRunning());

  // The close transition stops what still runs; the reopened menu starts
  // the timers again, and a pass that ended stays hidden.
  Menu().CloseUI(nullptr);
  Frames(10);
  EXPECT_FALSE(b.IsClothesPassTimerRunning());
  EXPECT_FALSE(b.IsAdRoutineRunning());
  Menu().OpenUI();
  Frames(3);
  EXPECT_TRUE(b.IsClothesPassTimerRunning());
  EXPECT_FALSE(Shown(b.SeasonPassBtn));
}

TEST_F(TownMenuBadgesTest, PassesWaitForTheUnlockStage) {
  PomeloGame::SeasonPassInfo().m_uid = 1;
  PomeloGame::SeasonPassInfo().m_endStamp = kNow + 1h;
  // The pass is valid for another hour, so only the stage can keep its button hidden and its timer
  // stopped.
  Enter(8);
  EXPECT_FALSE(Shown(Badges().SeasonPassBtn));
  EXPECT_FALSE(Badges().IsSeasonPassTimerRunning());
}

TEST_F(TownMenuBadgesTest, TheAdDotLightsWhenTheNextTownAdIsDueAndIsTestedAgainAfterTheDayChange) {
  CUserADInfo& ad = PomeloGame::MyADInfo();
  ad.m_townViewCount = 0;
  // The waiting time is already over, so it is the view count of 0 that keeps the routine from
  // starting.
  ad.m_townViewEndStamp = kNow - 1h;
  Enter();
  TownMenuBadges_UICtrl& b = Badges();
  EXPECT_FALSE(b.IsAdRoutineRunning()) << "no town ad view left today";
  EXPECT_FALSE(Lit(b.m_rouletteRedDot));
  // The layout leaves the ad dot to the ad button; a plain object stands in.
  platform::GameObject& dot = world().CreateObject("AdRedDot");
  b.m_adRedDot = platform::Ref<platform::GameObject>(&dot);
  Town().RaisePostChangeDate();
  // The object starts out active, so finding it dark shows that the day change itself switched the
  // dot off.
  EXPECT_FALSE(dot.ActiveSelf());
  Seconds(2);
  EXPECT_FALSE(dot.ActiveSelf());

  // The next day gives a view that is due in two seconds, and a roulette
  // step waits to be taken.
  ad.m_townViewCount = 1;
  // Measured from the current time and not from kNow: the steps above have moved the clock by more
  // than 2 s, so kNow + 2s would already be due.
  ad.m_townViewEndStamp = CPomeloHelper::UtcNow() + 2s;
  PomeloGame::RouletteEventInfo().m_isRequest = true;
  Town().RaisePostChangeDate();
  EXPECT_TRUE(b.IsAdRoutineRunning());
  EXPECT_FALSE(dot.ActiveSelf());
  // No roulette points are set in this test, so the waiting request alone lights this dot.
  EXPECT_TRUE(Lit(b.m_rouletteRedDot));
  Seconds(3);
  EXPECT_TRUE(dot.ActiveSelf());
  // The routine has nothing left to wait for once the dot is lit, so it ends by itself.
  EXPECT_FALSE(b.IsAdRoutineRunning());
}

}  // namespace
