// The collection book's rules over a small registry of the test's own: the
// set and item records, the list order, the avatar-slot changes of a
// complete clothes set and the purchase quote of a missing item.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "collections/book/collection_book_rules.h"

namespace {

using collection_book::BuildFullSetList;
using collection_book::BuildItemList;

// Feeds the rules from in-memory maps instead of the game's managers. AddSet and AddBookItem fill
// the maps, and Source exposes them as the lookups the rules call, so a test can change a map even
// after taking the source.
class BookRules : public ::testing::Test {
 protected:
  // Set `id` of `items`, owning those listed in `owned`.
  void AddSet(std::uint32_t id, std::vector<std::uint32_t> items, std::set<std::uint32_t> ownedItems,
              std::vector<CPersistentFullSetAbilityData> abilities = {}) {
    CFullSetInfo& info = sets[id];
    info.m_persistentData.m_setID = id;
    info.m_persistentData.m_items = items;
    info.m_persistentData.m_abilities = std::move(abilities);
    // The mask is indexed by position in the set, not by uid: owning 11 and 13 of {11, 12, 13}
    // marks positions 0 and 2. The uid also goes into owned, so the mask and the hasItem lookup
    // agree. An owned uid outside the set is ignored.
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (ownedItems.contains(items[i])) {
        info.m_mask.Add(static_cast<int>(i));
        owned.insert(items[i]);
      }
    }
  }
  // The description is derived from the uid, so item 12 gets "ID_GAIN_12" and a row carrying
  // another item's text would show up.
  void AddBookItem(std::uint32_t uid, CollectionBookGainType gain, std::uint32_t value) {
    bookItems[uid] = PersistentCollectionBookItem{uid, gain, "ID_GAIN_" + std::to_string(uid), value};
  }
  CollectionBookSource Source() {
    CollectionBookSource s;
    s.fullSet = [this](std::uint32_t id) -> const CFullSetInfo* {
      const auto it = sets.find(id);
      return it != sets.end() ? &it->second : nullptr;
    };
    s.bookItem = [this](std::uint32_t uid) -> const PersistentCollectionBookItem* {
      const auto it = bookItems.find(uid);
      return it != bookItems.end() ? &it->second : nullptr;
    };
    s.hasItem = [this](std::uint32_t uid) { return owned.contains(uid); };
    s.isNew = [this](std::uint32_t uid) { return marked.contains(uid); };
    // Two ability keys have formats and everything else echoes its key, so a set named "B" is
    // shown as "B" and names can be compared directly.
    s.localize = [](const std::string& key) {
      if (key == "ID_ABILITY_TOTAL_FM_Time") return std::string("Time +{0}");
      if (key == "ID_ABILITY_TOTAL_FM_AddBomb") return std::string("Bombs +{0}");
      return key;
    };
    return s;
  }
  static std::vector<std::string> Names(const std::vector<CCollectionBookFullSetPieceInfo>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r.m_name);
    return out;
  }

  std::map<std::uint32_t, CFullSetInfo> sets;
  std::map<std::uint32_t, PersistentCollectionBookItem> bookItems;
  std::set<std::uint32_t> owned;
  // Uids the rules see as new. Marks are independent of ownership, so a test can mark an item that
  // is not owned.
  std::set<std::uint32_t> marked;
};

// The name order ignores case: the complete sets come out as A, a2, B1, where a plain byte
// comparison would put B1 before a2. B and C lead because each still lacks an item.
TEST_F(BookRules, IncompleteSetsComeFirstThenCompleteOnesEachGroupByName) {
  AddSet(1, {11, 12}, {11});      // B, incomplete
  AddSet(2, {21}, {21});          // A, complete
  AddSet(3, {31, 32}, {});        // C, incomplete
  AddSet(4, {41}, {41});          // a2, complete
  AddSet(6, {61}, {61});          // B1, complete
  const std::map<std::uint32_t, PersistentCollectionBookFullSet> entries{
      {1, {1, "B"}}, {2, {2, "A"}}, {3, {3, "C"}}, {4, {4, "a2"}}, {6, {6, "B1"}}, {9, {9, "Z"}}};
  // Set 9 is not in the registry and is not listed; case does not decide
  // before the letters do.
  EXPECT_EQ(Names(BuildFullSetList(entries, Source())),
            (std::vector<std::string>{"B", "C", "A", "a2", "B1"}));
}

