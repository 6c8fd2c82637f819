#pragma once
// The avatar of the player's character: loads the equipment piece of each
// loadout slot (HAIR, BODY, BACK_PACK, UPPER_FACE) by item id and fits it
// when it arrives. A second item for a slot replaces the slot's load at
// once (the first load's late arrival fits nothing) and the fitted piece
// when the new one arrives.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/app/resources/opal_resource.h"
#include "game/shell/item_tables.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_info.h"
#include "town/world/smr_avatar.h"

class PlayerAvatar : public SMRAvatar {
 public:
  static constexpr const char* kEquipmentPath = "Assets/Contents/Remote/Player/Prefabs/";

  void EquipItem(std::uint32_t itemID);
  void UnequipItem(LoadoutType slot);
  void UnequipAllItem();
  bool IsLoad() const { return m_loadCount > 0; }

  std::map<LoadoutType, std::shared_ptr<COpalPrefabT<SMREquipment>>> m_loadoutAsset;
  int m_loadCount = 0;

 protected:
  void onCleanup() override;
  // The player item of an id, from the game's player-item table; null when
  // the table lacks it.
  virtual const PersistentPlayerItem* findItem(std::uint32_t itemID) const;

  friend void WearTownLoadout(PlayerAvatar& avatar, const UserLoadoutInfo& loadout);
};

// Dresses the town's avatar from the player's loadout: only the slots the
// town avatar wears (HAIR, BODY, ACCESSORY_1, ACCESSORY_2: no emblem,
// assist, frame, badge or name effect), each non-empty id the player-item
// table knows.
void WearTownLoadout(PlayerAvatar& avatar, const UserLoadoutInfo& loadout);
