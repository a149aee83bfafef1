/*
 * Sends attribution events and keeps a running count of each in the preferences. Awake registers
 * the instance and loads the counts; each Log then raises and saves a count before it sends.
 * Exceptions from the service are logged and go no further.
 */
#include "services/AppsflyerHelper.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/AnalyticsService.h"

namespace mk {

// These texts are both event names and preference keys, so changing one also starts its count
// again from 0.
const char* AppsflyerHelper::Name(eventId id) {
  switch (id) {
    case eventId::af_ads_open_app: return "af_ads_open_app";
    case eventId::af_inters_logicgame: return "af_inters_logicgame";
    case eventId::af_inters_successfullyloaded: return "af_inters_successfullyloaded";
    case eventId::af_inters_displayed: return "af_inters_displayed";
    case eventId::af_rewarded_logicgame: return "af_rewarded_logicgame";
    case eventId::af_rewarded_successfullyloaded: return "af_rewarded_successfullyloaded";
    case eventId::af_rewarded_displayed: return "af_rewarded_displayed";
    case eventId::af_level_achieved: return "af_level_achieved";
  }
  return "?";
}

AppsflyerHelper* AppsflyerHelper::instance() { return instance_.Get(); }

void AppsflyerHelper::Describe(Fields<AppsflyerHelper>&) {}

void AppsflyerHelper::Awake() {
  instance_ = Ref<AppsflyerHelper>(this);
  TAG = "[" + gameObject().name() + "] ";
  // Counted from the first event of the first run on.
  LoadEvent();
}

void AppsflyerHelper::Start() {
  try {
    Platform::Attribution().SetIsDebug(false);
  } catch (const std::exception& e) {
    log::Error(TAG + " Init Exception: " + e.what());
  }
}

void AppsflyerHelper::OnDestroy() {
  // An instance that is no longer the registered one leaves the counts of its successor alone.
  if (instance_.Get() == this) {
    instance_.Reset();
    eventDic.reset();
  }
}

// Walks the ids by number, so the enum has to run from 0 without gaps. An event never stored
// starts at 0.
void AppsflyerHelper::LoadEvent() {
  std::map<eventId, int> counts;
  Preferences& prefs = Preferences::Get();
  for (int i = 0; i < kEventCount; ++i) {
    auto id = static_cast<eventId>(i);
    counts[id] = prefs.GetInt(Name(id), 0);
  }
  eventDic = std::move(counts);
}

// Returns the new count, so a stored 4 gives 5, or 0 when the counts are not loaded. Without
// autoSave the rise stays in memory.
int AppsflyerHelper::SetEvent(eventId id, bool autoSave) {
  if (!eventDic) return 0;
  auto it = eventDic->find(id);
  if (it == eventDic->end()) return 0;
  ++it->second;
  if (autoSave) {
    Preferences& prefs = Preferences::Get();
    prefs.SetInt(Name(id), it->second);
    prefs.Save();
  }
  return it->second;
}

void AppsflyerHelper::Log(eventId id) {
  if (!instance_ && !eventDic) return;
  try {
    // Saved before sending, so a send that throws has still been counted.
    const int count = SetEvent(id, true);
    const std::string name = Name(id);
    Platform::Attribution().SendEvent(name, {{name, std::to_string(count)}});
    log::Info(TAG + "Log " + name + " " + std::to_string(count));
  } catch (const std::exception& e) {
    log::Error(TAG + "Log " + e.what());
  }
}

void AppsflyerHelper::Log(eventId id, const std::string& param, const std::string& value) {
  if (!instance_ && !eventDic) return;
  try {
    // The count rises here too, though the event carries only the caller's parameter.
    SetEvent(id, true);
    const std::string name = Name(id);
    Platform::Attribution().SendEvent(name, {{param, value}});
    log::Info(TAG + "Log " + name + " " + param + " " + value);
  } catch (const std::exception& e) {
    log::Error(TAG + "Log " + e.what());
  }
}

}  // namespace mk
