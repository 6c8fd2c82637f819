// The shipped collection book speaks every shipped language: each set's
// name, bonus lines, item names and gain texts, built as the book builds
// them from the shipped tables, come out as texts of that language and
// never as the key the table names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "collections/book/collection_book_rules.h"
#include "framework/foundation/localization/localization_data.h"
#include "game/shell/full_set_manager.h"
#include "game/shell/item_tables.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/story_tables.h"
#include "game/shell/table_reader.h"
#include "platform/content/catalog.h"
#include "framework/foundation/localization/loc_args.h"

namespace {

// Taken from the source tree, so the test reads the content files themselves whatever directory it
// is run from.
const std::filesystem::path kContent = std::filesystem::path(POMELO_SOURCE_DIR) / "content";

// The name serves the failure messages, and the address is what the catalog is searched for.
struct Language {
  const char* name;
  const char* address;
};
constexpr Language kLanguages[] = {{"English", "Assets/Contents/Loc/English.asset"},
                                   {"Japanese", "Assets/Contents/Loc/Japanese.asset"},
                                   {"Korean", "Assets/Contents/Loc/Korean.asset"},
                                   {"ChineseTraditional", "Assets/Contents/Loc/ChineseTraditional.asset"}};

// Loads the catalog and parses the book and set tables afresh for each test, without booting the
// game. The sets get their table data but no owned items, which is enough because texts do not
// depend on ownership.
class ShippedBookTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(catalog.Load(kContent, &error)) << error;
    auto book = Parse<PersistentCollectionBookData>(PomeloGame::kCollectionBookTable);
    auto sets = Parse<PersistentFullSetTable>(FullSetManager::kTable);
    ASSERT_TRUE(book && sets);
    m_book = *book;
    // Indexing creates the entry on first use, with nothing marked as owned.
    for (const CPersistentFullSetData& data : sets->m_datas) m_sets[data.m_setID].m_persistentData = data;
    ASSERT_FALSE(m_book.Chars.empty() && m_book.Furnitures.empty()) << "the book ships no set";
  }
  // Fails the test and returns nullopt when the address is not in the catalog or the table does
  // not parse, with the parser's error in the message. It uses EXPECT because it returns a value,
  // so callers must check the result before using it.
  template <class T>
  std::optional<T> Parse(const std::string& address) {
    const platform::CatalogEntry* entry = catalog.Find(address);
    EXPECT_NE(entry, nullptr) << address;
    if (entry == nullptr) return std::nullopt;
    std::ifstream in(catalog.PathOf(*entry), std::ios::binary);
    std::string error;
    auto table = ParseTable<T>(std::string(std::istreambuf_iterator<char>(in), {}), &error);
    EXPECT_TRUE(table.has_value()) << address << ": " << error;
    return table;
  }
  // The book's sources over the shipped tables, in one language; a key
  // without a text comes back as the key, as the game shows it.
  CollectionBookSource Source(const LocDictionary& texts) {
    // The lookups hold this fixture and the dictionary by reference, so both must outlive the
    // returned source. The ownership and red dot lookups stay unset, since only texts are checked.
    CollectionBookSource s;
    s.fullSet = [this](std::uint32_t id) -> const CFullSetInfo* {
      const auto it = m_sets.find(id);
      return it != m_sets.end() ? &it->second : nullptr;
    };
    s.bookItem = [this](std::uint32_t uid) -> const PersistentCollectionBookItem* {
      for (const auto& row : m_book.Items) {
        if (row.m_itemUID == uid) return &row;
      }
      return nullptr;
    };
    s.localize = [&texts](const std::string& key) {
      const auto it = texts.find(key);
      return it != texts.end() ? it->second : key;
    };
    return s;
  }

  platform::ContentCatalog catalog;
  PersistentCollectionBookData m_book;
  std::map<std::uint32_t, CFullSetInfo> m_sets;
};

// Recognises an untranslated text by the "ID_" left in it: the source returns an unknown key
// unchanged, so a lookup of "ID_ITEM_5001" without a text comes back whole and fails here. This
// relies on the tables' keys containing "ID_".
void ExpectText(const std::string& shown, const std::string& what, const char* language) {
  EXPECT_FALSE(shown.empty()) << what << " in " << language;
  EXPECT_EQ(shown.find("ID_"), std::string::npos) << what << " in " << language << " shows its key: " << shown;
}

TEST_F(ShippedBookTexts, EverySetNameBonusItemAndGainTextResolvesInEveryLanguage) {
  for (const Language& language : kLanguages) {
    const auto table = Parse<LocalizationDataCore>(language.address);
    ASSERT_TRUE(table.has_value());
    const LocDictionary texts = table->ToDictionary();
    const CollectionBookSource source = Source(texts);
    int listedItems = 0;
    for (const auto* entries : {&m_book.Chars, &m_book.Furnitures}) {
      for (const PersistentCollectionBookFullSet& entry : *entries) {
        const auto set = collection_book::MakeFullSetPieceInfo(entry, source);
        ASSERT_TRUE(set.has_value()) << "book set " << entry.m_uid << " names no set of the registry";
        ExpectText(set->m_name, "the name of set " + std::to_string(entry.m_uid), language.name);
        // A set without abilities has no bonus lines, and an empty string would fail ExpectText,
        // so it is skipped.
        if (!m_sets[entry.m_uid].m_persistentData.m_abilities.empty()) {
          ExpectText(set->m_strAbilitie, "the bonus of set " + std::to_string(entry.m_uid), language.name);
        }
        for (const CCollectionBookItemPieceInfo& item : collection_book::BuildItemList(m_sets[entry.m_uid], source)) {
          ++listedItems;
          const std::string name = "ID_ITEM_" + std::to_string(item.m_itemUID);
          ExpectText(source.localize(name), "the name of item " + std::to_string(item.m_itemUID), language.name);
        }
      }
    }
    // Without this check, a book whose sets list no items would pass with no item name ever looked
    // at. The count starts again for each language.
    EXPECT_GT(listedItems, 0) << "no shipped set lists an item";
    // Every row's gain text takes its number, as the row formats it.
    for (const PersistentCollectionBookItem& row : m_book.Items) {
      const std::string what = "the gain text of item " + std::to_string(row.m_itemUID);
      const std::string format = source.localize(collection_book::TextKey(row.m_gainDesc));
      ExpectText(format, what, language.name);
      std::string error;
      // A text without a placeholder still formats without error, so the number is searched for as
      // well: a gain value of 500 must leave "500" in the result. Digit grouping such as "1,000"
      // would not match.
      const auto shown = TryCompositeFormat(format, LocArgs{row.m_gainValue}, &error);
      ASSERT_TRUE(shown.has_value()) << what << " in " << language.name << ": " << error;
      EXPECT_NE(shown->find(std::to_string(row.m_gainValue)), std::string::npos)
          << what << " in " << language.name << " leaves out its number: " << *shown;
    }
  }
}

}  // namespace
