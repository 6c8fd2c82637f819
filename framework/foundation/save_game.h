#pragma once
// One record of type `T` kept in one JSON file of the application's data
// folder. `T` converts to and from JSON the usual way for nlohmann::json
// (`to_json` / `from_json` found by argument-dependent lookup); members that
// a file lacks keep what `from_json` leaves in the fresh record.
//
// Callers construct it, add their listeners, call `Load` once and `Save`
// whenever the record changed. After `Load`, `Data` is always a usable
// record: a missing file gives a fresh record written at once; a broken one
// is logged (one line naming the file and, for a record of the wrong shape,
// the JSON path), kept beside it as "<name>.broken" (an earlier such copy
// moves to "<name>.broken.N") and replaced by a fresh one. A record that
// reads member by member and resets a member of the wrong kind
// (ReportUnreadMember) is kept the same way before it can be saved over.
//
// Every write replaces the file atomically (temporary file, flush, rename),
// so a crash never leaves a cut file, and is flushed to the device by the
// storage layer's writer thread (SaveQueue): the main thread only makes the
// text. A load reads the newest save of its file still queued, when there
// is one, instead of the file (SaveQueue::Pending), so it sees what the
// saves leave and never waits for the disk. The name comes from account ids, so it
// is checked: letters, digits, '_', '-' and '.' only, no "..", at most 200
// characters; any other name is refused with an error line and no file is
// read or written.
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "framework/foundation/delegates.h"
#include "platform/storage/storage.h"

namespace save_game_detail {

bool IsValidFileName(std::string_view name);
std::filesystem::path PathOf(std::string_view name);

// `Unreadable`: the file is there and cannot be read (no permission, a
// folder in its place); unlike a broken file it is never replaced.
enum class ReadResult { Missing, Read, Broken, Unreadable };
// The parsed object, or why there is none (`why`: "<file>: <what>"). A file
// that is not one JSON object counts as broken.
ReadResult ReadObject(const std::filesystem::path& path, nlohmann::json& object, std::string& why);
// "<file>: <json path>: <what>" for a record that did not read.
std::string RecordError(const std::filesystem::path& path, const std::exception& error);
// Copies the broken file to "<name>.broken" before it is replaced; an
// earlier "<name>.broken" is numbered first (KeepNumberedCopy).
// Answers the copy's path (empty when none could be made).
std::filesystem::path KeepBroken(const std::filesystem::path& path);
// Queues the record's text with the storage layer's writer (SaveQueue),
// which replaces the file atomically and flushes it to the device; a
// failure is logged by the queue, on the main thread.
void Write(const std::filesystem::path& path, const nlohmann::json& object);
void LogRejectedName(const std::type_info& type, std::string_view operation, std::string_view name);
// Logs the broken file and the name of its kept copy.
void LogBroken(const std::type_info& type, const std::string& why, const std::filesystem::path& copy);
// Raises the storage fault for a file that cannot be read.
void RaiseUnreadable(const std::type_info& type, const std::string& why);
// Whether `object` names at least one member of the record `fresh` (a
// default record's JSON): an object with none (`{}`, unknown keys only)
// would load as defaults and is a broken file. `why` tells so.
bool NamesAKnownMember(const std::filesystem::path& path, const nlohmann::json& object, const nlohmann::json& fresh,
                       std::string& why);

// While a CSaveGame converts its file, the members `from_json` could not
// read are counted here (ReportUnreadMember).
class MemberReadScope {
 public:
  explicit MemberReadScope(const std::filesystem::path& file);
  ~MemberReadScope();
  MemberReadScope(const MemberReadScope&) = delete;
  MemberReadScope& operator=(const MemberReadScope&) = delete;
  int UnreadMembers() const;

 private:
  const std::filesystem::path* m_previousFile;
  int m_previousCount;
};
// Logs the kept copy of a file whose unread members were reset.
void LogResetMembers(const std::type_info& type, const std::filesystem::path& file, const std::filesystem::path& copy,
                     int members);

}  // namespace save_game_detail

// For a record whose `from_json` reads member by member: a member of the
// wrong kind keeps its default and the others still read. This logs
// "<tag> <file>: <member>: <what>" (the file a CSaveGame is loading; no
// file outside a load), and that CSaveGame keeps the file as a numbered
// "<name>.broken" copy before the reset values can overwrite it.
void ReportUnreadMember(std::string_view tag, std::string_view member, std::string_view what, bool isError);

