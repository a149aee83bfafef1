#pragma once
// Scheduled local notifications on channels (Android's notification
// service). The desktop version keeps the schedule in notifications.json in
// the data folder, written atomically, and reports a notification as
// delivered once the wall clock passes its fire time. Main thread.
#include <chrono>
#include <memory>
#include <string>

namespace mk {

enum class NotificationStatus { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };
const char* NotificationStatusName(NotificationStatus status);

struct NotificationChannel {
  std::string id, name, description;
  int importance = 3;  // default
  bool enableVibration = true;
  bool canShowBadge = false;
  bool enableLights = false;
  bool canBypassDnd = false;
  int lockScreenVisibility = 0;  // private
};

struct LocalNotification {
  std::string title, text, smallIcon, largeIcon;
  std::chrono::system_clock::time_point fireTime;
};

class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;
  virtual void Initialize() = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void CancelAll() = 0;
  virtual NotificationStatus Status(int id) = 0;
  virtual void SendWithExplicitId(const LocalNotification& notification, const std::string& channel, int id) = 0;
  virtual void UpdateScheduled(int id, const LocalNotification& notification, const std::string& channel) = 0;
};

namespace Platform {
ILocalNotifications& Notifications();
void SetNotifications(std::unique_ptr<ILocalNotifications> impl);
}  // namespace Platform

}  // namespace mk
