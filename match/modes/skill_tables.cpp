/*
 * Maps a match decision to the special piece it makes, and a pair of mixed pieces to a fusion or a
 * mirror-ball mix. Both are pure lookups without state.
 */
#include "match/modes/skill_tables.h"

// The order of the tests is the priority: a decision with both FIVE and CUBE set makes a mirror
// ball and merges nothing. With none of the flags set the skill type stays -1.
CBrickDecision DecideSkillOfMatch(MatchingType decision) {
  if (HasAny(decision, MatchingType::FIVE)) return {static_cast<int>(MatchSkillType::MIRROR_BALL), false};
  if (HasAny(decision, MatchingType::CROSS)) return {static_cast<int>(MatchSkillType::BOMB), false};
  if (HasAny(decision, MatchingType::FOUR)) {
    // The missile flies across the match: four in a row make a vertical one, any other four a
    // horizontal one.
    const bool row = HasAny(decision, MatchingType::ROW_GROUP);
    return {static_cast<int>(row ? MatchSkillType::V_MISSILE : MatchSkillType::H_MISSILE), false};
  }
  if (HasAny(decision, MatchingType::CUBE)) return {static_cast<int>(MatchSkillType::AIRPLANE), true};
  return {};
}

// MixHashOf sorts its two types, so each pair needs one case whichever piece was moved: types 1
// and 3 give 0x00010003 both ways. Two cases with the same pair would not compile.
CMixResult MixResultOf(std::uint32_t mixHash) {
  using S = MatchSkillType;
  using F = MatchFusionType;
  const auto fusion = [](F type) { return CMixResult{MixResultKind::FUSION, static_cast<int>(type)}; };
  const auto ball = [](int type) { return CMixResult{MixResultKind::MIRROR_BALL_MIX, type}; };
  const auto hash = [](S a, S b) { return MixHashOf(static_cast<int>(a), static_cast<int>(b)); };
  switch (mixHash) {
    case hash(S::AIRPLANE, S::AIRPLANE): return fusion(F::AIRPLANE_AIRPLANE);
    case hash(S::H_MISSILE, S::AIRPLANE): return fusion(F::H_MISSILE_AIRPLANE);
    case hash(S::V_MISSILE, S::AIRPLANE): return fusion(F::V_MISSILE_AIRPLANE);
    case hash(S::BOMB, S::AIRPLANE): return fusion(F::BOMB_AIRPLANE);
    // Pairs that differ only in missile direction share one fusion type, which loses nothing as
    // Fusion treats them alike.
    case hash(S::H_MISSILE, S::H_MISSILE):
    case hash(S::V_MISSILE, S::H_MISSILE):
    case hash(S::V_MISSILE, S::V_MISSILE): return fusion(F::H_MISSILE_H_MISSILE);
    case hash(S::BOMB, S::H_MISSILE):
    case hash(S::BOMB, S::V_MISSILE): return fusion(F::BOMB_H_MISSILE);
    case hash(S::BOMB, S::BOMB): return fusion(F::BOMB_BOMB);
    case hash(S::MIRROR_BALL, S::MIRROR_BALL): return fusion(F::MIRROR_BALL_MIRROR_BALL);
    case hash(S::MIRROR_BALL, S::AIRPLANE): return ball(static_cast<int>(S::AIRPLANE));
    case hash(S::MIRROR_BALL, S::H_MISSILE):
    case hash(S::MIRROR_BALL, S::V_MISSILE): return ball(kRandomMissile);
    case hash(S::MIRROR_BALL, S::BOMB): return ball(static_cast<int>(S::BOMB));
    // A pair without an entry gives kind NONE, so the kind has to be checked before `type` is
    // read.
    default: return {};
  }
}
