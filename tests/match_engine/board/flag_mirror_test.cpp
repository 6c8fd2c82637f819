// The board's flag mirror: every way a cell's flags change reaches it,
// what lies beyond the board reads as no cell, and the lone moves it keeps
// follow its writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace {

using F = MatchGridFlag;

class FlagMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 5 x 5 board whose window leaves out the last row and column, with
    // (0, 4) closed.
    board = ColumnBoard(5, 5, {{0, 4}});
    board->InitAllGrids(0, 0, 4, 4, nullptr);
  }

  ::testing::AssertionResult MirrorMatchesCells() const {
    const CBoardFlagMirror& mirror = board->FlagMirror();
    for (int row = -2; row < 7; ++row) {
      for (int col = -2; col < 7; ++col) {
        const CGrid* cell = board->Item(row, col);
        const F expected = cell != nullptr ? cell->Flags() : F::CLOSED;
        if (mirror.At(row, col) != expected) {
          return ::testing::AssertionFailure() << CPoint(row, col).ToString() << ": mirror "
                                               << ToBits(mirror.At(row, col)) << ", cell " << ToBits(expected);
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<CMatchBoard> board;
};

TEST_F(FlagMirrorTest, EveryChangeOfACellsFlagsReachesTheMirror) {
  ASSERT_FALSE(board->FlagMirror().IsEmpty());
  EXPECT_TRUE(MirrorMatchesCells()) << "after set-up";
  EXPECT_EQ(board->FlagMirror().At(0, 4), F::CLOSED) << "a closed cell";
  EXPECT_TRUE(HasAny(board->FlagMirror().At(4, 4), F::TURNOFF)) << "outside the window";
  struct Case {
    const char* name;
    std::function<void(CGrid&)> change;
  };
  const std::vector<Case> cases = {
      {"a flag on", [](CGrid& c) { c.SetFlagON(F::B_HOLE); }},
      {"a flag off", [](CGrid& c) { c.SetFlagOFF(F::B_HOLE); }},
      {"a counted flag on", [](CGrid& c) { c.StunON(); }},
      {"a counted flag off", [](CGrid& c) { c.StunOFF(); }},
      {"a unit's flags attached", [](CGrid& c) { c.AttachToFlags(F::LAYER_PLAYGROUND); }},
      {"a unit's flags detached", [](CGrid& c) { c.DetachFromFlags(F::LAYER_PLAYGROUND); }},
      {"switched off", [](CGrid& c) { c.TurnOFF(F::NONE); }},
      {"marked for skipping", [](CGrid& c) { c.SkipON(); }},
      {"switched on", [](CGrid& c) { c.TurnON(); }},
  };
  for (const Case& c : cases) {
    c.change(*board->Item(2, 1));
    EXPECT_TRUE(MirrorMatchesCells()) << c.name;
  }
  EXPECT_EQ(board->FlagMirror().At(-3, 0), F::CLOSED) << "beyond the margin";
}

}  // namespace

namespace {

// A brick of colour 1..7 as its cell's flags.
MatchGridFlag Brick(int colour) {
  return MatchGridFlag::LAYER_PLAYGROUND | static_cast<MatchGridFlag>(ToBits(MatchGridFlag::BRICK_1) * colour);
}

// A mirror written from rows of colours ('1'..'7' a brick, '.' an empty
// open cell, '#' a closed cell, 'x' a stunned brick no swap may enter, 's'
// a brick of colour 1 matched alone, equal to nothing).
CBoardFlagMirror MirrorOf(const std::vector<std::string>& rows) {
  CBoardFlagMirror mirror;
  mirror.Reset(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int col = 0; col < static_cast<int>(rows[0].size()); ++col) {
      const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
      const MatchGridFlag flags = c == '#'   ? MatchGridFlag::CLOSED
                                  : c == '.' ? MatchGridFlag::NONE
                                  : c == 'x' ? Brick(7) | MatchGridFlag::STUN_REF
                                  : c == 's' ? Brick(1) | MatchGridFlag::SOLO_REF
                                             : Brick(c - '0');
      mirror.Write(row, col, flags);
    }
  }
  return mirror;
}

TEST(FlagMirrorLoneMoves, EachPlaceKeepsTheMovesItsNeighboursAllow) {
  // Bits: 1 north, 2 east, 4 south, 8 west.
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int moves;  // of the centre (1, 1)
  };
  const std::vector<Case> cases = {
      {"north between two equal corners", {"1.1", ".1.", "..."}, 1},
      {"east and south around one corner", {"..1", ".1.", "..1"}, 2},
      {"all four", {"1.1", ".1.", "1.1"}, 15},
      {"a corner of another colour", {"1.2", ".1.", "..."}, 0},
      {"a closed target cell", {"1#1", ".1.", "..."}, 0},
      {"a target no swap may enter", {"1x1", ".1.", "..."}, 0},
      {"a corner equal to nothing", {"1.s", ".1.", "..."}, 0},
      {"a centre equal to nothing", {"1.1", ".s.", "..."}, 0},
      {"a stunned centre still counts (the block decides)", {"7.7", ".x.", "..."}, 1},
      {"a centre with no brick", {"1.1", "...", "1.1"}, 0},
  };
  for (const Case& c : cases) {
    const CBoardFlagMirror mirror = MirrorOf(c.rows);
    EXPECT_EQ(mirror.LoneMoves(1, 1), c.moves) << c.name;
  }
  // The margin reads as no cell: a brick on the edge has no move out of the board.
  EXPECT_EQ(MirrorOf({"1.1", ".1."}).LoneMoves(0, 1), 0);
  EXPECT_EQ(MirrorOf({"1.1", ".1."}).LoneMoves(-1, 1), 0) << "off the board";
  EXPECT_EQ(MirrorOf({"1.1", ".1.", "1.1"}).LoneMoveCount(), 1);
}

// Boards of one to several runs of the catch-up's sweep per row, one that
// is a single place, and one past the proof's bit words whose written
// places lie in many words of marks.
struct BoardSize {
  int rows;
  int cols;
};
constexpr std::array<BoardSize, 6> kBoardSizes{{{6, 7}, {5, 19}, {3, 33}, {1, 1}, {2, 9}, {17, 31}}};

TEST(FlagMirrorLoneMoves, KeptMovesAndEntriesFollowEveryWriteAsAFreshMirrorWouldSeeThem) {
  std::mt19937 random(7);
  const std::array<MatchGridFlag, 6> kinds{Brick(1), Brick(2), Brick(3), MatchGridFlag::NONE,
                                           MatchGridFlag::CLOSED, Brick(1) | MatchGridFlag::STUN_REF};
  for (const BoardSize size : kBoardSizes) {
    const int rows = size.rows;
    const int cols = size.cols;
    std::vector<MatchGridFlag> flags(static_cast<std::size_t>(rows * cols), MatchGridFlag::CLOSED);
    std::vector<CardinalDirectionBit> barriers(flags.size(), CardinalDirectionBit::NONE);
    CBoardFlagMirror kept;
    kept.Reset(rows, cols);
    int lone = 0;
    for (int step = 0; step < 600; ++step) {
      // One to four writes between reads, so marks pile up and overlap; now
      // and then a burst that the catch-up takes in one sweep.
      const int writes = step % 10 == 9 ? rows * cols : 1 + static_cast<int>(random() % 4);
      for (int w = 0; w < writes; ++w) {
        const int row = static_cast<int>(random() % static_cast<unsigned>(rows));
        const int col = static_cast<int>(random() % static_cast<unsigned>(cols));
        const auto at = static_cast<std::size_t>(row * cols + col);
        if (random() % 4 == 0) {
          barriers[at] = static_cast<CardinalDirectionBit>(random() % 16);
          kept.WriteBarriers(row, col, barriers[at]);
        } else {
          flags[at] = kinds[random() % kinds.size()];
          kept.Write(row, col, flags[at]);
        }
      }
      CBoardFlagMirror fresh;
      fresh.Reset(rows, cols);
      for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
          fresh.Write(row, col, flags[static_cast<std::size_t>(row * cols + col)]);
          fresh.WriteBarriers(row, col, barriers[static_cast<std::size_t>(row * cols + col)]);
        }
      }
      const std::string where = std::to_string(rows) + "x" + std::to_string(cols) + " step " + std::to_string(step);
      ASSERT_EQ(kept.LoneMoveCount(), fresh.LoneMoveCount()) << where;
      lone = std::max(lone, kept.LoneMoveCount());
      for (int row = -CBoardFlagMirror::kMargin; row < rows + CBoardFlagMirror::kMargin; ++row) {
        for (int col = -CBoardFlagMirror::kMargin; col < cols + CBoardFlagMirror::kMargin; ++col) {
          ASSERT_EQ(kept.LoneMoves(row, col), fresh.LoneMoves(row, col)) << CPoint(row, col).ToString() << " " << where;
          ASSERT_EQ(kept.Entries(row, col), fresh.Entries(row, col)) << CPoint(row, col).ToString() << " " << where;
        }
      }
    }
    if (rows * cols >= 9) {
      EXPECT_GT(lone, 0) << rows << "x" << cols << ": the walk never made a lone move";
    }
  }
}

