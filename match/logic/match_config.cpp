/*
 * Guards the theme's reference tables against bad indices and sizes the engine's tables from the
 * unit catalogue.
 */
#include "match/logic/match_config.h"

#include <iterator>

#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/engine_state.h"

// Gives null for an index outside the table and for a slot whose key is not valid. The pointer
// leads into the table itself, so resizing the table invalidates it.
platform::AssetReference* MatchConfig::At(std::vector<platform::AssetReference>& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
  platform::AssetReference& ref = table[static_cast<std::size_t>(index)];
  return ref.RuntimeKeyIsValid() ? &ref : nullptr;
}

const std::vector<platform::AssetReference>* MatchRuleTilesConfig::Of(int tileType) const {
  // The position is the tile type, so this order must follow MatchTileType: 4 gives the cover
  // tiles, 8 gives null.
  const std::vector<platform::AssetReference>* const table[] = {
      &GrassMatchRuleTile, &HoneyMatchRuleTile,       &BubbleMatchRuleTile,    &SuperBubbleMatchRuleTile,
      &CoverMatchRuleTile, &SuperCoverMatchRuleTile, &BubbleTwoMatchRuleTile, &SuperBubbleTwoMatchRuleTile};
  if (tileType < 0 || tileType >= static_cast<int>(std::size(table))) return nullptr;
  return table[tileType];
}

void MatchConfig::__StaticInit() {
  MatchBlock::__Config(CMatchCatalogue::kExtension, __ExtensionBuilders);
  using Row = __GOAL_::Row;
  // Holes, points, effects and airplane projectiles get no goal row.
  __GOAL_::__Config({Row(CMatchCatalogue::kExtension, false), Row(CMatchCatalogue::kBrick, false),
                     Row(CMatchCatalogue::kSkill, false), Row(CMatchCatalogue::kTile, false),
                     Row(CMatchCatalogue::kProp, false), Row(CMatchCatalogue::kSingle, false),
                     Row(CMatchCatalogue::kTower, false), Row(CMatchCatalogue::kFusion, false)});
}
