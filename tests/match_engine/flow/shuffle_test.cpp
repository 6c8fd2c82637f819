// The shuffle on settled headless boards: the pattern searches in their
// order (pairs, four movable bricks, four occupied cells, lone bricks),
// fixed bricks and blanks keeping their places, the same result from the
// same board, a stuck board left as it was; and the mask map and the
// dealer on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hint_kit.h"
#include "stage_fixture.h"

namespace {

using hint_kit::AllMoves;
using hint_kit::ColourAt;
using hint_kit::Colours;
using hint_kit::ColoursOf;
using hint_kit::SwapMatches;
using S = MatchBlock::BlockState;

// Nine by nine background: colour 3 has the fewest movable bricks (16).
constexpr int kBackgroundThreeType = 3;

// Each test compares colour grids taken before and after Shuffle(), and the colours can be read
// straight after the call, before any frame is stepped. ExpectSettlesCleanly() then runs the
// frames and checks the board itself.
class ShuffleTest : public StageTest {
 protected:
  // Plays the stage, lays the rows over the background and waits for rest. brickActions must still
  // be 0: a match during the setup would remove bricks, and the cells a test names would no longer
  // hold what its layout says. The checks are EXPECT because the ASSERT macros need a function
  // that returns void.
  CTestStage& Board(const std::vector<std::string>& rows, const StageOptions& options = {}) {
    CTestStage& s = MakeStage(options);
    EXPECT_TRUE(s.Play());
    hint_kit::BuildLayout(s, rows);
    EXPECT_GT(s.StepUntilSettled(), 0);
    EXPECT_EQ(s.mode->brickActions, 0) << "the layout holds no match";
    return s;
  }

  // Sets the flag on the cells, not on the units standing in them. Call it after Board(), once the
  // bricks have come to rest in the cells meant.
  void Freeze(const std::vector<CPoint>& cells) {
    for (const CPoint& cell : cells) stage->board->Item(cell)->NotSwapON();
  }

  // Gives the unit's address, so a test can tell that the same piece stayed, which equal colours
  // alone would not show.
  MatchGridUnit* UnitAt(int row, int col) const {
    return stage->board->Item(row, col)->Item(MatchUnitLayer::PLAYGROUND);
  }

  // Counts how often each value occurs in the grid. Equal counts before and after show that a
  // shuffle only permuted the bricks: none was created, lost or recoloured.
  static std::map<int, int> Census(const Colours& colours) {
    std::map<int, int> counts;
    for (const auto& row : colours) {
      for (const int colour : row) ++counts[colour];
    }
    return counts;
  }

