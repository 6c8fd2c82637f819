// Wormholes and plain black holes on the authored holes board: the
// wormhole's black hole at (8, 1) sends resting blocks to its white hole at
// (2, 7) once that is free; plain black holes swallow the masked kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hole_kit.h"
#include "stage_fixture.h"
#include "test_extension.h"

namespace {

using F = MatchGridFlag;
using hole_kit::PlaceBlackHole;
using hole_kit::PlaceWormhole;
using hole_kit::TestBlackHole;

const CPoint kBlack(8, 1);
const CPoint kWhite(2, 7);

// Gives each test the holes board, already playing. The tests place their holes afterwards and
// step at least one frame, because a hole's set-up runs on the frame after it is placed.
class HoleTest : public StageTest {
 protected:
  void SetUp() override {
    StageOptions options;
    options.boardFile = "boards/holes_9x9.json";
    MakeStage(options);
    ASSERT_NE(stage->board, nullptr);
    ASSERT_TRUE(stage->Play());
  }

  CGrid* Cell(const CPoint& point) const { return stage->board->Item(point); }
  void Step(int frames) { stage->runtime.Step(frames); }

  // Column 7 filled from the white hole down: the white hole is taken. The
  // colours alternate so that the column never makes a line.
  TestBrick* FillWhiteColumn() {
    // Rows 8 down to 3 get types 3 and 5 in turn, and the white hole's own cell gets type 4, so no
    // two neighbours in the column are equal. The full column also keeps the occupant from falling
    // off the white hole.
    for (int row = 8; row > kWhite.m_row; --row) stage->BuildBrick(CPoint(row, 7), row % 2 == 0 ? 3 : 5);
    return stage->BuildBrick(kWhite, 4);
  }
};

// Follows one block through the whole cycle: it waits while the white hole is taken, warps when
// that is freed, and closes the black hole again by standing on the white hole itself.
TEST_F(HoleTest, ABlockOnTheBlackHoleWarpsOnceItsWhiteHoleIsFree) {
  const hole_kit::Wormhole wormhole = PlaceWormhole(stage->world, kBlack, kWhite);
  // The column is built before the first step, so the white hole is already taken when the
  // wormhole is set up.
  TestBrick* occupant = FillWhiteColumn();
  TestBrick* traveller = stage->BuildBrick(kBlack, 0);
  ASSERT_NE(occupant, nullptr);
  ASSERT_NE(traveller, nullptr);
  Step(30);
  EXPECT_TRUE(Cell(kWhite)->IsFlagON(F::W_HOLE));
  EXPECT_TRUE(Cell(kBlack)->IsFlagOFF(F::B_HOLE)) << "an occupied white hole closes its black hole";
  EXPECT_EQ(stage->BrickAt(8, 1), traveller) << "the block waits on the black hole";
  EXPECT_TRUE(wormhole.hole->afterImages.empty());

  // The black hole's flag is checked before any further step: freeing the white hole has to reopen
  // it at once, not on the next frame.
  occupant->Vanish();
  EXPECT_TRUE(Cell(kBlack)->IsFlagON(F::B_HOLE)) << "the white hole is free again";
  Step(2);
  EXPECT_EQ(traveller->Point().ToString(), kWhite.ToString()) << "warped on the next frame";
  EXPECT_EQ(wormhole.hole->afterImages, std::vector<std::string>{UnitName(traveller)});
  EXPECT_TRUE(Cell(kBlack)->IsFlagOFF(F::B_HOLE));
  // Column 7 is still full below the white hole, so the traveller settles on (2, 7) instead of
  // falling.
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->BrickAt(2, 7), traveller);
  EXPECT_EQ(stage->BrickAt(8, 1), nullptr);
  EXPECT_EQ(wormhole.hole->afterImages.size(), 1u) << "one block, one warp";
  EXPECT_TRUE(BoardIsConsistent()) << BoardIsConsistent().message();
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

// Checks where the warped block appears in the world. Its cell is the white hole at once, but its
// object starts from the north neighbour and slides in.
TEST_F(HoleTest, TheWarpedBlockEntersTheWhiteHoleFromItsWormholeSide) {
  const hole_kit::Wormhole wormhole = PlaceWormhole(stage->world, kBlack, kWhite);
  // The exit position is read after one frame, when the wormhole's set-up has run.
  Step(1);
  const glm::vec3 exit = stage->logic->PointToWorld(CPoint(1, 7));
  EXPECT_EQ(wormhole.hole->ExitWorldPos(), exit) << "the white hole's north neighbour";
  TestBrick* traveller = stage->BuildBrick(kBlack, 0);
  // Stops on the very frame the block reaches the white hole. Stepping further would let it move
  // on, and the height check below would no longer see the start of the slide.
  for (int i = 0; i < 10 && traveller->Point().ToString() != kWhite.ToString(); ++i) Step(1);
  ASSERT_EQ(traveller->Point().ToString(), kWhite.ToString());
  const glm::vec3 at = traveller->GetGameObject().WorldPosition();
  EXPECT_NEAR(at.x, exit.x, 1e-4f);
  EXPECT_GT(at.z, stage->logic->PointToWorld(kWhite).z) << "it starts its move above the white hole";
}

// Each blocker on the black-hole cell, or on the white hole, keeps the
// resting block where it is until it goes.
TEST_F(HoleTest, AStunnedFrozenOrSwitchedOffHoleDoesNotWarp) {
  // Each case switches one blocker on and off again on one cell. Since all cases share one
  // wormhole, off must undo on completely.
  struct Case {
    const char* name;
    CPoint cell;
    void (*on)(CGrid*);
    void (*off)(CGrid*);
  };
  const std::vector<Case> cases{
      {"stunned black hole", kBlack, [](CGrid* g) { g->StunON(); }, [](CGrid* g) { g->StunOFF(); }},
      {"frozen black hole", kBlack, [](CGrid* g) { g->FreezeON(); }, [](CGrid* g) { g->FreezeOFF(); }},
      {"stunned white hole", kWhite, [](CGrid* g) { g->StunON(); }, [](CGrid* g) { g->StunOFF(); }},
      {"white hole switched off", kWhite, [](CGrid* g) { g->TurnOFF(F::NONE); }, [](CGrid* g) { g->TurnON(); }},
  };
  PlaceWormhole(stage->world, kBlack, kWhite);
  Step(1);
  for (const Case& c : cases) {
    // The blocker goes on before the brick is built; with the hole open, the brick would warp
    // within a few frames.
    c.on(Cell(c.cell));
    TestBrick* traveller = stage->BuildBrick(kBlack, 0);
    ASSERT_NE(traveller, nullptr) << c.name;
    // Far longer than the three frames that are enough for the warp once the blocker is gone, so a
    // block still in place was really held back.
    Step(20);
    EXPECT_EQ(stage->BrickAt(8, 1), traveller) << c.name;
    c.off(Cell(c.cell));
    Step(3);
    EXPECT_EQ(traveller->Point().ToString(), kWhite.ToString()) << c.name << ": warps once the blocker goes";
    // The traveller must leave the white hole, or the next case would be held up by an occupied
    // exit instead of by its own blocker.
    traveller->Vanish();
    Step(2);
  }
}

TEST_F(HoleTest, SwitchingTheBlackHoleCellHidesBothHoles) {
  const hole_kit::Wormhole wormhole = PlaceWormhole(stage->world, kBlack, kWhite);
  Step(1);
  // The visual child made by PlaceWormhole. The checks run without a step between them, so
  // switching the cell must show and hide both objects immediately.
  platform::GameObject& visual = *wormhole.hole->GetGameObject().Child(0);
  Cell(kBlack)->TurnOFF(F::NONE);
  EXPECT_FALSE(visual.ActiveSelf());
  EXPECT_FALSE(wormhole.white->GetGameObject().ActiveSelf());
  Cell(kBlack)->TurnON();
  EXPECT_TRUE(visual.ActiveSelf());
  EXPECT_TRUE(wormhole.white->GetGameObject().ActiveSelf());
}

// Both holes take only BRICK_2, which is brick type 1: the mask names count from one, the types
// from zero. The type 0 brick on the second hole shows that the mask decides, not the hole alone.
TEST_F(HoleTest, APlainBlackHoleSwallowsOnlyTheKindsInItsMask) {
  TestBlackHole* hole = PlaceBlackHole(stage->world, CPoint(8, 4), MatchBrickBit::BRICK_2);
  TestBlackHole* other = PlaceBlackHole(stage->world, CPoint(8, 5), MatchBrickBit::BRICK_2);
  Step(1);
  EXPECT_TRUE(Cell(CPoint(8, 4))->IsFlagON(F::B_HOLE));
  const platform::Ref<TestBrick> swallowed = stage->BuildBrick(CPoint(8, 4), 1);
  TestBrick* kept = stage->BuildBrick(CPoint(8, 5), 0);
  // The name is taken now, because the brick no longer exists when the test ends.
  const std::string swallowedName = UnitName(swallowed.Get());
  // Ends on the frame of the swallowing, while the brick object still exists and its broken type
  // can be read.
  for (int i = 0; i < 30 && hole->afterImages.empty(); ++i) Step(1);
  EXPECT_EQ(hole->afterImages, std::vector<std::string>{swallowedName});
  ASSERT_FALSE(swallowed.IsNull());
  EXPECT_EQ(swallowed->BrokenType(), MatchBrokenType::SUICIDE);
  int frames = 0;
  // Counts the frames from the swallowing until the reference turns null, which happens when the
  // brick is destroyed.
  for (; frames < 30 && !swallowed.IsNull(); ++frames) Step(1);
  EXPECT_LE(frames, 3) << "swallowed at once, without the death delay";
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->BrickAt(8, 4), nullptr) << "brick type 1 is BRICK_2";
  EXPECT_EQ(stage->BrickAt(8, 5), kept) << "brick type 0 rests on the hole";
  EXPECT_TRUE(other->afterImages.empty());
  EXPECT_EQ(stage->db->Item(1), 0);
  EXPECT_TRUE(BoardIsConsistent()) << BoardIsConsistent().message();
}

