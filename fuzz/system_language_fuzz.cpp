// The locale variables ($LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG): any text
// names one of the platform's languages, never a value outside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/input/system_language.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  const auto inRange = [](platform::SystemLanguage language) {
    const auto n = static_cast<std::int32_t>(language);
    return n >= 0 && n <= static_cast<std::int32_t>(platform::SystemLanguage::Unknown);
  };
  if (!inRange(platform::Device::LanguageOfLocale(text))) std::abort();
  // Through the environment as the device reads it (a text with a NUL
  // cannot be a variable's value: it ends there).
  ::setenv("LANGUAGE", text.c_str(), 1);
  platform::Device::ResetSystemLanguage();
  if (!inRange(platform::Device::GetSystemLanguage())) std::abort();
  ::unsetenv("LANGUAGE");
  return 0;
}