  // After the shuffle the moved bricks slide and land like any others.
  void ExpectSettlesCleanly() {
    // ASSERT leaves only this helper, not the test that called it, so keep this call last in a
    // test.
    ASSERT_GT(stage->StepUntilSettled(), 0);
    EXPECT_TRUE(BoardIsConsistent());
    EXPECT_TRUE(GroupsAreConsistent());
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
  }
};

TEST_F(ShuffleTest, ABoardWithoutMovesGetsTheFirstRunOfFourAndKeepsEveryBrick) {
  CTestStage& s = Board({});
  const Colours before = ColoursOf(s);
  // Precondition: with a move already on the board, the checks below would not show that the
  // shuffle made one.
  ASSERT_TRUE(AllMoves(before).empty());
  ASSERT_TRUE(s.db->Shuffle());
  const Colours after = ColoursOf(s);
  EXPECT_NE(after, before);
  EXPECT_EQ(Census(after), Census(before)) << "bricks only change places";
  // Row 0 now starts 3 x 3 3. Swapping columns 0 and 1 gives x 3 3 3, a match on columns 1 to 3,
  // so column 1 is the gap and is left out of the check.
  for (const int col : {0, 2, 3}) EXPECT_EQ(ColourAt(after, 0, col), kBackgroundThreeType) << col;
  EXPECT_TRUE(SwapMatches(after, {0, 0}, {0, 1})) << "the left end moves right";
  ExpectSettlesCleanly();
}

TEST_F(ShuffleTest, ALeftEndThatCannotLeaveRightLetsTheRightEndMoveLeft) {
  CTestStage& s = Board({});
  // Closes the east side of (0,0), so its brick can't swap with (0,1). The gap moves to column 2:
  // the row starts 3 3 x 3, and swapping columns 3 and 2 gives 3 3 3 x.
  s.board->Item(0, 0)->BarrierON(CardinalDirectionBit::EAST);
  ASSERT_TRUE(s.db->Shuffle());
  const Colours after = ColoursOf(s);
  for (const int col : {0, 1, 3}) EXPECT_EQ(ColourAt(after, 0, col), kBackgroundThreeType) << col;
  EXPECT_TRUE(SwapMatches(after, {0, 3}, {0, 2}));
  ExpectSettlesCleanly();
}

// No layout is laid here: both boards come from the same options and seed. Each run also has to
// change the board and leave a move, or two shuffles that did nothing would pass as equal.
TEST_F(ShuffleTest, TheSameBoardShufflesTheSameWay) {
  StageOptions options;
  options.spawnerRows = {0};
  options.seed = 4242;
  std::vector<Colours> results;
  for (int run = 0; run < 2; ++run) {
    // Drops the stage of the run before, so that the second run starts from a new one and not from
    // a board already shuffled.
    stage.reset();
    CTestStage& s = MakeStage(options);
    ASSERT_TRUE(s.Play());
    ASSERT_GT(s.StepUntilSettled(), 0);
    const Colours before = ColoursOf(s);
    ASSERT_TRUE(s.db->Shuffle());
    results.push_back(ColoursOf(s));
    EXPECT_NE(results.back(), before);
    EXPECT_FALSE(AllMoves(results.back()).empty());
  }
  EXPECT_EQ(results[0], results[1]);
  ExpectSettlesCleanly();
}

TEST_F(ShuffleTest, ABoardWhereNoColourHasThreeMovableBricksIsStuckAndUntouched) {
  std::vector<std::string> rows(7, "         ");
  // Spaces leave cells empty. Colours 2 to 6 occur once in each of the two lower rows, and 0 and 1
  // twice in the last, so the 14 bricks are exactly two of each colour, one short of a match.
  rows.push_back("23456    ");
  rows.push_back("012345601");
  CTestStage& s = Board(rows);
  const Colours before = ColoursOf(s);
  EXPECT_FALSE(s.db->Shuffle());
  EXPECT_EQ(ColoursOf(s), before);
  // A failed shuffle must not start a slide either, so every block still has to be at rest without
  // a frame being stepped.
  for (const auto& ref : __LOGIC_::BlockGroup()) EXPECT_EQ(ref->CurrentState(), S::STOP);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// One case of the pair search. The layout may give fewer than nine rows, as the test fills up the
// rest, and frozen lists the cells to fix once the board has settled.
struct FrozenPairCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<CPoint> frozen;
  // The mover and the pair, all of the pair's colour after the shuffle,
  // and the cell the mover swaps with; none when the pattern has to come
  // from the first run of four of row 0 instead.
  std::vector<CPoint> pattern;
  // Read only when pattern has cells; the cases without a pattern leave it empty.
  CPoint target;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type.
// Failures then show the case name instead of raw bytes.
void PrintTo(const FrozenPairCase& c, std::ostream* os) { *os << c.name; }

// ShuffleTest already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FrozenPairs : public ShuffleTest, public ::testing::WithParamInterface<FrozenPairCase> {};

TEST_P(FrozenPairs, APairWithFrozenBricksKeepsTheirColourWhenEnoughMovableBricksHaveIt) {
  const FrozenPairCase& c = GetParam();
  std::vector<std::string> rows = c.rows;
  // Fills the layout up to nine rows with background.
  rows.resize(9, ".........");
  CTestStage& s = Board(rows);
  Freeze(c.frozen);
  std::vector<const MatchGridUnit*> frozen;
  // Addresses are taken before the shuffle and compared by index afterwards, so this list must
  // keep the order of c.frozen.
  for (const CPoint& cell : c.frozen) frozen.push_back(UnitAt(cell.m_row, cell.m_col));
  ASSERT_TRUE(s.db->Shuffle());
  const Colours after = ColoursOf(s);
  for (std::size_t i = 0; i < c.frozen.size(); ++i) {
    EXPECT_EQ(UnitAt(c.frozen[i].m_row, c.frozen[i].m_col), frozen[i]) << "a frozen brick stays";
  }
  if (!c.pattern.empty()) {
    // The layouts build their pairs from colour 5, so a case with another pair colour would need
    // this number changed.
    for (const CPoint& cell : c.pattern) EXPECT_EQ(ColourAt(after, cell.m_row, cell.m_col), 5) << cell.ToString();
    // The mover has to be the first cell of pattern.
    EXPECT_TRUE(SwapMatches(after, c.pattern[0], c.target));
  } else {
    // The fallback is the pattern of the plain board, 3 x 3 3 at the start of row 0.
    for (const int col : {0, 2, 3}) EXPECT_EQ(ColourAt(after, 0, col), kBackgroundThreeType) << col;
  }
  EXPECT_EQ(log.ErrorCount(), 0);
}

// The row pair (4,3)-(4,4) of colour 5, (3,2) able to move down into its
// left end; a movable 5 at (8,8) or not. Then the column pair (3,4)-(4,4),
// (2,3) able to move right into its top end.
const std::vector<std::string> kRowPair{".........", ".........", ".........", ".........", "...55...."};
// The third 5 lies far from the pair, so it adds to the supply of movable fives without making a
// move by itself.
const std::vector<std::string> kRowPairAndOne{".........", ".........", ".........", ".........", "...55....",
                                              ".........", ".........", ".........", "........5"};
const std::vector<std::string> kColumnPairAndOne{".........", ".........", ".........", "....5....", "....5....",
                                                 ".........", ".........", ".........", "........5"};

// A pair works when the movable fives cover the mover and each pair cell that isn't frozen.
// LeftFrozenTwoMovable needs two, for (3,2) and (4,4), and has (4,4) and (8,8).
// LeftFrozenOneMovable needs the same two but has only (4,4), so it falls back to row 0. With both
// frozen only the mover needs one: (8,8) supplies it, or nothing does. In the row cases the mover
// goes from (3,2) down to (4,2), which gives fives on columns 2 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrozenPairs,
    ::testing::Values(
        FrozenPairCase{"LeftFrozenTwoMovable", kRowPairAndOne, {{4, 3}}, {{3, 2}, {4, 3}, {4, 4}}, {4, 2}},
        FrozenPairCase{"LeftFrozenOneMovable", kRowPair, {{4, 3}}, {}, {}},
        FrozenPairCase{"BothFrozenOneMovable", kRowPairAndOne, {{4, 3}, {4, 4}}, {{3, 2}, {4, 3}, {4, 4}}, {4, 2}},
        FrozenPairCase{"BothFrozenNoneMovable", kRowPair, {{4, 3}, {4, 4}}, {}, {}},
        FrozenPairCase{"ColumnTopFrozenTwoMovable", kColumnPairAndOne, {{3, 4}}, {{2, 3}, {3, 4}, {4, 4}}, {2, 4}}),
    [](const ::testing::TestParamInfo<FrozenPairCase>& info) { return std::string(info.param.name); });

// Only five cells are movable or blank, so no colour has three movable
// bricks and no pair or run of four movable bricks exists; row 4 holds a
// movable brick, a special piece, a movable brick and a frozen colour 4.
TEST_F(ShuffleTest, ARunOfFourOccupiedCellsUsesItsBlankAndItsFrozenBrick) {
  // Row 4 reads 5 S 6 4 from column 2 on, and the two movable fours stand in row 8. They replace
  // the 5 and the 6, giving 4 S 4 4, and moving the first 4 over the special piece gives S 4 4 4.
  std::vector<std::string> rows{".........", ".........", ".........", ".........", "..5S64...",
                                ".........", ".........", ".........", ".4...4..."};
  CTestStage& s = Board(rows);
  // Every cell not listed gets frozen, including (4,5), whose 4 is the fixed part of the pattern.
  const std::set<std::pair<int, int>> loose{{4, 2}, {4, 3}, {4, 4}, {8, 1}, {8, 5}};
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      if (loose.count({row, col}) == 0) Freeze({{row, col}});
    }
  }
  const MatchGridUnit* special = UnitAt(4, 3);
  const MatchGridUnit* frozen = UnitAt(4, 5);
  ASSERT_TRUE(s.db->Shuffle());
  const Colours after = ColoursOf(s);
  EXPECT_EQ(ColourAt(after, 4, 2), 4);
  EXPECT_EQ(ColourAt(after, 4, 4), 4);
  EXPECT_EQ(UnitAt(4, 3), special);
  EXPECT_EQ(UnitAt(4, 5), frozen);
  EXPECT_TRUE(SwapMatches(after, {4, 2}, {4, 3}));
  EXPECT_EQ(log.ErrorCount(), 0);
}

