#pragma once
// Outside services behind interfaces. Each has a desktop implementation
// (installed by default) and a fake for tests; game code only sees the
// interface, so the Android build swaps implementations here.
#include <memory>
#include <string>

namespace mk {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class INetworkReachability {
 public:
  virtual ~INetworkReachability() = default;
  // Says only whether some network is up; no host is contacted.
  virtual NetworkReachability Reachability() = 0;
};

struct DeviceFacts {
  int screenWidth = 540;
  int screenHeight = 960;
  float dpi = 160;
  std::string systemLanguage = "English";  // language name, e.g. "Vietnamese"
  std::string appVersion;
  std::string productName = "Makeover";
  // What a feedback mail reports about the device.
  std::string deviceModel = "unknown";
  int systemMemoryMB = 0;
  int graphicsMemoryMB = 0;
  std::string graphicsDeviceName = "unknown";
  std::string graphicsDeviceVendor = "unknown";
  std::string graphicsDeviceVersion = "unknown";
};

class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  virtual DeviceFacts Facts() = 0;
};

namespace Platform {
INetworkReachability& Network();
void SetNetwork(std::unique_ptr<INetworkReachability> impl);
// --offline: every reachability answer is NotReachable, whatever is installed.
void SetOffline(bool offline);
bool IsOffline();

IDeviceInfo& Device();
void SetDevice(std::unique_ptr<IDeviceInfo> impl);
// The window reports its size here so device facts stay current.
void SetScreenSize(int width, int height, float dpi);

// Maps a POSIX locale ("vi_VN.UTF-8") to the game's language name.
std::string LanguageFromLocale(const std::string& locale);
}  // namespace Platform

// Test fakes.
class FakeNetwork : public INetworkReachability {
 public:
  NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork;
  NetworkReachability Reachability() override { return value; }
};

class FakeDevice : public IDeviceInfo {
 public:
  DeviceFacts facts;
  DeviceFacts Facts() override { return facts; }
};

}  // namespace mk
