// The command line and $POMELO_SEED: any arguments give options or one
// error text, which the log writes as one line whatever bytes it quotes.
// The input is the arguments split at NUL bytes; one that starts with
// "POMELO_SEED=" sets the environment's seed instead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "fuzz/fuzz_support.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  constexpr std::string_view kSeed = "POMELO_SEED=";
  std::vector<std::string> args;
  ::unsetenv("POMELO_SEED");
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\0', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view arg = text.substr(at, end - at);
    if (arg.starts_with(kSeed)) {
      ::setenv("POMELO_SEED", std::string(arg.substr(kSeed.size())).c_str(), 1);
    } else {
      args.emplace_back(arg);
    }
    at = end + 1;
  }
  std::string error;
  const auto cl = ParseCommandLine(args, &error);
  if (!cl) {
    if (error.empty()) std::abort();
    platform::Log::Error("pomelo: " + error);  // as RunGame writes it
    return 0;
  }
  if (cl->frames < 0 || (!cl->screenshot.empty() && cl->headless)) std::abort();
  return 0;
}
