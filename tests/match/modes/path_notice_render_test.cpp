// The flow arrows a still board shows (the path walk's notices) drawn on
// the shipped first stage by SDL's offscreen driver: the picture against
// its reference, the arrows drawn on the board, and none over a piece: the
// middle of every cell keeps the colours its piece has before the walk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "match/logic/pomelo_fx_controller.h"
#include "tests/match/modes/modes_kit.h"
#include "tests/platform/render/render_fixture.h"
#include "tests/support/offscreen_window.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// The stage's camera shows 72 pixels a cell with the board's centre, cell
// (4,4), in the middle of the screen; rows grow down the screen.
int PixelX(int col) { return 360 + (col - 4) * 72; }
int PixelY(int row) { return 640 + (row - 4) * 72; }

Rgba PixelAt(const std::vector<std::uint8_t>& rgba, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

// Beyond the drawing's rounding (the reference picture's tolerance).
bool Differs(const Rgba& a, const Rgba& b) {
  return std::abs(a.r - b.r) > 12 || std::abs(a.g - b.g) > 12 || std::abs(a.b - b.b) > 12;
}

// Whether the path walk shows a notice on a cell of the board now (a walk
// starts above the board, at its spawners).
bool NoticeOnTheBoard(const platform::World& world) {
  const MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr;
  IMatchBoard* board = __LOGIC_::Board();
  if (logic == nullptr || board == nullptr) return false;
  bool shown = false;
  world.ForEachRoot([&](const platform::GameObject& root) {
    for (const PomeloFXController* fx : root.GetComponentsInChildren<PomeloFXController>(false)) {
      const CPoint cell = logic->WorldToPoint(fx->GetGameObject().WorldPosition());
      if (fx->GetGameObject().Name().find("PathNotice") != std::string::npos &&
          board->Area(cell.m_row, cell.m_col) != nullptr) {
        shown = true;
      }
    }
  });
  return shown;
}

class PathNoticeRender : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = test_support::OffscreenWindow(kWidth, kHeight);
    ASSERT_NE(backend, nullptr);
  }
  void TearDown() override {
    play.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  std::vector<std::uint8_t> Draw() {
    backend->DrawScene();
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(backend->ReadPixels(&rgba, &width, &height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    return rgba;
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<modes_kit::CModeStage> play;
};

TEST_F(PathNoticeRender, TheArrowsOfAStillBoardStandBetweenThePiecesNeverOverThem) {
  // Turns and a goal far beyond reach: the board only waits.
  play = std::make_unique<modes_kit::CModeStage>(modes_kit::RegularStage(30, {modes_kit::GoalOf(100000, 1, {0})}));
  ASSERT_TRUE(play->Open());
  const std::vector<std::uint8_t> still = Draw();
  bool shown = false;
  for (int frame = 0; frame < 20000 && !shown; ++frame) {
    play->stage.runtime.Step(1);
    shown = NoticeOnTheBoard(play->stage.world);
  }
  ASSERT_TRUE(shown) << "a still board walks its paths";
  const std::vector<std::uint8_t> walked = Draw();
  ExpectPixelsMatchReference(walked, kWidth, kHeight, "path_notice_stage_0001");
  IMatchBoard* board = __LOGIC_::Board();
  const int rows = play->stage.logic->RowNum;
  const int cols = play->stage.logic->ColNum;
  int arrowPixels = 0;
  for (int y = PixelY(0) - 36; y < PixelY(rows - 1) + 36; ++y) {
    for (int x = PixelX(0) - 36; x < PixelX(cols - 1) + 36; ++x) {
      arrowPixels += Differs(PixelAt(walked, x, y), PixelAt(still, x, y));
    }
  }
  EXPECT_GT(arrowPixels, 0) << "no arrow was drawn on the board";
  // Every piece keeps its colours over the middle half of its cell, whichever
  // arrows stand near (a piece is drawn a little smaller than its cell).
  constexpr int kMiddle = 18;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      if (board->Area(row, col) == nullptr) continue;
      int covered = 0;
      for (int dy = -kMiddle; dy <= kMiddle; ++dy) {
        for (int dx = -kMiddle; dx <= kMiddle; ++dx) {
          const int x = PixelX(col) + dx;
          const int y = PixelY(row) + dy;
          covered += Differs(PixelAt(walked, x, y), PixelAt(still, x, y));
        }
      }
      EXPECT_EQ(covered, 0) << "an arrow covers the piece at " << row << "," << col;
    }
  }
}

}  // namespace
