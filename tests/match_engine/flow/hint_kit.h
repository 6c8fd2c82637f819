#pragma once
// Boards for the hint search and the shuffle on the headless stage: a
// special piece stand-in, boards laid out from rows of characters over a
// background without any move, the colours a board shows, an exhaustive
// move finder to check the search against, seeded random boards (with no
// ready match, and with no move at all), and a plain stored board of any
// size. Shared by the flow tests and the match engine benchmarks; knows
// nothing of the test framework.
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/match_db.h"
#include "stage_kit.h"

namespace hint_kit {

// A special piece as far as the hint search and the shuffle see one: it
// stands in the database's skill table, matches nothing, and may have its
// action locked.
class TestSkill final : public MatchSkill {
 public:
  static constexpr std::uint32_t kSkillBlockType = 8;

  MatchUnitKind UnitKind() const override { return MatchUnitKind::SKILL; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::SKILL; }
  int UnitType() const override { return 0; }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::SKILL; }
  int GoalHash() const override { return CGoalHashHelper::ToGoalHash(MatchGoalKind::SKILL, 0); }
  bool IsLockedAction() const override { return locked; }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return &m_anim; }
  void OnHintOn(CardinalDirection /*dir*/) override {}
  void OnHintOff() override {}
  void joinAvailableBlock() override {
    if (MatchDB* db = MatchDB::Ext()) db->JoinSkill(0, this);
  }
  void leaveAvailableBlock() override {
    if (MatchDB* db = MatchDB::Ext()) db->LeaveSkill(0, this);
  }

  bool locked = false;

 protected:
  bool isSkipSwapAction() const override { return false; }
  bool isUsedDB() const override { return true; }
  MatchGridFlag _blockTypeBit() const override {
    return static_cast<MatchGridFlag>(kSkillBlockType << kBlockTypeShift);
  }
  void incBlockTotal() override {
    if (MatchDB* db = MatchDB::Ext()) db->IncSkill(0);
  }
  void decBlockTotal() override {
    if (MatchDB* db = MatchDB::Ext()) db->DecSkill(0);
  }

 private:
  mutable stage_kit::TestAnim m_anim;
};

inline TestSkill* BuildSkill(stage_kit::CTestStage& stage, const CPoint& point, bool locked) {
  platform::GameObject& object = stage.world.CreateInactiveObject("Skill");
  auto& skill = stage.world.AddComponent<TestSkill>(object);
  stage.world.AddComponent<MatchBlockMovement>(object);
  skill.DoInitialize();
  skill.DoSetup();
  skill.locked = locked;
  stage.board->DisposeUnit(point, &skill);
  skill.ResetDeployPos();
  skill.OnDynamicSpawned(std::make_shared<CSkillSpawnInfo>(0, SpawnUnitFlag::NONE));
  return &skill;
}

// No two cells within one step (diagonals too) share a colour, so no swap
// makes a line or a square and no brick is an island.
inline int BackgroundColour(int row, int col) { return (row % 2) * 2 + (col % 2); }

// The colour a board cell shows: a brick's type, kSkill for a special
// piece, kEmpty for nothing.
constexpr int kEmpty = -1;
constexpr int kSkill = 100;
using Colours = std::vector<std::vector<int>>;

// Fills every open cell: '.' the background colour, '0'..'6' that colour,
// 'S' a special piece, 'L' a locked one, ' ' nothing. Rows beyond the
// layout are background.
inline void BuildLayout(stage_kit::CTestStage& stage, const std::vector<std::string>& rows) {
  for (int row = 0; row < stage.board->RowNum(); ++row) {
    for (int col = 0; col < stage.board->ColNum(); ++col) {
      if (stage.board->Item(row, col) == nullptr) continue;
      const char mark = static_cast<std::size_t>(row) < rows.size() &&
                                static_cast<std::size_t>(col) < rows[static_cast<std::size_t>(row)].size()
                            ? rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]
                            : '.';
      if (mark == ' ') continue;
      if (mark == 'S' || mark == 'L') {
        BuildSkill(stage, CPoint(row, col), mark == 'L');
      } else {
        stage.BuildBrick(CPoint(row, col), mark == '.' ? BackgroundColour(row, col) : mark - '0');
      }
    }
  }
}

