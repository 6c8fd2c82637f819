#pragma once
// The executable's options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  int frames = 600;                      // headless frames to run
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string contentDir;                // empty: "content" beside the binary
  bool help = false;
};

// Answers the options, or an error text in `error` (and none).
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
const char* CommandLineHelp();
