/*
 * Checks how PlanResultRows turns a reward into result rows, marked item kinds and log lines for
 * what gets no row. Lookups supplies the item table as callbacks, Reward builds the input, and
 * Sprites flattens the finished plan to strings so that content and order are compared at once.
 */
#include "match/screens/views/result_rows.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/log_capture.h"

namespace {

// A small item table: what each uid is.
ResultRowLookups Lookups() {
  // Static, so the lambda below reads it without a capture and can still do so after Lookups has
  // returned.
  static const std::map<std::uint32_t, ItemKind> kinds{
      {1, ItemKind::EMBLEM},  {2, ItemKind::FURNITURE_POS_1}, {3, ItemKind::HAIR},
      {4, ItemKind::PASSIVE}, {5, ItemKind::ASSIST},          {6, ItemKind::ASSISTANT_TIRSA},
      {7, ItemKind::BADGE},   {8, ItemKind::PASSIVE},
  };
  ResultRowLookups lookups;
  lookups.itemKind = [](std::uint32_t uid, ItemKind& kind) {
    const auto it = kinds.find(uid);
    if (it == kinds.end()) return false;
    kind = it->second;
    return true;
  };
  // Items 4 and 8 are both PASSIVE but only 4 counts as a heart, which lets the tests tell the two
  // passive outcomes apart.
  lookups.isHeartPassive = [](std::uint32_t uid) { return uid == 4; };
  return lookups;
}

CRewardInfo Reward(std::uint32_t ruby, std::vector<std::uint32_t> items, std::vector<PointKind> points = {}) {
  CRewardInfo reward;
  reward.m_freeRuby = ruby;
  for (const std::uint32_t uid : items) reward.m_items.push_back(RewardItemInfo{uid, 1});
  for (const PointKind kind : points) reward.m_points.push_back(PointInfo{kind, 1});
  return reward;
}

std::vector<std::string> Sprites(const ResultRowPlan& plan) {
  std::vector<std::string> out;
  // An empty sprite means the row draws an item's own icon, so item 5 comes out as "own:5".
  for (const auto& row : plan.rows) out.push_back(row.sprite.empty() ? "own:" + std::to_string(row.ownIconItem) : row.sprite);
  return out;
}

}  // namespace

TEST(ResultRowsTest, EachRewardKindTakesItsIconAndMark) {
  // One ruby entry, six items and two points make nine entries for nine rows, so nothing is
  // dropped. Rows keep that order: ruby, items, points.
  const ResultRowPlan plan =
      PlanResultRows(Reward(20, {1, 2, 3, 4, 5, 6}, {PointKind::BOOSTER_AIRPLANE, PointKind::BOOSTER_BOMB_MISSILE}), 9,
                     Lookups());
  EXPECT_EQ(Sprites(plan), (std::vector<std::string>{"T_GUI_Icon_Ruby", "T_GUI_Reward_Emoticon",
                                                     "T_GUI_Reward_Furniture", "T_GUI_Reward_Costume",
                                                     "T_GUI_Icon_Heart", "own:5", "own:6", "T_Icon_Reward_SkillBox",
                                                     "T_Icon_Reward_SkillBox"}));
  EXPECT_TRUE(plan.showRewardUI);
  // Only the first four items leave a mark; ruby, the points and the assistant items 5 and 6 get
  // rows but add no kind.
  EXPECT_EQ(plan.filter, (std::set<ItemKind>{ItemKind::EMBLEM, ItemKind::FURNITURE_POS_1, ItemKind::HAIR,
                                             ItemKind::PASSIVE}));
}

TEST(ResultRowsTest, AssistantItemsAloneOpenNoPopup) {
  const ResultRowPlan plan = PlanResultRows(Reward(0, {5, 6}), 4, Lookups());
  EXPECT_EQ(Sprites(plan), (std::vector<std::string>{"own:5", "own:6"}));
  EXPECT_FALSE(plan.showRewardUI);
  EXPECT_TRUE(plan.filter.empty());
}

TEST(ResultRowsTest, UnknownKindsAndOverflowAreLeftOutWithALogLine) {
  const struct {
    const char* name;
    CRewardInfo reward;
    std::size_t rows;
    std::vector<std::string> sprites;
    const char* log;
  } cases[] = {
      {"unknown item", Reward(0, {99, 1}), 4, {"T_GUI_Reward_Emoticon"}, "item[99] is not in the item table"},
      {"kind without icon", Reward(0, {7}), 4, {}, "item[7] of kind[6] has no result icon"},
      {"passive not a heart", Reward(0, {8}), 4, {}, "item[8] of kind[100] has no result icon"},
      {"point without icon", Reward(0, {}, {PointKind::GOLD}), 4, {}, "point kind[0] has no result icon"},
      {"more than the rows", Reward(5, {1, 2, 3}), 2, {"T_GUI_Icon_Ruby", "T_GUI_Reward_Emoticon"},
       "2 entries beyond the 2 result rows"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case, so the count of one below belongs to that case alone.
    LogCapture log;
    const ResultRowPlan plan = PlanResultRows(c.reward, c.rows, Lookups());
    EXPECT_EQ(Sprites(plan), c.sprites) << c.name;
    // Must be an ASSERT: the next line indexes errors[0], which needs an element.
    ASSERT_EQ(log.errors.size(), 1u) << c.name;
    EXPECT_NE(log.errors[0].find(c.log), std::string::npos) << c.name << ": " << log.errors[0];
  }
  // What was dropped marks nothing: the popup never lists a reward with no row.
  const ResultRowPlan clamped = PlanResultRows(Reward(5, {1, 2, 3}), 2, Lookups());
  // Ruby and item 1 fill the two rows, so the kinds of items 2 and 3 stay out of the filter.
  EXPECT_EQ(clamped.filter, (std::set<ItemKind>{ItemKind::EMBLEM}));
}
