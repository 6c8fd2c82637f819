/*
 * Gives typed access to the stage's database and sizes its tables from the game's unit catalogue
 * when it initialises.
 */
#include "match/logic/pomelo_db.h"

#include "framework/foundation/opal_log.h"

PomeloDB* PomeloDB::Ext() {
  if (!IsExist()) return nullptr;
  auto* db = dynamic_cast<PomeloDB*>(MatchDB::Ext());
  if (db == nullptr) OpalLog::Error("[Match] PomeloDB.Ext: the stage's database is not the game's!");
  return db;
}

void PomeloDB::initialize() {
  CUnitTableSizes sizes;
  sizes.extension = CMatchCatalogue::kExtension;
  sizes.skill = CMatchCatalogue::kSkill;
  sizes.tile = CMatchCatalogue::kTile;
  sizes.prop = CMatchCatalogue::kProp;
  sizes.single = CMatchCatalogue::kSingle;
  sizes.tower = CMatchCatalogue::kTower;
  // The entries follow the kind codes of CHashType: extension 0, brick 1, skill 2, tile 3, prop 4,
  // single 5, tower 6, fusion 7.
  sizes.sums = {CMatchCatalogue::kExtension, CMatchCatalogue::kBrick,  CMatchCatalogue::kSkill,
                CMatchCatalogue::kTile,      CMatchCatalogue::kProp,   CMatchCatalogue::kSingle,
                CMatchCatalogue::kTower,     CMatchCatalogue::kFusion};
  sizes.madeSkill = CMatchCatalogue::kSkill;
  createTables(sizes);
}
