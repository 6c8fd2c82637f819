/*
 * Tests derive from the fixture, build a stage with `MakeStage`, step its runtime and then ask the
 * checks about the board at that moment. The checks only read: they compare the global block
 * group, the cells of the board and the tables of the database with each other. They dereference
 * the current stage without testing it, so `MakeStage` has to come first. The two consistency
 * checks stop at the first mismatch and return its text, ready for `EXPECT_TRUE`.
 */
#pragma once
// A headless stage per test, with the log recorded, and the invariants
// every frame of a stage keeps.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "stage_kit.h"
#include "tests/support/log_recorder.h"

// GoogleTest looks for this overload when it prints a value, so a failed comparison of states
// shows the name.
inline void PrintTo(MatchBlock::BlockState state, std::ostream* os) { *os << platform::EnumToString(state); }

using stage_kit::CTestStage;
using stage_kit::StageOptions;
using stage_kit::TestBrick;

class StageTest : public ::testing::Test {
 protected:
  // The reference is good until the next call, which destroys the stage it points to.
  CTestStage& MakeStage(const StageOptions& options = {}) {
    // The stage's state is global: the old one goes before the new one comes.
    stage.reset();
    // Assignment alone would construct the new stage first and destroy the old one afterwards,
    // whose destructor would then purge the global state just set up.
    stage = std::make_unique<CTestStage>(options);
    return *stage;
  }

  // Every live block stands on its own cell, no cell holds two, no brick
  // object is left over, and the database counts each colour's bricks.
  ::testing::AssertionResult BoardIsConsistent() const {
    const CBlockGroup& group = __LOGIC_::BlockGroup();
    std::set<std::pair<int, int>> cells;
    std::map<int, int> bricks;
    for (const auto& ref : group) {
      MatchBlock* block = ref.Get();
      if (block == nullptr) return ::testing::AssertionFailure() << "a destroyed block is still registered";
      CGrid* cell = block->Grid();
      if (cell == nullptr) return ::testing::AssertionFailure() << UnitName(block) << " has no cell";
      // The link must hold both ways: the block names the cell, and the cell's playground layer
      // names the block.
      if (cell->Item(MatchUnitLayer::PLAYGROUND) != block) {
        return ::testing::AssertionFailure() << UnitName(block) << " is not its cell's block";
      }
      if (!cells.insert({block->Point().m_row, block->Point().m_col}).second) {
        return ::testing::AssertionFailure() << "two blocks on " << block->Point().ToString();
      }
      // Only bricks on cells that are turned on are tallied, and the database is compared with
      // that tally.
      if (cell->IsTurnON() && block->UnitKind() == MatchUnitKind::BRICK) ++bricks[block->UnitType()];
    }
    // Despite its name the counter also covers test skills, singles and dummies, while pieces
    // waiting in a pool are left out.
    if (TestBrick::s_live != group.Count()) {
      return ::testing::AssertionFailure() << TestBrick::s_live << " brick objects for " << group.Count() << " blocks";
    }
    // Walking every colour, not just the tallied ones, also catches a count the database keeps for
    // a colour with no brick left.
    for (int type = 0; type < kBrickTypeCount; ++type) {
      const int live = bricks.count(type) != 0 ? bricks.at(type) : 0;
      if (stage->db->Item(type) != live) {
        return ::testing::AssertionFailure()
               << "colour " << type << ": database " << stage->db->Item(type) << ", board " << live;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Every live group that has not fired holds two to five members, and they
  // are exactly the blocks on its cells, each holding the group.
  ::testing::AssertionResult GroupsAreConsistent() const {
    for (const auto& group : stage->db->RowGroups()) {
      if (auto failure = groupFailure(*group, group->m_row, true, [&](const MatchBlock* b) {
            return b->RowGroup() == group;
          })) {
        return ::testing::AssertionFailure() << "row " << *failure;
      }
    }
    for (const auto& group : stage->db->ColGroups()) {
      if (auto failure = groupFailure(*group, group->m_col, false, [&](const MatchBlock* b) {
            return b->ColGroup() == group;
          })) {
        return ::testing::AssertionFailure() << "column " << *failure;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Runs of three equal colours in a row or a column.
  int CountLinesOfThree() const {
    int lines = 0;
    const auto typeAt = [&](int row, int col) {
      const TestBrick* brick = stage->BrickAt(row, col);
      // A cell without a brick gets a negative value of its own, such as -204 for row 2, column 3,
      // so gaps never match a colour or, below 100 columns, each other.
      return brick != nullptr ? brick->UnitType() : -1 - row * 100 - col;
    };
    for (int row = 0; row < stage->board->RowNum(); ++row) {
      for (int col = 0; col < stage->board->ColNum(); ++col) {
        const int t = typeAt(row, col);
        // Windows overlap, so a run of four counts as two lines and a run of five as three.
        if (col + 2 < stage->board->ColNum() && t == typeAt(row, col + 1) && t == typeAt(row, col + 2)) ++lines;
        if (row + 2 < stage->board->RowNum() && t == typeAt(row + 1, col) && t == typeAt(row + 2, col)) ++lines;
      }
    }
    return lines;
  }

  // Only bricks count here; a cell holding a skill or another piece is not filled.
  int FilledCells() const {
    int filled = 0;
    for (int row = 0; row < stage->board->RowNum(); ++row) {
      for (int col = 0; col < stage->board->ColNum(); ++col) filled += stage->BrickAt(row, col) != nullptr ? 1 : 0;
    }
    return filled;
  }

  int OpenCells() const {
    int open = 0;
    for (int row = 0; row < stage->board->RowNum(); ++row) {
      for (int col = 0; col < stage->board->ColNum(); ++col) open += stage->board->Item(row, col) != nullptr ? 1 : 0;
    }
    return open;
  }

  // Returns nothing when the group is sound, otherwise the text that the caller prefixes with
  // "row" or "column".
  template <class Holds>
  std::optional<std::string> groupFailure(const CMatchGroup& group, int line, bool isRow, Holds holds) const {
    if (group.IsDismissed()) return std::nullopt;
    const std::string name = std::to_string(line) + " from " + std::to_string(group.StartIndex());
    if (group.Count() < 2 || group.Count() > CMatchGroup::m_maxCount) {
      return name + " has " + std::to_string(group.Count()) + " members";
    }
    for (int i = 0; i < group.Count(); ++i) {
      const int row = isRow ? line : group.StartIndex() + i;
      const int col = isRow ? group.StartIndex() + i : line;
      CGrid* cell = stage->board->Item(row, col);
      const MatchBlock* block = cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
      if (block == nullptr || !holds(block)) return name + ": cell " + CPoint(row, col).ToString() + " is no member";
    }
    return std::nullopt;
  }

  // Declared before the stage, so it is destroyed after it and outlives the stage's teardown.
  LogRecorder log;
  std::unique_ptr<CTestStage> stage;
};
