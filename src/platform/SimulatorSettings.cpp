/*
 * Reads the simulators' behaviour from JSON and checks it value by value. LoadSimulatorSettings()
 * picks the text; ParseSimulatorSettings() starts from the constructor's defaults and writes
 * accepted values over them, section by section, through a Reader that knows the file's name and
 * reports problems. A bad value is reported, not thrown, and reading goes on with the next key.
 * Order matters in two places: shared advert keys are read before each format's own, and the time
 * zone before the times that depend on it.
 */
#include "platform/SimulatorSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "platform/LocalTime.h"

namespace mk {

namespace {

using nlohmann::json;

// A POSIX rule ("CET-1CEST,M3.5.0", "<+03>-3") always holds its offset's
// digits; anything else is a zone name, which needs its file in the zone
// database.
bool KnownZone(const std::string& zone) {
  if (zone == "UTC" || zone == "GMT") return true;
  if (zone.find_first_of("0123456789<:") != std::string::npos) return true;
  // The name is joined to the database folder below, and an absolute path or ".." would lead out
  // of it. front() needs a non-empty string, which the caller checks first.
  if (zone.front() == '/' || zone.find("..") != std::string::npos) return false;
  const char* dir = std::getenv("TZDIR");
  std::error_code ec;
  // An empty TZDIR counts as unset. The overload with an error code returns false for a path that
  // cannot be examined, where the other one would throw.
  return std::filesystem::is_regular_file(std::filesystem::path(dir && *dir ? dir : "/usr/share/zoneinfo") / zone, ec);
}

// Checks one JSON value at a time and copies it to the caller's variable. The key passed to each
// method is used only for the message, so callers must build the full path, such as
// "ads.banner.fillRate", themselves. The problems list is borrowed and may be null; the log gets
// the line either way.
class Reader {
 public:
  Reader(const std::string& where, std::vector<std::string>* problems) : where_(where), problems_(problems) {}

  void Problem(const std::string& key, const std::string& what) {
    std::string line = "[Simulator] " + where_ + ": " + key + ": " + what;
    log::Warn(line);
    if (problems_) problems_->push_back(line);
  }

  // Reports members of `j` that are not in `known`.
  void Known(const json& j, const std::string& prefix, std::initializer_list<const char*> known) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (!found) Problem(prefix + it.key(), "unknown key");
    }
  }

  bool Object(const json& j, const std::string& key) {
    if (j.is_object()) return true;
    Problem(key, "expected an object");
    return false;
  }

