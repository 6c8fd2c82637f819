#pragma once
// Match shapes and the row and column groups: a run of two to five equal
// blocks resting side by side in one row or one column. Groups are made,
// grown and merged by the blocks' grouping step, get their shape from their
// length and squares, and count the members still to pass their matching
// step in the current frame (while any is pending the shape is not final).
// The unit database owns the groups (live lists and pools); blocks hold
// references only.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/foundation/index_container.h"
#include "match_engine/board/flag_ops.h"
#include "match_engine/flow/stage/match_history.h"

class MatchBlock;

enum class MatchingType : std::uint32_t {
  NONE = 0,
  ONE = 1,
  TWO = 2,
  THREE = 4,
  CUBE = 8,
  FOUR = 16,
  CROSS = 32,
  FIVE = 64,
  ROW_GROUP = 128,
  TWO_CUBE = 10,
  THREE_CUBE = 12,
  FOUR_CUBE = 24,
  FIVE_CUBE = 72,
  THREE_CROSS = 36,
  FOUR_CROSS = 48,
  FIVE_CROSS = 96,
  INVALID_DECISION_MASK = 3,
  FINAL_DECISION_MASK = 96,
  AVAILABLE_CROSS = 84,
};
template <>
struct MatchFlagEnum<MatchingType> : std::true_type {};

// The priority of a shape: above 15 the shape without CUBE, else CUBE when
// a square is present, else the shape. Below THREE (4) is no match.
constexpr int MatchingPriority(MatchingType type, bool hasSquare) {
  const std::uint32_t t = ToBits(type);
  if (t > 15) return static_cast<int>(t & ~ToBits(MatchingType::CUBE));
  return hasSquare ? static_cast<int>(ToBits(MatchingType::CUBE)) : static_cast<int>(t);
}

// Debug text of a shape ("CROSS_THREE_H", "CUBE_TWO_V", "_V").
std::string DecisionToString(MatchingType type);

// Where a square lies, seen from the block that detected it.
enum class CubeType : std::int32_t {
  LEFT_BOTTOM = 0,
  RIGHT_BOTTOM = 1,
  RIGHT_TOP = 2,
  LEFT_TOP = 3,
  COUNT = 4,
  NONE = 4
};

// The 3x3 patterns of equal blocks around a detector (bit 8 the upper left
// cell, bit 0 the lower right one).
enum class CubeMask : std::uint32_t {
  NONE = 0,
  LEFT_BOTTOM = 54,
  RIGHT_BOTTOM = 27,
  RIGHT_TOP = 216,
  LEFT_TOP = 432,
  BOTTOM_MASK = 63,
  TOP_MASK = 504,
  BIT = 1,
};
template <>
struct MatchFlagEnum<CubeMask> : std::true_type {};

// A partner's ties to the squares of other detectors: where the partner
// lies from the detector; CW and CCW tell apart the two squares that can
// share a side partner, two directions mark a diagonal partner.
enum class CubeBits : std::uint32_t {
  NONE = 0,
  DOWN_RIGHT = 1,
  DOWN_CW = 2,
  DOWN_CCW = 4,
  DOWN_LEFT = 8,
  RIGHT_CW = 16,
  RIGHT_CCW = 32,
  LEFT_CW = 64,
  LEFT_CCW = 128,
  UP_RIGHT = 256,
  UP_CW = 512,
  UP_CCW = 1024,
  UP_LEFT = 2048,
};
template <>
struct MatchFlagEnum<CubeBits> : std::true_type {};

class CMatchGroup : public IMatchHistory {
 public:
  static constexpr int m_maxCount = 5;
  static constexpr int kClearedIndex = 99999;

  virtual ~CMatchGroup() = default;

  int HistoryID() const override { return m_historyID; }
  std::string ToDebugString() const override { return {}; }

  bool IsDirty() const { return m_dirty; }
  bool IsCrossMatching() const { return HasAny(m_matchingType, MatchingType::CROSS); }
  bool IsEmpty() const { return m_count < 1; }
  bool IsPending() const { return m_pendingCount > 0; }
  bool IsJoinable() const { return m_count < m_maxCount && !m_done; }
  bool IsDismissed() const { return m_dismiss; }
  bool IsDone() const { return m_done; }
  int Priority() const { return MatchingPriority(m_matchingType, m_cubeCount > 0); }
  MatchingType Type() const { return m_matchingType; }
  int StartIndex() const { return m_startIndex; }
  int Count() const { return m_count; }
  int PendingCount() const { return m_pendingCount; }
  int CubeCount() const { return m_cubeCount; }
  int RemainingCount() const { return m_maxCount - m_count; }