// Blocks that fall from the top row land on the plain black holes: the
// masked colour goes the frame it comes to rest, the other stays.
TEST_F(HoleTest, AFallingBlockIsSwallowedWhereItLandsOnlyWhenTheMaskHasIt) {
  TestBlackHole* hole = PlaceBlackHole(stage->world, CPoint(8, 4), MatchBrickBit::BRICK_2);
  PlaceBlackHole(stage->world, CPoint(8, 5), MatchBrickBit::BRICK_2);
  Step(1);
  const platform::Ref<TestBrick> swallowed = stage->BuildBrick(CPoint(0, 4), 1);
  TestBrick* kept = stage->BuildBrick(CPoint(0, 5), 0);
  int frames = 0;
  for (; frames < 120 && !swallowed.IsNull(); ++frames) {
    Step(1);
    // The null test comes first because the step just made may have destroyed the brick. On row 8
    // the check no longer applies, since there the hole may already have taken it.
    if (!swallowed.IsNull() && swallowed->Point().m_row < 8) {
      EXPECT_TRUE(hole->afterImages.empty()) << "nothing is swallowed on the way down";
    }
  }
  EXPECT_TRUE(swallowed.IsNull());
  EXPECT_EQ(hole->afterImages.size(), 1u);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->BrickAt(8, 4), nullptr);
  EXPECT_EQ(stage->BrickAt(8, 5), kept) << "brick type 0 lands and rests on the hole";
  EXPECT_TRUE(BoardIsConsistent()) << BoardIsConsistent().message();
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

