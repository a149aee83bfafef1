/*
 * Delivers events to listeners in three bands, early, normal and late, each a map from event to a
 * shared list of registrations. Registering returns an EventConnection that remembers band, event
 * and id and can later remove just that entry. A post walks a snapshot of each list while changes
 * go through Writable, which copies a list in use, so handlers may register, remove and post
 * freely. Registrations whose owner has gone are skipped and dropped along the way. The helper
 * components post through the global instance and do nothing without one.
 */
#include "core/EventDispatcher.h"

#include <algorithm>
#include <string>

#include "engine/Trace.h"
#include "engine/content/Describe.h"

namespace mk {

EventConnection::EventConnection(EventConnection&& o) noexcept
    : bus_(std::move(o.bus_)), eventID_(o.eventID_), band_(o.band_), id_(o.id_) {
  o.bus_.Reset();
  // Id 0 stands for no registration, so the emptied source cannot remove what now belongs to the
  // new connection.
  o.id_ = 0;
}

EventConnection& EventConnection::operator=(EventConnection&& o) noexcept {
  if (this != &o) {
    // The registration held so far is ended before the new one is taken over. Without the
    // self-assignment test above, this would end the very one being moved.
    Disconnect();
    bus_ = std::move(o.bus_);
    eventID_ = o.eventID_;
    band_ = o.band_;
    id_ = o.id_;
    o.bus_.Reset();
    o.id_ = 0;
  }
  return *this;
}

// May be repeated, and may outlive the dispatcher: the reference then gives null and only the
// fields are cleared.
void EventConnection::Disconnect() {
  if (EventDispatcher* bus = bus_.Get()) bus->Disconnect(band_, eventID_, id_);
  bus_.Reset();
  id_ = 0;
}

bool EventConnection::Connected() const {
  const EventDispatcher* bus = bus_.Get();
  return bus && bus->IsRegistered(band_, eventID_, id_);
}

EventConnection EventDispatcher::RegisterListener(EventID eventID, EventCallback callback, EventType eventType) {
  Listeners* band = BandMap(eventType);
  if (!band) return {};  // an out-of-range band registers nothing
  EventConnection c;
  c.bus_ = Ref<EventDispatcher>(this);
  c.eventID_ = eventID;
  c.band_ = eventType;
  // Each registration gets its own id, so the same callback registered twice can still be removed
  // one at a time.
  c.id_ = nextId_++;
  RegisterListener(*band, eventID, {c.id_, std::move(callback)});
  return c;
}

namespace {
// The payload as JSON when it is a plain value; records and scene objects are null.
void TraceEvent(EventID eventID, const EventParam& param) {
  // any_cast matches the exact type only, so an unsigned payload is traced as null although it is
  // a number.
  Trace::Line line("event");
  if (const char* name = EventIdName(eventID)) line.Str("name", name);
  else line.Str("name", std::to_string(static_cast<int32_t>(eventID)));
  if (auto* b = std::any_cast<bool>(&param)) line.Bool("arg", *b);
  else if (auto* i = std::any_cast<int>(&param)) line.Int("arg", *i);
  else if (auto* l = std::any_cast<long>(&param)) line.Int("arg", *l);
  else if (auto* ll = std::any_cast<long long>(&param)) line.Int("arg", *ll);
  else if (auto* f = std::any_cast<float>(&param)) line.Num("arg", *f);
  else if (auto* d = std::any_cast<double>(&param)) line.Num("arg", *d);
  else if (auto* s = std::any_cast<std::string>(&param)) line.Str("arg", *s);
  else if (auto* c = std::any_cast<const char*>(&param)) line.Str("arg", *c ? *c : "");
  else line.Null("arg");
}
}  // namespace

void EventDispatcher::PostEvent(EventID eventID, const EventParam& param) {
  // Traced before any handler runs, so events posted by the handlers come after this one in the
  // trace.
  if (Trace::On()) TraceEvent(eventID, param);
  // Each band is looked up only when its turn comes, so changes made by an
  // earlier band's handlers are already seen by a later band.
  PostEvent(_earlyListeners, eventID, param);
  PostEvent(_normalListeners, eventID, param);
  PostEvent(_lateListeners, eventID, param);
}

// Takes at most one matching registration from each band, so a callback registered in two bands
// loses both.
void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
  RemoveListener(_earlyListeners, eventID, callback);
  RemoveListener(_normalListeners, eventID, callback);
  RemoveListener(_lateListeners, eventID, callback);
}

// A band being dispatched still finishes its snapshot; the bands after it find nothing.
void EventDispatcher::ClearAllListener() {
  _earlyListeners.clear();
  _lateListeners.clear();
  _normalListeners.clear();
}

const EventDispatcher::Listeners& EventDispatcher::Band(EventType t) const {
  switch (t) {
    case EventType::Early: return _earlyListeners;
    case EventType::Late: return _lateListeners;
    // An unknown value reads as the normal band here, while BandMap returns null for it, so that
    // nothing is written under a wrong band.
    default: return _normalListeners;
  }
}

EventDispatcher::Listeners* EventDispatcher::BandMap(EventType t) {
  switch (t) {
    case EventType::Early: return &_earlyListeners;
    case EventType::Normal: return &_normalListeners;
    case EventType::Late: return &_lateListeners;
  }
  return nullptr;
}

