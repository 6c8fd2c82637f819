/*
 * Writes the masks and containers as small JSON objects and reads them back through their setters.
 * Where there is a word table, ReadTable checks it element by element and returns it whole, so the
 * target is touched only after all its input has been read.
 */
#include "framework/foundation/mask_json.h"

#include "platform/core/json_read.h"

namespace {

// The stored words; throws with the member's path when they do not read.
std::vector<std::uint32_t> ReadTable(const nlohmann::json& j, const char* key) {
  const nlohmann::json* table = platform::JsonMember(j, key);
  const std::string at = std::string("/") + key;
  // An empty text means no fault. This check has to come before the next one, which dereferences
  // the table.
  platform::JsonThrowIf(table == nullptr ? "missing" : std::string(), at);
  platform::JsonThrowIf(table->is_array() ? std::string() : platform::JsonExpected("an array", *table), at);
  std::vector<std::uint32_t> words(table->size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    platform::JsonThrowIf(platform::JsonInt((*table)[i], words[i]), at + "/" + std::to_string(i));
  }
  return words;
}

}  // namespace

void to_json(nlohmann::json& j, const CBitMaskBase& mask) {
  j = {{"m_maximumIndex", mask.MaximumIndex()}, {"m_maskTable", mask.StoredTable()}};
}

void from_json(const nlohmann::json& j, CBitMaskBase& mask) {
  const int maximumIndex = platform::JsonRequireInt<int>(j, "m_maximumIndex");
  // The table is read while the arguments are evaluated, so a bad word throws before the call and
  // the mask keeps its old state.
  mask.SetStoredState(maximumIndex, ReadTable(j, "m_maskTable"));
}

void to_json(nlohmann::json& j, const CIndexContainer& container) {
  j = {{"m_maxIndex", container.MaxIndex()}, {"m_maskTable", container.StoredTable()}};
}

void from_json(const nlohmann::json& j, CIndexContainer& container) {
  const int maxIndex = platform::JsonRequireInt<int>(j, "m_maxIndex");
  container.SetStoredState(maxIndex, ReadTable(j, "m_maskTable"));
}

void to_json(nlohmann::json& j, const CSimpleIndexContainer& container) { j = {{"m_indexMask", container.IndexMask()}}; }

void from_json(const nlohmann::json& j, CSimpleIndexContainer& container) {
  container.SetStoredMask(platform::JsonRequireInt<std::uint32_t>(j, "m_indexMask"));
}
