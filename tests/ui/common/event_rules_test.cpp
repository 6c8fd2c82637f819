// Cashback and roulette rules: the daily opening, step buttons, the dot,
// the wheel's target and the payment's rewards.
#include "ui/common/event_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::UtcStamp;

// The cashback, roulette and coupon message rules are called directly with plain values, the
// current time included, so no framework has to be booted. Times are offsets from this fixed day,
// which keeps the results independent of the date of the run. Taken steps and prize ids count from
// 1 while the tables behind them are indexed from 0, and the tests pin that shift along with the
// edges of each range.
const UtcStamp kDay0{std::chrono::sys_days{std::chrono::year{2026} / 12 / 1}};

TEST(CashbackRules, DailyOpening) {
  const UtcStamp start = kDay0;
  const UtcStamp end = kDay0 + 24h * 10;
  const UtcStamp now = kDay0 + 24h * 2 + 3h;
  struct Case {
    int stage;
    UtcStamp today;
    UtcStamp now;
    bool opens;
  };
  // kMinStamp plays the save that has never opened the popup, since it lies before any time used
  // here. Unless a row is about the window, its time is two days and three hours into the ten-day
  // event.
  const Case cases[] = {
      {8, platform::kMinStamp, now, false},          // never before stage 9
      {9, platform::kMinStamp, now, true},           // a new save opens at once
      {9, now + 1h, now, false},                     // already opened this game day
      {9, now, now, true},                           // the stamp itself has passed
      {9, platform::kMinStamp, start - 1s, false},   // not started
      {9, platform::kMinStamp, end, false},          // the end is excluded
      {9, platform::kMinStamp, start, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCashbackRules::ShouldAutoOpen(c.stage, c.now, c.today, start, end), c.opens)
        << c.stage << " " << (c.now - start).count();
  }
}

TEST(CashbackRules, StepButtonsAndTheDot) {
  using B = CCashbackRules::StepButtons;
  // A taken step is completed whatever the amount, even at 0.
  EXPECT_EQ(CCashbackRules::Buttons(true, 0, 100), B::Completed);
  EXPECT_EQ(CCashbackRules::Buttons(false, 99, 100), B::Shop);
  EXPECT_EQ(CCashbackRules::Buttons(false, 100, 100), B::Reward);

  std::vector<CPersistentCashbackData> table(3);
  table[0].m_accPrice = 100;
  table[1].m_accPrice = 300;
  table[2].m_accPrice = 900;
  EXPECT_TRUE(CCashbackRules::RewardWaiting(table, {}, 100));
  // The 1 in the taken list names table[0]. The next step needs 300, so 299 leaves nothing waiting
  // and 300 does.
  EXPECT_FALSE(CCashbackRules::RewardWaiting(table, {1}, 299));
  EXPECT_TRUE(CCashbackRules::RewardWaiting(table, {1}, 300));
  EXPECT_FALSE(CCashbackRules::RewardWaiting(table, {1, 2, 3}, 5000));
  EXPECT_FALSE(CCashbackRules::RewardWaiting({}, {}, 5000));
}

TEST(CashbackRules, StepIconsTakeItemsThenPointsAsFarAsTheyGo) {
  CPersistentCashbackData step;
  // Five rewards compete for four icons: the three items fill icons 0 to 2, the gold takes icon 3
  // and the hearts are left out.
  step.m_items = {{1, 1}, {2, 1}, {3, 1}};
  step.m_points = {{PointKind::GOLD, 10}, {PointKind::HEART, 2}};
  const auto icons = CCashbackRules::StepIcons(step, 4);
  ASSERT_EQ(icons.size(), 4u);
  EXPECT_EQ(icons[2].item, RewardItemInfo(3, 1));
  EXPECT_EQ(icons[3].point, PointInfo(PointKind::GOLD, 10));
}

TEST(RouletteRules, WheelTargetsTheServersSlice) {
  // Eight slices share the circle, 360 / 8 = 45 degrees each.
  const std::optional<float> deg = CRouletteRules::DegOfSlice(8);
  ASSERT_TRUE(deg);
  EXPECT_FLOAT_EQ(*deg, 45.0f);
  // Slice ids start at 1, so slice 3 lies two slices on: (3 - 1) * 45 = 90.
  const float target = CRouletteRules::TargetDeg(*deg, 3);
  EXPECT_FLOAT_EQ(target, 90.0f);
  const float start = 30.0f;
  const float delta = CRouletteRules::SpinDelta(start, target);
  // From 30 to 90 is 60 degrees, and ten whole turns add 3600.
  EXPECT_FLOAT_EQ(delta, 3660.0f);
  // At the curve's end the wheel rests at the target plus whole turns.
  const float rest = CRouletteRules::SpinAngle(start, delta, 1.0f);
  // The wheel stops at 30 + 3660 = 3690, which is ten turns and 90 degrees.
  EXPECT_FLOAT_EQ(std::fmod(rest, 360.0f), 90.0f);
  EXPECT_FLOAT_EQ(CRouletteRules::SpinAngle(start, delta, 0.0f), start);
  // A wheel without slices has no angle, so the result is empty instead of a division by zero.
  EXPECT_FALSE(CRouletteRules::DegOfSlice(0));
}