// The kept moves and entries are worked out from one byte per place; the
// plain forms decode every neighbour's flags. Random flags with every bit a
// neighbour's reading depends on (types, filters, the swap mask, the
// playground layer, closed cells) and random barriers must read the same.
TEST(FlagMirrorLoneMoves, KeptMovesAndEntriesEqualThePlainFormsOverRandomFlags) {
  constexpr int kMargin = CBoardFlagMirror::kMargin;
  const std::array<MatchGridFlag, 9> extras{MatchGridFlag::NONE,         MatchGridFlag::NONE,
                                            MatchGridFlag::STUN_REF,     MatchGridFlag::SOLO_REF,
                                            MatchGridFlag::CLOSED,       MatchGridFlag::LAYER_PLAYGROUND,
                                            MatchGridFlag::BLOCK_MOVING, MatchGridFlag::TURNOFF,
                                            MatchGridFlag::B_HOLE};
  std::mt19937 random(11);
  for (const BoardSize size : kBoardSizes) {
    const int rows = size.rows;
    const int cols = size.cols;
    const int stride = cols + 2 * kMargin;
    for (int board = 0; board < 200; ++board) {
      std::vector<MatchGridFlag> flags(static_cast<std::size_t>((rows + 2 * kMargin) * stride), MatchGridFlag::CLOSED);
      std::vector<std::uint8_t> barriers(flags.size(), 0);
      CBoardFlagMirror mirror;
      mirror.Reset(rows, cols);
      for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
          const auto place = static_cast<std::size_t>((row + kMargin) * stride + col + kMargin);
          const int colour = static_cast<int>(random() % 4);  // 0: no brick
          flags[place] = (colour == 0 ? MatchGridFlag::NONE : Brick(colour)) | extras[random() % extras.size()];
          barriers[place] = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 16 : 0);
          mirror.Write(row, col, flags[place]);
          mirror.WriteBarriers(row, col, static_cast<CardinalDirectionBit>(barriers[place]));
        }
      }
      const std::string where = std::to_string(rows) + "x" + std::to_string(cols) + " board " + std::to_string(board);
      int lone = 0;
      for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
          const auto place = static_cast<std::size_t>((row + kMargin) * stride + col + kMargin);
          const std::uint8_t moves = CBoardFlagMirror::LoneMovesAt(&flags[place], stride);
          lone += moves != 0 ? 1 : 0;
          ASSERT_EQ(mirror.LoneMoves(row, col), moves) << CPoint(row, col).ToString() << " " << where;
          ASSERT_EQ(mirror.Entries(row, col), CBoardFlagMirror::EntriesAt(&flags[place], &barriers[place], stride))
              << CPoint(row, col).ToString() << " " << where;
        }
      }
      ASSERT_EQ(mirror.LoneMoveCount(), lone) << where;
      // The margin keeps its fixed reading whatever the board beside it holds.
      for (int row = -kMargin; row < rows + kMargin; ++row) {
        for (int col = -kMargin; col < cols + kMargin; ++col) {
          if (mirror.OnBoard(row, col)) continue;
          ASSERT_EQ(mirror.Entries(row, col), CBoardFlagMirror::kNoEntries) << CPoint(row, col).ToString() << " " << where;
        }
      }
      // A search's view reads the same entries on the board, and nothing
      // moves into the ring of the margin around it.
      const CBoardFlagMirror::View view = mirror.Read();
      for (int row = -1; row <= rows; ++row) {
        for (int col = -1; col <= cols; ++col) {
          const std::uint32_t entries = view.Entries(view.Index(row, col));
          if (mirror.OnBoard(row, col)) {
            ASSERT_EQ(entries, mirror.Entries(row, col)) << CPoint(row, col).ToString() << " " << where;
          } else {
            ASSERT_EQ(entries & CBoardFlagMirror::kEntryMovesIn * 0x01010101u, 0u)
                << CPoint(row, col).ToString() << " " << where;
          }
        }
      }
    }
  }
}

