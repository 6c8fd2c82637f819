#pragma once
// The game's unit factory on the board: the engine's `Build` dispatches to
// the function of the record's kind, which takes an instance from the
// family's resource control, clears the cell's layer, places the unit and
// lets it configure itself. `SpawnUnit` builds later, with the cell closed
// to entry and the board kept unsettled until the pooled job has run.
#include <utility>

#include "match_engine/board/unit_builder.h"

class CGrid;

class PomeloUnitBuilder : public MatchUnitBuilderCore {
 public:
  static PomeloUnitBuilder* Ext();
  void SpawnUnit(float delay, CGrid* target, const std::shared_ptr<CSpawnUnitInfo>& info);

 // Rows and columns a prop of that type covers: the rows above its point
  // and the columns to its right (a test may set another size).
  static std::pair<int, int> PropFootprint(int propType);
  static void __SetPropFootprint(int propType, int rows, int cols);
  static void __ResetPropFootprints();

 protected:
  void initFunctors() override;

 private:
  MatchGridUnit* buildBlock(MatchUnitKind kind, const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info,
                            bool force);
  MatchGridUnit* buildTile(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force);
  MatchGridUnit* buildTower(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force);
  MatchGridUnit* buildProp(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force);
};
