#pragma once
// The listener list of a control (a button's click, a switch's change):
// calls configured in content run first, then the listeners code added, in
// the order they were added. Every listener added in code names its owner
// (a component or object) and never runs once that owner is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ui/UiActions.h"

namespace mk {

using UiListenerId = uint64_t;

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // From content; copied with the object. Actions take no arguments.
  std::vector<PersistentCall> persistentCalls;

  // `fn` runs while `owner` lives; entries of owners that are gone are dropped.
  UiListenerId AddListener(const Object& owner, Listener fn) {
    if (invoking_ == 0) Compact();
    UiListenerId id = nextId_++;
    entries_.push_back({id, owner.Life(), std::make_shared<Listener>(std::move(fn))});
    return id;
  }
  void RemoveListener(UiListenerId id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id == id) Remove(i);
  }
  // Removes the listeners added in code; the calls from content stay.
  void RemoveAllListeners() {
    for (size_t i = entries_.size(); i-- > 0;) Remove(i);
  }
  // Listeners whose owners live.
  int listenerCount() const {
    int n = 0;
    for (auto& e : entries_) n += e.Live();
    return n;
  }

  // A listener added while the event runs is first called by the next
  // Invoke; one removed while it runs is not called any more. An exception
  // from a listener ends this Invoke and reaches the caller.
  void Invoke(Args... args) {
    InvokeScope scope(*this);
    for (size_t i = 0; i < persistentCalls.size(); ++i) UiActions::Run(persistentCalls[i]);
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
      // Hold the listener: it may remove itself (or everything) while it runs.
      if (!entries_[i].Live()) continue;
      std::shared_ptr<Listener> fn = entries_[i].fn;
      (*fn)(args...);
    }
  }

 private:
  struct Entry {
    UiListenerId id;
    std::shared_ptr<LifeToken> owner;
    std::shared_ptr<Listener> fn;
    bool Live() const { return fn && owner->target; }
  };
  struct InvokeScope {
    explicit InvokeScope(UiEvent& e) : event(e) { ++event.invoking_; }
    ~InvokeScope() {
      if (--event.invoking_ == 0) event.Compact();
    }
    UiEvent& event;
  };
  // Removal during Invoke leaves a hole so the indices of the running loop
  // stay valid; holes and entries of dead owners go when no Invoke runs.
  void Remove(size_t i) {
    if (invoking_ > 0) {
      entries_[i].fn.reset();
    } else {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.Live(); });
  }

  std::vector<Entry> entries_;
  UiListenerId nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace mk
