// Every shipped stage under its interface scene, headless: once the stage
// plays, the board's drawn rectangle lies wholly inside the HUD's play
// area (under the top bar, over the booster bar) and clear of the gear, at
// the phone's 720 x 1280 and in a wider and a taller window the player
// resizes to; touches map to cells through the same framing. A goal on
// floor tiles counts the tiles the board holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/table_reader.h"
#include "match/logic/match_board_frame.h"
#include "match/logic/match_game.h"
#include "match_engine/board/match_tile.h"
#include "match/logic/match_input.h"
#include "match/logic/pomelo_db.h"
#include "platform/input/screen.h"
#include "platform/world/camera.h"
#include "tests/match/screens/screens_kit.h"

namespace {

using screens_kit::CScreenStage;
using CPomeloStageView = pomelo_stage::CPomeloStage;

struct CWindow {
  int width;
  int height;
};
constexpr CWindow kWindows[] = {{720, 1280}, {960, 1280}, {720, 1600}};

// The shipped stage scenes a player meets: the regular road's and the witch
// world's (each family under its own interface scene).
std::vector<std::string> ShippedStages() {
  std::vector<std::string> out;
  const std::regex played(R"((ww_)?stage_\d{4}\.json)");
  for (const auto& e : std::filesystem::directory_iterator(pomelo_stage::ContentDir() / "match" / "scenes")) {
    const std::string file = e.path().filename().string();
    if (!std::regex_match(file, played)) continue;
    std::string name = file.substr(0, file.size() - 5);
    // stage_0006 -> Stage_0006, ww_stage_0001 -> WW_Stage_0001.
    const bool witch = name.rfind("ww_", 0) == 0;
    name = witch ? "WW_Stage_" + name.substr(9) : "Stage_" + name.substr(6);
    out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

template <class TTable>
TTable Shipped(const std::string& file) {
  std::ifstream in(pomelo_stage::ContentDir() / "tables" / "remote" / file);
  std::stringstream text;
  text << in.rdbuf();
  return ParseTable<TTable>(text.str(), nullptr).value_or(TTable{});
}

// A regular stage with its shipped row's turns and goals; a witch stage
// (whose goals come from its own table) with one brick goal.
CMatchStageDataPtr StageNamed(const std::string& scene) {
  static const MatchStageTable stages = Shipped<MatchStageTable>("stage_table.json");
  static const MatchRegularDataTable regular = Shipped<MatchRegularDataTable>("regular_data_table.json");
  for (const CPersistentMatchStageData& row : stages.m_stageData) {
    if (row.m_sceneName != scene || row.m_mode != MatchModeType::REGULAR) continue;
    return std::make_shared<CMatchRegularStageData>(row, regular.m_data.at(static_cast<std::size_t>(row.m_modeDataIndex)));
  }
  CPersistentMatchStageData row = modes_kit::StageRowOf(MatchModeType::REGULAR);
  row.m_sceneName = scene;
  return std::make_shared<CMatchRegularStageData>(row, modes_kit::RowOf(20, {modes_kit::GoalOf(30, 1, {0})}));
}

// Floor tiles of these types on the board.
int TilesOnBoard(const CPomeloStageView& s, const std::vector<std::int32_t>& types) {
  int n = 0;
  for (int row = 0; row < s.logic->RowNum; ++row) {
    for (int col = 0; col < s.logic->ColNum; ++col) {
      const CGrid* grid = s.board->Item(row, col);
      for (int layer = 0; grid != nullptr && layer < kUnitLayerCount; ++layer) {
        const auto* tile = dynamic_cast<const MatchTile*>(grid->Item(static_cast<MatchUnitLayer>(layer)));
        if (tile != nullptr && std::find(types.begin(), types.end(), tile->UnitType()) != types.end()) ++n;
      }
    }
  }
  return n;
}

bool Overlaps(const platform::UiRect& a, const platform::UiRect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}
bool Inside(const platform::UiRect& inner, const platform::UiRect& outer) {
  constexpr float kPixel = 0.5f;
  return inner.min.x >= outer.min.x - kPixel && inner.min.y >= outer.min.y - kPixel &&
         inner.Max().x <= outer.Max().x + kPixel && inner.Max().y <= outer.Max().y + kPixel;
}
std::string Show(const platform::UiRect& r) {
  return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ") to (" + std::to_string(r.Max().x) + ", " +
         std::to_string(r.Max().y) + ")";
}

// Where the camera draws a board-plane rectangle, in window pixels (origin
// lower left), worked out from the camera alone.
platform::UiRect DrawnThroughCamera(const CMatchBoardRect& board, const CWindow& w) {
  const platform::Camera& camera = *platform::Camera::Main();
  const glm::mat4 vp = camera.ViewProjection(static_cast<float>(w.width), static_cast<float>(w.height));
  const auto toScreen = [&](glm::vec2 p) {
    const glm::vec4 clip = vp * glm::vec4(p.x, 0.0f, p.y, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x * 0.5f + 0.5f) * w.width, (ndc.y * 0.5f + 0.5f) * w.height);
  };
  const glm::vec2 a = toScreen(board.min);
  const glm::vec2 b = toScreen(board.max);
  platform::UiRect r;
  r.min = glm::min(a, b);
  r.size = glm::abs(b - a);
  return r;
}

class BoardFit : public ::testing::TestWithParam<std::string> {
 protected:
  void TearDown() override { platform::Screen::Reset(); }
};

TEST_P(BoardFit, TheBoardLiesInThePlayAreaClearOfTheGearInEveryWindow) {
  const std::string scene = GetParam();
  const bool witch = scene.rfind("WW_", 0) == 0;
  platform::Screen::SetSize(kWindows[0].width, kWindows[0].height);
  CScreenStage s(StageNamed(scene), witch ? MatchViewType::WITCH : MatchViewType::BASIC);
  ASSERT_TRUE(s.Configure());
  CMyUserInfo user;
  user.CurrentMatchStage = 5;
  s.game->SetMyUserInfo(user);
  const char* ui = witch ? "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/Witch_UIScene"
                         : "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/UIScene";
  ASSERT_TRUE(s.LoadStage());
  ASSERT_TRUE(s.play.stage.runtime.Scenes().LoadNow(ui, platform::LoadSceneMode::Additive));
  ASSERT_GT(s.play.stage.StepUntilPlaying(screens_kit::kOpeningFrames), 0) << "the stage never played";
  const MatchPlayArea* area = MatchPlayArea::Current();
  ASSERT_NE(area, nullptr) << "the interface scene has no play area";
  ASSERT_EQ(area->m_covers.size(), 1u) << "the gear";
  const CMatchBoardRect board = s.play.stage.logic->BoardRect();
  ASSERT_GT(board.Size().x, 0.0f);

  // Only a spawner beside the board shows its next draw (in the column the
  // framing keeps for it); one over or under the board feeds it unseen.
  int makers = 0;
  s.World().ForEachRoot([&](platform::GameObject& root) {
    for (const MatchBlockMaker* maker : root.GetComponentsInChildren<MatchBlockMaker>()) {
      ++makers;
      const float x = maker->GetGameObject().WorldPosition().x;
      const bool beside = x < -0.5f || x > static_cast<float>(s.play.stage.logic->ColNum) - 0.5f;
      EXPECT_EQ(maker->m_preview, beside) << "the spawner at x " << x;
    }
  });
  EXPECT_GT(makers, 0);

  // A goal that clears floor tiles (the grass is painted, not cleared)
  // asks for the tiles the board shows.
  const auto* data = dynamic_cast<const CMatchRegularStageData*>(MatchGame::StageData().get());
  ASSERT_NE(data, nullptr);
  for (const CMatchRegularGoal& goal : data->m_goals) {
    for (const CRegularGoalKindInfo& kind : goal.m_kindTable) {
      const std::vector<std::int32_t>& tiles = kind.m_goalTypes;
      const bool painted =
          std::find(tiles.begin(), tiles.end(), static_cast<int>(MatchTileType::GRASS)) != tiles.end();
      if (kind.m_goalKind != static_cast<int>(MatchGoalKind::TILE) || painted) continue;
      EXPECT_EQ(TilesOnBoard(s.play.stage, tiles), goal.m_goalCount) << "the tile goal " << goal.m_iconName;
    }
  }

  for (const CWindow& w : kWindows) {
    SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
    platform::Screen::SetSize(w.width, w.height);
    s.play.stage.runtime.Step(2);
    const platform::UiRect drawn = DrawnThroughCamera(board, w);
    const platform::UiRect play = area->Area();
    const platform::UiRect gear = area->m_covers[0]->WorldRect();
    EXPECT_TRUE(Inside(drawn, play)) << "board " << Show(drawn) << ", play area " << Show(play);
    EXPECT_FALSE(Overlaps(drawn, gear)) << "board " << Show(drawn) << ", gear " << Show(gear);
    // A cell stays large enough for a finger.
    const float cell = drawn.size.x / board.Size().x;
    EXPECT_GT(cell, 40.0f);
    // A touch at the lower left cell's drawn centre maps to that cell.
    const glm::vec3 world = CMatchScreenSpace::ScreenToWorld(drawn.min + glm::vec2(cell * 0.5f));
    EXPECT_NEAR(world.x, board.min.x + 0.5f, 0.05f);
    EXPECT_NEAR(world.z, board.min.y + 0.5f, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, BoardFit, ::testing::ValuesIn(ShippedStages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
