/*
 * Builds dictionaries from the preloaded rows of items, boosters, crafting and the collection
 * book, and sorts items into loadout places, passive types and assistants. The unique dictionaries
 * hand their list, a key function and the names of the table, list and key to ToUniqueDic;
 * CraftsBySlotUID fills its map by hand, because there a repeated key is allowed. The conversions
 * go by the item's or point's kind. Accessories also need their row from PomeloGame's player-item
 * table, so that table must be present before they can be placed.
 */
#include "game/shell/item_tables.h"

#include <array>
#include <functional>

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/table_dictionaries.h"
#include "platform/text/format.h"

namespace {

// The key functions are passed to ToUniqueDic as plain function pointers. The row type is spelled
// out at each use, since it picks the instance; the row must have a member of exactly this name.
template <class TRow>
std::uint32_t ItemUIDOf(const TRow& row) {
  return row.ItemUID;
}

template <class TRow>
std::uint32_t UIDOf(const TRow& row) {
  return row.UID;
}

template <class TRow>
std::uint32_t MemberUIDOf(const TRow& row) {
  return row.m_uid;
}

// Kind alone is the key, so the passive and the active list each get a dictionary of their own:
// the same kind may stand in both without clashing.
PointKind KindOf(const PersistentBoosterInfo& row) { return row.Kind; }

}  // namespace

// --- Items ------------------------------------------------------------------

std::optional<std::map<std::uint32_t, PersistentItem>> PersistentItemData::ItemsToDic() const {
  return ToUniqueDic<std::uint32_t>(Items, ItemUIDOf<PersistentItem>, "PersistentItemData", "Items", "ItemUID");
}

std::optional<std::map<std::uint32_t, PersistentPlayerItem>> PersistentItemData::PlayerItemsToDic() const {
  return ToUniqueDic<std::uint32_t>(Player, ItemUIDOf<PersistentPlayerItem>, "PersistentItemData", "Player", "ItemUID");
}

std::optional<std::map<std::uint32_t, PersistentPassiveItem>> PersistentItemData::PassiveItemsToDic() const {
  return ToUniqueDic<std::uint32_t>(Passive, ItemUIDOf<PersistentPassiveItem>, "PersistentItemData", "Passive",
                                    "ItemUID");
}

std::optional<std::map<std::uint32_t, PersistentFurnitureItem>> PersistentItemData::FurnitureToDic() const {
  return ToUniqueDic<std::uint32_t>(Furniture, ItemUIDOf<PersistentFurnitureItem>, "PersistentItemData", "Furniture",
                                    "ItemUID");
}

std::optional<std::map<std::uint32_t, PersistentAssistantSkinItem>> PersistentItemData::AssistantSkinToDic() const {
  return ToUniqueDic<std::uint32_t>(AssistantSkin, ItemUIDOf<PersistentAssistantSkinItem>, "PersistentItemData",
                                    "AssistantSkin", "ItemUID");
}

// --- Boosters ---------------------------------------------------------------

std::optional<std::map<PointKind, PersistentBoosterInfo>> PersistentBoosterData::PassiveTblToDic() const {
  return ToUniqueDic<PointKind>(PassiveTbl, KindOf, "PersistentBoosterData", "PassiveTbl", "Kind");
}

std::optional<std::map<PointKind, PersistentBoosterInfo>> PersistentBoosterData::ActiveTblToDic() const {
  return ToUniqueDic<PointKind>(ActiveTbl, KindOf, "PersistentBoosterData", "ActiveTbl", "Kind");
}

// --- Crafting ---------------------------------------------------------------

std::map<std::uint32_t, PersistentCraft> PersistentCraftData::CraftsBySlotUID() const {
  std::map<std::uint32_t, PersistentCraft> dic;
  for (const PersistentCraft& craft : Crafts) {
    // Walks the crafts in table order and lets a later one overwrite. With craft A on slots 1 and
    // 2 and craft B on slots 2 and 3, the result is 1 to A, 2 to B, 3 to B. Each entry is a full
    // copy of the craft, so the map does not depend on the table staying alive, and a craft
    // without slots does not appear.
    for (const std::uint32_t slot : craft.Slots) dic.insert_or_assign(slot, craft);
  }
  return dic;
}

std::optional<std::map<std::uint32_t, PersistentCraftSlot>> PersistentCraftData::SlotsToDic() const {
  return ToUniqueDic<std::uint32_t>(Slots, UIDOf<PersistentCraftSlot>, "PersistentCraftData", "Slots", "UID");
}

std::optional<std::map<std::uint32_t, PersistentCraftSlotReward>> PersistentCraftData::SlotRewardsToDic() const {
  return ToUniqueDic<std::uint32_t>(SlotRewards, UIDOf<PersistentCraftSlotReward>, "PersistentCraftData", "SlotRewards",
                                    "UID");
}

// --- Collection book --------------------------------------------------------

std::optional<std::map<std::uint32_t, PersistentCollectionBookFullSet>> PersistentCollectionBookData::CharsToDic()
    const {
  return ToUniqueDic<std::uint32_t>(Chars, MemberUIDOf<PersistentCollectionBookFullSet>, "PersistentCollectionBookData",
                                    "Chars", "m_uid");
}

std::optional<std::map<std::uint32_t, PersistentCollectionBookFullSet>> PersistentCollectionBookData::FurnituresToDic()
    const {
  return ToUniqueDic<std::uint32_t>(Furnitures, MemberUIDOf<PersistentCollectionBookFullSet>,
                                    "PersistentCollectionBookData", "Furnitures", "m_uid");
}

