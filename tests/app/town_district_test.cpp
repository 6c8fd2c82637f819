// The town's loaders over the shipped content, headless: the entry behind
// the timeline loading screen (no popup of the enter-town sequence before
// the screen has gone), and a district change behind the fade screen that
// swaps only the district's scene and moves the player to the arrival warp
// (in the Market after the due favour introduction has been tapped through).
#include <gtest/gtest.h>

#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/timeline_loading_ui.h"
#include "tests/app/road_fixture.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/loading_screens.h"

namespace {

class TownDistricts : public stage_road::CRoadTest {
 protected:
  TownDistricts() : CRoadTest("pomelo_town_districts") {}
  bool MenuReady() {
    return TownMainUI::IsExist() && TownMainUI::Ext()->TownMenuUI() != nullptr &&
           TownMainUI::Ext()->TownMenuUI()->IsStable() && TownManager::IsExist() &&
           TownManager::Inst()->IsMainAction() && !OpalSceneSYS::IsLoading();
  }
  // Steps until `done`, noting every frame that shows a fade screen and
  // every word of the town's state seen meanwhile.
  bool ChangeUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      road.runtime->Step();
      sawFade |= road.Find<PomeloFadeLoadingUICtrl>() != nullptr;
      if (TownManager::IsExist()) words.push_back(TownManager::Inst()->StateFlags());
    }
    return done();
  }
  // Taps the speech box at every held line of the favour introduction, as
  // a player does, until the hub has closed the scene; the number of taps.
  int TapThroughIntroduction() {
    int taps = 0;
    const bool closed = road.StepUntil([&] {
      TimelinePauser* pauser = CutSceneMgr::IsExist() ? CutSceneMgr::Inst()->Pauser() : nullptr;
      if (pauser != nullptr && pauser->IsPaused()) {
        CutSceneMgr::Inst()->m_nextBtn->OnClick().Invoke();
        ++taps;
      }
      return taps > 0 && !FavorMissionMgr::Ext()->IsPlaying() && MenuReady();
    });
    EXPECT_TRUE(closed) << "the introduction never closed";
    return taps;
  }
  glm::vec3 PlayerAt() { return TownManager::Inst()->GetPlayer()->GetGameObject().WorldPosition(); }

  bool sawFade = false;
  std::vector<TownStateWord> words;
};

TEST_F(TownDistricts, TheEntryShowsItsTimelineScreenAndNoPopupOpensBeneathIt) {
  ASSERT_TRUE(road.Start());
  // The second start of the folder: the title's touch logs straight in.
  ASSERT_EQ(road.ToTown("Mina"), "");
  road.Stop();
  ASSERT_TRUE(road.Start());
  ASSERT_TRUE(road.StepUntil([&] {
    TitleLogic* title = road.Find<TitleLogic>();
    return road.Loaded("Title") && title != nullptr && title->m_touchBtn->IsInteractable();
  }));
  road.Find<TitleLogic>()->m_touchBtn->OnClick().Invoke();
  bool sawScreen = false;
  bool stepUnderScreen = false;
  const bool reached = road.StepUntil([&] {
    stage_road::CStageRoad::SkipCutScene();
    if (PomeloAuth_UICtrl* panel = road.Find<PomeloAuth_UICtrl>();
        panel != nullptr && panel->GetGameObject().ActiveInHierarchy()) {
      panel->m_guestBtn->GetComponent<platform::Button>()->OnClick().Invoke();
    }
    const platform::SceneInfo* townScene = road.runtime->Scenes().FindByName("Town");
    const bool screen = road.Find<PomeloTimelineLoadingUICtrl>() != nullptr && townScene != nullptr && townScene->isLoaded;
    sawScreen |= screen;
    TownLogic* town = road.Find<TownLogic>();
    if (screen && town != nullptr && !town->Steps().empty()) stepUnderScreen = true;
    return road.TownFinished();
  }, 6000);
  ASSERT_TRUE(reached);
  EXPECT_TRUE(sawScreen) << "the entry showed no timeline screen over the town's scenes";
  EXPECT_FALSE(stepUnderScreen);
  EXPECT_EQ(road.Find<PomeloTimelineLoadingUICtrl>(), nullptr) << "the screen is gone";
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
}

TEST_F(TownDistricts, AChangeSwapsOnlyTheDistrictSceneBehindTheFadeAndArrivesAtTheWarp) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600));
  ASSERT_TRUE(road.Loaded("SorvelFrontYard"));

  TownManager::Inst()->Tutorial_ChangeToDistrict(TownDistrictID::Market, TownWarpID::Market);
  ASSERT_TRUE(ChangeUntil([&] { return road.Loaded("Market") && !OpalSceneSYS::IsLoading(); }));
  // A new account's favour mission is due: its introduction covers the
  // Market, and the player taps through every line of it.
  const CUserFavorMissionInfo& favor = PomeloGame::MyFavorMissionInfo();
  ASSERT_TRUE(favor.m_mission.has_value()) << "the new account has a favour mission";
  const std::string scene = favor.m_mission->m_cutScene;
  ASSERT_TRUE(road.StepUntil([&] { return road.StepHeld(scene.c_str()); })) << scene << " never held at a line";
  EXPECT_GE(TapThroughIntroduction(), 3);
  EXPECT_FALSE(road.Loaded(scene.c_str()));
  EXPECT_FALSE(FavorMissionMgr::IsAvailablePlay()) << "the introduction moved the weekly stamp on";
  road.runtime->Step(5);
  EXPECT_TRUE(sawFade);
  EXPECT_FALSE(road.Loaded("SorvelFrontYard")) << "the old district's scene went";
  EXPECT_TRUE(road.Loaded("Town"));
  EXPECT_TRUE(road.Loaded("Town_UI"));
  EXPECT_EQ(TownGame::District, TownDistrictID::Market);
  // The market warp stands at (8, 0, -6) with its arrival 2 in front.
  const glm::vec3 at = PlayerAt();
  EXPECT_NEAR(at.x, 8.0f, 1e-3f);
  EXPECT_NEAR(at.z, -4.0f, 1e-3f);
  // During the change the news was locked and the area was "changing";
  // after it the market's bit stands and the news is free again.
  bool newsLocked = false;
  bool changing = false;
  for (const TownStateWord w : words) {
    newsLocked |= (w & TownStateFlag::TOWN_NEWS_LOCK) != 0;
    changing |= (w & TownStateFlagLayout::AREA_TYPE_MASK) == TownStateFlag::CHANGE_AREA;
  }
  EXPECT_TRUE(newsLocked);
  EXPECT_TRUE(changing);
  EXPECT_EQ(TownManager::Inst()->StateFlags(), (34u & ~31u) | 4u);
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);

  // And back by the front yard's warp, on the street north of its block.
  TownManager::Inst()->Tutorial_ChangeToDistrict(TownDistrictID::SorvelFrontYard, TownWarpID::SorvelFrontYard_1);
  ASSERT_TRUE(ChangeUntil([&] { return road.Loaded("SorvelFrontYard") && !OpalSceneSYS::IsLoading(); }));
  road.runtime->Step(5);
  EXPECT_FALSE(road.Loaded("Market"));
  EXPECT_NEAR(PlayerAt().x, -10.0f, 1e-3f);
  EXPECT_NEAR(PlayerAt().z, 14.0f, 1e-3f);
  EXPECT_EQ(TownManager::Inst()->StateFlags(), 34u);
  // The town's character group is empty until its characters ship.
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
