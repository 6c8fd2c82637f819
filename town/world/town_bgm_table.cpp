/*
 * Groups the music rows by item once and keeps the result, so rows added later go unseen.
 */
#include "town/world/town_bgm_table.h"

const PersistentTownBgmData::BgmByItem& PersistentTownBgmData::GetBgmFurnitureInfos() {
  if (dicBgmFurnitureInfos) return *dicBgmFurnitureInfos;
  BgmByItem& byItem = dicBgmFurnitureInfos.emplace();
  for (const PersistentTownBgmInfo& row : townBgmInfos) byItem[row.ItemUID].push_back(row);
  return byItem;
}
