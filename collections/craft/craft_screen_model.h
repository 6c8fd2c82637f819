#pragma once
// What the craft workshop shows, built anew from the content tables, the
// player's state and the craft record each time the screen is built: the
// recipe rows in their order, the opening selection, a slot's start test
// and the finish-now price of the running craft.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/user_state_records.h"
#include "platform/content/assets.h"

class CraftScreenModel {
 public:
  // One row per recipe of the craft table in table order, each with the
  // slots whose slot and reward rows exist; icons from the atlases when
  // given (either may be missing).
  static std::vector<CCraftPieceInfo> BuildPieceInfos(const platform::SpriteAtlas* pointAtlas,
                                                      const platform::SpriteAtlas* itemAtlas);
  // The ability lines of the full set holding `itemUID`; empty when none.
  static std::string FullSetText(std::uint32_t itemUID);
  // The recipe order, for the player's stage, bookmarks and craft record.
  static void Sort(std::vector<CCraftPieceInfo>& rows);
  // The opening selection (row, slot): the crafting slot; else the second
  // row's first slot while its unlock stage is below the player's stage;
  // else the first row's. (-1, -1) for an empty list.
  static std::pair<int, int> ProcSelect(const std::vector<CCraftPieceInfo>& rows);
  static bool IsLocked(int unlockStage);
  // Whether `slot` may start: every cost paid, its item not owned, nothing
  // crafting and its recipe unlocked.
  static bool CanStart(const CCraftSlotInfo& slot);
  // The finish-now price of the running craft, now.
  static std::uint32_t ImmediatePrice();
};
