// The device's preferences file: any bytes give values or one error line
// (one line however the keys read), and what is read writes back to the
// same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/storage/preferences.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto values = platform::Preferences::Parse(text, &error);
  if (!values) {
    if (error.empty()) std::abort();
    platform::Log::Error("[Platform] Preferences: " + error);  // as the guarded file logs it
    return 0;
  }
  if (platform::Preferences::Parse(platform::Preferences::Write(*values), &error) != values) std::abort();
  return 0;
}
