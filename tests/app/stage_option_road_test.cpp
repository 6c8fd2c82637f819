// `--stage` over the shipped content and the offline server, headless: the
// stage opens as on the road from the town (the data folder's account, made
// when there is none; the stage's HUD, goals and turns), plays to its
// decision and reports its real result, whose way out leads to the town.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/text/stamp.h"

#include "tests/app/road_fixture.h"

namespace {

class StageOption : public stage_road::CRoadTest {
 protected:
  StageOption() : CRoadTest("pomelo_stage_option") {}
  ~StageOption() override {
    PomeloStartup::StageName.clear();
    road.Stop();
  }
};

TEST_F(StageOption, TheFirstStageOpensWithItsHudOnANewAccountAndReportsItsResult) {
  PomeloStartup::StageName = "Stage_0001";
  bool cleared = false;
  for (int launch = 0; launch < 4 && !cleared; ++launch) {
    SCOPED_TRACE(launch);
    ASSERT_TRUE(road.Start());
    std::string why;
    cleared = road.PlayLoadedStage(&why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(MatchRegularView_Basic_Main::IsExist()) << "the stage plays with its HUD";
    EXPECT_FALSE(log.Contains("database is not open"));
    EXPECT_FALSE(log.Contains("ID_MSG_SYSTEM_ERR"));
    ASSERT_TRUE(road.Report(0, cleared)) << "the result screen leads to the town";
    EXPECT_EQ(PomeloGame::MyUserInfo().Nickname, PomeloStageRoute::kNickname) << "one account, kept across launches";
  }
  ASSERT_TRUE(cleared);
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 1);
  const nlohmann::json db = Database();
  EXPECT_EQ(db["userInfo"]["MatchStage"], 1) << "the clear reached the offline server";
  EXPECT_EQ(db["userInfo"]["Nickname"], PomeloStageRoute::kNickname);
}

// The stage's own turns and goals, not a stand-in's: the first match made
// is no win.
TEST_F(StageOption, TheStagePlaysWithTheTurnsOfItsRow) {
  PomeloStartup::StageName = "Stage_0001";
  ASSERT_TRUE(road.Start());
  ASSERT_TRUE(road.StepUntil([&] {
    return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
           __MODE_::IsStarted();
  }));
  const int turns = std::dynamic_pointer_cast<CMatchRegularStageData>(stage_road::CStageRoad::StageOf(0))->m_turnCount;
  ASSERT_NE(__LOGIC_::Mode(), nullptr);
  EXPECT_EQ(__LOGIC_::Mode()->RemainTurn(), turns);
  EXPECT_GT(turns, 1);
}

// Restarts on the same folder that leave the stage unfinished (the run's
// frames end, the window closes, a kill) each spend the heart its start
// took, as a player who quits mid-stage does: the start moves the
// full-charge stamp one charge period on, and the saved count is what that
// stamp leaves. Five quick ones leave none, and the sixth start is refused
// with a line that says why, not only that the server refused it, and
// changes nothing in the database.
TEST_F(StageOption, RestartsThatLeaveTheStageUnfinishedSpendTheirHeartsAndTheRefusalSaysSo) {
  constexpr auto kCharge = std::chrono::minutes(30);
  PomeloStartup::StageName = "Stage_0001";
  const auto savedHearts = [&] {
    const nlohmann::json db = Database();
    const auto stamp = platform::ParseEnUsStamp(db["userInfo"]["SaveHeartStamp"].get<std::string>());
    return std::make_pair(db["userInfo"]["Points"][static_cast<int>(PointKind::HEART)].get<int>(), stamp);
  };
  for (int launch = 0; launch < 5; ++launch) {
    SCOPED_TRACE(launch);
    ASSERT_TRUE(road.Start());
    ASSERT_TRUE(road.StepUntil([&] {
      return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
             __MODE_::IsStarted();
    }));
    EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::HEART), static_cast<std::uint32_t>(4 - launch));
    const auto [hearts, stamp] = savedHearts();
    EXPECT_EQ(hearts, 4 - launch);
    ASSERT_TRUE(stamp.has_value());
    // The stamp lies as many charge periods ahead as hearts are missing
    // (less the seconds the launches took).
    const auto ahead = *stamp - road.runtime->Clock().UtcNow();
    EXPECT_LE(ahead, kCharge * (launch + 1));
    EXPECT_GT(ahead, kCharge * launch + kCharge / 2);
  }
  const auto spent = savedHearts();
  log.Clear();
  ASSERT_TRUE(road.Start());
  ASSERT_TRUE(road.StepUntil([&] { return PomeloStartup::FW()->StartSceneFailed(); }, 1200));
  EXPECT_TRUE(log.Contains("[Pomelo] --stage: the server refused the start of stage 0: no heart is left (each start "
                           "spends one, an unfinished stage keeps it, and they come back one per charge period)"));
  EXPECT_EQ(savedHearts(), spent) << "a refused start takes nothing";
}

TEST_F(StageOption, AStageNoRegularStagePlaysIsRefusedWithOneLine) {
  PomeloStartup::StageName = "Stage_9999";
  ASSERT_TRUE(road.Start());
  ASSERT_TRUE(road.StepUntil([&] { return PomeloStartup::FW()->StartSceneFailed(); }, 1200));
  EXPECT_TRUE(log.Contains("[Pomelo] --stage: no regular stage plays the scene \"Stage_9999\""));
}

}  // namespace
