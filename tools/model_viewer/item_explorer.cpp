/*
 * Keeps the item list in step with the chosen tabs, the icon load and the items marked active. A
 * click that changes a tab raises the tab manager's onTabChange, which the constructor points at
 * ShowPieces; ItemExplorer::SetActiveTab goes round that callback and relists directly. A rebuilt
 * piece takes its mark from m_activeUIDs, which is kept apart from the list, so marks survive a
 * change of tab. Relisting, marking and the arrival of the icons end in onListed.
 */
#include "tools/model_viewer/item_explorer.h"

#include <algorithm>

#include "tools/model_viewer/mv_main.h"

namespace {
// Stamps the tab on every row, since the rows are written without one and OnSubTabClick picks its
// table and current pointer by it.
std::vector<SubTab> Tagged(std::vector<SubTab> table, TabType tab) {
  for (SubTab& s : table) s.tabType = tab;
  return table;
}
}  // namespace

const std::vector<SubTab>& ItemExplorerTabMgr::SKIN_SUBTABS() {
  // Built once, on the first call, and constant afterwards, so its entries keep their addresses.
  // The current sub tab pointers and the address comparison in OnSubTabClick depend on that.
  static const std::vector<SubTab> table =
      Tagged({{"ALL"}, {"頭髮", 0}, {"衣服", 1}, {"臉部", 3}, {"背後", 2}}, TabType::SKIN);
  return table;
}

const std::vector<SubTab>& ItemExplorerTabMgr::FURNITURE_SUBTABS() {
  static const std::vector<SubTab> table = Tagged(
      {{"ALL"},         {"工作桌", 50},   {"收音機", 51},   {"展示桌", 52},   {"辦公桌椅", 53}, {"地毯", 54},
       {"辦公櫃子", 55}, {"櫃台", 56},     {"壁爐", 57},     {"衣櫃", 58},     {"櫥櫃", 59},     {"搖椅", 60},
       {"衣帽架", 61},   {"矮櫃", 62},     {"壁紙", 63},     {"地板", 64},     {"樓梯", 65},     {"磚桌", 67},
       {"布料捲", 68},   {"浴缸", 69},     {"洗手台", 70},   {"馬桶", 71},     {"庭院桌子", 72}, {"庭院噴泉", 73},
       {"庭院椅子", 74}, {"庭院倉庫", 76}, {"庭院步道", 77}},
      TabType::FURNITURE);
  return table;
}

const SubTab* ItemExplorerTabMgr::GetSubTab(TabType tab) const {
  switch (tab) {
    case TabType::SKIN: return currSkinSubTab;
    case TabType::FURNITURE: return currFurnitureSubTab;
  }
  return nullptr;
}

void ItemExplorerTabMgr::OnTabClick(TabType tab) {
  if (tab == currTabType) return;
  currTabType = tab;
  if (onTabChange) onTabChange();
}

void ItemExplorerTabMgr::OnSubTabClick(const SubTab& subTab) {
  // A reference to the member pointer, so that the assignment below changes the tab's own
  // remembered entry.
  const SubTab*& current = subTab.tabType == TabType::SKIN ? currSkinSubTab : currFurnitureSubTab;
  const auto& table = subTab.tabType == TabType::SKIN ? SKIN_SUBTABS() : FURNITURE_SUBTABS();
  // Entries are compared as the table's own objects.
  const auto it = std::find_if(table.begin(), table.end(), [&](const SubTab& s) { return &s == &subTab; });
  // A copy of an entry is ignored even when its name and value match, because its address is not
  // in the table.
  if (it == table.end() || current == &*it) return;
  current = &*it;
  if (onTabChange) onTabChange();
}

void ItemExplorerTabMgr::SetSubTab(TabType tab, std::optional<std::int32_t> value) {
  const auto& table = tab == TabType::SKIN ? SKIN_SUBTABS() : FURNITURE_SUBTABS();
  // Entry 0 is "ALL" in both tables, so it must stay first. SKIN with value 2 picks the fourth
  // slot entry, while FURNITURE with 66 matches no row and stays on "ALL".
  const SubTab* chosen = &table[0];
  if (value) {
    const auto it = std::find_if(table.begin(), table.end(), [&](const SubTab& s) { return s.value == value; });
    if (it != table.end()) chosen = &*it;
  }
  (tab == TabType::SKIN ? currSkinSubTab : currFurnitureSubTab) = chosen;
}

