/*
 * Holds the shop's goods as plain rows, one struct per list, and gives access to them by key. Rows
 * refer to other data by number or text, not by pointer: a buy limit carries the UID of the goods
 * it limits, and a store product is found by its ProductID. PersistentShopData owns the lists; its
 * converters hand out copies and its lookups pointers into the lists. FIELDS names the members
 * that reflection sees, so a new column belongs both in the struct and in its FIELDS.
 */
#pragma once
// The shop table, "Assets/Contents/Remote/Preload/ScriptDatas/PersistentShopTable":
// one list per kind of goods. The game root keeps it loaded for the run,
// so the lookups answer rows of the loaded table itself.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/item_tables.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_enums.h"
#include "platform/object/reflection.h"

// Search key of GetCashPackageGoodsByTag. None is the default of a row and so marks an untagged
// package.
enum class CashPackageTag : std::int32_t {
  None = 0,
  Heart = 1,
  Item = 2,
  MagicSphere = 3,
  Novice = 4,
  MatchBasic = 5,
  FavorMission = 6,
  Launching = 7,
  Challenge = 8,
};
// Carried by store products and by pass rows to tell the kinds of goods apart.
enum class PomeloGoodsKind : std::int32_t {
  RubyShop = 0,
  SeasonPass = 1,
  ClothesPass = 2,
  CashPackage = 3,
  ClothesShop = 4
};
enum class ItemPriceType : std::int32_t { GOLD = 0, FREE_RUBY = 1 };
// COUNT and NONE are both 2. The real prices are 0 and 1, so COUNT can size an array of them and
// NONE lies just past its end: test for NONE before indexing. A switch cannot have a case for both
// names, as the labels would clash.
enum class GoodsPriceType : std::int32_t { GOLD = 0, RUBY = 1, COUNT = 2, NONE = 2 };
enum class ShopGoodsKind : std::int32_t { NORMAL = 0, PACKAGE = 1 };
// Says whether the Count of a PersistentBuyLimit applies per account, per month or per day.
enum class BuyLimitType : std::int32_t { ACCOUNT = 0, MONTH = 1, DAY = 2 };

struct PersistentGoldShopGoods {
  std::uint32_t UID = 0;
  std::string Name;
  std::string Desc;
  int Discount = 0;
  std::uint32_t Price = 0;  // ruby
  std::uint32_t RewardGold = 0;
  std::vector<RewardItemInfo> Items;
  std::vector<PointInfo> Points;
  bool IsPackage = false;

  FIELDS(UID, Name, Desc, Discount, Price, RewardGold, Items, Points, IsPackage)
};

// Unlike gold goods, a row carries a ProductID, the kind of key by which GetGIAPGoodsByProductID
// searches IAPGoodsTbl.
struct PersistentRubyShopGoods {
  std::uint32_t UID = 0;
  std::string ProductID;
  std::string Name;
  std::string Desc;
  int Discount = 0;
  std::uint32_t Price = 0;
  std::uint32_t RewardRuby = 0;
  std::vector<RewardItemInfo> Items;
  std::vector<PointInfo> Points;
  bool IsPackage = false;

  FIELDS(UID, ProductID, Name, Desc, Discount, Price, RewardRuby, Items, Points, IsPackage)
};

// Item and Point are single values, not lists, so both exist in a row even when left at their
// defaults.
struct PersistentGameItemShopGoods {
  std::uint32_t UID = 0;
  std::string Name;
  std::string Desc;
  std::uint32_t Price = 0;
  RewardItemInfo Item;
  PointInfo Point;

  FIELDS(UID, Name, Desc, Price, Item, Point)
};

struct PersistentClothesShopGoods {
  std::uint32_t UID = 0;
  std::string ProductID;
  std::string Name;
  std::string Desc;
  std::uint32_t Price = 0;
  RewardItemInfo Item;

  FIELDS(UID, ProductID, Name, Desc, Price, Item)
};

struct PersistentBoosterShopGoods {
  std::uint32_t UID = 0;
  // Key of BoosterShopGoodsToDic, so rows must differ in it; two rows left at NONE already clash.
  PointKind Kind = PointKind::NONE;
  std::string Name;
  std::string Desc;
  std::uint32_t Price = 0;
  std::uint32_t RewardCount = 0;

  FIELDS(UID, Kind, Name, Desc, Price, RewardCount)
};