// A lone brick whose two diagonal partners above are frozen and equal.
TEST_F(ShuffleTest, ALoneBrickBesideTwoEqualFrozenBricksTakesTheirColour) {
  std::vector<std::string> rows{".........", ".........", ".........", "...6.6...", "....5...."};
  // Grow the list first: the layout has five rows, so rows[8] doesn't exist until this line has
  // run.
  rows.resize(9, ".........");
  rows[8] = "........6";
  CTestStage& s = Board(rows);
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      // Leaves (4,4), the cell above it and (8,8) movable. The 6 from (8,8) has to reach (4,4);
      // moving it up to (3,4) then joins the frozen sixes at (3,3) and (3,5) into 6 6 6.
      if (!(row == 4 && col == 4) && !(row == 3 && col == 4) && !(row == 8 && col == 8)) Freeze({{row, col}});
    }
  }
  const Colours before = ColoursOf(s);
  ASSERT_TRUE(s.db->Shuffle()) << "three movable bricks, no pair, no run of four: the island is the pattern";
  const Colours after = ColoursOf(s);
  EXPECT_EQ(ColourAt(after, 4, 4), 6) << "the frozen partners give the colour; one movable 6 is enough";
  EXPECT_EQ(ColourAt(after, 3, 3), 6);
  EXPECT_EQ(ColourAt(after, 3, 5), 6);
  EXPECT_EQ(Census(after), Census(before));
  EXPECT_TRUE(SwapMatches(after, {4, 4}, {3, 4}));
  EXPECT_EQ(log.ErrorCount(), 0);
}

