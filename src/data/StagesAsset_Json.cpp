// The stage catalogue's file format (content/data/Stages.json): the members
// of StagesAsset's table, the stages with every member of theirs.
#include <nlohmann/json.hpp>

#include "data/StagesAsset.h"
#include "data/detail/RecordJson.h"

namespace mk {

std::shared_ptr<StagesAsset> StagesAsset::FromJsonText(const std::string& text, const std::string& file,
                                                       std::vector<std::string>& errors) {
  return detail::CatalogueFromJsonText<StagesAsset>(text, file, errors);
}

std::string StagesAsset::ToJsonText() const {
  return detail::RecordToJson<nlohmann::ordered_json>(*this).dump(2) + "\n";
}

}  // namespace mk
