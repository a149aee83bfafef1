#pragma once
// The published limits of the analytics service the game reports to
// (Google Analytics for Firebase): an event that breaks one is never sent,
// not even in part.
#include <optional>
#include <string>
#include <vector>

#include "platform/AnalyticsService.h"

namespace mk::AnalyticsLimits {

constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxParams = 25;
constexpr size_t kMaxStringValue = 100;

// What is wrong with the event, or nothing when it may be sent.
std::optional<std::string> Check(const std::string& name, const std::vector<AnalyticsParam>& params);

}  // namespace mk::AnalyticsLimits