inline Colours ColoursOf(const stage_kit::CTestStage& stage) {
  Colours colours(static_cast<std::size_t>(stage.board->RowNum()),
                  std::vector<int>(static_cast<std::size_t>(stage.board->ColNum()), kEmpty));
  for (int row = 0; row < stage.board->RowNum(); ++row) {
    for (int col = 0; col < stage.board->ColNum(); ++col) {
      const CGrid* cell = stage.board->Item(row, col);
      const MatchGridUnit* unit = cell != nullptr ? cell->Item(MatchUnitLayer::PLAYGROUND) : nullptr;
      if (unit == nullptr) continue;
      colours[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
          unit->UnitKind() == MatchUnitKind::BRICK ? unit->UnitType() : kSkill;
    }
  }
  return colours;
}

inline int ColourAt(const Colours& colours, int row, int col) {
  if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= colours.size() ||
      static_cast<std::size_t>(col) >= colours[0].size()) {
    return kEmpty;
  }
  return colours[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// The cell lies on a line of three equal bricks or in a square of four.
inline bool InMatch(const Colours& colours, int row, int col) {
  const int colour = ColourAt(colours, row, col);
  if (colour < 0 || colour >= kBrickTypeCount) return false;
  const auto same = [&](int r, int c) { return ColourAt(colours, r, c) == colour; };
  for (int shift = -2; shift <= 0; ++shift) {
    if (same(row, col + shift) && same(row, col + shift + 1) && same(row, col + shift + 2)) return true;
    if (same(row + shift, col) && same(row + shift + 1, col) && same(row + shift + 2, col)) return true;
  }
  for (const int dr : {-1, 0}) {
    for (const int dc : {-1, 0}) {
      if (same(row + dr, col + dc) && same(row + dr + 1, col + dc) && same(row + dr, col + dc + 1) &&
          same(row + dr + 1, col + dc + 1)) {
        return true;
      }
    }
  }
  return false;
}

// Swapping the two cells makes a line or a square at either of them.
inline bool SwapMatches(Colours colours, const CPoint& a, const CPoint& b) {
  if (b.m_row < 0 || b.m_col < 0 || static_cast<std::size_t>(b.m_row) >= colours.size() ||
      static_cast<std::size_t>(b.m_col) >= colours[0].size()) {
    return false;
  }
  std::swap(colours[static_cast<std::size_t>(a.m_row)][static_cast<std::size_t>(a.m_col)],
            colours[static_cast<std::size_t>(b.m_row)][static_cast<std::size_t>(b.m_col)]);
  return InMatch(colours, a.m_row, a.m_col) || InMatch(colours, b.m_row, b.m_col);
}

inline CPoint Neighbour(const CPoint& point, CardinalDirection dir) {
  switch (dir) {
    case CardinalDirection::NORTH:
      return {point.m_row - 1, point.m_col};
    case CardinalDirection::WEST:
      return {point.m_row, point.m_col - 1};
    case CardinalDirection::SOUTH:
      return {point.m_row + 1, point.m_col};
    case CardinalDirection::EAST:
      return {point.m_row, point.m_col + 1};
  }
  return point;
}

// Every swap of two neighbouring cells that makes a match.
inline std::vector<std::pair<CPoint, CPoint>> AllMoves(const Colours& colours) {
  std::vector<std::pair<CPoint, CPoint>> moves;
  for (int row = 0; static_cast<std::size_t>(row) < colours.size(); ++row) {
    for (int col = 0; static_cast<std::size_t>(col) < colours[0].size(); ++col) {
      for (const CPoint other : {CPoint(row, col + 1), CPoint(row + 1, col)}) {
        if (SwapMatches(colours, CPoint(row, col), other)) moves.emplace_back(CPoint(row, col), other);
      }
    }
  }
  return moves;
}

inline std::vector<std::string> RowsOf(const Colours& grid) {
  std::vector<std::string> out;
  for (const auto& line : grid) {
    std::string text;
    for (const int c : line) text.push_back(static_cast<char>('0' + c));
    out.push_back(std::move(text));
  }
  return out;
}

// Rows of colour digits ('0' + colour) for a board of `colours` colours on
// which no line of three and no square of four stands ready: each cell
// draws again while it would complete one with the cells drawn before it
// (at most three colours are ever barred, so five always leave a choice).
inline std::vector<std::string> RandomRows(std::mt19937& random, int rows, int cols, int colours) {
  Colours grid(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols), kEmpty));
  std::uniform_int_distribution<int> colour(0, colours - 1);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      int& cell = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
      do {
        cell = colour(random);
      } while (InMatch(grid, row, col));
    }
  }
  return RowsOf(grid);
}

inline Colours ColoursOfRows(const std::vector<std::string>& rows) {
  Colours colours;
  for (const std::string& row : rows) {
    std::vector<int> line;
    for (const char mark : row) line.push_back(mark - '0');
    colours.push_back(std::move(line));
  }
  return colours;
}

