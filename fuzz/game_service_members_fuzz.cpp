// The game-service stand-in's members file: any bytes give members or one
// error line, and what is read writes back to the same members.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/game_service_auth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto state = platform::GameServiceAuth::Parse(text, &error);
  if (!state) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (platform::GameServiceAuth::Parse(platform::GameServiceAuth::Write(*state), &error) != state) std::abort();
  return 0;
}