// A window wider than the masks hold: the line searches have nothing, the
// pair search still makes the pattern.
TEST_F(ShuffleTest, AWindowWiderThanTheMasksStillShufflesOnAPair) {
  StageOptions options;
  // 33 columns is one more than the masks accept. The layout rows stay nine characters long, so
  // the pair stands near the left edge.
  options.boardFile = hint_kit::PlainBoardFile(9, 33);
  CTestStage& s = Board({".........", ".........", ".........", ".........", "...55...."}, options);
  ASSERT_TRUE(s.db->Shuffle());
  EXPECT_FALSE(AllMoves(ColoursOf(s)).empty());
  EXPECT_EQ(log.Count("[Opal] CMaskMap.Init(Row=0,Col=0,Width=33,Height=9 ): Reject, Invalid area, max=32!"), 1);
  // The refused mask map is the only error allowed; the shuffle has to go on after it and still
  // succeed.
  EXPECT_EQ(log.ErrorCount(), 1);
}

// ---- the mask map -------------------------------------------------------------------------

struct Mask4Case {
  // Bit i stands for place i on a line, counted from the lowest bit.
  std::uint32_t flags;
  int start;
  // Lowest bit of the run found, or -1 when there is none.
  int position;
};

void PrintTo(const Mask4Case& c, std::ostream* os) { *os << c.flags << " from " << c.start; }

class DetectMask4 : public ::testing::TestWithParam<Mask4Case> {};

TEST_P(DetectMask4, FindsTheFirstFourSetBitsAtOrAfterTheStart) {
  EXPECT_EQ(CMaskMap::detectMask4(GetParam().flags, GetParam().start), GetParam().position);
}

// The run has to be unbroken and lie wholly at or after the start. 0b111111 from 2 fits bits 2 to
// 5, but from 3 it would need bit 6. 0b1110111 has six set bits but only runs of three. 28 is the
// last possible position in 32 bits, so a start of 29 finds nothing even with all bits set, and a
// start of 32, past the last bit, must also give -1.
INSTANTIATE_TEST_SUITE_P(Masks, DetectMask4,
                         ::testing::Values(Mask4Case{0b1111u, 0, 0}, Mask4Case{0b11110u, 0, 1},
                                           Mask4Case{0b111111u, 1, 1}, Mask4Case{0b111111u, 2, 2},
                                           Mask4Case{0b111111u, 3, -1}, Mask4Case{0b1110111u, 0, -1},
                                           Mask4Case{0b1111000111u, 0, 6}, Mask4Case{0xF0000000u, 0, 28},
                                           Mask4Case{0xFFFFFFFFu, 28, 28}, Mask4Case{0xFFFFFFFFu, 29, -1},
                                           Mask4Case{0u, 0, -1}, Mask4Case{0xFFFFFFFFu, 32, -1}));

