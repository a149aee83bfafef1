#pragma once
// The game's one publish/subscribe bus. Handlers sit in three priority bands;
// a callback is identified by (owner, handler) so that a later removal names
// its registration. The bus catches nothing: a throwing handler ends the post.
#include <any>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/EventID.h"
#include "core/LazySingleton.h"
#include "engine/content/Fields.h"

namespace mk {

using EventParam = std::any;

class EventCallback {
 public:
  EventCallback() = default;

  // A member handler `void Handler(const EventParam&)` of `owner`. An owner
  // that is a scene object or component ends the callback when it is destroyed.
  template <class C>
  static EventCallback Of(C* owner, void (C::*handler)(const EventParam&)) {
    EventCallback cb;
    cb.identity_ = owner;
    cb.type_ = typeid(C);
    cb.key_.resize(sizeof(handler));
    std::memcpy(cb.key_.data(), &handler, sizeof(handler));
    if constexpr (std::is_base_of_v<Object, C>) cb.TieTo(owner);
    cb.invoke_ = [owner, handler](const EventParam& p) { (owner->*handler)(p); };
    return cb;
  }
  // Any callable under an explicit identity (owner plus a key naming the
  // handler); it ends with `owner` when one is given.
  static EventCallback Custom(const Object* owner, std::string key, std::function<void(const EventParam&)> fn) {
    EventCallback cb;
    cb.identity_ = owner;
    cb.key_ = std::move(key);
    if (owner) cb.TieTo(owner);
    cb.invoke_ = std::move(fn);
    return cb;
  }

  // Same owner and same handler. Owners that are scene things compare by
  // their life token, so a new object at a dead one's address is another owner.
  bool operator==(const EventCallback& o) const {
    return identity_ == o.identity_ && type_ == o.type_ && key_ == o.key_;
  }
  // A callback whose owner object was destroyed is never called.
  bool OwnerGone() const { return life_ && !life_->target; }
  void operator()(const EventParam& p) const { invoke_(p); }

 private:
  void TieTo(const Object* owner) {
    life_ = owner->Life();
    identity_ = life_.get();
  }

  const void* identity_ = nullptr;
  std::type_index type_ = typeid(void);
  std::string key_;
  std::shared_ptr<LifeToken> life_;
  std::function<void(const EventParam&)> invoke_;
};

class EventDispatcher;

// One registration on the bus. It removes itself when dropped or
// disconnected; a registration whose owner is destroyed ends as well. Keep it
// in the listener (a member cleared in OnDisable), never discard it.
class [[nodiscard]] EventConnection {
 public:
  EventConnection() = default;
  EventConnection(EventConnection&& o) noexcept;
  EventConnection& operator=(EventConnection&& o) noexcept;
  EventConnection(const EventConnection&) = delete;
  EventConnection& operator=(const EventConnection&) = delete;
  ~EventConnection() { Disconnect(); }

  // Takes the registration off the bus (from the next post on); safe after
  // the bus itself is gone.
  void Disconnect();
  // The registration is still on the bus and its owner alive.
  bool Connected() const;

 private:
  friend class EventDispatcher;
  Ref<EventDispatcher> bus_;
  EventID eventID_ = EventID::None;
  EventType band_ = EventType::Normal;
  uint64_t id_ = 0;
};

class EventDispatcher : public LazySingleton<EventDispatcher> {
 public:
  // Connections read the bus as gone before its lists are freed.
  ~EventDispatcher() override { Kill(); }

  struct Registration {
    uint64_t id;
    EventCallback callback;
  };
  // Copied on write: a post holds the list that stood when it began, so
  // handlers may register and remove freely while it runs.
  using Handlers = std::vector<Registration>;
  using Listeners = std::map<EventID, std::shared_ptr<Handlers>>;

  // The registration lasts while the returned connection is held (or until
  // RemoveListener names it, or its owner is destroyed). An out-of-range band
  // registers nothing and returns an empty connection.
  EventConnection RegisterListener(EventID eventID, EventCallback callback, EventType eventType = EventType::Normal);
  // Allocates nothing once the handler set is stable.
  void PostEvent(EventID eventID, const EventParam& param = {});
  void RemoveListener(EventID eventID, const EventCallback& callback);
  void ClearAllListener();

  // For tests: the band's map.
  const Listeners& Band(EventType t) const;

 private:
  friend class EventConnection;
  Listeners* BandMap(EventType t);
  // A list this call may change: the entry's own if no post holds it, else a copy.
  static Handlers& Writable(std::shared_ptr<Handlers>& list);
  static void RegisterListener(Listeners& band, EventID eventID, Registration registration);
  static void PostEvent(Listeners& band, EventID eventID, const EventParam& param);
  static void RemoveListener(Listeners& band, EventID eventID, const EventCallback& callback);
  static void Prune(Listeners& band, EventID eventID);
  void Disconnect(EventType band, EventID eventID, uint64_t id);
  bool IsRegistered(EventType band, EventID eventID, uint64_t id) const;

  // Declared in this order; posts visit Early, Normal, Late.
  Listeners _earlyListeners;
  Listeners _lateListeners;
  Listeners _normalListeners;
  uint64_t nextId_ = 1;
};

// Convenience forms any component can call on itself; the component is not used.
namespace EventDispatcherExtension {
EventConnection RegisterListener(const Component* listener, EventID eventID, EventCallback callback,
                                 EventType eventType = EventType::Normal);
void PostEvent(const Component* listener, EventID eventID, const EventParam& param);
void PostEvent(const Component* sender, EventID eventID);
}  // namespace EventDispatcherExtension

// Posts its configured event; bound to buttons or animation cues in content.
class RaiseEventHelper : public Component {
 public:
  EventID eventID = EventID::None;
  void In_Raise();
  static void Describe(Fields<RaiseEventHelper>& f);
};

class RaiseEventInListHelper : public Component {
 public:
  std::vector<EventID> eventList;
  void In_Raise(int index);
  static void Describe(Fields<RaiseEventInListHelper>& f);
};

}  // namespace mk
