/*
 * Reads remote settings into GameConfig and passes analytics events to the platform. Init finds or
 * creates the component and starts the dependency check; its answer, queued to the main thread,
 * sets firebaseIsReady and leads through FetchDataAsync to FetchComplete. There each key is parsed
 * on its own, two results are saved for the next start, and listeners are told before the
 * OnDataLoaded callback runs. Events take a separate path: the LogEvent overloads all end in Send,
 * which drops what breaks the analytics limits.
 */
#include "services/FirebaseManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>

#include "core/EventDispatcher.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "platform/RemoteConfigService.h"
#include "services/AnalyticsLimits.h"

namespace mk {

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// Trims both ends, skips one leading plus and parses the rest in one go: " +7 " is cut to "+7" and
// gives 7, while text of spaces only gives nothing.
std::optional<int32_t> FirebaseManager::ParseRemoteInt(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b == e) return std::nullopt;
  const char* first = text.data() + b;
  const char* last = text.data() + e;
  if (*first == '+') ++first;  // the .NET parser takes a leading plus
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // Both tests are needed. The error code catches text without digits and values past 32 bits,
  // such as 2147483648; the end pointer catches a number with something after it, as in "12a" or
  // "3.5", where parsing stops early without an error.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

namespace {

// A key's value into `target`, or a line and the current value kept.
bool Apply(const std::string& key, const std::string& text, bool emptyKeeps, int32_t& target) {
  // With emptyKeeps an empty text quietly leaves the target alone; without it the empty text goes
  // to the parser, fails there and is logged. The target is unchanged in both cases.
  if (emptyKeeps && text.empty()) return false;
  auto v = FirebaseManager::ParseRemoteInt(text);
  if (!v) {
    log::Warn("[FireBase] remote value \"" + key + "\" = \"" + text + "\" is not a whole number; keeping " +
              std::to_string(target));
    return false;
  }
  target = *v;
  return true;
}

// Goes through a number so that flags share Apply's parsing and its rule of keeping the old value.
// Exactly 1 means true, so "0" and "2" both give false, while "true" is no number and leaves the
// flag as it was.
bool ApplyFlag(const std::string& key, const std::string& text, bool& target) {
  int32_t v = target ? 1 : 0;
  if (!Apply(key, text, false, v)) return false;
  target = v == 1;
  return true;
}

// An event that fails the limits is dropped whole with a warning; it is not shortened to fit.
void Send(const std::string& name, const std::vector<AnalyticsParam>& params) {
  if (auto problem = AnalyticsLimits::Check(name, params)) {
    log::Warn("[FireBase] event not sent: " + *problem);
    return;
  }
  Platform::Analytics().LogEvent(name, params);
}

}  // namespace

FirebaseManager* FirebaseManager::Instance() { return instance_.Get(); }

void FirebaseManager::Describe(Fields<FirebaseManager>&) {}

void FirebaseManager::Awake() {
  // A second component removes its whole game object and returns before it touches instance_, so
  // the first one stays registered.
  if (instance_ && instance_.Get() != this) {
    gameObject().scene().Destroy(&gameObject());
    return;
  }
  instance_ = Ref<FirebaseManager>(this);
  parameterName.clear();
  parameterValue.clear();
}

void FirebaseManager::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here; without the comparison it would clear
  // the reference to the surviving component.
  if (instance_.Get() == this) instance_.Reset();
}

void FirebaseManager::SetBackgroundCount(int count) { backgroundCount_ = count; }

void FirebaseManager::InstallBootstrap() {
  DataManager::SetRemoteConfigBootstrap([] { FirebaseManager::Init({}); });
}

void FirebaseManager::Init(std::function<void()> complete) {
  FirebaseManager* self = Instance();
  if (!self) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    self = engine->scene().CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();
  }
  // The callback is static, so a later Init replaces the one given before. It has to be stored
  // before the branches below, which may call it or start work that ends in it.
  OnDataLoaded = std::move(complete);
  DataManager* data = DataManager::Instance();
  const bool setUp = data && data->IsSetupRemoteConfig();
  if (setUp) {
    // With the configuration already set up the caller is answered at once. The dependency check
    // below still runs, because it is what sets firebaseIsReady and so lets events through.
    if (OnDataLoaded) OnDataLoaded();
  } else {
    self->InitializeFirebase();
  }
  // The answer may come after the component is gone, so the callbacks hold a Ref and test it on
  // the main thread instead of keeping the bare pointer.
  Ref<FirebaseManager> ref(self);
  auto queue = MainThreadDispatcher::Queue();
  Platform::RemoteConfig().CheckAndFixDependencies([ref, queue](DependencyStatus status) {
    // The SDK's thread: only hand the answer over.
    if (queue) queue->Enqueue([ref, status] {
      FirebaseManager* me = ref.Get();
      if (!me) return;
      if (status != DependencyStatus::Available) {
        log::Error(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status));
        if (OnDataLoaded) OnDataLoaded();
        return;
      }
      me->firebaseIsReady = true;
      DataManager* dm = DataManager::Instance();
      // Tested again here because the configuration may have been set up between the call to Init
      // and this answer.
      if (!(dm && dm->IsSetupRemoteConfig())) me->FetchDataAsync();
    });
  });
}

