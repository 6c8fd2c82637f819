// The daily rewards' small texts, and the HUD's gold-drop text following
// the gold amount.
#include <gtest/gtest.h>

#include "progression/rewards/reward_texts.h"
#include "progression/rewards/town_point_subtract.h"
#include "tests/progression/mission_fixture.h"

namespace {

using std::chrono::seconds;

// The value is cut down, not rounded: 5 h 59 min gives 5 hours. Below one minute it is raised to
// 1, so 40 seconds does not read as 0 minutes. A value of 1 takes the singular key, and zero or
// less counts as over.
TEST(RewardTexts, AMailsTimeLeftIsItsLargestWholeUnit) {
  struct Case {
    seconds left;
    bool over;
    int value;
    std::string unit;
  };
  const Case cases[] = {
      {seconds(2 * 86400 + 5 * 3600), false, 2, "ID_MSG_DATE_TIME_DAYS"},
      {seconds(86400), false, 1, "ID_MSG_DATE_TIME_DAY"},
      {seconds(5 * 3600 + 59 * 60), false, 5, "ID_MSG_DATE_TIME_HOURS"},
      {seconds(3600 + 59 * 60), false, 1, "ID_MSG_DATE_TIME_HOUR"},
      {seconds(59 * 60 + 59), false, 59, "ID_MSG_DATE_TIME_MINUTES"},
      {seconds(40), false, 1, "ID_MSG_DATE_TIME_MINUTE"},
      {seconds(0), true, 0, "ID_MSG_DATE_TIME_OVER"},
      {seconds(-90), true, 0, "ID_MSG_DATE_TIME_OVER"},
  };
  for (const Case& c : cases) {
    const MailRemainTime t = RewardTexts::MailRemain(c.left);
    EXPECT_EQ(t.over, c.over) << c.left.count();
    EXPECT_EQ(t.value, c.value) << c.left.count();
    EXPECT_EQ(t.unitKey, c.unit) << c.left.count();
  }
}

TEST(RewardTexts, TheTownAdCountsViewsAndWaitsWithoutDays) {
  EXPECT_EQ(RewardTexts::TownAdCount(2, 3), "2/3");
  // 3909 s is 3600 + 5 * 60 + 9. Whole days are dropped, so 25 hours reads as 1, and a negative
  // wait is held at zero.
  EXPECT_EQ(RewardTexts::TownAdWait(seconds(3909)), "01:05:09");
  EXPECT_EQ(RewardTexts::TownAdWait(seconds(25 * 3600)), "01:00:00");
  EXPECT_EQ(RewardTexts::TownAdWait(seconds(-1)), "00:00:00");
  EXPECT_EQ(RewardTexts::GoldDrop(1234), "- 1,234");
  EXPECT_EQ(RewardTexts::GoldDrop(7), "- 7");
  EXPECT_EQ(RewardTexts::GoldDrop(1234567), "- 1,234,567");
}

class GoldDrop : public MissionTest {};

TEST_F(GoldDrop, EveryDropShowsItsAmountAndGainsShowNothing) {
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 5000);
  platform::World& w = runtime.GetWorld();
  platform::GameObject& o = w.CreateObject("GoldDrop");
  platform::Text& label = w.AddComponent<platform::Text>(o);
  auto& drop = w.AddComponent<TownPointSubtract_UICtrl>(o);
  drop.m_text = &label;
  // The component was added before its label was set, so the object is turned off and on again to
  // activate it with the label in place.
  w.SetActive(o, false);
  w.SetActive(o, true);
  w.SetActive(o, false);  // hidden: it still hears the gold
  // 5000 - 3766 = 1234, and the hidden object turns itself on to show it.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 3766);
  EXPECT_TRUE(o.ActiveSelf());
  EXPECT_EQ(label.GetText(), "- 1,234");
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 9000);
  EXPECT_EQ(label.GetText(), "- 1,234");
  // The drop is 1, measured from 9000: the gain showed nothing but still became the new base.
  PomeloGame::MyPoints().Set(PointKind::GOLD, 8999);
  EXPECT_EQ(label.GetText(), "- 1");
}

}  // namespace
