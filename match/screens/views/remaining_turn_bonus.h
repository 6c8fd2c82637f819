#pragma once
// What the success views with a remaining-turn bonus share: which bricks the
// bonus turns into skills, sending them their projectiles, firing the
// skills left on the board one by one until the board is still, and the
// bonus's whole run from the banner's close to the hand-over.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "match/screens/views/result_rules.h"
#include "match_engine/board/grid_unit.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/rect_transform.h"

class CSpawnUnitInfo;
class IMatchRegularViewMain;
class MatchBlock;

// Up to `count` plain bricks in the database's order, skipping cells under
// the bonus's filter flags (blocked, covered or already taken).
std::vector<MatchBlock*> TakeRemainingTurnBricks(int count);

// Where the bonus's projectiles set out: the main view's mark for them, or
// the world's origin without one.
template <class TMainView>
glm::vec3 BonusProjectileStart(TMainView* main) {
  if (main == nullptr || main->MainUI() == nullptr) return glm::vec3{0.0f};
  platform::RectTransform* pos = main->MainUI()->m_rewardProjectilePos.Get();
  return pos != nullptr ? pos->GetGameObject().WorldPosition() : glm::vec3{0.0f};
}

// The bricks a bonus sent and the lap between two of them.
struct RemainingTurnBonusLaunch {
  StageRewardLap lap;
  int converted = 0;
};

// Takes up to `turns` bricks for the skill `damage` spawns and sends each a
// projectile from `start`, one lap after the other, the last brick taken
// first: a brick is hit as its projectile lands, and the remaining-turn
// count of the main view `display` gives counts down with it.
RemainingTurnBonusLaunch LaunchRemainingTurnBricks(int turns, const CDamageInfoPtr& damage, const glm::vec3& start,
                                                   IMatchRegularViewMain* (*display)());

// Fires the board's first skill every `StageRewardActionSkillDelay` until
// no skill is left and the board has settled; ends at once on a still board
// without skills.
platform::Routine Co_FireBoardSkills();

// What one view's bonus is made of. `turnsLeft` is read once the board's
// skills have fired; `skill` makes what every brick of the bonus becomes and
// `start` says where the projectiles set out, both asked once, after the
// bonus's delay.
struct RemainingTurnBonusSource {
  std::function<int()> turnsLeft;
  std::function<std::shared_ptr<CSpawnUnitInfo>()> skill;
  std::function<glm::vec3()> start;
  IMatchRegularViewMain* (*display)() = nullptr;
};

// The bonus as a success view plays it, ending where its hand-over begins:
// the board's skills fire; without a turn left the bonus only lasts its
// length, else the bricks are sent and, once they have landed, the skills
// they became fire. `boardSkills` holds the firing routine (started on
// `host`) so the reward panel's close can cut it short; `sent` is written as
// soon as the bricks are sent. Both belong to `host`, which runs this.
platform::Routine Co_RemainingTurnBonus(platform::Component& host, platform::RoutineHandle& boardSkills,
                                        RemainingTurnBonusSource source, RemainingTurnBonusLaunch& sent);
