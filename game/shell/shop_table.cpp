/*
 * Reads the shop lists in two ways. Most converters copy rows into a map through ToUniqueDic, with
 * a key that must not repeat, while the furniture converter groups rows under a shared key. The
 * lookups scan a list and return a pointer to the row in place. Nothing is cached, so each call
 * walks its list again.
 */
#include "game/shell/shop_table.h"

#include "game/shell/table_dictionaries.h"

namespace {

constexpr std::string_view kTable = "PersistentShopData";

// Key reader for rows whose key field is called UID; a row type with another key needs its own
// lambda.
template <class TRow>
std::uint32_t UIDOf(const TRow& row) {
  return row.UID;
}

// The pointer aims into rows, so it holds only while that vector is left unchanged.
template <class TRow>
const TRow* ByUID(const std::vector<TRow>& rows, std::uint32_t uid) {
  return FindFirst(rows, [uid](const TRow& row) { return row.UID == uid; });
}

}  // namespace

std::optional<std::map<PointKind, PersistentBoosterShopGoods>> PersistentShopData::BoosterShopGoodsToDic() const {
  // Keyed by kind, not by UID: two boosters of one kind give none here, though GetBoosterShopInfo
  // can still find each by its own UID.
  return ToUniqueDic<PointKind>(
      BoosterShopGoodsTbl, [](const PersistentBoosterShopGoods& row) { return row.Kind; }, kTable,
      "BoosterShopGoodsTbl", "Kind");
}

std::map<ItemKind, std::vector<PersistentFurnitureGoods>> PersistentShopData::FurnitureShopGoodsToDic() const {
  std::map<ItemKind, std::vector<PersistentFurnitureGoods>> dic;
  // The first row of a position creates its list. Rows at positions 1, 2, 1 give position 1 two
  // rows and position 2 one; a position without goods has no entry.
  for (const PersistentFurnitureGoods& row : FurnitureGoodsTbl) dic[row.Kind].push_back(row);
  return dic;
}

std::optional<std::map<std::uint32_t, PersistentItemPrice>> PersistentShopData::ItemPriceToDic() const {
  return ToUniqueDic<std::uint32_t>(
      ItemPriceTbl, [](const PersistentItemPrice& row) { return row.ItemUID; }, kTable, "ItemPriceTbl", "ItemUID");
}

std::optional<std::map<std::uint32_t, PersistentGoldShopGoods>> PersistentShopData::GoldShopGoodsToDic() const {
  return ToUniqueDic<std::uint32_t>(GoldShopGoodsTbl, UIDOf<PersistentGoldShopGoods>, kTable, "GoldShopGoodsTbl",
                                    "UID");
}

std::optional<std::map<std::uint32_t, PersistentRubyShopGoods>> PersistentShopData::RubyShopGoodsToDic() const {
  return ToUniqueDic<std::uint32_t>(RubyShopGoodsTbl, UIDOf<PersistentRubyShopGoods>, kTable, "RubyShopGoodsTbl",
                                    "UID");
}

// The map is sorted by UID, so visiting the rows from last to first does not change a successful
// result.
std::optional<std::map<std::uint32_t, PersistentWitchShopGoods>> PersistentShopData::WitchShopGoodsToDic() const {
  return ToUniqueDic<std::uint32_t>(WitchShopGoodsTbl, UIDOf<PersistentWitchShopGoods>, kTable, "WitchShopGoodsTbl",
                                    "UID", VisitOrder::LastToFirst);
}

std::optional<std::map<std::uint32_t, PersistentAssistantGoods>> PersistentShopData::AssistantGoodsByShopUID() const {
  return ToUniqueDic<std::uint32_t>(AssistantGoodsTbl, UIDOf<PersistentAssistantGoods>, kTable, "AssistantGoodsTbl",
                                    "UID", VisitOrder::LastToFirst);
}

