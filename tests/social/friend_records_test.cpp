// The friends screen's plain rules: the profile text, the rows the pages
// keep, paging by ten with its two-sided numbers, the profile's texts, the
// "sent today" test and the refusal messages by raw code.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/text/stamp.h"
#include "social/friends/friend_records.h"
#include "tests/support/log_recorder.h"

namespace {

using namespace std::chrono;

// The text ends in _4, so the fifth part of each made-up profile is 4; the main-list test reads
// that number back as nameEffectItemUID.
FriendsListData Row(int id, int status) {
  FriendsListData row;
  row.id_user = id;
  row.status = status;
  row.user_data_s = "P" + std::to_string(id) + "_1_2_3_4";
  return row;
}

// Ids run from 1 and the status 2 rows come first: Rows(23, 3) gives ids 1 to 3 status 2 and ids 4
// to 23 status 1.
std::vector<FriendsListData> Rows(int n, int status2 = 0) {
  std::vector<FriendsListData> rows;
  for (int i = 0; i < n; ++i) rows.push_back(Row(i + 1, i < status2 ? 2 : 1));
  return rows;
}

std::vector<std::size_t> PageSizes(const std::vector<std::vector<FriendMember>>& pages) {
  std::vector<std::size_t> out;
  for (const auto& p : pages) out.push_back(p.size());
  return out;
}

}  // namespace

