#pragma once
// The loadout list beside the explorer: the avatar's four equipment slots
// (hair, body, face, back), the item in each, and an unequip button per
// slot that is shown only while its slot holds an item. The avatar
// viewport fills and empties the slots and sets the two callbacks.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "framework/foundation/delegates.h"
#include "game/shell/user_enums.h"
#include "platform/object/object.h"

namespace platform {
class Sprite;
}  // namespace platform

// One slot of the list.
struct LoadoutItemPiece {
  LoadoutType loadoutType = LoadoutType::HAIR;
  std::optional<std::uint32_t> item;  // the slot's player item, none when empty
  bool iconSet = false;
  // The unequip button and the "holds an item" mark follow the slot.
  bool UnequipBtnShown() const { return item.has_value(); }
  // Takes the item, with its icon once the atlases are in.
  void Setup(std::uint32_t uid);
  void Clear() {
    item.reset();
    iconSet = false;
  }
  void SetupIcon() { iconSet = item.has_value(); }
  // The item's sprite in the items' atlas; null while empty, before
  // `SetupIcon` or without that sprite.
  platform::Sprite* Icon() const;
  void SetLoadoutType(LoadoutType type) { loadoutType = type; }
};

class LoadoutItemUI final : public platform::Component {
 public:
  LoadoutItemUI();

  // Listens for the icon atlases when they are not in yet.
  void Awake() override;
  void OnDestroy() override;
  // The atlases are in: stops listening, then each filled slot takes its
  // item's icon.
  void OnItemIconLoaded();

  // Fills the slot its player row names; an id without a row logs one
  // error line and keeps the slots.
  void EquipItem(std::uint32_t itemUID);
  void UnequipItem(LoadoutType loadoutType);
  // Clicks reaching a slot: each calls its callback only when the slot
  // holds an item and the callback is set.
  void OnItemPieceClick(LoadoutType loadoutType);
  void OnItemPieceUnequipClick(LoadoutType loadoutType);

  const LoadoutItemPiece& Slot(LoadoutType loadoutType) const;
  // The slots in display order: hair, body, face, back.
  const std::array<LoadoutItemPiece, 4>& itemPieces() const { return m_pieces; }

  std::function<void(LoadoutType, std::uint32_t)> onItemClick;
  std::function<void(LoadoutType, std::uint32_t)> onItemUnequipClick;
  // Raised after every change of a slot (the drawn list follows it).
  std::function<void()> onChanged;

 private:
  LoadoutItemPiece* find(LoadoutType loadoutType);
  std::array<LoadoutItemPiece, 4> m_pieces;
  VoidDelegate<> m_iconListener;
};
