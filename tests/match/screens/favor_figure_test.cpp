// The favour stages' character figures in the shipped content: every kind
// the shipped favour-mission table gives a mission has its figure template
// in the catalogue, and the favour stage spawns it with its skeleton view
// on the first child, hidden until the result popup shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/shell/favor_mission_contract.h"
#include "game/shell/table_reader.h"
#include "game/shell/town_game.h"
#include "match/logic/match_game.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/content/catalog.h"
#include "platform/text/enum_traits.h"
#include "tests/match/screens/favor_kit.h"
#include "tests/support/log_capture.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(POMELO_SOURCE_DIR) / "content";

std::set<int> ShippedMissionKinds() {
  platform::ContentCatalog catalog;
  std::string error;
  EXPECT_TRUE(catalog.Load(kContent, &error)) << error;
  const platform::CatalogEntry* entry = catalog.Find("Assets/Contents/Remote/ScriptDatas/FavorMissionTBL");
  if (entry == nullptr) {
    ADD_FAILURE() << "the favour-mission table is not in the catalogue";
    return {};
  }
  std::ifstream in(catalog.PathOf(*entry), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const auto table = ParseTable<PersistentFavorMissionTable>(text, &error);
  EXPECT_TRUE(table.has_value()) << error;
  std::set<int> kinds;
  if (table) {
    for (const CPersistentFavorMissionInfo& mission : table->MissionTBL) kinds.insert(static_cast<int>(mission.m_kind));
  }
  return kinds;
}

TEST(FavorFigure, EachShippedMissionKindHasItsFigureTemplate) {
  const std::set<int> kinds = ShippedMissionKinds();
  ASSERT_FALSE(kinds.empty());
  platform::ContentCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.Load(kContent, &error)) << error;
  for (int kind : kinds) {
    const std::string address = "Assets/Contents/Remote/Puzzle/Match/Prefabs/NPC/" +
                                platform::EnumToString(static_cast<NPCKind>(kind)) + ".prefab";
    const platform::CatalogEntry* entry = catalog.Find(address);
    ASSERT_NE(entry, nullptr) << address;
    EXPECT_EQ(entry->type, "Prefab") << address;
  }
  EXPECT_NE(catalog.Find("Assets/Contents/Remote/Puzzle/Match/Prefabs/NPC/TAVRIN.prefab"), nullptr);
  EXPECT_NE(catalog.Find("Assets/Contents/Remote/Puzzle/Match/Prefabs/NPC/WELNA.prefab"), nullptr);
}

// The stage loads the mission's figure through the real catalogue: a
// hidden copy whose first child carries a skeleton view that found its
// data, the view the result popup will drive.
TEST(FavorFigure, TheStageSpawnsEachMissionsFigureWithAWorkingSkeletonView) {
  for (int kind : ShippedMissionKinds()) {
    SCOPED_TRACE(kind);
    LogCapture log;
    {
      favor_kit::CFavorStage s(90, 0);
      TownGame::FavorMissionKind = static_cast<NPCKind>(kind);
      s.beforeStage = [kind] { MatchGame::m_npcKind = kind; };
      ASSERT_TRUE(s.Open());
      s.MakeScreens();
      MatchTimeScoreView_FM_Main* view = s.Main();
      ASSERT_NE(view, nullptr);
      for (int i = 0; i < 60 && view->NPCObj() == nullptr; ++i) s.Step(1);
      platform::GameObject* figure = view->NPCObj();
      ASSERT_NE(figure, nullptr) << "the figure template was spawned";
      EXPECT_EQ(figure->Name(), platform::EnumToString(static_cast<NPCKind>(kind)));
      EXPECT_FALSE(figure->ActiveSelf()) << "the figure waits hidden for the result popup";
      ASSERT_GT(figure->ChildCount(), 0u);
      auto* skeleton = figure->Child(0)->GetComponent<platform::SkeletonAnimation>();
      ASSERT_NE(skeleton, nullptr) << "the skeleton view is on the first child";
      EXPECT_EQ(view->NPCSkeletonUI(), skeleton);
      EXPECT_TRUE(skeleton->IsValid()) << "the skeleton view found its data";
      ASSERT_NE(skeleton->GetAnimationState(), nullptr);
      view->Cleanup();
    }
    MatchGame::m_npcKind = 28;
    for (const std::string& line : log.errors) {
      const bool aboutFigure = line.find("Skeleton") != std::string::npos || line.find("NPC") != std::string::npos;
      EXPECT_FALSE(aboutFigure) << line;
    }
  }
}

}  // namespace
