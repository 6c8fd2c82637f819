/*
 * Runs one row of the result screen in two stages: the row's number climbs to its sum, a
 * projectile flies, then the user's total climbs by the same sum. Both stages add speed times
 * frame time to a running gain and end by writing the exact figure.
 */
#include "match/screens/views/result_counter.h"

#include <algorithm>

#include "match/logic/match_game.h"
#include "match_engine/flow/block/match_block.h"
#include "match/logic/stage_reward_projectiles.h"
#include "platform/core/clock.h"
#include "platform/routine/scheduler.h"
#include "platform/object/world.h"

// Commas go in from the right, so the positions still to come don't shift: 1234567 becomes
// 1234,567, then 1,234,567. Up to three digits stay as they are.
std::string Thousands(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

void SetResultText(const platform::Ref<platform::Text>& ref, const std::string& text) {
  if (platform::Text* t = pomelo_screen::Live(ref)) t->SetText(text);
}

platform::Routine Co_CountResultRow(ResultCountTarget target, std::uint32_t myPoint, std::uint32_t sumPoint,
                                    float resultDelay, std::shared_ptr<bool> rowFull) {
  const CMatchStageRewardResultInfo& info = MatchGame::StageRewardResultInfo;
  const float sum = static_cast<float>(sumPoint);
  // A zero length counts at the least speed, never by a division by zero.
  const float step = std::max(info.GainLength > 0.0f ? sum / info.GainLength : 0.0f, info.MinGainSec);
  if (ResultPointUI* row = target.row()) SetResultText(row->Count, "");
  co_yield platform::WaitForSeconds{resultDelay};
  co_yield platform::WaitNextFrame{};
  float gain = 0.0f;
  for (;;) {
    // Row and user are asked for again on each pass, as either may be gone after a yield; the
    // count then ends.
    ResultPointUI* row = target.row();
    UserPointUI* user = target.user();
    if (row == nullptr || user == nullptr) co_return;
    // The step is per second: 300 points over a length of 2 give 150, but a least gain of 200 wins
    // and the count takes 1.5 seconds.
    gain += step * static_cast<float>(platform::Time::DeltaTime());
    // A sum of zero gets here on the first pass.
    if (gain >= sum) {
      SetResultText(row->Count, "x " + Thousands(sumPoint));
      if (rowFull) *rowFull = true;
      if (row->ProjectileStartPos && user->ProjectileTargetPos) {
        platform::World& world = *platform::World::Current();
        platform::GameObject& object = world.CreateObject("RewardResultProjectile");
        world.AddComponent<MatchStageRewardResultProjectile>(object).Launch(
            row->ProjectileStartPos->GetGameObject().WorldPosition(),
            user->ProjectileTargetPos->GetGameObject().WorldPosition(), info.ProjectileLength, 0.0f,
            info.ProjectileEndDelay);
      }
      co_yield platform::WaitForSeconds{info.ProjectileLength};
      break;
    }
    SetResultText(row->Count, "x " + Thousands(static_cast<std::uint64_t>(gain)));
    co_yield platform::WaitNextFrame{};
  }
  const float userStep = std::max(info.UserGainLength > 0.0f ? sum / info.UserGainLength : 0.0f, info.UserMinGain);
  gain = 0.0f;
  co_yield platform::WaitNextFrame{};
  for (;;) {
    UserPointUI* user = target.user();
    if (user == nullptr) co_return;
    gain += userStep * static_cast<float>(platform::Time::DeltaTime());
    if (gain >= sum) {
      // Adding in 64 bits keeps two large 32-bit figures from wrapping.
      SetResultText(user->Count, Thousands(std::uint64_t{myPoint} + sumPoint));
      co_return;
    }
    SetResultText(user->Count, Thousands(std::uint64_t{myPoint} + static_cast<std::uint64_t>(gain)));
    co_yield platform::WaitNextFrame{};
  }
}
