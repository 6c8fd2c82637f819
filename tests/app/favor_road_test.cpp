// A favour mission end to end, headless, over the shipped content and a
// fresh data folder: in the town the favour-mission ready popup is opened
// through the town's opener (the characters that hand the missions out
// come later), Play spends a favour point on the offline server, the match
// loader loads the favour stage under its interface scene, the clock runs
// out with the score reached, the clear is reported, and the result popup's
// close leads back to the town.
#include <gtest/gtest.h>

#include "match/screens/ready/favor_ready_popup.h"
#include "match/screens/views/favor_mission_main_view.h"
#include "match/screens/views/favor_mission_result_views.h"
#include "tests/app/road_fixture.h"
#include "town/world/town_screen_openers.h"

namespace {

class FavorRoad : public stage_road::CRoadTest {
 protected:
  FavorRoad() : CRoadTest("pomelo_favor_road") {
    FavorMissionReadyPopup_UICtrl::__ResetRanking();
  }
  ~FavorRoad() override {
    road.Stop();
    FavorMissionReadyPopup_UICtrl::__ResetRanking();
  }
};

}  // namespace

TEST_F(FavorRoad, AFavourMissionPlayedFromItsPopupIsWonAndLeadsBackToTheTown) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  const std::uint32_t points = PomeloGame::MyPoints().Get(PointKind::FAVOR_MISSION);
  ASSERT_GE(points, 1u) << "a new account holds favour points";
  NPCKind kind = PomeloGame::MyFavorMissionInfo().m_kind;
  if (kind == kNoNPCKind) kind = NPCKind::TIRSA;

  // A short run whose first threshold is met by any score.
  CMatchStageDataPtr stage = modes_kit::TimeScoreStage(3, 0);
  bool started = false;
  bool gone = false;
  ASSERT_TRUE(TownScreenOpeners::__OpenFavorMissionReady) << "the game installs the town's opener";
  TownScreenOpeners::__OpenFavorMissionReady(kind, CPersistentFavorMissionData{}, stage, false, [&](bool s) {
    gone = true;
    started = s;
  });
  FavorMissionReadyPopup_UICtrl* popup = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    popup = road.Find<FavorMissionReadyPopup_UICtrl>();
    return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && popup->IsInteractable();
  }));
  EXPECT_EQ(popup->m_goalTimeText->GetText(), "00:03");
  popup->m_playBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] { return gone; })) << "the start went through";
  EXPECT_TRUE(started);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::FAVOR_MISSION), points - 1) << "the start spent a favour point";

  ASSERT_TRUE(road.StepUntil([&] {
    return MatchTimeScoreView_FM_Main::IsExist() && !OpalSceneSYS::IsLoading() &&
           MatchTimeScoreView_FM_Main::Ext()->MainUI() != nullptr;
  })) << "the favour stage loaded under its interface scene";
  MatchTimeScoreView_FM_Main* main = MatchTimeScoreView_FM_Main::Ext();
  const platform::Ref<MatchTimeScore_ResultUI_FM> result(main->ResultUI());
  ASSERT_NE(result.Get(), nullptr);
  ASSERT_TRUE(road.StepUntil([&] {
    road.CloseRewardPopups();
    return result.Get() != nullptr && result->GetGameObject().ActiveInHierarchy() &&
           result->m_closeUI.CloseBtn->GetGameObject().ActiveInHierarchy();
  }, 6000)) << "the time ran out and the result popup offers its close";
  ASSERT_TRUE(MatchTimeScoreView_FM_Success::Ext()->Rewards().has_value()) << "the clear was taken";
  result->m_closeUI.CloseBtn->OnClick().Invoke();
  EXPECT_TRUE(road.StepUntil([&] { return road.TownFinished(); })) << "back in the town";
}
