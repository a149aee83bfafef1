#pragma once
// The value parts of value tweens: a getter/setter pair between two values,
// an angle that turns the short way, and a position shake.
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <utility>

#include "engine/tween/Ease.h"
#include "engine/tween/detail/TweenSlot.h"

namespace mk::detail {

// a*(1-e) + b*e lands exactly on a and b at e = 0 and 1.
template <class T>
T Lerp(const T& a, const T& b, float e) {
  return a * (1.f - e) + b * e;
}

template <class T>
class Tweener : public TweenValue {
 public:
  // Without a getter the tween starts from `from`.
  Tweener(std::function<T()> getter, std::function<void(T)> setter, T from, T end)
      : setter_(std::move(setter)), start_(from), end_(end), getter_(std::move(getter)) {}

  void Startup(bool relative) override {
    if (getter_) start_ = getter_();
    if (relative) end_ = start_ + end_;
  }
  void Apply(float t, Ease ease) override { setter_(Lerp(start_, end_, EvaluateEase(ease, t))); }

 protected:
  // What Apply reads first, so that it stays on one cache line.
  std::function<void(T)> setter_;
  T start_;
  T end_;
  std::function<T()> getter_;
};

// Degrees about z, turning by at most half a turn to reach the end angle.
class AngleTweener final : public Tweener<float> {
 public:
  using Tweener<float>::Tweener;
  void Startup(bool relative) override {
    Tweener<float>::Startup(relative);
    if (relative) return;
    float turn = std::fmod(end_ - start_, 360.f);
    if (turn > 180.f) turn -= 360.f;
    if (turn < -180.f) turn += 360.f;
    end_ = start_ + turn;
  }
};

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