TEST(FlagMirrorLoneMoves, OnlyMarkedPlacesAndTheirNeighboursAreWorkedOutAgain) {
  CBoardFlagMirror mirror = MirrorOf({"1.1.", ".1..", "....", "...."});
  EXPECT_EQ(mirror.LoneMoveCount(), 1);
  const std::int64_t afterBuild = mirror.RecomputedPlaces();
  EXPECT_EQ(mirror.LoneMoveCount(), 1);
  EXPECT_EQ(mirror.RecomputedPlaces(), afterBuild) << "a read with nothing written";
  mirror.Write(0, 0, Brick(1));
  EXPECT_EQ(mirror.LoneMoveCount(), 1);
  EXPECT_EQ(mirror.RecomputedPlaces(), afterBuild) << "a write of the flags the place holds";
  mirror.Write(2, 2, Brick(2));
  mirror.Write(2, 2, Brick(3));
  EXPECT_EQ(mirror.LoneMoveCount(), 1);
  EXPECT_EQ(mirror.RecomputedPlaces(), afterBuild + 9) << "an inner place written twice, read once";
  mirror.Write(0, 2, Brick(2));
  EXPECT_EQ(mirror.LoneMoveCount(), 0) << "a corner changed colour";
  EXPECT_EQ(mirror.RecomputedPlaces(), afterBuild + 9 + 6) << "an edge place and its neighbours on the board";
  mirror.Reset(4, 4);
  EXPECT_EQ(mirror.LoneMoveCount(), 0);
  EXPECT_EQ(mirror.RecomputedPlaces(), 0);
}

