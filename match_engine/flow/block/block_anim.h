#pragma once
// What a block shows. The engine calls these at the moments the block
// passes through; what each looks like is the game's. A block without a
// controller is tolerated: the calls are skipped.
#include <memory>

#include "match_engine/board/match_directions.h"

class IMatchBlockAnimController {
 public:
  virtual ~IMatchBlockAnimController() = default;

  virtual void Clear() = 0;
  virtual void Reset() = 0;
  // A block that enters with a deploy or dispose move.
  virtual void PlayCreate() = 0;
  virtual void PlaySpawn() = 0;
  virtual void PlayIdle() = 0;
  virtual void PlayTouch(bool hint) = 0;
  virtual void PlayRejectMoving() = 0;
  virtual void ChangeMoving(MatchDirection dir) = 0;
  virtual void PlayMove(MatchDirection dir) = 0;
  virtual void PlayMoveEnd(bool hint) = 0;
  virtual void PlayDie() = 0;
  virtual void PlayGesture(int gesture) = 0;
  virtual void PlayEnable() = 0;
  virtual void PlayDisable() = 0;
  virtual void PlayDamageFX(int gesture) = 0;
};
