#include "tools/model_viewer/mv_main.h"

#include "framework/foundation/opal_log.h"
#include "game/shell/table_reader.h"

bool MVMain::isItemIconLoaded = false;
VoidDelegate<> MVMain::onItemIconLoaded;

MVItemKind MVHelper::GetMVItemKind(ItemKind kind) {
  const auto k = static_cast<std::int32_t>(kind);
  if (k >= static_cast<std::int32_t>(ItemKind::FURNITURE_POS_1) && k <= static_cast<std::int32_t>(ItemKind::FURNITURE_POS_31)) {
    return MVItemKind::FURNITURE;
  }
  return k >= 0 && k < 3 ? MVItemKind::SKIN : MVItemKind::OTHERS;
}

bool MVMain::SetItemData(const PersistentItemData& data) {
  auto items = data.ItemsToDic();
  auto players = data.PlayerItemsToDic();
  auto furniture = data.FurnitureToDic();
  if (!items || !players || !furniture) return false;
  s_itemTBL = std::move(*items);
  s_playerItemTBL = std::move(*players);
  s_furnitureItemTBL = std::move(*furniture);
  s_data = data;
  return true;
}

bool MVMain::LoadItemTable(std::string_view text) {
  std::string error;
  const std::optional<PersistentItemData> data = ParseTable<PersistentItemData>(text, &error);
  if (!data) {
    OpalLog::Error(std::string("[Viewer] item table: ") + error);
    return false;
  }
  return SetItemData(*data);
}

void MVMain::__Reset() {
  s_data.reset();
  s_itemTBL.clear();
  s_playerItemTBL.clear();
  s_furnitureItemTBL.clear();
  isItemIconLoaded = false;
  onItemIconLoaded = nullptr;
}

namespace {
template <class M>
const typename M::mapped_type* Find(const M& table, std::uint32_t uid) {
  const auto it = table.find(uid);
  return it != table.end() ? &it->second : nullptr;
}
}  // namespace

const PersistentItem* MVMain::Item(std::uint32_t uid) { return Find(s_itemTBL, uid); }
const PersistentPlayerItem* MVMain::PlayerItem(std::uint32_t uid) { return Find(s_playerItemTBL, uid); }
const PersistentFurnitureItem* MVMain::FurnitureItem(std::uint32_t uid) { return Find(s_furnitureItemTBL, uid); }

void MVMain::SetItemIconLoaded() {
  isItemIconLoaded = true;
  const VoidDelegate<> listeners = onItemIconLoaded;
  if (listeners) listeners();
}
