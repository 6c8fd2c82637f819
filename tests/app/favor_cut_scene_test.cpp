// A favour mission's cut scene in the booted game: the scene's logic reads
// its lines from the favour hub and its end closes the introduction through
// the hub, which unloads the scene and runs the play's end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "tests/app/stage_road_kit.h"
#include "tests/support/log_recorder.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/world/town_manager.h"

namespace {

class FavorCutScene : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_favor_cut_scene_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir / "data");
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
  }
  void TearDown() override {
    road.Stop();
    platform::GameServiceLaunch::Reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }

  // The shipped content beside Welna's introduction (its scene and its
  // English lines), as a remote catalogue would bring them.
  std::filesystem::path WithIntroduction() {
    const std::filesystem::path shipped = std::filesystem::path(POMELO_SOURCE_DIR) / "content";
    const std::filesystem::path root = m_dir / "content";
    std::filesystem::create_directories(root / "favor_cut_scene_test");
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      if (entry.path().filename() != "catalog.json") std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
    }
    nlohmann::json catalog = nlohmann::json::parse(std::ifstream(shipped / "catalog.json"));
    std::ofstream(root / "favor_cut_scene_test/scene.json") << R"({"objects": [{"name": "Intro"}]})";
    std::ofstream(root / "favor_cut_scene_test/texts.json")
        << R"({"Language": "English", "list": [{"key": "ID_FM_WELNA_1", "localize": "My hat flew off again!"}]})";
    const std::string cut = "Assets/Contents/Remote/Town/CutScene/";
    catalog["entries"].push_back({{"address", cut + "FavorMission/WELNA/Scenes/FM_Welna_01"},
                                  {"type", "Scene"},
                                  {"file", "favor_cut_scene_test/scene.json"},
                                  {"labels", {"remote"}}});
    catalog["entries"].push_back({{"address", cut + "Localization/FavorMission/WELNA/English.asset"},
                                  {"type", "Table"},
                                  {"file", "favor_cut_scene_test/texts.json"},
                                  {"labels", {"remote"}}});
    std::ofstream(root / "catalog.json") << catalog.dump(1);
    return root;
  }

  bool SceneLoaded(const char* name) {
    const platform::SceneInfo* scene = road.runtime->Scenes().FindByName(name);
    return scene != nullptr && scene->isLoaded;
  }

  LogRecorder log;
  stage_road::CStageRoad road;
  std::filesystem::path m_dir;
};

}  // namespace

TEST_F(FavorCutScene, TheScenesLogicReadsTheHubsLinesAndItsEndClosesTheIntroductionThroughTheHub) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([] { return TownManager::IsExist() && TownManager::Inst()->IsMainAction(); }));
  std::string error;
  ASSERT_TRUE(road.runtime->Catalog().Load(WithIntroduction(), &error)) << error;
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

  const std::unique_ptr<CutSceneLogicBase> logic =
      CutSceneMgr::MakeLogic(static_cast<std::int32_t>(CutSceneLogicKind::FavorMission));
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->ToLocalize("ID_FM_WELNA_1"), "My hat flew off again!");
  EXPECT_EQ(logic->ToLocalize("ID_NOT_THERE"), "ID_NOT_THERE");
  logic->Close();
  ASSERT_TRUE(road.StepUntil([&] {
    road.CloseRewardPopups();
    return !favor.IsPlaying() && ended == 1;
  })) << "the hub closed the introduction";
  EXPECT_FALSE(SceneLoaded("FM_Welna_01"));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(log.Count("no owner of the FavorMission cut scene is up"), 0);
  EXPECT_EQ(logic->ToLocalize("ID_FM_WELNA_1"), "ID_FM_WELNA_1") << "the lines go with the play";
}
