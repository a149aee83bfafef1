#pragma once
// Helpers for the value parts of value tweens, and the position shake (the
// one value part that needs code of its own).
#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <utility>

#include "engine/tween/Ease.h"
#include "engine/tween/detail/TweenSlot.h"

namespace mk::detail {

// a*(1-e) + b*e lands exactly on a and b at e = 0 and 1.
template <class T>
T Lerp(const T& a, const T& b, float e) {
  return a * (1.f - e) + b * e;
}

// The union members that hold a std::function value of type T, and its kind.
template <class T>
constexpr ValueKind FunctionKind() {
  if constexpr (std::is_same_v<T, float>) return ValueKind::Float;
  if constexpr (std::is_same_v<T, glm::vec2>) return ValueKind::Vec2;
  if constexpr (std::is_same_v<T, glm::vec3>) return ValueKind::Vec3;
  if constexpr (std::is_same_v<T, glm::vec4>) return ValueKind::Vec4;
}

template <class T>
constexpr PlainWrite FunctionWrite() {
  if constexpr (std::is_same_v<T, float>) return PlainWrite::Float;
  if constexpr (std::is_same_v<T, glm::vec2>) return PlainWrite::Vec2;
  if constexpr (std::is_same_v<T, glm::vec3>) return PlainWrite::Vec3;
  if constexpr (std::is_same_v<T, glm::vec4>) return PlainWrite::Vec4;
}

template <class T>
FunctionValue<T>& FunctionOf(TweenValues& v) {
  if constexpr (std::is_same_v<T, float>) return v.f1;
  if constexpr (std::is_same_v<T, glm::vec2>) return v.f2;
  if constexpr (std::is_same_v<T, glm::vec3>) return v.f3;
  if constexpr (std::is_same_v<T, glm::vec4>) return v.f4;
}

template <class T>
std::function<T()>& GetterOf(TweenGetter& g) {
  if constexpr (std::is_same_v<T, float>) return g.f1;
  if constexpr (std::is_same_v<T, glm::vec2>) return g.f2;
  if constexpr (std::is_same_v<T, glm::vec3>) return g.f3;
  if constexpr (std::is_same_v<T, glm::vec4>) return g.f4;
}

// The end angle at most half a turn from `start`.
inline float ShortTurn(float start, float end) {
  float turn = std::fmod(end - start, 360.f);
  if (turn > 180.f) turn -= 360.f;
  if (turn < -180.f) turn += 360.f;
  return start + turn;
}

// Shakes a position in the xy plane through `points` offsets, each roughly
// opposite the one before (off by up to `randomness` degrees), the last one
// back at rest. The ease shapes each swing; fading out shrinks the swings
// linearly to nothing. Offsets come from a hash of the seed, so no path is stored.
class ShakeTweener final : public TweenValue {
 public:
  ShakeTweener(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float strength, int points,
               float randomness, bool fadeOut, uint32_t seed)
      : setter_(std::move(setter)),
        getter_(std::move(getter)),
        strength_(strength),
        randomness_(randomness),
        points_(points < 2 ? 2 : points),
        fadeOut_(fadeOut),
        seed_(seed) {}

  void Startup(bool) override { base_ = getter_(); }
  void Apply(float t, Ease ease) override {
    const float x = t * static_cast<float>(points_);
    int k = static_cast<int>(x);
    float u = x - static_cast<float>(k);
    if (k >= points_) k = points_ - 1, u = 1.f;
    const glm::vec2 o = Lerp(Offset(k - 1), Offset(k), EvaluateEase(ease, u));
    setter_(base_ + glm::vec3(o, 0.f));
  }

 private:
  glm::vec2 Offset(int i) const {
    if (i < 0 || i >= points_ - 1) return glm::vec2(0.f);
    const float jitter = Unit(static_cast<uint32_t>(i) + 1) * randomness_;
    const float degrees = Unit(0) * 180.f + 180.f * static_cast<float>(i) + jitter;
    const float fade = fadeOut_ ? 1.f - static_cast<float>(i) / static_cast<float>(points_) : 1.f;
    const float r = degrees * 0.017453292f;
    return glm::vec2(std::cos(r), std::sin(r)) * (strength_ * fade);
  }
  // A number in [-1, 1] from the seed and `n`.
  float Unit(uint32_t n) const {
    uint32_t h = seed_ ^ (n * 0x9e3779b9u);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h) / 2147483647.5f - 1.f;
  }

  std::function<void(glm::vec3)> setter_;
  std::function<glm::vec3()> getter_;
  glm::vec3 base_{0.f};
  float strength_;
  float randomness_;
  int points_;
  bool fadeOut_;
  uint32_t seed_;
};

}  // namespace mk::detail
