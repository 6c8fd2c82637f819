#pragma once
// Masks forbidden words in typed text with '*', on UTF-16 code units. The
// word list comes as a table from word length to the words of that length,
// longest first, so the longest word that matches at a position wins.
//
// The scan moves on by the shortest word length after a position where no
// word starts (so with "bc" as the shortest word, "abc" is not masked: the
// scan steps from 'a' to 'c'). Letters and every non-ASCII character may
// start a word; digits, spaces and ASCII punctuation are stepped over one
// at a time.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/foundation/text/unicode_filter.h"

using CWordParseTable = std::map<int, std::vector<std::u16string>, std::greater<int>>;

class CWordFilter {
 public:
  // Refused (false, nothing loaded) when the table is empty, when it holds
  // no usable word, or on a second load. A word whose length is not its
  // entry's length (an empty word among them) is refused with a log line.
  bool Load(const CWordParseTable& parseTable);

  // Masks in place; false (text untouched) when nothing was masked or
  // nothing is loaded.
  bool Filtering(std::u16string& sentence) const;
  // The same for UTF-8 text.
  bool Filtering(std::string& sentence) const;

  bool IsLoaded() const { return m_skipCodeChecker.IsValid(); }
  int MinWordLength() const { return m_minWordLength; }

 private:
  // Looked up by views of the sentence, without copying them.
  struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
  };
  struct WordsOfLength {
    std::size_t length;
    std::unordered_set<std::u16string, ViewHash, std::equal_to<>> words;
  };

  // Length of the first matching word at `start`, 0 when none.
  std::size_t find(std::u16string_view chars, std::size_t start) const;

  CUnicodeChecker m_skipCodeChecker;
  std::vector<WordsOfLength> m_wordTable;  // in the table's order
  int m_minWordLength = 0;
};
