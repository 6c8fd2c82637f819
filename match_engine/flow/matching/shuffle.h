#pragma once
// The work pieces of the unit database's shuffle (`MatchDB::Shuffle`):
// a found pattern, the bit masks of the visible window that the line
// searches run on, and the dealer that hands the movable bricks out again.
// They hold data only for the length of one shuffle.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/foundation/index_container.h"
#include "match_engine/board/match_grid_types.h"
#include "match_engine/board/match_point.h"
#include "match_engine/flow/block/block_records.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/stage/unit_table.h"

// The movable bricks of the window by colour, in the order they were found.
using CSwapableBrickTable = std::array<std::vector<CTableRef<MatchBrick>>, kBrickTypeCount>;

// Three cells that must hold one colour for one swap to make a match; the
// first is the brick that moves for group and island patterns.
struct CShufflePointInfo {
  static constexpr int kNoColour = 7;

  std::array<CPoint, 3> m_points;
  int m_brickType = kNoColour;
};

// Per window column, the window rows it holds of a kind (and per window
// row, the columns): every occupied cell (a brick or a swapable blank),
// the movable bricks, the fixed bricks and the blanks.
class CMaskMap {
 public:
  static constexpr int kMaxSize = 32;
  static constexpr std::uint32_t m_mask4 = 15;

  // Room for the largest window, so a shuffle in play makes no sets.
  CMaskMap();
  // A window over 32 cells either way is refused and leaves no sets.
  void Init(int row, int col, int width, int height);
  // Init accepted a window and no Clear came since.
  bool IsReady() const { return m_originRow >= 0 && m_originCol >= 0; }
  // A cell outside the window is refused.
  void MarkSwapableBrick(int row, int col);
  void MarkNotSwapableBrick(int row, int col);
  void MarkSwapableBlank(int row, int col);
  // Four movable bricks in a line, one of whose end bricks can swap
  // inwards; no pattern for colour -1.
  std::optional<CShufflePointInfo> Search4Swapable(int colour) const;
  // Four occupied cells in a line, with a blank or fixed bricks at the
  // places the table allows; `colour` serves windows without fixed bricks.
  std::optional<CShufflePointInfo> Search4(const CSwapableBrickTable& lists, int colour) const;
  void Clear();
  // The first position at or after `start` where four set bits begin; -1
  // when there is none.
  static int detectMask4(std::uint32_t flags, int start);

  int m_originRow = -1;
  int m_originCol = -1;
  std::vector<CSimpleIndexContainer> m_rowMasks;
  std::vector<CSimpleIndexContainer> m_swapRowMasks;
  std::vector<CSimpleIndexContainer> m_notSwapRowMasks;
  std::vector<CSimpleIndexContainer> m_blankRowMasks;
  std::vector<CSimpleIndexContainer> m_colMasks;
  std::vector<CSimpleIndexContainer> m_swapColMasks;
  std::vector<CSimpleIndexContainer> m_notSwapColMasks;
  std::vector<CSimpleIndexContainer> m_blankColMasks;

 private:
  using Sets = std::vector<CSimpleIndexContainer>;
  // Four cells of a window row (`row`) or a window column, from `p`.
  struct Window {
    bool row;
    int line;
    int p;
  };
  template <class Test>
  std::optional<CShufflePointInfo> scan(const Sets& perRow, const Sets& perCol, Test test) const;
  std::optional<CShufflePointInfo> testSwapable(const Window& window, int colour) const;
  std::optional<CShufflePointInfo> testOccupied(const Window& window, const CSwapableBrickTable& lists,
                                                int colour) const;
  void mark(int row, int col, const char* operation, Sets& rowSets, Sets& colSets);
  CPoint pointOf(const Window& window, int offset) const;
  std::uint32_t bitsOf(const Window& window, const Sets& perRow, const Sets& perCol) const;
  static MatchMilepost forward(const Window& window) { return window.row ? MatchMilepost::RIGHT : MatchMilepost::DOWN; }
  static MatchMilepost backward(const Window& window) { return window.row ? MatchMilepost::LEFT : MatchMilepost::UP; }
};

// Deals every movable brick once: from the front, the most numerous
// colours first; from the back, the least numerous first. Equal counts
// keep the colour order, so the same board always deals the same way.
class CBrickPicker {
 public:
  struct TableInfo_s {
    int m_type;
    int m_count;
  };

  CBrickPicker() { m_tableInfos.reserve(kBrickTypeCount); }
  // The lists must stay unchanged until `Clear`.
  void Init(const CSwapableBrickTable& lists);
  MatchBrick* Head();
  MatchBrick* Tail();
  void Clear();
  bool IsEmpty() const { return m_curHeadIndexTable == -1; }
  // The colour with the fewest movable bricks among those with at least 3;
  // -1 when none has 3.
  int ThreeType() const { return m_threeType; }
  const std::vector<TableInfo_s>& TableInfos() const { return m_tableInfos; }

 private:
  MatchBrick* at(int entry, int position) const;
  int countOf(int entry) const { return m_tableInfos[static_cast<std::size_t>(entry)].m_count; }
  bool frontMeetsBack() const { return m_curHeadIndexTable == m_curTailIndexTable && m_curHeadIndex == m_curTailIndex; }
  void resetPositions();

  const CSwapableBrickTable* m_table = nullptr;  // the database's lists, between Init and Clear
  std::vector<TableInfo_s> m_tableInfos;
  int m_headIndexTable = -1;
  int m_headIndex = -1;
  int m_tailIndexTable = -1;
  int m_tailIndex = -1;
  int m_curHeadIndexTable = -1;
  int m_curHeadIndex = -1;
  int m_curTailIndexTable = -1;
  int m_curTailIndex = -1;
  int m_threeType = -1;
};