// The same shelled brick is put on both kinds of hole. The wormhole carries it off; the plain hole
// leaves it, although BRICK_1 covers its type 0, so it is the extension that protects it.
TEST_F(HoleTest, AnExtensionIsWarpedButNotSwallowed) {
  // The extension builders are registered before any brick with a shell is built.
  MatchBlock::__Config(4, TestExtension::Builders());
  const hole_kit::Wormhole wormhole = PlaceWormhole(stage->world, kBlack, kWhite);
  TestBlackHole* plain = PlaceBlackHole(stage->world, CPoint(8, 4), MatchBrickBit::BRICK_1);
  Step(1);
  const CMatchBlockExtInfos shell{CMatchBlockExtInfo{0, 2}};
  TestBrick* warped = stage->BuildBrick(kBlack, 0, SpawnUnitFlag::NONE, shell);
  TestBrick* resting = stage->BuildBrick(CPoint(8, 4), 0, SpawnUnitFlag::NONE, shell);
  ASSERT_TRUE(Cell(kBlack)->IsFlagON(F::BLOCK_EXTENSION));
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(warped->Point().ToString(), "Row[8],Col[7]") << "warped, then fell down column 7";
  EXPECT_EQ(wormhole.hole->afterImages.size(), 1u);
  EXPECT_EQ(stage->BrickAt(8, 4), resting);
  EXPECT_TRUE(plain->afterImages.empty());
}

