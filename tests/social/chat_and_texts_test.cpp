// The chat rows as the club screens read them, the texts players typed,
// and the relative times of the club lists and hearts.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "social/club_chat/club_chat_emoji_table.h"
#include "social/club_chat/club_chat_list.h"
#include "social/club_chat/club_heart_panel.h"
#include "social/club_event/club_event_rank_list.h"
#include "social/player_text.h"
#include "tests/social/club_fixture.h"

namespace {

using namespace std::chrono;

// A moment counted from midnight UTC on 1 May 2024. The parameters hide the chrono names brought
// in by the using directive, so the durations are written with std::chrono in full.
platform::UtcStamp At(int days, int hours = 0, int minutes = 0, int seconds = 0) {
  return platform::UtcStamp{sys_days{year{2024} / 5 / 1}} + std::chrono::days(days) + std::chrono::hours(hours) +
         std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
}

}  // namespace

// Rows are separated by @ and their fields by underscores. A message is the player's own only when
// the trailing account id matches; Mina appears as the name in both of the first two cases, with
// "me" giving a self message and "m1" another's. A row that is too short drops out alone, and the
// row after it is still read.
TEST_F(ClubTest, TheChatParserReadsEveryKindOfRowAndSkipsBrokenOnes) {
  Boot();
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::tuple<int, ClubChatMsgType, std::string, std::string>> rows;  // id, kind, text, nickname
  };
  // Holds neither an underscore nor an @, so it stays one field of one row.
  const std::string stamp = "5/1/2024 9:00:00 AM";
  const std::vector<Case> cases = {
      {"a self text, told by the account id", "12_1_hello_" + stamp + "_Mina_3_0_7_0_me",
       {{12, ClubChatMsgType::SelfMsg, "hello", "Mina"}}},
      {"another's text under the player's own name", "13_1_yo_" + stamp + "_Mina_3_0_0_0_m1",
       {{13, ClubChatMsgType::OtherMsg, "yo", "Mina"}}},
      {"an emoji", "14_2_5_" + stamp + "_Oren_3_0_0_0", {{14, ClubChatMsgType::OtherEmoji, "5", "Oren"}}},
      {"a join notice", "40_3_Bob_" + stamp, {{40, ClubChatMsgType::Notice, "Bob joined the club.", ""}}},
      {"type 9 unchanged", "41_9_Sale today_" + stamp, {{41, ClubChatMsgType::Notice, "Sale today", ""}}},
      {"type 0 with nine fields is a notice", "42_0_{0} waves_" + stamp + "_Pia_0_1_2_3",
       {{42, ClubChatMsgType::Notice, "{0} waves", "Pia"}}},
      {"an empty text", "", {}},
      {"two rows keep their order", "1_1_a_" + stamp + "_Oren_0_0_0_0@2_1_b_" + stamp + "_Oren_0_0_0_0",
       {{1, ClubChatMsgType::OtherMsg, "a", "Oren"}, {2, ClubChatMsgType::OtherMsg, "b", "Oren"}}},
      {"a row short of fields is skipped", "3_1_c_" + stamp + "_Oren@4_1_d_" + stamp + "_Oren_0_0_0_0",
       {{4, ClubChatMsgType::OtherMsg, "d", "Oren"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CClubChatInfo> got = CPomeloProtocolWithServer::__ParseClubChat(c.text);
    // The sizes must agree before the loop indexes the expected rows.
    ASSERT_EQ(got.size(), c.rows.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].ID, std::get<0>(c.rows[i]));
      EXPECT_EQ(got[i].MsgType, std::get<1>(c.rows[i]));
      EXPECT_EQ(got[i].Msg, std::get<2>(c.rows[i]));
      EXPECT_EQ(got[i].m_nickName, std::get<3>(c.rows[i]));
    }
  }
  // The first case again, for the fields the table leaves out. Icon 3 and badge 7 differ, so
  // mixing up the two would show.
  const std::vector<CClubChatInfo> self = CPomeloProtocolWithServer::__ParseClubChat(cases[0].text);
  EXPECT_EQ(self[0].Icon, 3);
  EXPECT_EQ(self[0].m_badge, 7u);
  EXPECT_EQ(self[0].m_frame, 0u);
}

