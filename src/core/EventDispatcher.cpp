#include "core/EventDispatcher.h"

#include <algorithm>

#include "engine/content/Describe.h"

namespace mk {

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback, EventType eventType) {
  switch (eventType) {
    case EventType::Early: RegisterListener(_earlyListeners, eventID, std::move(callback)); break;
    case EventType::Normal: RegisterListener(_normalListeners, eventID, std::move(callback)); break;
    case EventType::Late: RegisterListener(_lateListeners, eventID, std::move(callback)); break;
    default: break;  // an out-of-range band registers nothing
  }
}

void EventDispatcher::PostEvent(EventID eventID, const EventParam& param) {
  // Each band is looked up only when its turn comes, so changes made by an
  // earlier band's handlers are already seen by a later band.
  PostEvent(_earlyListeners, eventID, param);
  PostEvent(_normalListeners, eventID, param);
  PostEvent(_lateListeners, eventID, param);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
  RemoveListener(_earlyListeners, eventID, callback);
  RemoveListener(_normalListeners, eventID, callback);
  RemoveListener(_lateListeners, eventID, callback);
}

void EventDispatcher::ClearAllListener() {
  _earlyListeners.clear();
  _lateListeners.clear();
  _normalListeners.clear();
}

const EventDispatcher::Listeners& EventDispatcher::Band(EventType t) const {
  switch (t) {
    case EventType::Early: return _earlyListeners;
    case EventType::Late: return _lateListeners;
    default: return _normalListeners;
  }
}

void EventDispatcher::RegisterListener(Listeners& band, EventID eventID, EventCallback callback) {
  band[eventID].push_back(std::move(callback));
}

void EventDispatcher::PostEvent(Listeners& band, EventID eventID, const EventParam& param) {
  auto it = band.find(eventID);
  if (it == band.end()) return;
  if (it->second.empty()) {
    band.erase(it);
    return;
  }
  // The list called is the one that stood when this band's dispatch began.
  const std::vector<EventCallback> snapshot = it->second;
  for (const EventCallback& cb : snapshot) {
    if (cb.OwnerGone()) continue;
    cb(param);
  }
}

void EventDispatcher::RemoveListener(Listeners& band, EventID eventID, const EventCallback& callback) {
  auto it = band.find(eventID);
  if (it == band.end()) return;
  auto& list = it->second;
  auto last = std::find(list.rbegin(), list.rend(), callback);
  if (last != list.rend()) list.erase(std::next(last).base());
}

namespace EventDispatcherExtension {
void RegisterListener(const Component*, EventID eventID, EventCallback callback, EventType eventType) {
  if (auto* d = EventDispatcher::Instance()) d->RegisterListener(eventID, std::move(callback), eventType);
}
void PostEvent(const Component*, EventID eventID, const EventParam& param) {
  if (auto* d = EventDispatcher::Instance()) d->PostEvent(eventID, param);
}
void PostEvent(const Component*, EventID eventID) {
  if (auto* d = EventDispatcher::Instance()) d->PostEvent(eventID, EventParam{});
}
}  // namespace EventDispatcherExtension

void RaiseEventHelper::In_Raise() { EventDispatcherExtension::PostEvent(this, eventID); }

void RaiseEventHelper::Describe(Fields<RaiseEventHelper>& f) { f.Field("eventID", &RaiseEventHelper::eventID); }

void RaiseEventInListHelper::In_Raise(int index) {
  if (index < 0 || index >= static_cast<int>(eventList.size())) return;
  EventDispatcherExtension::PostEvent(this, eventList[static_cast<size_t>(index)]);
}

void RaiseEventInListHelper::Describe(Fields<RaiseEventInListHelper>& f) {
  f.Field("eventList", &RaiseEventInListHelper::eventList);
}

}  // namespace mk
