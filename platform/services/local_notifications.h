#pragma once
// Local notifications: one notification scheduled for a moment, cancelled
// by its handle. There is no notification centre on this platform: the
// local implementation keeps the pending ones, so tests and the game can
// see what would be shown.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct LocalNotification {
  std::int32_t id = 0;
  std::string title;
  std::string body;
  std::string channel;
  // The moment it is shown, as UTC on the device clock.
  std::chrono::system_clock::time_point fireAt{};
};

class LocalNotifications {
 public:
  static constexpr const char* kDefaultChannel = "default";
  // Answers the handle (never 0).
  static std::int32_t Schedule(std::string title, std::string body, std::string channel,
                               std::chrono::system_clock::time_point fireAt);
  // A handle already cancelled, or 0, is ignored.
  static void Cancel(std::int32_t id);
  static const std::vector<LocalNotification>& Pending();
  static void Reset();
};

}  // namespace platform
