/*
 * Tracks what the player wears in four slots by keeping two records per slot, the applied one and
 * the picked one, and passes each change on to an optional preview. BuildOwned fills the owned
 * lists, Setup then loads the applied records and forgets the shown tab, and SetTab builds the
 * cells. A touch goes through Pick and then Wear; ChangedItems lists what to send and Applied
 * takes over what was accepted. Wear and change flags are indexed by type, records and icons by
 * slot.
 */
#include "collections/inventory/avatar_dress_up.h"

namespace {

// Bit n stands for slot n, the index into the applied and selected records, not for a LoadoutType.
constexpr std::uint32_t kAllSlots = 0b1111;

// The slots whose records a tab's cells can show.
std::uint32_t SlotsOfTab(InventoryTabType tab) {
  switch (tab) {
    case InventoryTabType::ALL: return kAllSlots;
    case InventoryTabType::HAIR: return 0b0001;
    case InventoryTabType::BODY: return 0b0010;
    // Both tabs look at slots 2 and 3 (0b1100); TypeOfTab is what limits their cells to a single
    // type.
    case InventoryTabType::ACCESSORY:
    case InventoryTabType::BACK_PACK: return 0b1100;
  }
  return 0;
}

// No value means no filter, which is how ALL takes in every type.
std::optional<LoadoutType> TypeOfTab(InventoryTabType tab) {
  switch (tab) {
    case InventoryTabType::HAIR: return LoadoutType::HAIR;
    case InventoryTabType::BODY: return LoadoutType::BODY;
    case InventoryTabType::ACCESSORY: return LoadoutType::UPPER_FACE;
    case InventoryTabType::BACK_PACK: return LoadoutType::BACK_PACK;
    case InventoryTabType::ALL: break;
  }
  return std::nullopt;
}

bool ValidType(LoadoutType type) {
  const auto t = static_cast<std::int32_t>(type);
  return t >= 0 && t < CAvatarDressUp::SLOT_POS_LEN;
}

}  // namespace

void CAvatarDressUp::BuildOwned(const std::map<std::uint32_t, ItemInfo>& owned,
                                const std::optional<std::map<std::uint32_t, PersistentPlayerItem>>& table) {
  m_hasItems.clear();
  m_hasTypeItems.clear();
  if (!table || table->empty() || owned.empty()) return;
  for (const auto& [uid, info] : owned) {
    const auto it = table->find(uid);
    // A type outside the four slots would index past the slot tables.
    if (it == table->end() || !ValidType(it->second.Type)) continue;
    const PersistentPlayerItem& item = it->second;
    // A linear search over a vector keeps the groups in first-met order, which a map keyed by type
    // would lose. Owned items 10 (BODY), 11 (HAIR) and 12 (BODY) give BODY {10, 12}, then HAIR
    // {11}.
    auto group = m_hasTypeItems.begin();
    while (group != m_hasTypeItems.end() && group->first != item.Type) ++group;
    if (group == m_hasTypeItems.end()) group = m_hasTypeItems.insert(group, {item.Type, {}});
    group->second.push_back(item);
    m_hasItems.emplace(uid, item);
  }
}

void CAvatarDressUp::Setup(const UserLoadoutInfo& loadout, std::unique_ptr<IDressUpAvatar> preview) {
  m_preview = std::move(preview);
  m_wearFlags = 0;
  m_changedFlags = 0;
  // With no tab shown, the next SetTab rebuilds the cells even for the tab of the last visit. That
  // rebuild is needed, because the applied records start below with index -1 and addPieces is what
  // gives them a cell.
  m_tab = static_cast<InventoryTabType>(InventoryTabTypeLayout::NONE);
  m_pieces.clear();
  for (int slot = 0; slot < SLOT_POS_LEN; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    const std::uint32_t uid = loadout.Player[static_cast<std::size_t>(LOADOUT_POS_BY_SLOT[s])];
    m_applied[s] = {uid, -1};
    m_selected[s].Clear();
    m_slotIcons[s] = uid;
    if (uid == 0) continue;
    // A worn item the owned list lacks still counts as worn in its slot.
    const PersistentPlayerItem* item = findOwned(uid);
    m_wearFlags |= bit(item != nullptr ? item->Type : SLOT_TYPES[s]);
    if (m_preview) m_preview->EquipItem(uid);
  }
}

