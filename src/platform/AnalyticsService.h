#pragma once
// Analytics (Firebase Analytics) and attribution (AppsFlyer) event sinks.
// Parameters keep the order they were sent in. The desktop versions append
// each event to analytics.jsonl / attribution.jsonl in the data folder (one
// {"name","params","wall"} object per line) and to the trace. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mk {

using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;
};

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void SetIsDebug(bool debug) = 0;
  virtual void SendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) = 0;
};

namespace Platform {
IAnalytics& Analytics();
IAttribution& Attribution();
void SetAnalytics(std::unique_ptr<IAnalytics> impl);
void SetAttribution(std::unique_ptr<IAttribution> impl);
}  // namespace Platform

}  // namespace mk
