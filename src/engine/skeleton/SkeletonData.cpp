/*
 * Answers lookups by name in the loaded skeleton data and lists the pictures its skins use. The
 * lookups are linear searches that return pointers into the data's own vectors, or null, so the
 * results last only as long as the data stays alive and unchanged. MissingPictures builds on
 * Pictures and leaves the file test to its caller.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <set>

namespace mk {
namespace {

// When two items share a name, the first one wins and the other can't be reached by name.
template <class T>
const T* FindByName(const std::vector<T>& items, std::string_view name) {
  for (const T& item : items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

}  // namespace

const RegionAttachment* SkinData::Find(int slot, std::string_view attachmentName) const {
  // A skin's list may be shorter than the slot list; a slot beyond it simply has no attachments
  // there.
  if (slot < 0 || std::size_t(slot) >= attachments.size()) return nullptr;
  const auto& bySlot = attachments[std::size_t(slot)];
  const auto it = bySlot.find(attachmentName);
  return it == bySlot.end() ? nullptr : &it->second;
}

const BoneData* SkeletonData::FindBone(std::string_view name) const { return FindByName(bones, name); }
const SlotData* SkeletonData::FindSlot(std::string_view name) const { return FindByName(slots, name); }
const SkinData* SkeletonData::FindSkin(std::string_view name) const { return FindByName(skins, name); }
const Animation* SkeletonData::FindAnimation(std::string_view name) const { return FindByName(animations, name); }
const SkinData* SkeletonData::DefaultSkin() const { return FindSkin("default"); }

bool SkeletonData::HasAttachment(int slot, std::string_view attachmentName) const {
  return std::any_of(skins.begin(), skins.end(),
                     [&](const SkinData& skin) { return skin.Find(slot, attachmentName) != nullptr; });
}

std::vector<PictureUse> SkeletonData::Pictures() const {
  std::vector<PictureUse> uses;
  // The views point at the attachments' own strings, which stay in place during the loop.
  std::set<std::string_view> seen;
  for (const SkinData& skin : skins) {
    for (const auto& bySlot : skin.attachments) {
      for (const auto& [name, attachment] : bySlot) {
        // A picture used by three attachments is listed once, with the place of the first, so a
        // missing file gives one error.
        if (seen.insert(attachment.picture).second) uses.push_back({attachment.picture, attachment.place});
      }
    }
  }
  return uses;
}

std::vector<std::string> SkeletonData::MissingPictures(
    const std::function<bool(const std::string&)>& exists) const {
  std::vector<std::string> errors;
  for (const PictureUse& use : Pictures()) {
    if (!exists(use.path)) errors.push_back(file + ": " + use.place + ": missing picture \"" + use.path + "\"");
  }
  return errors;
}

}  // namespace mk