void CAvatarDressUp::SetPreview(std::unique_ptr<IDressUpAvatar> preview) {
  m_preview = std::move(preview);
  if (m_preview) DressAvatar(*m_preview);
}

const PersistentPlayerItem* CAvatarDressUp::findOwned(std::uint32_t uid) const {
  const auto it = m_hasItems.find(uid);
  return it == m_hasItems.end() ? nullptr : &it->second;
}

bool CAvatarDressUp::SetTab(InventoryTabType tab) {
  if (tab == m_tab) return false;
  m_tab = tab;
  m_pieces.clear();
  // Piece indexes point into the list just emptied, so they go, while the item uids stay. A pick
  // made on another tab therefore survives and gets an index again once its cell is shown.
  for (auto& record : m_applied) record.ClearPieceIndex();
  for (auto& record : m_selected) record.ClearPieceIndex();
  const std::uint32_t slots = SlotsOfTab(tab);
  const std::optional<LoadoutType> type = TypeOfTab(tab);
  for (const auto& [groupType, items] : m_hasTypeItems) {
    if (!type || *type == groupType) addPieces(items, slots);
  }
  return true;
}

void CAvatarDressUp::addPieces(const std::vector<PersistentPlayerItem>& items, std::uint32_t slotMask) {
  for (const PersistentPlayerItem& item : items) {
    // The index runs on across calls: on ALL, if the first group has 3 pieces, the second group
    // starts at 3.
    const int index = static_cast<int>(m_pieces.size());
    m_pieces.push_back(item);
    for (std::size_t slot = 0; slot < SLOT_POS_LEN; ++slot) {
      if ((slotMask & (1u << slot)) == 0) continue;
      if (m_applied[slot].ItemUID == item.ItemUID) m_applied[slot].PieceIndex = index;
      if (m_selected[slot].ItemUID == item.ItemUID) m_selected[slot].PieceIndex = index;
    }
  }
}

bool CAvatarDressUp::IsApplied(int index) const {
  for (const auto& record : m_applied) {
    // HasIndex keeps an index of -1 from matching records that have no cell on this tab.
    if (record.PieceIndex == index && record.HasIndex()) return true;
  }
  return false;
}

bool CAvatarDressUp::IsSelected(int index) const {
  for (const auto& record : m_selected) {
    if (record.PieceIndex == index && record.HasIndex()) return true;
  }
  return false;
}

bool CAvatarDressUp::Pick(int index) {
  if (index < 0 || index >= static_cast<int>(m_pieces.size())) return false;
  const PersistentPlayerItem& item = m_pieces[static_cast<std::size_t>(index)];
  // Only the picked record counts here. Touching a cell that is applied but not picked answers
  // true, and Wear then records it as a pick equal to the applied item.
  if (m_selected[static_cast<std::size_t>(slotOf(item.Type))].PieceIndex == index) {
    unequip(item.Type);
    return false;
  }
  return true;
}

void CAvatarDressUp::Wear(int index) {
  if (index < 0 || index >= static_cast<int>(m_pieces.size())) return;
  const PersistentPlayerItem item = m_pieces[static_cast<std::size_t>(index)];
  // The types that must come off first. Each filter in the table is a single bit, so a piece
  // displaces only its own type: type 2 has filter 4, which is bit(2).
  const std::uint32_t displaced = LOADOUT_FILTER_BY_TYPE[static_cast<std::size_t>(item.Type)];
  for (std::size_t t = 0; t < SLOT_POS_LEN; ++t) {
    const auto type = static_cast<LoadoutType>(t);
    if ((m_wearFlags & displaced & bit(type)) != 0) unequip(type);
  }
  const auto slot = static_cast<std::size_t>(slotOf(item.Type));
  m_selected[slot] = {item.ItemUID, index};
  m_slotIcons[slot] = item.ItemUID;
  if (m_preview) m_preview->EquipItem(item.ItemUID);
  m_wearFlags |= bit(item.Type);
  updateChanged(item.Type);
}

