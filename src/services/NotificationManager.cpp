/*
 * Schedules local reminders after a finished level. Start sets up the notification service and
 * fills the list of texts, which has to happen before anything can be scheduled. While enabled,
 * the component listens for the two level-end events and passes them to SetupLocalPush, which sets
 * three reminders through SetupPushNotify. Their fixed ids let a later level move a pending
 * reminder instead of adding another.
 */
#include "services/NotificationManager.h"

#include "data/DataManager.h"
#include "engine/content/Describe.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/Services.h"

namespace mk {

namespace {

// Replaces each "{0}" and goes on searching behind the inserted text, so an argument that itself
// contains "{0}" cannot cause an endless loop. A text without the mark comes back unchanged.
std::string Format(std::string text, const std::string& arg) {
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + arg.size()))
    text.replace(at, 3, arg);
  return text;
}

}  // namespace

NotificationManager* NotificationManager::instance() { return instance_.Get(); }

const NotificationChannel& NotificationManager::Channel() {
  // Built on the first call and shared after that, so registering and sending use the same channel
  // id.
  static const NotificationChannel channel = [] {
    NotificationChannel c;
    c.id = "LocalPush";
    c.name = "Default Channel";
    c.description = "Generic notifications";
    c.importance = 3;
    c.enableVibration = true;
    c.canShowBadge = false;
    c.enableLights = false;
    c.canBypassDnd = false;
    c.lockScreenVisibility = 0;
    return c;
  }();
  return channel;
}

void NotificationManager::Describe(Fields<NotificationManager>& f) {
  f.Field("dontDestroyOnLoad", &NotificationManager::dontDestroyOnLoad);
}

void NotificationManager::Awake() {
  // One scene for the whole game: surviving scene loads needs nothing more.
  if (!instance_) instance_ = Ref<NotificationManager>(this);
}

void NotificationManager::OnEnable() {
  auto& bus = *EventDispatcher::Instance();
  // Late: after the game controller has made the next stage current, which the text names.
  for (EventID id : {EventID::FinishLevel, EventID::WinLevel})
    connections_.push_back(bus.RegisterListener(
        id, EventCallback::Of(this, &NotificationManager::LevelFinishedHandler), EventType::Late));
}

void NotificationManager::OnDisable() { connections_.clear(); }

void NotificationManager::LevelFinishedHandler(const EventParam&) {
  // Other enabled instances receive the event too; only the registered one acts, so a level end is
  // scheduled once.
  if (instance_.Get() == this) SetupLocalPush();
}

void NotificationManager::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void NotificationManager::Start() {
  Initialize();
  normalCotent = {Mobile_Notification::content_1, Mobile_Notification::content_2, Mobile_Notification::content_3};
}

void NotificationManager::Initialize() {
  ILocalNotifications& service = Platform::Notifications();
  service.Initialize();
  // The channel is registered here because the reminders sent later refer to it by its id.
  service.RegisterChannel(Channel());
  service.CancelAll();
}

void NotificationManager::SetupLocalPush() {
  // A level finished on the 10th gives reminders on the 11th, 13th and 17th, each at 08:00.
  SetupPushNotify(Mobile_Notification::D1_Push_Id, 1, 8, 0);
  SetupPushNotify(Mobile_Notification::D3_Push_Id, 3, 8, 0);
  SetupPushNotify(Mobile_Notification::D7_Push_Id, 7, 8, 0);
}

void NotificationManager::SetupPushNotify(int id, int days, int hours, int minutes) {
  if (normalCotent.empty()) {
    log::Warn("[Notify] no texts to pick from; reminder " + std::to_string(id) + " is not scheduled");
    return;
  }
  const std::string& picked = normalCotent[static_cast<size_t>(Random::Range(0, static_cast<int>(normalCotent.size())))];
  // Stays "0" when there is no data manager or no current stage; the reminder is still scheduled.
  std::string index = "0";
  if (DataManager* data = DataManager::Instance())
    if (auto stage = data->CurrentStage()) index = std::to_string(stage->index);
  LocalNotification n;
  n.title = Platform::Device().Facts().productName;
  n.text = Format(picked, index);
  n.smallIcon = "icon_0";
  n.largeIcon = "icon_1";
  // Calendar days in local time, so a daylight-saving change keeps 08:00.
  n.fireTime = LocalTime::LocalDayPlus(Platform::Clock().Now(), days, hours, minutes);
  const std::string when = LocalTime::LocalText(n.fireTime);

  ILocalNotifications& service = Platform::Notifications();
  const NotificationStatus status = service.Status(id);
  // An unknown id is sent as new, and a scheduled one is overwritten with the new text and time:
  // the three-day reminder set on the 1st for the 4th moves to the 5th after a level on the 2nd.
  // In any other state the status is only logged and nothing is scheduled for that id.
  switch (status) {
    case NotificationStatus::Unknown:
      service.SendWithExplicitId(n, Channel().id, id);
      log::Warn("[Notify] SendWithExplicitID " + std::to_string(id) + ": " + n.text + " " + when);
      break;
    case NotificationStatus::Scheduled:
      service.UpdateScheduled(id, n, Channel().id);
      log::Warn("[Notify] UpdateScheduled " + std::to_string(id) + ": " + n.text + " " + when);
      break;
    default:
      log::Warn("[Notify] Status of " + std::to_string(id) + ": " + NotificationStatusName(status));
      break;
  }
}

}  // namespace mk
