#pragma once
// The engine's log. Lines are written as the caller gives them (the game
// writes its own prefixes, "[Opal] ...", "[Match] ..."), except that control
// characters are escaped: lines embed outside text, one line stays one line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel : std::uint8_t { Info, Warning, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Whether a line of this level is written anywhere: at or above the
  // lowest level kept and with a sink (console, file or listener) to take
  // it. Callers test it before they build a line's text, so lines nobody
  // reads cost no formatting and no allocation.
  static bool IsOn(LogLevel level);
  // Lines below this level are dropped (Info, the default, keeps all).
  static void SetLevel(LogLevel lowest);

  // Also write every line to this file (appending). Empty path: stderr only.
  static bool SetFile(const std::string& path);
  // Silences stderr; listeners and the file still get every line. Tests use
  // it to keep their output readable.
  static void SetConsoleEnabled(bool enabled);

  // Listeners see every line after the sinks; tests record the sequence.
  static std::uint32_t AddListener(Listener listener);
  static void RemoveListener(std::uint32_t id);
};

const char* ToString(LogLevel level);

}  // namespace platform
