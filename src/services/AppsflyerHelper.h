#pragma once
// Attribution events (AppsFlyer). Each event is counted and the count kept
// in the preferences under the event's name, so a count form sends how many
// times it was sent, across runs. The counters are loaded when the
// component is created. Main thread.
#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class AppsflyerHelper : public Component {
 public:
  enum class eventId {
    af_ads_open_app = 0,
    af_inters_logicgame = 1,
    af_inters_successfullyloaded = 2,
    af_inters_displayed = 3,
    af_rewarded_logicgame = 4,
    af_rewarded_successfullyloaded = 5,
    af_rewarded_displayed = 6,
    af_level_achieved = 7,
  };
  static constexpr int kEventCount = 8;
  static const char* Name(eventId id);

  static AppsflyerHelper* instance();
  static inline std::string TAG = "[AppsflyerHelper] ";
  static inline std::optional<std::map<eventId, int>> eventDic;

  // Builds eventDic from the preferences.
  static void LoadEvent();
  // Adds one to the count (stored when autoSave); 0 without counters.
  static int SetEvent(eventId id, bool autoSave);
  // Count form: the event with its name = the count.
  static void Log(eventId id);
  // One-parameter form.
  static void Log(eventId id, const std::string& param, const std::string& value);

  static void Describe(Fields<AppsflyerHelper>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline Ref<AppsflyerHelper> instance_;
};

}  // namespace mk
