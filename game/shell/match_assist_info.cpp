/*
 * Finds assistant rows by item or by character with a linear search, and holds the table read for
 * a stage in two separate places, one behind CMatchAssistTable and one behind Loaded. Setting one
 * does not change the other.
 */
#include "game/shell/match_assist_info.h"

#include "game/shell/table_reader.h"

// The result points into list, so it ends with the table or with a change to its rows.
const PersistentMatchAssist* MatchAssistInfoData::GetInfo(std::uint32_t itemUID) const {
  for (const PersistentMatchAssist& row : list) {
    if (row.ItemUID == itemUID) return &row;
  }
  return nullptr;
}

const PersistentMatchAssist* MatchAssistInfoData::GetInfo(MatchAssistant assistant) const {
  for (const PersistentMatchAssist& row : list) {
    if (row.Assistant == assistant) return &row;
  }
  return nullptr;
}

namespace {
std::optional<MatchAssistInfoData>& CurrentTable() {
  static std::optional<MatchAssistInfoData> table;
  return table;
}
}  // namespace

// Points at the table held here; look it up again after each Set or __Reset.
const MatchAssistInfoData* CMatchAssistTable::Current() { return CurrentTable() ? &*CurrentTable() : nullptr; }
void CMatchAssistTable::Set(std::optional<MatchAssistInfoData> table) { CurrentTable() = std::move(table); }

std::optional<MatchAssistInfoData> MatchAssistInfoData::Parse(std::string_view text, std::string* error) {
  return ParseTable<MatchAssistInfoData>(text, error);
}

namespace {
std::optional<MatchAssistInfoData>& LoadedData() {
  static std::optional<MatchAssistInfoData> data;
  return data;
}
}  // namespace

const std::optional<MatchAssistInfoData>& MatchAssistInfoData::Loaded() { return LoadedData(); }

void MatchAssistInfoData::__SetLoaded(std::optional<MatchAssistInfoData> data) { LoadedData() = std::move(data); }
