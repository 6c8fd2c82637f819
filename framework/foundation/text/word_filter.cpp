/*
 * Masks listed words in two stages: Load turns the parse table into per-length hash sets plus a
 * checker of skipped characters, and Filtering walks the text with them. At each position that is
 * not skipped, find looks for a word. A hit is starred and jumped over, while a miss moves on by
 * the shortest word length. Load must succeed first, since Filtering does nothing until the
 * checker is valid.
 */
#include "framework/foundation/text/word_filter.h"

#include <algorithm>
#include <limits>

#include "framework/foundation/opal_log.h"
#include "platform/text/format.h"
#include "platform/text/utf16.h"

namespace {

// Bits 6 and 8 of the block mask: U+005B-U+0060 and U+007B-U+007E.
constexpr std::uint32_t kSkipSymbols = 320;

}  // namespace

bool CWordFilter::Load(const CWordParseTable& parseTable) {
  if (parseTable.empty() || IsLoaded()) return false;

  std::vector<WordsOfLength> table;
  int minLength = std::numeric_limits<int>::max();
  for (const auto& [length, words] : parseTable) {
    WordsOfLength entry{static_cast<std::size_t>(length < 0 ? 0 : length), {}};
    for (const std::u16string& word : words) {
      // The length test also refuses an empty word listed under 0, which the size test alone would
      // accept; a shortest length of 0 would stop the scan from advancing.
      if (length < 1 || word.size() != entry.length) {
        OpalLog::Error(platform::Format("[Opal] CWordFilter.Load(): Reject, word \"{0}\" of length {1} listed as {2}.",
                                        platform::ToUtf8(word), word.size(), length));
        continue;
      }
      entry.words.insert(word);
    }
    // A length with no accepted word must not lower the scan step: good words under 3 and only bad
    // ones under 2 give a step of 3.
    if (entry.words.empty()) continue;
    minLength = std::min(minLength, length);
    table.push_back(std::move(entry));
  }
  if (table.empty()) return false;

  CUnicodeChecker skip;
  if (!skip.RegisterRange(CUnicode(0x0000, 0x0040)) || !CUnicodeFilter::RegisterUnicodesTo(kSkipSymbols, skip)) return false;
  skip.Setup();

  // Members change only once nothing can fail any more, so a refused Load leaves the filter
  // unloaded and can be tried again.
  m_skipCodeChecker = std::move(skip);
  m_wordTable = std::move(table);
  m_minWordLength = minLength;
  return true;
}

std::size_t CWordFilter::find(std::u16string_view chars, std::size_t start) const {
  for (const WordsOfLength& entry : m_wordTable) {
    if (start + entry.length > chars.size()) continue;
    if (entry.words.contains(chars.substr(start, entry.length))) return entry.length;
  }
  return 0;
}

bool CWordFilter::Filtering(std::u16string& sentence) const {
  if (!IsLoaded() || sentence.empty()) return false;
  std::u16string chars = sentence;
  const auto step = static_cast<std::size_t>(m_minWordLength);
  bool masked = false;
  std::size_t position = 0;
  while (position + step <= chars.size()) {
    if (m_skipCodeChecker.Check(static_cast<std::uint16_t>(chars[position]))) {
      ++position;
      continue;
    }
    const std::size_t n = find(chars, position);
    if (n == 0) {
      position += step;
      continue;
    }
    // One star per code unit keeps the text's length, so later positions stay valid.
    chars.replace(position, n, n, u'*');
    masked = true;
    position += n;
  }
  if (masked) sentence = std::move(chars);
  return masked;
}

bool CWordFilter::Filtering(std::string& sentence) const {
  std::u16string units = platform::ToUtf16(sentence);
  if (!Filtering(units)) return false;
  sentence = platform::ToUtf8(units);
  return true;
}