struct PersistentFurnitureGoods {
  std::uint32_t UID = 0;
  std::uint32_t ItemUID = 0;
  // FurnitureShopGoodsToDic groups by this field, and several rows may share a position.
  ItemKind Kind = ItemKind::FURNITURE_POS_1;  // the furniture position
  std::string Name;
  std::string Desc;
  // Each row names the currency of its own price, so Price means nothing without this field.
  PointKind PriceKind = PointKind::GOLD;
  std::uint32_t Price = 0;

  FIELDS(UID, ItemUID, Kind, Name, Desc, PriceKind, Price)
};

// What a duplicate of the item is exchanged for.
struct PersistentItemPrice {
  // Key of ItemPriceToDic: an item has one exchange price, and a second row for it fails the whole
  // map.
  std::uint32_t ItemUID = 0;
  ItemPriceType PriceType = ItemPriceType::GOLD;
  std::uint32_t Price = 0;

  FIELDS(ItemUID, PriceType, Price)
};

struct PersistentWitchShopGoods {
  std::uint32_t UID = 0;
  std::string Name;
  std::uint32_t Price = 0;
  std::vector<RewardItemInfo> Items;
  std::vector<PointInfo> Points;

  FIELDS(UID, Name, Price, Items, Points)
};

// Assistant skins sold for gold or free ruby.
struct PersistentAssistantGoods {
  std::uint32_t UID = 0;
  std::uint32_t ItemUID = 0;
  std::uint32_t Gold = 0;
  std::uint32_t FreeRuby = 0;

  FIELDS(UID, ItemUID, Gold, FreeRuby)
};

// The row has no UID of its own. Goods without a row get null from GetBuyLimit, and of two rows
// for the same goods only the first is seen there.
struct PersistentBuyLimit {
  std::uint32_t UID = 0;  // shop goods UID
  BuyLimitType LimitType = BuyLimitType::ACCOUNT;
  std::uint32_t Count = 0;

  FIELDS(UID, LimitType, Count)
};

struct PersistentCollectionBookGoods {
  std::uint32_t m_uid = 0;
  std::uint32_t m_itemUID = 0;
  CollectionBookPriceType m_priceType = CollectionBookPriceType::GOLD;
  std::uint32_t m_price = 0;

  FIELDS(m_uid, m_itemUID, m_priceType, m_price)
};

struct PersistentSeasonPassShopGoods {
  std::uint32_t UID = 0;
  std::string ProductID;
  // A column with a default, not a constant, so a row can name another kind, such as ClothesPass.
  PomeloGoodsKind GoodsKind = PomeloGoodsKind::SeasonPass;
  std::string Name;
  // A second key beside UID, and not checked for repeats: GetGoodsBySeasonPassUID returns the
  // first match.
  std::uint32_t SeasonPassUID = 0;
  std::uint32_t Price = 0;
  std::vector<RewardItemInfo> Items;
  std::vector<PointInfo> Points;

  FIELDS(UID, ProductID, GoodsKind, Name, SeasonPassUID, Price, Items, Points)
};

// Inside the struct the member CashPackageTag hides the enum of the same name, hence the leading
// :: on its type.
struct PersistentCashPackageGoods {
  std::uint32_t UID = 0;
  std::string ProductID;
  std::string Name;
  std::uint32_t Price = 0;
  ::CashPackageTag CashPackageTag = ::CashPackageTag::None;
  std::vector<RewardItemInfo> Items;
  std::vector<PointInfo> Points;
  // Kept as text and not looked at by the lookups, which therefore also return packages outside
  // their dates.
  std::string Start;  // date texts
  std::string End;
  std::string PopupTitleText;
  std::string PopupBuyLimitText;

  FIELDS(UID, ProductID, Name, Price, CashPackageTag, Items, Points, Start, End, PopupTitleText, PopupBuyLimitText)
};

// Every store product with the kind of goods it buys.
struct PersistentGIAPGoods {
  std::uint32_t UID = 0;
  std::string ProductID;
  PomeloGoodsKind GoodsKind = PomeloGoodsKind::RubyShop;

  FIELDS(UID, ProductID, GoodsKind)
};

