/*
 * Turns item ids, point kinds, amounts and board unit types into atlas addresses, sprite names,
 * sprites and count texts. Most sprite lookups pick a name by position in a constant table or
 * build it from an id, then ask the atlas the caller has loaded. The __GetIconData overloads join
 * such a sprite with its text. Item kinds come from the game's item table, so an id without a row
 * there falls back to the plain atlas and a plain count.
 */
#include "ui/common/ui_helper.h"

#include "game/shell/pomelo_game.h"
#include "platform/text/format.h"

const std::array<const char*, 4> CPomeloUIHelper::PATH_EXTENSION = {"T_Chain_Type01", "T_Ice_Type01",
                                                                     "T_Item_Change", "T_Armor_Type01"};
// Position is the brick type that GetMatchSprite receives, so type 0 is "Block1". Reordering the
// names changes which sprite a type shows.
const std::array<const char*, 7> CPomeloUIHelper::PATH_BRICK = {"Block1", "Block2", "Block3", "Block4",
                                                                "Block5", "Block6", "Block7"};
// Position is the skill type. Types 3 and 5 to 15 share the "Bomb" sprite; the repeated entries
// keep those types inside the table, where a missing one would give an empty name.
const std::array<const char*, 16> CPomeloUIHelper::PATH_SKILL = {
    "AirPlane", "RowMissile", "ColMissile", "Bomb", "MirrorBall", "Bomb", "Bomb", "Bomb",
    "Bomb",     "Bomb",       "Bomb",       "Bomb", "Bomb",       "Bomb", "Bomb", "Bomb"};
const std::array<const char*, 6> CPomeloUIHelper::PATH_SINGLE = {"T_Cookie_Type01", "T_Mission_Type01",
                                                                 "T_Bat_Typr01",    "",
                                                                 "",                "T_Pimento_Type01"};
const std::array<const char*, 1> CPomeloUIHelper::_THEME_UI_SPRITE_ATLAS_NORMAL = {
    "Assets/Contents/Remote/Preload/UI/Normal/Atlas_UI_Normal"};
const std::array<const char*, 1> CPomeloUIHelper::PATH_MATCH_EXTRA = {"T_MakerFrame"};
// Position is the numeric value of PointKind, so a new kind needs its name at the matching place.
// Values 2, 9 and 10 share the story coin icon.
const std::array<const char*, 20> CPomeloUIHelper::PATH_POINT_ICON = {
    "T_GUI_Icon_Gold",        "T_GUI_Icon_Heart",       "T_GUI_Icon_StoryCoin",
    "T_GUI_Icon_AirPlane",    "T_GUI_Icon_MirrorBall",  "T_GUI_Icon_Swap",
    "T_GUI_Icon_OneHit",      "T_GUI_Icon_SphereHit",   "T_icon_bomb_missile",
    "T_GUI_Icon_StoryCoin",   "T_GUI_Icon_StoryCoin",   "T_GUI_Icon_Clay_1",
    "T_GUI_Icon_Clay_2",      "T_GUI_Icon_Clay_3",      "T_GUI_Icon_Clay_4",
    "T_GUI_Icon_Clay_5",      "T_GUI_Icon_PuzzleTime",  "T_GUI_Icon_ExchangeEvent_Coin",
    "T_GUI_Icon_RouletteEvent_Point", "T_GUI_Icon_Halloween"};
// Lowest amount of each gold level, in rising order and starting at 0. It must stay as long as
// PATH_GOLD_POINTS_VOLUME_IMG, because the level found here indexes that table without a range
// check. The ruby pair follows the same rule.
const std::array<std::uint32_t, 5> CPomeloUIHelper::GOLD_POINTS_VOLUME_LEVEL = {0, 3000, 5000, 10000, 15000};
const std::array<std::uint32_t, 5> CPomeloUIHelper::RUBY_POINTS_VOLUME_LEVEL = {0, 300, 500, 1000, 2000};
const std::array<const char*, 5> CPomeloUIHelper::PATH_GOLD_POINTS_VOLUME_IMG = {
    "T_Global_Shop_Coin_Lv01", "T_Global_Shop_Coin_Lv02", "T_Global_Shop_Coin_Lv03", "T_Global_Shop_Coin_Lv04",
    "T_Global_Shop_Coin_Lv05"};
const std::array<const char*, 5> CPomeloUIHelper::PATH_RUBY_POINTS_VOLUME_IMG = {
    "T_Global_Shop_Ruby_Lv01", "T_Global_Shop_Ruby_Lv02", "T_Global_Shop_Ruby_Lv03", "T_Global_Shop_Ruby_Lv04",
    "T_Global_Shop_Ruby_Lv05"};

namespace {

// Returns the last position whose threshold does not exceed the amount. The loop stops at the
// first larger threshold, so the table has to be sorted upwards. For gold, 4999 gives level 1,
// exactly 5000 gives level 2, and 20000 stays at the top level, 4.
template <std::size_t N>
int PileLevel(const std::array<std::uint32_t, N>& thresholds, std::uint32_t amount) {
  int level = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (thresholds[i] > amount) break;
    level = static_cast<int>(i);
  }
  return level;
}