// On a 4 x 4 board one mark's nine places stay a partial pass, but two
// marks (eighteen places) already cost more than the sixteen of one sweep.
TEST(FlagMirrorLoneMoves, MarksThatWouldCoverTheBoardAreWorkedOutInOneSweep) {
  CBoardFlagMirror mirror = MirrorOf({"1.1.", ".1..", "....", "...."});
  EXPECT_EQ(mirror.LoneMoveCount(), 1);
  EXPECT_EQ(mirror.RecomputedPlaces(), 16) << "a built board: each place once";
  mirror.Write(0, 2, Brick(2));
  mirror.Write(3, 3, Brick(2));
  EXPECT_EQ(mirror.LoneMoveCount(), 0) << "a corner changed colour";
  EXPECT_EQ(mirror.RecomputedPlaces(), 32) << "two marks";
  const CBoardFlagMirror fresh = MirrorOf({"1.2.", ".1..", "....", "...2"});
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(mirror.LoneMoves(row, col), fresh.LoneMoves(row, col)) << CPoint(row, col).ToString();
      EXPECT_EQ(mirror.Entries(row, col), fresh.Entries(row, col)) << CPoint(row, col).ToString();
    }
  }
}

// What each neighbour of a place brings to a swap into it: the byte of
// direction d (north, west, south, east) holds the neighbour's block type,
// 0x20 when it equals nothing, and 0x40 when it can swap into the place.
TEST(FlagMirrorEntries, EachNeighbourTellsItsTypeAndWhetherItCanSwapIn) {
  using B = CardinalDirectionBit;
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    B northBarriers;  // of the brick north of the centre
    std::uint32_t entries;  // of the centre (1, 1)
  };
  const std::vector<Case> cases = {
      {"four bricks around an open cell", {".1.", "2.3", ".4."}, B::NONE, 0x43444241},
      {"a barrier on the north brick's south side keeps it out", {".1.", "2.3", ".4."}, B::SOUTH, 0x43444201},
      {"a barrier on another side does not", {".1.", "2.3", ".4."}, B::NORTH, 0x43444241},
      {"a stunned brick shows its type but cannot swap", {".x.", "2.3", ".4."}, B::NONE, 0x43444207},
      {"a brick matched alone equals nothing but can still swap", {".s.", "2.3", ".4."}, B::NONE, 0x43444260},
      {"a closed neighbour", {".#.", "2.3", ".4."}, B::NONE, 0x43444220},
      {"no brick can enter a closed cell", {".1.", "2#3", ".4."}, B::NONE, 0x03040201},
  };
  for (const Case& c : cases) {
    CBoardFlagMirror mirror = MirrorOf(c.rows);
    mirror.WriteBarriers(0, 1, c.northBarriers);
    EXPECT_EQ(mirror.Entries(1, 1), c.entries) << c.name;
  }
  // Beyond the board nothing moves in, and every neighbour equals nothing.
  EXPECT_EQ(MirrorOf({"1.1", ".1."}).Entries(-1, 1), 0x20202020u);
  EXPECT_EQ(MirrorOf({"1.1", ".1."}).Entries(-5, 1), 0x20202020u) << "beyond the margin";
}

