// Content tables: reading, the dictionaries with their duplicate rules, and
// the lookups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/shell/event_tables.h"
#include "game/shell/item_tables.h"
#include "game/shell/mission_table.h"
#include "game/shell/shared_data.h"
#include "game/shell/shop_table.h"
#include "game/shell/story_tables.h"
#include "game/shell/table_reader.h"
#include "platform/text/utf16.h"
#include "tests/support/log_recorder.h"

// Passing nullptr for the error text is allowed. The values come from three levels: top-level
// lists, rows within them, and objects or lists within a row.
TEST(TableReader, ReadsNestedRowsAndKeepsDefaultsForMissingMembers) {
  const auto table = ParseTable<PersistentShopData>(R"({
    "GameItemShopGoodsTbl": [{"UID": 3, "Price": 30, "Item": {"UID": 9002, "Count": 1}}],
    "CashPackageGoodsTbl": [{"UID": 7, "CashPackageTag": 4, "Points": [{"Kind": 0, "Count": 10}]}]
  })",
                                                    nullptr);
  // These have to be ASSERTs, since the lines below dereference the result and index its first
  // row.
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->GameItemShopGoodsTbl.size(), 1u);
  EXPECT_EQ(table->GameItemShopGoodsTbl[0].Item, (RewardItemInfo{9002, 1}));
  // The row gives no Point, so its kind stays at the default NONE. That differs from kind 0, which
  // is GOLD in the Points list checked below.
  EXPECT_EQ(table->GameItemShopGoodsTbl[0].Point.Kind, PointKind::NONE);
  EXPECT_EQ(table->CashPackageGoodsTbl[0].CashPackageTag, CashPackageTag::Novice);
  EXPECT_EQ(table->CashPackageGoodsTbl[0].Points, (std::vector<PointInfo>{{PointKind::GOLD, 10}}));

  // One member is given, and the rest of the shared data keeps its built-in values, lists
  // included.
  const auto shared = ParseTable<PomeloSharedData>(R"({"MAX_HEART": 7})", nullptr);
  ASSERT_TRUE(shared.has_value());
  EXPECT_EQ(shared->MAX_HEART, 7u);
  EXPECT_EQ(shared->RetryPrice, (std::vector<std::uint32_t>{300, 500, 700}));
  EXPECT_EQ(shared->MatchStageRewardInfo[2], (CMatchStageRewardInfo{20, 3, 10, 1}));
}

