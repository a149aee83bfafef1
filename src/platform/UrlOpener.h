#pragma once
// Opening a web page or a mail draft outside the game. Only http, https and
// mailto addresses are handed on; anything else is refused and logged, so no
// address can start another kind of program. Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace mk {

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // Hands `url` to the system; false when it could not be handed on.
  virtual bool Open(const std::string& url) = 0;
};

namespace Platform {
// Opens `url` through the installed opener when its scheme is allowed;
// false (and a log line) otherwise.
bool OpenUrl(const std::string& url);
// Whether `url` starts with an allowed scheme (http:, https:, mailto:) and
// holds no control characters.
bool IsOpenableUrl(const std::string& url);
// Null restores the desktop implementation.
void SetUrlOpener(std::unique_ptr<IUrlOpener> impl);
}  // namespace Platform

// Test fake: records what it was asked to open.
class FakeUrlOpener : public IUrlOpener {
 public:
  std::vector<std::string> opened;
  bool succeed = true;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return succeed;
  }
};

}  // namespace mk