// The bit proof answers false only for a board on which no block can move
// into an open cell beside two of its type in a line. Shapes of one move
// each and near misses of them, in rows and columns:
TEST(FlagMirrorMoveProof, EachShapeOfAMoveIsSeenAndNearMissesAreNot) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool mayMove;
  };
  const std::vector<Case> cases = {
      {"a row pair and a brick beside the cell past its end", {"11.", "..1"}, true},
      {"a row pair and the brick beyond that cell", {"11.1"}, true},
      {"a row pair and a brick beside the cell before it", {"2.11", ".1.."}, true},
      {"a brick between two of its colour", {"1.1", ".1."}, true},
      {"a column pair and a brick beside the cell below it", {"1.", "1.", ".1"}, true},
      {"a column pair and the brick beyond that cell", {"1", "1", ".", "1"}, true},
      {"a brick between two in a column", {"1.", ".1", "1."}, true},
      {"one brick of the pair another colour", {"12.", "..1"}, false},
      {"the cell past the pair closed", {"11#", "..1"}, false},
      {"the cell past the pair no swap may enter", {"11x", "..1"}, false},
      {"a brick of the pair equal to nothing", {"1s.", "..1"}, false},
      {"a diagonal", {"1..", ".1.", "..1"}, false},
      {"two apart across rows", {"1.", "..", "1.", ".1"}, false},
      // A pair ending a row is not beside the next row's first cell.
      {"a pair at a row's end", {"..11", "1...", "1..."}, false},
      {"a pair at a row's start", {"...1", "...1", "11.."}, false},
      {"a single row: no brick comes from beside it", {"1.1.1"}, false},
      {"a single row with the far brick", {"1.11"}, true},
      {"a single column with the far brick", {"1", ".", "1", "1"}, true},
      {"no bricks", {"...", "..."}, false},
      {"the shapes in the last colour", {"7.7", ".7."}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MirrorOf(c.rows).MayHoldMove(), c.mayMove) << c.name;
  }
}

// Beyond the bit proof's places, or with a block type it does not try, a
// board always answers that it may move.
TEST(FlagMirrorMoveProof, WhatTheProofDoesNotCoverMayAlwaysMove) {
  EXPECT_FALSE(MirrorOf(std::vector<std::string>(8, "........")).MayHoldMove());
  EXPECT_FALSE(MirrorOf(std::vector<std::string>(9, ".........")).MayHoldMove()) << "more than one word";
  EXPECT_FALSE(MirrorOf(std::vector<std::string>(16, std::string(32, '.'))).MayHoldMove()) << "the most places";
  EXPECT_TRUE(MirrorOf(std::vector<std::string>(17, std::string(32, '.'))).MayHoldMove()) << "past the most";
  CBoardFlagMirror unknown = MirrorOf({"1.2", "...", "2.1"});
  EXPECT_FALSE(unknown.MayHoldMove());
  unknown.Write(1, 1, MatchGridFlag::LAYER_PLAYGROUND | static_cast<MatchGridFlag>(12u << kBlockTypeShift));
  EXPECT_TRUE(unknown.MayHoldMove()) << "a type past the single";
  unknown.Write(1, 1, MatchGridFlag::LAYER_PLAYGROUND | static_cast<MatchGridFlag>(9u << kBlockTypeShift));
  EXPECT_FALSE(unknown.MayHoldMove()) << "a single";
  CBoardFlagMirror empty;
  empty.Reset(0, 0);
  EXPECT_FALSE(empty.MayHoldMove());
}

