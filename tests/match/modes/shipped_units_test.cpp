// The board units that only a shipped stage brings together with its goal:
// each stage loaded from the shipped tables and scene, played by the level
// check's player (a mix when two special pieces stand side by side, else the
// hinted move) until the unit's rule shows.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match_engine/board/match_ship_interface.h"
#include "match_engine/flow/features/match_ship.h"
#include "match_engine/flow/features/match_tower.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "match/logic/match_sprites.h"
#include "match/units/pomelo_props.h"
#include "tests/match/modes/ladder_kit.h"
#include "tests/support/log_recorder.h"

namespace {

using modes_kit::CModeStage;

constexpr std::uint64_t kSeeds[] = {7919, 15838, 23757};

CMatchStageDataPtr ShippedData(const std::string& scene) {
  std::string error;
  const CMatchStageDataPtr data = ladder_kit::DataOf(ladder_kit::Tables()[0], ladder_kit::RegularRow(scene), &error);
  EXPECT_NE(data, nullptr) << scene << ": " << error;
  return data;
}

int GoalLeft(const CModeStage& play, std::size_t goal) {
  MatchTurnModeBase* turn = play.Turn();
  return turn != nullptr && goal < turn->GoalTable().size() ? turn->GoalTable()[goal]->Count() : -1;
}

// ---- goals that count only through their unit's own rule --------------------------------------

struct GoalCase {
  const char* scene;
  const char* unit;
  // The row's goal the unit counts.
  std::size_t goal;
};

class ShippedGoal : public ::testing::TestWithParam<GoalCase> {};

// Some seed's play counts the goal before the stage ends (the level check
// measures how often); no play meets a fault: the board settles after
// every swap.
TEST_P(ShippedGoal, ThePlayCountsTheGoalThroughItsUnit) {
  const GoalCase& c = GetParam();
  int counted = 0;
  for (const std::uint64_t seed : kSeeds) {
    SCOPED_TRACE(std::string(c.scene) + " seed " + std::to_string(seed));
    const CMatchStageDataPtr data = ShippedData(c.scene);
    ASSERT_NE(data, nullptr);
    CModeStage play(data, seed, true);
    ASSERT_TRUE(play.Open());
    const int asked = GoalLeft(play, c.goal);
    ASSERT_GT(asked, 0);
    std::string why;
    ladder_kit::Autoplay(play, seed, &why, 3000, [&] { return GoalLeft(play, c.goal) < asked; });
    EXPECT_EQ(why, "");
    if (GoalLeft(play, c.goal) < asked) ++counted;
  }
  EXPECT_GT(counted, 0) << "no " << c.unit << " counted in any play";
}

INSTANTIATE_TEST_SUITE_P(
    Stages, ShippedGoal,
    ::testing::Values(GoalCase{"Stage_0032", "note", 0}, GoalCase{"Stage_0033", "bat", 0},
                      GoalCase{"Stage_0034", "grill steak", 0}, GoalCase{"Stage_0051", "fusion", 0}),
    [](const ::testing::TestParamInfo<GoalCase>& info) { return std::string(info.param.scene); });

// ---- black holes ----------------------------------------------------------------------------------

// The note and bat stages stand on a bottom row of black holes that take
// only their single: over a whole play every bottom cell stays a hole and
// holds a brick or a single after each swap, and a note or bat that left
// the board counted its goal (the goal never counts more than the singles
// gone).
TEST(ShippedBlackHoles, TheBottomRowTakesOnlyTheStagesSinglesWhichCountAsTheyGo) {
  for (const char* scene : {"Stage_0032", "Stage_0033"}) {
    SCOPED_TRACE(scene);
    const CMatchStageDataPtr data = ShippedData(scene);
    ASSERT_NE(data, nullptr);
    CModeStage play(data, kSeeds[0], true);
    ASSERT_TRUE(play.Open());
    CMatchBoard* board = play.stage.board;
    const int last = play.stage.logic->RowNum - 1;
    const auto singlesOnBoard = [&] {
      int n = 0;
      for (int row = 0; row <= last; ++row) {
        for (int col = 0; col < play.stage.logic->ColNum; ++col) {
          const CGrid* cell = board->Item(row, col);
          const MatchBlock* block = cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
          if (block != nullptr && block->UnitKind() == MatchUnitKind::SINGLE) ++n;
        }
      }
      return n;
    };
    const int asked = GoalLeft(play, 0);
    ASSERT_EQ(singlesOnBoard(), asked);
    int faults = 0;
    std::string why;
    ladder_kit::Autoplay(play, kSeeds[0], &why, 3000, [&] {
      for (int col = 0; col < play.stage.logic->ColNum; ++col) {
        const CGrid* cell = board->Item(last, col);
        if (cell == nullptr || cell->IsFlagOFF(MatchGridFlag::B_HOLE) || cell->Block<MatchBlock>() == nullptr) ++faults;
      }
      EXPECT_LE(asked - GoalLeft(play, 0), asked - singlesOnBoard()) << "a single counted without leaving";
      return faults > 0;
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(faults, 0) << "a bottom cell lost its hole or was left empty";
    EXPECT_LT(singlesOnBoard(), asked) << "no single reached a hole";
  }
}

// ---- glass boxes ------------------------------------------------------------------------------------

// A brick glass box of a shipped stage shows the brick it holds. The board's
// bricks have no skeleton, so the box shows a copy of the brick's picture,
// and nothing is refused on the way.
TEST(ShippedGlassBoxes, EachBrickBoxShowsAPictureOfTheBrickItHolds) {
  for (const char* scene : {"Stage_0042", "Stage_0068"}) {
    SCOPED_TRACE(scene);
    const CMatchStageDataPtr data = ShippedData(scene);
    ASSERT_NE(data, nullptr);
    LogRecorder log;
    CModeStage play(data, kSeeds[0], true);
    ASSERT_TRUE(play.Open());
    EXPECT_EQ(log.Count("Reject"), 0) << "a held brick's copy was refused";
    int boxes = 0;
    platform::World::Current()->ForEachRoot([&](platform::GameObject& root) {
      for (MatchPropBrickGlassBox* box : root.GetComponentsInChildren<MatchPropBrickGlassBox>(false)) {
        ++boxes;
        bool shown = false;
        for (const MatchSprite* sprite : box->GetGameObject().GetComponentsInChildren<MatchSprite>(false)) {
          const platform::SpriteRenderer* renderer = sprite->m_renderer.Get();
          if (sprite->m_sprite.rfind("match/brick_", 0) == 0 && renderer != nullptr && renderer->GetSprite() != nullptr) {
            shown = true;
          }
        }
        EXPECT_TRUE(shown) << "a glass box shows no brick inside";
      }
    });
    EXPECT_GT(boxes, 0) << "the stage places no brick glass box";
  }
}

// ---- ships ------------------------------------------------------------------------------------------

// The ship stage's two loops of fairways: a ship anchored on every fairway
// cell with a block aboard once the board is full; after each turn every
// ship lies one cell on along its loop (the first loop turns clockwise, the
// second the other way), and some block was carried on with its ship. Drawn
// offscreen after the turns, each fairway cell shows its water round the
// hull and the block, and a cell beside it the board's own tile.
TEST(ShippedShips, EveryTurnEachShipSailsOneFairwayOnCarryingItsBlock) {
  const std::vector<std::vector<CPoint>> loops{{CPoint(6, 1), CPoint(6, 2), CPoint(7, 2), CPoint(7, 1)},
                                               {CPoint(6, 7), CPoint(7, 7), CPoint(7, 6), CPoint(6, 6)}};
  constexpr int kWidth = 720;
  constexpr int kHeight = 1280;
  platform::Screen::Reset();
  std::string error;
  const std::unique_ptr<platform::SdlBackend> backend =
      platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  const CMatchStageDataPtr data = ShippedData("Stage_0050");
  ASSERT_NE(data, nullptr);
  CModeStage play(data, kSeeds[0], true);
  play.stage.runtime.OnInput().Add([&backend] { backend->PollEvents(); });
  ASSERT_TRUE(play.Open());
  CMatchBoard* board = play.stage.board;
  ASSERT_TRUE(MatchShipManager::IsExist()) << "the stage scene carries the ship manager";
  EXPECT_EQ(MatchShipManager::Ext()->ShipCount(), 8);
  EXPECT_EQ(MatchShipManager::Ext()->RunningCount(), 8);
  for (const auto& loop : loops) {
    for (const CPoint& point : loop) {
      SCOPED_TRACE(point.ToString());
      ASSERT_NE(board->Item(point)->ShipAtAnchor(), nullptr);
      EXPECT_NE(board->Item(point)->Block<MatchBlock>(), nullptr) << "a block aboard";
    }
  }
  int carried = 0;
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    std::map<const IMatchShip*, CPoint> shipAt;
    std::map<const MatchBlock*, CPoint> aboard;
    for (const auto& loop : loops) {
      for (const CPoint& point : loop) {
        shipAt[board->Item(point)->ShipAtAnchor()] = point;
        if (const MatchBlock* block = board->Item(point)->Block<MatchBlock>()) aboard[block] = point;
      }
    }
    const int turnsBefore = play.Turn()->RemainTurn();
    std::string why;
    ladder_kit::Autoplay(play, kSeeds[0] + static_cast<std::uint64_t>(turn), &why, 20,
                         [&] { return play.Turn()->RemainTurn() < turnsBefore; });
    ASSERT_EQ(why, "");
    ASSERT_EQ(play.Turn()->RemainTurn(), turnsBefore - 1);
    for (const auto& loop : loops) {
      for (std::size_t n = 0; n < loop.size(); ++n) {
        const CPoint& next = loop[(n + 1) % loop.size()];
        const IMatchShip* ship = board->Item(next)->ShipAtAnchor();
        ASSERT_NE(ship, nullptr) << next.ToString();
        EXPECT_EQ(shipAt[ship].ToString(), loop[n].ToString()) << "the ship now at " << next.ToString() << " came from the cell before";
        const MatchBlock* block = board->Item(next)->Block<MatchBlock>();
        if (block != nullptr && aboard.count(block) != 0 && aboard[block].ToString() == loop[n].ToString()) ++carried;
      }
    }
  }
  EXPECT_GT(carried, 0) << "no block sailed on with its ship";

  backend->DrawScene();
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  ASSERT_TRUE(backend->SavePng(::testing::TempDir() + "Stage_0050_played.png", &error)) << error;
  // The camera shows the board's width and a cell to spare, centred on the
  // board: the pixel near a cell's top left corner.
  const float cell = static_cast<float>(kWidth) / static_cast<float>(play.stage.logic->ColNum + 1);
  const auto corner = [&](const CPoint& point) {
    const int x = static_cast<int>(kWidth / 2.0f + (point.m_col - 0.45f - (play.stage.logic->ColNum - 1) / 2.0f) * cell);
    const int y = static_cast<int>(kHeight / 2.0f + (point.m_row - 0.45f - (play.stage.logic->RowNum - 1) / 2.0f) * cell);
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto water = [](const std::array<int, 3>& c) { return c[2] > c[0] + 60 && c[2] > 150; };
  for (const auto& loop : loops) {
    for (const CPoint& point : loop) EXPECT_TRUE(water(corner(point))) << point.ToString() << " shows no water";
  }
  EXPECT_FALSE(water(corner(CPoint(6, 4)))) << "a plain cell shows water";
  platform::Screen::Reset();
}

}  // namespace

// ---- wormholes --------------------------------------------------------------------------------------

// The wormhole stage's corner under the shelf, fed only by slides past the
// shelf's end and by the wormhole: in some seed's play a block that rested
// on the black hole at the bottom of the first column is found, after a
// later swap, in the corner the white hole opens into.
TEST(ShippedWormhole, ABlockOnTheBlackHoleComesOutInTheCornerUnderTheShelf) {
  const CPoint blackHole(8, 0);
  int warped = 0;
  for (const std::uint64_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const CMatchStageDataPtr data = ShippedData("Stage_0076");
    ASSERT_NE(data, nullptr);
    CModeStage play(data, seed, true);
    ASSERT_TRUE(play.Open());
    CMatchBoard* board = play.stage.board;
    const auto inCorner = [&](const MatchBlock* block) {
      for (int row = 5; row < play.stage.logic->RowNum; ++row) {
        for (int col = 5; col < play.stage.logic->ColNum; ++col) {
          if (block != nullptr && board->Item(row, col)->Block<MatchBlock>() == block) return true;
        }
      }
      return false;
    };
    const MatchBlock* resting = board->Item(blackHole)->Block<MatchBlock>();
    std::string why;
    ladder_kit::Autoplay(play, seed, &why, 3000, [&] {
      if (inCorner(resting)) return true;
      resting = board->Item(blackHole)->Block<MatchBlock>();
      return false;
    });
    EXPECT_EQ(why, "");
    if (inCorner(resting)) ++warped;
  }
  EXPECT_GT(warped, 0) << "no block came through the wormhole";
}
