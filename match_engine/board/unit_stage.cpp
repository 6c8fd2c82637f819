/*
 * Holds the one installed stage that board units report to and, while none is installed, answers
 * with a stage that never plays and ignores counts.
 */
#include "match_engine/board/unit_stage.h"

namespace {

class CNoStage final : public IMatchUnitStage {
 public:
  bool IsPlaying() const override { return false; }
  bool IsQuit() const override { return false; }
  void IncTile(int /*type*/) override {}
  void DecTile(int /*type*/) override {}
  void IncRunningSum(MatchGoalKind /*kind*/, int /*type*/) override {}
  void NotifyGoal(MatchGoalKind /*kind*/, int /*type*/, int /*goalHash*/, bool /*updateView*/) override {}
};

IMatchUnitStage*& installed() {
  static IMatchUnitStage* stage = nullptr;
  return stage;
}

}  // namespace

IMatchUnitStage& IMatchUnitStage::Current() {
  static CNoStage none;
  IMatchUnitStage* stage = installed();
  return stage != nullptr ? *stage : none;
}

// The pointer is kept, not owned; null brings the silent stage back.
void IMatchUnitStage::Install(IMatchUnitStage* stage) { installed() = stage; }
