#pragma once
// Stand-ins for the unit kinds that land later, as far as the unit
// database keeps tables of them: skills (with the lock on their action),
// singles and block extensions (towers and props are real).
#include "framework/foundation/index_container.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/flow/match_block.h"
#include "match_engine/flow/match_prop.h"
#include "match_engine/flow/match_tower.h"
#include "match_engine/flow/unit_table.h"

class MatchSkill : public MatchBlock {
 public:
  virtual bool IsLockedAction() const = 0;
  CTableSlot<MatchSkill>& TableSlot() { return m_skillSlot; }

 private:
  CTableSlot<MatchSkill> m_skillSlot;
};

class MatchSingle : public MatchBlock {
 public:
  CTableSlot<MatchSingle>& TableSlot() { return m_singleSlot; }

 private:
  CTableSlot<MatchSingle> m_singleSlot;
};

// A block extension as the database lists it.
class IMatchExtDB : public IIndexedValue<IMatchExtDB> {
 public:
  virtual MatchBlock* Owner() const = 0;
};