TEST(MaskMap, MarksFillTheSetsOfTheirKindAndRefuseCellsOutsideTheWindow) {
  LogRecorder log;
  CMaskMap masks;
  // The arguments are row, column, width and height, so the window covers rows 2 to 6 and columns
  // 3 to 6.
  masks.Init(2, 3, 4, 5);
  ASSERT_TRUE(masks.IsReady());
  // The row sets are as many as the window is wide and the column sets as many as it is high. A
  // row set is picked by column and its bits count rows; a column set is the other way round.
  ASSERT_EQ(masks.m_rowMasks.size(), 4u);
  ASSERT_EQ(masks.m_colMasks.size(), 5u);
  masks.MarkSwapableBrick(3, 4);
  masks.MarkNotSwapableBrick(6, 6);
  masks.MarkSwapableBlank(2, 3);
  EXPECT_EQ(masks.m_rowMasks[1].IndexMask(), 1u << 1);
  EXPECT_EQ(masks.m_swapRowMasks[1].IndexMask(), 1u << 1);
  EXPECT_EQ(masks.m_swapColMasks[1].IndexMask(), 1u << 1);
  // Cell (6,6) is offset 4 down and 3 across, so it is bit 4 of row set 3 and bit 3 of column set
  // 4.
  EXPECT_EQ(masks.m_notSwapRowMasks[3].IndexMask(), 1u << 4);
  EXPECT_EQ(masks.m_notSwapColMasks[4].IndexMask(), 1u << 3);
  EXPECT_EQ(masks.m_blankRowMasks[0].IndexMask(), 1u);
  EXPECT_EQ(masks.m_colMasks[0].IndexMask(), 1u) << "blanks are occupied cells";
  // The fixed brick at (6,6) belongs to this column set's line but must not show up among the
  // swapable ones.
  EXPECT_EQ(masks.m_swapColMasks[4].IndexMask(), 0u);

  // One step outside on three sides: row 1 is above the origin, column 7 is offset 4 of width 4,
  // and row 7 is offset 5 of height 5.
  masks.MarkSwapableBrick(1, 5);
  masks.MarkSwapableBlank(2, 7);
  masks.MarkNotSwapableBrick(7, 3);
  EXPECT_EQ(
      log.Count("[Opal] CMaskMap.MarkSwapableBrick(Row[1],Col[5]): Reject, Invalid point, originRow=2, originCol=3"),
      1);
  EXPECT_EQ(log.Count("[Opal] CMaskMap.MarkSwapableBlank(Row[2],Col[7]): Reject"), 1) << "beyond the width";
  EXPECT_EQ(log.Count("[Opal] CMaskMap.MarkNotSwapableBrick(Row[7],Col[3]): Reject"), 1) << "beyond the height";
  // Column set 0 is the line the refused (2,7) lies on, so a mark that slipped through would show
  // here as an extra bit.
  EXPECT_EQ(masks.m_colMasks[0].IndexMask(), 1u);

  masks.Clear();
  EXPECT_FALSE(masks.IsReady());
  EXPECT_EQ(masks.m_originRow, -1);
  EXPECT_TRUE(masks.m_rowMasks.empty());
  EXPECT_TRUE(masks.m_blankColMasks.empty());
}

TEST(MaskMap, AWindowOverThirtyTwoCellsIsRefusedAndCreatesNoSets) {
  LogRecorder log;
  CMaskMap masks;
  masks.Init(0, 0, 33, 10);
  EXPECT_EQ(log.Count("[Opal] CMaskMap.Init(Row=0,Col=0,Width=33,Height=10 ): Reject, Invalid area, max=32!"), 1);
  EXPECT_FALSE(masks.IsReady());
  EXPECT_TRUE(masks.m_rowMasks.empty());
  EXPECT_TRUE(masks.m_colMasks.empty());
  // The limit itself is allowed, and a refused Init() doesn't stop the same object from being set
  // up later.
  masks.Init(0, 0, 32, 32);
  EXPECT_TRUE(masks.IsReady());
  EXPECT_EQ(masks.m_swapRowMasks.size(), 32u);
}

// ---- the dealer -----------------------------------------------------------------------------

class BrickPickerTest : public StageTest {
 protected:
  // The stage is here for its builder, which supplies the bricks; these tests don't play it.
  void SetUp() override { MakeStage(); }

