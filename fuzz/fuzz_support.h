#pragma once
// What every fuzz target shares: the input as text, and a quiet log (a
// reader's error line per input would be most of the run's time).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void Quiet() { platform::Log::SetConsoleEnabled(false); }

}  // namespace fuzz

#define POMELO_FUZZ_QUIET_LOG                                 \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {        \
    fuzz::Quiet();                                            \
    return 0;                                                 \
  }
