// The game's stage drawn offscreen from the match atlas: the board's cells,
// every brick at its cell in its colour and the spawners' previews; a swap
// played from a mouse swipe caught while the two bricks are on their way;
// a match's count and the goal bricks' flights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/logic/match_sprites.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/drawn_kit.h"

using pomelo_stage::CPomeloStage;

namespace {

struct Rgb {
  int r, g, b;
};

// The placeholder palette of the seven brick colours and the board's two
// cell tiles.
constexpr Rgb kBrick[7] = {{204, 121, 167}, {230, 159, 0},  {0, 114, 178},  {213, 94, 0},
                           {120, 80, 190},  {0, 158, 115}, {240, 228, 66}};
constexpr Rgb kCellLight{236, 226, 206};
constexpr Rgb kComboGold{236, 186, 40};
constexpr Rgb kCellDark{214, 200, 176};

// Stage_0001's opening colours, as its shipped scene places its bricks:
// (row, column) to colour.
const std::map<std::pair<int, int>, int>& OpeningColours() {
  static const std::map<std::pair<int, int>, int> colours = [] {
    std::map<std::pair<int, int>, int> out;
    std::ifstream in(pomelo_stage::ContentDir() / "match/scenes/stage_0001.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    // `value` hands back copies: each field is read while its copy lives.
    for (const nlohmann::json& object : scene.value("objects", nlohmann::json::array())) {
      std::pair<int, int> cell{-1, -1};
      int type = -1;
      for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "MatchUnitTemplate") {
          const nlohmann::json& point = c["fields"]["Point"];
          cell = {point.value("m_row", -1), point.value("m_col", -1)};
        }
        if (c.value("type", "") == "MatchBrickTemplateInfo") type = c["fields"].value("m_type", -1);
      }
      if (cell.first >= 0 && type >= 0) out[cell] = type;
    }
    return out;
  }();
  return colours;
}

// On a 720 x 1280 screen the stage's camera shows 72 pixels a cell with the
// board's centre, cell (4,4), in the middle: the pixel of a world point on
// the board, y down from the top.
int PixelX(float worldX) { return static_cast<int>(360.0f + (worldX - 4.0f) * 72.0f); }
int PixelY(float worldZ) { return static_cast<int>(640.0f - (worldZ - 4.0f) * 72.0f); }

class StageDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    s = std::make_unique<CPomeloStage>();
    s->runtime.OnInput().Add([this] { backend->PollEvents(); });
    ASSERT_TRUE(s->Open());
    ASSERT_GE(s->StepUntilPlaying(), 0);
  }
  void TearDown() override {
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  void Draw() {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  }
  Rgb At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
  }
  static std::string Text(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
  }

  void Mouse(Uint32 type, int x, int y) {
    drawn_kit::PushMouse(type, x, y);
    s->runtime.Step(1);
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<CPomeloStage> s;
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

}  // namespace

TEST_F(StageDrawn, EveryBrickIsDrawnAtItsCellInItsColourOverTheBoardsCells) {
  ASSERT_TRUE(CMatchSpriteAtlas::IsLoaded());
  const std::map<std::pair<int, int>, int>& opening = OpeningColours();
  ASSERT_EQ(opening.size(), 81u) << "the scene places a brick on every cell";
  Draw();
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      const int x = PixelX(static_cast<float>(col));
      const int y = PixelY(static_cast<float>(8 - row));
      // A little below the centre, clear of each shape's shine.
      const Rgb centre = At(x, y + 8);
      const int colour = opening.at({row, col});
      ASSERT_TRUE(colour >= 0 && colour < 7) << colour;
      EXPECT_TRUE(Near(centre, kBrick[colour]))
          << "cell " << row << "," << col << " shows " << Text(centre);
      // A brick leaves its cell's corners to the board's checker.
      const Rgb corner = At(x - 33, y - 33);
      EXPECT_TRUE(Near(corner, (row + col) % 2 == 0 ? kCellLight : kCellDark))
          << "cell " << row << "," << col << " corner shows " << Text(corner);
    }
  }
  // The spawners over the top row feed it unseen: nothing is drawn above
  // the board (no row of small next draws over row 0).
  for (int col = 0; col < 9; ++col) {
    const MatchBlockMaker* maker = s->MakerOf(col);
    ASSERT_NE(maker, nullptr);
    const Rgb above = At(PixelX(static_cast<float>(col)), PixelY(9.0f) + 5);
    for (const Rgb& brick : kBrick) EXPECT_FALSE(Near(above, brick)) << "above column " << col << " shows " << Text(above);
  }
  // Outside the board only the camera's background.
  EXPECT_FALSE(Near(At(PixelX(-1.0f), PixelY(4.0f)), kCellLight));
  EXPECT_FALSE(Near(At(PixelX(-1.0f), PixelY(4.0f)), kCellDark));
}

