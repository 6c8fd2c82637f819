/*
 * Does the part of saving and loading that does not depend on the record type: checks names, reads
 * and parses text, counts members that did not read, queues writes and words the log lines. A load
 * passes through ReadObject and NamesAKnownMember, then converts the record inside a
 * MemberReadScope. ReportUnreadMember finds that scope's file and count through one static
 * MemberReads, which has no lock, so conversions must stay on one thread. Failures are described
 * in `why`, and the caller decides whether to reset the record.
 */
#include "framework/foundation/save_game.h"

#include <system_error>

#include "framework/foundation/opal_log.h"
#include "platform/core/json_read.h"
#include "platform/core/type_name.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"

namespace save_game_detail {
namespace {

constexpr std::size_t kMaxNameLength = 200;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The load in progress (one main thread; loads do not nest across files but
// a scope restores what it found).
struct MemberReads {
  // Borrowed from the active MemberReadScope; null when no record is being converted.
  const std::filesystem::path* file = nullptr;
  int unread = 0;
};

MemberReads& Reads() {
  static MemberReads reads;
  return reads;
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

}  // namespace

// No path separator or colon passes the character test, so an accepted name stays one component
// inside the data folder. The search for ".." also refuses harmless-looking names such as "a..b".
bool IsValidFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name == ".") return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (const char c : name) {
    if (!IsNameCharacter(c)) return false;
  }
  return true;
}

// Does not check the name itself: IsValidFileName must have accepted it first.
std::filesystem::path PathOf(std::string_view name) { return platform::Storage::DataDir() / std::string(name); }

ReadResult ReadObject(const std::filesystem::path& path, nlohmann::json& object, std::string& why) {
  // A save still on its way to the disk is what the file is about to hold:
  // it is read from the queue, so a load never waits for the writer.
  std::optional<std::string> text = platform::SaveQueue::Shared().Pending(path);
  if (!text) {
    std::string error;
    bool missing = false;
    text = platform::Storage::Read(path, &error, &missing);
    // Tested before the general failure, because a missing file leads to a fresh record while
    // Unreadable raises the storage fault. `why` stays untouched here.
    if (missing) return ReadResult::Missing;
    if (!text) {
      why = path.string() + ": cannot be read: " + error;
      return ReadResult::Unreadable;
    }
  }
  std::string_view body = *text;
  // The parser gets the text without its mark. substr clamps to the length, so text shorter than
  // three bytes simply compares unequal.
  if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) body.remove_prefix(kByteOrderMark.size());
  if (std::string bad = platform::ParseJson(body, object); !bad.empty()) {
    why = path.string() + ": " + bad;
    return ReadResult::Broken;
  }
  // Valid JSON is not enough: "[1, 2]" parses, yet ends as Broken.
  if (object.is_object()) return ReadResult::Read;
  why = path.string() + ": /: " + platform::JsonExpected("an object", object);
  return ReadResult::Broken;
}

std::string RecordError(const std::filesystem::path& path, const std::exception& error) {
  // nlohmann's own errors start with their id ("[json.exception.type_error.302] ").
  std::string_view what = error.what();
  // "[json.exception.type_error.302] type must be string" is cut to "type must be string"; the
  // text of other exceptions passes whole.
  if (what.starts_with("[json.exception.")) {
    const std::size_t end = what.find("] ");
    if (end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return path.string() + ": " + std::string(what);
}

std::filesystem::path KeepBroken(const std::filesystem::path& path) { return KeepNumberedCopy(path, ".broken"); }

MemberReadScope::MemberReadScope(const std::filesystem::path& file)
    : m_previousFile(Reads().file), m_previousCount(Reads().unread) {
  // Stores the address, not a copy, so `file` must outlive the scope. The count restarts at 0, and
  // the destructor puts the outer pair back, so an inner load does not add to the outer one's
  // count.
  Reads() = {&file, 0};
}

MemberReadScope::~MemberReadScope() { Reads() = {m_previousFile, m_previousCount}; }

// Reads the shared count, so the answer belongs to this scope only while it is the innermost one.
int MemberReadScope::UnreadMembers() const { return Reads().unread; }

std::string KeptName(const std::filesystem::path& copy) {
  return copy.empty() ? std::string("nothing (no copy could be made)") : copy.filename().string();
}

void LogResetMembers(const std::type_info& type, const std::filesystem::path& file, const std::filesystem::path& copy,
                     int members) {
  OpalLog::Error("[Opal] " + platform::TypeName(type) + ".Load(): " + file.string() + ": " + std::to_string(members) +
                 " member(s) reset, the file is kept as " + KeptName(copy));
}

void Write(const std::filesystem::path& path, const nlohmann::json& object) {
  // Text that is not valid UTF-8 is written with replacement characters
  // rather than failing the whole save.
  platform::SaveQueue::Shared().Submit(path, object.dump(4, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LogRejectedName(const std::type_info& type, std::string_view operation, std::string_view name) {
  // The name may hold anything; only printable characters reach the log.
  std::string shown;
  for (const char c : name.substr(0, kMaxNameLength)) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  OpalLog::Error("[Opal] " + platform::TypeName(type) + "." + std::string(operation) + "(): Reject, invalid file name \"" +
                 shown + "\".");
}

void LogBroken(const std::type_info& type, const std::string& why, const std::filesystem::path& copy) {
  OpalLog::Error("[Opal] " + platform::TypeName(type) + ".Load(): Failed to load data, resetting: " + why +
                 "; the file is kept as " + KeptName(copy));
}

void RaiseUnreadable(const std::type_info& type, const std::string& why) {
  platform::StorageFault::Raise("[Opal] " + platform::TypeName(type) + ".Load(): " + why +
                                "; the file is left as it is and the game stops");
}

bool NamesAKnownMember(const std::filesystem::path& path, const nlohmann::json& object, const nlohmann::json& fresh,
                       std::string& why) {
  // A record that is not an object of named members has nothing to check.
  if (!fresh.is_object() || fresh.empty()) return true;
  // One shared key is enough; members that are absent are left to the record's conversion.
  for (const auto& member : object.items()) {
    if (fresh.contains(member.key())) return true;
  }
  why = path.string() + ": /: " + (object.empty() ? "an empty object" : "no member of the record") +
        ", it would load as a new record";
  return false;
}

}  // namespace save_game_detail

void ReportUnreadMember(std::string_view tag, std::string_view member, std::string_view what, bool isError) {
  save_game_detail::MemberReads& reads = save_game_detail::Reads();
  std::string line(tag);
  line += ' ';
  // Outside a load the line is still logged, but without a file name and without counting.
  // `isError` picks only the log level, so warnings count as well.
  if (reads.file != nullptr) {
    ++reads.unread;
    line += reads.file->string() + ": ";
  }
  line += std::string(member) + ": " + std::string(what);
  if (isError) {
    OpalLog::Error(line);
  } else {
    OpalLog::Warning(line);
  }
}
