/*
 * Turns a content file's name into its text, and that text into a shared settings object. Problems
 * are appended to the caller's error list, so success shows in that list staying empty, not in the
 * returned text.
 */
#include "data/AssetCodecs.h"

#include "data/detail/RecordJson.h"
#include "engine/FileIo.h"
#include "engine/Paths.h"

namespace mk {

std::string ReadContentText(const std::string& file, std::vector<std::string>& errors) {
  Paths::ContentFile resolved = Paths::ResolveContent(file);
  if (!resolved) {
    errors.push_back(file + ": " + resolved.error);
    return {};
  }
  auto text = ReadTextFile(resolved.path);
  if (!text) {
    errors.push_back(file + ": cannot be read (" + text.error().Message() + ")");
    return {};
  }
  return std::move(text).value();
}

std::shared_ptr<GameConfig> GameConfigFromJsonText(const std::string& text, const std::string& file,
                                                   std::vector<std::string>& errors) {
  return detail::CatalogueFromJsonText<GameConfig>(text, file, errors);
}

}  // namespace mk
