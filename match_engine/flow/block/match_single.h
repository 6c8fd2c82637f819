#pragma once
// The obstacle piece: a block that falls, rests and can be swapped like
// any other but never matches; only hits break it. The game's single kinds
// derive from it and supply the type, the goal hash, the animation and the
// table they are listed in.
#include <algorithm>

#include "match_engine/flow/block/block_records.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/unit_table.h"

class CSingleSpawnInfo : public CBlockSpawnInfo {
 public:
  CSingleSpawnInfo(int singleType, SpawnUnitFlag flags, int lifeValue, CMatchBlockExtInfos extInfos = {})
      : CBlockSpawnInfo(MatchUnitKind::SINGLE, singleType, flags, std::move(extInfos)), life(std::max(lifeValue, 1)) {}

  int life;
};

class MatchSingle : public MatchBlock {
 public:
  MatchUnitKind UnitKind() const override { return MatchUnitKind::SINGLE; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::SINGLE; }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::SINGLE; }

  CTableSlot<MatchSingle>& TableSlot() { return m_singleSlot; }
  int SingleIndexedIndex() const { return m_singleSlot.Index(); }

  void Vanish() override;
  void Suicide(bool brokenNoti) override;
  void OnHintOn(CardinalDirection /*dir*/) override {}
  void OnHintOff() override {}

 protected:
  MatchGridFlag _blockTypeBit() const override { return MatchGridFlag::SINGLE; }
  void notifyBorkenToMode() override;
  void incBlockTotal() override;
  void decBlockTotal() override;
  void procLateSwapMatchState() override;
  void initState() override;

  void single_move_s();
  void idle_s() {}

 private:
  CTableSlot<MatchSingle> m_singleSlot;
};
