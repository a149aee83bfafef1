/*
 * Finds pictures by composing a sprite name and searching one of four lists, and fills those lists
 * from JSON. The getters differ only in the list and the name they hand to Find. Reading stops at
 * once if the text is not a JSON object; otherwise it goes on past bad entries, so one run reports
 * them all, and yields a catalogue only if none was found.
 */
#include "data/ThumbnailManager.h"

#include <nlohmann/json.hpp>

#include "engine/Paths.h"

namespace mk {

// Compares whole names from the front, so the earlier of two equal names wins. Because of the
// fallback, a non-null result does not prove that the name was found.
const PictureRef* ThumbnailManager::Find(const std::vector<PictureRef>& list, const std::string& name) {
  for (const PictureRef& p : list)
    if (p.name == name) return &p;
  return list.empty() ? nullptr : &list.front();
}

const PictureRef* ThumbnailManager::GetSpriteByLevel(const std::string& level) const {
  return Find(thumbnailsLevel, level);
}

const PictureRef* ThumbnailManager::GetBgByLevel(const std::string& level) const {
  return Find(backgroundLevel, level + "_bg");
}

const PictureRef* ThumbnailManager::GetGamePlayBg() const { return Find(backgroundLevel, "bg_ingame"); }

const PictureRef* ThumbnailManager::GetBeforeByLevel(const std::string& level) const {
  return Find(beforeLevel, level);
}

const PictureRef* ThumbnailManager::GetSpriteItem(const std::string& level, const std::string& step,
                                                  const std::string& index) const {
  // Level "Level_1", step "A" and index "0" give "Level_1_A_0"; with an empty step the name is
  // "Level_1_0", without a doubled underscore.
  std::string name = level;
  if (!step.empty()) name += "_" + step;
  if (!index.empty()) name += "_" + index;
  return Find(thumbnailItem, name);
}

std::shared_ptr<ThumbnailManager> ThumbnailManager::FromJsonText(const std::string& text, const std::string& file,
                                                                 std::vector<std::string>& errors) {
  using Json = nlohmann::json;
  // The caller's list may already hold messages from other files, so success is judged by whether
  // it grew, not by whether it is empty.
  const size_t before = errors.size();
  // The false turns exceptions off: broken text comes back as a discarded value.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    errors.push_back(file + ": not valid JSON");
    return nullptr;
  }
  if (!root.is_object()) {
    errors.push_back(file + ": expected an object");
    return nullptr;
  }
  auto out = std::make_shared<ThumbnailManager>();
  const std::pair<const char*, std::vector<PictureRef>*> lists[] = {{"thumbnailsLevel", &out->thumbnailsLevel},
                                                                    {"backgroundLevel", &out->backgroundLevel},
                                                                    {"beforeLevel", &out->beforeLevel},
                                                                    {"thumbnailItem", &out->thumbnailItem}};
  for (auto& [key, value] : root.items()) {
    std::vector<PictureRef>* list = nullptr;
    for (auto& [name, l] : lists)
      if (key == name) list = l;
    if (!list) {
      errors.push_back(file + ": " + key + ": unknown field");
      continue;
    }
    if (!value.is_array()) {
      errors.push_back(file + ": " + key + ": expected an array of picture files");
      continue;
    }
    for (size_t i = 0; i < value.size(); ++i) {
      // The type test has to come first, because get<std::string>() throws on a value that is not
      // a string.
      if (!value[i].is_string() || value[i].get<std::string>().empty()) {
        errors.push_back(file + ": " + key + "[" + std::to_string(i) + "]: expected a picture file");
        continue;
      }
      const std::string picture = value[i].get<std::string>();
      // Resolving serves only as a check here; the reference is made from the path as written in
      // the file.
      if (Paths::ContentFile under = Paths::ResolveContent(picture); !under) {
        errors.push_back(file + ": " + key + "[" + std::to_string(i) + "]: picture \"" + picture + "\" " + under.error);
        continue;
      }
      list->push_back(PictureRef::FromFile(picture));
    }
  }
  return errors.size() == before ? out : nullptr;
}

}  // namespace mk
