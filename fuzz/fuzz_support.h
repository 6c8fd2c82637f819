#pragma once
// What every fuzz target shares: the input as text, and a quiet log (a
// reader's error line per input would be most of the run's time) that still
// checks each line stays one line: outside text in it must come out escaped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void Quiet() {
  platform::Log::SetConsoleEnabled(false);
  platform::Log::AddListener([](platform::LogLevel, std::string_view line) {
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
  });
}

}  // namespace fuzz

#define POMELO_FUZZ_QUIET_LOG                                 \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {        \
    fuzz::Quiet();                                            \
    return 0;                                                 \
  }