// The name goes in as plain text and is not scanned again. In the third case the name is itself
// "{1}": the {0} inside the double braces is replaced, giving {{1}}, while {1} and {0:#} in the
// notice stay as they are.
TEST(ClubTexts, ANoticeFillsOnlyItsPlaceholderLiterally) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"{0} joined", "Bob", "Bob joined"},
      {"{0} and {0}", "Bo", "Bo and Bo"},
      {"{1} {0:#} {{0}} {0}", "{1}", "{1} {0:#} {{1}} {1}"},  // never read as a format
      {"no hole", "Bob", "no hole"},
      {"{0}", "", ""},
  };
  for (const auto& [notice, name, want] : cases) EXPECT_EQ(FillNotice(notice, name), want) << notice;
}

// Codes count from 1, so "1" is the first name and "0" is already outside. Text that is no number,
// or a number too large for an int, must give null as well, not an exception or a wrapped index.
TEST(ClubTexts, AnEmojiCodeOutsideTheTableShowsNoSprite) {
  TownClubChatPiece_UICtrl::SetEmojiTable({"smile", "wave"});
  EXPECT_EQ(*TownClubChatPiece_UICtrl::EmojiName("1"), "smile");
  EXPECT_EQ(*TownClubChatPiece_UICtrl::EmojiName("2"), "wave");
  for (const char* bad : {"0", "3", "-1", "x", "", "99999999999"}) {
    EXPECT_EQ(TownClubChatPiece_UICtrl::EmojiName(bad), nullptr) << bad;
  }
  // The table is static and outlives this test, so it is emptied for the tests that follow.
  TownClubChatPiece_UICtrl::SetEmojiTable({});
}

// Weeks run up to day 28, which gives 28 / 7 = 4, and months start at day 29. Day 365 giving 13
// fits months of 28 days; months of 30 would give 12. Years start at day 366.
TEST(ClubTexts, LastSeenCountsWholeDaysIntoTheirUnits) {
  const std::vector<std::pair<int, CRelativeTime>> cases = {
      {0, {"ID_CLUB_TIME_TODAY", std::nullopt}}, {6, {"ID_CLUB_TIME_DAY", 6}},    {7, {"ID_CLUB_TIME_WEEK", 1}},
      {28, {"ID_CLUB_TIME_WEEK", 4}},            {29, {"ID_CLUB_TIME_MONTH", 1}}, {365, {"ID_CLUB_TIME_MONTH", 13}},
      {366, {"ID_CLUB_TIME_YEAR", 1}},
  };
  // The five extra hours show that a part of a day is not counted.
  for (const auto& [days, want] : cases) EXPECT_EQ(ClubLastSeen(At(days, 5), At(0)), want) << days;
}

// Each age sits on a boundary: 59 seconds is still now and 60 is one minute, while 13 days has
// left the weeks for a text without a number. The countdown from 53 seconds to four hours is
// 03:59:07, and past the end it stays at zero instead of going negative.
TEST(ClubTexts, HeartRequestsAgeAndCountDown) {
  const std::vector<std::pair<platform::UtcStamp, CRelativeTime>> ages = {
      {At(0, 0, 0, 59), {"ID_CLUB_TIME_NOW", std::nullopt}}, {At(0, 0, 1), {"ID_CLUB_TIME_MINUTE", 1}},
      {At(0, 1), {"ID_CLUB_TIME_HOUR", 1}},                  {At(1), {"ID_CLUB_TIME_DAY", 1}},
      {At(7), {"ID_CLUB_TIME_WEEK", 1}},                     {At(13), {"ID_CLUB_TIME_LONG", std::nullopt}},
  };
  for (const auto& [now, want] : ages) EXPECT_EQ(HeartRequestAge(now, At(0)), want) << want.key;
  EXPECT_EQ(HeartRemainText(At(0), At(0, 4)), "04:00:00");
  EXPECT_EQ(HeartRemainText(At(0, 0, 0, 53), At(0, 4)), "03:59:07");
  EXPECT_EQ(HeartRemainText(At(0, 5), At(0, 4)), "00:00:00");
}

