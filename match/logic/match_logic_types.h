#pragma once
// The stage's own component types and the engine's ones a stage scene
// authors, registered once under their names for content.
#include "match_engine/flow/features/path_finder.h"

// The game's path finder: each notified cell's block surfs and shows the
// path notice (path_notice.h).
class PomeloPathFinder final : public MatchPathFinder {
 protected:
  void playFX(CGrid* prevGrid, CGrid* grid) override;
  void readyFX() override;
};

void RegisterMatchLogicTypes();
