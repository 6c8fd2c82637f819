#pragma once
// The game's local notifications, under the player's two push settings:
// push on, and push also at night. With night push off nothing is
// scheduled for 21:00 to 07:59 of the device's local time. A refused
// notification answers 0, which callers keep and never cancel.
#include <chrono>
#include <cstdint>
#include <string>

#include "framework/app/core/opal_singleton.h"

enum class NotificationChannel : std::int32_t { DEFAULT = 0, COUNT = 1 };

class PomeloNotification : public OpalDontDestroySingleton<PomeloNotification> {
 public:
  static constexpr const char* kChannelId = "default";

  // The night window, by the local hour (0 to 23) of a delivery.
  static bool IsNightHour(int hour) { return hour < 8 || hour >= 21; }

  bool EnablePush = false;
  bool EnableNight = false;

  // The handle of the scheduled notification, or 0 when it was refused.
  std::int32_t SendNotification(const std::string& title, const std::string& body,
                                std::chrono::system_clock::time_point fireAt,
                                NotificationChannel channel = NotificationChannel::DEFAULT);
  void CancelPendingNotificationItem(std::int32_t id);
  // Both flags at once, as the player's consent gives them.
  void SetEnablePush(bool enable);
  bool PendingUpdate() const { return m_updatePendingNotifications; }

  void Update() override;

 protected:
  void setup() override;

 private:
  bool m_updatePendingNotifications = false;
};
