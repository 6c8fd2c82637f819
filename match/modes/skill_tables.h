#pragma once
// The turn modes' fixed tables: which special piece a match shape makes,
// what two mixed special pieces become, and the skill type sets.
#include <cstdint>

#include "match/logic/pomelo_db.h"
#include "match_engine/flow/matching/match_group.h"

// The special piece a brick's match decision makes; -1 for none.
struct CBrickDecision {
  int skillType = -1;
  // Only the 2 x 2 square merges its bricks into the new piece.
  bool mergeMove = false;
};
CBrickDecision DecideSkillOfMatch(MatchingType decision);

// Two skill types as one value: the lower type in the upper 16 bits.
constexpr std::uint32_t MixHashOf(int a, int b) {
  const auto lo = static_cast<std::uint32_t>(a < b ? a : b);
  const auto hi = static_cast<std::uint32_t>(a < b ? b : a);
  return lo << 16 | hi;
}

enum class MixResultKind : std::uint8_t { NONE, FUSION, MIRROR_BALL_MIX };
// A random missile direction for a mirror-ball mix with a missile.
constexpr int kRandomMissile = -1;

struct CMixResult {
  MixResultKind kind = MixResultKind::NONE;
  // The fusion type, or the skill type every brick of the ball's colour
  // becomes (`kRandomMissile` for a missile of random direction).
  int type = 0;
};
CMixResult MixResultOf(std::uint32_t mixHash);

constexpr bool IsAssistSkill(int type) { return type >= 6 && type <= 15; }
constexpr bool IsAirplaneTarget(int type) { return type >= 0 && type <= 4; }
