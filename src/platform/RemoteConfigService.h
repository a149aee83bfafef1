#pragma once
// Remote configuration (Firebase Remote Config): the platform check, defaults,
// fetch, activation and string values by key. Callbacks arrive on the SDK's
// thread. The desktop simulator serves the values of the settings file after
// a simulated fetch and keeps the activated set in the data folder, as the
// real client keeps it on the device.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mk {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetDefaults(const std::map<std::string, int64_t>& defaults) = 0;
  // Asks the server; `done` runs once the fetch succeeded or failed.
  virtual void Fetch(double cacheExpirationSeconds, std::function<void()> done) = 0;
  virtual FetchStatus LastFetchStatus() = 0;
  // Makes the last fetched values the active ones; `done` says whether anything changed.
  virtual void Activate(std::function<void(bool activated)> done) = 0;
  // The active value, else the default, else "".
  virtual std::string GetString(const std::string& key) = 0;
};

namespace Platform {
IRemoteConfig& RemoteConfig();
void SetRemoteConfig(std::unique_ptr<IRemoteConfig> impl);
}  // namespace Platform

}  // namespace mk