// On the 9 x 9 board rows and columns run from 0 to 8, so row 9, column 9 and row -1 do not exist.
// Each hole has to report its missing cell once and disable itself.
TEST_F(HoleTest, AHoleWhoseCellIsMissingLogsAndSwitchesItselfOff) {
  const hole_kit::Wormhole badBlack = PlaceWormhole(stage->world, CPoint(9, 1), kWhite);
  const hole_kit::Wormhole badWhite = PlaceWormhole(stage->world, kBlack, CPoint(2, 9));
  TestBlackHole* plain = PlaceBlackHole(stage->world, CPoint(-1, 4), MatchBrickBit::BRICK_1);
  Step(1);
  EXPECT_EQ(log.Count("Wormhole.TestWormhole.setup(), m_blackHoleGrid is null, Row[9],Col[1]!"), 1);
  EXPECT_EQ(log.Count("Wormhole.TestWormhole.setup(), m_whiteHoleGird is null, Row[2],Col[9]!"), 1);
  EXPECT_EQ(log.Count("BlackHole.TestBlackHole.setup(): black hole grid is null, Row[-1],Col[4]!"), 1);
  for (MatchWormhole* hole : {static_cast<MatchWormhole*>(badBlack.hole), static_cast<MatchWormhole*>(badWhite.hole)}) {
    EXPECT_FALSE(hole->IsEnabled());
    EXPECT_FALSE(hole->HoleEnabled());
  }
  EXPECT_FALSE(plain->IsEnabled());
  // Drops the expected lines, so that the error count at the end covers only what happens after
  // the holes are switched on again.
  log.Clear();
  // Switched on again, they still touch no cell.
  badBlack.hole->SetEnabled(true);
  badWhite.hole->SetEnabled(true);
  plain->SetEnabled(true);
  Step(1);
  EXPECT_FALSE(badWhite.hole->HoleEnabled());
  EXPECT_FALSE(plain->HoleEnabled());
  // Each wormhole has one cell that does exist, the white one for the first and the black one for
  // the second. Neither may be flagged, because half a wormhole must not open.
  EXPECT_TRUE(Cell(kWhite)->IsFlagOFF(F::W_HOLE));
  EXPECT_TRUE(Cell(kBlack)->IsFlagOFF(F::B_HOLE));
  TestBrick* brick = stage->BuildBrick(kBlack, 0);
  Step(20);
  EXPECT_EQ(stage->BrickAt(8, 1), brick);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(HoleTest, DisablingAWormholeTakesItsFlagsAndListenersAway) {
  const hole_kit::Wormhole wormhole = PlaceWormhole(stage->world, kBlack, kWhite);
  Step(1);
  ASSERT_TRUE(wormhole.hole->HoleEnabled());
  // Deactivating the object has to clear the flags at once; no frame is stepped before the checks.
  wormhole.hole->GetGameObject().SetActive(false);
  EXPECT_FALSE(wormhole.hole->HoleEnabled());
  EXPECT_TRUE(Cell(kWhite)->IsFlagOFF(F::W_HOLE));
  EXPECT_TRUE(Cell(kBlack)->IsFlagOFF(F::B_HOLE));
  // An open wormhole would take this brick within a few frames, so twenty quiet ones show that
  // nothing reacts to it any more.
  TestBrick* brick = stage->BuildBrick(kBlack, 0);
  Step(20);
  EXPECT_EQ(stage->BrickAt(8, 1), brick) << "a disabled wormhole warps nothing";
  EXPECT_TRUE(wormhole.hole->afterImages.empty());
}

}  // namespace
