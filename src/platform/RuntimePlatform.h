#pragma once
// Which platform the game runs on, for the few behaviours that read touches
// on phones and the mouse elsewhere.
#include <cstdint>

namespace mk {

enum class RuntimePlatform : int32_t { LinuxPlayer = 0, Android = 1, IPhonePlayer = 2 };

namespace Platform {
constexpr RuntimePlatform Current() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}
}  // namespace Platform

}  // namespace mk
