#pragma once
// The warnings and errors a road logs, checked step by step against the
// lines the road provokes on purpose (each listed with its reason): any
// other line is a piece of the game missing or misplaced, and fails the
// step that logged it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace road_log {

// A line a road provokes on purpose and why.
struct Provoked {
  const char* line;
  const char* reason;
};

class CQuietLog {
 public:
  explicit CQuietLog(std::vector<Provoked> provoked) : m_provoked(std::move(provoked)) {
    m_id = platform::Log::AddListener([this](platform::LogLevel level, std::string_view text) {
      if (level != platform::LogLevel::Info) m_noisy.emplace_back(text);
    });
  }
  ~CQuietLog() { platform::Log::RemoveListener(m_id); }
  CQuietLog(const CQuietLog&) = delete;
  CQuietLog& operator=(const CQuietLog&) = delete;

  // Every warning and error since the last check that no listed line explains
  // fails `step`.
  void ExpectQuiet(const std::string& step) {
    for (const std::string& line : m_noisy) {
      bool provoked = false;
      for (const Provoked& p : m_provoked) provoked = provoked || line.find(p.line) != std::string::npos;
      EXPECT_TRUE(provoked) << step << " logged: " << line;
    }
    m_noisy.clear();
  }

 private:
  std::vector<Provoked> m_provoked;
  std::vector<std::string> m_noisy;
  std::uint32_t m_id = 0;
};

}  // namespace road_log
