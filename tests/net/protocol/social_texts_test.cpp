// Peers' texts in the packed replies: an entry whose nickname, club name
// or description holds "_" or "@" is skipped with a log line, and the
// entries around it still read in place.
#include <gtest/gtest.h>

#include "net/protocol/packed_text.h"
#include "net/protocol/social_texts.h"
#include "tests/support/log_recorder.h"

namespace {

// One table drives four list decoders. "@" parts the entries and "_" the fields, so a separator
// inside a name shows as an entry with the wrong number of fields.
TEST(PeerTexts, AnEntryHoldingASeparatorIsSkippedAndItsNeighboursRead) {
  LogRecorder log;
  struct Case {
    const char* decoder;
    std::function<std::vector<std::string>(std::string_view)> names;
    const char* text;
    std::vector<std::string> want;
  };
  // The adapters reduce different entry types to plain strings, so that one table can hold them
  // all.
  const auto simple = [](std::string_view t) {
    std::vector<std::string> out;
    for (const auto& e : packed::DecodeClubSimpleList(t)) out.push_back(e.name);
    return out;
  };
  const auto ranking = [](std::string_view t) {
    std::vector<std::string> out;
    for (const auto& e : packed::DecodeClubRankList(t)) out.push_back(e.name);
    return out;
  };
  const auto hearts = [](std::string_view t) {
    std::vector<std::string> out;
    for (const auto& e : packed::DecodeClubHearts(t)) out.push_back(e.nickname);
    return out;
  };
  // The rank is joined to the name so that "2Iris" also proves the position after a skipped first
  // entry.
  const auto eventRank = [](std::string_view t) {
    std::vector<std::string> out;
    for (const auto& e : packed::DecodeClubEventRank(t)) out.push_back(std::to_string(e.rank) + e.clubName);
    return out;
  };
  // "1_2_Ro_se_30" has five fields where "3_4_Iris_12" has four. With "Ro@se" the list falls into
  // three parts, and both "1_2_Ro" and "se_30" are too short to read.
  const std::vector<Case> cases{
      {"DecodeClubSimpleList", simple, "1_2_Ro_se_30@3_4_Iris_12", {"Iris"}},
      {"DecodeClubSimpleList", simple, "1_2_Ro@se_30@3_4_Iris_12", {"Iris"}},
      {"DecodeClubRankList", ranking, "1_2_Rose_30_900@3_4_Ir_is_12_800", {"Rose"}},
      {"DecodeClubHearts", hearts, "1_Mi_na_12_2024-05-01 09:00:00_0_1@2_Oren_15_2024-05-01 09:00:00_0_0", {"Oren"}},
      // The rank is the position in the reply, so a skipped entry keeps its place.
      {"DecodeClubEventRank", eventRank, "10_8_Ro_se_1@9_9_Iris_2", {"2Iris"}},
  };
  for (const Case& c : cases) {
    // Without the clear, a line logged by an earlier case with the same decoder could satisfy the
    // check below.
    log.Clear();
    EXPECT_EQ(c.names(c.text), c.want) << c.text;
    EXPECT_TRUE(log.Contains(std::string(c.decoder) + "(): Skip entry")) << c.text;
  }
}

// A club record stands alone, so there is no neighbour to keep: six fields instead of five give an
// empty optional.
TEST(PeerTexts, AClubRecordWhoseNameHoldsASeparatorDoesNotRead) {
  LogRecorder log;
  EXPECT_FALSE(packed::DecodeClubData("77_12_3_Li_lac_Friendly").has_value());
  EXPECT_TRUE(log.Contains("DecodeClubData(): Skip entry '77_12_3_Li_lac_Friendly', too many fields."));
  const auto club = packed::DecodeClubData("77_12_3_Lilac_Friendly");
  // The assertion ends the test here if the record is empty, before the lines below dereference
  // it.
  ASSERT_TRUE(club.has_value());
  EXPECT_EQ(club->name, "Lilac");
  EXPECT_EQ(club->desc, "Friendly");
}

TEST(PeerTexts, TypedTextsWithEitherSeparatorAreTold) {
  // A separator counts at any position, even as the whole text, while an empty text, spaces,
  // hyphens and dots pass.
  for (const char* text : {"a_b", "a@b", "_", "@"}) EXPECT_TRUE(packed::HoldsSeparator(text)) << text;
  for (const char* text : {"", "Lilac Garden", "a-b.c"}) EXPECT_FALSE(packed::HoldsSeparator(text)) << text;
}

}  // namespace
