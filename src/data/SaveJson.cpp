/*
 * Converts the save records to and from JSON; text is parsed first, then takes the same path as a
 * parsed document.
 */
#include "data/SaveJson.h"

#include "data/detail/RecordJson.h"

namespace mk::nrbf {

nlohmann::json GameDataToJson(const GameData& data) { return detail::RecordToJson<nlohmann::json>(data); }

Result<GameData, JsonError> GameDataFromJson(const nlohmann::json& json) {
  GameData data;
  detail::JsonRecordReader<nlohmann::json> reader(detail::JsonForm::Save);
  reader.Read(json, data);
  // One recorded problem rejects the whole document: the first is returned and the partly filled
  // data dropped.
  if (!reader.problems().empty()) {
    const detail::JsonProblem& first = reader.problems().front();
    return JsonError{first.path, first.ToString()};
  }
  return data;
}

Result<GameData, JsonError> GameDataFromJsonText(std::string_view text) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // parse_error derives from nlohmann's exception, so its handler must come first or the byte
    // offset is lost.
    return JsonError{"", "broken JSON at byte " + std::to_string(e.byte) + ": " + e.what()};
  } catch (const nlohmann::json::exception& e) {
    return JsonError{"", std::string("broken JSON: ") + e.what()};
  }
  return GameDataFromJson(json);
}

}  // namespace mk::nrbf
