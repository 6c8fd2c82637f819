// The game: opens the sound device, boots the framework, runs the frames
// asked for, quits.
#include <string>
#include <vector>

#include "app/game_main.h"
#include "platform/audio/sdl/sdl_mixer_backend.h"

int main(int argc, char** argv) {
  GameDevices devices;
  // Sound on the device when one opens; the silent backend otherwise.
  devices.openSound = [] { platform::UseSoundDevice(); };
  return RunGame(std::vector<std::string>(argv + 1, argv + argc), devices);
}
