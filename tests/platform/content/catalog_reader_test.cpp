// A catalogue is outside input (the shipped one, and the remote one as served
// and as cached): every wrong member ends in one error naming the source and
// the JSON path, and the catalogue keeps what it had.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/content/catalog.h"
#include "platform/content/content_cache.h"

namespace {

// The known state that each bad catalogue is applied over: a single local entry and a first scene,
// both checked again afterwards.
constexpr const char* kGood = R"({"firstScene": "Assets/A", "entries": [
    {"address": "Assets/A", "type": "Scene", "file": "a.json", "labels": ["x"]}]})";

// The error is compared as a whole, so source name, path and wording are all part of the contract.
struct BadCatalog {
  const char* text;
  const char* error;
};

// Paths count array elements from zero, so /entries/0/labels/1 is the second label of the first
// entry. An address of the wrong type is named itself, while a missing one is reported on its
// entry. Sizes must fit a signed 64-bit integer and not be negative. Malformed text is located by
// a byte counted from one: the 13 characters of the cut-off text put its end at byte 14, and empty
// text fails at byte 1.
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
    // Cleared so that the check after ApplyRemote cannot pass on the message left by LoadText, as
    // both must report the same text.
    error.clear();
    EXPECT_FALSE(catalog.ApplyRemote(c.text, "cat", &error)) << c.text;
    EXPECT_EQ(error, c.error);
    // Checked after both calls have failed, so neither may change anything before the whole text
    // has been accepted. An entry already taken over from the remote text would show in the count,
    // the address or the remote flag.
    ASSERT_EQ(catalog.Entries().size(), 1u);
    EXPECT_EQ(catalog.Entries()[0].address, "Assets/A");
    EXPECT_FALSE(catalog.Entries()[0].remote);
    EXPECT_EQ(catalog.FirstScene(), "Assets/A");
  }
}

TEST(CatalogReader, ACatalogueNestedTooDeepIsRefusedBeforeParsing) {
  // The brackets balance, so this is well-formed JSON and only its depth is at fault.
  const std::string deep = R"({"entries": [)" + std::string(2000, '[') + std::string(2000, ']') + "]}";
  platform::ContentCatalog catalog;
  std::string error;
  EXPECT_FALSE(catalog.LoadText(deep, "cat", &error));
  // The 13 bytes before the run of brackets open two levels, the object and its entries array.
  // Another 510 brackets reach level 512, so the one at zero-based offset 13 + 510 = 523 would
  // open level 513.
  EXPECT_EQ(error, "cat: nested deeper than 512 levels at byte 523");
}

