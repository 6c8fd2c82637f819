// The flat key map the glyph and advance caches keep: every key stored is
// found with its value through the table's growths, and no other is.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/flat_key_map.h"

TEST(FlatKeyMapTest, FindsEveryStoredKeyThroughGrowthAndNoOther) {
  struct Case {
    const char* name;
    std::vector<std::uint64_t> keys;
  };
  std::vector<std::uint64_t> lowBitsAlike;  // font, size and character packed as the caches pack them
  std::vector<std::uint64_t> highBitsOnly;  // only the font part differs
  std::vector<std::uint64_t> dense;
  for (std::uint64_t i = 0; i < 700; ++i) {
    lowBitsAlike.push_back((std::uint64_t{1} << 48) | (std::uint64_t{24} << 32) | (0x3040 + i));
    highBitsOnly.push_back(i << 48);
    dense.push_back(i);
  }
  const Case cases[] = {
      {"zero and the largest stored key", {0, 1, 0xFFFFFFFFFFFFFFFEull}},
      {"packed glyph keys", lowBitsAlike},
      {"keys apart in their high bits", highBitsOnly},
      {"0 to 699", dense},
  };
  for (const Case& c : cases) {
    platform::FlatKeyMap<int> map(4);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      ASSERT_EQ(map.Find(c.keys[i]), nullptr) << c.name << ": not stored yet";
      map.Insert(c.keys[i], static_cast<int>(i));
    }
    EXPECT_EQ(map.Size(), c.keys.size()) << c.name;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const int* found = map.Find(c.keys[i]);
      ASSERT_NE(found, nullptr) << c.name << ": key " << c.keys[i];
      EXPECT_EQ(*found, static_cast<int>(i)) << c.name;
    }
    EXPECT_EQ(map.Find(0xABCDEF0123ull), nullptr) << c.name;
  }
}
