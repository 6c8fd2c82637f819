/*
 * Turns the game's tables and the player's state into the plain info structs the rows show, and
 * decides list order, the items a theme puts in each slot, and what a purchase costs. Lookups for
 * the rows go through the functions in CollectionBookSource, which Game() ties to the running
 * managers; a different source can be passed without changing the rules. An unset function counts
 * as missing data. Nothing here touches the UI: results are returned, with an empty optional where
 * there is nothing to show or apply.
 */
#include "collections/book/collection_book_rules.h"

#include <algorithm>
#include <cctype>

#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

// Each function looks its manager up when called, not when the source is built, so a source made
// before the managers exist starts working once they do. The position is captured by value because
// the functions outlive this call.
CollectionBookSource CollectionBookSource::Game(RedDotPos pos) {
  CollectionBookSource s;
  s.fullSet = [](std::uint32_t id) -> const CFullSetInfo* {
    return FullSetManager::__IsExist() ? FullSetManager::FW()->GetInfo(id) : nullptr;
  };
  s.bookItem = [](std::uint32_t uid) -> const PersistentCollectionBookItem* {
    const auto& table = PomeloGame::CollectionBookItemByItemUID();
    if (!table) return nullptr;
    const auto it = table->find(uid);
    return it != table->end() ? &it->second : nullptr;
  };
  s.hasItem = [](std::uint32_t uid) { return FullSetManager::__IsExist() && FullSetManager::FW()->HasItem(uid); };
  s.isNew = [pos](std::uint32_t uid) { return CPomeloRedDot::__GameItem().Has(uid, pos); };
  s.localize = [](const std::string& key) {
    // Without a localization system the key itself is shown.
    return LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW()->GetLocalizedText(key) : key;
  };
  return s;
}

