// A catalogue is outside input (the shipped one, and the remote one as served
// and as cached): every wrong member ends in one error naming the source and
// the JSON path, and the catalogue keeps what it had.
#include <string>

#include <gtest/gtest.h>

#include "platform/content/catalog.h"

namespace {

constexpr const char* kGood = R"({"firstScene": "Assets/A", "entries": [
    {"address": "Assets/A", "type": "Scene", "file": "a.json", "labels": ["x"]}]})";

struct BadCatalog {
  const char* text;
  const char* error;
};

const BadCatalog kBadCatalogs[] = {
    {R"({"entries":[{"address":"a","file":"a","size":"1"}]})", "cat: /entries/0/size: expected an integer, found string"},
    {R"({"entries":[{"address":"a","file":"a","type":7}]})", "cat: /entries/0/type: expected a string, found number"},
    {R"({"entries":[{"address":"a","file":"a","remote":1}]})", "cat: /entries/0/remote: expected a boolean, found number"},
    {R"({"entries":[{"address":"a","file":"a","hash":[]}]})", "cat: /entries/0/hash: expected a string, found array"},
    {R"({"entries":[{"address":"a","file":"a","guid":null}]})", "cat: /entries/0/guid: expected a string, found null"},
    {R"({"entries":[{"address":"a","file":"a","size":-1}]})", "cat: /entries/0/size: -1 is outside 0..9223372036854775807"},
    {R"({"entries":[{"address":"a","file":"a","size":18446744073709551615}]})",
     "cat: /entries/0/size: 18446744073709551615 is outside 0..9223372036854775807"},
    {R"({"entries":[{"address":"a","file":"a","size":1.5}]})", "cat: /entries/0/size: expected an integer, found number"},
    {R"({"entries":[{"address":"a","file":"a","labels":"x"}]})",
     "cat: /entries/0/labels: expected an array of strings, found string"},
    {R"({"entries":[{"address":"a","file":"a","labels":["x",2]}]})",
     "cat: /entries/0/labels/1: expected a string, found number"},
    {R"({"entries":[{"address":1,"file":"a"}]})", "cat: /entries/0/address: expected a string, found number"},
    {R"({"entries":[{"file":"a"}]})", "cat: /entries/0: expected an object with string \"address\" and \"file\""},
    {R"({"firstScene": 3, "entries":[]})", "cat: /firstScene: expected a string, found number"},
    {R"({"remoteBase": {}, "entries":[]})", "cat: /remoteBase: expected a string, found object"},
    {R"({"entries": {}})", "cat: /entries: expected an array"},
    {R"([])", "cat: /: expected an object, found array"},
    {R"({"entries": [)", "cat: malformed JSON at byte 14"},
    {"", "cat: malformed JSON at byte 1"},
};

TEST(CatalogReader, EachBadCatalogueNamesSourceAndPathAndChangesNothing) {
  for (const BadCatalog& c : kBadCatalogs) {
    platform::ContentCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.LoadText(kGood, "good", &error)) << error;
    EXPECT_FALSE(catalog.LoadText(c.text, "cat", &error)) << c.text;
    EXPECT_EQ(error, c.error);
    error.clear();
    EXPECT_FALSE(catalog.ApplyRemote(c.text, "cat", &error)) << c.text;
    EXPECT_EQ(error, c.error);
    ASSERT_EQ(catalog.Entries().size(), 1u);
    EXPECT_EQ(catalog.Entries()[0].address, "Assets/A");
    EXPECT_FALSE(catalog.Entries()[0].remote);
    EXPECT_EQ(catalog.FirstScene(), "Assets/A");
  }
}

TEST(CatalogReader, ACatalogueNestedTooDeepIsRefusedBeforeParsing) {
  const std::string deep = R"({"entries": [)" + std::string(2000, '[') + std::string(2000, ']') + "]}";
  platform::ContentCatalog catalog;
  std::string error;
  EXPECT_FALSE(catalog.LoadText(deep, "cat", &error));
  EXPECT_EQ(error, "cat: nested deeper than 512 levels at byte 523");
}

}  // namespace
