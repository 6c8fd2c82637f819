#pragma once
// The whole run of the game binary, from its arguments (without the
// program name) to its exit status; `main` only hands it the arguments.
#include <functional>
#include <string>
#include <vector>

// Exit statuses of the game binary.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;       // the game could not start or its start scene failed
inline constexpr int kExitBadCommandLine = 2;

// What the binary adds that tests leave out: the real devices, chosen once
// the runtime exists and before it boots.
struct GameDevices {
  std::function<void()> openSound;
  // The opener of web and store pages (the user's browser).
  std::function<void()> openPages;
};

int RunGame(const std::vector<std::string>& args, const GameDevices& devices = {});
