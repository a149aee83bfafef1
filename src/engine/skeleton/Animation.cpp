/*
 * Poses a skeleton by sampling keyed timelines at one moment and writing the results onto its
 * bones and slots. Apply first maps the time into the animation, then finds the key in effect in
 * each timeline and blends towards the next one or holds. Bone values are built from the setup
 * pose, not the current one, so repeated calls do not accumulate. Keys must be in time order, and
 * duration must be up to date before a time is mapped.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "engine/skeleton/Skeleton.h"

namespace mk {
namespace {

template <class V>
V Lerp(const V& from, const V& to, float t) {
  return from + (to - from) * t;
}

// The key in effect at `time`: the last one whose time is not after it, or
// none when `time` is before the first key.
template <class K>
const K* KeyAt(const std::vector<K>& keys, float time) {
  // With keys at 0, 1, 1 and 2, time 1 finds the key at 2, so the step back lands on the later of
  // the two equal keys.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const K& key) { return t < key.time; });
  if (after == keys.begin()) return nullptr;
  return &*(after - 1);
}

// With linear keys 10 at time 1 and 20 at time 3, time 1.5 is a quarter of the way and gives 12.5.
template <class V>
std::optional<V> Sample(const std::vector<Key<V>>& keys, float time) {
  const Key<V>* key = KeyAt(keys, time);
  if (key == nullptr) return std::nullopt;
  const Key<V>* next = key + 1;
  // The last key holds its value; returning here also keeps next from being read past the end of
  // the array.
  if (next == keys.data() + keys.size() || key->curve == Curve::Stepped) return key->value;
  // Keys are in time order and KeyAt skips equal times, so next->time > key->time.
  return Lerp(key->value, next->value, (time - key->time) / (next->time - key->time));
}

template <class K>
float LastTime(const std::vector<K>& keys) {
  return keys.empty() ? 0.f : keys.back().time;
}

// The bone or slot a timeline names; none for an index the skeleton does not have.
template <class T>
T* At(std::span<T> list, int index) {
  if (index < 0 || std::size_t(index) >= list.size()) return nullptr;
  return &list[std::size_t(index)];
}

}  // namespace

float Animation::LocalTime(float time, bool loop) const {
  // Negated so that NaN gives 0 as well.
  if (!(time > 0.f)) return 0.f;
  // With duration 2, time 5 maps to 1 and time 2 wraps to 0. A zero duration is kept from fmod,
  // which would return NaN.
  if (loop) return duration > 0.f ? std::fmod(time, duration) : 0.f;
  return std::min(time, duration);
}

void Animation::Apply(Skeleton& skeleton, float time, bool loop, MixBlend blend) const {
  time = LocalTime(time, loop);
  const bool setupBeforeFirst = blend == MixBlend::Setup;
  for (const BoneTimeline& timeline : bones) {
    Bone* found = At(skeleton.Bones(), timeline.bone);
    if (!found) continue;
    Bone& bone = *found;
    const BoneData& setup = *bone.data;
    if (!timeline.rotate.empty()) {
      if (auto v = Sample(timeline.rotate, time)) {
        bone.rotation = setup.rotation + *v;
      } else if (setupBeforeFirst) {
        bone.rotation = setup.rotation;
      }
    }
    if (!timeline.translate.empty()) {
      if (auto v = Sample(timeline.translate, time)) {
        bone.x = setup.x + v->x;
        bone.y = setup.y + v->y;
      } else if (setupBeforeFirst) {
        bone.x = setup.x;
        bone.y = setup.y;
      }
    }
    if (!timeline.scale.empty()) {
      if (auto v = Sample(timeline.scale, time)) {
        bone.scaleX = setup.scaleX * v->x;
        bone.scaleY = setup.scaleY * v->y;
      } else if (setupBeforeFirst) {
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
      }
    }
  }

  for (const SlotTimeline& timeline : slots) {
    Slot* found = At(skeleton.Slots(), timeline.slot);
    if (!found) continue;
    Slot& slot = *found;
    if (!timeline.attachment.empty()) {
      // Names cannot be blended, so an attachment switches exactly at its key's time.
      if (const AttachmentKey* key = KeyAt(timeline.attachment, time)) {
        slot.attachment = key->name.empty() ? nullptr : skeleton.GetAttachment(timeline.slot, key->name);
      } else if (setupBeforeFirst) {
        slot.attachment = skeleton.GetAttachment(timeline.slot, slot.data->attachment);
      }
    }
    if (!timeline.color.empty()) {
      if (auto v = Sample(timeline.color, time)) {
        slot.color = *v;
      } else if (setupBeforeFirst) {
        slot.color = slot.data->color;
      }
    }
  }
}

// Tests the same timelines for keys as Apply does, so it covers what Apply can write and leaves
// properties without keys alone.
void Animation::ResetToSetup(Skeleton& skeleton) const {
  for (const BoneTimeline& timeline : bones) {
    Bone* found = At(skeleton.Bones(), timeline.bone);
    if (!found) continue;
    Bone& bone = *found;
    const BoneData& setup = *bone.data;
    if (!timeline.rotate.empty()) bone.rotation = setup.rotation;
    if (!timeline.translate.empty()) {
      bone.x = setup.x;
      bone.y = setup.y;
    }
    if (!timeline.scale.empty()) {
      bone.scaleX = setup.scaleX;
      bone.scaleY = setup.scaleY;
    }
  }
  for (const SlotTimeline& timeline : slots) {
    Slot* found = At(skeleton.Slots(), timeline.slot);
    if (!found) continue;
    Slot& slot = *found;
    if (!timeline.attachment.empty()) slot.attachment = skeleton.GetAttachment(timeline.slot, slot.data->attachment);
    if (!timeline.color.empty()) slot.color = slot.data->color;
  }
}

// Reads just the last key of each list, which relies on time order; empty lists count as 0. Run it
// again after keys change, since LocalTime clamps and wraps by the result.
void Animation::ComputeDuration() {
  float last = 0.f;
  for (const BoneTimeline& t : bones) {
    last = std::max({last, LastTime(t.rotate), LastTime(t.translate), LastTime(t.scale)});
  }
  for (const SlotTimeline& t : slots) last = std::max({last, LastTime(t.attachment), LastTime(t.color)});
  // A last pose key at 1 and an event at 1.5 give 1.5, and the pose holds in between.
  duration = std::max(last, LastTime(events));
}

}  // namespace mk
