// The packed texts of the wire: one table per encoder and decoder.
#include "net/protocol/packed_text.h"

#include <gtest/gtest.h>

#include "tests/support/log_recorder.h"

namespace {

using namespace packed;
using platform::UtcStamp;

UtcStamp At(int y, unsigned m, unsigned d, int h, int mi, int s) {
  return std::chrono::sys_days{std::chrono::year{y} / m / d} + std::chrono::hours(h) + std::chrono::minutes(mi) +
         std::chrono::seconds(s);
}

TEST(PackedText, SplitKeepsEmptyPartsAndGivesNothingForAnEmptyText) {
  EXPECT_TRUE(Split("", "_").empty());
  EXPECT_EQ(Split("a", "_"), (std::vector<std::string_view>{"a"}));
  EXPECT_EQ(Split("a__b", "_"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(Split("x@@y@z", "@@"), (std::vector<std::string_view>{"x", "y@z"}));
}

TEST(PackedText, SplitRefusesAnEmptySeparatorWithOneLine) {
  for (const char* text : {"a_b", ""}) {
    LogRecorder log;
    EXPECT_TRUE(Split(text, "").empty()) << text;
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[Pomelo] packed::Split(): Reject, an empty separator."})) << text;
  }
}

TEST(PackedText, NumbersReadStrictly) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> u;
    std::optional<std::int32_t> i;
  };
  const Case cases[] = {
      {"0", 0u, 0},
      {"4294967295", 4294967295u, std::nullopt},
      {"4294967296", std::nullopt, std::nullopt},
      {"-3", std::nullopt, -3},
      {"12a", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseU32(c.text), c.u) << c.text;
    EXPECT_EQ(ParseI32(c.text), c.i) << c.text;
  }
}

TEST(PackedText, DatesReadAndWriteTheServerForm) {
  EXPECT_EQ(ParseDate("2024-05-01 15:00:00"), At(2024, 5, 1, 15, 0, 0));
  EXPECT_EQ(FormatDate(At(2024, 5, 1, 15, 0, 0)), "2024-05-01 15:00:00");
  EXPECT_EQ(FormatDate(At(1999, 12, 31, 3, 4, 5)), "1999-12-31 03:04:05");
  EXPECT_FALSE(ParseDate("yesterday"));
  EXPECT_EQ(ParseTimeOfDay("9:30"), std::chrono::seconds(9 * 3600 + 30 * 60));
  EXPECT_EQ(ParseTimeOfDay("23:59:59"), std::chrono::seconds(86399));
  EXPECT_FALSE(ParseTimeOfDay("24:00"));
}

TEST(PackedText, EncodersJoinLeftToRightWithoutOuterSeparators) {
  const std::uint32_t uids[] = {201, 202, 203};
  const std::int32_t ints[] = {-1, 0, 7};
  const PointEntry points[] = {{0, 3000}, {1, 5}};
  EXPECT_EQ(JoinU32(uids), "201_202_203");
  EXPECT_EQ(JoinU32({}), "");
  EXPECT_EQ(JoinI32(ints), "-1_0_7");
  EXPECT_EQ(EncodePointList(points), "0_3000@1_5");
  EXPECT_EQ(EncodePointList(std::span<const PointEntry>(points, 1)), "0_3000");
  EXPECT_EQ(EncodePointList({}), "");
}

TEST(PackedText, RubyPairAndPointList) {
  EXPECT_EQ(DecodeRubyPair("120_35"), (RubyPair{120, 35}));
  EXPECT_FALSE(DecodeRubyPair(""));
  EXPECT_EQ(DecodePointList("0_3000@1_5"), (std::vector<PointEntry>{{0, 3000}, {1, 5}}));
  EXPECT_EQ(DecodePointList("3_8"), (std::vector<PointEntry>{{3, 8}}));
  EXPECT_TRUE(DecodePointList("").empty());
  EXPECT_EQ(DecodePointList("-1_2"), (std::vector<PointEntry>{{-1, 2}}));  // the container judges the kind
}

TEST(PackedText, AnEntryWithTooFewFieldsIsSkippedWithALogLine) {
  LogRecorder log;
  EXPECT_EQ(DecodePointList("0_10@7@1_5"), (std::vector<PointEntry>{{0, 10}, {1, 5}}));
  EXPECT_EQ(log.Count("DecodePointList(): Skip entry '7', too few fields."), 1);
  EXPECT_EQ(DecodePointList("x_1@2_y@2_3"), (std::vector<PointEntry>{{2, 3}}));
  EXPECT_EQ(log.Count("a field does not read"), 2);
  EXPECT_FALSE(DecodeRubyPair("120"));
  EXPECT_FALSE(DecodeProfile("nick_1_2"));
  EXPECT_FALSE(DecodeClubData("1_leader_3"));
}

TEST(PackedText, ListsOfUidsPassivesAndPairs) {
  EXPECT_EQ(DecodeU32List("201_202_203"), (std::vector<std::uint32_t>{201, 202, 203}));
  EXPECT_EQ(DecodeU32List("3_x_8"), (std::vector<std::uint32_t>{3, 8}));
  EXPECT_EQ(DecodeI32List("1_-2"), (std::vector<std::int32_t>{1, -2}));
  EXPECT_EQ(DecodePassiveList("1_2024-05-01 15:00:00@3_2024-06-01 00:00:00"),
            (std::vector<PassiveEntry>{{1, At(2024, 5, 1, 15, 0, 0)}, {3, At(2024, 6, 1, 0, 0, 0)}}));
  EXPECT_TRUE(DecodePassiveList("1_notadate").empty());
  EXPECT_EQ(DecodeU32PairList("3001_2@3002_1"), (std::vector<U32Pair>{{3001, 2}, {3002, 1}}));
  EXPECT_EQ(DecodeKindUidList("10_501@50_9001"), (std::vector<KindUid>{{10, 501}, {50, 9001}}));
}

TEST(PackedText, ProfileListIsTheNicknameThenFourSlots) {
  EXPECT_EQ(DecodeProfile("Mina_301_601_701_801"), (Profile{"Mina", 301, 601, 701, 801}));
  EXPECT_FALSE(DecodeProfile("Mina_301_601_701_x"));
}

TEST(PackedText, ClubTexts) {
  const auto club = DecodeClubData("77_1001_5_Lemons_We play daily");
  ASSERT_TRUE(club);
  EXPECT_EQ(club->id, 77u);
  EXPECT_EQ(club->leader, "1001");
  EXPECT_EQ(club->icon, 5u);
  EXPECT_EQ(club->name, "Lemons");
  EXPECT_EQ(club->desc, "We play daily");
  const auto members = DecodeClubMembers("1001_50_2024-05-01 10:00:00_2_Mina_301_601_701_801@1002_7");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].nickname, "Mina");
  EXPECT_EQ(members[0].stamp, At(2024, 5, 1, 10, 0, 0));
  EXPECT_EQ(members[0].nameEffect, 801u);
  const auto rank = DecodeClubEventRank("900_77_Lemons_5@800_78_Limes_6");
  ASSERT_EQ(rank.size(), 2u);
  EXPECT_EQ(rank[1].rank, 2);
  EXPECT_EQ(rank[1].clubName, "Limes");
  EXPECT_EQ(rank[0].score, 900u);
}