  // Both bounds are allowed values. out is assigned only after every check has passed, so a
  // rejected value leaves it as it was; callers use this to detect a rejection by presetting out
  // to a value outside the range.
  void Number(const json& j, const std::string& key, double& out, double min, double max) {
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < min || j.get<double>() > max) {
      Problem(key, "expected a number from " + Text(min) + " to " + Text(max) + ", got " + j.dump());
      return;
    }
    out = j.get<double>();
  }

  // A number, or a pair [min, max] with min <= max.
  void Range(const json& j, const std::string& key, double& lo, double& hi, double max) {
    if (j.is_number()) {
      double v = lo;
      Number(j, key, v, 0, max);
      // A plain number makes a range without width: 2 gives lo = hi = 2.
      lo = hi = v;
      return;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
      Problem(key, "expected a number or [min, max], got " + j.dump());
      return;
    }
    double a = j[0].get<double>(), b = j[1].get<double>();
    // Both ends are checked before either is assigned, so a bad pair such as [3, 1] changes
    // neither lo nor hi.
    if (!std::isfinite(a) || !std::isfinite(b) || a < 0 || b > max || a > b) {
      Problem(key, "expected 0 <= min <= max <= " + Text(max) + ", got " + j.dump());
      return;
    }
    lo = a;
    hi = b;
  }

  void Bool(const json& j, const std::string& key, bool& out) {
    if (!j.is_boolean()) {
      Problem(key, "expected true or false, got " + j.dump());
      return;
    }
    out = j.get<bool>();
  }

  void String(const json& j, const std::string& key, std::string& out, std::initializer_list<const char*> allowed = {}) {
    if (!j.is_string()) {
      Problem(key, "expected a string, got " + j.dump());
      return;
    }
    std::string v = j.get<std::string>();
    // An empty list means that any string will do. Otherwise the match is exact, including case:
    // "Shown" is refused where "shown" is listed.
    if (allowed.size()) {
      bool ok = false;
      std::string list;
      for (const char* a : allowed) {
        ok = ok || v == a;
        list += (list.empty() ? "" : ", ") + std::string(a);
      }
      if (!ok) {
        Problem(key, "expected one of " + list + ", got \"" + v + "\"");
        return;
      }
    }
    out = v;
  }

  // A time without an offset is read in the zone LocalTime has at this moment, so the caller must
  // set the zone before calling.
  std::optional<std::chrono::system_clock::time_point> Time(const json& j, const std::string& key) {
    if (j.is_string())
      if (auto t = LocalTime::ParseIso(j.get<std::string>())) return t;
    Problem(key, "expected a time such as \"2026-03-09T22:00:00\" (local) or \"2026-03-09T21:00:00Z\", got " + j.dump());
    return std::nullopt;
  }

 private:
  // Prints whole limits without a fraction: 86400.0 would come out of dump() as "86400.0" but is
  // shown as "86400", while 0.5 stays "0.5". The 1e15 bound keeps the cast well inside the range
  // of long long.
  static std::string Text(double v) {
    json j = v;
    if (v == std::floor(v) && std::fabs(v) < 1e15) j = static_cast<long long>(v);
    return j.dump();
  }
  std::string where_;
  std::vector<std::string>* problems_;
};

constexpr double kLong = 24 * 3600.0;  // no latency or advert lasts longer than a day

// Serves both the "ads" object itself and each format's object inside it, which is why the list of
// known keys also holds names that belong only to the top level. Keys that are absent leave f
// alone, and that is what lets two passes over the same f build on each other.
void ReadFormat(Reader& r, const json& j, const std::string& prefix, AdFormatSettings& f) {
  r.Known(j, prefix, {"fillRate", "loadLatency", "showFailRate", "closeAfter", "rewardAfter", "revenue", "clickRate",
                      "refreshSeconds", "interstitial", "rewarded", "banner", "mrec", "appOpen", "backfill", "networks",
                      "initLatency"});
  if (j.contains("fillRate")) r.Number(j["fillRate"], prefix + "fillRate", f.fillRate, 0, 1);
  if (j.contains("loadLatency")) r.Range(j["loadLatency"], prefix + "loadLatency", f.loadLatencyMin, f.loadLatencyMax, kLong);
  if (j.contains("showFailRate")) r.Number(j["showFailRate"], prefix + "showFailRate", f.showFailRate, 0, 1);
  if (j.contains("closeAfter")) r.Number(j["closeAfter"], prefix + "closeAfter", f.closeAfter, 0, kLong);
  if (j.contains("rewardAfter")) r.Number(j["rewardAfter"], prefix + "rewardAfter", f.rewardAfter, 0, kLong);
  if (j.contains("revenue")) r.Range(j["revenue"], prefix + "revenue", f.revenueMin, f.revenueMax, 1000);
  if (j.contains("clickRate")) r.Number(j["clickRate"], prefix + "clickRate", f.clickRate, 0, 1);
  if (j.contains("refreshSeconds")) r.Number(j["refreshSeconds"], prefix + "refreshSeconds", f.refreshSeconds, 1, kLong);
}

}  // namespace

