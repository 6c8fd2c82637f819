#include "match_engine/flow/stage/frame_driver.h"

#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "platform/routine/scheduler.h"

namespace {

// From the last slot to the first: a block that leaves the group during a
// pass moves only an already visited block into its slot.
template <class Pass>
void ForEachBlock(Pass pass) {
  CBlockGroup& group = __LOGIC_::BlockGroup();
  for (int i = group.Count() - 1; i >= 0; --i) {
    if (i >= group.Count()) continue;
    if (MatchBlock* block = group.ToReadOnly()[static_cast<std::size_t>(i)].Get()) pass(*block);
  }
}

}  // namespace

CMatchBoard* MatchFrameDriver::board() { return dynamic_cast<CMatchBoard*>(__LOGIC_::Board()); }

void MatchFrameDriver::Start() { platform::StartRoutine(*this, co_pipelineUpdate()); }

void MatchFrameDriver::Update() {
  ForEachBlock([](MatchBlock& block) { block._PreRun(); });
  if (CMatchBoard* current = board()) current->SwitchingMoveBlock();
  ForEachBlock([](MatchBlock& block) { block._Run(); });
}

void MatchFrameDriver::LateUpdate() {
  ForEachBlock([](MatchBlock& block) { block._PostRun(); });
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