// An absent list is a valid empty table, but one bad entry refuses the whole table, including the
// good names before it. Dropping just the nameless entry would shift the later names, and chat
// rows refer to emojis by position. An unknown field is refused and named in the error.
TEST(ClubTexts, TheEmojiTableRefusesMalformedTablesAndNamelessEntriesWithWhere) {
  struct Case {
    const char* text;
    bool read;
    std::vector<std::string> names;
    const char* error;  // a part of the error line of a refused table
  };
  const Case cases[] = {
      {R"({"m_datas": ["smile", "wave"]})", true, {"smile", "wave"}, ""},
      {R"({})", true, {}, ""},
      {R"({"m_datas": ["smile", ""]})", false, {}, "m_datas[1]: an emoji without a sprite name"},
      {R"({"m_datas": [3]})", false, {}, "m_datas"},
      {R"({"m_emoji": []})", false, {}, "m_emoji"},
      {R"({"m_datas": ["smile")", false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const std::optional<PersistentTownClubChatEmojiTable> table = PersistentTownClubChatEmojiTable::Parse(c.text, &error);
    ASSERT_EQ(table.has_value(), c.read) << error;
    if (table) {
      EXPECT_EQ(table->m_datas, c.names);
    } else {
      EXPECT_FALSE(error.empty());
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// Reads the real content files from the source tree, so a change to either the table or the atlas
// that breaks their match fails here.
TEST(ClubTexts, TheShippedEmojiTableNamesTwelveSpritesOfTheShippedAtlas) {
  std::ifstream tableFile(std::string(POMELO_SOURCE_DIR) + "/content/tables/remote/club_chat_emoji_table.json");
  std::stringstream table;
  table << tableFile.rdbuf();
  std::string error;
  const std::optional<PersistentTownClubChatEmojiTable> read = PersistentTownClubChatEmojiTable::Parse(table.str(), &error);
  ASSERT_TRUE(read.has_value()) << error;
  ASSERT_EQ(read->m_datas.size(), 12u);
  // Pins the first name because codes are positions: a name inserted at the front would change
  // what code 1 shows.
  EXPECT_EQ(read->m_datas[0], "T_Img_Emoji_Smile");
  std::ifstream atlasFile(std::string(POMELO_SOURCE_DIR) + "/content/art/atlas_club_emoji.json");
  const nlohmann::json atlas = nlohmann::json::parse(atlasFile);
  for (const std::string& name : read->m_datas) EXPECT_TRUE(atlas["sprites"].contains(name)) << name;
}

// The unit key turns singular when the number is 1: a day and three hours is 1 DAY, six days is 6
// DAYS. Fifty-nine seconds would be 0 minutes and is raised to 1. The end itself already counts as
// over.
TEST(ClubTexts, TheEventsRemainingTimeCountsDaysThenHoursThenMinutesAtLeastOne) {
  const platform::UtcStamp end = At(10);
  const std::vector<std::pair<platform::UtcStamp, CClubEventRemain>> cases = {
      {end - std::chrono::days(1) - std::chrono::hours(3), {false, 1, "ID_MSG_DATE_TIME_DAY"}},
      {end - std::chrono::days(6), {false, 6, "ID_MSG_DATE_TIME_DAYS"}},
      {end - std::chrono::hours(23) - std::chrono::minutes(59), {false, 23, "ID_MSG_DATE_TIME_HOURS"}},
      {end - std::chrono::hours(1) - std::chrono::minutes(5), {false, 1, "ID_MSG_DATE_TIME_HOUR"}},
      {end - std::chrono::minutes(30), {false, 30, "ID_MSG_DATE_TIME_MINUTES"}},
      {end - std::chrono::seconds(59), {false, 1, "ID_MSG_DATE_TIME_MINUTE"}},
      {end, {true, 0, "ID_MSG_DATE_TIME_OVER"}},
      {end + std::chrono::hours(1), {true, 0, "ID_MSG_DATE_TIME_OVER"}},
  };
  for (const auto& [now, want] : cases) {
    const CClubEventRemain got = ClubEventRemain(now, end);
    EXPECT_EQ(got.over, want.over);
    EXPECT_EQ(got.number, want.number);
    // The key is a C string, so it is compared by its text; EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(got.unitKey, want.unitKey);
  }
}
