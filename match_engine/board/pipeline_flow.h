#pragma once
// A pipeline member's flow (entry and exit direction) and its wall bits,
// and the rule that derives the wall bits from a cell's barred sides.
#include <array>
#include <cstdint>

#include "match_engine/board/flag_ops.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_grid_types.h"

enum class FlowFlag : std::uint32_t {
  NONE = 0,
  CW = 1,
  CCW = 2,
  BOTH = 3,
  SKIP_CW = 4,
  MASK_CW = 5,
  SKIP_CCW = 8,
  MASK_CCW = 10,
};
template <>
struct MatchFlagEnum<FlowFlag> : std::true_type {};

// 7 x IN + j, where OUT = IN + d (mod 8) and d runs through 0, 1, 2, 3, 5,
// 6, 7 for j = 0..6: every (IN, OUT) pair except a reversal.
enum class PipelineFlow : std::int32_t {
  UP_2_UP, UP_2_UP_LEFT, UP_2_LEFT, UP_2_LEFT_DOWN, UP_2_RIGHT_DOWN, UP_2_RIGHT, UP_2_UP_RIGHT,
  UP_LEFT_2_UP_LEFT, UP_LEFT_2_LEFT, UP_LEFT_2_LEFT_DOWN, UP_LEFT_2_DOWN, UP_LEFT_2_RIGHT, UP_LEFT_2_UP_RIGHT,
  UP_LEFT_2_UP,
  LEFT_2_LEFT, LEFT_2_LEFT_DOWN, LEFT_2_DOWN, LEFT_2_RIGHT_DOWN, LEFT_2_UP_RIGHT, LEFT_2_UP, LEFT_2_UP_LEFT,
  LEFT_DOWN_2_LEFT_DOWN, LEFT_DOWN_2_DOWN, LEFT_DOWN_2_RIGHT_DOWN, LEFT_DOWN_2_RIGHT, LEFT_DOWN_2_UP,
  LEFT_DOWN_2_UP_LEFT, LEFT_DOWN_2_LEFT,
  DOWN_2_DOWN, DOWN_2_RIGHT_DOWN, DOWN_2_RIGHT, DOWN_2_UP_RIGHT, DOWN_2_UP_LEFT, DOWN_2_LEFT, DOWN_2_LEFT_DOWN,
  RIGHT_DOWN_2_RIGHT_DOWN, RIGHT_DOWN_2_RIGHT, RIGHT_DOWN_2_UP_RIGHT, RIGHT_DOWN_2_UP, RIGHT_DOWN_2_LEFT,
  RIGHT_DOWN_2_LEFT_DOWN, RIGHT_DOWN_2_DOWN,
  RIGHT_2_RIGHT, RIGHT_2_UP_RIGHT, RIGHT_2_UP, RIGHT_2_UP_LEFT, RIGHT_2_LEFT_DOWN, RIGHT_2_DOWN, RIGHT_2_RIGHT_DOWN,
  UP_RIGHT_2_UP_RIGHT, UP_RIGHT_2_UP, UP_RIGHT_2_UP_LEFT, UP_RIGHT_2_LEFT, UP_RIGHT_2_DOWN, UP_RIGHT_2_RIGHT_DOWN,
  UP_RIGHT_2_RIGHT,
};
constexpr int kPipelineFlowCount = 56;
constexpr bool IsValidPipelineFlow(std::int32_t value) { return value >= 0 && value < kPipelineFlowCount; }

constexpr MatchMilepost FlowIn(PipelineFlow flow) {
  return static_cast<MatchMilepost>(static_cast<std::int32_t>(flow) / 7);
}
constexpr MatchMilepost FlowOut(PipelineFlow flow) {
  const std::int32_t value = static_cast<std::int32_t>(flow);
  const std::int32_t j = value % 7;
  const std::int32_t d = j < 4 ? j : j + 1;
  return static_cast<MatchMilepost>((value / 7 + d) % 8);
}

class CMatchPipelineHelper {
 public:
  using FlowDelegate = FlowFlag (*)(CardinalDirectionBit flags);

  // The wall bits of a member with this flow whose cell has these barred
  // sides: CW when every side on the clockwise arc from exit to entry is
  // barred (and there is one), CCW likewise counter-clockwise.
  static FlowFlag DetectFlow(PipelineFlow flow, CardinalDirectionBit flags);

  static const std::array<FlowDelegate, kPipelineFlowCount>& m__pipelineFlowFunctors();
};
