/*
 * Finds the event name for a record type's name, and tests events against the service's limits.
 * Check goes through the event name, the reserved names, the number of parameters and then each
 * parameter in order, and returns the first problem as a sentence for the log. CheckName holds the
 * rules that event and parameter names share. Nothing here keeps state between calls.
 */
#include "services/AnalyticsLimits.h"

#include "services/AnalyticsEvents.h"

#include <array>
#include <string_view>

namespace mk {

const char* AnalyticsEventName(std::string_view recordName) {
  // Kept by hand in step with the records in AnalyticsEvents.h: a record missing here is reported
  // as unknown.
  static constexpr std::pair<std::string_view, const char*> kRecords[] = {
      {"FEATURE_LEVEL_START", "level_start"},         {"FEATURE_LEVEL_COMPLETE", "level_pass"},
      {"FEATURE_PLAY_BUTTON_CLICK", "click_playbutton"}, {"FEATURE_AD_INTER_LOAD", "ad_inter_load"},
      {"FEATURE_AD_INTER_SHOW", "ad_inter_show"},     {"FEATURE_AD_INTER_FAIL", "ad_inter_fail"},
      {"FEATURE_AD_INTER_CLICK", "ad_inter_click"},   {"FEATURE_ADS_REWARD_SHOW", "ads_reward_show"},
      {"FEATURE_ADS_REWARD_FAIL", "ads_reward_fail"}, {"FEATURE_ADS_REWARD_CLICK", "ads_reward_click"},
      {"FEATURE_AD_MREC_LOAD", "ad_mrec_load"},       {"FEATURE_AD_MREC_SHOW", "ad_mrec_show"},
      {"FEATURE_AD_MREC_CLICK", "ad_mrec_click"},     {"FEATURE_ADS_OPEN_APP", "ads_open_app"},
  };
  // Whole names are compared, with upper and lower case kept apart.
  for (const auto& [record, event] : kRecords)
    if (record == recordName) return event;
  return nullptr;
}

}  // namespace mk

namespace mk::AnalyticsLimits {

namespace {

constexpr std::array<std::string_view, 3> kReservedPrefixes{"firebase_", "google_", "ga_"};

// Names the service logs by itself; an app may not send them.
constexpr std::array<std::string_view, 32> kReservedEvents{
    "ad_activeview", "ad_click", "ad_exposure", "ad_query", "ad_reward", "adunit_exposure", "app_background",
    "app_clear_data", "app_exception", "app_remove", "app_store_refund", "app_store_subscription_cancel",
    "app_store_subscription_convert", "app_store_subscription_renew", "app_update", "app_upgrade",
    "dynamic_link_app_open", "dynamic_link_app_update", "dynamic_link_first_open", "error", "first_open",
    "first_visit", "in_app_purchase", "notification_dismiss", "notification_foreground", "notification_open",
    "notification_receive", "os_update", "session_start", "session_start_with_rollout", "user_engagement",
    "screen_view"};

// Plain ASCII ranges, so the result does not depend on the locale and the bytes of accented
// letters are refused.
bool Alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The empty test has to come before name[0] is read. A name of 40 characters passes and one of 41
// does not.
std::optional<std::string> CheckName(const std::string& name, const char* what) {
  const std::string quoted = std::string(what) + " \"" + name + "\"";
  if (name.empty()) return std::string(what) + " is empty";
  if (name.size() > kMaxNameLength) return quoted + " is longer than 40 characters";
  if (!Alpha(name[0])) return quoted + " does not start with a letter";
  for (char c : name)
    if (!Alpha(c) && !Digit(c) && c != '_') return quoted + " has characters other than letters, digits and _";
  // A name shorter than the prefix is compared whole and cannot match, so "ga" passes while "ga_x"
  // is refused.
  for (std::string_view prefix : kReservedPrefixes)
    if (std::string_view(name).substr(0, prefix.size()) == prefix) return quoted + " starts with the reserved \"" +
                                                                           std::string(prefix) + "\"";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Check(const std::string& name, const std::vector<AnalyticsParam>& params) {
  if (auto problem = CheckName(name, "event name")) return problem;
  for (std::string_view reserved : kReservedEvents)
    if (name == reserved) return "event name \"" + name + "\" is reserved";
  // 25 parameters pass, 26 do not.
  if (params.size() > kMaxParams)
    return "event \"" + name + "\" has " + std::to_string(params.size()) + " parameters (at most 25)";
  for (const AnalyticsParam& p : params) {
    // The event's name is put in front, so a parameter "1st" of level_start reads: event
    // "level_start": parameter name "1st" does not start with a letter.
    if (auto problem = CheckName(p.name, "parameter name")) return "event \"" + name + "\": " + *problem;
    // Only text values have a length limit; for other types get_if gives null and the test is
    // skipped.
    if (const auto* text = std::get_if<std::string>(&p.value); text && text->size() > kMaxStringValue)
      return "event \"" + name + "\": value of \"" + p.name + "\" is longer than 100 characters";
  }
  return std::nullopt;
}

}  // namespace mk::AnalyticsLimits
