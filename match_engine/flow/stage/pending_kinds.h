#pragma once
// Stand-ins for the unit kinds that land later, as far as the unit
// database keeps tables of them: block extensions (skills, singles, towers
// and props are real).
#include "framework/foundation/index_container.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/features/match_prop.h"
#include "match_engine/flow/block/match_single.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/features/match_tower.h"
#include "match_engine/flow/stage/unit_table.h"

// A block extension as the database lists it.
class IMatchExtDB : public IIndexedValue<IMatchExtDB> {
 public:
  virtual MatchBlock* Owner() const = 0;
};
