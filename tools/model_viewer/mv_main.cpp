/*
 * Holds the item tables and icon atlases that the viewer's panels share, all as static state.
 * LoadItemTable parses the text and passes it to SetItemData, which replaces the tables together
 * or not at all. LoadItemIcons takes the atlas leases and starts a routine that waits for the
 * loads and then calls SetItemIconLoaded, which sets the flag and notifies the panels. Row
 * pointers from the lookups point into the maps, so they must not be kept across SetItemData or
 * __Reset.
 */
#include "tools/model_viewer/mv_main.h"

#include "framework/foundation/opal_log.h"
#include "game/shell/table_reader.h"
#include "platform/routine/scheduler.h"
#include "ui/common/multi_reward.h"
#include "ui/common/ui_helper.h"

// The notice reaches only those listening when it is raised, so a panel checks this flag before it
// subscribes.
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
  // The maps are built as locals first, so a failure in one leaves the old tables whole.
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
  s_iconLeases.clear();
}

namespace {
template <class M>
const typename M::mapped_type* Find(const M& table, std::uint32_t uid) {
  const auto it = table.find(uid);
  // Gives null for an unknown id and, unlike operator[], adds no entry.
  return it != table.end() ? &it->second : nullptr;
}
}  // namespace

const PersistentItem* MVMain::Item(std::uint32_t uid) { return Find(s_itemTBL, uid); }
const PersistentPlayerItem* MVMain::PlayerItem(std::uint32_t uid) { return Find(s_playerItemTBL, uid); }
const PersistentFurnitureItem* MVMain::FurnitureItem(std::uint32_t uid) { return Find(s_furnitureItemTBL, uid); }

void MVMain::SetItemIconLoaded() {
  // Set before the call, so a listener that lists or equips items meanwhile already sees the icons
  // as loaded.
  isItemIconLoaded = true;
  // Calls a copy, because the panels remove their listeners from onItemIconLoaded while it is
  // being raised.
  const VoidDelegate<> listeners = onItemIconLoaded;
  if (listeners) listeners();
}

namespace {

// Takes the vector by value: the coroutine runs on after LoadItemIcons returns, when a reference
// to its local would dangle.
platform::Routine WaitForIcons(std::vector<IOpalAsyncPtr> loads) {
  // Waiting for one load after another takes no longer than the slowest, as all were started
  // beforehand. A null load is skipped.
  for (const IOpalAsyncPtr& load : loads) {
    while (load && !load->IsDone()) co_yield platform::WaitNextFrame{};
  }
  MVMain::SetItemIconLoaded();
}

}  // namespace

void MVMain::LoadItemIcons(platform::Component& host) {
  s_iconLeases.clear();
  std::vector<IOpalAsyncPtr> loads;
  for (const char* address : {CPomeloUIHelper::_ITEM_SPRITE_ATLAS, CPomeloUIHelper::_ITEM_FURNITURE_SPRITE_ATLAS}) {
    s_iconLeases.push_back(CRewardAtlasLease::Take(address));
    loads.push_back(s_iconLeases.back()->Load());
  }
  platform::StartRoutine(host, WaitForIcons(std::move(loads)));
}

const platform::SpriteAtlas* MVMain::IconAtlas(std::string_view address) {
  for (const auto& lease : s_iconLeases) {
    if (lease->Address() == address) return lease->Atlas();
  }
  return nullptr;
}

std::string MVMain::ItemIconAtlas(std::uint32_t uid) {
  const PersistentItem* item = Item(uid);
  // An id without an item row falls back to the items' atlas.
  return item != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*item) : CPomeloUIHelper::_ITEM_SPRITE_ATLAS;
}

platform::Sprite* MVMain::ItemIcon(std::uint32_t uid) {
  const platform::SpriteAtlas* atlas = IconAtlas(ItemIconAtlas(uid));
  return atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, uid) : nullptr;
}
