#pragma once
// How the tween makers of this library build a tween in a pooled slot.
// Other libraries make tweens through Tweens::To and never need this.
#include <new>
#include <type_traits>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenSlot.h"

namespace mk::detail {

struct TweenFactory {
  // A tween of `kind` lasting `duration`, its value part a V made from `args`
  // (no value part when V is void). Inert without a running engine.
  template <class V, class... Args>
  static Tween Make(TweenKind kind, float duration, Args&&... args) {
    TweenSlot* s = nullptr;
    uint32_t index = 0;
    if (!NewSlot(kind, duration, s, index)) return {};
    if constexpr (!std::is_void_v<V>) {
      static_assert(sizeof(V) <= kValueBytes && alignof(V) <= alignof(std::max_align_t),
                    "value part does not fit in a tween slot");
      s->value = new (s->storage) V(std::forward<Args>(args)...);
    }
    return Tween(index, s->serial);
  }
  static Sequence MakeSequence() {
    TweenSlot* s = nullptr;
    uint32_t index = 0;
    if (!NewSlot(TweenKind::Sequence, 0.f, s, index)) return {};
    return Sequence(index, s->serial);
  }

 private:
  static bool NewSlot(TweenKind kind, float duration, TweenSlot*& slot, uint32_t& index) {
    Engine* engine = Engine::Current();
    if (!engine) {
      log::Error("[Tween] no engine is running; the tween is not made");
      return false;
    }
    TweenManager& m = TweenManager::Of(*engine);
    index = m.Allocate();
    slot = &m.Slot(index);
    slot->kind = kind;
    slot->duration = duration > 0 ? duration : 0.0;  // also turns NaN into 0
    return true;
  }
};

}  // namespace mk::detail
