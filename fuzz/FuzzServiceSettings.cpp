// The simulators' settings file and the remote values come from outside:
// any bytes must read as settings (with problem lines) or as "not a number".
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "platform/SimulatorSettings.h"
#include "services/FirebaseManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    mk::log::SetConsoleLevel(mk::log::Level::Error);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  mk::SimulatorSettings s = mk::ParseSimulatorSettings(text, "services.json", &problems);
  for (const auto& [key, value] : s.remoteValues) (void)mk::FirebaseManager::ParseRemoteInt(value);
  (void)mk::FirebaseManager::ParseRemoteInt(text);
  return 0;
}