// The same rows as AssistantGoodsByShopUID under another key: an item offered under two shop UIDs
// fails this map but not the other.
std::optional<std::map<std::uint32_t, PersistentAssistantGoods>> PersistentShopData::AssistantGoodsByItemUID() const {
  return ToUniqueDic<std::uint32_t>(
      AssistantGoodsTbl, [](const PersistentAssistantGoods& row) { return row.ItemUID; }, kTable, "AssistantGoodsTbl",
      "ItemUID", VisitOrder::LastToFirst);
}

// This row type calls its key m_uid, so UIDOf does not fit it.
std::optional<std::map<std::uint32_t, PersistentCollectionBookGoods>> PersistentShopData::CollectionBookGoodsToDic()
    const {
  return ToUniqueDic<std::uint32_t>(
      CollectionBookGoodsTbl, [](const PersistentCollectionBookGoods& row) { return row.m_uid; }, kTable,
      "CollectionBookGoodsTbl", "m_uid");
}

const PersistentGoldShopGoods* PersistentShopData::GetGoldShopInfo(std::uint32_t shopUID) const {
  return ByUID(GoldShopGoodsTbl, shopUID);
}

const PersistentRubyShopGoods* PersistentShopData::GetRubyShopInfo(std::uint32_t shopUID) const {
  return ByUID(RubyShopGoodsTbl, shopUID);
}

const PersistentGameItemShopGoods* PersistentShopData::GetGameItemShopInfo(std::uint32_t shopUID) const {
  return ByUID(GameItemShopGoodsTbl, shopUID);
}

const PersistentClothesShopGoods* PersistentShopData::GetClothesShopInfo(std::uint32_t shopUID) const {
  return ByUID(ClothesShopGoodsTbl, shopUID);
}

const PersistentBoosterShopGoods* PersistentShopData::GetBoosterShopInfo(std::uint32_t shopUID) const {
  return ByUID(BoosterShopGoodsTbl, shopUID);
}

const PersistentFurnitureGoods* PersistentShopData::GetFurnitureShopInfo(std::uint32_t shopUID) const {
  return ByUID(FurnitureGoodsTbl, shopUID);
}

const PersistentBuyLimit* PersistentShopData::GetBuyLimit(std::uint32_t shopUID) const {
  return ByUID(BuyLimitTbl, shopUID);
}

// Searches by the item sold, whereas CollectionBookGoodsToDic is keyed by m_uid; do not swap the
// two numbers.
const PersistentCollectionBookGoods* PersistentShopData::GetCollectionBookGoods(std::uint32_t itemUID) const {
  return FindFirst(CollectionBookGoodsTbl,
                   [itemUID](const PersistentCollectionBookGoods& row) { return row.m_itemUID == itemUID; });
}

// Takes the UID of the pass, not of the offer: a row with UID 40 and SeasonPassUID 3 is found by 3
// here and by 40 in GetSeasonPassGoodsByShopUID.
const PersistentSeasonPassShopGoods* PersistentShopData::GetGoodsBySeasonPassUID(std::uint32_t passUID) const {
  return FindFirst(SeasonPassShopGoodsTbl,
                   [passUID](const PersistentSeasonPassShopGoods& row) { return row.SeasonPassUID == passUID; });
}

const PersistentSeasonPassShopGoods* PersistentShopData::GetSeasonPassGoodsByShopUID(std::uint32_t uid) const {
  return ByUID(SeasonPassShopGoodsTbl, uid);
}

const PersistentCashPackageGoods* PersistentShopData::GetCashPackageGoodsByShopUID(std::uint32_t uid) const {
  return ByUID(CashPackageGoodsTbl, uid);
}

// If several packages carry one tag, the first in table order wins. None matches the rows left at
// the default tag.
const PersistentCashPackageGoods* PersistentShopData::GetCashPackageGoodsByTag(CashPackageTag tag) const {
  return FindFirst(CashPackageGoodsTbl,
                   [tag](const PersistentCashPackageGoods& row) { return row.CashPackageTag == tag; });
}

// An exact, case-sensitive match; the view has to stay valid only for the call.
const PersistentGIAPGoods* PersistentShopData::GetGIAPGoodsByProductID(std::string_view productID) const {
  return FindFirst(IAPGoodsTbl, [productID](const PersistentGIAPGoods& row) { return row.ProductID == productID; });
}