// A random board on which no swap makes a match either. Such boards are
// too rare to draw (none in thousands on 8 x 8 with five colours), so one
// is built: first with no two equal cells side by side, corner to corner or
// two apart in a line (which leaves no move), drawn again until every cell
// finds a colour; then cells take other colours, kept when the board still
// has no ready match and no move, which brings pairs back.
inline std::vector<std::string> RandomRowsWithoutMove(std::mt19937& random, int rows, int cols, int colours) {
  Colours grid;
  std::uniform_int_distribution<int> colour(0, colours - 1);
  const auto at = [&](int row, int col) { return ColourAt(grid, row, col); };
  for (bool filled = false; !filled;) {
    grid.assign(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols), kEmpty));
    filled = true;
    for (int row = 0; row < rows && filled; ++row) {
      for (int col = 0; col < cols && filled; ++col) {
        std::vector<int> free;
        for (int c = 0; c < colours; ++c) {
          if (c != at(row, col - 1) && c != at(row - 1, col - 1) && c != at(row - 1, col) &&
              c != at(row - 1, col + 1) && c != at(row, col - 2) && c != at(row - 2, col)) {
            free.push_back(c);
          }
        }
        if (free.empty()) {
          filled = false;
        } else {
          grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
              free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(random)];
        }
      }
    }
  }
  std::uniform_int_distribution<int> rowOf(0, rows - 1);
  std::uniform_int_distribution<int> colOf(0, cols - 1);
  for (int attempt = 0; attempt < rows * cols * 4; ++attempt) {
    const int row = rowOf(random);
    const int col = colOf(random);
    int& value = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    const int old = value;
    value = colour(random);
    bool ready = false;
    for (int r = row - 2; r <= row + 2 && !ready; ++r) {
      for (int c = col - 2; c <= col + 2 && !ready; ++c) ready = InMatch(grid, r, c);
    }
    if (ready || !AllMoves(grid).empty()) value = old;
  }
  return RowsOf(grid);
}

// A plain stored board of any size: every column falls straight down.
// Written into the temporary folder, each time whole under a name of its
// own and then renamed, so parallel test processes never read half a file;
// answers its path.
inline std::string PlainBoardFile(int rows, int cols) {
  const std::string name = "pomelo_plain_" + std::to_string(rows) + "x" + std::to_string(cols);
  const std::filesystem::path path = std::filesystem::temp_directory_path() / (name + ".json");
  const std::filesystem::path partial =
      std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".part");
  std::ostringstream out;
  out << R"({"m_boardType": 0, "m_milepostStartRow": 0, "m_milepostBoardCount": 0, "BlockWidth": 1.0,)"
      << R"( "BlockHeight": 1.0, "m_roundingFactorW": 1.0, "m_roundingFactorH": 1.0, "m_halfBlockWidth": 0.5,)"
      << R"( "m_halfBlockHeight": 0.5, "RowNum": )" << rows << R"(, "ColNum": )" << cols
      << R"(, "TurnOnRowIndex": 0, "TurnOnColIndex": 0, "TurnOnRowSize": )" << rows << R"(, "TurnOnColSize": )" << cols
      << R"(, "m_board": {"m_rowNum": )" << rows << R"(, "m_colNum": )" << cols << R"(, "m_rows": [)";
  for (int row = 0; row < rows; ++row) {
    out << (row > 0 ? ", " : "") << R"({"m_cols": [)";
    for (int col = 0; col < cols; ++col) {
      out << (col > 0 ? ", " : "") << R"({"m_milepost": 4, "m_moveType": 0, "m_point": [)" << row << ", " << col
          << R"(], "m_flags": 0, "m_entryBits": )" << (row > 0 ? 1 : 0)
          << R"(, "m_pipelineInfos": [{"m_pipelineIndex": )" << col << R"(, "m_memberIndex": )" << row
          << R"(, "m_flow": 28}], "m_persistentBarrierFlags": 0, "m_whiteHolePoint": [99999, 99999],)"
          << R"( "m_entryPoints": [)";
      if (row > 0) out << "[" << row - 1 << ", " << col << "]";
      out << "]}";
    }
    out << "]}";
  }
  out << R"(], "m_pipelineCtrl": {"m_pipelines": [)";
  for (int col = 0; col < cols; ++col) {
    out << (col > 0 ? ", " : "") << R"({"m_startPoint": [0, )" << col << R"(], "m_maxMemberIndex": )" << rows - 1
        << R"(, "m_flowFlags": [)";
    for (int row = 0; row < rows; ++row) out << (row > 0 ? ", 0" : "0");
    out << "]}";
  }
  out << "]}}}\n";
  {
    std::ofstream file(partial);
    file << out.str();
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  return (error ? partial : path).string();
}

}  // namespace hint_kit
