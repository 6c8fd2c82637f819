/*
 * Feeds a recorder from the platform log between construction and destruction, and searches the
 * stored lines by plain substring.
 */
#include "tests/support/log_recorder.h"

#include <cstdlib>

LogRecorder::LogRecorder() {
  // Any value of the variable, even an empty one, leaves the console on.
  platform::Log::SetConsoleEnabled(std::getenv("POMELO_TEST_LOG") != nullptr);
  m_id = platform::Log::AddListener([this](platform::LogLevel level, std::string_view text) {
    m_lines.emplace_back(text);
    if (level == platform::LogLevel::Error) ++m_errors;
  });
}

LogRecorder::~LogRecorder() {
  platform::Log::RemoveListener(m_id);
  platform::Log::SetConsoleEnabled(true);
}

std::vector<std::string> LogRecorder::Matching(const std::string& needle) const {
  std::vector<std::string> out;
  for (const auto& l : m_lines) {
    if (l.find(needle) != std::string::npos) out.push_back(l);
  }
  return out;
}

// A line holding `needle` twice still counts once.
int LogRecorder::Count(const std::string& needle) const { return static_cast<int>(Matching(needle).size()); }