// Bounds-checked read for indices that come from enum values or callers: a negative or too large
// index gives an empty string instead of reading outside the table.
template <std::size_t N>
const char* At(const std::array<const char*, N>& table, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : "";
}

platform::Sprite* Named(const platform::SpriteAtlas& atlas, std::string_view name) { return atlas.GetSprite(name); }

// Table rows, or none before the game root has its tables.
template <class V>
const V* Row(const TableDic<std::uint32_t, V>& table, std::uint32_t uid) {
  // The table handle itself can be empty, so it is tested before the search. The pointer returned
  // leads into the table and is good only while that row stays there.
  if (!table) return nullptr;
  const auto it = table->find(uid);
  return it == table->end() ? nullptr : &it->second;
}

// The game root is tested before its table is asked for; without it every id counts as having no
// row.
const PersistentItem* ItemRow(std::uint32_t uid) {
  return PomeloGame::__IsExist() ? Row(PomeloGame::ItemTBL(), uid) : nullptr;
}

bool IsClothes(ItemKind kind) { return kind == ItemKind::HAIR || kind == ItemKind::BODY || kind == ItemKind::ACCESSORY; }
// Furniture is a range of kind values, 50 to 80 with both ends included, so a kind added inside
// that range is treated as furniture without a change here.
bool IsFurniture(ItemKind kind) {
  const int k = static_cast<int>(kind);
  return k >= 50 && k <= 80;
}

}  // namespace

std::string CPomeloUIHelper::GetItemSpriteAtlas(std::uint32_t itemUID) {
  const PersistentItem* row = ItemRow(itemUID);
  return row != nullptr ? GetItemSpriteAtlas(*row) : _ITEM_SPRITE_ATLAS;
}

std::string CPomeloUIHelper::GetItemSpriteAtlas(const PersistentItem& item) {
  switch (item.Kind) {
    case ItemKind::EMBLEM:
    case ItemKind::ASSIST:
      return _ITEM_EMBLEM_SPRITE_ATLAS;
    case ItemKind::FRAME:
      return _ITEM_FRAME_SPRITE_ATLAS;
    case ItemKind::BADGE:
      return _ITEM_BADGE_SPRITE_ATLAS;
    case ItemKind::NAME_EFFECT:
      return _ITEM_NAME_EFFECT_SPRITE_ATLAS;
    case ItemKind::PASSIVE:
      return _ITEM_PASSIVE_SPRITE_ATLAS;
    default:
      break;
  }
  // Kinds with a case of their own have returned by now. What is left is sorted by number: 10 to
  // 14 use the assistant atlas, the furniture range its own, and the rest the plain item atlas.
  const int k = static_cast<int>(item.Kind);
  if (k >= 10 && k <= 14) return _ITEM_ASSISTANT_SPRITE_ATLAS;
  if (IsFurniture(item.Kind)) return _ITEM_FURNITURE_SPRITE_ATLAS;
  return _ITEM_SPRITE_ATLAS;
}

std::string CPomeloUIHelper::GetThemeUISpriteAtlas(MatchThemeType theme, int themeNormalType) {
  // Only the normal theme has a table here; other themes, and a normal type outside the table,
  // give an empty address.
  if (theme != MatchThemeType::NORMAL) return "";
  return At(_THEME_UI_SPRITE_ATLAS_NORMAL, themeNormalType);
}

std::string CPomeloUIHelper::ItemSpriteName(std::uint32_t itemUID) {
  // D2 pads to at least two digits: id 7 gives "T_GUI_Icon_07" and id 123 gives "T_GUI_Icon_123".
  return platform::Format("T_GUI_Icon_{0:D2}", itemUID);
}
std::string CPomeloUIHelper::ShopIconSpriteName(std::uint32_t shopUID) {
  return platform::Format("T_GUI_Shop_Icon_{0:D2}", shopUID);
}

