#pragma once
// The game service's start-up and the device's identity. There is no
// game-service backend on this platform: the local launch check answers,
// one frame later on the main thread as an SDK would, with the launching
// status a run is given (200, in service, unless a test or setting chooses
// another). The device identifier is a setting of the run.
#include <functional>
#include <string>

namespace platform {

// What the launch check answers: the launching status and the game
// server's address the service would report.
struct GameServiceLaunchingInfo {
  int status = 200;
  std::string gameServerAddress;
};

class GameServiceLaunch {
 public:
  // Starts the check; `answer` runs in the next frame's input phase, or
  // never when there is no runtime (nothing would step it).
  static void Initialize(std::function<void(const GameServiceLaunchingInfo&)> answer);
  // The status the next checks answer, and the last answer given.
  static void SetLocalStatus(int status);
  static const GameServiceLaunchingInfo& LastInfo();
  static void Reset();
};

// The device's unique identifier, which local sign-in uses as account id.
class DeviceInfo {
 public:
  static void SetUniqueIdentifier(std::string id);
  static const std::string& UniqueIdentifier();
};

}  // namespace platform
