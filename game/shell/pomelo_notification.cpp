/*
 * Hands notifications to the platform scheduler after checking two push flags, which setup copies
 * from the game and SetEnablePush can change later. A successful schedule and a cancel both raise
 * the pending flag, and the next Update lowers it again.
 */
#include "game/shell/pomelo_notification.h"

#include <ctime>

#include "game/shell/pomelo_game.h"
#include "platform/services/local_notifications.h"

namespace {

int LocalHour(std::chrono::system_clock::time_point at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour;
}

}  // namespace

void PomeloNotification::setup() {
  // Without a game both flags keep their default of false, so SendNotification refuses everything
  // until they are set.
  if (!PomeloGame::__IsExist()) return;
  const PomeloGame& game = *PomeloGame::FW();
  EnablePush = game.EnablePush();
  EnableNight = game.EnableNightPush();
}

std::int32_t PomeloNotification::SendNotification(const std::string& title, const std::string& body,
                                                  std::chrono::system_clock::time_point fireAt,
                                                  NotificationChannel) {
  if (!EnablePush) return 0;
  // The hour judged is that of the delivery, not of this call: 20:59 passes, 21:00 is refused.
  if (!EnableNight && IsNightHour(LocalHour(fireAt))) return 0;
  const std::int32_t id = platform::LocalNotifications::Schedule(title, body, kChannelId, fireAt);
  if (id == 0) {
    OpalLog::Error("[PomeloNoti] SendNotification - notificaiton is null");
    return 0;
  }
  m_updatePendingNotifications = true;
  return id;
}

void PomeloNotification::CancelPendingNotificationItem(std::int32_t id) {
  if (id == 0) return;
  platform::LocalNotifications::Cancel(id);
  m_updatePendingNotifications = true;
}

void PomeloNotification::SetEnablePush(bool enable) {
  EnablePush = enable;
  EnableNight = enable;
}

void PomeloNotification::Update() { m_updatePendingNotifications = false; }
