#pragma once
// The framework's three log wrappers. They add nothing: callers write their
// own "[Opal] " prefix, object name and verdict into the text.
#include <string_view>

#include "platform/core/log.h"

class OpalLog {
 public:
  static void Log(std::string_view log) { platform::Log::Info(log); }
  static void Warning(std::string_view log) { platform::Log::Warning(log); }
  static void Error(std::string_view log) { platform::Log::Error(log); }
};
