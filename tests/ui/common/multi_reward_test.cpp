// The multi-reward entries: new items, owned duplicates shown as exchanged,
// summed points, grouped passive items and free ruby, in type order.
#include "ui/common/multi_reward_data.h"

#include <gtest/gtest.h>

#include "platform/object/world.h"
#include "ui/common/ui_helper.h"

namespace {

// Tests the entry builder without a runtime or popup, on small tables held in the fixture. A test
// adds rewards, asks which atlases they need, then builds the entries and checks their type, order
// and icons. Item 7 starts as new to the user, and the other items count as owned.
class MultiRewardEntries_ : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the sprites are added, and cleared in TearDown so that no pointer to this
    // fixture's world outlives it.
    platform::World::SetCurrent(&world);
    items[7] = {7, ItemKind::HAIR};
    items[8] = {8, ItemKind::BODY};
    items[9] = {9, ItemKind::ACCESSORY};
    items[301] = {301, ItemKind::PASSIVE};
    items[302] = {302, ItemKind::PASSIVE};
    items[303] = {303, ItemKind::PASSIVE};
    passives[301] = {301, "", PassiveItemType::HEART, 30};
    passives[302] = {302, "", PassiveItemType::HEART, 60};
    passives[303] = {303, "", PassiveItemType::BOOSTER_AIRPLANE, 45};
    prices[8] = {8, ItemPriceType::GOLD, 300};
    prices[9] = {9, ItemPriceType::FREE_RUBY, 40};
    // Each name goes into both atlases, but as a separate sprite. Comparing sprite pointers
    // therefore shows which atlas an entry used, which a name could not.
    for (const char* name : {"T_GUI_Icon_07", "T_GUI_Icon_08", "T_GUI_Icon_09", "T_GUI_Icon_301", "T_GUI_Icon_302",
                             "T_GUI_Icon_303"}) {
      Add(itemAtlas, name);
      Add(passiveAtlas, name);
    }
    for (const char* name : {"T_GUI_Icon_Gold", "T_GUI_Icon_Heart", "T_Global_Shop_Ruby_Lv01",
                             "T_Global_Shop_Ruby_Lv03"}) {
      Add(pointAtlas, name);
    }
  }
  void TearDown() override { platform::World::SetCurrent(nullptr); }

  platform::Sprite* Add(platform::SpriteAtlas& atlas, const std::string& name) {
    auto& sprite = world.CreateAsset<platform::Sprite>();
    atlas.AddSprite(name, platform::Ref<platform::Sprite>(&sprite));
    return &sprite;
  }
  // The tables are passed by pointer, so rows a test adds later are seen, and the builder can
  // remove shown items from userNew.
  MultiRewardTables Tables() { return {&items, &passives, &prices, &userNew}; }
  MultiRewardEntries Build(const CMultiRewardBuilder& b) {
    // Stands in for atlas loading: the builder asks by address, and an address other than these
    // two gets null. The point atlas is passed separately.
    return b.Build(Tables(), [&](const std::string& address) -> const platform::SpriteAtlas* {
      if (address == CPomeloUIHelper::_ITEM_SPRITE_ATLAS) return &itemAtlas;
      if (address == CPomeloUIHelper::_ITEM_PASSIVE_SPRITE_ATLAS) return &passiveAtlas;
      return nullptr;
    }, &pointAtlas);
  }

  // Must stay above the atlases: members are initialised in order of declaration, and their
  // initialisers create assets in this world.
  platform::World world;
  platform::SpriteAtlas& itemAtlas = world.CreateAsset<platform::SpriteAtlas>();
  platform::SpriteAtlas& passiveAtlas = world.CreateAsset<platform::SpriteAtlas>();
  platform::SpriteAtlas& pointAtlas = world.CreateAsset<platform::SpriteAtlas>();
  std::map<std::uint32_t, PersistentItem> items;
  std::map<std::uint32_t, PersistentPassiveItem> passives;
  std::map<std::uint32_t, PersistentItemPrice> prices;
  std::set<std::uint32_t> userNew{7};
};

