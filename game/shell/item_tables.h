#pragma once
// The preloaded tables of items, boosters, crafting and the collection
// book, with the dictionaries the game root builds from them once, and the
// item helper that classifies items.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/match_stage_contract.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_state_records.h"
#include "platform/object/reflection.h"

// --- Items: "Assets/Contents/Remote/Preload/ScriptDatas/PersistentItemTable"

struct PersistentItem {
  std::uint32_t ItemUID = 0;
  ItemKind Kind = ItemKind::HAIR;

  FIELDS(ItemUID, Kind)
};

struct PersistentPlayerItem {
  std::uint32_t ItemUID = 0;
  std::string Name;
  std::string Desc;
  std::string Path;
  std::string Model;
  LoadoutType Type = LoadoutType::HAIR;

  FIELDS(ItemUID, Name, Desc, Path, Model, Type)
};

struct PersistentEmblemItem {
  std::uint32_t ItemUID = 0;
  std::string Name;
  std::string Desc;
  std::string Image;

  FIELDS(ItemUID, Name, Desc, Image)
};

struct PersistentPassiveItem {
  std::uint32_t ItemUID = 0;
  std::string Name;
  PassiveItemType Type = PassiveItemType::HEART;
  int Value = 0;  // minutes

  FIELDS(ItemUID, Name, Type, Value)
};

struct PersistentFurnitureItem {
  std::uint32_t ItemUID = 0;
  std::string Name;
  std::string Desc;
  std::string Model;

  FIELDS(ItemUID, Name, Desc, Model)
};

struct PersistentAssistantSkinItem {
  std::uint32_t ItemUID = 0;
  MatchAssistantSkin SkinType = MatchAssistantSkin::DEFAULT;

  FIELDS(ItemUID, SkinType)
};

struct PersistentItemData {
  std::vector<PersistentItem> Items;
  std::vector<PersistentPlayerItem> Player;
  std::vector<PersistentEmblemItem> Emblem;
  std::vector<PersistentPassiveItem> Passive;
  std::vector<PersistentFurnitureItem> Furniture;
  std::vector<PersistentAssistantSkinItem> AssistantSkin;

  std::optional<std::map<std::uint32_t, PersistentItem>> ItemsToDic() const;
  std::optional<std::map<std::uint32_t, PersistentPlayerItem>> PlayerItemsToDic() const;
  std::optional<std::map<std::uint32_t, PersistentPassiveItem>> PassiveItemsToDic() const;
  std::optional<std::map<std::uint32_t, PersistentFurnitureItem>> FurnitureToDic() const;
  std::optional<std::map<std::uint32_t, PersistentAssistantSkinItem>> AssistantSkinToDic() const;

  FIELDS(Items, Player, Emblem, Passive, Furniture, AssistantSkin)
};

// Declared with the items; the town reads them.
struct PersisientTownBoxReward {
  std::uint32_t UID = 0;
  std::vector<RewardItemInfo> Items;
  std::vector<PointInfo> Points;
  std::uint32_t FreeRuby = 0;

  FIELDS(UID, Items, Points, FreeRuby)
};

struct PersisientTownBoxReceiveFurnitures {
  std::uint32_t UID = 0;

  FIELDS(UID)
};

struct PersistentTownEventSceneInfo {
  std::string Key;
  std::string CutScene;

  FIELDS(Key, CutScene)
};

// --- Boosters: "Assets/Contents/Remote/Preload/ScriptDatas/PersistentBoosterTable"

struct PersistentBoosterInfo {
  PointKind Kind = PointKind::NONE;
  std::string Name;
  std::string Desc;
  int Index = 0;  // display order

  FIELDS(Kind, Name, Desc, Index)
};

struct PersistentBoosterData {
  std::vector<PersistentBoosterInfo> PassiveTbl;  // chosen before a stage
  std::vector<PersistentBoosterInfo> ActiveTbl;   // used during it

  std::optional<std::map<PointKind, PersistentBoosterInfo>> PassiveTblToDic() const;
  std::optional<std::map<PointKind, PersistentBoosterInfo>> ActiveTblToDic() const;

  FIELDS(PassiveTbl, ActiveTbl)
};

// --- Crafting: "Assets/Contents/Remote/Preload/ScriptDatas/PersistentCraftTable"

enum class CraftType : std::int32_t { Item = 0, Point = 1 };
enum class CraftState : std::int32_t { None = 0, Ing = 1, Complete = 2 };

struct PersistentCraft {
  std::uint32_t UID = 0;
  std::string Name;
  int UnlockStage = 0;
  std::vector<std::uint32_t> Slots;