// Catalogues read from one unchanged file share its entries; a remote
// catalogue applied to one of them reaches no other, and each answers its
// entries' files under its own folder however the folder is spelt.
TEST(CatalogReader, CataloguesOfOneFileStayApartWhenOneOfThemChanges) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("pomelo-catalog-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "catalog.json") << R"({"entries": [
      {"address": "Assets/A", "type": "Scene", "file": "a.json", "guid": "0123456789abcdef0123456789abcdef"},
      {"address": "Assets/B", "type": "Prefab", "file": "b/b.json", "labels": ["x"]}]})";
  // The same folder spelt another way. Paths compare element by element without being normalised,
  // so the PathOf checks can tell the two spellings apart.
  const fs::path other = dir / "." / "";
  platform::ContentCatalog first;
  platform::ContentCatalog second;
  platform::ContentCatalog third;
  std::string error;
  ASSERT_TRUE(first.Load(dir, &error)) << error;
  ASSERT_TRUE(second.Load(dir, &error)) << error;
  ASSERT_TRUE(third.Load(other, &error)) << error;
  const platform::CatalogEntry* kept = first.Find("Assets/B");
  ASSERT_NE(kept, nullptr);
  // Compares addresses, not contents: both catalogues must point at the very same entry.
  EXPECT_EQ(second.Find("Assets/B"), kept) << "one unchanged file, one set of entries";
  EXPECT_EQ(first.PathOf(*kept), dir / "b/b.json");
  EXPECT_EQ(third.PathOf(*third.Find("Assets/B")), other / "b/b.json");

  // Replaces Assets/B, adds Assets/C and does not mention Assets/A, which must stay. The entries
  // are shared with second and third at this point, so the change has to go into a set that
  // belongs to first alone.
  ASSERT_TRUE(first.ApplyRemote(R"({"entries": [
      {"address": "Assets/B", "type": "Prefab", "file": "b2.json", "size": 4,
       "hash": "0000000000000000000000000000000000000000000000000000000000000000"},
      {"address": "Assets/C", "type": "Table", "file": "c.json", "size": 4,
       "hash": "0000000000000000000000000000000000000000000000000000000000000000"}]})",
                                "served", &error))
      << error;
  ASSERT_NE(first.Find("Assets/C"), nullptr);
  EXPECT_TRUE(first.Find("Assets/B")->remote);
  EXPECT_EQ(first.PathOf(*first.Find("Assets/C")), dir / "c.json");
  // The lookup by guid must lead to the entry that the lookup by address now returns, even though
  // the remote text did not name it.
  EXPECT_EQ(first.FindKey("0123456789abcdef0123456789abcdef"), first.Find("Assets/A"));
  // kept still shows the old file name, while first.Find now answers with the remote entry.
  EXPECT_EQ(kept->file, "b/b.json") << "an entry found before the change is still readable";
  for (const platform::ContentCatalog* untouched : {&second, &third}) {
    EXPECT_EQ(untouched->Find("Assets/C"), nullptr);
    ASSERT_NE(untouched->Find("Assets/B"), nullptr);
    EXPECT_FALSE(untouched->Find("Assets/B")->remote);
    // Lookup by label and type has to stay as it was too, not just lookup by address.
    EXPECT_EQ(untouched->WithLabel("x", "Prefab").size(), 1u);
  }
  platform::ContentCatalog fourth;
  ASSERT_TRUE(fourth.Load(dir, &error)) << error;
  // Two entries, not three: Assets/C, applied to first, must not have reached what is shared for
  // this file.
  EXPECT_EQ(fourth.Entries().size(), 2u) << "a later catalogue reads the file, not another's change";
  platform::ContentCache::Clear();
  fs::remove_all(dir);
}

// Loads name the catalogue's entries instead of copying them, so an entry
// found before the catalogue is read again must stay whole.
TEST(CatalogReader, AnEntryFoundBeforeTheCatalogueIsReadAgainStaysReadable) {
  platform::ContentCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.LoadText(R"({"entries": [{"address": "Assets/Old", "type": "Prefab", "file": "old.json"}]})",
                               "first", &error))
      << error;
  const platform::CatalogEntry* old = catalog.Find("Assets/Old");
  ASSERT_NE(old, nullptr);
  ASSERT_TRUE(catalog.LoadText(R"({"entries": [{"address": "Assets/New", "type": "Table", "file": "new.json"}]})",
                               "second", &error))
      << error;
  // The old address can no longer be looked up, yet the entry behind the pointer taken earlier
  // stays whole.
  EXPECT_EQ(catalog.Find("Assets/Old"), nullptr);
  ASSERT_NE(catalog.Find("Assets/New"), nullptr);
  EXPECT_EQ(old->file, "old.json");
  EXPECT_EQ(old->address, "Assets/Old");
  // A folder that cannot be read empties the catalogue, unlike bad text given to LoadText or
  // ApplyRemote, which leaves the earlier entries in place. The pointer taken at the start
  // outlives this as well.
  EXPECT_FALSE(catalog.Load(std::filesystem::temp_directory_path() / "pomelo-no-such-folder", &error));
  EXPECT_TRUE(catalog.Entries().empty()) << "a failed read leaves the catalogue empty";
  EXPECT_EQ(old->file, "old.json");
}

}  // namespace