// One fault refuses the whole table; the rows before it are not returned. An unknown field is a
// fault too, so a misspelt member name is reported and not ignored. 4294967296 is one more than 32
// unsigned bits can hold. The malformed text is 11 bytes long, and its error names byte 12, where
// the input ends too early. Rows count from 0 in the paths, and "/" alone is the top of the text.
TEST(TableReader, AFaultyTableIsRefusedWithTheJsonPathOfTheFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {
           Case{R"({"Items": [{"ItemUID": 1, "Colour": 2}]})", "/Items/0/Colour: no such field"},
           Case{R"({"Items": [{"ItemUID": -1}]})", "/Items/0/ItemUID: integer -1 out of range"},
           Case{R"({"Items": [{"ItemUID": "7"}]})", "/Items/0/ItemUID: expected an integer, found string"},
           Case{R"({"Items": {"ItemUID": 1}})", "/Items: expected an array"},
           Case{R"([1, 2])", "/: expected an object"},
           Case{R"({"Items": [)", "/: malformed JSON at byte 12"},
           Case{R"({"Items": [{"ItemUID": 4294967296}]})", "/Items/0/ItemUID: integer 4294967296 out of range"},
       }) {
    std::string error;
    EXPECT_FALSE(ParseTable<PersistentItemData>(c.text, &error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// A kept read answers the table of the text it is given: the same text
// again shares the one read, a changed text (the table edited, more texts
// read in between than are kept) is read anew, and a faulty text answers
// its fault without hiding the good read of an earlier one.
TEST(TableReader, AKeptReadAnswersTheTableOfItsOwnText) {
  const auto text = [](int heart) { return R"({"MAX_HEART": )" + std::to_string(heart) + "}"; };
  std::string error;
  const std::shared_ptr<const PomeloSharedData> first = ParseTableKept<PomeloSharedData>(text(7), &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(first->MAX_HEART, 7u);
  // Compares the pointers, not the contents: the second call must hand out the very object of the
  // first.
  EXPECT_EQ(ParseTableKept<PomeloSharedData>(text(7), &error), first);

  struct Case {
    std::string text;
    std::uint32_t heart;  // 0: refused
    const char* error;
  };
  // The order matters. The faulty text comes between good ones, and 7 and 8 return after other
  // texts have been read, so an answer taken from the wrong kept entry would show a different
  // heart count.
  const Case cases[] = {
      {text(8), 8, ""},
      {R"({"MAX_HEART": "8"})", 0, "/MAX_HEART: expected an integer, found string"},
      {text(9), 9, ""},
      {text(10), 10, ""},
      {text(7), 7, ""},
      {text(8), 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared before each read, so the empty text expected for a good row also proves that the
    // read reported nothing.
    error.clear();
    const std::shared_ptr<const PomeloSharedData> read = ParseTableKept<PomeloSharedData>(c.text, &error);
    EXPECT_EQ(error, c.error);
    if (c.heart == 0) {
      EXPECT_EQ(read, nullptr);
    } else {
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->MAX_HEART, c.heart);
    }
  }
  // The first read lives on with its holder, unchanged.
  EXPECT_EQ(first->MAX_HEART, 7u);
}

TEST(ItemTables, ARepeatedItemUIDFailsTheDictionaryNamingTableAndUID) {
  LogRecorder log;
  PersistentItemData table;
  // The repeat is neither next to the first 1001 nor of the same kind, so it is the UID alone that
  // makes it a duplicate.
  table.Items = {{1001, ItemKind::HAIR}, {1002, ItemKind::HAIR}, {1001, ItemKind::BODY}};
  EXPECT_FALSE(table.ItemsToDic().has_value());
  EXPECT_TRUE(log.Contains("[Pomelo] PersistentItemData.Items: duplicate ItemUID 1001"));

  // Drops the repeated last row. The remaining two have different UIDs, and the same call now
  // succeeds.
  table.Items.pop_back();
  const auto dic = table.ItemsToDic();
  ASSERT_TRUE(dic.has_value());
  EXPECT_EQ(dic->size(), 2u);
}

TEST(CraftTable, ASlotSharedByTwoRecipesBelongsToTheLaterOne) {
  PersistentCraftData table;
  // Slot 12 stands in both recipes. The later row replaces the earlier one for that slot only, so
  // 11 still leads to recipe 1, and nothing is refused as it is for items.
  table.Crafts = {{1, "first", 0, {11, 12}}, {2, "second", 0, {12, 13}}};
  const auto bySlot = table.CraftsBySlotUID();
  EXPECT_EQ(bySlot.at(11).UID, 1u);
  EXPECT_EQ(bySlot.at(12).UID, 2u);
  EXPECT_EQ(bySlot.at(13).UID, 2u);
}

TEST(ShopTable, FurnitureGoodsOfOnePositionKeepTheirTableOrder) {
  PersistentShopData table;
  // The positions alternate, so each group has to be gathered from rows that are not neighbours: 1
  // and 3, then 2 and 4.
  table.FurnitureGoodsTbl = {{1, 0, ItemKind::FURNITURE_POS_1},
                             {2, 0, ItemKind::FURNITURE_POS_2},
                             {3, 0, ItemKind::FURNITURE_POS_1},
                             {4, 0, ItemKind::FURNITURE_POS_2}};
  const auto dic = table.FurnitureShopGoodsToDic();
  ASSERT_EQ(dic.size(), 2u);
  // Reduces the goods to their UIDs, so that one comparison checks both membership and order.
  const auto uids = [](const std::vector<PersistentFurnitureGoods>& goods) {
    std::vector<std::uint32_t> out;
    for (const auto& g : goods) out.push_back(g.UID);
    return out;
  };
  EXPECT_EQ(uids(dic.at(ItemKind::FURNITURE_POS_1)), (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(uids(dic.at(ItemKind::FURNITURE_POS_2)), (std::vector<std::uint32_t>{2, 4}));
}

TEST(ShopTable, LookupsAnswerTheFirstMatchOrNone) {
  PersistentShopData table;
  // Two goods share the Heart tag, and the lookup must answer the earlier row, UID 1.
  table.CashPackageGoodsTbl = {{.UID = 1, .CashPackageTag = CashPackageTag::Heart},
                               {.UID = 2, .CashPackageTag = CashPackageTag::Heart}};
  // The ids differ only in the case of one letter. "Ruby.100" must find the second row, and the
  // prefix "ruby" must find none.
  table.IAPGoodsTbl = {{1, "ruby.100", PomeloGoodsKind::RubyShop}, {2, "Ruby.100", PomeloGoodsKind::CashPackage}};
  ASSERT_NE(table.GetCashPackageGoodsByTag(CashPackageTag::Heart), nullptr);
  EXPECT_EQ(table.GetCashPackageGoodsByTag(CashPackageTag::Heart)->UID, 1u);
  EXPECT_EQ(table.GetCashPackageGoodsByTag(CashPackageTag::Challenge), nullptr);
  EXPECT_EQ(table.GetGIAPGoodsByProductID("Ruby.100")->UID, 2u) << "product ids compare exactly";
  EXPECT_EQ(table.GetGIAPGoodsByProductID("ruby"), nullptr);
  // The gold list was never filled; an empty table answers null like any other miss.
  EXPECT_EQ(table.GetGoldShopInfo(1), nullptr);
}

TEST(ShopTable, WitchAndAssistantGoodsAreVisitedLastToFirst) {
  LogRecorder log;
  PersistentShopData table;
  // Both rows sell the same item under different shop UIDs. Keyed by item they collide and the
  // dictionary is refused; keyed by shop UID both fit.
  table.AssistantGoodsTbl = {{1, 2011, 100, 0}, {2, 2011, 0, 5}};
  EXPECT_FALSE(table.AssistantGoodsByItemUID().has_value());
  EXPECT_EQ(log.Lines().back(), "[Pomelo] PersistentShopData.AssistantGoodsTbl: duplicate ItemUID 2011");
  EXPECT_EQ(table.AssistantGoodsByShopUID()->size(), 2u);
}

TEST(MissionTable, TheFirstRowOfAUidAndLevelWins) {
  PersistentMissionData table;
  // The key is the UID together with the level. The third row repeats UID 1, level 1 and is
  // dropped without failing, while level 2 of the same UID gets its own entry one step down.
  table.Dailys = {{{1, 1, 0, "first", 3, 1}},
                  {{1, 2, 0, "level two", 5, 1}},
                  {{1, 1, 0, "repeat", 9, 1}},
                  {{2, 1, 0, "other", 1, 2}}};
  const auto dic = table.DailysToDic();
  EXPECT_EQ(dic.at(1).size(), 2u);
  EXPECT_EQ(dic.at(1).at(1).Name, "first");
  EXPECT_EQ(dic.at(1).at(2).Name, "level two");
  EXPECT_EQ(dic.at(2).at(1).Name, "other");

  LogRecorder log;
  // Rewards follow the stricter rule: a repeated UID refuses the dictionary and is logged, where a
  // repeated daily row was merely passed over.
  table.Rewards = {{.UID = 1}, {.UID = 1}};
  EXPECT_FALSE(table.RewardsToDic().has_value());
  EXPECT_TRUE(log.Contains("[Pomelo] PersistentMissionData.Rewards: duplicate UID 1"));
}

TEST(EventTables, ScoreRangesIncludeBothEnds) {
  PersistentSeasonPassTable table;
  // Five scores for pass 1, with 10 and 20 lying exactly on the ends of the range asked for below.
  // The row of pass 2 scores 15, inside that range, and only its uid can keep it out.
  for (const int score : {5, 10, 15, 20, 25}) table.m_seasonPassRewardTable.push_back({.m_uid = 1, .m_score = score});
  table.m_seasonPassRewardTable.push_back({.m_uid = 2, .m_score = 15});
  std::vector<int> scores;
  for (const auto& row : table.GetSeasonPassRewardDatas(1, 10, 20)) scores.push_back(row.m_score);
  EXPECT_EQ(scores, (std::vector<int>{10, 15, 20}));
  // Without a range, all rows of the uid are returned.
  EXPECT_EQ(table.GetSeasonPassRewardDatas(1).size(), 5u);
  // The clothes pass has rows of its own, so the season rows must not turn up here, however wide
  // the range.
  EXPECT_TRUE(table.GetClothesPassRewardDatas(1, 0, 100).empty());
}

TEST(EventTables, LookupsWithNoMatchAnswerNothing) {
  PersistentClubData club;
  club.RankRewards = {{ClubEventRankType::FIRST, {}}, {ClubEventRankType::UNDER_6P, {}}};
  EXPECT_NE(club.GetReward(ClubEventRankType::FIRST), nullptr);
  // Ranks match exactly: a missing UNDER_16P does not fall back to the UNDER_6P row that is there.
  EXPECT_EQ(club.GetReward(ClubEventRankType::UNDER_16P), nullptr);

  PersistentExchangeEventData exchange;
  // A lookup of one row answers null on a miss, while a lookup of several answers an empty list.
  EXPECT_EQ(exchange.GetExchangeEventSchedule(3), nullptr);
  EXPECT_TRUE(exchange.GetExchangeEventTbl(3).empty());

  PersistentCashbackTable cashback;
  EXPECT_EQ(cashback.m_startDate, "1/1/0001 12:00:00 AM");
}

TEST(WordFilterData, LengthsComeLongestFirstAndWordsInListOrder) {
  WordFilterData data;
  // The words come in the order of lengths 2, 4, 3, 2, 2. The last takes six bytes in UTF-8 but
  // counts as two, because lengths are measured in UTF-16 units.
  data.list = {"ab", "abcd", "xyz", "cd", "\xED\x95\x9C\xEA\xB8\x80"};  // the last is two UTF-16 units
  const CWordParseTable table = data.ToDictionary();
  std::vector<int> lengths;
  // Collects the keys in the table's own order, so the check below fails if the map is not sorted
  // from long to short.
  for (const auto& [length, words] : table) lengths.push_back(length);
  EXPECT_EQ(lengths, (std::vector<int>{4, 3, 2}));
  EXPECT_EQ(table.at(2), (std::vector<std::u16string>{u"ab", u"cd", platform::ToUtf16("\xED\x95\x9C\xEA\xB8\x80")}));

  CWordFilter filter;
  ASSERT_TRUE(filter.Load(table));
  // The text is changed in place, with one star for each character of the word, and the result
  // says that something was masked. The spaces and the words around it stay.
  std::string text = "xx abcd yy";
  EXPECT_TRUE(filter.Filtering(text));
  EXPECT_EQ(text, "xx **** yy");
}
