// The shop interior's music table: rows grouped by their furniture item in
// table order, built once, and the shipped table read as the game reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/shell/table_reader.h"
#include "town/world/town_bgm_table.h"

namespace {

// Reduces rows to their UIDs, so that one comparison covers which rows are in a list and their
// order.
std::vector<std::uint32_t> Uids(const std::vector<PersistentTownBgmInfo>& rows) {
  std::vector<std::uint32_t> out;
  for (const PersistentTownBgmInfo& r : rows) out.push_back(r.UID);
  return out;
}

TEST(TownBgmTable, RowsOfOneItemShareAListInTableOrderBuiltOnce) {
  PersistentTownBgmData table;
  // The first number is the item and the second the row's UID. Item 7 owns rows 1, 3 and 4 with a
  // row of item 9 in between, so grouping must gather rows that are not neighbours.
  table.townBgmInfos = {{7, 1, "a", "A"}, {9, 2, "b", "B"}, {7, 3, "c", "C"}, {7, 4, "d", "D"}};
  const PersistentTownBgmData::BgmByItem& byItem = table.GetBgmFurnitureInfos();
  ASSERT_EQ(byItem.size(), 2u);
  EXPECT_EQ(Uids(byItem.at(7)), (std::vector<std::uint32_t>{1, 3, 4}));
  EXPECT_EQ(Uids(byItem.at(9)), (std::vector<std::uint32_t>{2}));
  // Rows added later do not reach the map already built.
  table.townBgmInfos.push_back({9, 5, "e", "E"});
  // Comparing addresses shows that the second call hands back the very same map, so a reference
  // held from the first call stays good.
  EXPECT_EQ(&table.GetBgmFurnitureInfos(), &byItem);
  EXPECT_EQ(Uids(byItem.at(9)), (std::vector<std::uint32_t>{2}));
}

TEST(TownBgmTable, AnEmptyTableGivesAnEmptyMapAndTheSameOneAgain) {
  PersistentTownBgmData table;
  const PersistentTownBgmData::BgmByItem& first = table.GetBgmFurnitureInfos();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(&table.GetBgmFurnitureInfos(), &first);
}

TEST(TownBgmTable, TheShippedTableReadsAndABadOneNamesItsFault) {
  // The path starts from the source directory given by the build, so the test does not depend on
  // the directory it is run from.
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/tables/remote/town_bgm_table.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<PersistentTownBgmData> shipped = ParseTable<PersistentTownBgmData>(text.str(), &error);
  ASSERT_TRUE(shipped.has_value()) << error;
  const auto& byItem = shipped->GetBgmFurnitureInfos();
  ASSERT_TRUE(byItem.contains(5101));
  EXPECT_EQ(byItem.at(5101).front().FileName, "BGM_Town1");

  // A negative item UID must be refused, and the error text has to name the field so that a broken
  // table can be traced.
  EXPECT_FALSE(ParseTable<PersistentTownBgmData>(R"({"townBgmInfos": [{"ItemUID": -1}]})", &error).has_value());
  EXPECT_NE(error.find("ItemUID"), std::string::npos) << error;
}

}  // namespace