// Owning 11 and 13 gives 2 of 3, and the marks on 12 and 13 give two red dots, although 12 is not
// owned and 13 has no row. Bonus values print without needless decimals, 2.5 as "2.5" and 1.0 as
// "1", and every line ends with a newline, the last one included.
TEST_F(BookRules, ASetRecordCountsEveryItemOfTheSetListedOrNot) {
  // Item 13 has no book row: it is not listed but counts in the total, in
  // the owned count and in the red dots.
  AddSet(5, {11, 12, 13}, {11, 13},
         {{PomeloAbility::FM_Time, 2.5f}, {PomeloAbility::FM_AddBomb, 1.0f}});
  AddBookItem(11, CollectionBookGainType::StageClear, 7);
  AddBookItem(12, CollectionBookGainType::Gold, 300);
  marked = {12, 13};
  const auto info = collection_book::MakeFullSetPieceInfo({5, "SET_5"}, Source());
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->m_name, "SET_5");
  EXPECT_EQ(info->m_hasCount, 2);
  EXPECT_EQ(info->m_maxCount, 3);
  EXPECT_EQ(info->m_redDotCount, 2);
  EXPECT_EQ(info->m_strAbilitie, "Time +2.5\nBombs +1\n");
  EXPECT_FALSE(info->IsComplete());

  // The list keeps the set's order and drops 13, so two rows remain from three items.
  const auto items = BuildItemList(sets[5], Source());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].m_itemUID, 11u);
  EXPECT_TRUE(items[0].m_hasItem);
  EXPECT_FALSE(items[0].m_isRedDot);
  EXPECT_FALSE(items[0].IsBuyable());
  EXPECT_EQ(items[1].m_itemUID, 12u);
  EXPECT_EQ(items[1].m_gainType, CollectionBookGainType::Gold);
  EXPECT_EQ(items[1].m_gainValue, 300u);
  EXPECT_EQ(items[1].m_gainDesc, "ID_GAIN_12");
  EXPECT_TRUE(items[1].m_isRedDot);
  EXPECT_TRUE(items[1].IsBuyable());
}

// A table names its keys as "#KEY" or "KEY"; both look up KEY, and only
// one leading "#" is a marker.
TEST_F(BookRules, ASetNameIsLookedUpWithOrWithoutItsLeadingMark) {
  AddSet(7, {71}, {});
  CollectionBookSource source = Source();
  // Unknown keys come back behind a "?", which reveals the exact key that was looked up.
  // "##ID_SET_7" loses one mark, is looked up as "#ID_SET_7" and therefore shows "?#ID_SET_7".
  source.localize = [](const std::string& key) { return key == "ID_SET_7" ? std::string("Seven") : "?" + key; };
  for (const auto& [named, shown] : std::vector<std::pair<std::string, std::string>>{
           {"#ID_SET_7", "Seven"}, {"ID_SET_7", "Seven"}, {"##ID_SET_7", "?#ID_SET_7"}, {"#", "?"}}) {
    const auto info = collection_book::MakeFullSetPieceInfo({7, named}, source);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->m_name, shown) << named;
  }
}

// Both conditions are needed: a stage or craft item cannot be bought even when it is not owned,
// and an owned gold or ruby item is not offered again.
TEST_F(BookRules, OnlyMissingGoldAndRubyItemsAreBuyable) {
  struct Case {
    CollectionBookGainType gain;
    bool has;
    bool buyable;
  };
  for (const Case& c : std::vector<Case>{{CollectionBookGainType::StageClear, false, false},
                                         {CollectionBookGainType::Craft, false, false},
                                         {CollectionBookGainType::Gold, false, true},
                                         {CollectionBookGainType::Ruby, false, true},
                                         {CollectionBookGainType::Gold, true, false},
                                         {CollectionBookGainType::Ruby, true, false}}) {
    CCollectionBookItemPieceInfo info;
    info.m_gainType = c.gain;
    info.m_hasItem = c.has;
    EXPECT_EQ(info.IsBuyable(), c.buyable) << static_cast<int>(c.gain) << " owned " << c.has;
  }
}

