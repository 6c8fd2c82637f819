/*
 * Answers a launch check by hooking one self-removing listener onto the runtime's input phase; the
 * status it reports is the one set when the check was started. The launch state and the device id
 * sit in separate function-local statics, so Reset leaves the id alone.
 */
#include "platform/services/game_service_launch.h"

#include <memory>

#include "platform/runtime/runtime.h"

namespace platform {
namespace {

struct LaunchState {
  int localStatus = 200;
  GameServiceLaunchingInfo last;
};

LaunchState& State() {
  static LaunchState state;
  return state;
}

std::string& DeviceId() {
  static std::string s_id = "local-device";
  return s_id;
}

}  // namespace

void GameServiceLaunch::Initialize(std::function<void(const GameServiceLaunchingInfo&)> answer) {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || !answer) return;
  GameServiceLaunchingInfo info;
  info.status = State().localStatus;
  // The id exists only after Add returns, yet the listener needs it to remove itself, so both
  // share this cell.
  auto id = std::make_shared<ListenerList<>::Id>(0);
  *id = runtime->OnInput().Add([runtime, id, info, answer = std::move(answer)] {
    runtime->OnInput().Remove(*id);
    State().last = info;
    answer(info);
  });
}

void GameServiceLaunch::SetLocalStatus(int status) { State().localStatus = status; }
const GameServiceLaunchingInfo& GameServiceLaunch::LastInfo() { return State().last; }
void GameServiceLaunch::Reset() { State() = LaunchState{}; }

void DeviceInfo::SetUniqueIdentifier(std::string id) { DeviceId() = std::move(id); }
const std::string& DeviceInfo::UniqueIdentifier() { return DeviceId(); }

}  // namespace platform