TEST(RouletteRules, PrizeIdsOutsideTheWheelAreRefused) {
  PersistentRouletteEventTable table;
  // Eight prizes make ids 1 to 8 valid. Id 3 reads index 2, and 9 is the first id past the end.
  table.m_rewards.resize(8);
  table.m_rewards[2].m_name = "third";
  ASSERT_NE(CRouletteRules::Prize(table, 3), nullptr);
  EXPECT_EQ(CRouletteRules::Prize(table, 3)->m_name, "third");
  for (int bad : {0, -1, 9}) EXPECT_EQ(CRouletteRules::Prize(table, bad), nullptr) << bad;
  EXPECT_EQ(CRouletteRules::Prize(PersistentRouletteEventTable{}, 1), nullptr);
}

TEST(RouletteRules, PaymentListsTheStepsFromTheOldToTheNewLastIndex) {
  PersistentRouletteEventTable table;
  table.m_accPoints = {{0, 100, 1}, {1, 300, 2}, {2, 600, 5}, {3, 900, 9}};
  // The old index is included and the new one excluded: 1 to 3 pays entries 1 and 2, whose last
  // values are 2 and 5.
  EXPECT_EQ(CRouletteRules::PaidSteps(table, 1, 3),
            (std::vector<PointInfo>{{PointKind::ROULETTE, 2}, {PointKind::ROULETTE, 5}}));
  EXPECT_TRUE(CRouletteRules::PaidSteps(table, 2, 2).empty());
  // An index past the table is tolerated: of 3 to 7 only entry 3 exists.
  EXPECT_EQ(CRouletteRules::PaidSteps(table, 3, 7).size(), 1u);
}

TEST(RouletteRules, WindowAndTexts) {
  const UtcStamp start = kDay0;
  const UtcStamp end = kDay0 + 24h;
  EXPECT_TRUE(CRouletteRules::IsOpen(start, start, end));
  EXPECT_FALSE(CRouletteRules::IsOpen(end, start, end));
  // Points are padded to at least three digits, and longer numbers are not cut.
  EXPECT_EQ(CRouletteRules::PointText(7), "007");
  EXPECT_EQ(CRouletteRules::PointText(1234), "1234");
  // 1 / 8 is 12.5 percent, shown rounded up. A total of 0 gives an empty text.
  EXPECT_EQ(CRouletteRules::ChanceText(1, 8), "13%");
  EXPECT_EQ(CRouletteRules::ChanceText(1, 0), "");
}

}  // namespace

#include "ui/common/coupon_message.h"

namespace {

TEST(CouponMessages, EachResultHasItsText) {
  struct Case {
    PomeloREQError error;
    std::string code;
    CouponMessage message;
  };
  // Only the system error carries an argument. An empty service code is still passed as an empty
  // string, which differs from having no argument.
  const Case cases[] = {
      {PomeloREQError::NONE, "", {"#ID_COUPON_REWARD_SUCCESS", std::nullopt, false}},
      {PomeloREQError::INVALID_COUPON, "", {"#ID_INVALID_COUPON", std::nullopt, true}},
      {PomeloREQError::EXPIRED_COUPON, "", {"#ID_EXPIRED_COUPON", std::nullopt, true}},
      {PomeloREQError::ALREADY_USED_COUPON, "", {"#ID_ALREADY_USED_COUPON", std::nullopt, true}},
      {PomeloREQError::Unknown, "E-1042", {"ID_MSG_SYSTEM_ERR", "E-1042", true}},
      {PomeloREQError::Unknown, "", {"ID_MSG_SYSTEM_ERR", "", true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CouponResultMessage(c.error, c.code), c.message) << static_cast<int>(c.error);
  }
  // These checks fix the enum's numbers, so inserting a value ahead of them fails here even though
  // the names still compile.
  EXPECT_EQ(static_cast<int>(PomeloREQError::ALREADY_USED_COUPON), 46);
  EXPECT_EQ(static_cast<int>(PomeloREQError::EXPIRED_COUPON), 47);
  EXPECT_EQ(static_cast<int>(PomeloREQError::INVALID_COUPON), 48);
}

}  // namespace
