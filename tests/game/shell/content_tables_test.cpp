// The shipped tables: each reads into its record at the address the game
// loads it from, and every text key they name has an English text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "game/shell/event_tables.h"
#include "game/shell/favor_mission_contract.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/story_tables.h"
#include "game/shell/table_reader.h"
#include "platform/content/catalog.h"

namespace {

// Checks the shipped content itself, read from the source folder through the catalogue. The
// fixture loads the catalogue, turns an address into the text of its file and parses that text
// into a record type. Two tests go by the parsed records, while the last two scan the raw text of
// every table with regular expressions, which works across tables of different shapes. A failure
// here usually calls for a look at the data as well as the code.
const std::filesystem::path kContent = std::filesystem::path(POMELO_SOURCE_DIR) / "content";
constexpr const char* kEnglishShellText = "Assets/Contents/Remote/Preload/Loc/Shell/English";

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShippedTables : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so no test works on a catalogue
    // that did not load.
    ASSERT_TRUE(catalog.Load(kContent, &error)) << error;
  }
  // The text of the table at `address`, which must be a "Table" entry.
  std::string TextOf(const std::string& address) {
    // A fatal assertion cannot be used in a function that returns a value, so the missing entry is
    // reported and then handled by hand with an empty text.
    const platform::CatalogEntry* entry = catalog.Find(address);
    EXPECT_NE(entry, nullptr) << address;
    if (entry == nullptr) return {};
    EXPECT_EQ(entry->type, "Table") << address;
    return Read(catalog.PathOf(*entry));
  }
  template <class T>
  void ExpectReads(const std::string& address) {
    // The parser's message is printed with the address, so a failure says which table and what in
    // it did not read.
    std::string error;
    EXPECT_TRUE(ParseTable<T>(TextOf(address), &error).has_value()) << address << ": " << error;
  }

  platform::ContentCatalog catalog;
};

}  // namespace

TEST_F(ShippedTables, EveryTableReadsIntoItsRecord) {
  // Prefix for the tables whose address has no constant in PomeloGame or in the record type.
  const std::string remote = "Assets/Contents/Remote/ScriptDatas/";
  ExpectReads<WordFilterData>(PomeloGame::kWordFilterTable);
  ExpectReads<PersistentItemData>(PomeloGame::kItemTable);
  ExpectReads<PersistentBoosterData>(PomeloGame::kBoosterTable);
  ExpectReads<PersistentShopData>(PomeloGame::kShopTable);
  ExpectReads<PomeloSharedData>(PomeloGame::kSharedData);
  ExpectReads<PersistentCraftData>(PomeloGame::kCraftTable);
  ExpectReads<PersistentMissionData>(PomeloGame::kMissionTable);
  ExpectReads<PersistentCollectionBookData>(PomeloGame::kCollectionBookTable);
  ExpectReads<PersistentBasicMatchTable>(PomeloGame::kBasicMatchTable);
  ExpectReads<MatchStageTable>(PomeloGame::kStageTable);
  ExpectReads<PersistentFavorMissionTable>(PomeloGame::kFavorMissionTable);
  ExpectReads<MatchStageTable>(PomeloGame::kFavorMissionStageTable);
  ExpectReads<PersistentAttendanceTable>(remote + "AttendanceTable");
  ExpectReads<PersistentCashbackTable>(PersistentCashbackTable::_TABLE_ASSET);
  ExpectReads<PersistentRouletteEventTable>(PersistentRouletteEventTable::_TABLE_ASSET);
  ExpectReads<PersistentSeasonPassTable>(remote + "SeasonPassTable");
  ExpectReads<PersistentEverydayEventData>(remote + "EverydayEventTable");
  ExpectReads<PersistentExchangeEventData>(remote + "ExchangeEventTable");
  ExpectReads<PersistentClubData>(remote + "PersistentClubTable");
  ExpectReads<PersistentEpisodeData>(remote + "EpisodeTBL");
  ExpectReads<PersistentFullSetTable>(remote + "FullSetTBL");
}

