#pragma once
// Icon lookups: which atlas holds an item's, a point's or a board unit's
// icon, the sprite's name in it, and the count text under the icon. Every
// sprite-name table and pile threshold of the interface lives here, so a
// renamed sprite is changed in one place.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/opal_async.h"
#include "game/shell/item_tables.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_enums.h"
#include "match_engine/board/spawn_unit_info.h"
#include "platform/content/assets.h"

// A sprite and the text printed under it.
using IconData = std::pair<platform::Sprite*, std::string>;

class CPomeloUIHelper {
 public:
  static constexpr const char* _POINT_SPRITE_ATLAS = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";
  static constexpr const char* _ITEM_PASSIVE_SPRITE_ATLAS =
      "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Iconitem";
  static constexpr const char* _ITEM_EMBLEM_SPRITE_ATLAS =
      "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_emblem_ItemIcon";
  static constexpr const char* _ITEM_BADGE_SPRITE_ATLAS =
      "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Badge_Item Icon";
  static constexpr const char* _ITEM_FRAME_SPRITE_ATLAS =
      "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Frame_Item Icon";
  static constexpr const char* _ITEM_NAME_EFFECT_SPRITE_ATLAS =
      "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_NameEffect_Item Icon";
  static constexpr const char* _ITEM_ASSISTANT_SPRITE_ATLAS =
      "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Npc_ItemIcon";
  static constexpr const char* _ITEM_FURNITURE_SPRITE_ATLAS =
      "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Factory_ItemIcon";
  static constexpr const char* _ITEM_SPRITE_ATLAS = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_ItemIcon";
  static constexpr const char* _WEEKLYCHALLENGE_LEVEL_SPRITE_ATLAS =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_WeeklyChallenge/Atlas_WeeklyChallenge";
  static constexpr const char* _SHOP_ICON_SPRITE_ATLAS = "Assets/Contents/Remote/Preload/UI/ShopIcon/Atlas_ShopIcon";

  static const std::array<const char*, 4> PATH_EXTENSION;
  static const std::array<const char*, 7> PATH_BRICK;
  static const std::array<const char*, 16> PATH_SKILL;
  static const std::array<const char*, 6> PATH_SINGLE;
  static const std::array<const char*, 1> _THEME_UI_SPRITE_ATLAS_NORMAL;
  static const std::array<const char*, 1> PATH_MATCH_EXTRA;
  static const std::array<const char*, 20> PATH_POINT_ICON;
  static const std::array<std::uint32_t, 5> GOLD_POINTS_VOLUME_LEVEL;
  static const std::array<std::uint32_t, 5> RUBY_POINTS_VOLUME_LEVEL;
  static const std::array<const char*, 5> PATH_GOLD_POINTS_VOLUME_IMG;
  static const std::array<const char*, 5> PATH_RUBY_POINTS_VOLUME_IMG;

  // Atlas addresses. An item missing from the item table has the plain
  // item atlas.
  static std::string GetItemSpriteAtlas(std::uint32_t itemUID);
  static std::string GetItemSpriteAtlas(const PersistentItem& item);
  static std::string GetThemeUISpriteAtlas(MatchThemeType theme, int themeNormalType = 0);

  // Sprite names, for callers that look them up themselves.
  static std::string ItemSpriteName(std::uint32_t itemUID);
  static std::string ShopIconSpriteName(std::uint32_t shopUID);

  // Sprites from a loaded atlas; none when the atlas lacks the name.
  static platform::Sprite* GetItemSpriteAtlas(const platform::SpriteAtlas& atlas, std::uint32_t itemUID);
  static platform::Sprite* GetShopIconSpriteAtlas(const platform::SpriteAtlas& atlas, std::uint32_t shopUID);
  static platform::Sprite* GetPointIconSprite(const platform::SpriteAtlas& atlas, PointKind kind);
  static platform::Sprite* GetRewardSkillBoxSprite(const platform::SpriteAtlas& atlas);
  static platform::Sprite* GetGoldVolumeSprite(const platform::SpriteAtlas& atlas, std::uint32_t amount);
  static platform::Sprite* GetRubyVolumeSprite(const platform::SpriteAtlas& atlas, std::uint32_t amount);
  static platform::Sprite* GetMatchSprite(const platform::SpriteAtlas& atlas, MatchUnitKind kind, int type);
  static platform::Sprite* GetMatchExtraSprite(const platform::SpriteAtlas& atlas, int extraType);

  static int GetVolumeGoldLevel(std::uint32_t amount);
  static int GetVolumeRubyLevel(std::uint32_t amount);

  // Icon and count text of a reward.
  static IconData __GetIconData(const platform::SpriteAtlas& atlas, const RewardItemInfo& item);
  static IconData __GetIconData(const platform::SpriteAtlas& atlas, const PointInfo& point);
  static IconData __GetIconData(const platform::SpriteAtlas& atlas, std::uint32_t freeRuby);
  static IconData __GetIconData(const platform::SpriteAtlas& atlas, const PersistentItem& item);

  using AtlasHandle = std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>;
  using AtlasHandles = std::map<std::string, AtlasHandle>;

  // The icon and count of an item reward once its atlas is in: the atlas is
  // loaded into `atlases` (the caller's, who disposes them) unless it is
  // there; clothes and furniture take the point atlas, `pointAtlas` when
  // given, else one loaded into `atlases` too. `onComplete` runs when the
  // atlas has loaded, at once when it already had; the answer chains the
  // loads started, to wait on.
  static std::shared_ptr<IAsyncChain> __GetItemIconData(const RewardItemInfo& item, AtlasHandles& atlases,
                                                        AtlasHandle pointAtlas,
                                                        VoidDelegate<platform::Sprite*, std::string> onComplete);

  // The count texts alone: "x 1234" for items, "x 1,234" for points,
  // "45m"/"1h"/"1h30m" for passive items, "x5" in a purchase notice.
  static std::string ItemCountText(std::uint32_t count);
  static std::string PointCountText(std::uint32_t count);
  static std::string PassiveDurationText(int minutes);
  static std::string PurchasedText(std::uint32_t value);
};
