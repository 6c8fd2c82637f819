// The device's preferences file: any bytes give values or one error line,
// and what is read writes back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto values = platform::Preferences::Parse(text, &error);
  if (!values) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (platform::Preferences::Parse(platform::Preferences::Write(*values), &error) != values) std::abort();
  return 0;
}