TEST_F(MultiRewardEntries_, MixedRewardsComeInTypeOrder) {
  CMultiRewardBuilder b;
  // Begin hands over the new items: 7 is in the set and will be shown as new, while 8 is not and
  // becomes an exchange.
  b.Begin(userNew);
  b.AddItem({7, 1}, Tables());
  b.AddItem({8, 1}, Tables());
  b.AddPoint({PointKind::GOLD, 100});
  b.AddPoint({PointKind::GOLD, 50});
  b.AddItem({301, 1}, Tables());
  b.AddItem({302, 1}, Tables());
  b.AddRuby(500);
  EXPECT_TRUE(b.NeedsPointAtlas());
  // Each address is listed once, though two passives were added.
  EXPECT_EQ(b.ItemAtlases(), (std::vector<std::string>{CPomeloUIHelper::_ITEM_SPRITE_ATLAS,
                                                        CPomeloUIHelper::_ITEM_PASSIVE_SPRITE_ATLAS}));

  const MultiRewardEntries entries = Build(b);
  ASSERT_EQ(entries.size(), 5u);
  std::vector<MultiRewardType> types;
  for (const auto& e : entries) types.push_back(e->RewardType());
  // The order of adding was item, exchange, points, passives, ruby, so this sequence comes from
  // the types alone. Seven added rewards make five entries, as the points and the two passives
  // each merge.
  EXPECT_EQ(types, (std::vector<MultiRewardType>{MultiRewardType::FreeRuby, MultiRewardType::Point,
                                                  MultiRewardType::Item_Passive, MultiRewardType::Item,
                                                  MultiRewardType::Item_ExchangePoint}));
  const auto& ruby = static_cast<const CMultiRewardFreeRubyData&>(*entries[0]);
  EXPECT_EQ(ruby.Count, 500u);
  // An amount of 500 gets the Lv03 ruby icon, while the exchange for 40 in a later test gets Lv01.
  EXPECT_EQ(ruby.IconSprite(), pointAtlas.GetSprite("T_Global_Shop_Ruby_Lv03"));
  const auto& gold = static_cast<const CMultiRewardPointData&>(*entries[1]);
  EXPECT_EQ(gold.Info, PointInfo(PointKind::GOLD, 150));
  const auto& passive = static_cast<const CMulitRewardItemPassiveData&>(*entries[2]);
  // Items 301 and 302 are both HEART passives and share an entry that keeps both infos. The icon
  // is that of the longer one, 60 minutes against 30.
  EXPECT_EQ(passive.Infos.size(), 2u);
  EXPECT_EQ(passive.IconSprite(), passiveAtlas.GetSprite("T_GUI_Icon_302"));  // the 60-minute one
  const auto& item = static_cast<const CMultiRewardItemData&>(*entries[3]);
  EXPECT_EQ(item.Info, RewardItemInfo(7, 1));
  // The id is padded to two digits in the sprite name, so 7 looks up "T_GUI_Icon_07", while 302
  // above is used as it is.
  EXPECT_EQ(item.IconSprite(), itemAtlas.GetSprite("T_GUI_Icon_07"));
  const auto& exchange = static_cast<const CMultiRewardItemExchangePointData&>(*entries[4]);
  EXPECT_TRUE(exchange.HasExchange());
  // The exchange value is the price row of item 8, 300 gold, and its icon comes from the point
  // atlas.
  EXPECT_EQ(exchange.ExChangeInfo, PointInfo(PointKind::GOLD, 300));
  EXPECT_EQ(exchange.ExChangeIconSprite(), pointAtlas.GetSprite("T_GUI_Icon_Gold"));
  EXPECT_TRUE(userNew.empty());  // the shown new item left the user's set
}

TEST_F(MultiRewardEntries_, TheSameNewItemTwiceIsNewOnceThenExchanged) {
  // Without this price the second copy would have nothing to be exchanged for and would be left
  // out.
  prices[7] = {7, ItemPriceType::GOLD, 120};
  CMultiRewardBuilder b;
  b.Begin(userNew);
  b.AddItem({7, 1}, Tables());
  // A new item needs no point icon. The second copy is already an exchange when it is added, which
  // is why the answer changes before Build runs.
  EXPECT_FALSE(b.NeedsPointAtlas());
  b.AddItem({7, 1}, Tables());
  EXPECT_TRUE(b.NeedsPointAtlas());
  const MultiRewardEntries entries = Build(b);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->RewardType(), MultiRewardType::Item);
  EXPECT_EQ(entries[1]->RewardType(), MultiRewardType::Item_ExchangePoint);
}

TEST_F(MultiRewardEntries_, WhatCannotBeShownIsLeftOut) {
  userNew.clear();
  CMultiRewardBuilder b;
  b.Begin({});
  b.AddItem({9, 1}, Tables());    // owned, priced in free ruby
  b.AddItem({7, 1}, Tables());    // owned (not new here) and without a price
  b.AddItem({404, 1}, Tables());  // not in the item table
  items[304] = {304, ItemKind::PASSIVE};
  b.AddItem({304, 1}, Tables());  // passive without a passive row
  b.AddItem({303, 3}, Tables());  // a passive of count 3 counts its time once
  const MultiRewardEntries entries = Build(b);
  // Five items were added, and only 9 and 303 remain. The passive comes first although 9 was added
  // before it.
  ASSERT_EQ(entries.size(), 2u);
  const auto& passive = static_cast<const CMulitRewardItemPassiveData&>(*entries[0]);
  // The count of 3 is stored as 1.
  EXPECT_EQ(passive.Infos, (std::vector<RewardItemInfo>{{303, 1}}));
  const auto& ruby = static_cast<const CMultiRewardItemExchangeFreeRubyData&>(*entries[1]);
  // A FREE_RUBY price makes a different entry type from a gold one, with the plain amount in Price
  // instead of a PointInfo.
  EXPECT_EQ(ruby.Price, 40u);
  EXPECT_TRUE(ruby.HasExchange());
  EXPECT_EQ(ruby.ExChangeIconSprite(), pointAtlas.GetSprite("T_Global_Shop_Ruby_Lv01"));
}

TEST_F(MultiRewardEntries_, NothingAddedBuildsNothing) {
  CMultiRewardBuilder b;
  // Works without Begin. Zero ruby leaves no entry and asks for no atlas.
  b.AddRuby(0);
  EXPECT_FALSE(b.NeedsPointAtlas());
  EXPECT_TRUE(Build(b).empty());
}

}  // namespace
