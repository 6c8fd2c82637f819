/*
 * Groups the forbidden words by UTF-16 length, so a five-letter ASCII word lands under key 5.
 */
#include "game/shell/shared_data.h"

#include "platform/text/utf16.h"

CWordParseTable WordFilterData::ToDictionary() const {
  CWordParseTable table;
  for (const std::string& word : list) {
    std::u16string units = platform::ToUtf16(word);
    const int length = static_cast<int>(units.size());
    table[length].push_back(std::move(units));
  }
  return table;
}
