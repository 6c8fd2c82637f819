/*
 * Checks the mystery box rows and the lookup by index, which counts from one. One test parses the
 * content file and compares its five rewards in order, while the other builds a two-row table in
 * memory and tries indexes at and beyond its ends.
 */
#include "match/screens/views/mystery_box_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/shell/table_reader.h"

namespace {

// A file that cannot be opened gives an empty string here, not an error.
std::string Shipped() {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/tables/remote/mystery_box_table.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// The shipped rows are the boxes the offline server draws, in its order:
// 100 gold, 200 gold, a one-hit booster, a swap booster, the play's gold again.
TEST(MysteryBoxTableTest, ShippedRowsMatchTheServersDraws) {
  std::string error;
  const std::optional<PersistentMysteryBoxTable> table = ParseTable<PersistentMysteryBoxTable>(Shipped(), &error);
  ASSERT_TRUE(table) << error;
  ASSERT_EQ(table->m_mysteryBoxData.size(), 5u);
  const auto reward = [&](int index) { return MysteryBoxRewardOf(&*table, index); };
  EXPECT_EQ(reward(1)->Point, (PointInfo{PointKind::GOLD, 100}));
  EXPECT_EQ(reward(2)->Point, (PointInfo{PointKind::GOLD, 200}));
  EXPECT_EQ(reward(3)->Point, (PointInfo{PointKind::BOOSTER_ONE_HIT, 1}));
  EXPECT_EQ(reward(4)->Point, (PointInfo{PointKind::BOOSTER_SWAP, 1}));
  EXPECT_EQ(reward(5)->m_kind, MysteryBoxRewardKind::DOUBLE_POINT);
}

TEST(MysteryBoxTableTest, AnIndexOutsideTheTableGivesNoBox) {
  PersistentMysteryBoxTable two;
  two.m_mysteryBoxData.resize(2);
  // With two rows the valid indexes are 1 and 2, so 0 and 3 are the nearest misses on either side.
  for (const int index : {0, 3, -1, 1000}) EXPECT_FALSE(MysteryBoxRewardOf(&two, index)) << index;
  EXPECT_TRUE(MysteryBoxRewardOf(&two, 2));
  EXPECT_FALSE(MysteryBoxRewardOf(nullptr, 1));
}
