/*
 * Picks the build routine by the template's kind and starts it with the template itself as the
 * routine's host.
 */
#include "match_engine/board/unit_templates.h"

#include "platform/routine/scheduler.h"

void MatchUnitTemplateBase::setup() {
  switch (Kind) {
    case MatchUnitKind::BRICK:
      platform::StartRoutine(*this, co_buildBrick());
      return;
    case MatchUnitKind::SKILL:
      platform::StartRoutine(*this, co_buildSkill());
      return;
    case MatchUnitKind::SINGLE:
      platform::StartRoutine(*this, co_buildSingle());
      return;
    case MatchUnitKind::TILE:
      platform::StartRoutine(*this, co_buildTile());
      return;
    case MatchUnitKind::PROP:
      platform::StartRoutine(*this, co_buildProp());
      return;
    case MatchUnitKind::TOWER:
      platform::StartRoutine(*this, co_buildTower());
      return;
    default:
      // NONE, and a kind without a routine here, starts nothing and is not reported.
      return;
  }
}
