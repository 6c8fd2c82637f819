#include "match/screens/views/clear_report.h"

#include "match/logic/match_game.h"

namespace pomelo_screen {

bool CutBonus(platform::RoutineHandle& bonus, platform::RoutineHandle& boardSkills) {
  if (!IsRunning(bonus)) return false;
  if (IsRunning(boardSkills)) platform::StopRoutine(boardSkills);
  boardSkills = {};
  platform::StopRoutine(bonus);
  bonus = {};
  return true;
}

platform::Routine AwaitClearReport(const bool& received, const bool& abandoned) {
  ShowBusy();
  while (!received && !abandoned) co_yield platform::WaitNextFrame{};
}

}  // namespace pomelo_screen
