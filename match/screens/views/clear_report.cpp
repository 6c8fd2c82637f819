/*
 * Helpers that work directly on the flags and routine handles of the calling view. The routines
 * hold references to those flags across frames, so the flags must outlive them.
 */
#include "match/screens/views/clear_report.h"

#include "match/logic/match_game.h"
#include "match/screens/views/stage_exit.h"

namespace pomelo_screen {

bool CutBonus(platform::RoutineHandle& bonus, platform::RoutineHandle& boardSkills) {
  if (!IsRunning(bonus)) return false;
  if (IsRunning(boardSkills)) platform::StopRoutine(boardSkills);
  boardSkills = {};
  platform::StopRoutine(bonus);
  // With the handle emptied, a second call returns false.
  bonus = {};
  return true;
}

platform::Routine AwaitClearReport(const bool& received, const bool& abandoned) {
  ShowBusy();
  while (!received && !abandoned) co_yield platform::WaitNextFrame{};
}

bool BeginHandOver(bool& begun, int& count) {
  if (begun) return false;
  begun = true;
  ++count;
  return true;
}

platform::Routine AwaitClearReportOrLeave(const bool& received, const bool& abandoned, std::function<void()> leaving) {
  co_yield AwaitClearReport(received, abandoned);
  // An answered report wins even if the abandoned flag is also set, and the busy indicator stays
  // up for the caller to hide.
  if (received) co_return;
  HideBusy();
  if (leaving) leaving();
  MatchGame::IsClear = true;
  StageExit::ToTown();
}

}  // namespace pomelo_screen
