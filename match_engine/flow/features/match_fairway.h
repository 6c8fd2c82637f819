#pragma once
// A fairway: one cell of a ship's route, placed in the stage. Its cell
// refuses falling blocks unless a ship is anchored there. A fairway that
// starts with a ship loads the ship's template and makes the ship, anchored
// at its cell, before it enables; enabling starts the anchored ship's
// engine, disabling stops it.
//
// A route must never end: a fairway without a next fairway, or whose point
// names no cell of the board, is refused when it loads (logged; it makes no
// ship and leaves its cell alone), so no ship can sail off its route.
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "framework/app/resources/opal_resource.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_ship_interface.h"
#include "match_engine/board/unit_templates.h"
#include "match_engine/flow/features/match_ship.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"

class MatchFairway : public MatchAutoOtherTemplate, public IMatchFairway {
 public:
  CGrid* Grid() const override { return m_ownerGrid; }
  IMatchFairway* Next() const override { return m_nextFairway.Get(); }
  CPoint NextPoint() const override;
  glm::vec3 InPosition() const override { return m_inPosition; }
  FairwayMove MoveType() const override { return m_moveType; }
  const CPoint& Point() const { return m_point; }
  bool HasShip() const { return m_hasShip; }
  // Refused when it loaded: it takes no part in the stage.
  bool IsRefused() const { return m_refused; }

  // Set in the editor.
  CPoint m_point;
  bool m_hasShip = false;
  bool m_appearShip = false;
  platform::Ref<MatchFairway> m_nextFairway;
  FairwayMove m_moveType = FairwayMove::NORMAL;
  CardinalDirection m_entryDirection = CardinalDirection::NORTH;
  bool m_vanishUnitAtDisabled = false;

 protected:
  // The address of the ship's object template (the game's stage tuning).
  virtual std::string getShipAssetReference() const = 0;

  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;
  void onCleanup() override;

 private:
  bool refuse(const std::string& why);
  void loadShip();
  platform::Routine co_makeShip();
  IMatchShip* anchoredShip() const;
  void vanishPlaygroundUnit() const;

  // The board's cell; cells never move while their board lives, and the
  // fairway is checked against the running board before it touches it.
  CGrid* m_ownerGrid = nullptr;
  glm::vec3 m_inPosition{0.0f};
  std::shared_ptr<COpalPrefabT<MatchShip>> m_shipPrefab;
  bool m_refused = false;

 public:
  FIELDS(m_point, m_hasShip, m_appearShip, m_nextFairway, m_moveType, m_entryDirection, m_vanishUnitAtDisabled)
};
