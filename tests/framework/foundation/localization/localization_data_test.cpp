// Localisation tables are content: a bad table is refused whole with one
// error naming the table and the JSON path.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/foundation/localization/localization_data.h"

namespace {

// A refused table must give back nothing and set the error text. The messages are compared whole,
// so a change of wording or of the JSON path format shows up here.
TEST(LocalizationDataText, EachBadTableNamesTheTableAndPath) {
  struct Case {
    std::string text;
    const char* error;
  };
  // The cut-off text is 10 bytes long, so its error sits at byte 11, just past the end. In the
  // nesting case 9 bytes come before the brackets and the outer object is level 1, so the brackets
  // at offsets 9 to 519 reach level 512 and the one at offset 520 is the first too deep.
  const Case cases[] = {
      {R"({"Language": 5, "list": []})", "Strings_English: /Language: expected a string, found number"},
      {R"({"list": {}})", "Strings_English: /list: expected an array"},
      {R"({"list": [{"key": "a", "localize": 1}]})",
       "Strings_English: /list/0: expected string \"key\" and \"localize\""},
      {R"({"list": [)", "Strings_English: malformed JSON at byte 11"},
      {"{\"list\": " + std::string(600, '[') + std::string(600, ']') + "}",
       "Strings_English: nested deeper than 512 levels at byte 520"},
  };
  for (const Case& c : cases) {
    platform::TextAsset asset;
    asset.SetName("Strings_English");
    asset.SetText(c.text);
    std::string error;
    EXPECT_EQ(LocalizationDataCore::FromText(asset, &error), std::nullopt) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(LocalizationDataText, AGoodTableReadsItsLanguageAndPairs) {
  platform::TextAsset asset;
  asset.SetName("Strings_English");
  asset.SetText(R"({"Language": "English", "list": [{"key": "a", "localize": "A"}]})");
  std::string error;
  const std::optional<LocalizationDataCore> data = LocalizationDataCore::FromText(asset, &error);
  // Stops the test here when the table was refused, since the lines below read through the
  // optional.
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->Language, "English");
  ASSERT_EQ(data->list.size(), 1u);
  EXPECT_EQ(data->list[0].key, "a");
  EXPECT_EQ(data->list[0].localize, "A");
}

}  // namespace