// Puts the two values saved by an earlier FetchComplete into the configuration, so they apply
// while the fetch is still under way. With nothing saved, isShowAOA is true and the background
// index is 0.
void FirebaseManager::InitializeFirebase() {
  DataManager* data = DataManager::Instance();
  if (data && data->gameConfig) {
    Preferences& prefs = Preferences::Get();
    data->gameConfig->isShowAOA = prefs.GetString("is_show_aoa", "1") == "1";
    data->gameConfig->backgroundImage = prefs.GetInt("background_image", 0);
  }
  Platform::RemoteConfig().SetDefaults({{"time_show_ad", 30},
                                        {"time_show_ad_long", 45},
                                        {"rating_config", 0},
                                        {"is_show_aoa", 1},
                                        {"is_switch_app", 1},
                                        {"background_ingame", 0}});
}

void FirebaseManager::FetchDataAsync() {
  if (fetchStarted_) return;  // one fetch per run
  // Set before the request goes out and not cleared afterwards, so this component does not repeat
  // a failed fetch.
  fetchStarted_ = true;
  Ref<FirebaseManager> ref(this);
  auto queue = MainThreadDispatcher::Queue();
  Platform::RemoteConfig().Fetch(0, [ref, queue] {
    if (queue) queue->Enqueue([ref] {
      if (FirebaseManager* me = ref.Get()) me->FetchComplete();
    });
  });
}

void FirebaseManager::FetchComplete() {
  IRemoteConfig& rc = Platform::RemoteConfig();
  DataManager* data = DataManager::Instance();
  if (rc.LastFetchStatus() == FetchStatus::Success) {
    rc.Activate({});
    // Only a successful fetch sets the mark that Init tests. After a failure the values are still
    // read and applied below, and the event and callback still follow.
    if (data) data->SetIsSetupRemoteConfig(true);
  } else {
    log::Warn("[FireBase] fetch failed; the active values apply");
  }
  // Each key on its own: a bad value keeps what is there and spoils no other.
  GameConfig fallback;
  // Without game data the values go into a local object, so the steps below need no null checks
  // and the preferences are still written.
  GameConfig& config = data && data->gameConfig ? *data->gameConfig : fallback;
  Apply("time_show_ad", rc.GetString("time_show_ad"), true, config.timePlayToShowAds);
  if (config.timePlayToShowAds < 0) {
    log::Warn("[FireBase] time_show_ad " + std::to_string(config.timePlayToShowAds) + " is negative; 0 is used");
    config.timePlayToShowAds = 0;
  }
  Apply("time_show_ad_long", rc.GetString("time_show_ad_long"), true, config.timePlayToShowAdsLong);
  ApplyFlag("rating_config", rc.GetString("rating_config"), config.isShowRate);
  ApplyFlag("is_show_aoa", rc.GetString("is_show_aoa"), config.isShowAOA);
  ApplyFlag("is_switch_app", rc.GetString("is_switch_app"), config.isSwitchApp);
  // Also a kept value: the one stored by an earlier run may name no background now.
  Apply("background_ingame", rc.GetString("background_ingame"), true, config.backgroundImage);
  {
    // With 5 backgrounds the top index is 4, so 9 becomes 4 and -2 becomes 0. With a count of 0 or
    // below the top is INT32_MAX, and only negative indexes are corrected.
    const int32_t top = backgroundCount_ > 0 ? backgroundCount_ - 1 : INT32_MAX;
    const int32_t clamped = std::clamp(config.backgroundImage, 0, top);
    if (clamped != config.backgroundImage)
      log::Warn("[FireBase] background_ingame " + std::to_string(config.backgroundImage) +
                " names no background; " + std::to_string(clamped) + " is used");
    config.backgroundImage = clamped;
  }

  Preferences& prefs = Preferences::Get();
  // Written after the clamping, so InitializeFirebase reads back the corrected index at the next
  // start.
  prefs.SetString("is_show_aoa", config.isShowAOA ? "1" : "0");
  prefs.SetInt("background_image", config.backgroundImage);
  prefs.Save();

  log::Info("[FireBase] TimeShowAds: " + std::to_string(config.timePlayToShowAds));
  log::Info(std::string("[FireBase] isShowRate: ") + TrueFalse(config.isShowRate));
  log::Info(std::string("[FireBase] isShowAOA: ") + TrueFalse(config.isShowAOA));

  // Comes after the configuration is filled and saved, so listeners and the callback see the final
  // values.
  if (auto* bus = EventDispatcher::Instance()) bus->PostEvent(EventID::LoadFirebaseDone);
  if (OnDataLoaded) OnDataLoaded();
}

// The first value that survives the filter becomes the event name and the later ones its
// parameters. Values "win", "NONE", "3" send the event "win" with one parameter, "3", under its
// own field's name.
void FirebaseManager::LogEvent(const AnalyticsRecord& record) {
  FirebaseManager* self = Instance();
  if (!self || !self->firebaseIsReady) return;
  self->parameterName.clear();
  self->parameterValue.clear();
  for (const AnalyticsField& f : record.Fields()) {
    if (!f.value || *f.value == self->_null) continue;
    // Both lists grow together, so one index names a field and its value in the loop below.
    self->parameterName.push_back(f.name);
    self->parameterValue.push_back(*f.value);
  }
  if (self->parameterValue.empty()) return;
  std::vector<AnalyticsParam> params;
  for (size_t i = 1; i < self->parameterValue.size(); ++i)
    params.push_back({self->parameterName[i], self->parameterValue[i]});
  Send(self->parameterValue[0], params);
}

void FirebaseManager::LogEvent(const std::string& name) { Send(name, {}); }

void FirebaseManager::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
  FirebaseManager* self = Instance();
  if (!self || !self->firebaseIsReady) return;
  Send(name, params);
}

}  // namespace mk
