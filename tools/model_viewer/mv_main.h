#pragma once
// The model viewer's root: the item tables it lists (kept in the item
// table's row order as well as by id), and the icon-loaded notice the
// panels follow. Nothing here is saved or sent.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/delegates.h"
#include "game/shell/item_tables.h"
#include "game/shell/user_enums.h"
#include "platform/object/object.h"

class CRewardAtlasLease;
namespace platform {
class Sprite;
class SpriteAtlas;
}  // namespace platform

enum class MVItemKind : std::int32_t { OTHERS = 0, SKIN = 1, FURNITURE = 2 };

class MVHelper {
 public:
  // FURNITURE for the furniture positions (50..80), SKIN for hair, body and
  // accessory (0..2), OTHERS for the rest.
  static MVItemKind GetMVItemKind(ItemKind kind);
};

class MVMain {
 public:
  static constexpr const char* kItemTable = "Assets/Contents/Remote/Preload/ScriptDatas/PersistentItemTable";

  // Builds the dictionaries; false (and one error line) when the rows do
  // not make them (a duplicated id).
  static bool SetItemData(const PersistentItemData& data);
  // Reads the item table's text; false with one error line when it does
  // not parse.
  static bool LoadItemTable(std::string_view text);
  static void __Reset();

  static const std::optional<PersistentItemData>& ItemData() { return s_data; }
  static const PersistentItem* Item(std::uint32_t uid);
  static const PersistentPlayerItem* PlayerItem(std::uint32_t uid);
  static const PersistentFurnitureItem* FurnitureItem(std::uint32_t uid);

  static bool isItemIconLoaded;
  static VoidDelegate<> onItemIconLoaded;
  static void SetItemIconLoaded();
  // Takes the two icon atlases the game's screens share (the items' and the
  // furniture's) and, on `host`, waits for both; then the icons count as
  // loaded. An atlas that never arrives leaves its items without icons.
  static void LoadItemIcons(platform::Component& host);
  // A loaded icon atlas by address; null before it has arrived or for an
  // atlas the viewer does not take.
  static const platform::SpriteAtlas* IconAtlas(std::string_view address);
  // The icon of an item: the sprite named for its id in the atlas of its
  // kind; null without that atlas or sprite.
  static platform::Sprite* ItemIcon(std::uint32_t uid);
  // The icon atlas of an item's kind, as the game's screens choose it.
  static std::string ItemIconAtlas(std::uint32_t uid);

 private:
  static inline std::optional<PersistentItemData> s_data;
  static inline std::map<std::uint32_t, PersistentItem> s_itemTBL;
  static inline std::map<std::uint32_t, PersistentPlayerItem> s_playerItemTBL;
  static inline std::map<std::uint32_t, PersistentFurnitureItem> s_furnitureItemTBL;
  static inline std::vector<std::shared_ptr<CRewardAtlasLease>> s_iconLeases;
};
