// The hint search on settled headless boards: the priority of the kinds of
// match (FIVE at once, CROSS, FOUR, square, THREE, lone bricks, special
// pieces), the tests' own order, closed targets and barriers, the log
// lines, and a check against every move on boards filled by the spawners.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "hint_kit.h"
#include "stage_fixture.h"

namespace {

using D = CardinalDirection;
using H = HintOrder;
using hint_kit::AllMoves;
using hint_kit::ColoursOf;
using hint_kit::Neighbour;
using hint_kit::SwapMatches;

struct Expected {
  CPoint point;
  D dir;
  H order;
};

struct HintCase {
  const char* name;
  std::vector<std::string> rows;
  std::function<void(CTestStage&)> prepare;
  std::optional<Expected> hint;
  std::string logLine;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

// A search's answer as point, direction and order ("-" for none).
std::string Answer(const CHintInfoPtr& hint) {
  if (!hint) return "-";
  return std::to_string(hint->m_point.m_row) + std::to_string(hint->m_point.m_col) +
         platform::EnumToString(hint->m_direction).substr(0, 1) + platform::EnumToString(hint->m_order).substr(0, 2);
}

class HintTest : public StageTest {
 protected:
  CTestStage& Board(const std::vector<std::string>& rows) {
    CTestStage& s = MakeStage();
    EXPECT_TRUE(s.Play());
    hint_kit::BuildLayout(s, rows);
    EXPECT_GT(s.StepUntilSettled(), 0);
    EXPECT_EQ(s.mode->brickActions, 0) << "the layout holds no match";
    return s;
  }
  // The search's answer on a board laid out from rows of colours with no
  // ready match, checked against every move the rows allow.
  std::string SearchOnPlainBoard(const StageOptions& options, const std::vector<std::string>& rows, int board) {
    CTestStage& s = MakeStage(options);
    EXPECT_TRUE(s.Play());
    hint_kit::BuildLayout(s, rows);
    EXPECT_GT(s.StepUntilSettled(), 0);
    EXPECT_EQ(s.mode->brickActions, 0) << "board " << board << " holds no match";
    const CHintInfoPtr hint = s.db->GetHint();
    const hint_kit::Colours colours = hint_kit::ColoursOfRows(rows);
    EXPECT_EQ(hint == nullptr, AllMoves(colours).empty()) << "board " << board;
    if (hint) {
      EXPECT_TRUE(SwapMatches(colours, hint->m_point, Neighbour(hint->m_point, hint->m_direction))) << "board " << board;
    }
    return Answer(hint);
  }
};

class HintCases : public HintTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintCases, TheSearchAnswersTheBestMoveAndLogsIt) {
  const HintCase& c = GetParam();
  CTestStage& s = Board(c.rows);
  if (c.prepare) c.prepare(s);
  log.Clear();
  const CHintInfoPtr hint = s.db->GetHint();
  if (!c.hint) {
    EXPECT_EQ(hint, nullptr) << hint->m_point.ToString();
  } else {
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->m_point.ToString(), c.hint->point.ToString());
    EXPECT_EQ(hint->m_direction, c.hint->dir);
    EXPECT_EQ(hint->m_order, c.hint->order);
  }
  EXPECT_EQ(log.Count(c.logLine), 1) << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_EQ(log.Lines().size(), 1u) << "one line per search";
  EXPECT_EQ(log.ErrorCount(), 0);
}

const auto kNotSwap = [](int row, int col) {
  return [row, col](CTestStage& s) { s.board->Item(row, col)->NotSwapON(); };
};

