#pragma once
// Remote configuration and analytics (Firebase). Once the game data is
// loaded the data manager starts the bootstrap (Init): the platform check,
// one fetch, the values into GameConfig, two of them kept in the preferences
// for the next start, and EventID::LoadFirebaseDone. Analytics records are
// sent only once the platform check succeeded. SDK answers arrive on the
// SDK's thread and are handed to the main thread before anything is touched.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "platform/AnalyticsService.h"
#include "services/AnalyticsEvents.h"

namespace mk {

class FirebaseManager : public Component {
 public:
  // The live component, or null.
  static FirebaseManager* Instance();
  // Completion callback given to Init; may be empty.
  static inline std::function<void()> OnDataLoaded;

  bool firebaseIsReady = false;
  std::vector<std::string> parameterName, parameterValue;  // the logger's scratch lists
  std::string _null = "NONE";

  // The bootstrap; makes the component when the scene has none.
  static void Init(std::function<void()> complete);
  void InitializeFirebase();
  void FetchDataAsync();
  void FetchComplete();

  // An event record; dropped until Firebase is ready.
  static void LogEvent(const AnalyticsRecord& record);
  // A plain event without parameters, sent at once (also before Firebase is ready).
  static void LogEvent(const std::string& name);
  // An event with typed parameters (ad revenue); dropped until Firebase is ready.
  static void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params);

  // How many home backgrounds exist, so a remote index beyond them is
  // brought back in range; the home screen tells it. Negative: unknown.
  static void SetBackgroundCount(int count);
  // A remote value as a number: the whole text, spaces around it aside, a
  // decimal integer in 32 bits; nothing for anything else.
  static std::optional<int32_t> ParseRemoteInt(const std::string& text);
  // Makes Init the data manager's remote-configuration bootstrap.
  static void InstallBootstrap();

  static void Describe(Fields<FirebaseManager>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline Ref<FirebaseManager> instance_;
  static inline int backgroundCount_ = -1;
  bool fetchStarted_ = false;
};

}  // namespace mk
