#pragma once
// The game's goal projectiles: a broken goal unit's copy flies to the goal
// display. `PomeloGoalProjectile` plays an effect resource's sounds and
// particles on its animation events; the brick's own returns to the pool of
// its colour instead of being destroyed.
#include "framework/app/resources/opal_object_pool.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/projectile.h"

class IMatchAnimController;
class CPomeloBrickGoalProjectilePool;

class PomeloGoalProjectile : public MatchGoalProjectile {
 public:
  void SetFXRes(MatchUnitFXResBase* res) { m_res = res; }

 protected:
  void onFXSound(int soundID) override;
  void onFX(int fxID) override;

  platform::Ref<MatchUnitFXResBase> m_res;
};

class PomeloBrickGoalProjectile : public PomeloGoalProjectile {
 public:
  void SetPool(CPomeloBrickGoalProjectilePool* pool) { m_pool = pool; }
  // Ends a flight before it lands: back to the pool (destroyed without one).
  void TakeBack() { vanish(); }
  // Builds a projectile for a brick colour from a copy of the brick's
  // skeleton (a bare object when the template has none).
  static PomeloBrickGoalProjectile* Make(int brickType, IMatchAnimController* ctrl, CPomeloBrickGoalProjectilePool* pool);

 protected:
  void vanish() override;

 private:
  CPomeloBrickGoalProjectilePool* m_pool = nullptr;  // the brick control's pool outlives its projectiles' flights
};

class CPomeloBrickGoalProjectilePool final : public CBuildObjectPool<PomeloBrickGoalProjectile> {
 public:
  CPomeloBrickGoalProjectilePool(int goalType, platform::GameObject* owner, IMatchAnimController* ctrl);
  void Release(PomeloBrickGoalProjectile* projectile) override;
  int GoalType() const { return m_goalType; }
  // Projectiles made by this pool, waiting or in flight.
  int Built() const { return m_built; }

 protected:
  PomeloBrickGoalProjectile* build() override;

 private:
  int m_goalType = -1;
  IMatchAnimController* m_ctrl = nullptr;  // on the brick template, which outlives the pool
  int m_built = 0;
};
