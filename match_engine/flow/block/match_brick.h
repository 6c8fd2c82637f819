#pragma once
// The coloured match piece of the seven colours. It sits in the database's
// pure-brick or extension-brick table of its colour while it is available,
// asks the running mode what a fired match makes, and decides in its
// condition step whether the match's damage breaks it.
#include <cstdint>

#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/unit_table.h"

class MatchBrick : public MatchBlock {
 public:
  MatchUnitKind UnitKind() const override { return MatchUnitKind::BRICK; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::BRICK; }
  int UnitType() const override { return static_cast<int>(m_brickType); }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::BRICK; }
  int GoalHash() const override { return m_goalHash; }
  MatchBrickType BrickType() const { return m_brickType; }
  MatchBrickBit BrickBit() const { return m_brickBit; }

  // Both cells carry the same block type.
  bool IsEqual(const MatchBrick* brick) const;

  void joinAvailableBlock() override;
  void leaveAvailableBlock() override;

  // The slot in the brick table that holds it.
  CTableSlot<MatchBrick>& TableSlot() { return m_brickSlot; }
  int BrickIndexedIndex() const { return m_brickSlot.Index(); }

  // Stored-field hooks: the goal hash and colour bit follow the type.
  virtual void OnBeforeSerialize() {}
  virtual void OnAfterDeserialize();

 protected:
  MatchGridFlag _blockTypeBit() const override;
  void incBlockTotal() override;
  void decBlockTotal() override;
  void onGainExtension() override;
  void onLoseExtension() override;
  void notifyBorkenToMode() override;
  void initState() override;

  virtual void playMergeAnim(MatchDirection dir) = 0;

  void action_s();
  void condition_s();

  MatchBrickType m_brickType = MatchBrickType::BRICK_1;
  int m_goalHash = 9;
  MatchBrickBit m_brickBit = MatchBrickBit::NONE;

 private:
  void mergeMove();

  CTableSlot<MatchBrick> m_brickSlot;
};

// A spawner cell that owns one asks it first for a ready block at its point
// before it builds a new one.
class MatchBlockHook : public platform::Component {
 public:
  virtual MatchBlock* Hook(const CPoint& point) = 0;
};
