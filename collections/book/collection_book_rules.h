#pragma once
// The collection book's rules, apart from its screens: the records its set
// and item rows show, the order of the set list (incomplete sets before
// complete ones, each group by name), the four avatar-slot changes a
// complete clothes set applies, and what a purchase of a missing item
// asks, checks and sends. Everything reads the game's tables through a
// source, so the rules run (and are measured) without a screen.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/full_set_manager.h"
#include "game/shell/item_tables.h"
#include "game/shell/red_dot.h"
#include "game/shell/shop_table.h"
#include "game/shell/user_info.h"

namespace platform {
class Sprite;
}

// One set as its row shows it.
struct CCollectionBookFullSetPieceInfo {
  std::uint32_t m_uid = 0;
  std::string m_name;
  std::int32_t m_hasCount = 0;
  std::int32_t m_maxCount = 0;
  std::string m_strAbilitie;
  std::int32_t m_redDotCount = 0;

  bool IsComplete() const { return m_hasCount >= m_maxCount; }
};

// One item of the selected set as its row shows it.
struct CCollectionBookItemPieceInfo {
  std::uint32_t m_itemUID = 0;
  CollectionBookGainType m_gainType = CollectionBookGainType::StageClear;
  std::string m_gainDesc;
  std::uint32_t m_gainValue = 0;
  bool m_hasItem = false;
  platform::Sprite* m_sprite = nullptr;
  bool m_isRedDot = false;

  bool IsBuyable() const {
    return !m_hasItem && (m_gainType == CollectionBookGainType::Gold || m_gainType == CollectionBookGainType::Ruby);
  }
};

// What the rules read of the game. Each lookup may answer none.
struct CollectionBookSource {
  std::function<const CFullSetInfo*(std::uint32_t setID)> fullSet;
  std::function<const PersistentCollectionBookItem*(std::uint32_t itemUID)> bookItem;
  std::function<bool(std::uint32_t itemUID)> hasItem;
  // Whether the item is marked new at the page's red-dot position.
  std::function<bool(std::uint32_t itemUID)> isNew;
  std::function<std::string(const std::string& key)> localize;

  // The game's: the full-set registry, the collection-book tables, the
  // new-item marks at `pos` and the current language.
  static CollectionBookSource Game(RedDotPos pos);
};

namespace collection_book {

// The atlas addresses of the two pages' icons.
inline constexpr const char* kItemAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_ItemIcon";
inline constexpr const char* kFurnitureAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Factory_ItemIcon";

// The text key a book table names: the shipped tables write a key as
// "#KEY", as the item table does; a bare key is taken as it stands.
std::string TextKey(const std::string& named);

// A set's bonus lines: one per ability in table order, each the localized
// "ID_ABILITY_TOTAL_<kind>" formatted with the value, ending in a line
// break; empty for a set without abilities.
std::string AbilityText(const std::vector<CPersistentFullSetAbilityData>& abilities,
                        const std::function<std::string(const std::string&)>& localize);

// None when the entry names no set of the registry.
std::optional<CCollectionBookFullSetPieceInfo> MakeFullSetPieceInfo(const PersistentCollectionBookFullSet& entry,
                                                                     const CollectionBookSource& source);
// None when the item has no collection-book row. The sprite is left to the
// caller, who holds the atlas.
std::optional<CCollectionBookItemPieceInfo> MakeItemPieceInfo(std::uint32_t itemUID, const CollectionBookSource& source);

// Incomplete sets first, then complete ones; within each group by name,
// compared letter by letter without regard to case, then as written.
bool ListsBefore(const CCollectionBookFullSetPieceInfo& a, const CCollectionBookFullSetPieceInfo& b);
void SortFullSets(std::vector<CCollectionBookFullSetPieceInfo>& sets);

// The records of every entry that names a registry set, in list order.
template <class Entries>
std::vector<CCollectionBookFullSetPieceInfo> BuildFullSetList(const Entries& entries, const CollectionBookSource& source) {
  std::vector<CCollectionBookFullSetPieceInfo> out;
  out.reserve(entries.size());
  for (const auto& [id, entry] : entries) {
    if (auto info = MakeFullSetPieceInfo(entry, source)) out.push_back(std::move(*info));
  }
  SortFullSets(out);
  return out;
}

// The records of a set's items that have a collection-book row, in the
// set's order.
std::vector<CCollectionBookItemPieceInfo> BuildItemList(const CFullSetInfo& set, const CollectionBookSource& source);

// The four slot changes of a complete clothes set: for each avatar slot
// (hair, body, back pack, upper face) the first item of the set in the
// player-item table whose slot it is, or 0, which empties the slot. None
// when no slot received an item.
std::optional<std::vector<CChangedPlayerItemInfo>> ThemeChanges(
    const std::vector<std::uint32_t>& items, const std::function<const PersistentPlayerItem*(std::uint32_t)>& playerItem);

// A purchase of a missing item, decided from its goods row: the price and
// its currency are the goods' own (what the server will take).
struct PurchaseQuote {
  std::uint32_t goodsUID = 0;
  CollectionBookPriceType priceType = CollectionBookPriceType::GOLD;
  std::uint32_t price = 0;

  // "#ID_BUY_FORMAT_GOLD" or "#ID_BUY_FORMAT_RUBY".
  const char* QuestionKey() const;
  // "#ID_MESSAGE_LACK_GAME_POINT" or "#ID_RUBY_BUY_QUESTIONS".
  const char* LackKey() const;
  // Enough when the balance of the goods' currency is at least the price.
  bool Affordable(std::uint32_t gold, std::uint32_t totalRuby) const;
};
std::optional<PurchaseQuote> QuoteFor(const PersistentCollectionBookGoods* goods);

}  // namespace collection_book
