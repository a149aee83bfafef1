// Local notifications on a desktop: the schedule lives in memory and in
// notifications.json in the data folder (written atomically after every
// change: id, channel, title, text, fire time in local time with its
// offset). As a phone keeps what an app scheduled, the file's schedule is
// taken up again when the service starts. A notification counts as
// delivered once the device clock passes its fire time.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "platform/Clock.h"
#include "platform/LocalNotifications.h"
#include "platform/LocalTime.h"
#include "platform/ServiceTrace.h"
#include "platform/detail/SimulatorHub.h"

namespace mk::detail {

namespace {

class DesktopNotifications final : public ILocalNotifications {
 public:

  void Initialize() override {
    if (!initialized_) Resume();
    initialized_ = true;
  }

  void RegisterChannel(const NotificationChannel& channel) override { channels_[channel.id] = channel; }

  void CancelAll() override {
    for (const auto& [id, entry] : scheduled_) ServiceTrace::Notification("cancelled", id, {}, {}, {});
    scheduled_.clear();
    Write();
  }

  NotificationStatus Status(int id) override {
    if (!initialized_) return NotificationStatus::Unavailable;
    auto it = scheduled_.find(id);
    if (it == scheduled_.end()) return NotificationStatus::Unknown;
    return Platform::Clock().Now() >= it->second.notification.fireTime ? NotificationStatus::Delivered
                                                                       : NotificationStatus::Scheduled;
  }

  void SendWithExplicitId(const LocalNotification& n, const std::string& channel, int id) override {
    Put(n, channel, id);
  }

  void UpdateScheduled(int id, const LocalNotification& n, const std::string& channel) override {
    Put(n, channel, id);
  }

 private:
  struct Entry {
    LocalNotification notification;
    std::string channel;
  };

  void Put(const LocalNotification& n, const std::string& channel, int id) {
    if (!initialized_) return;
    if (!channels_.count(channel)) {
      log::Warn("[Simulator] notification " + std::to_string(id) + " names the unregistered channel \"" + channel +
                "\"; it is not shown");
      return;
    }
    scheduled_[id] = {n, channel};
    Write();
    ServiceTrace::Notification("scheduled", id, n.title, n.text, LocalTime::LocalIso(n.fireTime));
  }

  // What an earlier run left scheduled; an entry that does not read is left out with a line.
  void Resume() {
    const std::string path = Paths::Data("notifications.json");
    if (!FileExists(path)) return;
    auto text = ReadTextFile(path);
    if (!text) {
      log::Warn("[Simulator] " + text.error().Message());
      return;
    }
    nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    if (!list.is_array()) {
      log::Warn("[Simulator] " + path + ": not a list of notifications; the schedule starts empty");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& j = list[i];
      auto str = [&](const char* key) {
        return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
      };
      std::optional<LocalTime::TimePoint> fire = LocalTime::ParseIso(str("fireTime"));
      const bool idFits = j.is_object() && j.contains("id") && j["id"].is_number_integer() &&
                          j["id"].get<int64_t>() >= INT32_MIN && j["id"].get<int64_t>() <= INT32_MAX;
      if (!idFits || !fire) {
        log::Warn("[Simulator] " + path + ": entry " + std::to_string(i) + " has no id or fire time; left out");
        continue;
      }
      scheduled_[j["id"].get<int>()] = {{str("title"), str("text"), str("smallIcon"), str("largeIcon"), *fire},
                                         str("channel")};
    }
  }

  void Write() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, e] : scheduled_) {
      nlohmann::json j;
      j["id"] = id;
      j["channel"] = e.channel;
      j["title"] = e.notification.title;
      j["text"] = e.notification.text;
      j["fireTime"] = LocalTime::LocalIso(e.notification.fireTime);
      j["smallIcon"] = e.notification.smallIcon;
      j["largeIcon"] = e.notification.largeIcon;
      list.push_back(j);
    }
    const std::string text = list.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (auto error = WriteFileAtomic(Paths::Data("notifications.json"), text)) log::Warn("[Simulator] " + *error);
  }

  bool initialized_ = false;
  std::map<std::string, NotificationChannel> channels_;
  std::map<int, Entry> scheduled_;
};

}  // namespace

std::unique_ptr<ILocalNotifications> MakeDesktopNotifications(SimulatorHub&) {
  return std::make_unique<DesktopNotifications>();
}

}  // namespace mk::detail
