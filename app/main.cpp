// The game: opens the sound device and the page opener, then runs in a window on the real clock
// until it is closed, or headless (or offscreen for a screenshot) for the
// frames asked for, and quits through the same path.
#include <string>
#include <vector>

#include "app/game_main.h"
#include "platform/audio/sdl/sdl_mixer_backend.h"
#include "platform/render/sdl_pages.h"

int main(int argc, char** argv) {
  GameDevices devices;
  // Sound on the device when one opens; the silent backend otherwise.
  devices.openSound = [] { platform::UseSoundDevice(); };
  // Store and web pages in the user's browser.
  devices.openPages = [] { platform::UseSystemBrowser(); };
  return RunGame(std::vector<std::string>(argv + 1, argv + argc), devices);
}
