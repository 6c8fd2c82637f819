// The attribution service's callback texts read as key/value records: a
// JSON object's members as text, anything else one error line.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/services/attribution.h"

// Runs a table of callback texts through ParseCallbackText and checks the returned record together
// with the error text, which stays empty on success and holds one fixed line on failure.
TEST(AttributionService, ACallbackTextReadsAsKeysAndTextsOrOneErrorLine) {
  using Record = std::map<std::string, std::string>;
  struct Case {
    const char* text;
    std::optional<Record> record;
  };
  // Non-text members come back as their JSON text: 3 as "3", null as "null", a nested object as
  // compact JSON. An empty object is a valid, empty record, while an empty text, a cut one or one
  // with a byte that is not UTF-8 gives no record.
  const Case cases[] = {
      {R"({"status":"Organic","is_first_launch":true,"clicks":3})",
       Record{{"status", "Organic"}, {"is_first_launch", "true"}, {"clicks", "3"}}},
      {R"({"campaign":null,"extra":{"a":[1,"b"]}})", Record{{"campaign", "null"}, {"extra", R"({"a":[1,"b"]})"}}},
      {"{}", Record{}},
      {R"(["status","Organic"])", std::nullopt},
      {R"("Organic")", std::nullopt},
      {R"({"status":"Org)", std::nullopt},
      {"", std::nullopt},
      {"{\"k\":\"\xff\"}", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(platform::Attribution::ParseCallbackText(c.text, &error), c.record) << c.text;
    if (c.record) {
      EXPECT_TRUE(error.empty()) << c.text;
    } else {
      EXPECT_EQ(error, "the attribution callback text is not a JSON object") << c.text;
    }
  }
}
