#pragma once
// Records log lines (and anything else a test appends) in order, so tests
// compare whole sequences of hooks and lines.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.h"

class LogRecorder {
 public:
  // Silences the console while recording unless POMELO_TEST_LOG is set.
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  const std::vector<std::string>& Lines() const { return m_lines; }
  // Lines containing `needle`, in order.
  std::vector<std::string> Matching(const std::string& needle) const;
  int Count(const std::string& needle) const;
  bool Contains(const std::string& needle) const { return Count(needle) > 0; }
  int ErrorCount() const { return m_errors; }
  void Clear() {
    m_lines.clear();
    m_errors = 0;
  }

 private:
  std::uint32_t m_id;
  std::vector<std::string> m_lines;
  int m_errors = 0;
};
