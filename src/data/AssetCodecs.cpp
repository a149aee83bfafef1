#include "data/AssetCodecs.h"

#include <variant>

#include "engine/FileIo.h"
#include "engine/Paths.h"

namespace mk {

std::string ReadContentText(const std::string& file, std::vector<std::string>& errors) {
  auto text = ReadTextFile(Paths::Content(file));
  if (!text) {
    errors.push_back(file + ": cannot be read (" + text.error().Message() + ")");
    return {};
  }
  return std::move(text).value();
}

std::shared_ptr<GameConfig> GameConfigFromJsonText(const std::string& text, const std::string& file,
                                                   std::vector<std::string>& errors) {
  using Member = std::variant<int32_t GameConfig::*, bool GameConfig::*>;
  static const std::pair<const char*, Member> kMembers[] = {
      {"timePlayToShowAds", &GameConfig::timePlayToShowAds},
      {"timePlayToShowAdsLong", &GameConfig::timePlayToShowAdsLong},
      {"isShowRate", &GameConfig::isShowRate},
      {"showRateLevel", &GameConfig::showRateLevel},
      {"isShowAOA", &GameConfig::isShowAOA},
      {"isSwitchApp", &GameConfig::isSwitchApp},
      {"backgroundImage", &GameConfig::backgroundImage},
      {"levelStartCheck", &GameConfig::levelStartCheck},
      {"levelCountdown", &GameConfig::levelCountdown},
  };
  const size_t before = errors.size();
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    errors.push_back(file + ": expected a JSON object of settings");
    return nullptr;
  }
  auto config = std::make_shared<GameConfig>();
  for (auto& [key, v] : root.items()) {
    const Member* member = nullptr;
    for (auto& [name, m] : kMembers)
      if (key == name) member = &m;
    if (!member) {
      errors.push_back(file + ": " + key + ": unknown field");
      continue;
    }
    if (auto* i = std::get_if<int32_t GameConfig::*>(member)) {
      if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
        config.get()->*(*i) = v.get<int32_t>();
      else errors.push_back(file + ": " + key + ": expected a 32-bit integer");
    } else {
      auto b = std::get<bool GameConfig::*>(*member);
      if (v.is_boolean()) config.get()->*b = v.get<bool>();
      else errors.push_back(file + ": " + key + ": expected true or false");
    }
  }
  return errors.size() == before ? config : nullptr;
}

}  // namespace mk