// The ready popup lists the race's bands as the table orders them: each
// band once, best first, and none of them pays nothing.
TEST_F(ShippedTables, TheFavourRankRewardsHaveEveryBandOnceBestFirst) {
  std::string error;
  const auto table = ParseTable<PersistentFavorMissionTable>(TextOf(PomeloGame::kFavorMissionTable), &error);
  ASSERT_TRUE(table.has_value()) << error;
  // Fatal, because front() below needs a row and the loop would pass without checking anything on
  // an empty table.
  ASSERT_EQ(table->RankRewardTBL.size(), 9u);
  for (std::size_t i = 0; i < table->RankRewardTBL.size(); ++i) {
    const CPersistentFavorMissionRankReward& row = table->RankRewardTBL[i];
    // Comparing the band's value with the row number proves order and completeness in one step:
    // with nine rows, row 0 must be band 0 and row 8 band 8, so no band can be missing or
    // repeated.
    EXPECT_EQ(static_cast<int>(row.m_type), static_cast<int>(i)) << "row " << i;
    EXPECT_TRUE(row.m_reward.HasReward()) << "row " << i;
  }
  const CRewardInfo& first = table->RankRewardTBL.front().m_reward;
  EXPECT_EQ(first.m_points.front(), PointInfo(PointKind::GOLD, 30000));
  EXPECT_EQ(first.m_freeRuby, 300u);
}

TEST_F(ShippedTables, EveryDateTextIsADate) {
  // Group 1 is the member's name and group 2 its text. A date member under another name is not
  // seen by this test until its name is added here.
  const std::regex dateMember("\"(m_start|m_end|m_startDate|m_endDate|Start|End)\"\\s*:\\s*\"([^\"]*)\"");
  for (const platform::CatalogEntry& entry : catalog.Entries()) {
    if (entry.type != "Table") continue;
    // Kept in a named variable because the regex iterator and its matches point into the string; a
    // temporary would be gone before the loop reads them.
    const std::string text = Read(catalog.PathOf(entry));
    for (auto it = std::sregex_iterator(text.begin(), text.end(), dateMember); it != std::sregex_iterator(); ++it) {
      const std::string value = (*it)[2];
      // A text without a slash is accepted as it stands; one with a slash must parse as a stamp.
      const bool timeOfDay = value.find('/') == std::string::npos;  // the everyday offers' hours
      EXPECT_TRUE(timeOfDay || platform::ParseEnUsStamp(value).has_value()) << entry.address << ": " << value;
    }
  }
}

TEST_F(ShippedTables, EveryTextKeyOfTheTablesHasAnEnglishText) {
  std::set<std::string> english;
  const nlohmann::json table = nlohmann::json::parse(TextOf(kEnglishShellText));
  for (const auto& param : table["list"]) {
    // insert reports false for a key that is already in the set, which is how a repeated key is
    // found.
    EXPECT_TRUE(english.insert(param["key"].get<std::string>()).second) << "repeated " << param["key"];
  }
  // Tables name a key with a leading #, the text table without it. From "#ID_FULLSET_1_NAME" the
  // group keeps ID_FULLSET_1_NAME, which is the form looked up in the set.
  const std::regex key("\"#(ID_[A-Z0-9_]+)\"");
  std::size_t named = 0;
  for (const platform::CatalogEntry& entry : catalog.Entries()) {
    // The English table supplies the keys, so it is left out of the search for uses of them.
    if (entry.type != "Table" || entry.address == kEnglishShellText) continue;
    const std::string text = Read(catalog.PathOf(entry));
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it) {
      ++named;
      EXPECT_TRUE(english.contains((*it)[1])) << entry.address << " names " << (*it)[1];
    }
  }
  // Guards against an empty pass: if the pattern or the catalogue stopped matching, no key would
  // be looked up and the loop alone would still succeed.
  EXPECT_GT(named, 100u);
}
