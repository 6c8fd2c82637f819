/*
 * Defines the packed 32-bit state word of a cell and the small enumerations used with it. The word
 * holds single-bit marks in bits 0 to 13, layer bits in 14 to 16, a block type number in 17 to 21
 * and block state bits in 22 to 26; named masks combine these, and static assertions check most of
 * the masks at compile time. Milepost numbers double as table indices and bit positions, so the
 * numbers, the bit enumerations and the conversion functions must change together.
 */
#pragma once
// The cell's enumerations: its bit set, gravity directions, entry bits,
// slide rules, unit layers and message kinds.
#include <array>
#include <cstdint>

#include "match_engine/board/flag_ops.h"
#include "platform/text/enum_traits.h"

enum class MatchGridFlag : std::uint32_t {
  NONE = 0,
  CLOSED = 1,
  TURNOFF = 2,
  SKIP = 4,
  B_HOLE = 8,
  W_HOLE = 16,
  PAINT_TILE = 32,
  NO_TILE = 64,
  STUN_REF = 128,
  WALL_REF = 256,
  LOCK_ON_REF = 512,
  SOLO_REF = 1024,
  FREEZE_REF = 2048,
  NOT_SWAP_REF = 4096,
  NO_ENTRY_REF = 8192,
  LAYER_SKY = 16384,
  LAYER_PLAYGROUND = 32768,
  LAYER_UNDERGROUND = 65536,
  // From here to SINGLE the values are a number shifted left by 17, not separate bits: BRICK_3
  // equals BRICK_1 | BRICK_2, so a type has to be compared as a whole field, not tested by one
  // bit.
  BRICK_1 = 131072,
  BRICK_2 = 262144,
  BRICK_3 = 393216,
  BRICK_4 = 524288,
  BRICK_5 = 655360,
  BRICK_6 = 786432,
  BRICK_7 = 917504,
  SKILL = 1048576,
  SINGLE = 1179648,
  BLOCK_MOVING = 4194304,
  BLOCK_DONE = 8388608,
  BLOCK_POSSESSED = 16777216,
  BLOCK_LOCK_MATCH = 33554432,
  BLOCK_EXTENSION = 67108864,

  // The masks are written as plain numbers; changing a bit above means recomputing each mask that
  // contains it.
  REF_MASK = 16256,
  LAYER_MASK = 114688,
  BLOCK_TYPE_MASK = 4063232,
  BLOCK_MASK = 134086656,
  BLOCK_FILTER = 62914560,
  MARK_FILTER = 8323,
  MOVEMENT_MASK = 16787584,
  EQUAL_BLOCK_FILTER = 62915587,
  EQUAL_BLOCK_MASK = 66978819,
  // 16777216 + 128: BLOCK_POSSESSED and STUN_REF, the same value as STABLE_UNIT_MASK.
  REMATCH_MASK = 16777344,
  STABLE_UNIT_MASK = 16777344,
  SWAPABLE_MASK = 12419,
  AVAILABLE_SWAP_MASK = 29372547,
  AVAILABLE_BLOCK_MASK = 25165827,
  STATIC_MASK = 1,
  PIPELINE_BLOCKED_MASK = 10242,
  NOT_HIT_MASK = 2,
  AVOID_PAINT_TILE_MASK = 96,
  INFINITE_GRAVITY_MASK = 96477323,
  WARP_TO_WHITE_HOLE_MASK = 29370507,
  VALID_WHITE_HOLE_MASK = 41107,
  WALL_MASK = 67125504,
  AVOID_GESTURE_MASK = 29360256,
};
template <>
struct MatchFlagEnum<MatchGridFlag> : std::true_type {};

