// The stage catalogue's file format (content/data/Stages.json).
#include <limits>
#include <nlohmann/json.hpp>

#include "data/StagesAsset.h"

namespace mk {

namespace {

using Json = nlohmann::ordered_json;

// Collects problems with the place they were found at ("list[2].level").
struct Reader {
  const std::string& file;
  std::vector<std::string>& errors;

  void Error(const std::string& where, const std::string& message) {
    errors.push_back(file + ": " + (where.empty() ? std::string("<root>") : where) + ": " + message);
  }

  void Int(const Json& v, int32_t& out, const std::string& where) {
    if (v.is_number_integer()) {
      auto n = v.get<int64_t>();
      if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int32_t>(n);
        return;
      }
    }
    Error(where, "expected a 32-bit integer");
  }
  void Float(const Json& v, float& out, const std::string& where) {
    if (v.is_number()) out = v.get<float>();
    else Error(where, "expected a number");
  }
  void Bool(const Json& v, bool& out, const std::string& where) {
    if (v.is_boolean()) out = v.get<bool>();
    else Error(where, "expected true or false");
  }
  void String(const Json& v, std::string& out, const std::string& where) {
    if (v.is_string()) out = v.get<std::string>();
    else Error(where, "expected a string");
  }
  void OptString(const Json& v, std::optional<std::string>& out, const std::string& where) {
    if (v.is_null()) out.reset();
    else if (v.is_string()) out = v.get<std::string>();
    else Error(where, "expected a string or null");
  }
  // The number the save file holds, or the name authors know it by.
  void Unlock(const Json& v, UnlockType& out, const std::string& where) {
    if (v.is_string()) {
      for (UnlockType t : {UnlockType::None, UnlockType::Gold, UnlockType::Gem, UnlockType::Ads, UnlockType::Star,
                           UnlockType::All})
        if (v.get<std::string>() == UnlockTypeName(t)) {
          out = t;
          return;
        }
      Error(where, "unknown unlock type \"" + v.get<std::string>() + "\"");
      return;
    }
    int32_t n = 0;
    size_t before = errors.size();
    Int(v, n, where);
    if (errors.size() == before) out = static_cast<UnlockType>(n);
  }
  void Step(const Json& v, MakeupStep& out, const std::string& where) {
    if (v.is_string()) {
      if (auto s = MakeupStepFromName(v.get<std::string>())) out = *s;
      else Error(where, "unknown step \"" + v.get<std::string>() + "\"");
      return;
    }
    int32_t n = 0;
    size_t before = errors.size();
    Int(v, n, where);
    if (errors.size() == before) out = static_cast<MakeupStep>(n);
  }

  void SaveSteps(const Json& v, std::optional<std::vector<StageStepData>>& out, const std::string& where) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if (!v.is_array()) {
      Error(where, "expected an array of steps or null");
      return;
    }
    out.emplace();
    for (size_t i = 0; i < v.size(); ++i) {
      std::string at = where + "[" + std::to_string(i) + "]";
      const Json& sj = v[i];
      if (!sj.is_object()) {
        Error(at, "expected an object {\"index\", \"step\"}");
        continue;
      }
      StageStepData s;
      for (auto& [key, value] : sj.items()) {
        if (key == "index") Int(value, s.index, at + ".index");
        else if (key == "step") Step(value, s.step, at + ".step");
        else Error(at + "." + key, "unknown field");
      }
      out->push_back(s);
    }
  }

  void Stage(const Json& v, StageData& s, const std::string& where) {
    if (!v.is_object()) {
      Error(where, "expected a stage object");
      return;
    }
    for (auto& [key, value] : v.items()) {
      const std::string at = where + "." + key;
      if (key == "name") OptString(value, s.name, at);
      else if (key == "id") OptString(value, s.id, at);
      else if (key == "idThumb") OptString(value, s.idThumb, at);
      else if (key == "index") Int(value, s.index, at);
      else if (key == "description") OptString(value, s.description, at);
      else if (key == "unlockType") Unlock(value, s.unlockType, at);
      else if (key == "unlockPrice") Int(value, s.unlockPrice, at);
      else if (key == "isUnlocked") Bool(value, s.isUnlocked, at);
      else if (key == "isSelected") Bool(value, s.isSelected, at);
      else if (key == "count") Int(value, s.count, at);
      else if (key == "countHit") Int(value, s.countHit, at);
      else if (key == "unlockPay") Int(value, s.unlockPay, at);
      else if (key == "level") Int(value, s.level, at);
      else if (key == "successCount") Int(value, s.successCount, at);
      else if (key == "background") OptString(value, s.background, at);
      else if (key == "saveStep") SaveSteps(value, s.saveStep, at);
      else Error(at, "unknown field");
    }
  }
};

