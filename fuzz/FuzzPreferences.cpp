// The preferences file may be damaged on disk: any bytes must load as
// preferences or be moved aside, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    mk::log::SetConsoleLevel(mk::log::Level::Error);
    // Under $TMPDIR (run-fuzzers points it at the run's own folder).
    return (std::filesystem::temp_directory_path() / ("makeover-fuzz-prefs-" + std::to_string(getpid()) + ".json"))
        .string();
  }();
  mk::WriteFileAtomic(path, std::span<const uint8_t>(data, size));
  {
    mk::Preferences prefs(path);
    prefs.SetInt("probe", 1);
    (void)prefs.GetString("CurrentLanguage");
  }
  std::remove(path.c_str());
  std::remove((path + ".bad").c_str());
  return 0;
}
