/*
 * Runs bulk operations over a subarea's points through the running board, and does nothing while
 * there is no board. A squad works on its own object and what lies under it instead.
 */
#include "match_engine/flow/features/match_subarea.h"

#include "match_engine/board/grid.h"
#include "match_engine/board/unit_templates.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/world.h"

void MatchSubarea::VanishForBlockLayerUnit() {
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return;
  for (const CPoint& point : m_points) {
    const CGrid* grid = board->_Area(point);
    if (grid == nullptr) continue;
    if (MatchGridUnit* unit = grid->Item(MatchUnitLayer::PLAYGROUND)) unit->Vanish();
  }
}

void MatchSubarea::VanishAllUnits() {
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return;
  for (const CPoint& point : m_points) {
    const CGrid* grid = board->_Area(point);
    if (grid == nullptr || !grid->HasUnits()) continue;
    // One cell is emptied before the next point is visited: for points A and B the order is A sky,
    // A playground, A underground, then B sky.
    for (const MatchUnitLayer layer : {MatchUnitLayer::SKY, MatchUnitLayer::PLAYGROUND, MatchUnitLayer::UNDERGROUND}) {
      if (MatchGridUnit* unit = grid->Item(layer)) unit->Vanish();
    }
  }
}

void MatchSubarea::SetSkipON() {
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return;
  for (const CPoint& point : m_points) board->SetSkipON(point);
}

void MatchSquad::initialize() { GetGameObject().SetTag(kTag); }

void MatchSquad::Vanish() {
  // Without a current world nothing is destroyed and the squad stays.
  if (platform::World* world = platform::World::Current()) world->Destroy(GetGameObject());
}

void MatchSquad::ResetLimitOfBlockMakers() {
  const std::vector<IMatchBlockMaker*> makers = GetGameObject().GetComponentsInChildren<IMatchBlockMaker>();
  // Walks the found list backwards, so of makers found as 0, 1, 2 the first to be reset is 2.
  for (auto it = makers.rbegin(); it != makers.rend(); ++it) (*it)->ResetLimit();
}
