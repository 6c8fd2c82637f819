// The shipped floor tiles and single obstacles load through their
// resource controls; a tile kind the stage cannot draw, or a template of
// another kind in a kind's slot, is refused while the stage loads with one
// line, and an ash template brings the mini ash it throws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/logic/match_unit_template.h"
#include "match/units/match_rule_tile.h"
#include "match/units/match_tiles.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_capture.h"

namespace {

using T = MatchTileType;

// Registers kinds with the resource controls, steps the runtime until they report ready, and reads
// back what was loaded, what stayed registered and what was logged. The controls are reached
// through static functions of PomeloUnitRes, while the stage member supplies the config, the world
// and the frames. The config has to be loaded before a test registers anything, and a test that
// alters it does so before registering.
class TileResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stage.LoadConfig()); }
  // Readiness is checked before each frame, so controls that are already ready cost none. False
  // means they were still loading after maxFrames.
  bool Load(int maxFrames = 20) {
    for (int i = 0; i < maxFrames && !PomeloUnitRes::IsReady(); ++i) stage.runtime.Step(1);
    return PomeloUnitRes::IsReady();
  }
  // The resource controls' own lines (the shipped templates carry no
  // skeleton data, which their players report apart).
  static std::vector<std::string> ResourceErrors(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.errors) {
      if (line.find("PomeloUnitRes") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
  pomelo_stage::CPomeloStage stage;
};

TEST_F(TileResourcesTest, EveryTileKindLoadsWithARuleTilePerLife) {
  LogCapture log;
  for (int type = 0; type < 8; ++type) PomeloUnitRes::Tile().RegisterUseTile(type);
  // Kind 1 is now registered twice, and the repeat must cause neither an error nor a failed load.
  PomeloUnitRes::Tile().RegisterUseTile(1);
  ASSERT_TRUE(Load());
  for (const std::string& e : ResourceErrors(log)) ADD_FAILURE() << e;
  // Indexed by kind: 3, 5 and 7 have three rule tiles, one for each life, and the others have one.
  const int lives[] = {1, 1, 1, 3, 1, 3, 1, 3};
  for (int type = 0; type < 8; ++type) {
    const CPomeloTileResControl::RuleTiles* tiles = PomeloUnitRes::Tile().GetRuleTile(type);
    ASSERT_NE(tiles, nullptr) << type;
    ASSERT_EQ(static_cast<int>(tiles->size()), lives[type]) << type;
    for (const auto& tile : *tiles) EXPECT_NE(dynamic_cast<MatchRuleTile*>(tile.Get()), nullptr) << type;
    MatchTile* tile = PomeloUnitRes::Tile().AssignTile(type);
    ASSERT_NE(tile, nullptr) << type;
    EXPECT_EQ(tile->UnitType(), type);
    PomeloUnitRes::Tile().ReleaseTile(tile);
  }
  EXPECT_EQ(PomeloUnitRes::Tile().FailedLoads(), 0);
}

TEST_F(TileResourcesTest, AKindWithoutRuleTilesOrOfAnotherTypeIsRefusedWhenTheStageLoads) {
  MatchConfig* config = MatchGame::CFG();
  config->RuleTilesCfg.HoneyMatchRuleTile.clear();
  // The BUBBLE slot (2) now holds the template of COVER (4), so the kind asked for and the kind
  // found disagree.
  config->TileType[static_cast<std::size_t>(T::BUBBLE)] = config->TileType[static_cast<std::size_t>(T::COVER)];
  LogCapture log;
  for (const T type : {T::HONEY, T::BUBBLE, T::COVER}) PomeloUnitRes::Tile().RegisterUseTile(static_cast<int>(type));
  // Ready means that loading has finished, not that it succeeded: it is reached here with two
  // kinds refused.
  ASSERT_TRUE(Load());
  const std::vector<std::string> errors = ResourceErrors(log);
  ASSERT_EQ(errors.size(), 2u);
  // The errors come in the order of registering, HONEY and then BUBBLE, so the index identifies
  // the kind.
  EXPECT_NE(errors[0].find("Tile.Load(1)"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("no rule tiles"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Tile.Load(2)"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("of type 4"), std::string::npos) << errors[1];
  EXPECT_EQ(PomeloUnitRes::Tile().FailedLoads(), 2);
  // A refused kind loses its registration. COVER keeps its own, although its template was refused
  // in the other slot.
  EXPECT_FALSE(PomeloUnitRes::Tile().IsRegistered(static_cast<int>(T::HONEY)));
  EXPECT_TRUE(PomeloUnitRes::Tile().IsRegistered(static_cast<int>(T::COVER)));
}

TEST_F(TileResourcesTest, AnAshTemplateRegistersTheMiniAshItThrows) {
  // The object starts inactive so that the type is set before activation, which is what registers
  // the template.
  auto& info = stage.world.AddComponent<MatchSingleTemplateInfo>(stage.world.CreateInactiveObject("AshTemplate"));
  info.m_type = MatchSingleType::ASH;
  stage.world.SetActive(info.GetGameObject(), true);
  // Both kinds are registered as soon as the object is active, before any frame runs. The mini
  // ash's template is only asked for after loading.
  EXPECT_TRUE(PomeloUnitRes::Single().IsRegistered(static_cast<int>(MatchSingleType::ASH)));
  EXPECT_TRUE(PomeloUnitRes::Single().IsRegistered(static_cast<int>(MatchSingleType::MINI_ASH)));
  ASSERT_TRUE(Load());
  EXPECT_NE(PomeloUnitRes::Single().Template(static_cast<int>(MatchSingleType::MINI_ASH)), nullptr);
}

}  // namespace
