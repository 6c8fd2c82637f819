#pragma once
// Stand-ins for the unit kinds that land later, as far as the unit
// database keeps tables of them: props and block extensions (the skills,
// singles and towers are real).
#include "framework/foundation/index_container.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/flow/match_block.h"
#include "match_engine/flow/match_single.h"
#include "match_engine/flow/match_skill.h"
#include "match_engine/flow/match_tower.h"
#include "match_engine/flow/unit_table.h"

// A prop, or one extra cell of a multi-cell prop.
class IMatchPropDB : public IIndexedValue<IMatchPropDB> {};

// A block extension as the database lists it.
class IMatchExtDB : public IIndexedValue<IMatchExtDB> {
 public:
  virtual MatchBlock* Owner() const = 0;
};
