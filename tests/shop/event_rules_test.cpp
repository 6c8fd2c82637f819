// The open tests of the passes and the exchange event, the exchange rows'
// marks, the everyday windows and row states, the game-item count check,
// the booster name and the season pass's claimable scores.
#include <gtest/gtest.h>

#include <chrono>

#include "shop/event_rules.h"

namespace {

using namespace event_rules;
using platform::UtcStamp;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// A fixed midnight, so the results don't depend on the day the tests run.
const UtcStamp kDay{std::chrono::sys_days{std::chrono::year{2026} / 12 / 28}};

TEST(EventOpenTests, StageNineAndAnEndThatHasNotPassed) {
  struct Case {
    const char* name;
    std::uint32_t id;
    seconds endFromNow;
    int stage;
    bool open;
  };
  // Each closed case fails for one reason. The one past its end has stage 20 and a valid id, and
  // the one with id 0 has an hour left and stage 20.
  const Case cases[] = {
      {"stage 8", 7, hours(1), 8, false},
      {"stage 9", 7, hours(1), 9, true},
      {"end equals now", 7, seconds(0), 9, true},
      {"one second after the end", 7, seconds(-1), 20, false},
      {"no event", 0, hours(1), 20, false},
  };
  const UtcStamp now = kDay + hours(12);
  for (const Case& c : cases) EXPECT_EQ(EventOpen(c.id, now + c.endFromNow, c.stage, now), c.open) << c.name;
}

TEST(EventOpenTests, TheDailyAnnouncementIsDueFromItsStampOnAndOnlyWhileOpen) {
  const UtcStamp now = kDay + hours(12);
  // The smallest stamp lies before any real time, so the announcement is due. A closed event is
  // never due, even with that stamp.
  EXPECT_TRUE(DailyDue(true, platform::kMinStamp, now));
  EXPECT_TRUE(DailyDue(true, now, now));
  EXPECT_FALSE(DailyDue(true, now + seconds(1), now));
  EXPECT_FALSE(DailyDue(false, platform::kMinStamp, now));
}

TEST(ExchangeRows, MarksFollowTheCountLeftAndTheBalance) {
  CExchangeEventInfo info;
  // Each pair is a row and its exchanges left. Row 3 has no entry on purpose and must read as none
  // left.
  info.m_exchangeLimitInfos = {{1, 2}, {2, 0}};
  struct Case {
    const char* name;
    std::uint32_t row;
    std::uint32_t balance;
    std::uint32_t left;
    bool soldOut, active, inactive, interactable;
  };
  // The price is 100 in each case. At 99 the row is only inactive, while a row with none left is
  // sold out and inactive even with a balance of 500.
  const Case cases[] = {
      {"balance 99 against 100", 1, 99, 2, false, false, true, false},
      {"balance equals the price", 1, 100, 2, false, true, false, true},
      {"none left", 2, 500, 0, true, false, true, false},
      {"row without an entry", 3, 500, 0, true, false, true, false},
  };
  for (const Case& c : cases) {
    const ExchangeMarks m = ExchangeRow(info, c.row, c.balance, 100);
    EXPECT_EQ(m.left, c.left) << c.name;
    EXPECT_EQ(m.soldOut, c.soldOut) << c.name;
    EXPECT_EQ(m.active, c.active) << c.name;
    EXPECT_EQ(m.inactive, c.inactive) << c.name;
    EXPECT_EQ(m.interactable, c.interactable) << c.name;
  }
}

TEST(EverydayEvent, WindowsHoldTheirStartAndNotTheirEndSecondsIgnored) {
  CEverydayEventInfo noon{5, false, hours(12), hours(13)};
  struct Case {
    const char* name;
    seconds at;
    EverydayState state;
    // The moment the row's state will change next: the window's start while waiting, its end while
    // open.
    seconds next;  // from the day's start; -1 for none
  };
  // Times are compared by the minute. 11:59:59 counts as 11:59 and still waits for 12:00, and
  // 12:59:59 counts as 12:59 and is still inside. At 13:00 the window is over and the row is for
  // sale.
  const Case cases[] = {
      {"11:59:59", hours(11) + minutes(59) + seconds(59), EverydayState::Ing, hours(12)},
      {"12:00", hours(12), EverydayState::Reward, hours(13)},
      {"12:59:59", hours(12) + minutes(59) + seconds(59), EverydayState::Reward, hours(13)},
      {"13:00", hours(13), EverydayState::Purchase, seconds(-1)},
  };
  for (const Case& c : cases) {
    const EverydayRow row = EverydayRowState(noon, kDay + c.at);
    EXPECT_EQ(row.state, c.state) << c.name;
    // After the window nothing more is due that day, which the rule reports as the smallest stamp;
    // the -1 in the table stands for it.
    EXPECT_EQ(row.next, c.next < seconds(0) ? platform::kMinStamp : kDay + c.next) << c.name;
  }
  // The same noon gave Reward above. Once the reward is taken, the open window no longer matters.
  noon.m_isReward = true;
  EXPECT_EQ(EverydayRowState(noon, kDay + hours(12)).state, EverydayState::Complete);
}

TEST(EverydayEvent, OpenPeriodAndTheRewardDot) {
  CEverydayEventScheduleInfo s;
  s.m_startStamp = kDay;
  s.m_endStamp = kDay + std::chrono::days(3);
  EXPECT_TRUE(EverydayOpen(s, kDay));
  // The start belongs to the period and the end does not.
  EXPECT_FALSE(EverydayOpen(s, s.m_endStamp));
  EXPECT_FALSE(EverydayHasReward(s, kDay + hours(12)));  // no events
  s.m_events[1] = {1, true, hours(12), hours(13)};
  // At 12:00 event 1 is open but taken and event 2 has not begun, so there is no dot. At 14:59:59
  // event 2 is still open and not taken.
  s.m_events[2] = {2, false, hours(14), hours(15)};
  EXPECT_FALSE(EverydayHasReward(s, kDay + hours(12)));  // the open one is taken
  EXPECT_TRUE(EverydayHasReward(s, kDay + hours(14) + minutes(59) + seconds(59)));
}

TEST(EverydayEvent, LabelsFollowTheDeviceZone) {
  const CEverydayEventInfo noon{5, false, hours(12), hours(13)};
  EXPECT_EQ(EverydayWindowLabel(noon, seconds(0)), "12:00 ~ 13:00");
  EXPECT_EQ(EverydayWindowLabel(noon, hours(9)), "21:00 ~ 22:00");
  // 12 - 13 gives -1, which must wrap to 23:00 of the day before, while 13 - 13 gives 00:00.
  EXPECT_EQ(EverydayWindowLabel(noon, hours(-13)), "23:00 ~ 00:00");
}

TEST(GameItemCount, RefusedPastTheLargestCountAndNeverWrapped) {
  PersistentGameItemShopGoods goods;
  goods.Point = {PointKind::GOLD, 10};
  struct Case {
    const char* name;
    std::uint32_t held;
    std::uint32_t count;
    bool refused;
  };
  // The largest count is 999: 989 + 10 just fits and 990 + 10 = 1000 doesn't. 0xFFFFFFF0 + 0x20
  // would wrap to 16 in 32 bits and look small enough, so the sum has to be checked without
  // wrapping.
  const Case cases[] = {
      {"exactly to the largest", 989, 10, false},
      {"one past it", 990, 10, true},
      {"a sum that wraps in 32 bits", 0xFFFFFFF0u, 0x20, true},
  };
  for (const Case& c : cases) {
    goods.Point.Count = c.count;
    EXPECT_EQ(GameItemCountRefused(goods, c.held, false, 999), c.refused) << c.name;
  }
  PersistentGameItemShopGoods item;
  item.Item = {300, 999};
  // The two calls differ only in the flag, so for item goods the flag is what refuses.
  EXPECT_FALSE(GameItemCountRefused(item, 0, false, 999));
  EXPECT_TRUE(GameItemCountRefused(item, 0, true, 999));
}

TEST(BoosterName, OnlyOneLeadingHashIsDropped) {
  EXPECT_EQ(BoosterNameKey("#ID_BOOSTER_HAMMER"), "ID_BOOSTER_HAMMER");
  EXPECT_EQ(BoosterNameKey("Hammer"), "Hammer");
  // Only the first hash goes, so a second one stays part of the key. The empty name must come back
  // empty.
  EXPECT_EQ(BoosterNameKey("##X"), "#X");
  EXPECT_EQ(BoosterNameKey(""), "");
}

TEST(SeasonPassClaims, EveryReachedUnclaimedRowOfEachTrack) {
  const std::vector<int> rows{5, 10, 15};
  CSeasonPassInfo pass;
  // A score of 12 reaches rows 5 and 10 but not 15. The basic track has claimed nothing and gets
  // both; the paid track has claimed up to 5 and gets only 10.
  pass.m_score = 12;
  pass.m_isPaidPass = true;
  pass.m_paidScore = 5;
  const SeasonClaims claims = SeasonClaimable(rows, pass);
  EXPECT_EQ(JoinScores(claims.basic), "5_10");
  EXPECT_EQ(JoinScores(claims.paid), "10");
  pass.m_isPaidPass = false;
  EXPECT_TRUE(SeasonClaimable(rows, pass).paid.empty());
  // Claimed up to 10 with a score of 12, nothing lies between, and the joined text is empty.
  pass.m_basicScore = 10;
  EXPECT_EQ(JoinScores(SeasonClaimable(rows, pass).basic), "");
}

TEST(SeasonPassClaims, OneClaimableRowPerTrackAtATime) {
  using S = shop_rules::PassRowState;
  const std::vector<int> rows{5, 10, 15};
  // The arguments after the rows are the score, the score claimed so far and whether the track is
  // open. Row 10 is reached too, but stays Ing until row 5 is claimed; the next line shows it
  // moving to Reward.
  EXPECT_EQ(SeasonTrackStates(rows, 12, 0, true), (std::vector<S>{S::Reward, S::Ing, S::Ing}));
  EXPECT_EQ(SeasonTrackStates(rows, 12, 5, true), (std::vector<S>{S::Complete, S::Reward, S::Ing}));
  EXPECT_EQ(SeasonTrackStates(rows, 15, 15, true), (std::vector<S>{S::Complete, S::Complete, S::Complete}));
  // A closed track offers nothing, even with each row reached.
  EXPECT_EQ(SeasonTrackStates(rows, 15, 0, false), (std::vector<S>{S::Ing, S::Ing, S::Ing}));
}

}  // namespace
