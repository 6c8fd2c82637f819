#pragma once
// Stand-ins for parts of the turn flow that have not landed: the block's
// frame entry points and hint hooks, the play mode's interface and the
// camera's shake entry. Each is the least the engine state, the frame
// driver and the damage service call, written to its documented contract so
// the real class replaces it without touching the callers.
#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/index_container.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/board/pending_units.h"

// A block: a playground unit that moves, matches and breaks. The stage's
// frame driver calls its three passes every frame.
class MatchBlock : public MatchGridUnit, public IIndexedValue<MatchBlock> {
 public:
  MatchGridFlag UnitMask() const override { return MatchGridFlag::BLOCK_MASK; }
  int UnitLayer() const override { return static_cast<int>(MatchUnitLayer::PLAYGROUND); }

  // Pre-step pass: movement advances, resting blocks register their wishes.
  virtual void _PreRun() {}
  // Step pass: state steps and moves; the cell notifies its pipelines.
  virtual void _Run() {}
  // Late pass: requested state changes take effect.
  virtual void _PostRun() {}
  virtual void OnHintOn(CardinalDirection /*dir*/) {}
  virtual void OnHintOff() {}

  int Index() const override { return m_index; }
  void Indexed(int index) override { m_index = index; }

 private:
  int m_index = -1;
};

class IMatchMode {
 public:
  virtual ~IMatchMode() = default;
};

class MatchCameraCore : public OpalSingletonBehaviour<MatchCameraCore> {
 public:
  // Starts that camera-shake preset now.
  virtual void DoShake(int /*shakeIndex*/) {}
};
