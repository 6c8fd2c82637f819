#pragma once
// The executable's options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  int frames = 600;                      // headless frames to run
  bool framesGiven = false;              // a window runs until closed unless told
  bool headless = false;                 // no window even with a display
  std::string screenshot;                // a PNG of the last frame, drawn offscreen
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string contentDir;                // empty: "content" beside the binary
  std::string stage;                     // a stage scene played instead of the start scene
  bool help = false;
};

// Answers the options, or an error text in `error` (and none).
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
const char* CommandLineHelp();
