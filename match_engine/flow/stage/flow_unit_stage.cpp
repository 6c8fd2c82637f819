/*
 * Passes what board units ask and report on to the static stage state, the unit database and the
 * play mode. The object holds no data of its own, so a single instance can be installed again at
 * each reset; without a database or mode, reports are dropped silently.
 */
#include "match_engine/flow/stage/flow_unit_stage.h"

#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"

namespace {

class CFlowUnitStage final : public IMatchUnitStage {
 public:
  bool IsPlaying() const override { return __LOGIC_::IsPlaying(); }
  bool IsQuit() const override { return __LOGIC_::IsQuit(); }
  void IncTile(int type) override {
    if (MatchDB* db = MatchDB::Ext()) db->IncTile(type);
  }
  void DecTile(int type) override {
    if (MatchDB* db = MatchDB::Ext()) db->DecTile(type);
  }
  void IncRunningSum(MatchGoalKind kind, int type) override {
    if (MatchDB* db = MatchDB::Ext()) db->IncRunningSum(kind, type);
  }
  void NotifyGoal(MatchGoalKind kind, int type, int goalHash, bool updateView) override {
    // `goalHash` takes no part in this test; it reaches the mode as the caller built it.
    if (!__GOAL_::IsGoal(kind, type)) return;
    if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnGoal(goalHash, updateView);
  }
};

}  // namespace

IMatchUnitStage& FlowUnitStage() {
  static CFlowUnitStage stage;
  return stage;
}
