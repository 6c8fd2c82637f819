#pragma once
// The avatar dress-up's bookkeeping, without widgets: the owned clothes by
// type, the cells of the shown tab, per slot the record the server holds
// (applied) and the one picked in this visit (selected), which types the
// preview wears and which slots changed. The panel and the collection book
// drive it; every change to the preview goes through `IDressUpAvatar`, so
// the same rules dress the inventory's preview and the town's avatar.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/shell/item_tables.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_info.h"

enum class InventoryTabType : std::int32_t { ALL = 0, HAIR = 1, BODY = 2, ACCESSORY = 3, BACK_PACK = 4 };
struct InventoryTabTypeLayout {
  static constexpr std::int32_t COUNT = 5;
  static constexpr std::int32_t NONE = 5;
};

struct InventoryEquipInfo {
  std::uint32_t ItemUID = 0;
  int PieceIndex = -1;

  void Clear() { *this = {}; }
  void ClearPieceIndex() { PieceIndex = -1; }
  bool HasIndex() const { return PieceIndex >= 0; }
};

// What the preview is told: wear an item (its type says the slot), or take
// a type off.
class IDressUpAvatar {
 public:
  virtual ~IDressUpAvatar() = default;
  virtual void EquipItem(std::uint32_t itemUID) = 0;
  virtual void UnequipItem(LoadoutType type) = 0;
};

class CAvatarDressUp {
 public:
  static constexpr int SLOT_POS_LEN = 4;
  static constexpr std::array<LoadoutType, SLOT_POS_LEN> SLOT_TYPES{LoadoutType::HAIR, LoadoutType::BODY,
                                                                    LoadoutType::BACK_PACK, LoadoutType::UPPER_FACE};
  static constexpr std::array<int, SLOT_POS_LEN> LOADOUT_POS_BY_TYPE{0, 1, 2, 3};
  static constexpr std::array<std::uint32_t, SLOT_POS_LEN> LOADOUT_FILTER_BY_TYPE{1, 2, 4, 8};
  static constexpr std::array<LoadoutPosPlayer, SLOT_POS_LEN> LOADOUT_POS_BY_SLOT{
      LoadoutPosPlayer::HAIR, LoadoutPosPlayer::BODY, LoadoutPosPlayer::ACCESSORY_1, LoadoutPosPlayer::ACCESSORY_2};
  static constexpr std::array<InventoryTabType, SLOT_POS_LEN> TAB_BY_SLOT{
      InventoryTabType::HAIR, InventoryTabType::BODY, InventoryTabType::BACK_PACK, InventoryTabType::ACCESSORY};

  // The owned items the player-item table knows, in the order of the
  // owned list, grouped by type in the order the types are first met.
  // Either list empty leaves nothing owned.
  void BuildOwned(const std::map<std::uint32_t, ItemInfo>& owned,
                  const std::optional<std::map<std::uint32_t, PersistentPlayerItem>>& table);
  // The applied records from the user's loadout; the preview (none in a
  // bare count) wears them. Stale picks and changes of an earlier visit are
  // dropped.
  void Setup(const UserLoadoutInfo& loadout, std::unique_ptr<IDressUpAvatar> preview);
  // A preview that arrived after `Setup` (a copy made once its template
  // loaded) is dressed in the applied loadout and dressed from then on.
  void SetPreview(std::unique_ptr<IDressUpAvatar> preview);

  // Shows a tab; false when it is the tab already shown.
  bool SetTab(InventoryTabType tab);
  InventoryTabType Tab() const { return m_tab; }
  const std::vector<PersistentPlayerItem>& Pieces() const { return m_pieces; }
  bool IsEmptyList() const { return m_pieces.empty(); }
  bool IsApplied(int index) const;
  bool IsSelected(int index) const;

  // A touch on a cell: the cell picked for its slot is taken off (answers
  // false); any other asks for the item's model to be loaded (answers
  // true), and `Wear` finishes the pick once it has arrived.
  bool Pick(int index);
  void Wear(int index);
  // Puts the applied loadout back on the preview and drops the picks.
  void Reset();

  bool HasChanges() const { return m_changedFlags != 0; }
  bool IsChanged(LoadoutType type) const { return (m_changedFlags & bit(type)) != 0; }
  bool IsWorn(LoadoutType type) const { return (m_wearFlags & bit(type)) != 0; }
  // The changed slots, in ascending type order, with what to send (0 takes
  // the slot off).
  std::vector<CChangedPlayerItemInfo> ChangedItems() const;
  // The server accepted `sent`: the applied records follow it and the picks
  // are dropped.
  void Applied(const std::vector<CChangedPlayerItemInfo>& sent);
  // Dresses another avatar (the town's) in the applied loadout: every type
  // the preview does not wear comes off first.
  void DressAvatar(IDressUpAvatar& avatar) const;

  // What a slot button shows (0: nothing).
  std::uint32_t SlotIcon(int slot) const { return m_slotIcons[static_cast<std::size_t>(slot)]; }
  const InventoryEquipInfo& AppliedAt(int slot) const { return m_applied[static_cast<std::size_t>(slot)]; }
  const InventoryEquipInfo& SelectedAt(int slot) const { return m_selected[static_cast<std::size_t>(slot)]; }

 private:
  static std::uint32_t bit(LoadoutType type) { return 1u << static_cast<std::uint32_t>(type); }
  static int slotOf(LoadoutType type) { return LOADOUT_POS_BY_TYPE[static_cast<std::size_t>(type)]; }
  const PersistentPlayerItem* findOwned(std::uint32_t uid) const;
  void addPieces(const std::vector<PersistentPlayerItem>& items, std::uint32_t slotMask);
  void unequip(LoadoutType type);
  void updateChanged(LoadoutType type);

  std::map<std::uint32_t, PersistentPlayerItem> m_hasItems;
  std::vector<std::pair<LoadoutType, std::vector<PersistentPlayerItem>>> m_hasTypeItems;
  std::vector<PersistentPlayerItem> m_pieces;
  std::array<InventoryEquipInfo, SLOT_POS_LEN> m_applied{};
  std::array<InventoryEquipInfo, SLOT_POS_LEN> m_selected{};
  std::array<std::uint32_t, SLOT_POS_LEN> m_slotIcons{};
  std::uint32_t m_wearFlags = 0;
  std::uint32_t m_changedFlags = 0;
  InventoryTabType m_tab = static_cast<InventoryTabType>(InventoryTabTypeLayout::NONE);
  std::unique_ptr<IDressUpAvatar> m_preview;
};