namespace match_grid_flag_checks {
using F = MatchGridFlag;
constexpr std::uint32_t B(F f) { return static_cast<std::uint32_t>(f); }
// These assertions rebuild the masks from their parts, so a bit moved without its mask stops the
// build.
static_assert(B(F::REF_MASK) == (B(F::STUN_REF) | B(F::WALL_REF) | B(F::LOCK_ON_REF) | B(F::SOLO_REF) |
                                 B(F::FREEZE_REF) | B(F::NOT_SWAP_REF) | B(F::NO_ENTRY_REF)));
static_assert(B(F::LAYER_MASK) == (B(F::LAYER_SKY) | B(F::LAYER_PLAYGROUND) | B(F::LAYER_UNDERGROUND)));
static_assert(B(F::BLOCK_TYPE_MASK) == (31u << 17));
static_assert(B(F::BLOCK_FILTER) ==
              (B(F::BLOCK_MOVING) | B(F::BLOCK_DONE) | B(F::BLOCK_POSSESSED) | B(F::BLOCK_LOCK_MATCH)));
static_assert(B(F::BLOCK_MASK) == (B(F::BLOCK_TYPE_MASK) | B(F::BLOCK_FILTER) | B(F::BLOCK_EXTENSION)));
static_assert(B(F::MARK_FILTER) == (B(F::CLOSED) | B(F::TURNOFF) | B(F::STUN_REF) | B(F::NO_ENTRY_REF)));
static_assert(B(F::MOVEMENT_MASK) ==
              (B(F::STUN_REF) | B(F::FREEZE_REF) | B(F::NO_ENTRY_REF) | B(F::BLOCK_POSSESSED)));
static_assert(B(F::EQUAL_BLOCK_FILTER) == (B(F::CLOSED) | B(F::TURNOFF) | B(F::SOLO_REF) | B(F::BLOCK_FILTER)));
static_assert(B(F::EQUAL_BLOCK_MASK) == (B(F::EQUAL_BLOCK_FILTER) | B(F::BLOCK_TYPE_MASK)));
static_assert(B(F::SWAPABLE_MASK) ==
              (B(F::CLOSED) | B(F::TURNOFF) | B(F::STUN_REF) | B(F::NOT_SWAP_REF) | B(F::NO_ENTRY_REF)));
static_assert(B(F::AVAILABLE_SWAP_MASK) ==
              (B(F::SWAPABLE_MASK) | B(F::BLOCK_MOVING) | B(F::BLOCK_DONE) | B(F::BLOCK_POSSESSED)));
static_assert(B(F::AVAILABLE_BLOCK_MASK) ==
              (B(F::CLOSED) | B(F::TURNOFF) | B(F::BLOCK_DONE) | B(F::BLOCK_POSSESSED)));
static_assert(B(F::PIPELINE_BLOCKED_MASK) == (B(F::TURNOFF) | B(F::FREEZE_REF) | B(F::NO_ENTRY_REF)));
static_assert(B(F::INFINITE_GRAVITY_MASK) ==
              (B(F::CLOSED) | B(F::TURNOFF) | B(F::B_HOLE) | B(F::STUN_REF) | B(F::NO_ENTRY_REF) |
               B(F::BLOCK_MOVING) | B(F::BLOCK_DONE) | B(F::BLOCK_POSSESSED) | B(F::BLOCK_EXTENSION)));
static_assert(B(F::WARP_TO_WHITE_HOLE_MASK) ==
              (B(F::CLOSED) | B(F::TURNOFF) | B(F::B_HOLE) | B(F::STUN_REF) | B(F::FREEZE_REF) |
               B(F::NO_ENTRY_REF) | B(F::BLOCK_MOVING) | B(F::BLOCK_DONE) | B(F::BLOCK_POSSESSED)));
static_assert(B(F::VALID_WHITE_HOLE_MASK) == (B(F::CLOSED) | B(F::TURNOFF) | B(F::W_HOLE) | B(F::STUN_REF) |
                                              B(F::NO_ENTRY_REF) | B(F::LAYER_PLAYGROUND)));
static_assert(B(F::WALL_MASK) == (B(F::WALL_REF) | B(F::LAYER_SKY) | B(F::BLOCK_EXTENSION)));
static_assert(B(F::AVOID_GESTURE_MASK) ==
              (B(F::STUN_REF) | B(F::BLOCK_MOVING) | B(F::BLOCK_DONE) | B(F::BLOCK_POSSESSED)));
}  // namespace match_grid_flag_checks

// The block-type field: 0 none, 1..7 a brick of colour 0..6, 8 a skill,
// 9 a single or a dummy.
constexpr int kBlockTypeShift = 17;
// Shifts the type number down and drops the block state bits above it: SINGLE | BLOCK_MOVING is
// 5373952, which shifts to 41, and 41 & 31 is 9.
constexpr std::uint32_t BlockTypeField(MatchGridFlag flags) {
  return (static_cast<std::uint32_t>(flags) >> kBlockTypeShift) & 31u;
}

