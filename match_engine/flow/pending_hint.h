#pragma once
// Stand-in for the unit database's hint search and shuffle, as far as the
// mode base calls them: the hint record and its orders, a search that finds
// nothing and a shuffle that cannot rearrange anything. Tests of the mode
// may answer for them; the real search replaces this file.
#include <cstdint>
#include <functional>
#include <memory>

#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_point.h"

class MatchDB;

enum class HintOrder : std::int32_t {
  THREE = 0,
  FOUR = 1,
  CROSS = 2,
  FIVE = 3,
  COUNT = 4,
  NONE = 4,
  CUBE = 5,
  SKILL = 6
};

// Moving the block at `m_point` one cell in `m_direction` makes the match.
class CHintInfo {
 public:
  CHintInfo(int row, int col, CardinalDirection direction, HintOrder order)
      : m_point(row, col), m_direction(direction), m_order(order) {}
  CHintInfo(const CPoint& point, CardinalDirection direction, HintOrder order)
      : m_point(point), m_direction(direction), m_order(order) {}

  CPoint m_point;
  CardinalDirection m_direction = CardinalDirection::NORTH;
  HintOrder m_order = HintOrder::COUNT;
};
using CHintInfoPtr = std::shared_ptr<CHintInfo>;

class CMatchHintCalls {
 public:
  using HintAnswer = std::function<CHintInfoPtr()>;
  using ShuffleAnswer = std::function<bool()>;

  static CHintInfoPtr GetHint(MatchDB& /*db*/) { return s_hint ? s_hint() : nullptr; }
  static bool Shuffle(MatchDB& /*db*/) { return s_shuffle ? s_shuffle() : false; }

  // Answers in place of the search (tests of the mode); none restores the
  // stand-in's own.
  static void __Answer(HintAnswer hint, ShuffleAnswer shuffle) {
    s_hint = std::move(hint);
    s_shuffle = std::move(shuffle);
  }

 private:
  static inline HintAnswer s_hint;
  static inline ShuffleAnswer s_shuffle;
};
