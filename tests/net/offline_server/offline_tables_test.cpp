// The favour-mission rotation the offline server picks from is content: a
// bad list is refused whole with the JSON path of the first wrong member.
#include <gtest/gtest.h>

#include "net/offline_server/offline_tables.h"

namespace {

TEST(RotationList, EachBadListNamesThePathAndGivesNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"RotationTBL": {}})", "/RotationTBL: expected an array"},
      {R"({"Other": []})", "/RotationTBL: expected an array"},
      {R"({"RotationTBL": [{"m_kind": 2}]})", "/RotationTBL/0: expected an object with \"m_kind\" and \"m_stageID\""},
      {R"({"RotationTBL": [{"m_kind": 2, "m_stageID": 1}, {"m_kind": "2", "m_stageID": 1}]})",
       "/RotationTBL/1/m_kind: expected an integer, found string"},
      {R"({"RotationTBL": [{"m_kind": -1, "m_stageID": 1}]})", "/RotationTBL/0/m_kind: -1 is outside 0..27"},
      {R"({"RotationTBL": [{"m_kind": 2, "m_stageID": 4294967296}]})",
       "/RotationTBL/0/m_stageID: 4294967296 is outside 0..4294967295"},
      {R"({"RotationTBL": [)", "/: malformed JSON at byte 18"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(offline_tables::ReadRotation(c.text, &error), std::nullopt) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(RotationList, AGoodListReadsEveryRow) {
  std::string error;
  const auto rows = offline_tables::ReadRotation(
      R"({"RotationTBL": [{"m_kind": 0, "m_stageID": 501}, {"m_kind": 4, "m_stageID": 7}], "Other": 1})", &error);
  ASSERT_TRUE(rows) << error;
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ(static_cast<int>((*rows)[1].m_kind), 4);
  EXPECT_EQ((*rows)[1].m_stageID, 7u);
}

}  // namespace