// The numbered copies of a file about to be replaced live in the storage
// layer (platform/storage/storage.h), shared with every other data file.
using platform::KeepNumberedCopy;

template <class T>
class CSaveGame {
 public:
  // Touches no file.
  explicit CSaveGame(std::string fileName)
      : m_fileName(std::move(fileName)),
        m_validName(save_game_detail::IsValidFileName(m_fileName)),
        m_saveFilePath(m_validName ? save_game_detail::PathOf(m_fileName) : std::filesystem::path()) {}
  virtual ~CSaveGame() = default;
  CSaveGame(const CSaveGame&) = delete;
  CSaveGame& operator=(const CSaveGame&) = delete;

  virtual void Load() {
    if (!m_validName) {
      save_game_detail::LogRejectedName(typeid(*this), "Load", m_fileName);
      Data = T{};
      raise(OnPostLoadEvent);
      return;
    }
    m_replacedBroken = false;
    m_keptCopy.clear();
    nlohmann::json object;
    std::string why;
    const save_game_detail::ReadResult read = save_game_detail::ReadObject(m_saveFilePath, object, why);
    if (read == save_game_detail::ReadResult::Unreadable) {
      // A fresh record saved now would replace the player's progress.
      m_unreadable = true;
      save_game_detail::RaiseUnreadable(typeid(*this), why);
      Data = T{};
      raise(OnPostLoadEvent);
      return;
    }
    if (read != save_game_detail::ReadResult::Read || !tryAdopt(object, why)) {
      if (read != save_game_detail::ReadResult::Missing) {
        m_replacedBroken = true;
        m_keptCopy = save_game_detail::KeepBroken(m_saveFilePath);
        save_game_detail::LogBroken(typeid(*this), why, m_keptCopy);
      }
      Data = T{};
      Save();
    }
    raise(OnPostLoadEvent);
  }

  // Pre-save listeners may complete or repair `Data`; what they leave is
  // written.
  virtual void Save() {
    if (!m_validName) {
      save_game_detail::LogRejectedName(typeid(*this), "Save", m_fileName);
      return;
    }
    if (m_unreadable) return;  // its one line was the fault's
    raise(OnPreSaveEvent);
    if (Writer) {
      Writer(m_saveFilePath, Data);
      return;
    }
    const nlohmann::json object = Data;
    save_game_detail::Write(m_saveFilePath, object);
  }

  // Writes the record in place of the JSON conversion and the flushed
  // atomic write (a record saved very often may write its own text and
  // choose how far the write is flushed); it must still replace the file
  // atomically.
  std::function<void(const std::filesystem::path&, const T&)> Writer;

  const std::filesystem::path& SaveFilePath() const { return m_saveFilePath; }
  // Whether the last `Load` replaced a broken file, and the copy it kept
  // of it (empty when none could be made).
  bool ReplacedBroken() const { return m_replacedBroken; }
  const std::filesystem::path& KeptCopy() const { return m_keptCopy; }

  T Data{};
  VoidDelegate<> OnPostLoadEvent;
  VoidDelegate<> OnPreSaveEvent;

 private:
  static void raise(const VoidDelegate<>& event) {
    if (event) event();
  }

  bool tryAdopt(const nlohmann::json& object, std::string& why) {
    try {
      if (!save_game_detail::NamesAKnownMember(m_saveFilePath, object, nlohmann::json(T{}), why)) return false;
      T loaded{};
      const save_game_detail::MemberReadScope scope(m_saveFilePath);
      object.get_to(loaded);
      Data = std::move(loaded);
      if (const int unread = scope.UnreadMembers(); unread > 0) {
        // What the reset members held is only in the file until the next save.
        const std::filesystem::path copy = save_game_detail::KeepBroken(m_saveFilePath);
        save_game_detail::LogResetMembers(typeid(*this), m_saveFilePath, copy, unread);
      }
      return true;
    } catch (const std::exception& error) {
      why = save_game_detail::RecordError(m_saveFilePath, error);
      return false;  // a record of the wrong shape is a broken file
    }
  }

  std::string m_fileName;
  bool m_validName;
  std::filesystem::path m_saveFilePath;
  std::filesystem::path m_keptCopy;
  bool m_replacedBroken = false;
  bool m_unreadable = false;
};
