/*
 * Ties three mode types to the component classes that play them by handing PomeloLogic one adder
 * per type, then registers the stage-record makers.
 */
#include "match/modes/match_modes.h"

#include "match/logic/pomelo_logic.h"
#include "match/modes/regular_stage_data.h"
#include "match/modes/time_score_mode.h"
#include "match/modes/weekly_challenge.h"
#include "platform/object/world.h"

namespace {
template <class TMode>
PomeloLogic::ModeAdder AdderOf() {
  // AddComponent's reference goes back as a MatchModeBase pointer, so TMode must derive from that
  // class.
  return [](platform::World& world, platform::GameObject& object) -> MatchModeBase* {
    return &world.AddComponent<TMode>(object);
  };
}
}  // namespace

void RegisterMatchModes() {
  PomeloLogic::__SetModeAdder(MatchModeType::REGULAR, AdderOf<MatchRegularMode>());
  PomeloLogic::__SetModeAdder(MatchModeType::WEEKLY_CHALLENGE, AdderOf<MatchWeeklyChallengeMode>());
  PomeloLogic::__SetModeAdder(MatchModeType::TIME_SCORE, AdderOf<MatchTimeScoreMode>());
  RegisterStageDataMakers();
}
