// The later stages' shaped boards drawn offscreen: every open cell shows its
// brick in its colour over the board's checker, every closed cell is left to
// the camera's background, and each column with a spawner shows its next
// draw above the board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "match/logic/match_sprites.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/logic/pomelo_stage_kit.h"

namespace {

struct Rgb {
  int r, g, b;
};

// The placeholder palette of the seven brick colours and the board's two
// cell tiles.
constexpr Rgb kBrick[7] = {{204, 121, 167}, {230, 159, 0},  {0, 114, 178},  {213, 94, 0},
                           {120, 80, 190},  {0, 158, 115}, {240, 228, 66}};
constexpr Rgb kCellLight{236, 226, 206};
constexpr Rgb kCellDark{214, 200, 176};

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}
std::string Text(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

class ShapedStageDrawn : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    pomelo_stage::Options options;
    options.scene = GetParam();
    s = std::make_unique<pomelo_stage::CPomeloStage>(options);
    s->runtime.OnInput().Add([this] { backend->PollEvents(); });
    ASSERT_TRUE(s->Open());
    ASSERT_GE(s->StepUntilPlaying(), 0);
    ASSERT_GE(s->StepUntilSettled(), 0);
  }
  void TearDown() override {
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  void Draw() {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    std::string error;
    ASSERT_TRUE(backend->SavePng(::testing::TempDir() + std::string(GetParam()) + ".png", &error)) << error;
  }
  Rgb At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }

  // The stage's camera shows the board's width and a cell to spare across
  // the screen, centred on the board: the pixel of a cell's centre.
  float PixelsPerCell() const { return static_cast<float>(kWidth) / static_cast<float>(s->logic->ColNum + 1); }
  int PixelX(float col) const {
    return static_cast<int>(kWidth / 2.0f + (col - (s->logic->ColNum - 1) / 2.0f) * PixelsPerCell());
  }
  int PixelY(float rowFromTop) const {
    return static_cast<int>(kHeight / 2.0f + (rowFromTop - (s->logic->RowNum - 1) / 2.0f) * PixelsPerCell());
  }

  // The board keeps no cell where it is closed.
  bool Closed(int row, int col) const {
    const CGrid* cell = s->board->Item(row, col);
    return cell == nullptr || cell->IsFlagON(MatchGridFlag::CLOSED);
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<pomelo_stage::CPomeloStage> s;
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

TEST_P(ShapedStageDrawn, OpenCellsShowTheirBricksAndClosedCellsAreLeftBare) {
  ASSERT_TRUE(CMatchSpriteAtlas::IsLoaded());
  Draw();
  const int corner = static_cast<int>(PixelsPerCell() * 0.45f);
  int closed = 0;
  for (int row = 0; row < s->logic->RowNum; ++row) {
    for (int col = 0; col < s->logic->ColNum; ++col) {
      const int x = PixelX(static_cast<float>(col));
      const int y = PixelY(static_cast<float>(row));
      const Rgb centre = At(x, y + 8);
      const Rgb edge = At(x - corner, y - corner);
      if (Closed(row, col)) {
        ++closed;
        for (const Rgb& shown : {centre, edge}) {
          EXPECT_FALSE(Near(shown, kCellLight) || Near(shown, kCellDark))
              << "closed cell " << row << "," << col << " shows a cell tile " << Text(shown);
          for (const Rgb& brick : kBrick) {
            EXPECT_FALSE(Near(shown, brick)) << "closed cell " << row << "," << col << " shows " << Text(shown);
          }
        }
        continue;
      }
      const MatchBrick* brick = s->BrickAt(row, col);
      ASSERT_NE(brick, nullptr) << row << "," << col;
      EXPECT_TRUE(Near(centre, kBrick[brick->UnitType()])) << "cell " << row << "," << col << " shows " << Text(centre);
      EXPECT_TRUE(Near(edge, (row + col) % 2 == 0 ? kCellLight : kCellDark))
          << "cell " << row << "," << col << " corner shows " << Text(edge);
    }
  }
  EXPECT_GT(closed, 0) << "a shaped board";
  for (int col = 0; col < s->logic->ColNum; ++col) {
    const MatchBlockMaker* maker = s->MakerOf(col);
    if (Closed(0, col)) {
      EXPECT_EQ(maker, nullptr) << "no spawner over the closed top cell of column " << col;
      continue;
    }
    ASSERT_NE(maker, nullptr) << col;
    // It feeds the column unseen: no small next draw above row 0.
    const Rgb above = At(PixelX(static_cast<float>(col)), PixelY(-1.0f) + 5);
    for (const Rgb& brick : kBrick) EXPECT_FALSE(Near(above, brick)) << "above column " << col << " shows " << Text(above);
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, ShapedStageDrawn,
                         ::testing::Values("Stage_0002", "Stage_0003", "FM_Stage_0001", "FM_Stage_0002",
                                           "WW_Stage_0001", "WW_Stage_0002", "WW_Stage_0003"));

}  // namespace
