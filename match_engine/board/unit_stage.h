#pragma once
// What a board unit asks of the running stage above the board: whether it
// plays, the unit database's counts and goal sums, and the play mode's
// goal report. The turn flow installs the running stage's answers when it
// resets its engine state; before that nothing plays and nothing is
// counted, so board-level units work on a bare board too.
#include "match_engine/board/grid_unit.h"

class IMatchUnitStage {
 public:
  virtual ~IMatchUnitStage() = default;

  virtual bool IsPlaying() const = 0;
  virtual bool IsQuit() const = 0;
  // The live count of a tile type, up or down.
  virtual void IncTile(int type) = 0;
  virtual void DecTile(int type) = 0;
  // One more broken unit of (kind, type) in the goal sums.
  virtual void IncRunningSum(MatchGoalKind kind, int type) = 0;
  // When (kind, type) is a goal of the stage, the mode counts one down.
  virtual void NotifyGoal(MatchGoalKind kind, int type, int goalHash, bool updateView) = 0;

  static IMatchUnitStage& Current();
  static void Install(IMatchUnitStage* stage);
};
