/*
 * Keeps scheduled notifications in a process-wide list, in the order they were scheduled rather
 * than by fireAt; an entry leaves through Cancel or Reset, not because its moment has passed.
 */
#include "platform/services/local_notifications.h"

#include <algorithm>

namespace platform {

namespace {
struct State {
  std::vector<LocalNotification> pending;
  // Starts at 1 so that 0 stays free; a cancelled id is not handed out again until Reset restarts
  // the count.
  std::int32_t nextId = 1;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

std::int32_t LocalNotifications::Schedule(std::string title, std::string body, std::string channel,
                                          std::chrono::system_clock::time_point fireAt) {
  const std::int32_t id = S().nextId++;
  S().pending.push_back({id, std::move(title), std::move(body), std::move(channel), fireAt});
  return id;
}

void LocalNotifications::Cancel(std::int32_t id) {
  auto& pending = S().pending;
  pending.erase(std::remove_if(pending.begin(), pending.end(), [id](const LocalNotification& n) { return n.id == id; }),
                pending.end());
}

const std::vector<LocalNotification>& LocalNotifications::Pending() { return S().pending; }

void LocalNotifications::Reset() { S() = State{}; }

}  // namespace platform
