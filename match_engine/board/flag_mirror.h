#pragma once
// Every cell's flags in one flat table, kept by the board: a cell writes
// its flags through it on every change, so searches that read many cells
// many times (the hint search) read contiguous values instead of following
// cells over the heap. The tables the searches read span the board with a
// margin of `kMargin` cells on every side; a missing (closed) cell and the
// margin read `kNone`, which is never an equal block and never open for a
// swap. The whole flags are kept by the same places as the cell bytes (no
// search reads them; `At` answers from them), so a write finds both from
// one place.
//
// Each place also keeps its cell's flags as one byte (what a neighbour
// reads of it) and, from its neighbours' barriers, which of them may swap
// into it: what each of its four neighbours would bring to a swap into it
// (`Entries`) is read from those bytes at once, so the pair search needs
// no catch-up after any write, and a write costs a byte or two.
//
// Beside the flags the mirror keeps, for every place, the lone moves its
// flags allow (`LoneMoves`): the moves a brick could make into a cell open
// for a swap that is flanked by two bricks of its colour, barriers left
// aside. A write only says that something was written; the first read
// afterwards finds the places whose byte changed by comparing the bytes
// with a copy of them as the last catch-up saw them, sixteen places a
// step, and works out those places and their eight neighbours again. A
// write so keeps no mark of its own: a mark kept in a shared word (or a
// count) made each write wait for the one before it, the same word read,
// changed and stored again, which a new board's 64 writes paid in turn. A
// search of a quiet board reads the count of places with a lone move
// without looking at any place. Changes that would cover the board (a
// built or refilled board) are worked out in one sweep instead, sixteen
// neighbouring places of a row per step.
//
// For the proof that a board has no move (`MayHoldMove`) the mirror keeps
// one bit a place in words by block type and in the words of the open
// places, so the proof reads words and no place. The words are made from
// the cells' bytes by the first proof after a write that changed a byte
// (told by a copy of the bytes as the words were last made from them), in
// one pass of a few steps a place: a new board's 64 writes would cost more
// if each kept its bits itself, and a frame's few writes leave the words
// to the next proof, which comes when the board has settled.
//
// A write takes no branch on what it writes: a new board's cells are
// written one after another with flags that change from cell to cell, and
// a branch on them is guessed wrong about every other cell, each wrong
// guess costing more than the whole write. A write of the flags a place
// holds changes no byte, so the next read finds nothing to work out.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The sweep reads and writes whole runs of `kLanes` places from each
    // row's first, so the last row's run reaches past the margin.
    const std::size_t room = places + kLanes;
    m_flags.assign(places, kNone);
    m_cells.assign(room, CellByte(kNone));
    m_barriers.assign(room, 0);
    m_freeIn.assign(room, kAllFree);
    m_moves.assign(room, 0);
    // The kept moves and the sets are those of an empty board, which is
    // what the bytes read.
    m_movesSeen = m_cells;
    m_setsSeen = m_cells;
    m_markBits.assign(static_cast<std::size_t>(std::max(rowNum * colNum, 0) + kWordBits - 1) / kWordBits, 0);
    m_pending = 0;
    m_loneCount = 0;
    m_recomputed = 0;
    const int boardPlaces = rowNum * colNum;
    m_setWords = boardPlaces <= 0            ? 0
                 : boardPlaces <= kWordBits     ? 1
                 : boardPlaces <= 2 * kWordBits ? 2
                 : boardPlaces <= 4 * kWordBits ? 4
                 : boardPlaces <= kBitPlaces    ? kMaxSetWords
                                                : 0;
    m_slabs = slabs();
  }
  bool IsEmpty() const { return m_cells.empty(); }
  int Stride() const { return m_stride; }

  // A point of the board (its own margin is out of reach). What the write
  // keeps is worked out from the flags alone, with no branch on them.
  void Write(int row, int col, MatchGridFlag flags) {
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(m_rowNum) ||
        static_cast<unsigned>(col) >= static_cast<unsigned>(m_colNum)) {
      return;
    }
    const std::size_t place = index(row, col);
    m_flags[place] = flags;
    m_cells[place] = CellByte(flags);
    // Stored, not or-ed in: no write waits for the one before it.
    m_pending = kMarksPending | kSetsPending;
  }
  // A point of the board: the barrier bits of its cell, which decide the
  // ways out of it.
  void WriteBarriers(int row, int col, CardinalDirectionBit barriers) {
    if (row < 0 || row >= m_rowNum || col < 0 || col >= m_colNum) return;
    writeBarriers(index(row, col), barriers);
  }
  // A point of the board: its cell's flags and barriers at once, as a cell
  // writes them on every change, its place found once.
  void Write(int row, int col, MatchGridFlag flags, CardinalDirectionBit barriers) {
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(m_rowNum) ||
        static_cast<unsigned>(col) >= static_cast<unsigned>(m_colNum)) {
      return;
    }
    const std::size_t place = index(row, col);
    m_flags[place] = flags;
    m_cells[place] = CellByte(flags);
    m_pending = kMarksPending | kSetsPending;
    writeBarriers(place, barriers);
  }
 private:
  void writeBarriers(std::size_t place, CardinalDirectionBit barriers) {
    const auto bits = static_cast<std::uint8_t>(ToBits(barriers));
    if (m_barriers[place] == bits) return;
    m_barriers[place] = bits;
    // The neighbour in each direction reads this place as its neighbour
    // the opposite way (north, west, south, east: bit d of its free bits).
    const auto stride = static_cast<std::size_t>(m_stride);
    const std::array<std::size_t, 4> neighbours{place + stride, place + 1, place - stride, place - 1};
    for (std::size_t d = 0; d < 4; ++d) {
      std::uint8_t& free = m_freeIn[neighbours[d]];
      free = static_cast<std::uint8_t>((bits & kWayInBits[d]) == 0 ? free | 1u << d : free & ~(1u << d));
    }
  }

 public:
  bool OnBoard(int row, int col) const { return row >= 0 && row < m_rowNum && col >= 0 && col < m_colNum; }
  // Any point up to `kMargin` outside the board; farther reads `kNone`.
  MatchGridFlag At(int row, int col) const {
    if (!OnBoard(row, col)) return kNone;
    return m_flags[index(row, col)];
  }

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
  // A place's cell byte, its flags as its neighbours read them: its entry
  // (block type, or `kEntryEqualsNothing`), whether a swap may enter it
  // (`kCellOpen`) and whether its block may swap out (`kCellSwapsOut`).
  static constexpr std::uint8_t kCellEntry = 0x3F;
  static constexpr std::uint8_t kCellOpen = 0x40;
  static constexpr std::uint8_t kCellSwapsOut = 0x80;
  // The bytes the entries are read from (a search may read the cell bytes
  // themselves), as plain tables: a search reads them with no catch-up.
  // Valid until the next write.
  struct View {
    const std::uint8_t* cells;
    const std::uint8_t* freeIn;
    int stride;
    int rowNum;
    int colNum;

    bool OnBoard(int row, int col) const { return row >= 0 && row < rowNum && col >= 0 && col < colNum; }
    // The place of a point up to `kMargin` outside the board.
    std::size_t Index(int row, int col) const {
      return static_cast<std::size_t>((row + kMargin) * stride + col + kMargin);
    }
    // The entries of a place of the board or of the first ring of the
    // margin around it. A place off the board is never open, so nothing
    // moves into it; what else it reads is of no use (`Entries` answers
    // `kNoEntries` for it).
    std::uint32_t Entries(std::size_t place) const { return EntriesOf(&cells[place], freeIn[place], stride); }
    // What a place's own cell byte tells of it, read beside its
    // neighbours' bytes instead of from its flags: its entry (what
    // `EqualBlockKey` tells: its block type, or `kEntryEqualsNothing`) and
    // whether a swap may enter it (`CGrid::IsSwapableFlags`).
    std::uint32_t Entry(std::size_t place) const { return cells[place] & kCellEntry; }
    bool Open(std::size_t place) const { return (cells[place] & kCellOpen) != 0; }
  };
  View Read() const { return {m_cells.data(), m_freeIn.data(), m_stride, m_rowNum, m_colNum}; }
  // The entries of any point; `kNoEntries` off the board.
  std::uint32_t Entries(int row, int col) const {
    if (!OnBoard(row, col)) return kNoEntries;
    const std::size_t place = index(row, col);
    return EntriesOf(&m_cells[place], m_freeIn[place], m_stride);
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
  // Whether a swap could make a line of three or a square of four on the
  // board, by the cells' bytes alone. Every move a hint can name (a pair's,
  // a square's, a lone brick's) puts a block into a cell open for a swap
  // beside two or three blocks of its type in one of these shapes, so a
  // board with none of them has no move, proven from the words of bits
  // kept by the writes and a few shifts a block type instead of reading
  // groups, cells and blocks. Who may swap out and which barriers stand
  // are left aside: true only means the search must look. A board of more
  // than `kBitPlaces` places always answers true.
  static constexpr int kWordBits = 64;
  static constexpr int kMaxSetWords = 8;
  static constexpr int kBitPlaces = kWordBits * kMaxSetWords;
  bool MayHoldMove() const {
    // The types a cell holds are none, bricks, a special piece and a
    // single; any other type goes to the last set (`kOtherTypes`), and a
    // board holding one is answered with a look.
    if (m_setWords == 0) return m_rowNum * m_colNum > 0;
    if ((m_pending & kSetsPending) != 0) fillSets();
    std::uint64_t others = 0;
    for (int i = 0; i < m_setWords; ++i) others |= m_slabs[static_cast<std::size_t>(i)].sets[kOtherTypes];
    if (others != 0) return true;
    switch (m_setWords) {
      case 0: return m_rowNum * m_colNum > 0;
      case 1: return mayHoldMove<1>();
      case 2: return mayHoldMove<2>();
      case 4: return mayHoldMove<4>();
      default: return mayHoldMove<kMaxSetWords>();
    }
  }

  // Places worked out again since the mirror was reset: nine per marked
  // place at most (the board's places when the marks would cover it), none
  // for a read with nothing marked.
  std::int64_t RecomputedPlaces() const { return m_recomputed; }

 private:
  static_assert((kEntryType | kEntryEqualsNothing) == kCellEntry);
  static_assert(kCellOpen == kEntryMovesIn && kCellSwapsOut >> 1 == kEntryMovesIn);
  // A place's free bits: bit d (north, west, south, east) is set when the
  // neighbour that way has no barrier across its way into the place.
  static constexpr std::uint8_t kAllFree = 0xF;

  // The entries of the place `cell` from its own and its neighbours' cell
  // bytes: what `EntriesAt` answers, in a few steps and no branch.
  // Always inline: a pair search reads it twice a pair, and a call there
  // costs as much as the few steps it takes.
  [[gnu::always_inline]] static std::uint32_t EntriesOf(const std::uint8_t* cell, std::uint8_t freeIn,
                                                       std::ptrdiff_t stride) {
    const std::uint32_t around = std::uint32_t{cell[-stride]} | std::uint32_t{cell[-1]} << 8 |
                                 std::uint32_t{cell[stride]} << 16 | std::uint32_t{cell[1]} << 24;
    // Free bit d to bit 0 of byte d (the four shifted copies never overlap).
    const std::uint32_t free = ((freeIn * 0x00204081u) & 0x01010101u) * kEntryMovesIn;
    const std::uint32_t open = 0u - ((cell[0] & kCellOpen) >> 6);
    // Bit 7 of a neighbour's byte (it swaps out) lands on bit 6 (it moves in).
    return (around & kCellEntry * 0x01010101u) | ((around >> 1) & free & open);
  }
  // `IsSwapableFlags` and the entry in bit steps: a new board's cells
  // differ from one another in just these bits, so a branch on them would
  // be guessed wrong cell after cell.
  static std::uint8_t CellByte(MatchGridFlag flags) {
    const std::uint32_t type = BlockTypeField(flags);
    const std::uint32_t entry = HasAny(flags, MatchGridFlag::EQUAL_BLOCK_FILTER) ? kEntryEqualsNothing : type;
    const auto swapsOut = static_cast<std::uint32_t>(!HasAny(flags, MatchGridFlag::SWAPABLE_MASK));
    // A swap enters anything but a playground cell with no block: one
    // compare of the two fields instead of a test of each.
    constexpr MatchGridFlag kGround = MatchGridFlag::LAYER_PLAYGROUND | MatchGridFlag::BLOCK_TYPE_MASK;
    const auto notBareGround = static_cast<std::uint32_t>((flags & kGround) != MatchGridFlag::LAYER_PLAYGROUND);
    // `open` implies `swapsOut`: bits 6 and 7 are their sum with 2 * swapsOut.
    return static_cast<std::uint8_t>(entry | ((swapsOut & notBareGround) + 2 * swapsOut) << 6);
  }
  static_assert(kCellOpen == 1u << 6 && kCellSwapsOut == 1u << 7);
  // The barrier bit of a neighbour that keeps it from swapping into the
  // place, by the neighbour's direction (north, west, south, east).
  static constexpr std::array<std::uint8_t, 4> kWayInBits{
      static_cast<std::uint8_t>(ToBits(CardinalDirectionBit::SOUTH)),
      static_cast<std::uint8_t>(ToBits(CardinalDirectionBit::EAST)),
      static_cast<std::uint8_t>(ToBits(CardinalDirectionBit::NORTH)),
      static_cast<std::uint8_t>(ToBits(CardinalDirectionBit::WEST))};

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
    if ((m_pending & kMarksPending) == 0) return;
    m_pending = static_cast<std::uint8_t>(m_pending & ~kMarksPending);
    const int marks = markChanged();
    if (marks == 0) return;
    // The moves worked out below answer for the bytes as they are now.
    takeChanges(m_movesSeen);
    if (static_cast<std::size_t>(marks) * 9 >= static_cast<std::size_t>(m_rowNum) * static_cast<std::size_t>(m_colNum)) {
      std::fill(m_markBits.begin(), m_markBits.end(), std::uint64_t{0});
      sweep();
      return;
    }
    for (std::size_t word = 0; word < m_markBits.size(); ++word) {
      for (std::uint64_t bits = m_markBits[word]; bits != 0; bits &= bits - 1) {
        const auto bit = static_cast<int>(word * kWordBits + static_cast<std::size_t>(std::countr_zero(bits)));
        const int row = bit / m_colNum;
        const int col = bit % m_colNum;
        const int firstCol = col > 0 ? col - 1 : 0;
        const int lastCol = col + 1 < m_colNum ? col + 1 : col;
        for (int r = row > 0 ? row - 1 : 0; r <= row + 1 && r < m_rowNum; ++r) {
          const std::size_t first = index(r, firstCol);
          for (std::size_t place = first; place <= first + static_cast<std::size_t>(lastCol - firstCol); ++place) {
            workOut(place);
          }
        }
      }
      m_markBits[word] = 0;
    }
  }
  // The set bits of a word in a few steps (the target may have no
  // instruction for it, and the library's call costs more).
  static int BitCount(std::uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555u;
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((word * 0x0101010101010101u) >> 56);
  }

  // The sweep works on runs of `kLanes` neighbouring places at once, each
  // step the same for every place of the run (GCC and Clang vectors, made
  // into whatever the target's vector unit offers), so a built board costs
  // a few steps a row instead of a pass per place.
  static constexpr int kLanes = 16;
  using Bytes = std::uint8_t __attribute__((vector_size(kLanes)));
  static Bytes LoadBytes(const std::uint8_t* at) {
    Bytes bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
  }
  // A lane-wise test's answer (all bits set where it holds) as bytes.
  template <typename Test>
  static Bytes AsBytes(Test test) {
    return reinterpret_cast<Bytes>(test);
  }
  // Marks the places of the board whose byte differs from the one the
  // kept moves were last worked out from (a bit a place, `row * colNum +
  // col`), a run of `kLanes` places at a time; answers how many. A run
  // may reach past its row's end into the margin, which no write changes.
  int markChanged() const {
    int marks = 0;
    for (int row = 0; row < m_rowNum; ++row) {
      const std::size_t first = index(row, 0);
      for (int col = 0; col < m_colNum; col += kLanes) {
        const std::size_t place = first + static_cast<std::size_t>(col);
        std::uint64_t lanes = LaneBits(AsBytes(LoadBytes(&m_cells[place]) != LoadBytes(&m_movesSeen[place])));
        if (lanes == 0) continue;
        lanes &= (std::uint64_t{1} << std::min(m_colNum - col, kLanes)) - 1;
        marks += BitCount(lanes);
        const auto bit = static_cast<unsigned>(row * m_colNum + col);
        const std::size_t word = bit / kWordBits;
        const unsigned shift = bit % kWordBits;
        m_markBits[word] |= lanes << shift;
        if (shift != 0 && word + 1 < m_markBits.size()) m_markBits[word + 1] |= lanes >> (kWordBits - shift);
      }
    }
    return marks;
  }
  // Bit `i` set where the top bit of lane `i` is: one instruction where
  // the target has it, else a few steps.
  static std::uint64_t TopBits(Bytes bytes) {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(bytes)));