TEST(PackedText, MissionTexts) {
  EXPECT_EQ(DecodeDailyMissions("11_3_1@12_0_0"),
            (std::vector<MissionEntry>{{11, 1, 3, true}, {12, 1, 0, false}}));
  EXPECT_EQ(DecodeDailyMissions("11_3_2"), (std::vector<MissionEntry>{{11, 1, 3, false}}));  // only "1" is taken
  EXPECT_EQ(DecodeAchievements("21_2_40_1"), (std::vector<MissionEntry>{{21, 2, 40, true}}));
  const auto events = DecodeEventMissions("Roulette__31_1_0@32_2_1");
  ASSERT_TRUE(events);
  EXPECT_EQ(events->at("Roulette"), (std::vector<MissionEntry>{{31, 1, 1, false}, {32, 1, 2, true}}));
  LogRecorder log;
  EXPECT_FALSE(DecodeEventMissions("Roulette__31_1_0@@Roulette__32_2_1"));
  EXPECT_TRUE(log.Contains("given twice"));
}

TEST(PackedText, EventAndShopTexts) {
  const auto every = DecodeEverydayEvents("5_09:00_12:00_1@6_12:00_18:30_0");
  ASSERT_EQ(every.size(), 2u);
  EXPECT_EQ(every[0].start, std::chrono::hours(9));
  EXPECT_TRUE(every[0].isReward);
  EXPECT_EQ(every[1].end, std::chrono::hours(18) + std::chrono::minutes(30));
  EXPECT_FALSE(every[1].isReward);
  const auto windows = DecodeShopWindows("401_2024-05-01 00:00:00_2024-05-08 00:00:00");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].end, At(2024, 5, 8, 0, 0, 0));
}

}  // namespace