namespace collection_book {

// Removes one leading # at most: #ID_A and ID_A both give ID_A. The empty check guards front().
std::string TextKey(const std::string& named) {
  return !named.empty() && named.front() == '#' ? named.substr(1) : named;
}

// Gives one line per ability, the last also ending in a line break. No abilities give an empty
// string, which makes the set row hide its bonus text.
std::string AbilityText(const std::vector<CPersistentFullSetAbilityData>& abilities,
                        const std::function<std::string(const std::string&)>& localize) {
  std::string out;
  for (const CPersistentFullSetAbilityData& a : abilities) {
    const std::string key = "ID_ABILITY_TOTAL_" + platform::EnumToString(a.m_type);
    const std::string format = (localize ? localize(key) : key) + "\n";
    out += platform::Format(format, a.m_value);
  }
  return out;
}

std::optional<CCollectionBookFullSetPieceInfo> MakeFullSetPieceInfo(const PersistentCollectionBookFullSet& entry,
                                                                     const CollectionBookSource& source) {
  const CFullSetInfo* set = source.fullSet ? source.fullSet(entry.m_uid) : nullptr;
  if (set == nullptr) return std::nullopt;
  CCollectionBookFullSetPieceInfo info;
  info.m_uid = entry.m_uid;
  info.m_name = source.localize ? source.localize(TextKey(entry.m_name)) : entry.m_name;
  // The owned count comes from the set's mask, the total from its item list.
  info.m_hasCount = set->m_mask.Count();
  info.m_maxCount = static_cast<std::int32_t>(set->m_persistentData.m_items.size());
  info.m_strAbilitie = AbilityText(set->m_persistentData.m_abilities, source.localize);
  // Every item of the set counts, listed or not.
  if (source.isNew) {
    for (const std::uint32_t item : set->m_persistentData.m_items) info.m_redDotCount += source.isNew(item) ? 1 : 0;
  }
  return info;
}

// An item without a collection book row gives no info. The sprite is not filled in here and is
// left to the caller.
std::optional<CCollectionBookItemPieceInfo> MakeItemPieceInfo(std::uint32_t itemUID, const CollectionBookSource& source) {
  const PersistentCollectionBookItem* row = source.bookItem ? source.bookItem(itemUID) : nullptr;
  if (row == nullptr) return std::nullopt;
  CCollectionBookItemPieceInfo info;
  info.m_itemUID = itemUID;
  info.m_gainType = row->m_gainType;
  info.m_gainDesc = row->m_gainDesc;
  info.m_gainValue = row->m_gainValue;
  info.m_hasItem = source.hasItem && source.hasItem(itemUID);
  info.m_isRedDot = source.isNew && source.isNew(itemUID);
  return info;
}

namespace {

// Compares byte by byte without regard to case, so apple comes before Banana although a capital B
// has the smaller code. When one name begins the other, the shorter comes first.
int CompareNames(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold.
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Names differing only in case are settled by their raw bytes, Cat before cat, so only identical
  // names compare equal.
  return a.compare(b);
}

}  // namespace

// Must stay a strict ordering for std::sort: two sets with equal state and name answer false both
// ways, and their relative order is then unspecified.
bool ListsBefore(const CCollectionBookFullSetPieceInfo& a, const CCollectionBookFullSetPieceInfo& b) {
  if (a.IsComplete() != b.IsComplete()) return !a.IsComplete();
  return CompareNames(a.m_name, b.m_name) < 0;
}

void SortFullSets(std::vector<CCollectionBookFullSetPieceInfo>& sets) { std::sort(sets.begin(), sets.end(), ListsBefore); }

// Keeps the order of the set's own item list and leaves out items without a row, so the list can
// be shorter than the total shown on the set row.
std::vector<CCollectionBookItemPieceInfo> BuildItemList(const CFullSetInfo& set, const CollectionBookSource& source) {
  std::vector<CCollectionBookItemPieceInfo> out;
  out.reserve(set.m_persistentData.m_items.size());
  for (const std::uint32_t item : set.m_persistentData.m_items) {
    if (auto info = MakeItemPieceInfo(item, source)) out.push_back(std::move(*info));
  }
  return out;
}

std::optional<std::vector<CChangedPlayerItemInfo>> ThemeChanges(
    const std::vector<std::uint32_t>& items, const std::function<const PersistentPlayerItem*(std::uint32_t)>& playerItem) {
  std::vector<CChangedPlayerItemInfo> changes;
  bool any = false;
  // Always makes one entry per slot, 0 to 3, taking the first item whose type number equals the
  // slot. Items of types 2, 0 and 2 give slot 0 the second item, slot 2 the first, and slots 1 and
  // 3 the value 0. Items of other types are ignored.
  for (int slot = 0; slot < 4; ++slot) {
    std::uint32_t chosen = 0;
    for (const std::uint32_t item : items) {
      const PersistentPlayerItem* row = playerItem ? playerItem(item) : nullptr;
      if (row != nullptr && static_cast<int>(row->Type) == slot) {
        chosen = item;
        break;
      }
    }
    any = any || chosen != 0;
    changes.emplace_back(slot, chosen);
  }
  // If no item fits a slot, the answer is empty instead of four zero entries.
  if (!any) return std::nullopt;
  return changes;
}

const char* PurchaseQuote::QuestionKey() const {
  return priceType == CollectionBookPriceType::RUBY ? "#ID_BUY_FORMAT_RUBY" : "#ID_BUY_FORMAT_GOLD";
}

const char* PurchaseQuote::LackKey() const {
  return priceType == CollectionBookPriceType::RUBY ? "#ID_RUBY_BUY_QUESTIONS" : "#ID_MESSAGE_LACK_GAME_POINT";
}

// A balance equal to the price is enough: 500 gold buys goods priced at 500.
bool PurchaseQuote::Affordable(std::uint32_t gold, std::uint32_t totalRuby) const {
  return (priceType == CollectionBookPriceType::RUBY ? totalRuby : gold) >= price;
}

// Copies the values out, so the quote does not depend on the table row while the purchase waits
// for the player.
std::optional<PurchaseQuote> QuoteFor(const PersistentCollectionBookGoods* goods) {
  if (goods == nullptr) return std::nullopt;
  return PurchaseQuote{goods->m_uid, goods->m_priceType, goods->m_price};
}

}  // namespace collection_book