std::optional<std::map<std::uint32_t, PersistentCollectionBookItem>> PersistentCollectionBookData::SetItemToDic()
    const {
  // These rows call their key m_itemUID, which none of the shared key functions reads, hence the
  // lambda.
  return ToUniqueDic<std::uint32_t>(
      Items, [](const PersistentCollectionBookItem& row) { return row.m_itemUID; }, "PersistentCollectionBookData",
      "Items", "m_itemUID");
}

// --- Item helper ------------------------------------------------------------

PassiveItemType PersistentItemHelper::ToPassiveType(PointKind kind) {
  switch (kind) {
    case PointKind::HEART:
      return PassiveItemType::HEART;
    case PointKind::BOOSTER_AIRPLANE:
      return PassiveItemType::BOOSTER_AIRPLANE;
    case PointKind::BOOSTER_MIRROR_BALL:
      return PassiveItemType::BOOSTER_MIRROR_BALL;
    case PointKind::BOOSTER_BOMB_MISSILE:
      return PassiveItemType::BOOSTER_BOMB_MISSILE;
    // COUNT lies past the real types, so a caller must test for it before using the result as an
    // index.
    default:
      return static_cast<PassiveItemType>(PassiveItemLayout::COUNT);
  }
}

namespace {

using LoadoutConverter = std::function<LoadoutPosPlayer(const PersistentItem&)>;

// The item's kind says only that it is an accessory; which of the two places it takes depends on
// the Type of its player-item row. A missing table, a missing row or any other type gives COUNT,
// without a log line.
LoadoutPosPlayer AccessoryPos(const PersistentItem& item) {
  const auto& players = PomeloGame::PlayerItemTBL();
  if (!players) return LoadoutPosPlayer::COUNT;
  const auto it = players->find(item.ItemUID);
  if (it == players->end()) return LoadoutPosPlayer::COUNT;
  switch (it->second.Type) {
    case LoadoutType::BACK_PACK:
      return LoadoutPosPlayer::ACCESSORY_1;
    case LoadoutType::UPPER_FACE:
      return LoadoutPosPlayer::ACCESSORY_2;
    default:
      return LoadoutPosPlayer::COUNT;
  }
}

LoadoutConverter Fixed(LoadoutPosPlayer pos) {
  // The place is captured by value, because the converter outlives this call inside the static
  // table.
  return [pos](const PersistentItem&) { return pos; };
}

// Indexed by ItemKind, HAIR to NAME_EFFECT; built at first use.
const std::array<LoadoutConverter, 8>& LoadoutConverters() {
  // The order is the contract: the entry at position n serves the kind with value n, so kind 2
  // goes to AccessoryPos and kind 3 to EMBLEM. A new player kind needs its entry here and a larger
  // count both in the array and in IsPlayer; an entry left out would be an empty std::function,
  // which throws when called.
  static const std::array<LoadoutConverter, 8> table = {
      Fixed(LoadoutPosPlayer::HAIR),   Fixed(LoadoutPosPlayer::BODY),       AccessoryPos,
      Fixed(LoadoutPosPlayer::EMBLEM), Fixed(LoadoutPosPlayer::ASSIST),     Fixed(LoadoutPosPlayer::FRAME),
      Fixed(LoadoutPosPlayer::BADGE),  Fixed(LoadoutPosPlayer::NAME_EFFECT)};
  return table;
}

// Position n belongs to the kind ASSISTANT_BEGIN + n. The length also sets the range
// ToMatchAssistant accepts, and should stay equal to the count in IsAssistant.
constexpr std::array<MatchAssistant, 5> kAssistantByKind = {
    MatchAssistant::POMELO, MatchAssistant::TIRSA, MatchAssistant::BELVA, MatchAssistant::QUIBA, MatchAssistant::KESTI};

}  // namespace

LoadoutPosPlayer PersistentItemHelper::ToLoadoutPosPlayer(const PersistentItem& item) {
  // This test must come before the lookup: operator[] of std::array checks nothing, and the kind
  // is used as the index without subtracting a start value.
  if (!IsPlayer(item)) {
    OpalLog::Error(
        platform::Format("[Pomelo] PersistentItemHelper.ToLoadoutPosPlayer({0}): Reject, kind {1} is not a "
                         "player item.",
                         item.ItemUID, static_cast<std::int32_t>(item.Kind)));
    return LoadoutPosPlayer::COUNT;
  }
  return LoadoutConverters()[static_cast<std::size_t>(item.Kind)](item);
}

MatchAssistant PersistentItemHelper::ToMatchAssistant(ItemKind kind) {
  // The unsigned cast folds both range checks into one. A kind two past ASSISTANT_BEGIN gives
  // index 2, BELVA; a kind one below it wraps to 4294967295 and is rejected together with those
  // past the end.
  const auto index = static_cast<std::uint32_t>(static_cast<std::int32_t>(kind) -
                                                static_cast<std::int32_t>(ItemKindLayout::ASSISTANT_BEGIN));
  if (index >= kAssistantByKind.size()) {
    OpalLog::Error(
        platform::Format("[Pomelo] PersistentItemHelper.ToMatchAssistant({0}): Reject, not an assistant kind.",
                         static_cast<std::int32_t>(kind)));
    return static_cast<MatchAssistant>(MatchAssistantLayout::NONE);
  }
  return kAssistantByKind[index];
}
