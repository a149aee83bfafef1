// Analytics and attribution on a desktop: every event is appended, as one
// JSON line, to analytics.jsonl / attribution.jsonl in the data folder and
// written to the trace, so a player can see what would be reported and a
// test can read it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "platform/AnalyticsService.h"
#include "platform/ServiceTrace.h"
#include "platform/detail/SimulatorHub.h"

namespace mk::detail {

namespace {

std::string Encode(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// One whole line per write, so two games sharing a data folder never interleave halves.
void AppendLine(const std::string& file, const std::string& line) {
  const std::string path = Paths::Data(file);
  // One line per file that cannot be written, not one per event.
  static std::set<std::string> warned;
  auto fail = [&] {
    if (warned.insert(path).second) log::Warn("[Simulator] cannot write " + path + ": " + std::strerror(errno));
  };
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return fail();
  const std::string text = line + "\n";
  ssize_t written = ::write(fd, text.data(), text.size());
  if (written != static_cast<ssize_t>(text.size())) fail();
  ::close(fd);
}

void Record(const char* type, const std::string& file, const std::string& name, const nlohmann::json& params) {
  const std::string wall = ServiceTrace::Wall();
  nlohmann::json line;
  line["name"] = name;
  line["params"] = params;
  line["wall"] = wall;
  // Member order as documented: name, params, wall.
  const std::string text = "{\"name\":" + Encode(line["name"]) + ",\"params\":" + Encode(params) +
                           ",\"wall\":" + Encode(line["wall"]) + "}";
  AppendLine(file, text);
  ServiceTrace::Event(type, name, Encode(params), wall);
}

class DesktopAnalytics final : public IAnalytics {
 public:
  void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
    nlohmann::json list = nlohmann::json::array();
    for (const AnalyticsParam& p : params) {
      nlohmann::json pair = nlohmann::json::array();
      pair.push_back(p.name);
      std::visit([&](const auto& v) { pair.push_back(v); }, p.value);
      list.push_back(pair);
    }
    Record("analytics", "analytics.jsonl", name, list);
  }
};

class DesktopAttribution final : public IAttribution {
 public:
  void SetIsDebug(bool) override {}
  void SendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) override {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [k, v] : values) list.push_back(nlohmann::json::array({k, v}));
    Record("attribution", "attribution.jsonl", name, list);
  }
};

}  // namespace

std::unique_ptr<IAnalytics> MakeDesktopAnalytics(SimulatorHub&) { return std::make_unique<DesktopAnalytics>(); }
std::unique_ptr<IAttribution> MakeDesktopAttribution(SimulatorHub&) { return std::make_unique<DesktopAttribution>(); }

}  // namespace mk::detail
