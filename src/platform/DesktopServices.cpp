/*
 * Answers whether the machine has a network and what kind of device it is. Both answers come from
 * replaceable objects held in one state that is built on first use, next to a flag that forces the
 * network answer to unreachable. Device facts are gathered when the desktop device object is
 * built; the screen size is filled in afterwards, through SetScreenSize.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Services.h"

namespace mk {

namespace {

// Any interface that is up and running, is not loopback and has an address.
class DesktopNetwork : public INetworkReachability {
 public:
  NetworkReachability Reachability() override {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    // Stops at the first interface that qualifies, so a later one that is down cannot overwrite
    // the result.
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
      // getifaddrs leaves this pointer null for an interface without an address, and the next line
      // dereferences it.
      if (!i->ifa_addr) continue;
      int family = i->ifa_addr->sa_family;
      if (family != AF_INET && family != AF_INET6) continue;
      unsigned flags = i->ifa_flags;
      up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
  }
};

class DesktopDevice : public IDeviceInfo {
 public:
  DeviceFacts facts;
  DesktopDevice() {
    // In POSIX order of precedence: the first one that is set and not empty decides, even if its
    // language comes out as "Unknown".
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* v : vars)
      if (const char* value = std::getenv(v); value && *value) {
        facts.systemLanguage = Platform::LanguageFromLocale(value);
        break;
      }
#ifdef MAKEOVER_VERSION
    facts.appVersion = MAKEOVER_VERSION;
#endif
    if (utsname u{}; uname(&u) == 0) facts.deviceModel = std::string(u.sysname) + " " + u.machine;
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // Multiplied as doubles so that the byte count cannot overflow a 32-bit long; 4194304 pages of
    // 4096 bytes give 16384 MB.
    if (pages > 0 && pageSize > 0) facts.systemMemoryMB = static_cast<int>(static_cast<double>(pages) * static_cast<double>(pageSize) / (1024.0 * 1024.0));
    facts.graphicsDeviceName = "SDL2 renderer";
  }
  DeviceFacts Facts() override { return facts; }
};

struct State {
  std::unique_ptr<INetworkReachability> network = std::make_unique<DesktopNetwork>();
  std::unique_ptr<IDeviceInfo> device = std::make_unique<DesktopDevice>();
  bool offline = false;
};
State& S() {
  static State s;
  return s;
}

class Offline : public INetworkReachability {
 public:
  NetworkReachability Reachability() override { return NetworkReachability::NotReachable; }
};

}  // namespace

namespace Platform {

INetworkReachability& Network() {
  static Offline offline;
  // The installed network stays in place, so SetOffline(false) brings it back.
  if (S().offline) return offline;
  return *S().network;
}
void SetNetwork(std::unique_ptr<INetworkReachability> impl) {
  S().network = impl ? std::move(impl) : std::make_unique<DesktopNetwork>();
}
void SetOffline(bool offline) { S().offline = offline; }
bool IsOffline() { return S().offline; }

IDeviceInfo& Device() { return *S().device; }
void SetDevice(std::unique_ptr<IDeviceInfo> impl) {
  // Null builds a fresh desktop device, which starts without the screen size set earlier.
  S().device = impl ? std::move(impl) : std::make_unique<DesktopDevice>();
}
void SetScreenSize(int width, int height, float dpi) {
  // With a device of another type installed, the call does nothing.
  if (auto* d = dynamic_cast<DesktopDevice*>(S().device.get())) {
    d->facts.screenWidth = width;
    d->facts.screenHeight = height;
    d->facts.dpi = dpi;
  }
}

std::string LanguageFromLocale(const std::string& locale) {
  // "en_US.UTF-8" is cut at '_' to "en", and "C.UTF-8" at '.' to "C"; without a separator the
  // whole string is kept.
  std::string code = locale.substr(0, locale.find_first_of("_.@"));
  static const std::pair<const char*, const char*> table[] = {
      {"en", "English"}, {"vi", "Vietnamese"}, {"ru", "Russian"}, {"es", "Spanish"}, {"it", "Italian"},
      {"ja", "Japanese"}, {"de", "German"}, {"zh", "Chinese"}, {"ko", "Korean"}, {"fr", "French"},
      {"pt", "Portuguese"}, {"C", "English"}, {"POSIX", "English"}};
  for (auto& [c, name] : table)
    if (code == c) return name;
  return "Unknown";
}

}  // namespace Platform
}  // namespace mk
