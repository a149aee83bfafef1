#include "data/SaveJson.h"

#include "data/detail/RecordJson.h"

namespace mk::nrbf {

nlohmann::json GameDataToJson(const GameData& data) { return detail::RecordToJson<nlohmann::json>(data); }

Result<GameData, JsonError> GameDataFromJson(const nlohmann::json& json) {
  GameData data;
  detail::JsonRecordReader<nlohmann::json> reader(detail::JsonForm::Save);
  reader.Read(json, data);
  if (!reader.problems().empty()) {
    const detail::JsonProblem& first = reader.problems().front();
    return JsonError{first.path, first.ToString()};
  }
  return data;
}

}  // namespace mk::nrbf
