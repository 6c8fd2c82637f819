// Icon lookups: sprite names, pile levels, count texts and atlas choice.
#include "ui/common/ui_helper.h"

#include <gtest/gtest.h>

#include "platform/object/world.h"

namespace {

// Checks the helper's static lookups with plain values and without booting the framework. Most of
// them turn a number or kind into a text, a pile level or an atlas address, and are tested from
// tables of cases. The last test fills an atlas by hand and follows those names through to the
// sprites and to the icon with its count text.
TEST(UiHelper, SpriteNamesWriteUidsWithAtLeastTwoDigits) {
  EXPECT_EQ(CPomeloUIHelper::ItemSpriteName(7), "T_GUI_Icon_07");
  EXPECT_EQ(CPomeloUIHelper::ItemSpriteName(123), "T_GUI_Icon_123");
  EXPECT_EQ(CPomeloUIHelper::ShopIconSpriteName(5), "T_GUI_Shop_Icon_05");
}

TEST(UiHelper, PileLevels) {
  struct Case {
    std::uint32_t amount;
    int gold;
    int ruby;
  };
  // The amounts sit on both sides of the steps: gold rises at 3000, 5000, 10000 and 15000, ruby at
  // 300, 500 and 2000, and both stop at 4. The largest 32-bit value would turn negative in a
  // signed comparison and drop to level 0.
  const Case cases[] = {{0, 0, 0},       {299, 0, 0},     {300, 0, 1},     {499, 0, 1},    {500, 0, 2},
                        {1999, 0, 3},    {2000, 0, 4},    {2999, 0, 4},    {3000, 1, 4},   {4999, 1, 4},
                        {5000, 2, 4},    {9999, 2, 4},    {10000, 3, 4},   {14999, 3, 4},  {15000, 4, 4},
                        {1000000, 4, 4}, {4294967295u, 4, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(CPomeloUIHelper::GetVolumeGoldLevel(c.amount), c.gold) << c.amount;
    EXPECT_EQ(CPomeloUIHelper::GetVolumeRubyLevel(c.amount), c.ruby) << c.amount;
  }
}

TEST(UiHelper, CountTexts) {
  // Item counts have no thousands separator, point counts do, and purchase counts also leave out
  // the space after the x.
  EXPECT_EQ(CPomeloUIHelper::ItemCountText(1234), "x 1234");
  EXPECT_EQ(CPomeloUIHelper::PointCountText(1234), "x 1,234");
  EXPECT_EQ(CPomeloUIHelper::PointCountText(0), "x 0");
  EXPECT_EQ(CPomeloUIHelper::PurchasedText(5), "x5");
  EXPECT_EQ(CPomeloUIHelper::PurchasedText(12345), "x12,345");
  struct Case {
    int minutes;
    const char* text;
  };
  // Zero parts are left out, so 60 gives "1h" and not "1h0m". Whole days drop away: 1440 leaves 0
  // minutes, and 1500 leaves 60, which reads "1h".
  const Case passive[] = {{45, "45m"}, {60, "1h"}, {90, "1h30m"}, {0, "0m"}, {1440, "0m"}, {1500, "1h"}};
  for (const Case& c : passive) EXPECT_EQ(CPomeloUIHelper::PassiveDurationText(c.minutes), c.text) << c.minutes;
}

TEST(UiHelper, AtlasByItemKind) {
  struct Case {
    ItemKind kind;
    const char* atlas;
  };
  // Kinds can share an atlas, as emblems and assists do, so adding a kind means choosing its atlas
  // and not only its name.
  const Case cases[] = {
      {ItemKind::EMBLEM, "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_emblem_ItemIcon"},
      {ItemKind::ASSIST, "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_emblem_ItemIcon"},
      {ItemKind::FRAME, "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Frame_Item Icon"},
      {ItemKind::BADGE, "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Badge_Item Icon"},
      {ItemKind::NAME_EFFECT, "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_NameEffect_Item Icon"},
      {ItemKind::PASSIVE, "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Iconitem"},
      {ItemKind::ASSISTANT_QUIBA, "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Npc_ItemIcon"},
      {ItemKind::FURNITURE_POS_9, "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Factory_ItemIcon"},
      {ItemKind::HAIR, "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_ItemIcon"},
  };
  for (const Case& c : cases) {
    PersistentItem row;
    row.ItemUID = 1;
    row.Kind = c.kind;
    EXPECT_EQ(CPomeloUIHelper::GetItemSpriteAtlas(row), c.atlas) << static_cast<int>(c.kind);
  }
  EXPECT_EQ(CPomeloUIHelper::GetThemeUISpriteAtlas(MatchThemeType::NORMAL),
            "Assets/Contents/Remote/Preload/UI/Normal/Atlas_UI_Normal");
  // A theme value without an atlas gives an empty address, so callers need to expect one.
  EXPECT_EQ(CPomeloUIHelper::GetThemeUISpriteAtlas(static_cast<MatchThemeType>(3)), "");
}

TEST(UiHelper, SpritesComeFromTheAtlasByName) {
  platform::World world;
  // The world is a local of this test. It is made current before assets are created and cleared at
  // the end, so no later test meets a pointer to a destroyed world.
  platform::World::SetCurrent(&world);
  auto& atlas = world.CreateAsset<platform::SpriteAtlas>();
  // Returns the sprite's address, so the checks below compare identity: the very sprite stored
  // under that name must come back.
  auto add = [&](const std::string& name) {
    auto& sprite = world.CreateAsset<platform::Sprite>();
    atlas.AddSprite(name, platform::Ref<platform::Sprite>(&sprite));
    return &sprite;
  };
  platform::Sprite* item = add("T_GUI_Icon_07");
  platform::Sprite* gold = add("T_GUI_Icon_Gold");
  platform::Sprite* bomb = add("T_icon_bomb_missile");
  platform::Sprite* rubyPile = add("T_Global_Shop_Ruby_Lv02");
  platform::Sprite* coinPile = add("T_Global_Shop_Coin_Lv05");
  platform::Sprite* block = add("Block4");
  platform::Sprite* mirror = add("MirrorBall");
  platform::Sprite* costume = add("T_GUI_Reward_Costume");

  EXPECT_EQ(CPomeloUIHelper::GetItemSpriteAtlas(atlas, 7), item);
  EXPECT_EQ(CPomeloUIHelper::GetPointIconSprite(atlas, PointKind::GOLD), gold);
  EXPECT_EQ(CPomeloUIHelper::GetPointIconSprite(atlas, PointKind::BOOSTER_BOMB_MISSILE), bomb);
  // The level counts from 0 and the sprite names from 1: 300 rubies are level 1 and use Lv02,
  // while a million gold is level 4 and uses Lv05.
  EXPECT_EQ(CPomeloUIHelper::GetRubyVolumeSprite(atlas, 300), rubyPile);
  EXPECT_EQ(CPomeloUIHelper::GetGoldVolumeSprite(atlas, 1000000), coinPile);
  // Bricks are also numbered from 1 in their names, so index 3 finds Block4.
  EXPECT_EQ(CPomeloUIHelper::GetMatchSprite(atlas, MatchUnitKind::BRICK, 3), block);
  EXPECT_EQ(CPomeloUIHelper::GetMatchSprite(atlas, MatchUnitKind::SKILL, 4), mirror);
  EXPECT_EQ(CPomeloUIHelper::GetMatchSprite(atlas, MatchUnitKind::PROP, 0), nullptr);
  // The atlas holds no shop icon, and a name that is not found gives null instead of a substitute.
  EXPECT_EQ(CPomeloUIHelper::GetShopIconSpriteAtlas(atlas, 5), nullptr);

  EXPECT_EQ(CPomeloUIHelper::__GetIconData(atlas, PointInfo(PointKind::GOLD, 1234)), IconData(gold, "x 1,234"));
  // A bare amount is treated as rubies, so 300 gets the same pile as above.
  EXPECT_EQ(CPomeloUIHelper::__GetIconData(atlas, 300u), IconData(rubyPile, "x 300"));
  // Without the game's tables an item reward is a plain item.
  EXPECT_EQ(CPomeloUIHelper::__GetIconData(atlas, RewardItemInfo(7, 1234)), IconData(item, "x 1234"));
  PersistentItem hair;
  // No id is set: the costume picture is chosen by the kind alone, and the count is 1.
  hair.Kind = ItemKind::HAIR;
  EXPECT_EQ(CPomeloUIHelper::__GetIconData(atlas, hair), IconData(costume, "x 1"));
  platform::World::SetCurrent(nullptr);
}

}  // namespace