INSTANTIATE_TEST_SUITE_P(
    Boards, HintCases,
    ::testing::Values(HintCase{"NoMove", {}, nullptr, std::nullopt, ".GetHint(): ------  hint is empty!"},
                      // The pair (5,3)-(5,4), a brick above its left target and the pair
                      // (5,0)-(5,1) beyond it.
                      HintCase{"FiveFromRowPairs",
                               {".........", ".........", ".........", ".........", "..5......", "55.55...."},
                               nullptr,
                               Expected{{4, 2}, D::SOUTH, H::FIVE},
                               ".GetHint(): ------ Row Hint: Row[4],Col[2], SOUTH, order[FIVE]"},
                      HintCase{"FiveFromColumnPairs",
                               {".........", ".........", ".........", "....5....", "....5....", "...5.....",
                                "....5....", "....5...."},
                               nullptr,
                               Expected{{5, 3}, D::EAST, H::FIVE},
                               ".GetHint(): ------ Col Hint: Row[5],Col[3], EAST, order[FIVE]"},
                      // Row 1 gives a FOUR from (0,4); row 6 a CROSS with the column
                      // pair below its right target.
                      HintCase{"CrossBeatsFour",
                               {"....4....", "..44.4...", ".........", ".........", ".........", "....5....",
                                "..55.....", "....5....", "....5...."},
                               nullptr,
                               Expected{{5, 4}, D::SOUTH, H::CROSS},
                               ".GetHint(): ------ Hint: Row[5],Col[4], SOUTH, order[CROSS]"},
                      HintCase{"FourBeatsThree",
                               {"....4....", "..44.4..."},
                               nullptr,
                               Expected{{0, 4}, D::SOUTH, H::FOUR},
                               ".GetHint(): ------ Hint: Row[0],Col[4], SOUTH, order[FOUR]"},
                      // (3,4) moving up makes a THREE, moving left a square.
                      HintCase{"SquareBeatsThree",
                               {".........", ".........", "..44.....", "..4.4...."},
                               nullptr,
                               Expected{{3, 4}, D::WEST, H::CUBE},
                               ".GetHint(): ------ Hint: Row[3],Col[4], WEST, order[CUBE]"},
                      // The board refuses to swap a stunned brick or one on a cell closed
                      // to entries: it completes no square (nor its THREE); the brick above
                      // the gap still completes the line the stuck brick ends.
                      HintCase{"AStunnedBrickCompletesNoSquare",
                               {".........", ".........", "..44.....", "..4.4...."},
                               [](CTestStage& s) { s.board->Item(3, 4)->StunON(); },
                               Expected{{2, 3}, D::SOUTH, H::THREE},
                               ".GetHint(): ------ Island hint: Row[2],Col[3], SOUTH, count[THREE]"},
                      HintCase{"ABrickClosedToEntriesCompletesNoSquare",
                               {".........", ".........", "..44.....", "..4.4...."},
                               [](CTestStage& s) { s.board->Item(3, 4)->NoEntryON(); },
                               Expected{{2, 3}, D::SOUTH, H::THREE},
                               ".GetHint(): ------ Island hint: Row[2],Col[3], SOUTH, count[THREE]"},
                      // More column pairs than row pairs: the squares are looked for from
                      // the row pairs, here from the pair's left block.
                      HintCase{"SquareFromTheRowPairs",
                               {".........", ".........", "..44.....", "..4.4....", ".........", ".........",
                                ".......6.", ".......6."},
                               nullptr,
                               Expected{{3, 4}, D::WEST, H::CUBE},
                               ".GetHint(): ------ Hint: Row[3],Col[4], WEST, order[CUBE]"},
                      HintCase{"NoSquareIntoAClosedCorner",
                 {".........", ".........", "..44.....", "..4.4....", ".........", ".........", ".......6.",
                  ".......6."},
                 kNotSwap(3, 3),
                 Expected{{3, 4}, D::NORTH, H::THREE},
                 ".GetHint(): ------ Hint: Row[3],Col[4], NORTH, order[THREE]"},
        HintCase{"SquareOnTheRightBlockOfARowPair",
                               {".........", ".........", "..44.....", ".4.4.....", ".........", ".........",
                                ".......6.", ".......6."},
                               nullptr,
                               Expected{{3, 1}, D::EAST, H::CUBE},
                               ".GetHint(): ------ Hint: Row[3],Col[1], EAST, order[CUBE]"},
                      // The line (4,3) to the left is walled off; up it makes a square.
                      HintCase{"OnlyASquare",
                               {".........", ".........", "..44.....", "..4......", "...4....."},
                               [](CTestStage& s) { s.board->Item(4, 3)->BarrierON(CardinalDirectionBit::WEST); },
                               Expected{{4, 3}, D::NORTH, H::CUBE},
                               ".GetHint(): ------ Hint: Row[4],Col[3], NORTH, order[CUBE]"},
                      HintCase{"ThreeFromAPair",
                               {".........", ".........", ".........", "...44....", ".....4..."},
                               nullptr,
                               Expected{{4, 5}, D::NORTH, H::THREE},
                               ".GetHint(): ------ Hint: Row[4],Col[5], NORTH, order[THREE]"},
                      HintCase{"IslandUp",
                               {".........", ".........", ".........", "...4.4...", "....4....", ".....4..."},
                               nullptr,
                               Expected{{4, 4}, D::NORTH, H::THREE},
                               ".GetHint(): ------ Island hint: Row[4],Col[4], NORTH, count[THREE]"},
                      // The window's last row holds the lone brick.
                      HintCase{"IslandUpFromTheLastRow",
                               {".........", ".........", ".........", ".........", ".........", ".........",
                                ".........", "...4.4...", "....4...."},
                               nullptr,
                               Expected{{8, 4}, D::NORTH, H::THREE},
                               ".GetHint(): ------ Island hint: Row[8],Col[4], NORTH, count[THREE]"},
                      HintCase{"IslandRightWhenUpIsClosed",
                               {".........", ".........", ".........", "...4.4...", "....4....", ".....4..."},
                               kNotSwap(3, 4),
                               Expected{{4, 4}, D::EAST, H::THREE},
                               ".GetHint(): ------ Island hint: Row[4],Col[4], EAST, count[THREE]"},
                      HintCase{"IslandBlockedByItsOwnBarrier",
                               {".........", ".........", ".........", "...4.4...", "....4....", "........."},
                               [](CTestStage& s) { s.board->Item(4, 4)->BarrierON(CardinalDirectionBit::NORTH); },
                               std::nullopt,
                               ".GetHint(): ------  hint is empty!"},
                      HintCase{"SkillWhenNoMove",
                               {".........", ".........", ".........", ".........", "....S...."},
                               nullptr,
                               Expected{{4, 4}, D::NORTH, H::SKILL},
                               ".GetHint(): ------ Skill hint: Row[4],Col[4]"},
                      HintCase{"MoveBeatsSkill",
                               {"S........", ".........", ".........", "...44....", ".....4..."},
                               nullptr,
                               Expected{{4, 5}, D::NORTH, H::THREE},
                               ".GetHint(): ------ Hint: Row[4],Col[5], NORTH, order[THREE]"},
                      // A cover or a chain keeps its cell from swapping:
                      // the special piece under it is no move.
                      HintCase{"ASkillWhoseCellRefusesSwapsGivesNothing",
                               {".........", ".........", ".........", ".........", "....S...."},
                               kNotSwap(4, 4),
                               std::nullopt,
                               ".GetHint(): ------  hint is empty!"},
                      HintCase{"TheSkillThatCanSwapIsHintedPastOneThatCannot",
                               {"S........", ".........", ".........", ".........", "....S...."},
                               kNotSwap(4, 4),
                               Expected{{0, 0}, D::NORTH, H::SKILL},
                               ".GetHint(): ------ Skill hint: Row[0],Col[0]"},
                      HintCase{"LockedSkillsGiveNothing",
                               {".........", "..L......", ".........", ".........", "....L...."},
                               nullptr,
                               std::nullopt,
                               ".GetHint(): ------  hint is empty!"}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// The target of every move must be open for a swap.
TEST_F(HintTest, AClosedTargetGivesNoHint) {
  CTestStage& s = Board({".........", ".........", ".........", "...44....", ".....4..."});
  s.board->Item(3, 5)->NotSwapON();
  EXPECT_EQ(s.db->GetHint(), nullptr);
  s.board->Item(3, 5)->NotSwapOFF();
  EXPECT_NE(s.db->GetHint(), nullptr);
}

// The special pieces are looked up only in the skill tables the database
// keeps as holding one: every join and leave, in whichever table, keeps
// that summary, so a piece is hinted exactly while it stands in a table,
// the earlier table first.
TEST_F(HintTest, TheSkillLookUpFollowsEveryChangeOfTheSkillTables) {
  CTestStage& s = Board({".........", ".........", ".........", ".........", "....S....", "S........"});
  auto* centre = dynamic_cast<MatchSkill*>(s.board->Item(4, 4)->Item(MatchUnitLayer::PLAYGROUND));
  auto* corner = dynamic_cast<MatchSkill*>(s.board->Item(5, 0)->Item(MatchUnitLayer::PLAYGROUND));
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(corner, nullptr);
  const auto hinted = [&] {
    const CHintInfoPtr hint = s.db->GetHint();
    if (!hint) return std::string("-");
    EXPECT_EQ(hint->m_order, H::SKILL);
    return hint->m_point.ToString();
  };
  const std::string atCentre = CPoint(4, 4).ToString();
  const std::string atCorner = CPoint(5, 0).ToString();
  EXPECT_EQ(hinted(), atCorner) << "one table, read from its end";
  s.db->LeaveSkill(0, corner);
  s.db->JoinSkill(7, corner);
  EXPECT_EQ(hinted(), atCentre) << "the first table still holds a piece";
  s.db->LeaveSkill(0, centre);
  EXPECT_EQ(hinted(), atCorner) << "the first table emptied";
  s.db->JoinSkill(3, centre);
  EXPECT_EQ(hinted(), atCentre) << "an earlier table filled";
  s.db->JoinSkill(3, corner);
  EXPECT_EQ(s.db->SkillTable()[3].Count(), 1) << "a piece in a table joins no other";
  s.db->LeaveSkill(7, centre);
  EXPECT_EQ(s.db->SkillTable()[3].Count(), 1) << "a piece leaves only its own table";
  s.db->LeaveSkill(3, centre);
  EXPECT_EQ(hinted(), atCorner) << "a table left by its only piece";
  s.db->LeaveSkill(7, corner);
  EXPECT_EQ(hinted(), "-") << "every table empty";
  const int tables = static_cast<int>(s.db->SkillTable().size());
  s.db->JoinSkill(tables, centre);
  s.db->JoinSkill(-1, centre);
  EXPECT_EQ(hinted(), "-") << "no table of that type";
  s.db->JoinSkill(tables - 1, centre);
  EXPECT_EQ(hinted(), atCentre) << "the last table";
  s.db->Cleanup();
  EXPECT_EQ(hinted(), "-") << "the tables cleaned up";
}

// The board's mirror keeps the lone moves as the cells change; a search
// on a board nobody touched works out no place again.
TEST_F(HintTest, TheLoneMovesTheSearchReadsFollowTheBoard) {
  CTestStage& s = Board({".........", ".........", ".........", "...4.4...", "....4....", "........."});
  const CBoardFlagMirror& mirror = s.board->FlagMirror();
  EXPECT_EQ(mirror.LoneMoveCount(), 1);
  EXPECT_EQ(mirror.LoneMoves(4, 4), 1) << "north only";
  const std::int64_t settled = mirror.RecomputedPlaces();
  ASSERT_NE(s.db->GetHint(), nullptr);
  ASSERT_NE(s.db->GetHint(), nullptr);
  EXPECT_EQ(mirror.RecomputedPlaces(), settled) << "searches on an untouched board";
  s.board->Item(3, 4)->NotSwapON();
  EXPECT_EQ(mirror.LoneMoveCount(), 0) << "the target closed";
  EXPECT_EQ(s.db->GetHint(), nullptr);
  s.board->Item(3, 4)->NotSwapOFF();
  EXPECT_EQ(mirror.LoneMoveCount(), 1) << "the target open again";
  EXPECT_NE(s.db->GetHint(), nullptr);
}

// A pair's entries are read from the mirror's bytes as they stand: a
// search answered by the pairs on a board just written works out no place,
// and still sees the write.
TEST_F(HintTest, APairHintOnAChangedBoardWorksOutNoPlace) {
  CTestStage& s = Board({".........", ".........", ".........", "...44....", ".....4..."});
  const CBoardFlagMirror& mirror = s.board->FlagMirror();
  s.board->Item(3, 5)->NotSwapON();
  EXPECT_EQ(s.db->GetHint(), nullptr) << "the target closed";
  // That search found no pair move and looked for lone bricks, which works
  // their moves out; the writes below are read by the pairs alone.
  const std::int64_t searched = mirror.RecomputedPlaces();
  s.board->Item(3, 5)->NotSwapOFF();
  s.board->Item(0, 0)->NotSwapON();
  const CHintInfoPtr hint = s.db->GetHint();
  ASSERT_NE(hint, nullptr) << "the target open again";
  EXPECT_EQ(hint->m_point.ToString(), CPoint(4, 5).ToString());
  EXPECT_EQ(hint->m_direction, D::NORTH);
  EXPECT_EQ(mirror.RecomputedPlaces(), searched);
}

// Boards filled by the spawners, the matches fired, settled: the search
// finds a move exactly when one exists, and its move makes a match.
class SpawnedBoards : public HintTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpawnedBoards, TheHintIsAMoveAndOnlyABoardWithoutMovesHasNone) {
  StageOptions options;
  options.spawnerRows = {0};
  options.makerColours = 4 + GetParam() % 3;
  options.seed = 1000 + static_cast<std::uint64_t>(GetParam());
  CTestStage& s = MakeStage(options);
  ASSERT_TRUE(s.Play());
  ASSERT_GT(s.StepUntilSettled(), 0);
  ASSERT_EQ(FilledCells(), OpenCells());
  const hint_kit::Colours colours = ColoursOf(s);
  const auto moves = AllMoves(colours);
  const CHintInfoPtr hint = s.db->GetHint();
  ASSERT_EQ(hint != nullptr, !moves.empty());
  if (hint) {
    EXPECT_NE(hint->m_order, H::SKILL);
    EXPECT_TRUE(SwapMatches(colours, hint->m_point, Neighbour(hint->m_point, hint->m_direction)))
        << hint->m_point.ToString() << " " << platform::EnumToString(hint->m_direction);
  }
  EXPECT_EQ(log.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpawnedBoards, ::testing::Range(0, 12));

// Seeded random 8 x 8 boards of five colours with no ready match: the
// search's answer on each (point, direction, order; "-" for none), pinned
// as the search answered before it was made allocation-free, and a move
// that really matches. The last boards have no move at all.
TEST_F(HintTest, RandomBoardsKeepTheirAnswers) {
  std::mt19937 random(77001u);
  StageOptions options;
  options.boardFile = hint_kit::PlainBoardFile(8, 8);
  std::string answers;
  for (int board = 0; board < 160; ++board) {
    const bool withoutMove = board >= 150;
    const auto rows = withoutMove ? hint_kit::RandomRowsWithoutMove(random, 8, 8, 5)
                                  : hint_kit::RandomRows(random, 8, 8, 5);
    answers += SearchOnPlainBoard(options, rows, board) + (board % 10 == 9 ? "\n" : " ");
  }
  EXPECT_EQ(answers,
            "54ETH 44ECR 45NFO 60NCR 74NTH 63NFI 54SFO 12SFO 22NFI 27WFO\n"
            "13SCR 20ECR 23ECR 33NFO 35NFI 73NCU 33ECR 45SFO 20EFI 46EFI\n"
            "30NCU 34WFO 54NFO 05ECU 23ECU 44NFO 26EFI 41EFO 54SFO 34NCR\n"
            "14WCU 55WFO 40EFI 55NFO 20ECR 16NFO 20ECR 54WFI 57WTH 36NCR\n"
            "75NFO 72NCU 72NTH 71NCU 54SFO 12WFO 65EFO 14NFO 23WCR 22SCU\n"
            "66NCU 66SFO 24SCR 25NFI 57WCR 61SFO 11SCR 33SFI 55EFI 32EFI\n"
            "65NFI 70ETH 20ECR 60STH 32NFO 52EFI 75ECU 52EFI 23SFI 53SFI\n"
            "37WFO 42ECR 35EFO 43NFO 55NFO 44NFO 44WCR 34SCU 53NCR 44SFO\n"
            "56EFO 24EFO 46WFI 30EFO 05SFI 43NFO 32EFI 71ECR 32SFI 40EFO\n"
            "32ECR 73NFO 02ECR 53SFI 14NFO 47WCR 60STH 03SFI 05SFI 56SFO\n"
            "72WCU 35SFI 33WCU 63ECU 56WCR 44NCU 16EFO 47WFO 04SCR 56WFI\n"
            "35SCR 03SCR 56EFO 33WFO 21SCU 26WCU 13SFI 43EFO 33SCR 56SFO\n"
            "53EFO 42EFO 32NFI 26EFO 22NCU 13SFO 31SCU 34WCR 12SFO 13EFO\n"
            "61WFO 31EFO 51EFI 03SCR 17WCR 73NFI 62SFO 21NFO 52SFO 55EFI\n"
            "27NCU 31WFI 33SCR 65SFO 14WCR 46EFI 14SFO 24NFO 14NFO 56NCU\n"
            "- - - - - - - - - -\n");
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Boards with no move, and the same boards one cell away from it: each
// cell in turn takes another colour until the board has a move (one to a
// few) and still no ready match. The search must tell the two apart and
// name the move; the answers are pinned as the search gave them before it
// first proved boards moveless from the cells' bits.
TEST_F(HintTest, BoardsOneCellFromNoMoveKeepTheirAnswers) {
  std::mt19937 random(59001u);
  StageOptions options;
  options.boardFile = hint_kit::PlainBoardFile(8, 8);
  std::string answers;
  for (int board = 0; board < 8; ++board) {
    const auto still = hint_kit::RandomRowsWithoutMove(random, 8, 8, 5);
    hint_kit::Colours near = hint_kit::ColoursOfRows(still);
    bool found = false;
    for (int cell = static_cast<int>(random() % 64); !found; cell = (cell + 7) % 64) {
      auto& value = near[static_cast<std::size_t>(cell / 8)][static_cast<std::size_t>(cell % 8)];
      const int old = value;
      value = (old + 1 + static_cast<int>(random() % 4)) % 5;
      bool ready = false;
      for (int r = 0; r < 8 && !ready; ++r) {
        for (int c = 0; c < 8 && !ready; ++c) ready = hint_kit::InMatch(near, r, c);
      }
      found = !ready && !AllMoves(near).empty();
      if (!found) value = old;
    }
    for (const auto& rows : {still, hint_kit::RowsOf(near)}) {
      answers += SearchOnPlainBoard(options, rows, board) + " ";
    }
    answers += board % 4 == 3 ? "\n" : "| ";
  }
  EXPECT_EQ(answers,
            "- 53WTH | - 21SCU | - 17STH | - 66STH \n"
            "- 21ETH | - 55ETH | - 34ETH | - 35WTH \n");
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Every stored board shape (closed cells where the shape has holes, every
// shipped size, within one word of bits and beyond it): seeded boards with
// moves, boards one redrawn cell or so from having none, and stunned
// bricks and cells closed to swaps scattered over them. Against every swap
// the board would accept (both cells open to swaps) that makes a line or a
// square: the bit proof answers that a board may hold a move whenever one
// exists, and the search finds a move exactly when one exists.
TEST_F(HintTest, TheMoveProofAndTheSearchAgreeWithEveryMoveOnEveryStoredBoard) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(stage_kit::ContentFile("boards"))) {
    if (entry.path().extension() == ".json") files.push_back("boards/" + entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  std::mt19937 random(59077u);
  int proven = 0;
  int moving = 0;
  for (const std::string& file : files) {
    StageOptions options;
    options.boardFile = file;
    for (int board = 0; board < 9; ++board) {
      CTestStage& s = MakeStage(options);
      ASSERT_TRUE(s.Play()) << file;
      const int rows = s.board->RowNum();
      const int cols = s.board->ColNum();
      // Five colours with no ready match, or seven with no move and then a
      // cell or two drawn again.
      std::vector<std::string> layout = hint_kit::RandomRows(random, rows, cols, 5);
      if (board % 3 != 0) {
        hint_kit::Colours grid(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols), 0));
        const auto at = [&](int row, int col) { return hint_kit::ColourAt(grid, row, col); };
        for (int row = 0; row < rows; ++row) {
          for (int col = 0; col < cols; ++col) {
            std::vector<int> free;
            for (int c = 0; c < kBrickTypeCount; ++c) {
              if (c != at(row, col - 1) && c != at(row - 1, col - 1) && c != at(row - 1, col) &&
                  c != at(row - 1, col + 1) && c != at(row, col - 2) && c != at(row - 2, col)) {
                free.push_back(c);
              }
            }
            grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = free[random() % free.size()];
          }
        }
        for (int again = static_cast<int>(random() % 3); again > 0; --again) {
          grid[random() % grid.size()][random() % grid[0].size()] = static_cast<int>(random() % kBrickTypeCount);
        }
        layout = hint_kit::RowsOf(grid);
      }
      hint_kit::BuildLayout(s, layout);
      ASSERT_GT(s.StepUntilSettled(), 0) << file;
      // Stunned bricks and cells closed to swaps on every third board.
      if (board % 3 == 2) {
        for (int n = rows * cols / 6; n > 0; --n) {
          CGrid* cell = s.board->Item(static_cast<int>(random() % static_cast<unsigned>(rows)),
                                      static_cast<int>(random() % static_cast<unsigned>(cols)));
          if (cell == nullptr) continue;
          if (random() % 2 == 0) {
            cell->StunON();
          } else {
            cell->NotSwapON();
          }
        }
      }
      const hint_kit::Colours colours = ColoursOf(s);
      const auto open = [&](const CPoint& p) {
        return s.board->Item(p.m_row, p.m_col) != nullptr && s.board->IsSwapable(p.m_row, p.m_col);
      };
      int moves = 0;
      for (const auto& [a, b] : AllMoves(colours)) moves += open(a) && open(b) ? 1 : 0;
      const std::string where = file + " board " + std::to_string(board);
      const bool mayMove = s.board->FlagMirror().MayHoldMove();
      if (moves > 0) {
        ASSERT_TRUE(mayMove) << where << ": the proof missed " << moves << " moves";
      }
      const CHintInfoPtr hint = s.db->GetHint();
      ASSERT_EQ(hint != nullptr, moves > 0) << where;
      if (hint) {
        const CPoint other = Neighbour(hint->m_point, hint->m_direction);
        EXPECT_TRUE(open(hint->m_point) && open(other) && SwapMatches(colours, hint->m_point, other))
            << where << ": " << hint->m_point.ToString() << " " << platform::EnumToString(hint->m_direction);
      }
      proven += mayMove ? 0 : 1;
      moving += moves > 0 ? 1 : 0;
    }
  }
  const int boards = 9 * static_cast<int>(files.size());
  EXPECT_GT(proven, boards / 6) << "boards proven to have no move";
  EXPECT_GT(moving, boards / 3) << "boards with a move";
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