// Leaves uid 0 in the selected record; for a changed slot that 0 is what ChangedItems sends to
// empty it.
void CAvatarDressUp::unequip(LoadoutType type) {
  const auto slot = static_cast<std::size_t>(slotOf(type));
  m_slotIcons[slot] = 0;
  m_selected[slot].Clear();
  if (m_preview) m_preview->UnequipItem(type);
  m_wearFlags &= ~bit(type);
  updateChanged(type);
}

void CAvatarDressUp::updateChanged(LoadoutType type) {
  const auto slot = static_cast<std::size_t>(slotOf(type));
  // Compares uids, so going back undoes a change. With 7 applied, picking 9 sets the bit and
  // picking 7 again clears it; taking 7 off compares 7 with 0 and sets it.
  if (m_applied[slot].ItemUID != m_selected[slot].ItemUID) {
    m_changedFlags |= bit(type);
  } else {
    m_changedFlags &= ~bit(type);
  }
}

void CAvatarDressUp::Reset() {
  // Without changes the preview already matches the applied records, so only the picks are
  // dropped.
  if (m_changedFlags != 0) {
    for (std::size_t slot = 0; slot < SLOT_POS_LEN; ++slot) {
      const std::uint32_t applied = m_applied[slot].ItemUID;
      m_slotIcons[slot] = applied;
      if (applied != 0) {
        if (m_preview) m_preview->EquipItem(applied);
        const PersistentPlayerItem* item = findOwned(applied);
        m_wearFlags |= bit(item != nullptr ? item->Type : SLOT_TYPES[slot]);
      } else if (m_selected[slot].ItemUID != 0) {
        if (m_preview) m_preview->UnequipItem(SLOT_TYPES[slot]);
        m_wearFlags &= ~bit(SLOT_TYPES[slot]);
      }
    }
    m_changedFlags = 0;
  }
  for (auto& record : m_selected) record.Clear();
}

std::vector<CChangedPlayerItemInfo> CAvatarDressUp::ChangedItems() const {
  std::vector<CChangedPlayerItemInfo> out;
  for (std::size_t t = 0; t < SLOT_POS_LEN; ++t) {
    const auto type = static_cast<LoadoutType>(t);
    // The flag is needed because a selected uid of 0 is ambiguous: it means both "not touched" and
    // "taken off".
    if (!IsChanged(type)) continue;
    const int slot = slotOf(type);
    out.emplace_back(slot, m_selected[static_cast<std::size_t>(slot)].ItemUID);
  }
  return out;
}

void CAvatarDressUp::Applied(const std::vector<CChangedPlayerItemInfo>& sent) {
  for (const CChangedPlayerItemInfo& info : sent) {
    if (info.LoadoutPos < 0 || info.LoadoutPos >= SLOT_POS_LEN) continue;
    const auto slot = static_cast<std::size_t>(info.LoadoutPos);
    // The cell index comes from the pick, so this must run before the picks are cleared below. The
    // applied mark then moves to the new cell without a rebuild of the tab.
    m_applied[slot] = {info.ItemUID, m_selected[slot].PieceIndex};
  }
  for (auto& record : m_selected) record.Clear();
  m_changedFlags = 0;
}

void CAvatarDressUp::DressAvatar(IDressUpAvatar& avatar) const {
  for (std::size_t t = 0; t < SLOT_POS_LEN; ++t) {
    const auto type = static_cast<LoadoutType>(t);
    if (!IsWorn(type)) avatar.UnequipItem(type);
  }
  for (const auto& record : m_applied) {
    // A uid of 0 is an empty slot and has nothing to put on.
    if (record.ItemUID != 0) avatar.EquipItem(record.ItemUID);
  }
}
