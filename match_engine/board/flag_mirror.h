#pragma once
// Every cell's flags in one flat table, kept by the board: a cell writes
// its flags through it on every change, so searches that read many cells
// many times (the hint search) read contiguous values instead of following
// cells over the heap. The table spans the board with a margin of
// `kMargin` cells on every side; a missing (closed) cell and the margin
// hold `kNone`, which is never an equal block and never open for a swap.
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
    m_flags.assign(static_cast<std::size_t>((rowNum + 2 * kMargin) * m_stride), kNone);
  }
  bool IsEmpty() const { return m_flags.empty(); }
  int Stride() const { return m_stride; }

  // A point of the board (its own margin is out of reach).
  void Write(int row, int col, MatchGridFlag flags) {
    if (row < 0 || row >= m_rowNum || col < 0 || col >= m_colNum) return;
    m_flags[index(row, col)] = flags;
  }
  // Any point up to `kMargin` outside the board; farther reads `kNone`.
  MatchGridFlag At(int row, int col) const {
    if (row < -kMargin || row >= m_rowNum + kMargin || col < -kMargin || col >= m_colNum + kMargin) return kNone;
    return m_flags[index(row, col)];
  }
  // The place of a point up to `kMargin` outside the board: neighbours are
  // at +-1 and +-`Stride()`.
  const MatchGridFlag* Place(int row, int col) const { return &m_flags[index(row, col)]; }

 private:
  std::size_t index(int row, int col) const {
    return static_cast<std::size_t>((row + kMargin) * m_stride + col + kMargin);
  }

  std::vector<MatchGridFlag> m_flags;
  int m_rowNum = 0;
  int m_colNum = 0;
  int m_stride = 0;
};
