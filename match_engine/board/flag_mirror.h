#pragma once
// Every cell's flags in one flat table, kept by the board: a cell writes
// its flags through it on every change, so searches that read many cells
// many times (the hint search) read contiguous values instead of following
// cells over the heap. The table spans the board with a margin of
// `kMargin` cells on every side; a missing (closed) cell and the margin
// hold `kNone`, which is never an equal block and never open for a swap.
//
// Each place also keeps its cell's barriers, and what each of its four
// neighbours would bring to a swap into it (`Entries`): the pair search
// reads one value per cell beyond a pair instead of four cells' flags and
// barriers. Both are worked out again with the lone moves below.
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
    m_cells.assign(places, CellByte(kNone));
    m_barriers.assign(places, 0);
    m_entries.assign(places, kNoEntries);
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
    m_cells[place] = CellByte(flags);
    mark(place);
  }
  // A point of the board: the barrier bits of its cell, which decide the
  // ways out of it.
  void WriteBarriers(int row, int col, CardinalDirectionBit barriers) {
    if (row < 0 || row >= m_rowNum || col < 0 || col >= m_colNum) return;
    const std::size_t place = index(row, col);
    const auto bits = static_cast<std::uint8_t>(ToBits(barriers));
    if (m_barriers[place] == bits) return;
    m_barriers[place] = bits;
    mark(place);
  }
  bool OnBoard(int row, int col) const { return row >= 0 && row < m_rowNum && col >= 0 && col < m_colNum; }
  // Any point up to `kMargin` outside the board; farther reads `kNone`.
  MatchGridFlag At(int row, int col) const {
    if (row < -kMargin || row >= m_rowNum + kMargin || col < -kMargin || col >= m_colNum + kMargin) return kNone;
    return m_flags[index(row, col)];
  }
  // The place of a point up to `kMargin` outside the board: neighbours are
  // at +-1 and +-`Stride()`.
  const MatchGridFlag* Place(int row, int col) const { return &m_flags[index(row, col)]; }

  // A place's entries: byte `d` (in `CardinalDirection` order) tells of the
  // neighbour in direction `d`: its block type (`kEntryType`), or
  // `kEntryEqualsNothing` when a filter bit makes it equal to nothing, and
  // `kEntryMovesIn` when the place is open for a swap and that neighbour
  // can swap out towards it. Places beyond the board have no open cell, so
  // nothing moves into them.
  static constexpr std::uint32_t kEntryType = 0x1F;
  static constexpr std::uint32_t kEntryEqualsNothing = 0x20;
  static constexpr std::uint32_t kEntryMovesIn = 0x40;
  static constexpr std::uint32_t kNoEntries = 0x20202020;
  // The entries of a point up to `kMargin` outside the board, laid out as
  // the flags (neighbours at +-1 and +-`Stride()`); valid until the next write.
  const std::uint32_t* EntryPlace(int row, int col) const {
    refresh();
    return &m_entries[index(row, col)];
  }
  // The flags and entries as plain tables, every mark worked out first: a
  // search that reads many places pays for one refresh, not one per read.
  // Valid until the next write.
  struct View {
    const MatchGridFlag* flags;
    const std::uint32_t* entries;
    int stride;
    int rowNum;
    int colNum;

    bool OnBoard(int row, int col) const { return row >= 0 && row < rowNum && col >= 0 && col < colNum; }
    // The place of a point up to `kMargin` outside the board.
    std::size_t Index(int row, int col) const {
      return static_cast<std::size_t>((row + kMargin) * stride + col + kMargin);
    }
  };
  View Read() const {
    refresh();
    return {m_flags.data(), m_entries.data(), m_stride, m_rowNum, m_colNum};
  }
  std::uint32_t Entries(int row, int col) const {
    if (row < -kMargin || row >= m_rowNum + kMargin || col < -kMargin || col >= m_colNum + kMargin) return kNoEntries;
    return *EntryPlace(row, col);
  }
  // The entries of the place `centre` from its own and its neighbours' flags
  // and barriers: the plain form of what the mirror keeps.
  static std::uint32_t EntriesAt(const MatchGridFlag* centre, const std::uint8_t* barriers, int stride) {
    const bool open = CGrid::IsSwapableFlags(*centre);
    // Neighbours north, west, south, east, and the way each swaps in.
    const std::array<int, 4> offsets{-stride, -1, stride, 1};
    constexpr std::array<CardinalDirectionBit, 4> kWayIn{CardinalDirectionBit::SOUTH, CardinalDirectionBit::EAST,
                                                         CardinalDirectionBit::NORTH, CardinalDirectionBit::WEST};
    std::uint32_t entries = 0;
    for (std::size_t d = 0; d < 4; ++d) {
      const MatchGridFlag flags = centre[offsets[d]];
      std::uint32_t entry = HasAny(flags, MatchGridFlag::EQUAL_BLOCK_FILTER) ? kEntryEqualsNothing : BlockTypeField(flags);
      if (open && !HasAny(flags, MatchGridFlag::SWAPABLE_MASK) && (barriers[offsets[d]] & ToBits(kWayIn[d])) == 0) {
        entry |= kEntryMovesIn;
      }
      entries |= entry << (8 * d);
    }
    return entries;
  }

  // The lone moves in the order a search tries them; bit `i` of a mask is
  // `kLoneMoves[i]`. Each needs the two corners flanking its target cell.
  struct LoneMove {
    int row;
    int col;
  };
  static constexpr std::array<LoneMove, 4> kLoneMoves{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

  // The lone moves the flags allow from the place `centre` (barriers left
  // aside): never any for a place with no block or no equal key. The plain
  // form of what the mirror keeps.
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
  // place at most (the board's places when the marks would cover it), none
  // for a read with nothing marked.
  std::int64_t RecomputedPlaces() const { return m_recomputed; }

 private:
  // A place's flags as its neighbours read them, in one byte: its entry
  // (block type, or `kEntryEqualsNothing`), whether a swap may enter it
  // (`kCellOpen`) and whether its block may swap out (`kCellSwapsOut`).
  static constexpr std::uint8_t kCellEntry = 0x3F;
  static constexpr std::uint8_t kCellOpen = 0x40;
  static constexpr std::uint8_t kCellSwapsOut = 0x80;
  static_assert((kEntryType | kEntryEqualsNothing) == kCellEntry);
  static std::uint8_t CellByte(MatchGridFlag flags) {
    const std::uint32_t entry = HasAny(flags, MatchGridFlag::EQUAL_BLOCK_FILTER) ? kEntryEqualsNothing : BlockTypeField(flags);
    return static_cast<std::uint8_t>(entry | (CGrid::IsSwapableFlags(flags) ? kCellOpen : 0u) |
                                     (HasAny(flags, MatchGridFlag::SWAPABLE_MASK) ? 0u : kCellSwapsOut));
  }

  std::size_t index(int row, int col) const {
    return static_cast<std::size_t>((row + kMargin) * m_stride + col + kMargin);
  }

  // Works out the marked places and their neighbours again. The kept
  // moves are a cache of the flags, so reads that are const keep them.
  // Neighbourhoods overlap: once the marks' nine places each would cover
  // the board, one sweep of the board (each place once, in memory order)
  // is less work than the marks one by one, as after a board is built or
  // a cascade has refilled it.
  void refresh() const {
    if (m_markedPlaces.empty()) return;
    if (m_markedPlaces.size() * 9 >= static_cast<std::size_t>(m_rowNum) * static_cast<std::size_t>(m_colNum)) {
      for (const std::uint32_t marked : m_markedPlaces) m_marked[marked] = 0;
      m_markedPlaces.clear();
      sweep();
      return;
    }
    const auto stride = static_cast<std::size_t>(m_stride);
    for (const std::uint32_t marked : m_markedPlaces) {
      m_marked[marked] = 0;
      for (const std::size_t row : {marked - stride, std::size_t{marked}, marked + stride}) {
        for (const std::size_t place : {row - 1, row, row + 1}) {
          if (onBoard(place)) workOut(place);
        }
      }
    }
    m_markedPlaces.clear();
  }
  void sweep() const {
    for (int row = 0; row < m_rowNum; ++row) {
      const std::size_t first = index(row, 0);
      for (std::size_t place = first; place < first + static_cast<std::size_t>(m_colNum); ++place) workOut(place);
    }
  }
  // What `EntriesAt` and `LoneMovesAt` answer for the place, read from the
  // places' cell bytes: a catch-up that works out every place of a board
  // reads one byte per neighbour instead of decoding its flags again for
  // each of the nine places around it.
  void workOut(std::size_t place) const {
    const std::uint8_t* cell = &m_cells[place];
    const std::uint8_t* barriers = &m_barriers[place];
    const auto stride = static_cast<std::ptrdiff_t>(m_stride);
    const std::uint32_t open = (cell[0] & kCellOpen) != 0 ? kEntryMovesIn : 0u;
    const auto entry = [&](std::ptrdiff_t offset, CardinalDirectionBit wayIn) {
      const std::uint8_t neighbour = cell[offset];
      const bool in = (neighbour & kCellSwapsOut) != 0 && (barriers[offset] & ToBits(wayIn)) == 0;
      return (neighbour & kCellEntry) | (in ? open : 0u);
    };
    m_entries[place] = entry(-stride, CardinalDirectionBit::SOUTH) | entry(-1, CardinalDirectionBit::EAST) << 8 |
                       entry(stride, CardinalDirectionBit::NORTH) << 16 | entry(1, CardinalDirectionBit::WEST) << 24;
    const std::uint8_t key = cell[0] & kCellEntry;
    std::uint8_t moves = 0;
    if (key != 0 && (key & kEntryEqualsNothing) == 0) {
      const auto equal = [&](std::ptrdiff_t offset) { return (cell[offset] & kCellEntry) == key; };
      const auto opens = [&](std::ptrdiff_t offset) { return (cell[offset] & kCellOpen) != 0; };
      const bool northWest = equal(-stride - 1);
      const bool northEast = equal(-stride + 1);
      const bool southEast = equal(stride + 1);
      const bool southWest = equal(stride - 1);
      moves = static_cast<std::uint8_t>(static_cast<unsigned>(northEast && northWest && opens(-stride)) |
                                        static_cast<unsigned>(northEast && southEast && opens(1)) << 1 |
                                        static_cast<unsigned>(southEast && southWest && opens(stride)) << 2 |
                                        static_cast<unsigned>(northWest && southWest && opens(-1)) << 3);
    }
    m_loneCount += static_cast<int>(moves != 0) - static_cast<int>(m_moves[place] != 0);
    m_moves[place] = moves;
    ++m_recomputed;
  }
  void mark(std::size_t place) {
    if (m_marked[place] != 0) return;
    m_marked[place] = 1;
    m_markedPlaces.push_back(static_cast<std::uint32_t>(place));
  }
  bool onBoard(std::size_t place) const {
    const auto row = static_cast<int>(place / static_cast<std::size_t>(m_stride)) - kMargin;
    const auto col = static_cast<int>(place % static_cast<std::size_t>(m_stride)) - kMargin;
    return row >= 0 && row < m_rowNum && col >= 0 && col < m_colNum;
  }

  std::vector<MatchGridFlag> m_flags;
  std::vector<std::uint8_t> m_cells;  // by place: `CellByte` of its flags
  std::vector<std::uint8_t> m_barriers;        // by place: `CardinalDirectionBit`
  mutable std::vector<std::uint32_t> m_entries;  // by place
  mutable std::vector<std::uint8_t> m_moves;   // by place
  mutable std::vector<std::uint8_t> m_marked;  // by place: written since the last read
  mutable std::vector<std::uint32_t> m_markedPlaces;
  mutable int m_loneCount = 0;
  mutable std::int64_t m_recomputed = 0;
  int m_rowNum = 0;
  int m_colNum = 0;
  int m_stride = 0;
};
