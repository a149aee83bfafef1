#pragma once
// How the tween makers of this library build a tween in a pooled slot.
// Other libraries make tweens through Tweens::To and never need this.
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenSlot.h"
#include "engine/tween/detail/TweenValues.h"

namespace mk::detail {

struct TweenFactory {
  // A value tween handing values of T to `setter`, from `getter`'s value
  // when it starts (from `from` without a getter) to `end`. With `angle` a
  // float turns the short way.
  template <class T>
  static Tween MakeFunction(std::function<T()> getter, std::function<void(T)> setter, T from, T end, float duration,
                            bool angle = false) {
    TweenManager* m = nullptr;
    uint32_t index = 0;
    if (!NewSlot(TweenKind::Value, duration, m, index)) return {};
    TweenHot& h = m->Hot(index);
    h.value = angle ? ValueKind::Angle : FunctionKind<T>();
    h.write = FunctionWrite<T>();
    std::construct_at(&FunctionOf<T>(m->Values(index)), FunctionValue<T>{std::move(setter), from, end});
    std::construct_at(&GetterOf<T>(m->Slot(index).getter), std::move(getter));
    return Tween(index, m->Slot(index).serial);
  }

  // A value tween of a transform's property (one coordinate of it when `axis` is 0..2).
  static Tween MakeTransform(Transform& transform, TransformProperty property, int axis, glm::vec3 end,
                             float duration) {
    TweenManager* m = nullptr;
    uint32_t index = 0;
    if (!NewSlot(TweenKind::Value, duration, m, index)) return {};
    m->Hot(index).value = ValueKind::Transform;
    m->Hot(index).write = property == TransformProperty::LocalPosition && axis < 0 ? PlainWrite::LocalMove
                                                                                  : PlainWrite::Transform;
    std::construct_at(&m->Values(index).transform,
                      TransformValue{&transform, glm::vec3(0.f), end, property, static_cast<int8_t>(axis)});
    return Tween(index, m->Slot(index).serial);
  }

  // A value tween whose value part is a V made from `args`.
  template <class V, class... Args>
  static Tween MakeCustom(float duration, Args&&... args) {
    static_assert(sizeof(V) <= kValueBytes && alignof(V) <= alignof(std::max_align_t),
                  "value part does not fit in a tween slot");
    TweenManager* m = nullptr;
    uint32_t index = 0;
    if (!NewSlot(TweenKind::Value, duration, m, index)) return {};
    m->Hot(index).value = ValueKind::Custom;
    m->Hot(index).write = PlainWrite::Custom;
    m->Values(index).custom = new (m->Slot(index).storage) V(std::forward<Args>(args)...);
    return Tween(index, m->Slot(index).serial);
  }

  // A tween with no value: a delayed call.
  static Tween MakeCallback(float duration) {
    TweenManager* m = nullptr;
    uint32_t index = 0;
    if (!NewSlot(TweenKind::Callback, duration, m, index)) return {};
    return Tween(index, m->Slot(index).serial);
  }

  static Sequence MakeSequence() {
    TweenManager* m = nullptr;
    uint32_t index = 0;
    if (!NewSlot(TweenKind::Sequence, 0.f, m, index)) return {};
    return Sequence(index, m->Slot(index).serial);
  }

 private:
  static bool NewSlot(TweenKind kind, float duration, TweenManager*& manager, uint32_t& index) {
    Engine* engine = Engine::Current();
    if (!engine) {
      log::Error("[Tween] no engine is running; the tween is not made");
      return false;
    }
    manager = &TweenManager::Of(*engine);
    index = manager->Allocate();
    TweenHot& h = manager->Hot(index);
    h.kind = kind;
    if (kind == TweenKind::Sequence) h.flags |= flag::kSequence;
    if (kind == TweenKind::Value) h.flags |= flag::kValue;
    h.duration = duration > 0 ? duration : 0.0;  // also turns NaN into 0
    h.rate = h.duration > 0 ? 1 / h.duration : 0.0;
    h.Retime();
    return true;
  }
};

}  // namespace mk::detail