// Returns a list that may be changed, and must be called before every change. A use count above 1
// means a post holds the list as its snapshot, so a copy takes its place in the map and the walk
// goes on undisturbed. Dead registrations are erased after the copy, never from the list being
// walked.
EventDispatcher::Handlers& EventDispatcher::Writable(std::shared_ptr<Handlers>& list) {
  if (!list)
    list = std::make_shared<Handlers>();
  else if (list.use_count() > 1)
    list = std::make_shared<Handlers>(*list);  // a post is walking the old one
  // Registrations of destroyed owners are never called again: drop them here.
  std::erase_if(*list, [](const Registration& r) { return r.callback.OwnerGone(); });
  return *list;
}

void EventDispatcher::RegisterListener(Listeners& band, EventID eventID, Registration registration) {
  Writable(band[eventID]).push_back(std::move(registration));
}

void EventDispatcher::PostEvent(Listeners& band, EventID eventID, const EventParam& param) {
  auto it = band.find(eventID);
  if (it == band.end()) return;
  if (!it->second || it->second->empty()) {
    // Removing a listener can leave an empty list behind; the next post of that event clears it
    // away.
    band.erase(it);
    return;
  }
  // The list called is the one that stood when this band's dispatch began;
  // holding it keeps it alive whatever the handlers change.
  const std::shared_ptr<const Handlers> snapshot = it->second;
  bool metDead = false;
  for (const Registration& r : *snapshot) {
    if (r.callback.OwnerGone()) {
      metDead = true;
      continue;
    }
    // A handler may disconnect a later one in this band: with A before B, if A removes B, B still
    // hears this event but not the next.
    r.callback(param);
  }
  if (metDead) Prune(band, eventID);
}

void EventDispatcher::Prune(Listeners& band, EventID eventID) {
  // Looked up afresh, because the handlers may have erased the entry or changed the map since the
  // dispatch began.
  auto it = band.find(eventID);
  if (it != band.end() && it->second) Writable(it->second);
}

void EventDispatcher::RemoveListener(Listeners& band, EventID eventID, const EventCallback& callback) {
  auto it = band.find(eventID);
  if (it == band.end() || !it->second) return;
  const Handlers& list = *it->second;
  // Searches from the back, so the latest equal registration goes first: A, B, A becomes A, B.
  auto last = std::find_if(list.rbegin(), list.rend(), [&](const Registration& r) { return r.callback == callback; });
  if (last == list.rend()) return;
  // The id is copied because Writable may shift or replace the list that `last` points into.
  const uint64_t id = last->id;
  // The entry stays in the map even when its list becomes empty.
  std::erase_if(Writable(it->second), [id](const Registration& r) { return r.id == id; });
}

void EventDispatcher::Disconnect(EventType bandType, EventID eventID, uint64_t id) {
  Listeners* band = BandMap(bandType);
  if (!band || id == 0) return;
  auto it = band->find(eventID);
  if (it == band->end() || !it->second) return;
  const Handlers& list = *it->second;
  // Checked first, so an id that is already gone does not cause a copy of a list in use.
  if (std::none_of(list.begin(), list.end(), [id](const Registration& r) { return r.id == id; })) return;
  std::erase_if(Writable(it->second), [id](const Registration& r) { return r.id == id; });
}

bool EventDispatcher::IsRegistered(EventType bandType, EventID eventID, uint64_t id) const {
  const Listeners& band = Band(bandType);
  auto it = band.find(eventID);
  if (it == band.end() || !it->second) return false;
  // A registration whose owner has gone counts as absent, even while it still waits in the list to
  // be dropped.
  return std::any_of(it->second->begin(), it->second->end(),
                     [id](const Registration& r) { return r.id == id && !r.callback.OwnerGone(); });
}

namespace EventDispatcherExtension {
EventConnection RegisterListener(const Component*, EventID eventID, EventCallback callback, EventType eventType) {
  if (auto* d = EventDispatcher::Instance()) return d->RegisterListener(eventID, std::move(callback), eventType);
  // Without a dispatcher the caller gets an empty connection, which it can disconnect without
  // effect.
  return {};
}
void PostEvent(const Component*, EventID eventID, const EventParam& param) {
  if (auto* d = EventDispatcher::Instance()) d->PostEvent(eventID, param);
}
void PostEvent(const Component*, EventID eventID) {
  // Handlers receive an empty payload, so one that expects a value must check before reading it.
  if (auto* d = EventDispatcher::Instance()) d->PostEvent(eventID, EventParam{});
}
}  // namespace EventDispatcherExtension

void RaiseEventHelper::In_Raise() { EventDispatcherExtension::PostEvent(this, eventID); }

void RaiseEventHelper::Describe(Fields<RaiseEventHelper>& f) { f.Field("eventID", &RaiseEventHelper::eventID); }

void RaiseEventInListHelper::In_Raise(int index) {
  // With three events, indexes 0 to 2 post and -1 or 3 does nothing.
  if (index < 0 || index >= static_cast<int>(eventList.size())) return;
  EventDispatcherExtension::PostEvent(this, eventList[static_cast<size_t>(index)]);
}

void RaiseEventInListHelper::Describe(Fields<RaiseEventInListHelper>& f) {
  f.Field("eventList", &RaiseEventInListHelper::eventList);
}

}  // namespace mk