Json OptJson(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }

Json StageJson(const StageData& s) {
  Json j = Json::object();
  j["name"] = OptJson(s.name);
  j["id"] = OptJson(s.id);
  j["idThumb"] = OptJson(s.idThumb);
  j["index"] = s.index;
  j["description"] = OptJson(s.description);
  j["unlockType"] = static_cast<int32_t>(s.unlockType);
  j["unlockPrice"] = s.unlockPrice;
  j["isUnlocked"] = s.isUnlocked;
  j["isSelected"] = s.isSelected;
  j["count"] = s.count;
  j["countHit"] = s.countHit;
  j["unlockPay"] = s.unlockPay;
  j["level"] = s.level;
  j["successCount"] = s.successCount;
  j["background"] = OptJson(s.background);
  if (s.saveStep) {
    Json steps = Json::array();
    for (const StageStepData& st : *s.saveStep)
      steps.push_back({{"index", st.index}, {"step", static_cast<int32_t>(st.step)}});
    j["saveStep"] = std::move(steps);
  } else {
    j["saveStep"] = nullptr;
  }
  return j;
}

}  // namespace

std::shared_ptr<StagesAsset> StagesAsset::FromJsonText(const std::string& text, const std::string& file,
                                                       std::vector<std::string>& errors) {
  const size_t before = errors.size();
  Reader r{file, errors};
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    r.Error("", "not valid JSON");
    return nullptr;
  }
  if (!root.is_object()) {
    r.Error("", "expected an object");
    return nullptr;
  }
  auto a = std::make_shared<StagesAsset>();
  for (auto& [key, v] : root.items()) {
    if (key == "unlockCoinBase") r.Int(v, a->unlockCoinBase, key);
    else if (key == "unlockCoinScale") r.Float(v, a->unlockCoinScale, key);
    else if (key == "unlockCoinMax") r.Int(v, a->unlockCoinMax, key);
    else if (key == "unlockAdsBase") r.Int(v, a->unlockAdsBase, key);
    else if (key == "unlockAdsScale") r.Float(v, a->unlockAdsScale, key);
    else if (key == "unlockAdsMax") r.Int(v, a->unlockAdsMax, key);
    else if (key == "unlockLevelBase") r.Int(v, a->unlockLevelBase, key);
    else if (key == "unlockLevelScale") r.Float(v, a->unlockLevelScale, key);
    else if (key == "unlockStarBase") r.Int(v, a->unlockStarBase, key);
    else if (key == "unlockStarScale") r.Float(v, a->unlockStarScale, key);
    else if (key == "useRandom") r.Bool(v, a->useRandom, key);
    else if (key == "associatedSheetId") r.String(v, a->associatedSheetId, key);
    else if (key == "associatedWorksheet") r.String(v, a->associatedWorksheet, key);
    else if (key == "list") {
      if (!v.is_array()) {
        r.Error(key, "expected an array of stages");
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i) {
        auto s = std::make_shared<StageData>();
        r.Stage(v[i], *s, "list[" + std::to_string(i) + "]");
        a->list.push_back(std::move(s));
      }
    } else {
      r.Error(key, "unknown field");
    }
  }
  return errors.size() == before ? a : nullptr;
}

std::string StagesAsset::ToJsonText() const {
  Json j = Json::object();
  j["unlockCoinBase"] = unlockCoinBase;
  j["unlockCoinScale"] = unlockCoinScale;
  j["unlockCoinMax"] = unlockCoinMax;
  j["unlockAdsBase"] = unlockAdsBase;
  j["unlockAdsScale"] = unlockAdsScale;
  j["unlockAdsMax"] = unlockAdsMax;
  j["unlockLevelBase"] = unlockLevelBase;
  j["unlockLevelScale"] = unlockLevelScale;
  j["unlockStarBase"] = unlockStarBase;
  j["unlockStarScale"] = unlockStarScale;
  j["useRandom"] = useRandom;
  j["associatedSheetId"] = associatedSheetId;
  j["associatedWorksheet"] = associatedWorksheet;
  Json stages = Json::array();
  for (const Entry& s : list) stages.push_back(StageJson(*s));
  j["list"] = std::move(stages);
  return j.dump(2) + "\n";
}

}  // namespace mk
