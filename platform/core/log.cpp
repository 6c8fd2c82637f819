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