// Every block type a cell byte can hold (the five type bits), each beside a
// type one bit away from it: a line of three of one type may move, two of
// one type beside one of the other may not, and a type past the single
// always makes the proof look. One mirror is written with every case in
// turn, another afresh for each, so a type's places must leave its set
// when they change.
TEST(FlagMirrorMoveProof, EachBlockTypeIsReadApartFromTheOthers) {
  const auto typed = [](unsigned type) {
    return MatchGridFlag::LAYER_PLAYGROUND | static_cast<MatchGridFlag>(type << kBlockTypeShift);
  };
  CBoardFlagMirror kept;
  kept.Reset(1, 5);
  const auto check = [&](const std::array<MatchGridFlag, 5>& row, bool expected, const std::string& what) {
    CBoardFlagMirror fresh;
    fresh.Reset(1, 5);
    for (int col = 0; col < 5; ++col) {
      fresh.Write(0, col, row[static_cast<std::size_t>(col)]);
      kept.Write(0, col, row[static_cast<std::size_t>(col)]);
    }
    EXPECT_EQ(fresh.MayHoldMove(), expected) << what;
    EXPECT_EQ(kept.MayHoldMove(), expected) << what << ", written over";
  };
  constexpr unsigned kPastSingle = 10;
  const MatchGridFlag none = MatchGridFlag::NONE;
  for (unsigned type = 1; type < 32; ++type) {
    const std::string name = "type " + std::to_string(type);
    check({typed(type), typed(type), none, typed(type), none}, true, name + ": a line one move away");
    check({typed(type) | MatchGridFlag::SOLO_REF, typed(type), none, typed(type), none}, type >= kPastSingle,
          name + ": one of the three equal to nothing");
    for (unsigned bit = 0; bit < 5; ++bit) {
      const unsigned other = type ^ (1u << bit);
      if (other == 0) continue;
      check({typed(type), typed(other), none, typed(type), none}, type >= kPastSingle || other >= kPastSingle,
            name + " beside type " + std::to_string(other));
    }
  }
  check({typed(0), typed(0), none, typed(0), none}, false, "no block type");
}

// The proof against a plain walk of every open cell and every neighbour
// that could move into it, over random flags of a few colours, closed and
// stunned cells, bricks equal to nothing and cells with no brick, on boards
// whose rows fill the bits in different ways: within one word (one row
// wider than half of it, one column, two rows of nearly half, the full
// 8 x 8), exactly one and two words, rows and columns that cross from word
// to word (9 x 9, 9 x 7, 10 x 6, 8 x 10), a row or two that span words
// (1 x 100, 3 x 100), the larger boards (10 x 15, 15 x 20) and the most
// places the bits hold.
bool PlainMayHoldMove(const CBoardFlagMirror& mirror, int rows, int cols) {
  const auto key = [&](int row, int col) {
    const std::uint32_t k = mirror.OnBoard(row, col) ? CGrid::EqualBlockKey(mirror.At(row, col)) : CGrid::kNoEqualKey;
    return k == 0 ? CGrid::kNoEqualKey : k;
  };
  constexpr std::array<std::array<int, 2>, 4> kWays{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      if (!CGrid::IsSwapableFlags(mirror.At(row, col))) continue;
      for (const auto& way : kWays) {
        const int fromRow = row + way[0];
        const int fromCol = col + way[1];
        const std::uint32_t k = key(fromRow, fromCol);
        if (k == CGrid::kNoEqualKey) continue;
        // The cells of a line through (row, col), the mover's own left out.
        const auto same = [&](int r, int c) { return (r != fromRow || c != fromCol) && key(r, c) == k; };
        for (int shift = -2; shift <= 0; ++shift) {
          int across = 0;
          int down = 0;
          for (int i = shift; i <= shift + 2; ++i) {
            if (i == 0) continue;
            across += same(row, col + i) ? 1 : 0;
            down += same(row + i, col) ? 1 : 0;
          }
          if (across == 2 || down == 2) return true;
        }
      }
    }
  }
  return false;
}

