#include "data/SaveJson.h"

#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace mk::nrbf {
namespace {

using nlohmann::json;

json OptionalString(const std::optional<std::string>& s) { return s ? json(*s) : json(nullptr); }

json StageToJson(const StageData& s) {
  json steps = nullptr;
  if (s.saveStep) {
    steps = json::array();
    for (const auto& step : *s.saveStep) steps.push_back({{"index", step.index}, {"step", int32_t(step.step)}});
  }
  return {
      {"name", OptionalString(s.name)},
      {"id", OptionalString(s.id)},
      {"idThumb", OptionalString(s.idThumb)},
      {"index", s.index},
      {"description", OptionalString(s.description)},
      {"unlockType", int32_t(s.unlockType)},
      {"unlockPrice", s.unlockPrice},
      {"isUnlocked", s.isUnlocked},
      {"isSelected", s.isSelected},
      {"count", s.count},
      {"countHit", s.countHit},
      {"unlockPay", s.unlockPay},
      {"level", s.level},
      {"successCount", s.successCount},
      {"background", OptionalString(s.background)},
      {"saveStep", std::move(steps)},
  };
}

// Reads one JSON object's members into a record, member by member, with the
// path of whatever is being read kept for error messages.
class JsonReader {
 public:
  Result<GameData, JsonError> Run(const json& j) {
    GameData data;
    if (!Object(j, "", [&](const std::string& key, const json& v, const std::string& path) {
          if (key == "user") return User(v, path, data.user);
          if (key == "stages") return Stages(v, path, data.stages);
          if (key == "typeMap") return Int(v, path, data.typeMap);
          if (key == "isSetupRemoteConfig") return Bool(v, path, data.isSetupRemoteConfig);
          return Unknown(path);
        }))
      return std::move(error_);
    return data;
  }

 private:
  JsonError error_;

  bool Fail(const std::string& path, const std::string& what) {
    error_ = {path, (path.empty() ? std::string("(document)") : path) + ": " + what};
    return false;
  }

  bool Unknown(const std::string& path) { return Fail(path, "unknown member"); }

  template <class Each>
  bool Object(const json& j, const std::string& path, Each&& each) {
    if (!j.is_object()) return Fail(path, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string child = path.empty() ? it.key() : path + "." + it.key();
      if (!each(it.key(), it.value(), child)) return false;
    }
    return true;
  }

  bool Int(const json& v, const std::string& path, int32_t& out) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u > uint64_t(std::numeric_limits<int32_t>::max())) return Fail(path, "out of range for a 32-bit integer");
      out = int32_t(u);
      return true;
    }
    if (v.is_number_integer()) {
      const auto i = v.get<int64_t>();
      if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        return Fail(path, "out of range for a 32-bit integer");
      out = int32_t(i);
      return true;
    }
    return Fail(path, "expected an integer");
  }

  bool Bool(const json& v, const std::string& path, bool& out) {
    if (!v.is_boolean()) return Fail(path, "expected true or false");
    out = v.get<bool>();
    return true;
  }

  bool Str(const json& v, const std::string& path, std::optional<std::string>& out) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    if (!v.is_string()) return Fail(path, "expected a string or null");
    out = v.get<std::string>();
    return true;
  }

  bool User(const json& v, const std::string& path, std::shared_ptr<UserData>& out) {
    if (v.is_null()) {
      out = nullptr;
      return true;
    }
    out = std::make_shared<UserData>();
    return Object(v, path, [&](const std::string&, const json&, const std::string& p) { return Unknown(p); });
  }

  template <class Each>
  bool Array(const json& v, const std::string& path, bool& isNull, Each&& each) {
    isNull = v.is_null();
    if (isNull) return true;
    if (!v.is_array()) return Fail(path, "expected an array or null");
    for (size_t k = 0; k < v.size(); ++k)
      if (!v[k].is_null() && !each(v[k], path + "[" + std::to_string(k) + "]")) return false;
    return true;
  }

  bool Stages(const json& v, const std::string& path, std::optional<std::vector<std::shared_ptr<StageData>>>& out) {
    std::vector<std::shared_ptr<StageData>> stages;
    bool isNull = false;
    if (!Array(v, path, isNull, [&](const json& e, const std::string& p) {
          auto s = std::make_shared<StageData>();
          stages.push_back(s);
          return Stage(e, p, *s);
        }))
      return false;
    if (isNull) {
      out.reset();
    } else {
      out = std::move(stages);
    }
    return true;
  }

  bool Stage(const json& j, const std::string& path, StageData& s) {
    return Object(j, path, [&](const std::string& key, const json& v, const std::string& p) {
      if (key == "name") return Str(v, p, s.name);
      if (key == "id") return Str(v, p, s.id);
      if (key == "idThumb") return Str(v, p, s.idThumb);
      if (key == "index") return Int(v, p, s.index);
      if (key == "description") return Str(v, p, s.description);
      if (key == "unlockType") {
        int32_t raw = int32_t(s.unlockType);
        if (!Int(v, p, raw)) return false;
        s.unlockType = static_cast<UnlockType>(raw);
        return true;
      }
      if (key == "unlockPrice") return Int(v, p, s.unlockPrice);
      if (key == "isUnlocked") return Bool(v, p, s.isUnlocked);
      if (key == "isSelected") return Bool(v, p, s.isSelected);
      if (key == "count") return Int(v, p, s.count);
      if (key == "countHit") return Int(v, p, s.countHit);
      if (key == "unlockPay") return Int(v, p, s.unlockPay);
      if (key == "level") return Int(v, p, s.level);
      if (key == "successCount") return Int(v, p, s.successCount);
      if (key == "background") return Str(v, p, s.background);
      if (key == "saveStep") return Steps(v, p, s.saveStep);
      return Unknown(p);
    });
  }

  bool Steps(const json& v, const std::string& path, std::optional<std::vector<StageStepData>>& out) {
    std::vector<StageStepData> steps;
    bool isNull = false;
    if (!Array(v, path, isNull, [&](const json& e, const std::string& p) {
          StageStepData step;
          const bool ok = Object(e, p, [&](const std::string& key, const json& mv, const std::string& mp) {
            if (key == "index") return Int(mv, mp, step.index);
            if (key == "step") {
              int32_t raw = int32_t(step.step);
              if (!Int(mv, mp, raw)) return false;
              step.step = static_cast<MakeupStep>(raw);
              return true;
            }
            return Unknown(mp);
          });
          steps.push_back(step);
          return ok;
        }))
      return false;
    if (isNull) {
      out.reset();
    } else {
      out = std::move(steps);
    }
    return true;
  }
};

}  // namespace

nlohmann::json GameDataToJson(const GameData& data) {
  json stages = nullptr;
  if (data.stages) {
    stages = json::array();
    for (const auto& s : *data.stages) stages.push_back(s ? StageToJson(*s) : json(nullptr));
  }
  return {
      {"user", data.user ? json::object() : json(nullptr)},
      {"stages", std::move(stages)},
      {"typeMap", data.typeMap},
      {"isSetupRemoteConfig", data.isSetupRemoteConfig},
  };
}

Result<GameData, JsonError> GameDataFromJson(const nlohmann::json& json) { return JsonReader().Run(json); }

}  // namespace mk::nrbf