  // Builds the picker's input from colour to count: the table is indexed by colour, and colours
  // not named keep an empty list.
  CSwapableBrickTable Lists(const std::map<int, int>& counts) {
    CSwapableBrickTable lists;
    for (const auto& [type, count] : counts) {
      for (int i = 0; i < count; ++i)
        lists[static_cast<std::size_t>(type)].emplace_back(stage->builder->AssignBrick(type));
    }
    return lists;
  }

  // Turns a null brick into -1, so a deal that runs dry shows as a wrong colour in the list and
  // not as a crash.
  static int TypeOf(const MatchBrick* brick) { return brick != nullptr ? static_cast<int>(brick->BrickType()) : -1; }
};

TEST_F(BrickPickerTest, TheFrontDealsTheMostNumerousColoursFirstAndTheBackTheLeast) {
  const CSwapableBrickTable lists = Lists({{0, 2}, {3, 4}, {5, 2}});
  CBrickPicker picker;
  picker.Init(lists);
  EXPECT_EQ(picker.ThreeType(), 3);
  std::vector<int> fronts;
  while (!picker.IsEmpty()) fronts.push_back(TypeOf(picker.Head()));
  EXPECT_EQ(fronts, (std::vector<int>{3, 3, 3, 3, 0, 0, 5, 5})) << "equal counts keep the colour order";
  EXPECT_EQ(picker.Head(), nullptr);
  EXPECT_EQ(log.Count("[Opal] CBrickPicker.Head(): Reject, Empty!"), 1);

  // Init() on the emptied picker fills it again from the same lists.
  picker.Init(lists);
  std::vector<int> backs;
  while (!picker.IsEmpty()) backs.push_back(TypeOf(picker.Tail()));
  EXPECT_EQ(backs, (std::vector<int>{5, 5, 0, 0, 3, 3, 3, 3}));
  EXPECT_EQ(picker.Tail(), nullptr);
  EXPECT_EQ(log.Count("[Opal] CBrickPicker.Tail(): Reject, Empty!"), 1);
}

TEST_F(BrickPickerTest, FrontAndBackTogetherDealEveryBrickOnce) {
  const CSwapableBrickTable lists = Lists({{1, 3}, {2, 3}, {4, 5}, {6, 1}});
  // Tries each split of the 12 bricks between the two ends. With 6 from the front, the front deals
  // five of colour 4 and one of colour 1, and the back ends with the other two of colour 1, so
  // both ends draw on one colour without dealing a brick twice.
  for (int fronts = 0; fronts <= 12; ++fronts) {
    CBrickPicker picker;
    picker.Init(lists);
    std::set<const MatchBrick*> dealt;
    for (int i = 0; i < 12; ++i) dealt.insert(i < fronts ? picker.Head() : picker.Tail());
    EXPECT_TRUE(picker.IsEmpty()) << fronts;
    EXPECT_EQ(dealt.size(), 12u) << fronts;
    // Needed besides the size: eleven bricks and one null would also make a set of 12.
    EXPECT_EQ(dealt.count(nullptr), 0u) << fronts;
  }
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(BrickPickerTest, ThePatternColourIsTheLeastNumerousWithThree) {
  struct Case {
    std::map<int, int> counts;
    int threeType;
  };
  // The choice is the last colour in dealing order that has at least three. In the first case 1
  // and 2 tie with three each and the later one, 2, wins; in the second, 6 is rarer but has only
  // two, so 5 is taken; in the third no colour has three, which gives -1.
  for (const Case& c :
       {Case{{{1, 3}, {2, 3}, {4, 5}}, 2}, Case{{{0, 9}, {6, 2}, {5, 4}}, 5}, Case{{{0, 2}, {1, 2}, {2, 1}}, -1}}) {
    CBrickPicker picker;
    picker.Init(Lists(c.counts));
    EXPECT_EQ(picker.ThreeType(), c.threeType);
  }
}

// An empty table is refused with a log line, yet the picker stays usable: it reports empty, has no
// pattern colour and deals null.
TEST_F(BrickPickerTest, NoMovableBrickLeavesThePickerEmpty) {
  CBrickPicker picker;
  const CSwapableBrickTable lists;
  picker.Init(lists);
  EXPECT_EQ(log.Count("[Opal] CBrickPicker.Init(): Reject, Empty!"), 1);
  EXPECT_TRUE(picker.IsEmpty());
  EXPECT_EQ(picker.ThreeType(), -1);
  EXPECT_EQ(picker.Tail(), nullptr);
}

}  // namespace
