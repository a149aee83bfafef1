/*
 * Turns skeleton JSON text into a SkeletonData, or into a list of messages when something in it is
 * wrong. Parse builds the JSON tree, then hands one Reader and one SkeletonData to a series of
 * section functions, which look names up in what earlier sections stored and append their own
 * results. The section functions do not throw on bad values: they record an error, skip or keep a
 * default, and go on. That makes the half-filled data unfit for use after an error, so Parse gives
 * it out only when the Reader's list is empty.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/FileIo.h"
#include "engine/content/JsonNumber.h"
#include "engine/skeleton/SkeletonData.h"

namespace mk {
namespace {

using Json = nlohmann::json;

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Stream formatting drops trailing zeros, so 0.5 appears in a message as "0.5", where
// std::to_string would give "0.500000".
std::string ToString(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Collects errors as "file: place: what" while the reader walks the tree; a
// bad value is reported and skipped so one pass finds every problem.
class Reader {
 public:
  Reader(std::string file, std::filesystem::path folder) : file_(std::move(file)), folder_(std::move(folder)) {}

  std::vector<std::string> errors;

  // An empty place stands for the file as a whole and is left out together with its colon:
  // "hero.json: what" instead of "hero.json: bones[2]: what".
  void Error(const std::string& place, const std::string& what) {
    errors.push_back(file_ + ": " + (place.empty() ? std::string() : place + ": ") + what);
  }

  // Compares the exact JSON type, which suits arrays and objects. Numbers have three types in
  // nlohmann (signed, unsigned and float), so Number tests is_number() instead of coming through
  // here.
  bool Expect(const Json& value, Json::value_t type, const std::string& place, const char* what) {
    if (value.type() == type) return true;
    Error(place, std::string("must be ") + what);
    return false;
  }

  void OnlyFields(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& place) {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (std::string_view a : allowed) known = known || key == a;
      if (!known) Error(place, "field " + Quote(key) + " is not part of the supported subset");
    }
  }

  // Leaves `out` alone when the field is absent.
  bool Number(const Json& object, const char* key, float& out, const std::string& place) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_number()) {
      Error(place, Quote(key) + " must be a number");
      return false;
    }
    const double v = it->get<double>();
    // The range is checked as a double, before narrowing. A value such as 1e300 is a finite double
    // but does not fit a float, and converting it first would lose the chance to report it.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) {
      Error(place, Quote(key) + " is out of range");
      return false;
    }
    out = float(v);
    return true;
  }

  bool Int(const Json& object, const char* key, int& out, const std::string& place) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    // 2^64 - 1 must not come back as -1: the number has to fit an int as written.
    std::optional<int> n = JsonInteger<int>(*it);
    if (!n) {
      Error(place, Quote(key) + " must be a whole number");
      return false;
    }
    out = *n;
    return true;
  }

  // False means either absent or of the wrong type, and only the wrong type has been reported by
  // then. Callers that require the field therefore test contains() to add the "is missing" message
  // without reporting one mistake twice. In both cases `out` keeps its value, which callers use to
  // supply defaults.
  bool String(const Json& object, const char* key, std::string& out, const std::string& place) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_string()) {
      Error(place, Quote(key) + " must be a string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }

  // Each pair of hex digits becomes one channel from 0 to 1, and alpha stays 1 when only six
  // digits are given. "FF8000" gives 255/255 = 1, 128/255 = about 0.502, 0, and alpha 1. `out` is
  // written only after the last digit has been accepted, so a bad colour never leaves a mixture of
  // old and new channels.
  bool ColorValue(const Json& value, glm::vec4& out, const std::string& place, const char* key) {
    const auto bad = [&] {
      Error(place, Quote(key) + " must be a colour written \"RRGGBBAA\" (or \"RRGGBB\") in hexadecimal");
      return false;
    };
    if (!value.is_string()) return bad();
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 8 && text.size() != 6) return bad();
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
      int byte = 0;
      for (std::size_t k = 0; k < 2; ++k) {
        const char ch = text[i * 2 + k];
        int digit = 0;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else return bad();
        byte = byte * 16 + digit;
      }
      channels[i] = float(byte) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }

  bool Color(const Json& object, const char* key, glm::vec4& out, const std::string& place) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    return ColorValue(*it, out, place, key);
  }

  // Picture paths are relative to the skeleton file's folder; a name without
  // an extension means a PNG, as in the common layout's image folders.
  bool Picture(const std::string& written, std::string& out, const std::string& place) {
    std::filesystem::path path(written);
    if (written.empty() || path.is_absolute()) {
      Error(place, "picture " + Quote(written) + " must be a path relative to the skeleton file's folder");
      return false;
    }
    // += appends to the file name itself, while / would add a new path component. "images/head"
    // becomes "images/head.png".
    if (!path.has_extension()) path += ".png";
    // Normalizing is purely textual and does not touch the disk, so a picture need not exist here.
    // With the folder "content/skeletons", "images/../head.png" becomes
    // "content/skeletons/head.png", which lets different spellings of one path compare equal as
    // strings.
    out = (folder_ / path).lexically_normal().generic_string();
    return true;
  }

 private:
  std::string file_;
  std::filesystem::path folder_;
};

// Stores bones in file order. A parent is looked up only among the bones already stored, so a
// stored parent index is always smaller than the bone's own index. That rules out cycles and lets
// code that walks the vector from front to back meet each parent before its children.
void ReadBones(Reader& r, const Json& root, SkeletonData& data) {
  const auto it = root.find("bones");
  if (it == root.end() || (it->is_array() && it->empty())) {
    r.Error("", "\"bones\" must list at least one bone");
    return;
  }
  if (!r.Expect(*it, Json::value_t::array, "bones", "an array of bones")) return;
  const Json& bones = *it;
  for (std::size_t i = 0; i < bones.size(); ++i) {
    std::string place = "bones[" + std::to_string(i) + "]";
    const Json& b = bones[i];
    if (!r.Expect(b, Json::value_t::object, place, "an object")) continue;
    BoneData bone;
    if (!r.String(b, "name", bone.name, place) || bone.name.empty()) {
      if (!b.contains("name")) r.Error(place, "\"name\" is missing");
      continue;
    }
    place += " " + Quote(bone.name);
    // "color" is accepted so that files carrying it still load, but it is not read: BoneData has
    // no place for it.
    r.OnlyFields(b, {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY", "color"}, place);
    if (data.FindBone(bone.name) != nullptr) r.Error(place, "another bone has the same name");
    r.Number(b, "length", bone.length, place);
    r.Number(b, "x", bone.x, place);
    r.Number(b, "y", bone.y, place);
    r.Number(b, "rotation", bone.rotation, place);
    r.Number(b, "scaleX", bone.scaleX, place);
    r.Number(b, "scaleY", bone.scaleY, place);
    std::string parent;
    if (r.String(b, "parent", parent, place)) {
      if (const BoneData* p = data.FindBone(parent)) {
        bone.parent = p->index;
      } else {
        // The parent is not among the stored bones. Looking through the remaining entries serves
        // only the message, to tell a wrong order from a name that does not exist. The is_object()
        // test has to come first because value() throws on anything but an object.
        bool later = false;
        for (std::size_t k = i + 1; k < bones.size(); ++k) {
          later = later || (bones[k].is_object() && bones[k].value("name", Json()) == parent);
        }
        r.Error(place, later ? "parent " + Quote(parent) + " must be listed before this bone"
                             : "unknown bone " + Quote(parent));
      }
    } else if (i > 0 && !b.contains("parent")) {
      r.Error(place, "\"parent\" is missing (only the first bone is the root)");
    }
    // Taken from the vector's size and not from `i`, because skipped entries would otherwise leave
    // the index out of step with the bone's position.
    bone.index = int(data.bones.size());
    data.bones.push_back(std::move(bone));
  }
}

// Stores the values that ReadEvents later copies into the keys of the same name. The section is
// optional, and fields left out keep the zero or empty defaults of EventData. nlohmann::json keeps
// object members sorted by key, so the events are stored by name and not in file order.
void ReadEventDefaults(Reader& r, const Json& root, SkeletonData& data) {
  const auto it = root.find("events");
  if (it == root.end() || !r.Expect(*it, Json::value_t::object, "events", "an object of event names")) return;
  for (const auto& [name, value] : it->items()) {
    const std::string place = "events " + Quote(name);
    if (!r.Expect(value, Json::value_t::object, place, "an object")) continue;
    r.OnlyFields(value, {"int", "float", "string"}, place);
    EventData event;
    event.name = name;
    r.Int(value, "int", event.intValue, place);
    r.Number(value, "float", event.floatValue, place);
    r.String(value, "string", event.stringValue, place);
    data.events.push_back(std::move(event));
  }
}

// The array order is kept because it is the draw order. Bones must have been read already, since
// each slot stores the index of its bone. The attachment name is only stored here; it cannot be
// checked until the skins are known.
void ReadSlots(Reader& r, const Json& root, SkeletonData& data) {
  const auto it = root.find("slots");
  if (it == root.end() || !r.Expect(*it, Json::value_t::array, "slots", "an array of slots")) return;
  const Json& slots = *it;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    std::string place = "slots[" + std::to_string(i) + "]";
    const Json& s = slots[i];
    if (!r.Expect(s, Json::value_t::object, place, "an object")) continue;
    SlotData slot;
    if (!r.String(s, "name", slot.name, place) || slot.name.empty()) {
      if (!s.contains("name")) r.Error(place, "\"name\" is missing");
      continue;
    }
    place += " " + Quote(slot.name);
    r.OnlyFields(s, {"name", "bone", "attachment", "color", "blend"}, place);
    if (data.FindSlot(slot.name) != nullptr) r.Error(place, "another slot has the same name");
    std::string bone;
    if (r.String(s, "bone", bone, place)) {
      if (const BoneData* b = data.FindBone(bone)) {
        slot.bone = b->index;
      } else {
        r.Error(place, "unknown bone " + Quote(bone));
      }
    } else if (!s.contains("bone")) {
      r.Error(place, "\"bone\" is missing");
    }
    // An explicit null means the same as leaving the field out: nothing is shown in the setup
    // pose. contains() has to come before the [] lookup, because [] on a const Json must not be
    // used with a key that is absent.
    if (s.contains("attachment") && !s["attachment"].is_null()) r.String(s, "attachment", slot.attachment, place);
    r.Color(s, "color", slot.color, place);
    std::string blend;
    if (r.String(s, "blend", blend, place)) {
      if (blend == "normal") slot.blend = BlendMode::Normal;
      else if (blend == "additive") slot.blend = BlendMode::Additive;
      else if (blend == "multiply") slot.blend = BlendMode::Multiply;
      else r.Error(place, "\"blend\" must be \"normal\", \"additive\" or \"multiply\"");
    }
    slot.index = int(data.slots.size());
    data.slots.push_back(std::move(slot));
  }
}

// Fills one attachment from its JSON object. A missing "type" counts as "region". Another type is
// reported, and reading still goes on so that mistakes in the remaining fields show up in the same
// pass.
void ReadAttachment(Reader& r, const Json& a, const std::string& key, const std::string& place,
                    RegionAttachment& out) {
  r.OnlyFields(a, {"type", "name", "path", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "color"},
               place);
  std::string type;
  if (r.String(a, "type", type, place) && type != "region") {
    r.Error(place, "attachment type " + Quote(type) + " is not supported (only \"region\")");
  }
  out.name = key;
  out.place = place;
  // Each later source overrides the one before, because String leaves `picture` alone when its
  // field is absent: first the key, then "name", then "path". For the key "head" with "name":
  // "head2" and no "path", the picture is "head2.png". The attachment itself is still looked up as
  // "head".
  std::string picture = key;
  r.String(a, "name", picture, place);
  r.String(a, "path", picture, place);
  r.Picture(picture, out.picture, place);
  r.Number(a, "x", out.x, place);
  r.Number(a, "y", out.y, place);
  r.Number(a, "rotation", out.rotation, place);
  r.Number(a, "scaleX", out.scaleX, place);
  r.Number(a, "scaleY", out.scaleY, place);
  // Both sizes are required. A value of the wrong type is reported by Number, so the sign is
  // tested only when a number was really read.
  for (auto [field, value] : {std::pair{"width", &out.width}, std::pair{"height", &out.height}}) {
    if (!a.contains(field)) {
      r.Error(place, Quote(field) + " is missing");
    } else if (r.Number(a, field, *value, place) && !(*value > 0.f)) {
      r.Error(place, Quote(field) + " must be positive");
    }
  }
  r.Color(a, "color", out.color, place);
}

// Sorts the attachments of one skin into its per-slot maps. The caller must have sized
// skin.attachments to the number of slots, because the slot's index is used on it without a bounds
// check.
void ReadSkin(Reader& r, const Json& attachments, const std::string& place, SkinData& skin,
              const SkeletonData& data) {
  if (!r.Expect(attachments, Json::value_t::object, place, "an object of slots")) return;
  for (const auto& [slotName, bySlot] : attachments.items()) {
    const SlotData* slot = data.FindSlot(slotName);
    if (slot == nullptr) {
      r.Error(place, "unknown slot " + Quote(slotName));
      continue;
    }
    const std::string slotPlace = place + ", slot " + Quote(slotName);
    if (!r.Expect(bySlot, Json::value_t::object, slotPlace, "an object of attachments")) continue;
    for (const auto& [name, a] : bySlot.items()) {
      const std::string attachmentPlace = slotPlace + ", attachment " + Quote(name);
      if (!r.Expect(a, Json::value_t::object, attachmentPlace, "an object")) continue;
      RegionAttachment attachment;
      ReadAttachment(r, a, name, attachmentPlace, attachment);
      skin.attachments[std::size_t(slot->index)].emplace(name, std::move(attachment));
    }
  }
}

// Accepts two layouts: an array of objects with "name" and "attachments", or one object that maps
// skin names straight to their attachments. Both end in `add`, so the checks are the same. Array
// order is kept, while the object form comes out sorted by name.
void ReadSkins(Reader& r, const Json& root, SkeletonData& data) {
  const auto it = root.find("skins");
  if (it == root.end()) return;
  const auto add = [&](const std::string& name, const Json& attachments, const std::string& place) {
    if (data.FindSkin(name) != nullptr) r.Error(place, "another skin has the same name");
    SkinData skin;
    skin.name = name;
    // One map per slot, including slots this skin has nothing for. This is why the slots have to
    // be complete before the first skin is read.
    skin.attachments.resize(data.slots.size());
    ReadSkin(r, attachments, place, skin, data);
    data.skins.push_back(std::move(skin));
  };
  if (it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      std::string place = "skins[" + std::to_string(i) + "]";
      const Json& s = (*it)[i];
      if (!r.Expect(s, Json::value_t::object, place, "an object")) continue;
      std::string name;
      if (!r.String(s, "name", name, place) || name.empty()) {
        if (!s.contains("name")) r.Error(place, "\"name\" is missing");
        continue;
      }
      place += " " + Quote(name);
      r.OnlyFields(s, {"name", "attachments"}, place);
      add(name, s.contains("attachments") ? s["attachments"] : Json::object(), place);
    }
  } else if (it->is_object()) {
    for (const auto& [name, attachments] : it->items()) add(name, attachments, "skins " + Quote(name));
  } else {
    r.Error("skins", "must be an array of skins");
  }
}

// A separate pass, because slots name attachments that only the skins define, and the skins in
// turn need the slots. An attachment found in any one skin is enough, so a slot may name something
// that the default skin lacks.
void CheckSetupAttachments(Reader& r, const SkeletonData& data) {
  for (const SlotData& slot : data.slots) {
    if (!slot.attachment.empty() && !data.HasAttachment(slot.index, slot.attachment)) {
      r.Error("slots[" + std::to_string(slot.index) + "] " + Quote(slot.name),
              "unknown attachment " + Quote(slot.attachment) + " (no skin has it for this slot)");
    }
  }
}

// A missing curve is fine and leaves `out` at the key's own default. For an unsupported curve the
// error is recorded here, so callers may ignore the result.
bool ReadCurve(Reader& r, const Json& key, Curve& out, const std::string& place) {
  const auto it = key.find("curve");
  if (it == key.end()) return true;
  if (it->is_string() && (*it == "stepped" || *it == "linear")) {
    out = *it == "stepped" ? Curve::Stepped : Curve::Linear;
    return true;
  }
  r.Error(place, "\"curve\" must be \"stepped\" or \"linear\" (other curves are not supported)");
  return false;
}

// Reads an array of keys in time order; `readValue` fills one key's value.
template <class K, class ReadValue>
std::vector<K> ReadKeys(Reader& r, const Json& keys, const std::string& place,
                        std::initializer_list<std::string_view> fields, ReadValue readValue) {
  std::vector<K> out;
  if (!r.Expect(keys, Json::value_t::array, place, "an array of keys")) return out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string keyPlace = place + "[" + std::to_string(i) + "]";
    const Json& k = keys[i];
    if (!r.Expect(k, Json::value_t::object, keyPlace, "an object")) continue;
    r.OnlyFields(k, fields, keyPlace);
    K key;
    // An absent "time" keeps the default of the key type, so a first key may leave it out.
    r.Number(k, "time", key.time, keyPlace);
    if (key.time < 0.f) {
      r.Error(keyPlace, "\"time\" must not be negative");
      continue;
    }
    // Compared with the last key that was accepted, not with the entry just before. For the times
    // 0, 0.5, 0.2, 0.4 both 0.2 and 0.4 are reported, each against 0.5. Equal times are allowed
    // and stay in file order.
    if (!out.empty() && key.time < out.back().time) {
      r.Error(keyPlace, "time " + ToString(key.time) + " comes before the previous key's " +
                            ToString(out.back().time) + " (keys must be in time order)");
      continue;
    }
    readValue(k, key, keyPlace);
    out.push_back(std::move(key));
  }
  return out;
}

// Builds one timeline for each bone named in the animation, with the name already resolved to an
// index. Channels that the file does not mention stay empty in the timeline.
void ReadBoneTimelines(Reader& r, const Json& bones, const std::string& place, const SkeletonData& data,
                       Animation& animation) {
  if (!r.Expect(bones, Json::value_t::object, place + ", bones", "an object of bones")) return;
  for (const auto& [boneName, timelines] : bones.items()) {
    const BoneData* bone = data.FindBone(boneName);
    if (bone == nullptr) {
      r.Error(place, "unknown bone " + Quote(boneName));
      continue;
    }
    const std::string bonePlace = place + ", bone " + Quote(boneName);
    if (!r.Expect(timelines, Json::value_t::object, bonePlace, "an object of timelines")) continue;
    r.OnlyFields(timelines, {"rotate", "translate", "scale"}, bonePlace);
    BoneTimeline timeline;
    timeline.bone = bone->index;
    if (timelines.contains("rotate")) {
      timeline.rotate = ReadKeys<FloatKey>(
          r, timelines["rotate"], bonePlace + ", rotate", {"time", "value", "angle", "curve"},
          [&](const Json& k, FloatKey& key, const std::string& keyPlace) {
            // The rotation may be written as "value" or as "angle"; "angle" is tried only when
            // "value" gave no number.
            if (!r.Number(k, "value", key.value, keyPlace)) r.Number(k, "angle", key.value, keyPlace);
            ReadCurve(r, k, key.curve, keyPlace);
          });
    }
    // The last member of each tuple fills in an axis that a key leaves out: no offset for
    // translate, no change for scale. A scale key with only "x": 2 becomes (2, 1), where a 0 would
    // flatten the picture. `fallback` is copied into the lambda by name because C++17 does not let
    // a lambda capture a structured binding directly.
    for (auto [name, keys, fallback] : {std::tuple{"translate", &timeline.translate, 0.f},
                                        std::tuple{"scale", &timeline.scale, 1.f}}) {
      if (!timelines.contains(name)) continue;
      *keys = ReadKeys<Vec2Key>(r, timelines[name], bonePlace + ", " + name, {"time", "x", "y", "curve"},
                                [&, fallback = fallback](const Json& k, Vec2Key& key, const std::string& keyPlace) {
                                  key.value = {fallback, fallback};
                                  r.Number(k, "x", key.value.x, keyPlace);
                                  r.Number(k, "y", key.value.y, keyPlace);
                                  ReadCurve(r, k, key.curve, keyPlace);
                                });
    }
    animation.bones.push_back(std::move(timeline));
  }
}

void ReadSlotTimelines(Reader& r, const Json& slots, const std::string& place, const SkeletonData& data,
                       Animation& animation) {
  if (!r.Expect(slots, Json::value_t::object, place + ", slots", "an object of slots")) return;
  for (const auto& [slotName, timelines] : slots.items()) {
    const SlotData* slot = data.FindSlot(slotName);
    if (slot == nullptr) {
      r.Error(place, "unknown slot " + Quote(slotName));
      continue;
    }
    const std::string slotPlace = place + ", slot " + Quote(slotName);
    if (!r.Expect(timelines, Json::value_t::object, slotPlace, "an object of timelines")) continue;
    r.OnlyFields(timelines, {"attachment", "color", "rgba"}, slotPlace);
    SlotTimeline timeline;
    timeline.slot = slot->index;
    if (timelines.contains("attachment")) {
      timeline.attachment = ReadKeys<AttachmentKey>(
          r, timelines["attachment"], slotPlace + ", attachment", {"time", "name"},
          [&](const Json& k, AttachmentKey& key, const std::string& keyPlace) {
            const auto name = k.find("name");
            // A key with no name, or with null, is kept with its default name and is not an error.
            // A name that is given must exist for this slot in at least one skin.
            if (name == k.end() || name->is_null()) return;
            if (!r.String(k, "name", key.name, keyPlace)) return;
            if (!data.HasAttachment(slot->index, key.name)) {
              r.Error(keyPlace, "unknown attachment " + Quote(key.name) + " (no skin has it for this slot)");
            }
          });
    }
    // Two accepted spellings of one timeline. Both write timeline.color, so when a slot has both,
    // the keys of "rgba", read second, replace those of "color".
    for (const char* name : {"color", "rgba"}) {
      if (!timelines.contains(name)) continue;
      timeline.color = ReadKeys<ColorKey>(r, timelines[name], slotPlace + ", " + name, {"time", "color", "curve"},
                                          [&](const Json& k, ColorKey& key, const std::string& keyPlace) {
                                            if (!r.Color(k, "color", key.value, keyPlace)) {
                                              if (!k.contains("color")) r.Error(keyPlace, "\"color\" is missing");
                                            }
                                            ReadCurve(r, k, key.curve, keyPlace);
                                          });
    }
    animation.slots.push_back(std::move(timeline));
  }
}

// Reads the animation's event keys, which differ from the other timelines in that they start from
// the defaults declared at the top level. ReadEventDefaults must therefore have run before. A name
// that was never declared is accepted and simply has no defaults to copy.
void ReadEvents(Reader& r, const Json& events, const std::string& place, const SkeletonData& data,
                Animation& animation) {
  animation.events = ReadKeys<EventKey>(
      r, events, place + ", events", {"time", "name", "int", "float", "string"},
      [&](const Json& k, EventKey& key, const std::string& keyPlace) {
        if (!r.String(k, "name", key.name, keyPlace) || key.name.empty()) {
          if (!k.contains("name")) r.Error(keyPlace, "\"name\" is missing");
          return;
        }
        for (const EventData& declared : data.events) {
          if (declared.name != key.name) continue;
          key.intValue = declared.intValue;
          key.floatValue = declared.floatValue;
          key.stringValue = declared.stringValue;
        }
        // Fields written on the key override the declared ones singly. If "step" is declared with
        // int 3 and float 1, a key that gives only "float": 0.5 ends up with int 3 and float 0.5.
        r.Int(k, "int", key.intValue, keyPlace);
        r.Number(k, "float", key.floatValue, keyPlace);
        r.String(k, "string", key.stringValue, keyPlace);
      });
}

void ReadAnimations(Reader& r, const Json& root, SkeletonData& data) {
  const auto it = root.find("animations");
  if (it == root.end() || !r.Expect(*it, Json::value_t::object, "animations", "an object of animations")) return;
  for (const auto& [name, a] : it->items()) {
    const std::string place = "animations " + Quote(name);
    if (!r.Expect(a, Json::value_t::object, place, "an object")) continue;
    r.OnlyFields(a, {"bones", "slots", "events"}, place);
    Animation animation;
    animation.name = name;
    if (a.contains("bones")) ReadBoneTimelines(r, a["bones"], place, data, animation);
    if (a.contains("slots")) ReadSlotTimelines(r, a["slots"], place, data, animation);
    if (a.contains("events")) ReadEvents(r, a["events"], place, data, animation);
    // Called after the three kinds of timeline have been filled in, so that none is left out of
    // the duration.
    animation.ComputeDuration();
    data.animations.push_back(std::move(animation));
  }
}

// nlohmann's message starts with its own id and position; keep the reason.
std::string ParseReason(const std::string& what) {
  const auto column = what.find("column ");
  if (column != std::string::npos) {
    const auto colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const auto bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

SkeletonLoadResult SkeletonJson::Parse(std::string_view text, const std::string& file) {
  SkeletonLoadResult result;
  Reader r(file, std::filesystem::path(file).parent_path());
  Json root;
  // parse_error derives from Json::exception, so its handler has to stand first; otherwise the
  // general one would take its errors and the position would be lost.
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // e.byte counts from 1 and points at the character that broke the parse.
    const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    result.errors.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                            ": broken JSON: " + ParseReason(e.what()));
    return result;
  } catch (const Json::exception& e) {
    // A number too large for a double is reported this way, without a position.
    result.errors.push_back(file + ": broken JSON: " + ParseReason(e.what()));
    return result;
  }
  if (!root.is_object()) {
    result.errors.push_back(file + ": the file must hold one JSON object");
    return result;
  }
  auto data = std::make_shared<SkeletonData>();
  data->file = file;
  // "skeleton" is allowed at the top level, but nothing in it is read.
  r.OnlyFields(root, {"skeleton", "bones", "slots", "skins", "animations", "events"}, "");
  // The order matters. Slots refer to bones, skins are sized and indexed by slot, the setup check
  // needs both slots and skins, and animations look up bones, slots, attachments and event
  // defaults.
  ReadBones(r, root, *data);
  ReadEventDefaults(r, root, *data);
  ReadSlots(r, root, *data);
  ReadSkins(r, root, *data);
  CheckSetupAttachments(r, *data);
  ReadAnimations(r, root, *data);
  result.errors = std::move(r.errors);
  // A single error withholds the whole skeleton, since skipped entries and default indices may
  // still be in it.
  if (result.errors.empty()) result.data = std::move(data);
  return result;
}

// Passes the same path on to Parse, so messages name the file as the caller wrote it and pictures
// resolve against its folder.
SkeletonLoadResult SkeletonJson::Load(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) return {nullptr, {path + ": cannot read the file (" + text.error().What() + ")"}};
  return Parse(*text, path);
}

}  // namespace mk
