#include "platform/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <vector>

namespace platform {
namespace {

struct ListenerEntry {
  std::uint32_t id;
  Log::Listener fn;
};

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool consoleEnabled = true;
  LogLevel lowest = LogLevel::Info;
  // Replaced as a whole on add/remove so a listener that changes the list
  // during a write cannot break the walk in progress.
  std::shared_ptr<const std::vector<ListenerEntry>> listeners =
      std::make_shared<std::vector<ListenerEntry>>();
  std::uint32_t nextId = 1;

  LogState() {
    console = std::make_shared<spdlog::logger>(
        "pomelo", std::make_shared<spdlog::sinks::stderr_sink_st>());
    console->set_pattern("%v");
    console->set_level(spdlog::level::trace);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// The length of the escaped character at `at` (0 when it is written as it
// is) and its code point. Besides the C0 controls and DEL: the C1 controls
// (U+0080..U+009F, NEL among them) and the line and paragraph separators
// end a line for some readers, and the bidirectional embeddings, overrides
// and isolates (U+202A..U+202E, U+2066..U+2069) reorder what follows them
// on screen: outside text with one could make a line read as another.
std::size_t EscapedAt(std::string_view text, std::size_t at, std::uint32_t& code) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (IsControl(text[at])) {
    code = lead;
    return 1;
  }
  if (lead == 0xC2 && at + 1 < text.size() && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) {
    code = byte(at + 1);
    return 2;
  }
  if (lead == 0xE2 && at + 2 < text.size()) {
    const std::uint32_t cp = 0x2000u | ((byte(at + 1) & 0x3Fu) << 6) | (byte(at + 2) & 0x3Fu);
    const bool continues = (byte(at + 1) & 0xC0) == 0x80 && (byte(at + 2) & 0xC0) == 0x80 && byte(at + 1) < 0x84;
    if (continues && ((cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069))) {
      code = cp;
      return 3;
    }
  }
  return 0;
}

std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t code = 0;
    const std::size_t length = EscapedAt(text, i, code);
    if (length == 0) {
      out += text[i++];
      continue;
    }
    i += length;
    switch (code) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (code < 0x100) {
          out += "\\x";
        } else {
          out += "\\u";
          out += kHex[(code >> 12) & 0xF];
          out += kHex[(code >> 8) & 0xF];
        }
        out += kHex[(code >> 4) & 0xF];
        out += kHex[code & 0xF];
    }
  }
  return out;
}

bool HasControls(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (u >= 0x20 && u != 0x7F && u != 0xC2 && u != 0xE2) continue;  // the common case, one test
    std::uint32_t code = 0;
    if (EscapedAt(text, i, code) > 0) return true;
  }
  return false;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

bool Log::IsOn(LogLevel level) {
  const LogState& s = State();
  if (level < s.lowest) return false;
  return s.consoleEnabled || s.file != nullptr || !s.listeners->empty();
}

void Log::SetLevel(LogLevel lowest) { State().lowest = lowest; }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (level < s.lowest) return;
  // Lines carry outside text (keys, names, file names): a control character
  // in one must not start a forged line or move the terminal's cursor, so
  // every line is escaped here, once, whatever its caller. A clean line is
  // written as it is, with no copy.
  std::string escaped;
  if (HasControls(text)) {
    escaped = EscapeControls(text);
    text = escaped;
  }
  if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", text);
  if (s.file) s.file->log(ToSpd(level), "{}", text);
  const auto listeners = s.listeners;
  for (const ListenerEntry& e : *listeners) e.fn(level, text);
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  s.file.reset();
  if (path.empty()) return true;
  try {
    s.file = std::make_shared<spdlog::logger>(
        "pomelo-file", std::make_shared<spdlog::sinks::basic_file_sink_st>(path));
    s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    s.file->set_level(spdlog::level::trace);
    s.file->flush_on(spdlog::level::trace);
    return true;
  } catch (const spdlog::spdlog_ex& ex) {
    s.file.reset();
    Error(std::string("[Platform] Log.SetFile(") + path + "): " + ex.what());
    return false;
  }
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

std::uint32_t Log::AddListener(Listener listener) {
  LogState& s = State();
  auto next = std::make_shared<std::vector<ListenerEntry>>(*s.listeners);
  const std::uint32_t id = s.nextId++;
  next->push_back({id, std::move(listener)});
  s.listeners = std::move(next);
  return id;
}

void Log::RemoveListener(std::uint32_t id) {
  LogState& s = State();
  auto next = std::make_shared<std::vector<ListenerEntry>>(*s.listeners);
  std::erase_if(*next, [id](const ListenerEntry& e) { return e.id == id; });
  s.listeners = std::move(next);
}

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace platform