TEST(FriendRecords, TheProfileTextReadsFivePartsAndDefaultsWhatIsMissingOrUnreadable) {
  struct Case {
    const char* text;
    CFriendProfileText want;
  };
  // In the second case "x" and "-1" can't be read and become 0, while 4294967295, the largest
  // unsigned 32-bit value, survives; the empty last part is 0 too. A sixth part is ignored, as the
  // last case shows.
  const Case cases[] = {
      {"Mina_103_50001_60001_70001", {"Mina", 103, 50001, 60001, 70001}},
      {"Mina_x_-1_4294967295_", {"Mina", 0, 0, 4294967295u, 0}},
      {"Mina_7", {"Mina", 7, 0, 0, 0}},
      {"", {"", 0, 0, 0, 0}},
      {"Mina_1_2_3_4_5", {"Mina", 1, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFriendProfile(c.text), c.want) << c.text;
}

TEST(FriendRecords, TheMainListDropsStatusTwoAndPagesByTen) {
  struct Case {
    int rows;
    int status2;
    std::vector<std::size_t> pages;
  };
  // The drop comes before the paging: 23 rows less 3 leave 20, two full pages with no empty third.
  // An empty list has no pages at all, not one empty page.
  const Case cases[] = {
      {23, 3, {10, 10}},
      {21, 0, {10, 10, 1}},
      {10, 0, {10}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<FriendMember> list = ConvertMainFriends(Rows(c.rows, c.status2));
    EXPECT_EQ(list.size(), static_cast<std::size_t>(c.rows - c.status2)) << c.rows;
    EXPECT_EQ(PageSizes(SeparateMainContent(list)), c.pages) << c.rows;
  }
  // Status 0 passes the filter and marks the member as pending, so the main list must not be
  // narrowed to status 1.
  FriendsListData pending = Row(9, 0);
  pending.cur_match_stage = 42;
  pending.friend_send_heart = 2;
  pending.me_send_heart = 1;
  pending.id_friend_request = 77;
  const FriendMember m = ConvertMainFriends({pending}).at(0);
  EXPECT_TRUE(m.IsPending());
  EXPECT_EQ(m.NickName, "P9");
  EXPECT_EQ(m.stage, "42");
  EXPECT_EQ(m.receivedHeart, 2);
  EXPECT_EQ(m.sendHeart, 1);
  EXPECT_EQ(m.friendRequestID, 77);
  EXPECT_EQ(m.nameEffectItemUID, 4u);
}

TEST(FriendRecords, ReceivedRequestsKeepOnlyThoseStillWaiting) {
  FriendRequestListData waiting{.id_friend_request = 5, .id_user = 8, .status = 0, .user_data_s = "Oren_0_0_0_9"};
  // The copy differs in status alone, so nothing but the status can decide which rows are kept.
  FriendRequestListData answered = waiting;
  answered.status = 1;
  const std::vector<FriendRequestMember> list = ConvertFriendRequests({answered, waiting, answered});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].friendRequestID, 5);
  EXPECT_EQ(list[0].nickName, "Oren");
  EXPECT_EQ(list[0].nameEffectItemUID, 9u);
}

TEST(FriendRecords, PageNumbersAndButtonsFollowTheTwoSidedSpread) {
  struct Case {
    int page, rows, count;
    CFriendPageNumbers numbers;
    std::pair<bool, bool> prevNext;
  };
  // A page of ten is two sides of five. For page 2 of 23 rows the sides are 3 and 4, and 23 rows
  // need 5 sides, the shared maximum. Next is on because 23 is more than 2 * 10, and previous
  // because the page is past 1. The right side switches on at the sixth row; with no rows there is
  // no maximum.
  const Case cases[] = {
      {1, 0, 0, {false, false, 0, 0, std::nullopt}, {false, false}},
      {1, 5, 5, {true, false, 1, 2, 1}, {false, false}},
      {1, 6, 6, {true, true, 1, 2, 2}, {false, false}},
      {1, 10, 10, {true, true, 1, 2, 2}, {false, false}},
      {1, 10, 11, {true, true, 1, 2, 3}, {false, true}},
      {2, 1, 11, {true, false, 3, 4, 3}, {true, false}},
      {2, 10, 20, {true, true, 3, 4, 4}, {true, false}},
      {2, 10, 23, {true, true, 3, 4, 5}, {true, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FriendPageNumbers(c.page, c.rows, c.count), c.numbers) << c.page << " " << c.count;
    EXPECT_EQ(FriendPageButtons(c.page, c.count), c.prevNext) << c.page << " " << c.count;
  }
}

TEST(FriendRecords, TheProfileReadsItsEquipmentClubAndIconNamesWithDefaults) {
  using Items = std::vector<std::pair<std::int32_t, std::uint32_t>>;
  // The empty entry between the two @ signs is skipped, but "2_0" stays as slot 2 with item 0.
  EXPECT_EQ(ParseFriendEquipItems("0_1001@@2_0@5_77"), (Items{{0, 1001}, {2, 0}, {5, 77}}));
  EXPECT_EQ(ParseFriendEquipItems(""), Items{});
  EXPECT_EQ(ParseFriendEquipItems("x_5@3"), (Items{{0, 5}, {3, 0}}));
  // The name is the fourth part between underscores, and what follows it is cut off. Fewer parts
  // give no name, which differs from an empty one.
  EXPECT_EQ(FriendClubName("10000_3_1_Lilac_more"), "Lilac");
  EXPECT_EQ(FriendClubName("10000_3"), std::nullopt);
  EXPECT_EQ(FriendClubName(""), std::nullopt);
  // The number is padded to at least two digits and never shortened.
  EXPECT_EQ(FriendItemIconName(5), "T_GUI_Icon_05");
  EXPECT_EQ(FriendItemIconName(1001), "T_GUI_Icon_1001");
}

TEST(FriendRecords, AHeartCountsAsSentTodayWithinTheGameDayEndingAtTheDayChange) {
  LogRecorder log;
  const platform::UtcStamp change = sys_days{2024y / 5 / 2} + hours(5);  // the day changes at 05:00 UTC
  // Now is 02:00 on 2 May, before that day's change, so the game day runs from 05:00 on 1 May up
  // to 05:00 on 2 May. A test by calendar date would wrongly refuse the second case.
  const platform::UtcStamp now = change - hours(3);
  struct Case {
    const char* sent;
    bool want;
  };
  const Case cases[] = {
      {"5/2/2024 1:00:00 AM", true},   // after the day began at 05:00 the day before
      {"5/1/2024 5:00:00 AM", true},   // the first second of the game day
      {"5/1/2024 4:59:59 AM", false},  // the game day before
      {"", false},
      {"not a date", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HeartSentThisGameDay(c.sent, now, change), c.want) << c.sent;
}

TEST(FriendRecords, EachRefusalPicksItsMessageByItsOwnOperationsRawCode) {
  struct Case {
    FriendOp op;
    int code;
    const char* key;
  };
  // One code can mean different things: 3008 is a full friend list for Reply but the general error
  // for TakeHeart and Request. That is why the operation must be passed along with the code.
  const Case cases[] = {
      {FriendOp::TakeHeart, 13, "#ID_FRIEND_HEART_MAX"},
      {FriendOp::TakeHeart, 63, "#ID_FRIEND_HEART_MAX"},
      {FriendOp::TakeHeart, 3005, "#ID_FRIEND_HEART_NONE"},
      {FriendOp::TakeHeart, 3008, "#ID_MSG_SYSTEM_ERR"},
      {FriendOp::Reply, 3008, "#ID_FRIEND_ADD_COUNT_FULL"},
      {FriendOp::Request, 3007, "#ID_FRIEND_REQUEST_FULL"},
      {FriendOp::Request, 3008, "#ID_MSG_SYSTEM_ERR"},
      {FriendOp::Detail, 3009, "#ID_FRIEND_DETAIL_NOT_FRIEND"},
      {FriendOp::SendHeart, 13, "#ID_MSG_SYSTEM_ERR"},
      {FriendOp::Cancel, 0, "#ID_MSG_SYSTEM_ERR"},
  };
  for (const Case& c : cases) EXPECT_EQ(FriendRefusalMessage(c.op, c.code), c.key) << c.code;
}
