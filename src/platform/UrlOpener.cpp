#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "engine/Log.h"

extern char** environ;

namespace mk {

namespace {

// xdg-open is started directly with the address as its one argument (no
// shell), so nothing in the address is ever read as a command.
class DesktopUrlOpener : public IUrlOpener {
 public:
  bool Open(const std::string& url) override {
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // xdg-open hands the address to the desktop and returns; wait so no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

std::unique_ptr<IUrlOpener>& Impl() {
  static std::unique_ptr<IUrlOpener> impl = std::make_unique<DesktopUrlOpener>();
  return impl;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

namespace Platform {

bool IsOpenableUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "mailto:");
}

bool OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    std::string shown = url.substr(0, 80);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    log::Warn("[Platform] refused to open an address that is not http, https or mailto: " + shown);
    return false;
  }
  return Impl()->Open(url);
}

void SetUrlOpener(std::unique_ptr<IUrlOpener> impl) {
  Impl() = impl ? std::move(impl) : std::make_unique<DesktopUrlOpener>();
}

}  // namespace Platform
}  // namespace mk
