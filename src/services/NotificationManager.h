#pragma once
// Re-engagement reminders: every program start cancels what is pending;
// every finished level (re)schedules three, one, three and seven days later
// at 08:00 local time, with a text picked at random. The level finish the
// HUD was to report (FinishLevel) is never posted by the makeover levels, so
// the reminders follow the win as well, once the game has moved on to the
// next stage. Main thread.
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "platform/LocalNotifications.h"

namespace mk {

namespace Mobile_Notification {
constexpr int D1_Push_Id = 10001;
constexpr int D3_Push_Id = 10002;
constexpr int D7_Push_Id = 10003;
inline const char* const content_1 = "Yesterday, you pass level {0}, let's make new goals!";
inline const char* const content_2 = "Great mind-challenging are waiting for you \xF0\x9F\xA5\xB0";
inline const char* const content_3 = "We just update more level, let's explore \xE2\x9D\xA4";
}  // namespace Mobile_Notification

class NotificationManager : public Component {
 public:
  bool dontDestroyOnLoad = true;

  static NotificationManager* instance();
  static inline std::vector<std::string> normalCotent;
  static const NotificationChannel& Channel();

  // The HUD calls it when a level is finished.
  static void SetupLocalPush();
  static void SetupPushNotify(int id, int days, int hours, int minutes);
  static void Initialize();

  static void Describe(Fields<NotificationManager>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void LevelFinishedHandler(const EventParam&);
  std::vector<EventConnection> connections_;
  static inline Ref<NotificationManager> instance_;
};

}  // namespace mk
