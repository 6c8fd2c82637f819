#pragma once
// What a ship and the route cells it sails on see of each other. A cell
// holds the ship anchored on it through `IMatchShip`; the ship follows its
// route through `IMatchFairway`. The units themselves live with the turn
// flow (`match_engine/flow/features/match_ship.h`, `match_fairway.h`).
#include <cstdint>
#include <glm/vec3.hpp>

#include "match_engine/board/match_point.h"

class CGrid;

// The step from a fairway to the next: a plain sail, or a jump to the
// next fairway's neighbour on its entry side and a sail in from there.
enum class FairwayMove : std::int32_t { NORMAL = 0, WARP = 1 };

class IMatchFairway {
 public:
  virtual ~IMatchFairway() = default;
  virtual CGrid* Grid() const = 0;
  virtual IMatchFairway* Next() const = 0;
  virtual CPoint NextPoint() const = 0;
  // Where a ship leaving this fairway starts its move.
  virtual glm::vec3 InPosition() const = 0;
  virtual FairwayMove MoveType() const = 0;
};

class IMatchShip {
 public:
  virtual ~IMatchShip() = default;
  virtual void EnginStart(IMatchFairway* fairway) = 0;
  virtual void EnginStop(IMatchFairway* fairway, bool show) = 0;
};
