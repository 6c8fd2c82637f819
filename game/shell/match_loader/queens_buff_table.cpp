/*
 * Picks the skill pieces for a buff by branching on its kind and tier. Higher tiers keep the
 * airplane and add pieces, and the weekday lists draw a missile direction.
 */
#include "game/shell/match_loader/queens_buff_table.h"

#include "platform/core/random.h"

namespace {

MatchSkillType RandomMissile() {
  return platform::Random::Range(0, 2) == 0 ? MatchSkillType::H_MISSILE : MatchSkillType::V_MISSILE;
}

}  // namespace

std::vector<MatchSkillType> CQueensBuffInfoHelper::MatchBuffList(QueensBuff type, QueensBuffTier tier) {
  const int t = static_cast<int>(tier);
  // Leaves only tiers 1 to 3, so the last return inside each branch means tier 3.
  if (t < 1 || t > 3) return {};
  using S = MatchSkillType;
  if (type == QueensBuff::WEEKDAY) {
    if (t == 1) return {S::AIRPLANE};
    if (t == 2) return {S::AIRPLANE, RandomMissile()};
    return {S::AIRPLANE, RandomMissile(), S::BOMB};
  }
  if (type == QueensBuff::WEEKEND) {
    if (t == 1) return {S::AIRPLANE};
    if (t == 2) return {S::AIRPLANE, S::BOMB};
    return {S::AIRPLANE, S::BOMB, S::MIRROR_BALL};
  }
  return {};
}