// The four slots are hair 0, body 1, back pack 2 and upper face 3, whatever order the set lists
// its items in.
TEST(BookThemeChanges, FourSlotsInOrderTheFirstItemOfEachSlotAndZeroForEmptyOnes) {
  const std::map<std::uint32_t, PersistentPlayerItem> table{
      {101, {101, "", "", "", "", LoadoutType::HAIR}},     {201, {201, "", "", "", "", LoadoutType::BODY}},
      {202, {202, "", "", "", "", LoadoutType::BODY}},     {301, {301, "", "", "", "", LoadoutType::BACK_PACK}},
      {401, {401, "", "", "", "", LoadoutType::UPPER_FACE}}};
  const auto lookup = [&](std::uint32_t uid) -> const PersistentPlayerItem* {
    const auto it = table.find(uid);
    return it != table.end() ? &it->second : nullptr;
  };
  using Changes = std::vector<std::pair<int, std::uint32_t>>;
  // Flattens the changes into pairs that can be compared and printed, and keeps nullopt apart from
  // a list of changes.
  const auto run = [&](std::vector<std::uint32_t> items) -> std::optional<Changes> {
    const auto changes = collection_book::ThemeChanges(items, lookup);
    if (!changes) return std::nullopt;
    Changes out;
    for (const auto& c : *changes) out.emplace_back(c.LoadoutPos, c.ItemUID);
    return out;
  };
  EXPECT_EQ(run({401, 301, 201, 101}), (Changes{{0, 101}, {1, 201}, {2, 301}, {3, 401}}));
  // Slots the set does not fill are still sent, with item 0, so wearing a theme clears what was in
  // them.
  EXPECT_EQ(run({101, 201}), (Changes{{0, 101}, {1, 201}, {2, 0}, {3, 0}}));
  // Both items are for the body, and 202 wins because it stands first in the set, not because of
  // its uid. The other three slots get 0.
  EXPECT_EQ(run({202, 201}), (Changes{{0, 0}, {1, 202}, {2, 0}, {3, 0}}));
  // No item of the set is a clothes item: nothing to send.
  EXPECT_EQ(run({999, 998}), std::nullopt);
}

// A balance equal to the price is enough, 500 for 500, and one less is not. The other currency
// never helps: 499 gold with 10000 rubies cannot pay 500 gold.
TEST(BookPurchaseQuote, TheGoodsOwnPriceTypeAndAmountDecide) {
  struct Case {
    CollectionBookPriceType type;
    std::uint32_t price;
    std::uint32_t gold;
    std::uint32_t ruby;
    bool affordable;
  };
  for (const Case& c : std::vector<Case>{{CollectionBookPriceType::GOLD, 500, 500, 0, true},
                                         {CollectionBookPriceType::GOLD, 500, 499, 10000, false},
                                         {CollectionBookPriceType::RUBY, 30, 0, 30, true},
                                         {CollectionBookPriceType::RUBY, 30, 10000, 29, false}}) {
    // The goods uid 77 and the item uid 12 differ, so a quote that carried the item's uid would
    // fail the check below. The purchase request identifies goods by their own uid.
    const PersistentCollectionBookGoods goods{77, 12, c.type, c.price};
    const auto quote = collection_book::QuoteFor(&goods);
    ASSERT_TRUE(quote.has_value());
    EXPECT_EQ(quote->goodsUID, 77u);
    EXPECT_EQ(quote->Affordable(c.gold, c.ruby), c.affordable) << c.price << " " << c.gold << " " << c.ruby;
  }
  // The two goods differ only in price type, so the type alone must choose both the question and
  // the message for a balance that is too low.
  const PersistentCollectionBookGoods gold{1, 2, CollectionBookPriceType::GOLD, 5};
  const PersistentCollectionBookGoods ruby{1, 2, CollectionBookPriceType::RUBY, 5};
  EXPECT_STREQ(collection_book::QuoteFor(&gold)->QuestionKey(), "#ID_BUY_FORMAT_GOLD");
  EXPECT_STREQ(collection_book::QuoteFor(&gold)->LackKey(), "#ID_MESSAGE_LACK_GAME_POINT");
  EXPECT_STREQ(collection_book::QuoteFor(&ruby)->QuestionKey(), "#ID_BUY_FORMAT_RUBY");
  EXPECT_STREQ(collection_book::QuoteFor(&ruby)->LackKey(), "#ID_RUBY_BUY_QUESTIONS");
  EXPECT_EQ(collection_book::QuoteFor(nullptr), std::nullopt);
}

}  // namespace
