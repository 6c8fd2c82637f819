#pragma once
// Stand-ins for parts of the turn flow that have not landed: the path
// finder's hooks, the match-detection types with the row and column groups,
// and the unit kinds that the unit database keeps tables for. Each is the
// least its callers use, written to its documented contract so the real
// class replaces it without touching the callers.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/index_container.h"
#include "match_engine/board/flag_ops.h"
#include "match_engine/board/grid_unit.h"
#include "platform/object/object.h"

// The idle path effects; the logic core only tells it when to rebuild, stop
// and restart.
class MatchPathFinder : public platform::Component {
 public:
  void Rebuild() { ++m_rebuilds; }
  void Stop() { m_running = false; }
  void Restart() { m_running = true; }

  int Rebuilds() const { return m_rebuilds; }
  bool IsRunning() const { return m_running; }

 private:
  int m_rebuilds = 0;
  bool m_running = false;
};

// ---- match detection ----------------------------------------------------------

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
// a square is present, else the shape.
constexpr int MatchingPriority(MatchingType type, bool hasSquare) {
  const std::uint32_t t = ToBits(type);
  if (t > 15) return static_cast<int>(t & ~ToBits(MatchingType::CUBE));
  return hasSquare ? static_cast<int>(ToBits(MatchingType::CUBE)) : static_cast<int>(t);
}

enum class CubeType : std::int32_t {
  LEFT_BOTTOM = 0,
  RIGHT_BOTTOM = 1,
  RIGHT_TOP = 2,
  LEFT_TOP = 3,
  COUNT = 4,
  NONE = 4
};

enum class CubeBits : std::uint32_t { NONE = 0, LEFT_BOTTOM = 1, RIGHT_BOTTOM = 2, RIGHT_TOP = 4, LEFT_TOP = 8 };
template <>
struct MatchFlagEnum<CubeBits> : std::true_type {};

// A run of equal blocks along a row or a column. Nothing forms groups yet;
// the blocks only ask them what they are and leave them.
class CMatchGroup {
 public:
  virtual ~CMatchGroup() = default;

  void Clear() {
    m_startIndex = 0;
    m_count = 0;
    m_pendingCount = 0;
    m_cubeCount = 0;
    m_type = MatchingType::NONE;
    m_done = false;
    m_dismissed = false;
  }
  void AssignHistoryID() { m_historyID = ++m__historyCounter; }
  void Dismiss() { m_dismissed = true; }

  bool IsPending() const { return m_pendingCount > 0; }
  bool IsDismissed() const { return m_dismissed; }
  bool IsDone() const { return m_done; }
  int Priority() const { return MatchingPriority(m_type, m_cubeCount > 0); }
  MatchingType Type() const { return m_type; }
  int StartIndex() const { return m_startIndex; }
  int Count() const { return m_count; }
  int HistoryID() const { return m_historyID; }

  // A member leaves: the count drops; answers the members left.
  int Leave() {
    if (m_count > 0) --m_count;
    return m_count;
  }

  int m_startIndex = 0;
  int m_count = 0;
  int m_pendingCount = 0;
  int m_cubeCount = 0;
  MatchingType m_type = MatchingType::NONE;
  bool m_done = false;
  bool m_dismissed = false;

 private:
  int m_historyID = 0;
  static inline int m__historyCounter = 0;
};

class CMatchRowGroup final : public CMatchGroup, public IIndexedValue<CMatchRowGroup> {
 public:
  int Index() const override { return m_index; }
  void Indexed(int index) override { m_index = index; }

 private:
  int m_index = -1;
};

class CMatchColGroup final : public CMatchGroup, public IIndexedValue<CMatchColGroup> {
 public:
  int Index() const override { return m_index; }
  void Indexed(int index) override { m_index = index; }

 private:
  int m_index = -1;
};