#else
    constexpr Bytes kLaneBit = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const Bytes bits = AsBytes(bytes >= 0x80) & kLaneBit;
    std::array<std::uint64_t, 2> halves;
    std::memcpy(halves.data(), &bits, sizeof bits);
    // The bytes of each half hold distinct bits, so their sum is their or.
    constexpr std::uint64_t kSum = 0x0101010101010101u;
    return (halves[0] * kSum) >> 56 | ((halves[1] * kSum) >> 56) << 8;
#endif
  }
  // Bit `i` set where lane `i` of a lane-wise test holds.
  static std::uint64_t LaneBits(Bytes test) { return TopBits(test); }

  // Every place of the board worked out again, a run of places at a time
  // along each row. A run may reach past its row's end: the places it
  // covers there are worked out by the same steps, and the margin places
  // among them get their fixed values back before the next row.
  void sweep() const {
    const auto stride = static_cast<std::ptrdiff_t>(m_stride);
    int lone = 0;
    for (int row = 0; row < m_rowNum; ++row) {
      const std::size_t first = index(row, 0);
      for (int col = 0; col < m_colNum; col += kLanes) {
        lone += sweepRun(first + static_cast<std::size_t>(col), stride, m_colNum - col);
      }
      // The right margin of this row and the left margin of the next
      // one; past the last row, all that its runs reached.
      const std::size_t margin = first + static_cast<std::size_t>(m_colNum);
      const std::size_t last =
          row + 1 < m_rowNum
              ? margin + 2 * kMargin
              : std::min(m_moves.size(), first + static_cast<std::size_t>((m_colNum + kLanes - 1) / kLanes * kLanes));
      for (std::size_t place = margin; place < last; ++place) m_moves[place] = 0;
    }
    m_loneCount = lone;
    m_recomputed += static_cast<std::int64_t>(m_rowNum) * m_colNum;
  }
  // The run of places from `first`, of which the first `count` lie on the
  // board; answers how many of those have a lone move.
  int sweepRun(std::size_t first, std::ptrdiff_t stride, int count) const {
    const std::uint8_t* cell = &m_cells[first];
    const Bytes centre = LoadBytes(cell);
    const std::array<std::ptrdiff_t, 4> offsets{-stride, -1, stride, 1};
    std::array<Bytes, 4> neighbours;
    for (std::size_t d = 0; d < 4; ++d) neighbours[d] = LoadBytes(cell + offsets[d]);

    const Bytes key = centre & kCellEntry;
    const Bytes keyed = AsBytes(key != 0) & AsBytes((key & kEntryEqualsNothing) == 0);
    const auto equal = [&](std::ptrdiff_t offset) { return AsBytes(((LoadBytes(cell + offset) ^ centre) & kCellEntry) == 0); };
    const auto opens = [&](std::size_t d) { return AsBytes((neighbours[d] & kCellOpen) != 0); };
    const Bytes northWest = equal(-stride - 1);
    const Bytes northEast = equal(-stride + 1);
    const Bytes southEast = equal(stride + 1);
    const Bytes southWest = equal(stride - 1);
    // The bits in `kLoneMoves` order: north, east, south, west.
    const Bytes moves = keyed & ((northEast & northWest & opens(0) & 1) | (northEast & southEast & opens(3) & 2) |
                                 (southEast & southWest & opens(2) & 4) | (northWest & southWest & opens(1) & 8));
    std::memcpy(&m_moves[first], &moves, sizeof moves);

    constexpr Bytes kLane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Bytes onBoard = AsBytes(kLane < static_cast<std::uint8_t>(std::min(count, kLanes)));
    const Bytes lone = AsBytes(moves != 0) & onBoard & 1;
    std::array<std::uint64_t, 2> halves;
    std::memcpy(halves.data(), &lone, sizeof lone);
    return static_cast<int>(((halves[0] + halves[1]) * 0x0101010101010101u) >> 56);
  }

  // The bit proof's sets: `m_setWords` words each, bit `row * colNum +
  // col` of the board in word `bit / kWordBits` (kept in that word's
  // slab, see `Slab`); set 0 holds the places open for a swap, set `type`
  // the places of that block type (1 to `kOtherTypes`, the last for every
  // type past a single). A place of no block or equal to nothing is in no
  // type's set.
  static constexpr unsigned kOtherTypes = 10;  // past a single or a dummy (9)
  static constexpr int kBitSets = kOtherTypes + 1;
  // The sets made again from the cells' bytes when a byte changed since
  // they were last made. A run of `kLanes` places of a row at a time gives
  // six planes of bits (each of the entry's five type bits, and open),
  // which are set into their words; each type's set is then a few steps of
  // the planes a word, where a place at a time cost a look-up, a load and
  // a store a place. A byte equal to nothing holds no type bit (`CellByte`),
  // so every type's set leaves it out with no plane of its own, and the
  // lanes past a row's end are emptied in the run itself, so no plane
  // holds a place off the board.
  void fillSets() const {
    m_pending = static_cast<std::uint8_t>(m_pending & ~kSetsPending);
    if (!takeChanges(m_setsSeen)) return;
    switch (m_setWords) {
      case 1: return fillSets<1>();
      case 2: return fillSets<2>();
      case 4: return fillSets<4>();
      default: return fillSets<kMaxSetWords>();
    }
  }
  // One form a size, so the planes of a board of one or two words are
  // emptied in a few stores instead of a library call. Out of line: the
  // search that asks the proof then reads the code of its board's size
  // alone, in one run of lines, instead of every size's inlined among its
  // own.
  template <int W>
  [[gnu::noinline]] void fillSets() const {
    constexpr int kTypeBits = 5;
    // The open bit is read as the plane after the type bits.
    constexpr int kOpenPlane = kTypeBits;
    constexpr int kOpenBit = 6;
    using Planes = std::array<std::uint64_t, kOpenPlane + 1>;
    std::array<Planes, W> planes{};
    constexpr Bytes kLane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // The lanes of a row's last run that lie on the board.
    const int lastRun = m_colNum - (m_colNum - 1) / kLanes * kLanes;
    const Bytes lastLanes = AsBytes(kLane < static_cast<std::uint8_t>(lastRun));
    const std::uint8_t* bytes = m_cells.data();
    for (int row = 0; row < m_rowNum; ++row) {
      const std::size_t first = index(row, 0);
      for (int col = 0; col < m_colNum; col += kLanes) {
        Bytes cells = LoadBytes(bytes + first + static_cast<std::size_t>(col));
        if (col + kLanes >= m_colNum) cells &= lastLanes;
        const auto bit = static_cast<unsigned>(row * m_colNum + col);
        // A board of one word keeps its planes in registers.
        const std::size_t word = W == 1 ? 0 : bit / kWordBits;
        const unsigned shift = bit % kWordBits;
        const bool spills = W > 1 && shift + kLanes > kWordBits && word + 1 < static_cast<std::size_t>(W);
#pragma GCC unroll 8
        for (int plane = 0; plane <= kOpenPlane; ++plane) {
          // The plane's bit moved to the top of each lane.
          const std::uint64_t mask = TopBits(cells << (7 - (plane == kOpenPlane ? kOpenBit : plane)));
          planes[word][static_cast<std::size_t>(plane)] |= mask << shift;
          if (spills) planes[word + 1][static_cast<std::size_t>(plane)] |= mask >> (kWordBits - shift);
        }
      }
    }
    static_assert(kCellOpen == 1u << kOpenBit && kEntryType == (1u << kTypeBits) - 1);
    for (int word = 0; word < W; ++word) {
      const Planes& p = planes[static_cast<std::size_t>(word)];
      Slab& slab = m_slabs[static_cast<std::size_t>(word)];
      slab.sets[0] = p[kOpenPlane];
      for (unsigned type = 1; type < kOtherTypes; ++type) {
        // Every type here has a bit set, so its set holds board places alone.
        std::uint64_t set = ~std::uint64_t{0};
        for (unsigned b = 0; b < kTypeBits; ++b) set &= (type >> b & 1u) != 0 ? p[b] : ~p[b];
        slab.sets[type] = set;
      }
      // Every type from `kOtherTypes` (0b01010) on.
      slab.sets[kOtherTypes] = p[4] | (p[3] & (p[2] | p[1]));
    }
    static_assert(kOtherTypes == 0b01010 && kEntryType == 0b11111);
  }
  // Whether the cell bytes differ from `seen`, which then takes them: a
  // few steps of `kLanes` bytes inline, where the library's compare and
  // copy are calls whose code a first search after a new board reads cold.
  // Only the bytes from the board's first place to its last are compared
  // (no write reaches the margin around them), through pointers held in
  // locals: a store of bytes may alias the tables' own fields, which would
  // be read again every step.
  bool takeChanges(std::vector<std::uint8_t>& seen) const {
    const std::uint8_t* now = m_cells.data();
    std::uint8_t* kept = seen.data();
    const std::size_t begin = index(0, 0);
    // At least one run (`Reset`'s room holds it past the first place).
    const std::size_t end = std::max(index(m_rowNum - 1, m_colNum - 1) + 1, begin + kLanes);
    Bytes differ{};
    for (std::size_t at = begin;; at += kLanes) {
      // The last run ends at the end, reading again what the one before read.
      const std::size_t from = std::min(at, end - kLanes);
      const Bytes bytes = LoadBytes(now + from);
      differ |= AsBytes(bytes != LoadBytes(kept + from));
      std::memcpy(kept + from, &bytes, sizeof bytes);
      if (from + kLanes == end) break;
    }
    return LaneBits(differ) != 0;
  }
  // A set of places as `W` words, the lowest place in bit 0 of word 0.
  template <int W>
  using Bits = std::array<std::uint64_t, W>;
  // Whether a set holds three places or more (a line's worth).
  template <int W>
  static bool AtLeastThree(const Bits<W>& bits) {
    int found = 0;
    for (int i = 0; i < W; ++i) {
      std::uint64_t word = bits[i];
      for (int k = 0; k < 3; ++k) {
        found += static_cast<int>(word != 0);
        word &= word - 1;
      }
    }
    return found >= 3;
  }

  template <int W>
  static Bits<W> And(const Bits<W>& a, const Bits<W>& b) {
    Bits<W> out;
    for (int i = 0; i < W; ++i) out[i] = a[i] & b[i];
    return out;
  }
  // Each place reads the place `places` before it (`Later`) or after it
  // (`Earlier`), the bits carried across words; what would come from
  // beyond the set reads empty.
  // Two words as one value: a shift of it carries across the words in a
  // few steps and no branch, where the word-by-word form tests each word.
  __extension__ typedef unsigned __int128 Wide;
  static Wide WideOf(const Bits<2>& in) { return static_cast<Wide>(in[1]) << kWordBits | in[0]; }
  static Bits<2> WordsOf(Wide wide) {
    return {static_cast<std::uint64_t>(wide), static_cast<std::uint64_t>(wide >> kWordBits)};
  }
  template <int W>
  static Bits<W> Later(const Bits<W>& in, int places) {
    // One word: a shift and a test, where the general form's steps for
    // whole words and carries are code a first proof reads cold.
    if constexpr (W == 1) return {places < kWordBits ? in[0] << (places & (kWordBits - 1)) : 0};
    if constexpr (W == 2) {
      const Wide out = WideOf(in) << (places & (2 * kWordBits - 1));
      return WordsOf(places < 2 * kWordBits ? out : 0);
    }
    const int words = places / kWordBits;
    const int shift = places % kWordBits;
    Bits<W> out;
    for (int i = 0; i < W; ++i) {
      const int from = i - words;
      std::uint64_t word = from >= 0 ? in[from] << shift : 0;
      if (shift != 0 && from >= 1) word |= in[from - 1] >> (kWordBits - shift);
      out[i] = word;
    }
    return out;
  }
  template <int W>
  static Bits<W> Earlier(const Bits<W>& in, int places) {
    if constexpr (W == 1) return {places < kWordBits ? in[0] >> (places & (kWordBits - 1)) : 0};
    if constexpr (W == 2) {
      const Wide out = WideOf(in) >> (places & (2 * kWordBits - 1));
      return WordsOf(places < 2 * kWordBits ? out : 0);
    }
    const int words = places / kWordBits;
    const int shift = places % kWordBits;
    Bits<W> out;
    for (int i = 0; i < W; ++i) {
      const int from = i + words;
      std::uint64_t word = from < W ? in[from] >> shift : 0;
      if (shift != 0 && from + 1 < W) word |= in[from + 1] << (kWordBits - shift);
      out[i] = word;
    }
    return out;
  }
  template <int W>
  Bits<W> set(unsigned index) const {
    Bits<W> out;
    for (int i = 0; i < W; ++i) out[i] = m_slabs[static_cast<std::size_t>(i)].sets[index];
    return out;
  }

  // By word of a set, the places whose neighbour one or two places along
  // the row is on their row: a shift along the set may not carry a
  // neighbour from the row before or after.
  struct RowMasks {
    std::uint64_t notFirst;   // places whose west neighbour is on their row
    std::uint64_t notLast;    // ... east neighbour
    std::uint64_t notFirst2;  // ... two to the west
    std::uint64_t notLast2;   // ... two to the east
  };
  // What the proof reads of one word of its sets: the word's row masks
  // and the word of every set, side by side, so a proof on a board of one
  // or two words reads two to four lines of them.
  struct Slab {
    RowMasks masks;
    std::array<std::uint64_t, kBitSets> sets;
  };
  using Slabs = std::array<Slab, kMaxSetWords>;
  // Empty sets and the board's row masks.
  Slabs slabs() const {
    Slabs slabs{};
    if (m_setWords == 0) return slabs;
    for (int row = 0; row < m_rowNum; ++row) {
      for (int col = 0; col < m_colNum; ++col) {
        const auto bit = static_cast<unsigned>(row * m_colNum + col);
        RowMasks& word = slabs[bit / kWordBits].masks;
        const std::uint64_t mask = std::uint64_t{1} << (bit % kWordBits);
        word.notFirst |= col >= 1 ? mask : 0;
        word.notLast |= col + 1 < m_colNum ? mask : 0;
        word.notFirst2 |= col >= 2 ? mask : 0;
        word.notLast2 |= col + 2 < m_colNum ? mask : 0;
      }
    }
    return slabs;
  }

  // The places a block of one type (`blocks`) could move into from a
  // neighbour and stand in a line of three of that type (or a square of
  // four, which comes with such a line): each set below holds at a place
  // whether its neighbour that way is one of the blocks.
  template <int W>
  Bits<W> moveTargets(const Bits<W>& blocks) const {
    const Bits<W> west = Later<W>(blocks, 1);
    const Bits<W> east = Earlier<W>(blocks, 1);
    const Bits<W> west2 = Later<W>(blocks, 2);
    const Bits<W> east2 = Earlier<W>(blocks, 2);
    const Bits<W> n = Later<W>(blocks, m_colNum);
    const Bits<W> s = Earlier<W>(blocks, m_colNum);
    const Bits<W> n2 = Later<W>(blocks, 2 * m_colNum);
    const Bits<W> s2 = Earlier<W>(blocks, 2 * m_colNum);
    // Lines through the place along its row and its column, the place
    // itself the block moved in. A block from a row neighbour cannot be
    // one of its row's line. A square needs no shape of its own: its three
    // corners beside the place and the block from beyond it always hold a
    // line the corner across from that block could make.
    Bits<W> out;
    for (int i = 0; i < W; ++i) {
      const RowMasks& m = m_slabs[static_cast<std::size_t>(i)].masks;
      const std::uint64_t w = west[i] & m.notFirst;
      const std::uint64_t e = east[i] & m.notLast;
      const std::uint64_t w2 = west2[i] & m.notFirst2;
      const std::uint64_t e2 = east2[i] & m.notLast2;
      const std::uint64_t across = (w & w2) | (e & e2) | (w & e);
      const std::uint64_t down = (n[i] & n2[i]) | (s[i] & s2[i]) | (n[i] & s[i]);
      out[i] = ((n[i] | s[i]) & across) | (w & e & e2) | (e & w & w2) | ((w | e) & down) | (n[i] & s[i] & s2[i]) |
               (s[i] & n[i] & n2[i]);
    }
    return out;
  }
  // One small loop a size, kept out of line and not unrolled: a board
  // without moves runs it for every type, and its first run on a board
  // fetches its code, so its code stays a few lines.
  template <int W>
  [[gnu::noinline]] bool mayHoldMove() const {
    const Bits<W> open = set<W>(0);
#pragma GCC unroll 1
    for (unsigned type = 1; type < kOtherTypes; ++type) {
      // A line needs three blocks of the type.
      const Bits<W> blocks = set<W>(type);
      if (!AtLeastThree<W>(blocks)) continue;
      const Bits<W> targets = And<W>(moveTargets<W>(blocks), open);
      std::uint64_t any = 0;
      for (int i = 0; i < W; ++i) any |= targets[i];
      if (any != 0) return true;
    }
    return false;
  }

  // What `LoneMovesAt` answers for the place, read from the places' cell
  // bytes: a catch-up that works out every place of a board reads one byte
  // per neighbour instead of decoding its flags again for each of the nine
  // places around it.
  void workOut(std::size_t place) const {
    const std::uint8_t* cell = &m_cells[place];
    const auto stride = static_cast<std::ptrdiff_t>(m_stride);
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
  // What the proof reads first, together: whether the mirror is empty, the
  // board's size and the first slabs.
  std::vector<std::uint8_t> m_cells;  // by place: `CellByte` of its flags
  int m_rowNum = 0;
  int m_colNum = 0;
  int m_setWords = 0;  // words a bit set: 1, 2, 4, `kMaxSetWords`, or 0 past `kBitPlaces`
  mutable Slabs m_slabs{};
  std::vector<MatchGridFlag> m_flags;  // by place, as `m_cells`
  std::vector<std::uint8_t> m_barriers;        // by place: `CardinalDirectionBit`
  std::vector<std::uint8_t> m_freeIn;          // by place: see `kAllFree`
  mutable std::vector<std::uint8_t> m_moves;   // by place
  // The cell bytes as the kept moves and the proof's sets were last made
  // from them.
  mutable std::vector<std::uint8_t> m_movesSeen;
  mutable std::vector<std::uint8_t> m_setsSeen;
  // By bit of a place (`row * colNum + col`): its byte changed since the
  // moves were last worked out; filled and emptied by each catch-up.
  mutable std::vector<std::uint64_t> m_markBits;
  // What the writes left to the next reads: the changes to look for, for
  // the moves and for the sets.
  static constexpr std::uint8_t kMarksPending = 1;
  static constexpr std::uint8_t kSetsPending = 2;
  mutable std::uint8_t m_pending = 0;
  mutable int m_loneCount = 0;
  mutable std::int64_t m_recomputed = 0;
  int m_stride = 0;
};
