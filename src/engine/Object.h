#pragma once
// Base of everything the scene owns (objects and components) and the weak
// handle that refers to them across frames.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace mk {

class Object;

// Shared between an object and every Ref to it; the object clears `target`
// (through Lose) the moment it is destroyed, so handles read as null from then on.
struct LifeToken {
  Object* target = nullptr;

  // Every token lost is counted, so that code holding many tokens (the
  // tweens) can tell that none of them was lost without reading them all.
  // One count for the process, like the tweens' serials: an object may go
  // while another engine is current, and a count that only grows can only
  // make any engine's tweens look at their targets more, never less.
  void Lose() {
    target = nullptr;
    losses.fetch_add(1, std::memory_order_relaxed);
  }
  static uint64_t Losses() { return losses.load(std::memory_order_relaxed); }

 private:
  static inline std::atomic<uint64_t> losses{0};
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  // False once Destroy has been called, even before the memory goes.
  bool IsAlive() const { return life_->target != nullptr; }

 protected:
  // Called by the owner when the object is destroyed (deferred or not).
  void Kill() { life_->Lose(); }

 private:
  std::shared_ptr<LifeToken> life_;
};

// Weak handle to an object or component. Reads as null once its target is
// destroyed, exactly like an absent one. Keep these, never raw pointers,
// in anything that can outlive its target.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : life_(target ? target->Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    if (!life_ || !life_->target) return nullptr;
    return static_cast<T*>(life_->target);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { life_.reset(); }

  // Handles compare by target identity; two null handles are equal.
  template <class U>
  bool operator==(const Ref<U>& o) const { return Identity() == o.Identity(); }
  bool operator==(const T* p) const { return Get() == p; }
  // The token the handle was made from, also after the target died.
  const LifeToken* Identity() const { return life_.get(); }

 private:
  std::shared_ptr<LifeToken> life_;
};

}  // namespace mk