// Adding or removing rows can move a list's storage and leave lookup pointers dangling;
// dictionaries hold copies and would keep the old rows instead.
struct PersistentShopData {
  std::vector<PersistentGoldShopGoods> GoldShopGoodsTbl;
  std::vector<PersistentRubyShopGoods> RubyShopGoodsTbl;
  std::vector<PersistentGameItemShopGoods> GameItemShopGoodsTbl;
  std::vector<PersistentClothesShopGoods> ClothesShopGoodsTbl;
  std::vector<PersistentBoosterShopGoods> BoosterShopGoodsTbl;
  std::vector<PersistentFurnitureGoods> FurnitureGoodsTbl;
  std::vector<PersistentItemPrice> ItemPriceTbl;
  std::vector<PersistentWitchShopGoods> WitchShopGoodsTbl;
  std::vector<PersistentAssistantGoods> AssistantGoodsTbl;
  std::vector<PersistentBuyLimit> BuyLimitTbl;
  std::vector<PersistentCollectionBookGoods> CollectionBookGoodsTbl;
  std::vector<PersistentSeasonPassShopGoods> SeasonPassShopGoodsTbl;
  std::vector<PersistentCashPackageGoods> CashPackageGoodsTbl;
  std::vector<PersistentGIAPGoods> IAPGoodsTbl;

  // Converters: a repeated key fails the dictionary (none).
  std::optional<std::map<PointKind, PersistentBoosterShopGoods>> BoosterShopGoodsToDic() const;
  // Rows of one position are appended in table order.
  std::map<ItemKind, std::vector<PersistentFurnitureGoods>> FurnitureShopGoodsToDic() const;
  std::optional<std::map<std::uint32_t, PersistentItemPrice>> ItemPriceToDic() const;
  std::optional<std::map<std::uint32_t, PersistentGoldShopGoods>> GoldShopGoodsToDic() const;
  std::optional<std::map<std::uint32_t, PersistentRubyShopGoods>> RubyShopGoodsToDic() const;
  std::optional<std::map<std::uint32_t, PersistentWitchShopGoods>> WitchShopGoodsToDic() const;
  std::optional<std::map<std::uint32_t, PersistentAssistantGoods>> AssistantGoodsByShopUID() const;
  std::optional<std::map<std::uint32_t, PersistentAssistantGoods>> AssistantGoodsByItemUID() const;
  std::optional<std::map<std::uint32_t, PersistentCollectionBookGoods>> CollectionBookGoodsToDic() const;

  // Lookups: the first row in table order, or null.
  const PersistentGoldShopGoods* GetGoldShopInfo(std::uint32_t shopUID) const;
  const PersistentRubyShopGoods* GetRubyShopInfo(std::uint32_t shopUID) const;
  // Game items and clothes have no converter, so these scans are their only access by UID here.
  const PersistentGameItemShopGoods* GetGameItemShopInfo(std::uint32_t shopUID) const;
  const PersistentClothesShopGoods* GetClothesShopInfo(std::uint32_t shopUID) const;
  const PersistentBoosterShopGoods* GetBoosterShopInfo(std::uint32_t shopUID) const;
  const PersistentFurnitureGoods* GetFurnitureShopInfo(std::uint32_t shopUID) const;
  const PersistentBuyLimit* GetBuyLimit(std::uint32_t shopUID) const;
  const PersistentCollectionBookGoods* GetCollectionBookGoods(std::uint32_t itemUID) const;
  const PersistentSeasonPassShopGoods* GetGoodsBySeasonPassUID(std::uint32_t passUID) const;
  const PersistentSeasonPassShopGoods* GetSeasonPassGoodsByShopUID(std::uint32_t uid) const;
  const PersistentCashPackageGoods* GetCashPackageGoodsByShopUID(std::uint32_t uid) const;
  const PersistentCashPackageGoods* GetCashPackageGoodsByTag(CashPackageTag tag) const;
  const PersistentGIAPGoods* GetGIAPGoodsByProductID(std::string_view productID) const;

  FIELDS(GoldShopGoodsTbl, RubyShopGoodsTbl, GameItemShopGoodsTbl, ClothesShopGoodsTbl, BoosterShopGoodsTbl,
         FurnitureGoodsTbl, ItemPriceTbl, WitchShopGoodsTbl, AssistantGoodsTbl, BuyLimitTbl, CollectionBookGoodsTbl,
         SeasonPassShopGoodsTbl, CashPackageGoodsTbl, IAPGoodsTbl)
};
