#pragma once
// Runs the board's frame passes in their fixed order: every live block's
// pre-step (from the last block slot to the first), the settling of
// contested cells, every block's step (same order), and in the late update
// every block's late step; a routine updates the pipelines once per frame,
// from its second frame on, after every block has taken its step.
//
// The game's stage controller does the same around its own work (combo
// counting, input); this driver is the engine's plain form of it, used by
// stages without extra work and by tests and benchmarks.
#include "match_engine/board/match_board.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"

class MatchFrameDriver : public platform::Component {
 public:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  std::int64_t PipelineUpdates() const { return m_pipelineUpdates; }

 private:
  static CMatchBoard* board();
  platform::Routine co_pipelineUpdate();

  std::int64_t m_pipelineUpdates = 0;
};
