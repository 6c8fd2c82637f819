// A daily mission earned in play and taken from the missions popup, end to
// end over the shipped content and the offline server: the first stage is
// won, its stars count toward the daily "earn a star" mission, and the HUD's
// missions button opens the popup whose take-all pays it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "progression/missions/mission_popup.h"
#include "tests/app/road_fixture.h"
#include "town/world/town_menu.h"

namespace {

class MissionRoad : public stage_road::CRoadTest {
 protected:
  MissionRoad() : CRoadTest("pomelo_mission_road") {}
  static const CPomeloMissionDetector* Daily(std::uint32_t uid) {
    const CPomeloMissionAnalyzer* daily = PomeloMission::Daily();
    if (daily == nullptr) return nullptr;
    for (const auto& d : daily->Detectors()) {
      if (d->Info().m_uid == uid) return d.get();
    }
    return nullptr;
  }
};

TEST_F(MissionRoad, AStageWonInPlayCountsTowardADailyMissionTakenFromThePopup) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_NE(Daily(3), nullptr) << "the offline server built no daily star mission";
  EXPECT_EQ(Daily(3)->Detail().m_curVal, 0);
  EXPECT_FALSE(Daily(3)->IsComplete());

  // Played once, from the seed the hint player wins it from.
  std::string why;
  const bool cleared = road.PlayStage(0, &why);
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_TRUE(cleared) << "lost from its winning seed " << stage_road::WinningSeed(0);
  ASSERT_TRUE(road.Report(0, cleared));
  ASSERT_NE(Daily(3), nullptr);
  EXPECT_GE(Daily(3)->Detail().m_curVal, 1);
  EXPECT_TRUE(Daily(3)->IsComplete());
  const std::uint32_t gold = PomeloGame::MyPoints().Get(PointKind::GOLD);

  TownMenu_UICtrl* menu = road.Find<TownMenu_UICtrl>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(road.StepUntil([&] { return menu->IsStable(); }));
  menu->MissionBtn->OnClick().Invoke();
  TownMission_UICtrl* popup = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    popup = road.Find<TownMission_UICtrl>();
    return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && popup->IsRewardAllActive();
  }, 600));
  popup->m_rewardAllBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] { return Daily(3)->Detail().m_isReward; }, 600));
  EXPECT_FALSE(popup->IsRewardAllActive());
  road.runtime->Step(30);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), gold + 300u);
}

}  // namespace