  FIELDS(UID, Name, UnlockStage, Slots)
};

struct PersistentCraftSlot {
  std::uint32_t UID = 0;
  ::CraftType CraftType = ::CraftType::Item;
  int CraftTime = 0;
  std::uint32_t SlotRewardUID = 0;
  std::vector<PointInfo> CraftPoints;  // the materials

  FIELDS(UID, CraftType, CraftTime, SlotRewardUID, CraftPoints)
};

struct PersistentCraftSlotReward {
  std::uint32_t UID = 0;
  std::vector<CProbabilityInfo> ProbabilityInfos;  // for display
  std::vector<RewardItemInfo> Items;
  std::vector<PointInfo> Points;

  FIELDS(UID, ProbabilityInfos, Items, Points)
};

struct PersistentCraftData {
  std::vector<PersistentCraft> Crafts;
  std::vector<PersistentCraftSlot> Slots;
  std::vector<PersistentCraftSlotReward> SlotRewards;

  // A slot shared by two recipes belongs to the later one.
  std::map<std::uint32_t, PersistentCraft> CraftsBySlotUID() const;
  std::optional<std::map<std::uint32_t, PersistentCraftSlot>> SlotsToDic() const;
  std::optional<std::map<std::uint32_t, PersistentCraftSlotReward>> SlotRewardsToDic() const;

  FIELDS(Crafts, Slots, SlotRewards)
};

// --- Collection book: "Assets/Contents/Remote/Preload/ScriptDatas/PersistentCollectionBookData"

enum class CollectionBookPriceType : std::int32_t { GOLD = 0, RUBY = 1 };
enum class CollectionBookGainType : std::int32_t { StageClear = 0, Gold = 1, Ruby = 2, Craft = 3 };
enum class RewardItemQuality : std::int32_t { Normal = 0, Magic = 1, Rare = 2 };

struct PersistentCollectionBookFullSet {
  std::uint32_t m_uid = 0;
  std::string m_name;

  FIELDS(m_uid, m_name)
};

struct PersistentCollectionBookItem {
  std::uint32_t m_itemUID = 0;
  CollectionBookGainType m_gainType = CollectionBookGainType::StageClear;
  std::string m_gainDesc;
  std::uint32_t m_gainValue = 0;

  FIELDS(m_itemUID, m_gainType, m_gainDesc, m_gainValue)
};

struct PersistentCollectionBookData {
  std::vector<PersistentCollectionBookFullSet> Chars;
  std::vector<PersistentCollectionBookFullSet> Furnitures;
  std::vector<PersistentCollectionBookItem> Items;

  std::optional<std::map<std::uint32_t, PersistentCollectionBookFullSet>> CharsToDic() const;
  std::optional<std::map<std::uint32_t, PersistentCollectionBookFullSet>> FurnituresToDic() const;
  std::optional<std::map<std::uint32_t, PersistentCollectionBookItem>> SetItemToDic() const;

  FIELDS(Chars, Furnitures, Items)
};

// --- Item helper ------------------------------------------------------------

class PersistentItemHelper {
 public:
  static bool IsPlayer(const PersistentItem& item) { return InRange(item.Kind, ItemKindLayout::PLAYER_BEGIN, 8); }
  static bool IsPlayerAvatar(const PersistentItem& item) {
    return InRange(item.Kind, ItemKindLayout::PLAYER_AVATAR_BEGIN, 3);
  }
  static bool IsAssistant(const PersistentItem& item) { return InRange(item.Kind, ItemKindLayout::ASSISTANT_BEGIN, 5); }
  static bool IsFurniture(const PersistentItem& item) {
    return InRange(item.Kind, ItemKindLayout::FURNITURE_BEGIN, 31);
  }

  // The passive type of a booster or heart kind; 4 (no passive type) for
  // every other kind.
  static PassiveItemType ToPassiveType(PointKind kind);

  // Player items only (kinds 0 to 7); accessories are placed by their
  // player-item row's type. `COUNT` when there is no slot, and for an item
  // that is not a player item (logged).
  static LoadoutPosPlayer ToLoadoutPosPlayer(const PersistentItem& item);

  // Assistant kinds only; `MatchAssistantLayout::NONE` for any other kind
  // (logged).
  static MatchAssistant ToMatchAssistant(const PersistentItem& item) { return ToMatchAssistant(item.Kind); }
  static MatchAssistant ToMatchAssistant(ItemKind kind);

 private:
  // An unsigned test of kind - begin < count, so kinds below begin fail too.
  static bool InRange(ItemKind kind, ItemKindLayout begin, std::uint32_t count) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(kind) - static_cast<std::int32_t>(begin)) < count;
  }
};