  void MatchingCube();
  void UnmatchingCube();
  void PassedMatching();
  void Matching();
  void Rematching();
  void Dismiss() {
    m_dismiss = true;
    wakeMembers();
  }
  void SetDone() {
    m_done = true;
    wakeMembers();
  }
  void AssignHistoryID();
  // A member leaves a dismissed group; answers the members left.
  int Leave();

  // Low-level membership, for the merges and departures.
  void join(int index);
  void clear();

  MatchingType m_matchingType = MatchingType::NONE;
  int m_pendingCount = 0;
  bool m_dismiss = false;
  bool m_done = false;
  bool m_dirty = true;
  int m_cubeCount = 0;
  // The count and the start last, next to the line of a row or column
  // group (see `CMatchRowGroup`).
  int m_count = 0;
  int m_startIndex = kClearedIndex;

 protected:
  void recompute();
  // Every change a member's passes could see wakes the resting members.
  virtual void wakeMembers() {}

  static constexpr int __shiftTable[6] = {0, 0, 1, 2, 4, 6};

 private:
  int m_historyID = 0;
};

// The group part comes last among the bases: its count and start and the
// line after them (in its tail padding) are the 16 bytes from the 48th, so
// on an object that starts on 16 bytes (as the heap's do) the three the
// hint search reads of every group share one cache line instead of two.
class CMatchRowGroup final : public IIndexedValue<CMatchRowGroup>,
                             public std::enable_shared_from_this<CMatchRowGroup>,
                             public CMatchGroup {
 public:
  using Ptr = std::shared_ptr<CMatchRowGroup>;

  int Index() const override { return _m_indexedIndex; }
  void Indexed(int index) override { _m_indexedIndex = index; }
  std::string ToString() const;
  std::string ToDebugString() const override;
  int Row() const { return m_row; }

  void Clear();
  void JoinTo(MatchBlock* block);
  void JoinToCheckPending(MatchBlock* block);
  // A member leaves: the run shrinks, splits or dissolves so that no run
  // shorter than two survives. Leaving a dismissed group only counts down.
  void Depart(MatchBlock* block);
  // Every member loses the group and it goes back to the database.
  void Break();

  static Ptr MakeGroupWithLeft(MatchBlock* lhs, MatchBlock* my);
  static Ptr MakeGroupWithRight(MatchBlock* my, MatchBlock* rhs);
  static Ptr MakeGroup(MatchBlock* lhs, MatchBlock* my, MatchBlock* rhs);
  static void Merge(const Ptr& lhs, const Ptr& rhs);
  static void ReverseMerge(const Ptr& lhs, const Ptr& rhs);

  int m_row = kClearedIndex;

 protected:
  void wakeMembers() override;

 private:
  int _m_indexedIndex = -1;
};

// The bases in the order of `CMatchRowGroup`'s, for the same reads.
class CMatchColGroup final : public IIndexedValue<CMatchColGroup>,
                             public std::enable_shared_from_this<CMatchColGroup>,
                             public CMatchGroup {
 public:
  using Ptr = std::shared_ptr<CMatchColGroup>;

  int Index() const override { return _m_indexedIndex; }
  void Indexed(int index) override { _m_indexedIndex = index; }
  std::string ToString() const;
  std::string ToDebugString() const override;
  int Col() const { return m_col; }

  void Clear();
  void JoinTo(MatchBlock* block);
  void JoinToCheckPending(MatchBlock* block);
  // A member leaves: the run shrinks, splits or dissolves so that no run
  // shorter than two survives. Leaving a dismissed group only counts down.
  void Depart(MatchBlock* block);
  // Every member loses the group and it goes back to the database.
  void Break();

  static Ptr MakeGroupWithUp(MatchBlock* ups, MatchBlock* my);
  static Ptr MakeGroupWithDown(MatchBlock* my, MatchBlock* dns);
  static Ptr MakeGroup(MatchBlock* ups, MatchBlock* my, MatchBlock* dns);
  static void Merge(const Ptr& lhs, const Ptr& rhs);
  static void ReverseMerge(const Ptr& lhs, const Ptr& rhs);

  int m_col = kClearedIndex;

 protected:
  void wakeMembers() override;

 private:
  int _m_indexedIndex = -1;
};
