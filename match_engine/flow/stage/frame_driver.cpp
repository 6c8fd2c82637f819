#include "match_engine/flow/stage/frame_driver.h"

#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "platform/routine/scheduler.h"

CMatchBoard* MatchFrameDriver::board() { return dynamic_cast<CMatchBoard*>(__LOGIC_::Board()); }

void MatchFrameDriver::Start() { platform::StartRoutine(*this, co_pipelineUpdate()); }

// Each pass runs from the last slot to the first: a block that leaves the
// group during a pass moves only an already visited block into its slot.
// Resting blocks are left out (`CBlockGroup`).
void MatchFrameDriver::Update() {
  CBlockGroup& group = __LOGIC_::BlockGroup();
  group.PrePass([](MatchBlock& block) { block._PreRun(); });
  if (CMatchBoard* current = board()) current->SwitchingMoveBlock();
  group.StepPass([](MatchBlock& block) { block._Run(); });
}

void MatchFrameDriver::LateUpdate() {
  __LOGIC_::BlockGroup().ForEachAwake([](MatchBlock& block) { block._PostRun(); });
}

platform::Routine MatchFrameDriver::co_pipelineUpdate() {
  for (;;) {
    co_yield platform::WaitNextFrame{};
    if (CMatchBoard* current = board()) {
      current->PipelineUpdate();
      ++m_pipelineUpdates;
    }
  }
}
