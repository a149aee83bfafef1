#pragma once
// The game's one publish/subscribe bus. Handlers sit in three priority bands;
// a callback is identified by (owner, handler) so that a later removal names
// its registration. The bus catches nothing: a throwing handler ends the post.
#include <any>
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

  // A member handler `void Handler(const EventParam&)` of `owner`.
  template <class C>
  static EventCallback Of(C* owner, void (C::*handler)(const EventParam&)) {
    EventCallback cb;
    cb.owner_ = owner;
    cb.type_ = typeid(C);
    cb.key_.resize(sizeof(handler));
    std::memcpy(cb.key_.data(), &handler, sizeof(handler));
    if constexpr (std::is_base_of_v<Object, C>) cb.life_ = owner->Life();
    cb.invoke_ = [owner, handler](const EventParam& p) { (owner->*handler)(p); };
    return cb;
  }
  // Any callable under an explicit identity (owner plus a key naming the handler).
  static EventCallback Custom(const Object* owner, std::string key, std::function<void(const EventParam&)> fn) {
    EventCallback cb;
    cb.owner_ = owner;
    cb.key_ = std::move(key);
    if (owner) cb.life_ = owner->Life();
    cb.invoke_ = std::move(fn);
    return cb;
  }

  bool operator==(const EventCallback& o) const { return owner_ == o.owner_ && type_ == o.type_ && key_ == o.key_; }
  // A callback whose owner object was destroyed is never called.
  bool OwnerGone() const { return life_ && !life_->target; }
  void operator()(const EventParam& p) const { invoke_(p); }

 private:
  const void* owner_ = nullptr;
  std::type_index type_ = typeid(void);
  std::string key_;
  std::shared_ptr<LifeToken> life_;
  std::function<void(const EventParam&)> invoke_;
};

class EventDispatcher : public LazySingleton<EventDispatcher> {
 public:
  using Listeners = std::map<EventID, std::vector<EventCallback>>;

  void RegisterListener(EventID eventID, EventCallback callback, EventType eventType = EventType::Normal);
  void PostEvent(EventID eventID, const EventParam& param = {});
  void RemoveListener(EventID eventID, const EventCallback& callback);
  void ClearAllListener();

  // For tests: the band's map.
  const Listeners& Band(EventType t) const;

 private:
  static void RegisterListener(Listeners& band, EventID eventID, EventCallback callback);
  static void PostEvent(Listeners& band, EventID eventID, const EventParam& param);
  static void RemoveListener(Listeners& band, EventID eventID, const EventCallback& callback);

  // Declared in this order; posts visit Early, Normal, Late.
  Listeners _earlyListeners;
  Listeners _lateListeners;
  Listeners _normalListeners;
};

// Convenience forms any component can call on itself; the component is not used.
namespace EventDispatcherExtension {
void RegisterListener(const Component* listener, EventID eventID, EventCallback callback,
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
