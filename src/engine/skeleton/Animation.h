#pragma once
// One named animation of a skeleton data set: bone and slot timelines made of
// keys, plus optional events. Stateless; AnimationState decides the time.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace mk {

class Skeleton;

// How a key moves on to the next one: linear interpolation, or holding its
// value until the next key's time.
enum class Curve : std::uint8_t { Linear, Stepped };

template <class V>
struct Key {
  float time = 0.f;
  V value{};
  Curve curve = Curve::Linear;
};

using FloatKey = Key<float>;
using Vec2Key = Key<glm::vec2>;
using ColorKey = Key<glm::vec4>;

// An empty name hides the slot's attachment from that key on.
struct AttachmentKey {
  float time = 0.f;
  std::string name;
};

// Values are relative to the setup pose: rotation is added (degrees),
// translation is added, scale multiplies.
struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;
  std::vector<Vec2Key> translate;
  std::vector<Vec2Key> scale;
};

// Colours are absolute (they replace the slot colour).
struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<ColorKey> color;
};

struct EventKey {
  float time = 0.f;
  std::string name;
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

// What a timeline does before its first key: the lowest track shows the
// setup value there; higher tracks leave the property alone so the tracks
// under them show through.
enum class MixBlend : std::uint8_t { Setup, Replace };

class Animation {
 public:
  std::string name;
  // The time of the last key (events included), in seconds.
  float duration = 0.f;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;  // in time order

  // Poses the keyed properties of `skeleton` at `time`. Looping wraps the
  // time modulo the duration; otherwise it is held within [0, duration], so
  // a finished animation keeps showing its last frame. Timelines naming a
  // bone or slot the skeleton lacks are skipped.
  void Apply(Skeleton& skeleton, float time, bool loop, MixBlend blend = MixBlend::Setup) const;

  // Puts every property this animation keys back to the setup pose; done
  // when another animation replaces this one on a track.
  void ResetToSetup(Skeleton& skeleton) const;

  // The time within the animation that `time` maps to.
  float LocalTime(float time, bool loop) const;

  // Sets `duration` from the last key of every timeline and event.
  void ComputeDuration();
};

}  // namespace mk
