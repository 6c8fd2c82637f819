#pragma once
// Every cell's flags in one flat table, kept by the board: a cell writes
// its flags through it on every change, so searches that read many cells
// many times (the hint search) read contiguous values instead of following
// cells over the heap. The table spans the board with a margin of
// `kMargin` cells on every side; a missing (closed) cell and the margin
// hold `kNone`, which is never an equal block and never open for a swap.
//
// Beside the flags the mirror keeps, for every place, the lone moves its
// flags allow (`LoneMoves`): the moves a brick could make into a cell open
// for a swap that is flanked by two bricks of its colour, barriers left
// aside. A write marks its place; the first read afterwards works out the
// marked places and their eight neighbours again, so a frame of many
// writes costs one mark each and a search of a quiet board reads the
// count of places with a lone move without looking at any place.
#include <array>
#include <cstdint>
#include <vector>

#include "match_engine/board/grid.h"

class CBoardFlagMirror {
 public:
  static constexpr int kMargin = 2;
  static constexpr MatchGridFlag kNone = MatchGridFlag::CLOSED;
  static_assert(CGrid::EqualBlockKey(kNone) == CGrid::kNoEqualKey);

  // The board's size; every place reads `kNone` until written.
  void Reset(int rowNum, int colNum) {
    m_rowNum = rowNum;
    m_colNum = colNum;
    m_stride = colNum + 2 * kMargin;
    const auto places = static_cast<std::size_t>((rowNum + 2 * kMargin) * m_stride);
    m_flags.assign(places, kNone);
    m_moves.assign(places, 0);
    m_marked.assign(places, 0);
    m_markedPlaces.clear();
    m_markedPlaces.reserve(places);  // a mark never allocates
    m_loneCount = 0;
    m_recomputed = 0;
  }
  bool IsEmpty() const { return m_flags.empty(); }
  int Stride() const { return m_stride; }

  // A point of the board (its own margin is out of reach).
  void Write(int row, int col, MatchGridFlag flags) {
    if (row < 0 || row >= m_rowNum || col < 0 || col >= m_colNum) return;
    const std::size_t place = index(row, col);
    if (m_flags[place] == flags) return;
    m_flags[place] = flags;
    if (m_marked[place] != 0) return;
    m_marked[place] = 1;
    m_markedPlaces.push_back(static_cast<std::uint32_t>(place));
  }
  // Any point up to `kMargin` outside the board; farther reads `kNone`.
  MatchGridFlag At(int row, int col) const {
    if (row < -kMargin || row >= m_rowNum + kMargin || col < -kMargin || col >= m_colNum + kMargin) return kNone;
    return m_flags[index(row, col)];
  }
  // The place of a point up to `kMargin` outside the board: neighbours are
  // at +-1 and +-`Stride()`.
  const MatchGridFlag* Place(int row, int col) const { return &m_flags[index(row, col)]; }

  // The lone moves in the order a search tries them; bit `i` of a mask is
  // `kLoneMoves[i]`. Each needs the two corners flanking its target cell.
  struct LoneMove {
    int row;
    int col;
  };
  static constexpr std::array<LoneMove, 4> kLoneMoves{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

  // The lone moves the flags allow from the place `centre` (barriers left
  // aside): never any for a place with no block or no equal key.
  static std::uint8_t LoneMovesAt(const MatchGridFlag* centre, int stride) {
    const std::uint32_t key = CGrid::EqualBlockKey(*centre);
    if (key == CGrid::kNoEqualKey || key == 0) return 0;
    const bool northWest = CGrid::EqualBlockKey(centre[-stride - 1]) == key;
    const bool northEast = CGrid::EqualBlockKey(centre[-stride + 1]) == key;
    const bool southEast = CGrid::EqualBlockKey(centre[stride + 1]) == key;
    const bool southWest = CGrid::EqualBlockKey(centre[stride - 1]) == key;
    const std::array<bool, 4> corners{northEast && northWest, northEast && southEast, southEast && southWest,
                                      northWest && southWest};
    std::uint8_t moves = 0;
    for (std::size_t i = 0; i < kLoneMoves.size(); ++i) {
      if (corners[i] && CGrid::IsSwapableFlags(centre[kLoneMoves[i].row * stride + kLoneMoves[i].col])) {
        moves = static_cast<std::uint8_t>(moves | (1u << i));
      }
    }
    return moves;
  }

  // The kept lone moves of a point of the board (none off the board).
  std::uint8_t LoneMoves(int row, int col) const {
    if (row < 0 || row >= m_rowNum || col < 0 || col >= m_colNum) return 0;
    refresh();
    return m_moves[index(row, col)];
  }
  // How many places of the board have a lone move.
  int LoneMoveCount() const {
    refresh();
    return m_loneCount;
  }
  // Places worked out again since the mirror was reset: nine per marked
  // place at most, none for a read with nothing marked.
  std::int64_t RecomputedPlaces() const { return m_recomputed; }

 private:
  std::size_t index(int row, int col) const {
    return static_cast<std::size_t>((row + kMargin) * m_stride + col + kMargin);
  }

  // Works out the marked places and their neighbours again. The kept
  // moves are a cache of the flags, so reads that are const keep them.
  void refresh() const {
    if (m_markedPlaces.empty()) return;
    const auto stride = static_cast<std::size_t>(m_stride);
    for (const std::uint32_t marked : m_markedPlaces) {
      m_marked[marked] = 0;
      for (const std::size_t row : {marked - stride, std::size_t{marked}, marked + stride}) {
        for (const std::size_t place : {row - 1, row, row + 1}) {
          if (!onBoard(place)) continue;
          const std::uint8_t moves = LoneMovesAt(&m_flags[place], m_stride);
          m_loneCount += static_cast<int>(moves != 0) - static_cast<int>(m_moves[place] != 0);
          m_moves[place] = moves;
          ++m_recomputed;
        }
      }
    }
    m_markedPlaces.clear();
  }
  bool onBoard(std::size_t place) const {
    const auto row = static_cast<int>(place / static_cast<std::size_t>(m_stride)) - kMargin;
    const auto col = static_cast<int>(place % static_cast<std::size_t>(m_stride)) - kMargin;
    return row >= 0 && row < m_rowNum && col >= 0 && col < m_colNum;
  }

  std::vector<MatchGridFlag> m_flags;
  mutable std::vector<std::uint8_t> m_moves;   // by place
  mutable std::vector<std::uint8_t> m_marked;  // by place: written since the last read
  mutable std::vector<std::uint32_t> m_markedPlaces;
  mutable int m_loneCount = 0;
  mutable std::int64_t m_recomputed = 0;
  int m_rowNum = 0;
  int m_colNum = 0;
  int m_stride = 0;
};
