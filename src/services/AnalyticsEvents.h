/*
 * Turns typed constructor arguments into ordered lists of names and text values. Numbers become
 * text in the constructor, and Fields builds a new list at each call. Events without parameters
 * share one template that takes the event name as its argument; the others write their own Fields.
 * The event names appear a second time in the table behind AnalyticsEventName, so a new or renamed
 * event has to be changed in both places.
 */
#pragma once
// The game's analytics events as small records: each names its event and
// lists its parameters in the order they are sent. FirebaseManager::LogEvent
// turns any of them into one analytics event, leaving out parameters that are
// absent or read "NONE".
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mk {

// An empty string is a present value here; only nullopt counts as absent.
struct AnalyticsField {
  std::string name;
  std::optional<std::string> value;  // absent: left out
};

// Readers can rely on the first entry being the event name, so every Fields override has to keep
// it there.
class AnalyticsRecord {
 public:
  virtual ~AnalyticsRecord() = default;
  // {"EventName", event name} first, then the parameters in order.
  virtual std::vector<AnalyticsField> Fields() const = 0;
};

namespace detail {
// A string literal cannot be a template argument itself, so the name comes in as the address of a
// named array.
template <const char* Name>
class PlainRecord : public AnalyticsRecord {
 public:
  std::vector<AnalyticsField> Fields() const override { return {{"EventName", std::string(Name)}}; }
};
// Being inline, each array has one address in the whole program, so PlainRecord of it is the same
// type in every source file that includes this.
inline constexpr char kAdInterLoad[] = "ad_inter_load";
inline constexpr char kAdInterShow[] = "ad_inter_show";
inline constexpr char kAdInterClick[] = "ad_inter_click";
inline constexpr char kAdMrecLoad[] = "ad_mrec_load";
inline constexpr char kAdMrecShow[] = "ad_mrec_show";
inline constexpr char kAdMrecClick[] = "ad_mrec_click";
}  // namespace detail

// Level 12 gives "EventName" = "level_start", then "level" = "12".
struct FEATURE_LEVEL_START : AnalyticsRecord {
  std::optional<std::string> level;
  explicit FEATURE_LEVEL_START(int lv) : level(std::to_string(lv)) {}
  std::vector<AnalyticsField> Fields() const override { return {{"EventName", "level_start"}, {"level", level}}; }
};

// The event is called level_pass, unlike the type. Level 12 after 95 seconds gives "level" = "12"
// and "timeplayed" = "95".
struct FEATURE_LEVEL_COMPLETE : AnalyticsRecord {
  std::optional<std::string> level, timeplayed;
  FEATURE_LEVEL_COMPLETE(int lv, long long seconds) : level(std::to_string(lv)), timeplayed(std::to_string(seconds)) {}
  std::vector<AnalyticsField> Fields() const override {
    return {{"EventName", "level_pass"}, {"level", level}, {"timeplayed", timeplayed}};
  }
};

struct FEATURE_PLAY_BUTTON_CLICK : AnalyticsRecord {
  std::optional<std::string> background;
  explicit FEATURE_PLAY_BUTTON_CLICK(int bg) : background(std::to_string(bg)) {}
  std::vector<AnalyticsField> Fields() const override {
    return {{"EventName", "click_playbutton"}, {"background", background}};
  }
};

// Empty structs rather than aliases, so each event is a type of its own.
struct FEATURE_AD_INTER_LOAD : detail::PlainRecord<detail::kAdInterLoad> {};
struct FEATURE_AD_INTER_SHOW : detail::PlainRecord<detail::kAdInterShow> {};
struct FEATURE_AD_INTER_CLICK : detail::PlainRecord<detail::kAdInterClick> {};
struct FEATURE_AD_MREC_LOAD : detail::PlainRecord<detail::kAdMrecLoad> {};
struct FEATURE_AD_MREC_SHOW : detail::PlainRecord<detail::kAdMrecShow> {};
struct FEATURE_AD_MREC_CLICK : detail::PlainRecord<detail::kAdMrecClick> {};

// Without a message the field stays in the list with no value, and the event itself still goes
// out.
struct FEATURE_AD_INTER_FAIL : AnalyticsRecord {
  std::optional<std::string> errormsg;
  explicit FEATURE_AD_INTER_FAIL(std::optional<std::string> msg) : errormsg(std::move(msg)) {}
  std::vector<AnalyticsField> Fields() const override { return {{"EventName", "ad_inter_fail"}, {"errormsg", errormsg}}; }
};

struct FEATURE_ADS_REWARD_SHOW : AnalyticsRecord {
  std::optional<std::string> placement;
  explicit FEATURE_ADS_REWARD_SHOW(std::optional<std::string> p) : placement(std::move(p)) {}
  std::vector<AnalyticsField> Fields() const override {
    return {{"EventName", "ads_reward_show"}, {"placement", placement}};
  }
};

// The two values are independent: either may be absent without touching the other.
struct FEATURE_ADS_REWARD_FAIL : AnalyticsRecord {
  std::optional<std::string> placement, errormsg;
  FEATURE_ADS_REWARD_FAIL(std::optional<std::string> p, std::optional<std::string> msg)
      : placement(std::move(p)), errormsg(std::move(msg)) {}
  std::vector<AnalyticsField> Fields() const override {
    return {{"EventName", "ads_reward_fail"}, {"placement", placement}, {"errormsg", errormsg}};
  }
};

struct FEATURE_ADS_REWARD_CLICK : AnalyticsRecord {
  std::optional<std::string> placement;
  explicit FEATURE_ADS_REWARD_CLICK(std::optional<std::string> p) : placement(std::move(p)) {}
  std::vector<AnalyticsField> Fields() const override {
    return {{"EventName", "ads_reward_click"}, {"placement", placement}};
  }
};

// The status is kept as an enum and becomes text only in Fields, unlike the other records' values.
struct FEATURE_ADS_OPEN_APP : AnalyticsRecord {
  enum class STATUS_RESULT { NONE = 0, _fail = 1, _success = 2 };
  STATUS_RESULT AdsStatus = STATUS_RESULT::NONE;
  std::optional<std::string> AdsPosition;
  FEATURE_ADS_OPEN_APP(STATUS_RESULT status, std::optional<std::string> position)
      : AdsStatus(status), AdsPosition(std::move(position)) {}
  // NONE and any number outside the enum both read "NONE", the text that marks a parameter to be
  // left out.
  static const char* Name(STATUS_RESULT s) {
    switch (s) {
      case STATUS_RESULT::_fail: return "_fail";
      case STATUS_RESULT::_success: return "_success";
      default: return "NONE";
    }
  }
  // Status _success without a position gives "AdsStatus" = "_success" and an "AdsPosition" with no
  // value.
  std::vector<AnalyticsField> Fields() const override {
    return {{"EventName", "ads_open_app"}, {"AdsStatus", std::string(Name(AdsStatus))}, {"AdsPosition", AdsPosition}};
  }
};

// The event name of a record type named by its text ("FEATURE_AD_INTER_SHOW"
// → "ad_inter_show"); null for a name that is no record type.
const char* AnalyticsEventName(std::string_view recordName);

}  // namespace mk
