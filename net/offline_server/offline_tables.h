#pragma once
// The content tables the offline server loads by address when an operation
// needs them (the preloaded ones it reads through the client). Each load
// goes through the resource facade, is waited for, read into a value and
// released at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/event_tables.h"
#include "game/shell/table_reader.h"
#include "game/shell/user_enums.h"
#include "platform/routine/routine.h"

namespace offline_tables {

inline constexpr const char* kAttendanceTable = "Assets/Contents/Remote/ScriptDatas/AttendanceTable";
inline constexpr const char* kSeasonPassTable = "Assets/Contents/Remote/ScriptDatas/SeasonPassTable";
inline constexpr const char* kExchangeEventTable = "Assets/Contents/Remote/ScriptDatas/ExchangeEventTable";
inline constexpr const char* kEverydayEventTable = "Assets/Contents/Remote/ScriptDatas/EverydayEventTable";
inline constexpr const char* kCashbackTable = PersistentCashbackTable::_TABLE_ASSET;
inline constexpr const char* kRouletteEventTable = PersistentRouletteEventTable::_TABLE_ASSET;
inline constexpr const char* kFavorMissionTable = "Assets/Contents/Remote/ScriptDatas/FavorMissionTBL";
inline constexpr const char* kBasicMatchTable = "Assets/Contents/Remote/ScriptDatas/PersistentBasicMatchTable";
inline constexpr const char* kRegularDataTable = "Assets/Contents/Remote/ScriptDatas/PersistentRegularDataTable";
inline constexpr const char* kTownMiniGameWitchTable = "Assets/Contents/Remote/ScriptDatas/TownMiniGameWitch";

// The text of the table at `address`, or none (the load failed; logged).
platform::Routine LoadText(std::string address, std::optional<std::string>& text);

void ReportUnreadable(const std::string& address, const std::string& error);

// Loads the text at `address` and hands it to `read` with the address
// (none when the load failed; logged). One coroutine serves every table
// type: a coroutine template made in several files has a frame type in
// each whose compiler-made members differ, and the link-time check of one
// definition per name reports them.
platform::Routine LoadThen(std::string address,
                           std::function<void(const std::string&, const std::optional<std::string>&)> read);

// One table read as its reflected fields; none when the load or the read
// failed (logged with the address).
template <class T>
platform::Routine Load(std::string address, std::optional<T>& table) {
  return LoadThen(std::move(address), [&table](const std::string& from, const std::optional<std::string>& text) {
    table.reset();
    if (!text) return;
    std::string error;
    if (const std::shared_ptr<const T> read = ParseTableKept<T>(*text, &error)) {
      table = *read;
    } else {
      ReportUnreadable(from, error);
    }
  });
}

}  // namespace offline_tables

// The town's wandering witches: a touch pays the reward of the row the
// client names (1-based).
struct CPersistentMiniGameWitchData {
  int m_weight = 0;
  PointInfo m_reward;

  FIELDS(m_weight, m_reward)
};

struct PersistentTownMiniGameWitchTable {
  std::vector<CPersistentMiniGameWitchData> m_data;

  FIELDS(m_data)
};

// A row of the favour-mission table's rotation: a mission that can become
// current.
struct CPersistentFavorMissionRotation {
  NPCKind m_kind = kNoNPCKind;
  std::uint32_t m_stageID = 0;
};

namespace offline_tables {
// The rotation list of the favour-mission table. The rest of that table
// belongs to the town, so only this list is read: other members are not
// looked at. None, with `error` ("<json path>: <what>"), when it does not read.
std::optional<std::vector<CPersistentFavorMissionRotation>> ReadRotation(const std::string& text, std::string* error);
}  // namespace offline_tables
