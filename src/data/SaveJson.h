#pragma once
// The JSON form of a save file that `makeover save dump` prints and
// `makeover save write` reads: each record an object with every member of
// its table under its own name, enumerations as integers, absent strings,
// records and lists as null.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "data/SaveRecords.h"
#include "data/nrbf/NrbfResult.h"

namespace mk::nrbf {

struct JsonError {
  std::string path;     // "stages[3].unlockPrice"; empty for the document itself
  std::string message;  // the whole story, path first
};

// Strings go in as they are: dumping the result of a record holding invalid
// UTF-8 needs nlohmann's replace error handler.
nlohmann::json GameDataToJson(const GameData& data);

// Missing members take the record defaults; a wrong type, an out-of-range
// integer or an unknown member is an error naming its JSON path. Null
// elements of the two lists are dropped, as when reading a file.
Result<GameData, JsonError> GameDataFromJson(const nlohmann::json& json);
// The same from JSON text; text that is not JSON is an error with its byte offset.
Result<GameData, JsonError> GameDataFromJsonText(std::string_view text);

}  // namespace mk::nrbf