TEST(FlagMirrorMoveProof, AnswersAsAPlainWalkOverRandomFlags) {
  // The cells that are not a plain brick.
  const std::array<MatchGridFlag, 4> others{MatchGridFlag::NONE, MatchGridFlag::CLOSED,
                                            Brick(1) | MatchGridFlag::STUN_REF, Brick(2) | MatchGridFlag::SOLO_REF};
  constexpr std::array<BoardSize, 18> kSizes{{{8, 8},
                                              {1, 40},
                                              {40, 1},
                                              {2, 31},
                                              {9, 7},
                                              {3, 3},
                                              {1, 64},
                                              {2, 64},
                                              {65, 1},
                                              {9, 9},
                                              {10, 6},
                                              {8, 10},
                                              {1, 100},
                                              {3, 100},
                                              {10, 15},
                                              {15, 20},
                                              {16, 32},
                                              {7, 7}}};
  std::mt19937 random(23);
  for (const BoardSize size : kSizes) {
    int moving = 0;
    constexpr int kBoards = 400;
    // One mirror is written afresh for each board, another keeps every
    // board written over the one before, so the bits a place leaves behind
    // must be taken back.
    CBoardFlagMirror kept;
    kept.Reset(size.rows, size.cols);
    for (int board = 0; board < kBoards; ++board) {
      // Every fifth board is the edge of having a move: seven colours, none
      // beside, corner to corner or two apart in a line from one of its
      // colour (no move at all), then a few cells drawn again as any kind.
      // The others hold from a few bricks among other cells to all bricks,
      // so that boards with and without moves both come up.
      std::vector<MatchGridFlag> cells(static_cast<std::size_t>(size.rows * size.cols));
      const auto at = [&](int row, int col) -> MatchGridFlag {
        return row < 0 || col < 0 || col >= size.cols ? MatchGridFlag::NONE
                                                      : cells[static_cast<std::size_t>(row * size.cols + col)];
      };
      const bool edge = board % 5 == 0;
      const unsigned bricks = 20 * static_cast<unsigned>(board % 5);
      for (int row = 0; row < size.rows; ++row) {
        for (int col = 0; col < size.cols; ++col) {
          MatchGridFlag flags;
          if (edge) {
            std::vector<MatchGridFlag> free;
            for (int colour = 1; colour <= 7; ++colour) {
              const MatchGridFlag brick = Brick(colour);
              if (brick != at(row, col - 1) && brick != at(row - 1, col - 1) && brick != at(row - 1, col) &&
                  brick != at(row - 1, col + 1) && brick != at(row, col - 2) && brick != at(row - 2, col)) {
                free.push_back(brick);
              }
            }
            flags = free[random() % free.size()];
          } else {
            flags = random() % 100 < bricks ? Brick(1 + static_cast<int>(random() % 5)) : others[random() % others.size()];
          }
          cells[static_cast<std::size_t>(row * size.cols + col)] = flags;
        }
      }
      for (int again = edge ? static_cast<int>(random() % 4) : 0; again > 0; --again) {
        const std::size_t cell = random() % cells.size();
        cells[cell] = random() % 2 == 0 ? Brick(1 + static_cast<int>(random() % 7)) : others[random() % others.size()];
      }
      CBoardFlagMirror mirror;
      mirror.Reset(size.rows, size.cols);
      for (int row = 0; row < size.rows; ++row) {
        for (int col = 0; col < size.cols; ++col) {
          mirror.Write(row, col, at(row, col));
          kept.Write(row, col, at(row, col));
        }
      }
      const bool plain = PlainMayHoldMove(mirror, size.rows, size.cols);
      moving += plain ? 1 : 0;
      ASSERT_EQ(mirror.MayHoldMove(), plain) << size.rows << "x" << size.cols << " board " << board;
      ASSERT_EQ(kept.MayHoldMove(), plain) << size.rows << "x" << size.cols << " board " << board << ", written over";
    }
    EXPECT_GT(moving, 0) << size.rows << "x" << size.cols;
    EXPECT_LT(moving, kBoards) << size.rows << "x" << size.cols;
  }
}

}  // namespace