// Raises no onTabChange, so the caller has to relist by itself.
void ItemExplorerTabMgr::SetActiveTab(TabType tab, std::optional<std::int32_t> value) {
  currTabType = tab;
  SetSubTab(tab, value);
}

ItemExplorer::ItemExplorer() {
  tabMgr.onTabChange = [this] {
    const SubTab* sub = tabMgr.GetSubTab(tabMgr.tabType());
    ShowPieces(tabMgr.tabType(), sub != nullptr ? sub->value : std::nullopt);
  };
}

platform::Sprite* ItemPiece::Icon() const { return iconSet ? MVMain::ItemIcon(uid) : nullptr; }

void ItemExplorer::Awake() {
  if (MVMain::isItemIconLoaded) return;
  // The delegate is static and can outlast this component, so the listener holds a Ref and checks
  // it when called. The member keeps the same delegate for its later removal.
  const platform::Ref<ItemExplorer> self(this);
  m_iconListener = VoidDelegate<>([self] {
    if (ItemExplorer* e = self.Get()) e->OnItemIconLoaded();
  });
  MVMain::onItemIconLoaded += m_iconListener;
}

void ItemExplorer::OnDestroy() {
  if (m_iconListener) MVMain::onItemIconLoaded -= m_iconListener;
  m_iconListener = nullptr;
}

void ItemExplorer::OnItemIconLoaded() {
  if (m_iconListener) MVMain::onItemIconLoaded -= m_iconListener;
  m_iconListener = nullptr;
  // Covers the pieces listed before the atlases came; later ones get their icon in addPiece.
  for (ItemPiece& p : m_pieces) p.SetupIcon();
  if (onListed) onListed();
}

void ItemExplorer::SetActiveTab(TabType tab, std::optional<std::int32_t> value) {
  tabMgr.SetActiveTab(tab, value);
  ShowPieces(tab, value);
}

void ItemExplorer::ShowPieces(TabType tab, std::optional<std::int32_t> value) {
  m_pieces.clear();
  const auto& data = MVMain::ItemData();
  if (data) {
    if (tab == TabType::FURNITURE) {
      for (const PersistentFurnitureItem& row : data->Furniture) {
        // The kind is read from the item row, so a furniture row without one is left out. With
        // value 52, id 52000 is dropped by the modulo test, and 52001 is listed if its item's Kind
        // is 52.
        const PersistentItem* item = MVMain::Item(row.ItemUID);
        if (item == nullptr || row.ItemUID % 1000 == 0) continue;
        if (value && static_cast<std::int32_t>(item->Kind) != *value) continue;
        addPiece(row.ItemUID);
      }
    } else {
      for (const PersistentPlayerItem& row : data->Player) {
        if (value && static_cast<std::int32_t>(row.Type) != *value) continue;
        if (MVMain::Item(row.ItemUID) == nullptr) continue;
        addPiece(row.ItemUID);
      }
    }
  }
  if (onListed) onListed();
}

void ItemExplorer::addPiece(std::uint32_t uid) {
  const bool active = std::find(m_activeUIDs.begin(), m_activeUIDs.end(), uid) != m_activeUIDs.end();
  ItemPiece& listed = m_pieces.emplace_back(ItemPiece{uid, active});
  if (MVMain::isItemIconLoaded) listed.SetupIcon();
}

void ItemExplorer::SetItemIsActive(std::uint32_t uid, bool isActive) {
  const auto it = std::find(m_activeUIDs.begin(), m_activeUIDs.end(), uid);
  // An id is stored at most once, so one call with false undoes repeated calls with true. The
  // iterator is still valid for the erase, because the two branches exclude each other.
  if (isActive && it == m_activeUIDs.end()) m_activeUIDs.push_back(uid);
  if (!isActive && it != m_activeUIDs.end()) m_activeUIDs.erase(it);
  for (ItemPiece& p : m_pieces) {
    if (p.uid == uid) p.IsActive = isActive;
  }
  if (onListed) onListed();
}

void ItemExplorer::OnPieceClick(std::size_t index) {
  // The id is passed by value, so a handler may relist and clear m_pieces during the call.
  if (index < m_pieces.size() && onItemClick) onItemClick(m_pieces[index].uid);
}
