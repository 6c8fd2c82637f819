// The attribution service's callback texts: any bytes give a record or one
// error line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/services/attribution.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto record = platform::Attribution::ParseCallbackText(fuzz::Text(data, size), &error);
  if (!record && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
  return 0;
}
