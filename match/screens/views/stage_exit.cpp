#include "match/screens/views/stage_exit.h"

#include "match/logic/pomelo_logic.h"
#include "match_engine/flow/stage/engine_state.h"

void StageExit::ToTown() {
  ++__townLoads;
  HandBackBoard();
  CTownSceneLoader::__Load();
}

// The bricks' pools outlive the stage scene, but a brick still on the board
// is an object of that scene and goes with it: handed back now, the next
// stage takes it from its pool instead of making one. The engine stops
// first, as in the quit routine, so no spawner fills the emptied cells.
void StageExit::HandBackBoard() {
  if (PomeloLogic::Inst() == nullptr || __LOGIC_::IsAllGridUnitsVanish()) return;
  __LOGIC_::Quit();
  __LOGIC_::AllGridUnitsVanish();
}
