// A regular stage played in the window to its decision with the mouse: on
// SDL's offscreen driver each turn's swap is a swipe from the hint's cell
// towards its partner, until the turns run out and the stage decides.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/modes/modes_kit.h"
#include "tests/support/drawn_kit.h"

namespace {

// On a 720 x 1280 screen the stage's camera shows 72 pixels a cell with the
// board's centre, cell (4,4), in the middle; rows grow down the screen.
int PixelX(int col) { return 360 + (col - 4) * 72; }
int PixelY(int row) { return 640 + (row - 4) * 72; }

class StageWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
  }
  void TearDown() override {
    play.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  void Mouse(Uint32 type, int x, int y) {
    drawn_kit::PushMouse(type, x, y);
    play->stage.runtime.Step(1);
  }

  // The hint's swap as the player makes it: press on its cell, drag
  // `length` pixels towards the partner, let go.
  bool SwipeHint(int length = 100) {
    const CHintInfoPtr hint = PomeloDB::Ext()->GetHint();
    if (!hint) return false;
    const CPoint to = MatchPointHelper::Navigate(hint->m_point, hint->m_direction);
    const int x = PixelX(hint->m_point.m_col);
    const int y = PixelY(hint->m_point.m_row);
    const int dx = (to.m_col - hint->m_point.m_col) * length;
    const int dy = (to.m_row - hint->m_point.m_row) * length;
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    Mouse(SDL_MOUSEMOTION, x + dx, y + dy);
    Mouse(SDL_MOUSEBUTTONUP, x + dx, y + dy);
    return true;
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<modes_kit::CModeStage> play;
};

TEST_F(StageWindow, ARegularStagePlayedWithTheMouseSpendsItsTurnsAndDecides) {
  play = std::make_unique<modes_kit::CModeStage>(
      modes_kit::RegularStage(3, {modes_kit::GoalOf(1000, 1, {0})}));
  play->stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
  ASSERT_TRUE(play->Open());
  MatchTurnModeBase* mode = play->Turn();
  ASSERT_NE(mode, nullptr);
  for (int swipe = 0; swipe < 20 && !play->Decided(); ++swipe) {
    if (__MODE_::IsPendingResultDecision() || __LOGIC_::LockUserInput.IsON()) {
      play->stage.runtime.Step(10);
      continue;
    }
    ASSERT_TRUE(SwipeHint()) << "the board always offers a move here";
    ASSERT_GT(play->Settle(), 0);
    backend->DrawScene();
  }
  for (int frame = 0; frame < 600 && !play->Decided(); ++frame) play->stage.runtime.Step(1);
  EXPECT_EQ(play->views->turnsShown, (std::vector<int>{2, 1, 0})) << "each swipe was a good swap";
  EXPECT_EQ(mode->RemainTurn(), 0);
  EXPECT_EQ(play->views->fails, 1) << "the goal was out of reach: the stage fails, once";
  EXPECT_EQ(play->views->successes, 0);
}

// No screen density here: a swipe counts once it is 0.8 of a cell long as
// the stage's camera shows it (72 pixels a cell, so 57.6 pixels).
TEST_F(StageWindow, ASwipeCountsFromEightTenthsOfACellOnTheScreen) {
  play = std::make_unique<modes_kit::CModeStage>(
      modes_kit::RegularStage(10, {modes_kit::GoalOf(1000, 1, {0})}));
  play->stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
  ASSERT_TRUE(play->Open());
  ASSERT_EQ(platform::Screen::Dpi(), 0.0f);
  MatchTurnModeBase* mode = play->Turn();
  ASSERT_NE(mode, nullptr);
  struct Case {
    int length;
    bool swaps;
  };
  for (const Case c : {Case{30, false}, Case{56, false}, Case{60, true}, Case{72, true}}) {
    const int before = mode->RemainTurn();
    ASSERT_TRUE(SwipeHint(c.length));
    ASSERT_GT(play->Settle(), 0);
    EXPECT_EQ(mode->RemainTurn(), c.swaps ? before - 1 : before) << "a swipe of " << c.length << " pixels";
    // A swipe too short to count leaves its block selected; the next case
    // starts from no selection.
    PomeloLogic::Input()->Reset();
  }
}

}  // namespace
