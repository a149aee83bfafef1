// The simulated remote-config client: the platform check answers the
// settings' status; a fetch succeeds (unless offline or told to fail) with
// the settings' values; activation makes them the active set, kept in
// remoteconfig.json in the data folder so the next start begins with them,
// as the real client keeps its activated set on the device.
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "platform/RemoteConfigService.h"
#include "platform/detail/SimulatorHub.h"

namespace mk::detail {

namespace {

DependencyStatus StatusFromName(const std::string& name) {
  for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i)
    if (name == DependencyStatusName(static_cast<DependencyStatus>(i))) return static_cast<DependencyStatus>(i);
  return DependencyStatus::UnavailableOther;
}

class DesktopRemoteConfig final : public IRemoteConfig {
 public:
  explicit DesktopRemoteConfig(SimulatorHub& hub) : hub_(hub) { LoadActive(); }

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    const DependencyStatus status = StatusFromName(hub_.settings().dependencies);
    hub_.After(0.1, {}, [done = std::move(done), status] {
      if (done) done(status);
    });
  }

  void SetDefaults(const std::map<std::string, int64_t>& defaults) override {
    for (const auto& [key, value] : defaults) defaults_[key] = std::to_string(value);
  }

  void Fetch(double, std::function<void()> done) override {
    status_ = FetchStatus::Pending;
    const SimulatorSettings& s = hub_.settings();
    const double latency = hub_.Uniform(Stream::RemoteConfig, s.fetchLatencyMin, s.fetchLatencyMax);
    const bool ok = hub_.Online() && !s.fetchFails;
    hub_.After(latency, [this, ok] {
      status_ = ok ? FetchStatus::Success : FetchStatus::Failure;
      if (!ok) return;
      fetched_ = hub_.settings().remoteValues;
      hasFetched_ = true;
    }, std::move(done));
  }

  FetchStatus LastFetchStatus() override { return status_; }

  // Activation is local to the device: the fetched set is active as soon as
  // this returns, and the SDK's answer comes later.
  void Activate(std::function<void(bool)> done) override {
    bool changed = false;
    if (hasFetched_) {
      changed = fetched_ != active_;
      active_ = fetched_;
      hasFetched_ = false;
      SaveActive();
    }
    hub_.After(0.05, {}, [done = std::move(done), changed] {
      if (done) done(changed);
    });
  }

  std::string GetString(const std::string& key) override {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
  }

 private:
  static std::string File() { return Paths::Data("remoteconfig.json"); }

  void LoadActive() {
    auto text = ReadTextFile(File());
    if (!text) {
      if (text.error().problem != FileProblem::Missing) log::Warn("[Simulator] " + text.error().Message());
      return;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("active") || !j["active"].is_object()) {
      log::Warn("[Simulator] " + File() + ": not an activated remote-config set; starting from the defaults");
      return;
    }
    for (auto it = j["active"].begin(); it != j["active"].end(); ++it)
      if (it->is_string()) active_[it.key()] = it->get<std::string>();
  }

  void SaveActive() {
    nlohmann::json j;
    j["active"] = nlohmann::json::object();
    for (const auto& [k, v] : active_) j["active"][k] = v;
    const std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (auto error = WriteFileAtomic(File(), text)) log::Warn("[Simulator] " + *error);
  }

  SimulatorHub& hub_;
  std::map<std::string, std::string> defaults_, active_, fetched_;
  bool hasFetched_ = false;
  FetchStatus status_ = FetchStatus::Failure;
};

}  // namespace

std::unique_ptr<IRemoteConfig> MakeDesktopRemoteConfig(SimulatorHub& hub) {
  return std::make_unique<DesktopRemoteConfig>(hub);
}

}  // namespace mk::detail