platform::Sprite* CPomeloUIHelper::GetItemSpriteAtlas(const platform::SpriteAtlas& atlas, std::uint32_t itemUID) {
  return Named(atlas, ItemSpriteName(itemUID));
}
platform::Sprite* CPomeloUIHelper::GetShopIconSpriteAtlas(const platform::SpriteAtlas& atlas, std::uint32_t shopUID) {
  return Named(atlas, ShopIconSpriteName(shopUID));
}
platform::Sprite* CPomeloUIHelper::GetPointIconSprite(const platform::SpriteAtlas& atlas, PointKind kind) {
  return Named(atlas, At(PATH_POINT_ICON, static_cast<int>(kind)));
}
platform::Sprite* CPomeloUIHelper::GetRewardSkillBoxSprite(const platform::SpriteAtlas& atlas) {
  return Named(atlas, "T_Icon_Reward_SkillBox");
}
platform::Sprite* CPomeloUIHelper::GetGoldVolumeSprite(const platform::SpriteAtlas& atlas, std::uint32_t amount) {
  // PileLevel returns 0 to 4 for a five-entry table, so the image table can be indexed directly.
  return Named(atlas, PATH_GOLD_POINTS_VOLUME_IMG[static_cast<std::size_t>(GetVolumeGoldLevel(amount))]);
}
platform::Sprite* CPomeloUIHelper::GetRubyVolumeSprite(const platform::SpriteAtlas& atlas, std::uint32_t amount) {
  return Named(atlas, PATH_RUBY_POINTS_VOLUME_IMG[static_cast<std::size_t>(GetVolumeRubyLevel(amount))]);
}
platform::Sprite* CPomeloUIHelper::GetMatchSprite(const platform::SpriteAtlas& atlas, MatchUnitKind kind, int type) {
  switch (kind) {
    case MatchUnitKind::BRICK:
      return Named(atlas, At(PATH_BRICK, type));
    case MatchUnitKind::SKILL:
      return Named(atlas, At(PATH_SKILL, type));
    // Unit kinds other than brick and skill have no name table here and get no sprite.
    default:
      return nullptr;
  }
}
platform::Sprite* CPomeloUIHelper::GetMatchExtraSprite(const platform::SpriteAtlas& atlas, int extraType) {
  return Named(atlas, At(PATH_MATCH_EXTRA, extraType));
}

int CPomeloUIHelper::GetVolumeGoldLevel(std::uint32_t amount) { return PileLevel(GOLD_POINTS_VOLUME_LEVEL, amount); }
int CPomeloUIHelper::GetVolumeRubyLevel(std::uint32_t amount) { return PileLevel(RUBY_POINTS_VOLUME_LEVEL, amount); }

std::string CPomeloUIHelper::ItemCountText(std::uint32_t count) { return platform::Format("x {0}", count); }
std::string CPomeloUIHelper::PointCountText(std::uint32_t count) {
  // The format groups thousands and still prints a digit for zero: 1234 gives "x 1,234" and 0
  // gives "x 0".
  return "x " + platform::Format("{0:#,##0}", count);
}
std::string CPomeloUIHelper::PurchasedText(std::uint32_t value) { return "x" + platform::Format("{0:#,##0}", value); }

std::string CPomeloUIHelper::PassiveDurationText(int minutes) {
  // Whole days do not show: the hours run 0..23.
  const int h = (minutes / 60) % 24;
  const int m = minutes % 60;
  // An example past one day: 1530 minutes is 25 hours 30, so h is 25 % 24 = 1, m is 30 and the
  // text is "1h30m".
  if (h < 1) return platform::Format("{0}m", m);
  if (m != 0) return platform::Format("{0}h{1}m", h, m);
  return platform::Format("{0}h", h);
}

IconData CPomeloUIHelper::__GetIconData(const platform::SpriteAtlas& atlas, const RewardItemInfo& item) {
  platform::Sprite* sprite = GetItemSpriteAtlas(atlas, item.UID);
  const PersistentItem* row = ItemRow(item.UID);
  // Only a passive item with a known row goes on to the duration; an unknown id is shown with its
  // count.
  if (row == nullptr || row->Kind != ItemKind::PASSIVE) return {sprite, ItemCountText(item.Count)};
  // A row was found above, so the game root exists and its passive table can be asked for without
  // another test. If that table lacks the item, the text stays empty and the sprite is still
  // returned.
  const PersistentPassiveItem* passive = Row(PomeloGame::PassiveItemTBL(), item.UID);
  return {sprite, passive == nullptr ? std::string() : PassiveDurationText(passive->Value)};
}

IconData CPomeloUIHelper::__GetIconData(const platform::SpriteAtlas& atlas, const PointInfo& point) {
  return {GetPointIconSprite(atlas, point.Kind), PointCountText(point.Count)};
}

IconData CPomeloUIHelper::__GetIconData(const platform::SpriteAtlas& atlas, std::uint32_t freeRuby) {
  // The same amount picks the pile and the text: 1200 reaches the 1000 threshold but not 2000, so
  // it shows "T_Global_Shop_Ruby_Lv04" with "x 1,200".
  return {GetRubyVolumeSprite(atlas, freeRuby), PointCountText(freeRuby)};
}

IconData CPomeloUIHelper::__GetIconData(const platform::SpriteAtlas& atlas, const PersistentItem& item) {
  // Clothes and furniture show one shared picture per group, so the atlas passed in must hold
  // these two names. Any other kind leaves the sprite null, still with the text "x 1".
  platform::Sprite* sprite = nullptr;
  if (IsClothes(item.Kind)) sprite = Named(atlas, "T_GUI_Reward_Costume");
  if (IsFurniture(item.Kind)) sprite = Named(atlas, "T_GUI_Reward_Furniture");
  return {sprite, "x 1"};
}
