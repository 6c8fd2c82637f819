// A favour mission's cut scene in the booted game: the scene's logic reads
// its lines from the favour hub and its end closes the introduction through
// the hub, which unloads the scene and runs the play's end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "story/cutscene/cut_scene_mgr.h"
#include "tests/app/road_fixture.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/world/town_manager.h"

namespace {

class FavorCutScene : public stage_road::CRoadTest {
 protected:
  FavorCutScene() : CRoadTest("pomelo_favor_cut_scene") {}

  // A line of Welna's shipped English table.
  static std::string ShippedLine(const std::string& key) {
    const std::filesystem::path file = std::filesystem::path(POMELO_SOURCE_DIR) /
                                       "content/localization/favor_mission/welna/english.json";
    const nlohmann::json table = nlohmann::json::parse(std::ifstream(file));
    for (const nlohmann::json& row : table["list"]) {
      if (row["key"] == key) return row["localize"];
    }
    ADD_FAILURE() << key << " is not in Welna's shipped table";
    return {};
  }

  bool SceneLoaded(const char* name) {
    const platform::SceneInfo* scene = road.runtime->Scenes().FindByName(name);
    return scene != nullptr && scene->isLoaded;
  }
};

}  // namespace

TEST_F(FavorCutScene, TheScenesLogicReadsTheHubsLinesAndItsEndClosesTheIntroductionThroughTheHub) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([] { return TownManager::IsExist() && TownManager::Inst()->IsMainAction(); }));
  ASSERT_TRUE(FavorMissionMgr::IsExist()) << "the town scene carries the favour hub";
  FavorMissionMgr& favor = *FavorMissionMgr::Ext();

  CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  info.m_isInit = true;
  info.m_kind = NPCKind::WELNA;
  info.m_mission = CPersistentFavorMissionData{"FM_Welna_01", "FM_Welna_01_Reward", "#ID_FM_WELNA_01_TITLE"};
  PomeloGame::FW()->SaveData()->FavorMisionPlayStamp = "1/1/0001 12:00:00 AM";
  int ended = 0;
  favor.Play(NPCKind::WELNA, [&ended] { ++ended; });
  ASSERT_TRUE(road.StepUntil([&] { return SceneLoaded("FM_Welna_01") && !OpalSceneSYS::IsLoading(); }))
      << "the introduction's scene loaded";

  // The shipped scene's own manager runs the favour logic: its lines are
  // the hub's table, and skipping its timeline ends the play through the hub.
  ASSERT_TRUE(road.StepUntil([&] { return road.StepHeld("FM_Welna_01"); })) << "the introduction waits at its first line";
  const std::string line = ShippedLine("ID_FM_WELNA_01_2");
  EXPECT_EQ(CutSceneMgr::ToLocalize("ID_FM_WELNA_01_2"), line);
  EXPECT_EQ(CutSceneMgr::ToLocalize("ID_NOT_THERE"), "ID_NOT_THERE");
  CutSceneMgr::Inst()->Skip();
  ASSERT_TRUE(road.StepUntil([&] {
    road.CloseRewardPopups();
    return !favor.IsPlaying() && ended == 1;
  })) << "the hub closed the introduction";
  EXPECT_FALSE(SceneLoaded("FM_Welna_01"));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(log.Count("no owner of the FavorMission cut scene is up"), 0);
  const std::unique_ptr<CutSceneLogicBase> logic =
      CutSceneMgr::MakeLogic(static_cast<std::int32_t>(CutSceneLogicKind::FavorMission));
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->ToLocalize("ID_FM_WELNA_01_2"), "ID_FM_WELNA_01_2") << "the lines go with the play";
  // The town's character group is empty until its characters ship.
  EXPECT_EQ(log.ErrorCount(), 0);
}
