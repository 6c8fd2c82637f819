#pragma once
// The placeholder that lets the player swipe a block into an empty
// swappable cell: the block swaps with it. It has no animation, takes no
// damage, never falls and disappears as soon as the swap is settled; told
// to slide back (the swap is undone) it dies instead.
#include "match_engine/flow/block/match_block.h"

class MatchDummy : public MatchBlock {
 public:
  static constexpr int Type = 268435455;
  static constexpr int kGoalHash = -7;

  MatchUnitKind UnitKind() const override { return MatchUnitKind::SINGLE; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::SINGLE; }
  int UnitType() const override { return Type; }
  MatchGoalKind GoalKind() const override { return kNoGoalKind; }
  int GoalHash() const override { return kGoalHash; }
  int HP() const override { return -1; }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return nullptr; }

  void DoGesture(int /*gesture*/) override {}
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  // Every hit passes on to the layer below.
  int TakeDamage(const CDamageInfoPtr& /*dmg*/) override { return 1; }
  void Vanish() override { vanish(); }
  void OnHintOn(CardinalDirection /*dir*/) override {}
  void OnHintOff() override {}
  void joinAvailableBlock() override {}
  void leaveAvailableBlock() override {}

 protected:
  void initialize() override;
  void setup() override;
  MatchGridFlag _blockTypeBit() const override { return MatchGridFlag::SINGLE; }
  void incBlockTotal() override {}
  void decBlockTotal() override {}
  void postMarking() override {}
  void preClearMarking() override {}
  void notifyBorkenToMode() override {}
  void cleanup() override;
  void procLateSwapMatchState() override;
  void initState() override;
  void swapCancelMove(MatchMovementDepth depth) override;

  void dummy_move_s();
  void dummy_swap_stop_s();
  void dummy_die_s() { vanish(); }
  void idle_s() {}
};

// The engine's placeholder block; the stage controller loads its template.
class MatchDummyBlock : public MatchDummy {};
