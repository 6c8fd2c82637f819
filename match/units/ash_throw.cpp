/*
 * Takes up to two random bricks from the match database, holds each one under the caller's possess
 * id, sends a projectile to it and queues the single for its cell. Hold, flight and build are
 * joined only by the delays the caller passes in.
 */
#include "match/units/ash_throw.h"

#include <memory>

#include "match/logic/pomelo_unit_builder.h"
#include "match/logic/prop_box_reward.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/block/match_single.h"
#include "match_engine/flow/stage/match_db.h"

void ThrowAsh(const CPoint& from, const CAshThrow& ash, std::vector<CPoint>* targets) {
  MatchDB* db = MatchDB::Ext();
  if (db == nullptr) return;
  const auto bricks = db->GetRandomPureBricsks(2);
  if (bricks.empty()) return;
  auto info = std::make_shared<CSingleSpawnInfo>(static_cast<int>(ash.lands), SpawnUnitFlag::NONE, 1);
  PomeloUnitBuilder* builder = PomeloUnitBuilder::Ext();
  for (auto it = bricks.rbegin(); it != bricks.rend(); ++it) {
    MatchBrick* brick = it->Get();
    if (brick == nullptr || brick->Grid() == nullptr) continue;
    brick->Possess(ash.possessID);
    // When no projectile can be made, just the flight is skipped: the brick stays held, its cell
    // is still reported and the single is still queued.
    if (MatchPropRewardProjectile* projectile = MatchPropRewardProjectile::Make(ash.name, ash.sprite)) {
      projectile->Launch(from, brick->Point(), ash.lapTime, ash.readyDelay, ash.endDelay);
    }
    if (targets != nullptr) targets->push_back(brick->Point());
    if (builder != nullptr) builder->SpawnUnit(ash.landDelay, brick->Grid(), info);
  }
}