// Counter-clockwise from UP, so that a turn is a step modulo 8. END lies far outside 0 to 7 and
// has no offset and no bit.
enum class MatchMilepost : std::int32_t {
  UP = 0,
  UP_LEFT = 1,
  LEFT = 2,
  LEFT_DOWN = 3,
  DOWN = 4,
  RIGHT_DOWN = 5,
  RIGHT = 6,
  UP_RIGHT = 7,
  END = -999,
};

template <>
struct platform::EnumMembers<MatchMilepost> {
  static constexpr std::array values{MatchMilepost::END,  MatchMilepost::UP,         MatchMilepost::UP_LEFT,
                                     MatchMilepost::LEFT, MatchMilepost::LEFT_DOWN,  MatchMilepost::DOWN,
                                     MatchMilepost::RIGHT_DOWN, MatchMilepost::RIGHT, MatchMilepost::UP_RIGHT};
};

constexpr bool IsMovementMilepost(std::int32_t value) { return value >= 0 && value <= 7; }
// A stored milepost may also be END: -999 passes, while -1 and 8 do not.
constexpr bool IsStoredMilepost(std::int32_t value) {
  return IsMovementMilepost(value) || value == static_cast<std::int32_t>(MatchMilepost::END);
}

enum class MatchMilepostBit : std::uint32_t {
  NONE = 0,
  UP = 1,
  UP_LEFT = 2,
  LEFT = 4,
  LEFT_DOWN = 8,
  DOWN = 16,
  RIGHT_DOWN = 32,
  RIGHT = 64,
  UP_RIGHT = 128,
};
template <>
struct MatchFlagEnum<MatchMilepostBit> : std::true_type {};

// Only for 0 to 7: RIGHT gives 1 << 6 = 64, while END would become a shift count beyond the 32
// bits, which C++ leaves undefined.
constexpr MatchMilepostBit ToMilepostBit(MatchMilepost milepost) {
  return static_cast<MatchMilepostBit>(1u << static_cast<std::uint32_t>(milepost));
}

// The low eight bits match MatchMilepostBit; BHOLE adds a ninth entry that has no milepost.
enum class MatchEntryBit : std::uint32_t {
  NONE = 0,
  UP = 1,
  UP_LEFT = 2,
  LEFT = 4,
  LEFT_DOWN = 8,
  DOWN = 16,
  RIGHT_DOWN = 32,
  RIGHT = 64,
  UP_RIGHT = 128,
  BHOLE = 256,
};
template <>
struct MatchFlagEnum<MatchEntryBit> : std::true_type {};
// 255 for the eight directions plus 256 for BHOLE.
constexpr std::uint32_t kAllEntryBits = 511;

enum class MatchMoveType : std::int32_t {
  FORWARD = 0,
  FORWARD_CCW = 1,
  FORWARD_CW = 2,
  FORWARD_BOTH = 3,
  FORWARD_CROSS_CCW = 4,
  FORWARD_CROSS_CW = 5,
  FORWARD_CROSS_BOTH = 6,
  // Alias of the highest member, used by IsValidMoveType as its upper bound; it has to follow when
  // a member is added.
  LAST = 6,
};
constexpr bool IsValidMoveType(std::int32_t value) {
  return value >= 0 && value <= static_cast<std::int32_t>(MatchMoveType::LAST);
}

enum class GridMsgType : std::int32_t { DEFAULT = 0, BROKEN = 1 };

// The values index per-layer tables and serve as shift counts in LayerFlagOf and AliveBitOf, so
// they must run from 0 without gaps.
enum class MatchUnitLayer : std::int32_t { SKY = 0, PLAYGROUND = 1, UNDERGROUND = 2 };
constexpr int kUnitLayerCount = 3;

enum class MatchUnitLayerBit : std::uint32_t { NONE = 0, SKY = 1, PLAYGROUND = 2, UNDERGROUND = 4 };
template <>
struct MatchFlagEnum<MatchUnitLayerBit> : std::true_type {};

// The layer must be 0 to 2: 1 gives 32768, LAYER_PLAYGROUND, but 3 would give 131072, which is
// BRICK_1.
constexpr MatchGridFlag LayerFlagOf(int layer) { return static_cast<MatchGridFlag>(16384u << layer); }
constexpr MatchUnitLayerBit AliveBitOf(int layer) { return static_cast<MatchUnitLayerBit>(1u << layer); }