TEST_F(StageDrawn, AMouseSwipeSwapsAndBothBricksAreDrawnOnTheirWay) {
  ASSERT_GE(s->StepUntilSettled(), 0);
  MatchBrick* left = s->BrickAt(4, 3);
  MatchBrick* right = s->BrickAt(4, 4);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  ASSERT_EQ(left->UnitType(), 3);
  ASSERT_EQ(right->UnitType(), 5);
  const int x = PixelX(3.0f);
  const int y = PixelY(4.0f);
  Mouse(SDL_MOUSEBUTTONDOWN, x, y);
  Mouse(SDL_MOUSEMOTION, x + 100, y);
  Mouse(SDL_MOUSEBUTTONUP, x + 100, y);
  EXPECT_EQ(s->mode->SwapsRequested(), 1) << "the mouse swipe asked for the swap";
  // Caught between the two cells.
  const platform::GameObject& a = left->GetGameObject();
  const platform::GameObject& b = right->GetGameObject();
  for (int frame = 0; frame < 60 && !(a.WorldPosition().x > 3.2f && a.WorldPosition().x < 3.8f); ++frame) {
    s->runtime.Step(1);
  }
  const glm::vec3 pa = a.WorldPosition();
  const glm::vec3 pb = b.WorldPosition();
  ASSERT_GT(pa.x, 3.2f);
  ASSERT_LT(pa.x, 3.8f);
  EXPECT_GT(pb.x, 3.2f) << "the right brick comes the other way";
  EXPECT_LT(pb.x, 3.8f);
  Draw();
  // Each brick's colour stands where its object is now, on the side away
  // from the other brick.
  const float away = pa.x < pb.x ? -0.15f : 0.15f;
  const Rgb drawnA = At(PixelX(pa.x + away), PixelY(pa.z) + 8);
  const Rgb drawnB = At(PixelX(pb.x - away), PixelY(pb.z) + 8);
  EXPECT_TRUE(Near(drawnA, kBrick[3])) << Text(drawnA);
  EXPECT_TRUE(Near(drawnB, kBrick[5])) << Text(drawnB);
  // Neither cell's centre is where its brick stood.
  EXPECT_FALSE(Near(At(PixelX(3.0f) - 20, y), kBrick[3]) && Near(At(PixelX(4.0f) + 20, y), kBrick[5]));
}

TEST_F(StageDrawn, AMatchShowsItsCountOverTheBoardWhereItHappened) {
  ASSERT_GE(s->StepUntilSettled(), 0);
  CMatchComboControl* combo = PomeloLogic::ComboCTRL();
  ASSERT_NE(combo, nullptr);
  const int x = PixelX(3.0f);
  const int y = PixelY(4.0f);
  Mouse(SDL_MOUSEBUTTONDOWN, x, y);
  Mouse(SDL_MOUSEMOTION, x + 100, y);
  Mouse(SDL_MOUSEBUTTONUP, x + 100, y);
  for (int frame = 0; frame < 120 && combo->Matching() == 0; ++frame) s->runtime.Step(1);
  ASSERT_EQ(combo->Matching(), 1);
  // The popup stands over the match: find it and draw.
  const MatchMatchingCombo_UICtrl* popup = nullptr;
  s->world.ForEachRoot([&popup](const platform::GameObject& root) {
    for (MatchMatchingCombo_UICtrl* p : root.GetComponentsInChildren<MatchMatchingCombo_UICtrl>(false)) popup = p;
  });
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->SpriteName(), "match/combo_1");
  Draw();
  const glm::vec3 at = popup->GetGameObject().WorldPosition();
  // The burst's gold beside the count's figure, over whatever brick is there.
  const Rgb shown = At(PixelX(at.x) - 17, PixelY(at.z));
  EXPECT_TRUE(Near(shown, kComboGold)) << Text(shown);
  // The three goal bricks fly to the goal display as bricks of their colour;
  // one is caught clear of the popup and of the others.
  const PomeloBrickGoalProjectile* flying = nullptr;
  for (int frame = 0; frame < 120 && flying == nullptr; ++frame) {
    s->runtime.Step(1);
    std::vector<const PomeloBrickGoalProjectile*> all;
    s->world.ForEachRoot([&all](const platform::GameObject& root) {
      for (PomeloBrickGoalProjectile* p : root.GetComponentsInChildren<PomeloBrickGoalProjectile>(false)) {
        if (p->IsMoving()) all.push_back(p);
      }
    });
    auto apart = [](const glm::vec3& a, const glm::vec3& b) {
      return std::abs(a.x - b.x) > 0.6f || std::abs(a.z - b.z) > 0.6f;
    };
    for (const PomeloBrickGoalProjectile* p : all) {
      const glm::vec3 here = p->GetGameObject().WorldPosition();
      bool clear = apart(here, at) || !popup->GetGameObject().ActiveInHierarchy();
      for (const PomeloBrickGoalProjectile* q : all) clear = clear && (q == p || apart(here, q->GetGameObject().WorldPosition()));
      if (clear) flying = p;
    }
  }
  ASSERT_NE(flying, nullptr);
  Draw();
  const glm::vec3 where = flying->GetGameObject().WorldPosition();
  const Rgb drawn = At(PixelX(where.x), PixelY(where.z) + 8);
  EXPECT_TRUE(Near(drawn, kBrick[3])) << Text(drawn);
}
