#pragma once
// The immutable description of a skeleton, loaded once and shared by every
// Skeleton and AnimationState made from it. Lengths are skeleton pixels with
// y up; angles are degrees, counter-clockwise.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/skeleton/Animation.h"

namespace mk {

enum class BlendMode : std::uint8_t { Normal, Additive, Multiply };

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // listed before this bone; -1 for the root
  float length = 0.f;
  float x = 0.f, y = 0.f;
  float rotation = 0.f;
  float scaleX = 1.f, scaleY = 1.f;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty for none
  glm::vec4 color{1.f};
  BlendMode blend = BlendMode::Normal;
};

// A picture placed on a bone: centred on (x, y) in the bone's space, turned
// by `rotation`, `width` x `height` pixels before scaling.
struct RegionAttachment {
  std::string name;
  std::string picture;  // resolved path, see SkeletonJson
  std::string place;    // where it is written, for messages about its picture
  float x = 0.f, y = 0.f;
  float rotation = 0.f;
  float scaleX = 1.f, scaleY = 1.f;
  float width = 0.f, height = 0.f;
  glm::vec4 color{1.f};
};

struct SkinData {
  std::string name;
  // Indexed by slot: attachment name -> attachment. Addresses are stable
  // for the life of the data.
  std::vector<std::map<std::string, RegionAttachment, std::less<>>> attachments;

  const RegionAttachment* Find(int slot, std::string_view attachmentName) const;
};

// Default values of an event, given at the file's top level.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

struct PictureUse {
  std::string path;
  std::string place;
};

class SkeletonData {
 public:
  std::string file;  // what the data was loaded from, for messages
  std::vector<BoneData> bones;  // parents before children
  std::vector<SlotData> slots;  // in draw order, back to front
  std::vector<SkinData> skins;
  std::vector<Animation> animations;
  std::vector<EventData> events;

  const BoneData* FindBone(std::string_view name) const;
  const SlotData* FindSlot(std::string_view name) const;
  const SkinData* FindSkin(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
  // The skin named "default", where lookups fall back to; may be null.
  const SkinData* DefaultSkin() const;
  // Whether any skin has an attachment of that name for the slot.
  bool HasAttachment(int slot, std::string_view attachmentName) const;

  // Every picture the attachments name, once each, with the place of its
  // first use; the renderer loads these and reports missing ones.
  std::vector<PictureUse> Pictures() const;
  // One "file: place: missing picture ..." line per picture `exists` rejects.
  std::vector<std::string> MissingPictures(const std::function<bool(const std::string&)>& exists) const;
};

}  // namespace mk
