/*
 * Turns unused turns into a chain of timed brick hits. The run first lets the skills already on
 * the board fire, only then reads the turn count, and builds one damage that carries the skill to
 * the launcher. The launcher schedules the hits, projectiles and counter updates in a single call,
 * so the run has to wait out the laps before it looks for new skills to fire.
 */
#include "match/screens/views/remaining_turn_bonus.h"

#include <memory>

#include "match/logic/match_assist.h"
#include "match/logic/match_game.h"
#include "match/logic/stage_reward_projectiles.h"
#include "match/modes/regular_stage_data.h"
#include "match/screens/views/basic_success_view.h"
#include "match/units/pomelo_brick.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/core/clock.h"

// Bricks without a cell are passed over and don't use up the count, so the result can be shorter
// than `count`; it is empty for zero or less.
std::vector<MatchBlock*> TakeRemainingTurnBricks(int count) {
  std::vector<MatchBlock*> taken;
  if (!MatchDB::IsExist()) return taken;
  const auto bricks = MatchDB::Ext()->GetAllPureBricks();
  const auto filter = static_cast<MatchGridFlag>(MatchRegularView_Basic_Success::_REWARD_FILTER_FLAGS);
  for (bricks->Reset(); !bricks->IsEnd() && static_cast<int>(taken.size()) < count; bricks->Next()) {
    MatchBrick* brick = bricks->Data().Get();
    if (brick != nullptr && brick->Grid() != nullptr && brick->Grid()->IsFlagOFF(filter)) taken.push_back(brick);
  }
  return taken;
}

RemainingTurnBonusLaunch LaunchRemainingTurnBricks(int turns, const CDamageInfoPtr& damage, const glm::vec3& start,
                                                   IMatchRegularViewMain* (*display)()) {
  const std::vector<MatchBlock*> taken = TakeRemainingTurnBricks(turns);
  // Laps are sized by the bricks really taken, which may be fewer than the turns.
  const StageRewardLap lap = GetStageRewardLapTime(static_cast<int>(taken.size()));
  float delay = MatchGame::StageRewardReadyDelay;
  // Counts down from the turns, not from the bricks: with 5 turns and 3 bricks the jobs carry 4, 3
  // and 2.
  int left = turns;
  const float now = static_cast<float>(platform::Time::GameTime());
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    --left;
    MatchBlock& brick = **it;
    brick.Possess(damage->ID);
    // A lap starts where the one before it ended: with a ready delay of 1.0 and laps of 0.5, three
    // bricks are hit at 1.5, 2.0 and 2.5.
    const float hitDelay = delay + lap.lapTime;
    if (auto* asBrick = dynamic_cast<MatchBrick*>(&brick);
        asBrick != nullptr && MatchRegularAssistBase::__PlayBreakByMirrorBall) {
      MatchRegularAssistBase::__PlayBreakByMirrorBall(asBrick, hitDelay);
    }
    if (CGrid* cell = brick.Grid()) {
      if (MatchDamageManagerCore::IsExist()) MatchDamageManagerCore::Ext()->Hit(hitDelay, cell, damage);
      platform::World& world = *platform::World::Current();
      platform::GameObject& object = world.CreateObject("RewardProjectile");
      world.AddComponent<MatchStageRewardProjectile>(object).Launch(start, cell->Point(), lap.lapTime, delay,
                                                                   MatchGame::StageRewardEndDelay);
    }
    if (MatchJobManager* jobs = MatchJobManager::Ext()) {
      // The job takes a moment on the game clock, hence `now`; the hit above takes a delay.
      jobs->AddJob(std::make_shared<CUpdateRemainTurnUIJob>(now + delay + lap.lapTime, display(), left));
    }
    delay += lap.lapTime;
  }
  return {lap, static_cast<int>(taken.size())};
}

platform::Routine Co_FireBoardSkills() {
  // Starting at the current time lets a skill fire on the first pass; the delay applies only
  // between skills.
  float stamp = static_cast<float>(platform::Time::GameTime());
  // One settle check is asked at a time; its answer says the board has
  // stood still.
  auto pendingStable = std::make_shared<bool>(false);
  // Starts true so the routine can't end before the first settle answer. Both flags are shared
  // with the callback, which may outlive this routine's locals if the routine is stopped.
  auto moving = std::make_shared<bool>(true);
  for (;;) {
    MatchSkill* skill = MatchDB::IsExist() ? MatchDB::Ext()->GetFirstPureSkill() : nullptr;
    if (!*moving && skill == nullptr) co_return;
    if (skill != nullptr && static_cast<float>(platform::Time::GameTime()) >= stamp) {
      skill->DoAction();
      stamp = static_cast<float>(platform::Time::GameTime()) + MatchGame::StageRewardActionSkillDelay;
    }
    if (!*pendingStable) {
      *pendingStable = true;
      __LOGIC_::Stabilizer().Evaluate(MatchStable::LOW_1, [pendingStable, moving] {
        *pendingStable = false;
        *moving = false;
      });
    }
    co_yield platform::WaitNextFrame{};
  }
}

platform::Routine Co_RemainingTurnBonus(platform::Component& host, platform::RoutineHandle& boardSkills,
                                        RemainingTurnBonusSource source, RemainingTurnBonusLaunch& sent) {
  boardSkills = platform::StartRoutine(host, Co_FireBoardSkills());
  while (IsRunning(boardSkills)) co_yield platform::WaitNextFrame{};
  boardSkills = {};
  const int n = source.turnsLeft ? source.turnsLeft() : 0;
  if (n < 1) {
    co_yield platform::WaitForSeconds{MatchGame::StageRewardLength};
    co_return;
  }
  co_yield platform::WaitForSeconds{MatchGame::StageRewardChangeSkillDelay};
  const CDamageInfoPtr damage = MatchDMG::GEN().GenerateNoNoti(MatchDamageType::HIT, -1);
  // One damage serves every brick, so the skill is added once, before the launch.
  if (!damage->m_spawnUnits) damage->m_spawnUnits = std::make_shared<CDamageInfo::SpawnUnits>();
  damage->m_spawnUnits->push_back(source.skill());
  sent = LaunchRemainingTurnBricks(n, damage, source.start ? source.start() : glm::vec3{0.0f}, source.display);
  co_yield platform::WaitForSeconds{sent.lap.totalLapTime};
  if (MatchDB::IsExist() && MatchDB::Ext()->GetFirstPureSkill() != nullptr) {
    boardSkills = platform::StartRoutine(host, Co_FireBoardSkills());
    while (IsRunning(boardSkills)) co_yield platform::WaitNextFrame{};
  }
  boardSkills = {};
  co_yield platform::WaitForSeconds{MatchGame::StageRewardLength};
}
