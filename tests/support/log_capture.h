/*
 * Ties a log listener to a scope, keeping the full sequence of lines and, separately, the errors
 * among them.
 */
#pragma once
// Records the log lines written while it lives, and keeps the console quiet.
#include <string>
#include <vector>

#include "platform/core/log.h"

class LogCapture {
 public:
  LogCapture() {
    platform::Log::SetConsoleEnabled(false);
    m_id = platform::Log::AddListener([this](platform::LogLevel level, std::string_view text) {
      if (level == platform::LogLevel::Error) errors.emplace_back(text);
      lines.emplace_back(text);
    });
  }
  ~LogCapture() {
    platform::Log::RemoveListener(m_id);
    platform::Log::SetConsoleEnabled(true);
  }
  // The listener writes through `this`, so a copy would receive no lines and would remove the same
  // id again.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;
  std::vector<std::string> errors;

 private:
  std::uint32_t m_id = 0;
};