// Sets only what differs from the defaults in AdFormatSettings. Shared keys in "ads" overwrite
// these too: a top-level fillRate of 0.5 replaces the 0.9 here.
SimulatorSettings::SimulatorSettings() {
  interstitial.fillRate = 0.9;
  rewarded.fillRate = 0.9;
  // Above the default rewardAfter of 5, so a headless rewarded advert closes after its reward. A
  // shared closeAfter of 3 would replace this 6 and turn the close into an early one.
  rewarded.closeAfter = 6;
  appOpen.fillRate = 0.9;
  appOpen.closeAfter = 4;
  backfill.fillRate = 0.9;
  banner.loadLatencyMin = mrec.loadLatencyMin = 0.3;
  banner.loadLatencyMax = mrec.loadLatencyMax = 1.0;
}

SimulatorSettings ParseSimulatorSettings(std::string_view text, const std::string& where,
                                         std::vector<std::string>* problems) {
  SimulatorSettings s;
  Reader r(where, problems);
  // The last argument turns exceptions off: broken text gives a discarded value, which must be
  // tested before any other use.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    r.Problem("(file)", "not valid JSON; the built-in settings are used");
    return s;
  }
  if (!r.Object(root, "(file)")) return s;
  r.Known(root, "", {"seed", "ads", "remoteConfig", "review", "clock", "app"});

  if (root.contains("seed")) {
    const json& j = root["seed"];
    // The parser stores whole numbers without a minus sign as unsigned, so the full 64-bit range
    // fits. 7.0 is a floating-point value and is refused, as is a whole number too large for 64
    // bits.
    if (j.is_number_unsigned()) s.seed = j.get<uint64_t>();
    else if (j.is_number_integer() && j.get<int64_t>() >= 0) s.seed = static_cast<uint64_t>(j.get<int64_t>());
    else r.Problem("seed", "expected a whole number from 0, got " + j.dump());
  }

  if (root.contains("ads") && r.Object(root["ads"], "ads")) {
    const json& ads = root["ads"];
    // Top-level advert keys are the defaults of every format; each format's own object overrides them.
    AdFormatSettings* formats[] = {&s.interstitial, &s.rewarded, &s.banner, &s.mrec, &s.appOpen, &s.backfill};
    // Must stay in the same order as formats: the loop below uses one index for both arrays, and
    // its count of 6 has to follow any change in their length.
    const char* names[] = {"interstitial", "rewarded", "banner", "mrec", "appOpen", "backfill"};
    std::vector<std::string> scratch;
    for (AdFormatSettings* f : formats) {
      // Problems of the shared keys are reported once, by the first format.
      Reader quiet(where, &scratch);
      ReadFormat(f == formats[0] ? r : quiet, ads, "ads.", *f);
    }
    if (ads.contains("initLatency")) r.Number(ads["initLatency"], "ads.initLatency", s.adsInitLatency, 0, kLong);
    if (ads.contains("networks")) {
      const json& n = ads["networks"];
      // The list is taken whole or not at all: one empty or non-string entry keeps the previous
      // names. The test on ok comes first in the loop, so get<std::string>() is reached only for
      // strings.
      bool ok = n.is_array() && !n.empty();
      for (const json& e : n) ok = ok && e.is_string() && !e.get<std::string>().empty();
      if (ok) {
        // The file's list replaces the built-in names and is not added to them.
        s.adNetworks.clear();
        for (const json& e : n) s.adNetworks.push_back(e.get<std::string>());
      } else {
        r.Problem("ads.networks", "expected a list of network names, got " + n.dump());
      }
    }
    // Runs after the shared pass so that a format's own values win. With ads.fillRate 0.5 and
    // ads.banner.fillRate 0.8, banner ends at 0.8 and the other formats at 0.5.
    for (size_t i = 0; i < 6; ++i) {
      if (!ads.contains(names[i])) continue;
      const std::string prefix = std::string("ads.") + names[i] + ".";
      if (!r.Object(ads[names[i]], prefix.substr(0, prefix.size() - 1))) continue;
      ReadFormat(r, ads[names[i]], prefix, *formats[i]);
    }
  }

  if (root.contains("remoteConfig") && r.Object(root["remoteConfig"], "remoteConfig")) {
    const json& rc = root["remoteConfig"];
    r.Known(rc, "remoteConfig.", {"values", "fetchLatency", "fetchFails", "dependencies"});
    if (rc.contains("values") && r.Object(rc["values"], "remoteConfig.values")) {
      for (auto it = rc["values"].begin(); it != rc["values"].end(); ++it) {
        // Any text is served as it is (bad values are what the game must survive);
        // a number or a boolean is served as its JSON text.
        if (it->is_string()) s.remoteValues[it.key()] = it->get<std::string>();
        else if (it->is_number() || it->is_boolean()) s.remoteValues[it.key()] = it->dump();
        else r.Problem("remoteConfig.values." + it.key(), "expected a string, got " + it->dump());
      }
    }
    if (rc.contains("fetchLatency"))
      r.Range(rc["fetchLatency"], "remoteConfig.fetchLatency", s.fetchLatencyMin, s.fetchLatencyMax, kLong);
    if (rc.contains("fetchFails")) r.Bool(rc["fetchFails"], "remoteConfig.fetchFails", s.fetchFails);
    if (rc.contains("dependencies"))
      r.String(rc["dependencies"], "remoteConfig.dependencies", s.dependencies,
               {"Available", "UnavailableDisabled", "UnavailableInvalid", "UnavailableMissing", "UnavailablePermission",
                "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"});
  }

  if (root.contains("review") && r.Object(root["review"], "review")) {
    const json& rv = root["review"];
    r.Known(rv, "review.", {"outcome", "latency", "dialogSeconds"});
    if (rv.contains("outcome"))
      r.String(rv["outcome"], "review.outcome", s.reviewOutcome, {"shown", "notShown", "requestError", "launchError"});
    if (rv.contains("latency")) r.Number(rv["latency"], "review.latency", s.reviewLatency, 0, kLong);
    if (rv.contains("dialogSeconds")) r.Number(rv["dialogSeconds"], "review.dialogSeconds", s.reviewDialogSeconds, 0, kLong);
  }

  if (root.contains("clock") && r.Object(root["clock"], "clock")) {
    const json& c = root["clock"];
    r.Known(c, "clock.", {"start", "timeZone", "jumps"});
    // The zone first: a start time without an offset is local time in it.
    if (c.contains("timeZone")) {
      r.String(c["timeZone"], "clock.timeZone", s.timeZone);
      if (!s.timeZone.empty() && s.timeZone.find_first_of("\n\r") != std::string::npos) {
        r.Problem("clock.timeZone", "must be one line");
        s.timeZone.clear();
      } else if (!s.timeZone.empty() && !KnownZone(s.timeZone)) {
        // The C library would quietly take an unknown name for UTC.
        r.Problem("clock.timeZone", "no such time zone: \"" + s.timeZone + "\"; the machine's zone is used");
        s.timeZone.clear();
      }
    }
    if (c.contains("start")) {
      // The zone is set just for reading this time; the hub sets it for the run in Build(). With
      // the rule "CET-1", "2026-03-09T22:00:00" becomes 21:00 UTC.
      if (!s.timeZone.empty()) LocalTime::SetTimeZone(s.timeZone);
      s.clockStart = r.Time(c["start"], "clock.start");
      if (!s.timeZone.empty()) LocalTime::SetTimeZone("");
    }
    if (c.contains("jumps")) {
      const json& jumps = c["jumps"];
      if (!jumps.is_array()) {
        r.Problem("clock.jumps", "expected a list of {\"at\": seconds, \"by\": seconds} or {\"at\", \"to\"}");
      } else {
        for (size_t i = 0; i < jumps.size(); ++i) {
          const std::string key = "clock.jumps[" + std::to_string(i) + "]";
          const json& jj = jumps[i];
          if (!r.Object(jj, key)) continue;
          r.Known(jj, key + ".", {"at", "by", "to"});
          ClockJump jump;
          // Accepted times start at 0, so -1 survives only when "at" is missing or refused, and
          // the check at the end of the loop body then drops the jump.
          double at = -1;
          if (jj.contains("at")) r.Number(jj["at"], key + ".at", at, 0, 1e9);
          else r.Problem(key + ".at", "missing");
          // The two are equal when both keys are present or both are absent; either way the jump
          // is ambiguous and is skipped.
          if (jj.contains("by") == jj.contains("to")) {
            r.Problem(key, "needs exactly one of \"by\" (seconds) and \"to\" (a time)");
            continue;
          }
          if (jj.contains("by")) {
            double by = 0;
            bool ok = jj["by"].is_number();
            if (ok) r.Number(jj["by"], key + ".by", by, -1e10, 1e10);
            else r.Problem(key + ".by", "expected seconds, got " + jj["by"].dump());
            // Repeats the limits because Number() leaves by at 0 when it refuses a value, and 0 is
            // also a valid shift. For 2e10, jump.by stays empty and the jump is dropped; without
            // this test it would be kept as a jump of 0 seconds.
            if (ok && std::isfinite(jj["by"].get<double>()) && std::fabs(jj["by"].get<double>()) <= 1e10) jump.by = by;
          } else {
            if (!s.timeZone.empty()) LocalTime::SetTimeZone(s.timeZone);
            jump.to = r.Time(jj["to"], key + ".to");
            if (!s.timeZone.empty()) LocalTime::SetTimeZone("");
          }
          if (at < 0 || (!jump.by && !jump.to)) continue;
          jump.at = at;
          // Kept in file order here; the hub sorts by time when it builds.
          s.clockJumps.push_back(jump);
        }
      }
    }
  }

  if (root.contains("app") && r.Object(root["app"], "app")) {
    const json& a = root["app"];
    r.Known(a, "app.", {"background"});
    if (a.contains("background")) {
      const json& b = a["background"];
      if (!b.is_array()) {
        r.Problem("app.background", "expected a list of {\"at\": seconds, \"seconds\": seconds}");
      } else {
        for (size_t i = 0; i < b.size(); ++i) {
          const std::string key = "app.background[" + std::to_string(i) + "]";
          if (!r.Object(b[i], key)) continue;
          r.Known(b[i], key + ".", {"at", "seconds"});
          BackgroundSpan span;
          double at = -1;
          if (b[i].contains("at")) r.Number(b[i]["at"], key + ".at", at, 0, 1e9);
          else r.Problem(key + ".at", "missing");
          // Unlike "at", this may be left out: a missing or refused length keeps the span's
          // default of 1 second. With 0 the app leaves and comes back on the next frame.
          if (b[i].contains("seconds")) r.Number(b[i]["seconds"], key + ".seconds", span.seconds, 0, 1e9);
          if (at < 0) continue;
          span.at = at;
          s.background.push_back(span);
        }
      }
    }
  }
  return s;
}

SimulatorSettings LoadSimulatorSettings() {
  const std::string own = Paths::Data("services.json");
  auto text = ReadTextFile(own);
  // Once this file has been read, its result is final, even if the text is not valid JSON. The two
  // files are not merged: keys left out here get the constructor's defaults, not the shipped
  // file's values.
  if (text) return ParseSimulatorSettings(*text, own);
  // A missing file is the normal case and stays silent. Other read failures are logged, and both
  // go on to the shipped file.
  if (text.error().problem != FileProblem::Missing)
    log::Warn("[Simulator] " + text.error().Message() + "; the shipped settings are used");
  Paths::ContentFile shipped = Paths::ResolveContent("services/services.json");
  if (shipped) {
    auto fallback = ReadTextFile(shipped.path);
    if (fallback) return ParseSimulatorSettings(*fallback, shipped.path);
    log::Warn("[Simulator] " + fallback.error().Message() + "; built-in settings are used");
  }
  // Reached when the shipped file is not found or cannot be read; the braces run the constructor,
  // so its advert defaults apply.
  return {};
}

}  // namespace mk
