/*
 * Turns calls about adverts, analytics events, notifications and reviews into lines of the run's
 * trace. Each writer asks On() first and returns at once when it is false, so the clock is not
 * read for a line nobody wants. Where engine/Trace.h does not exist at compile time, On() is
 * constantly false and the writers keep only casts to void, which silence unused-parameter
 * warnings.
 */
#include "platform/ServiceTrace.h"

#include "platform/Clock.h"
#include "platform/LocalTime.h"

#if __has_include("engine/Trace.h")
#include "engine/Trace.h"
#define MK_HAS_TRACE 1
#endif

namespace mk::ServiceTrace {

#ifdef MK_HAS_TRACE
bool On() { return Trace::On(); }
#else
bool On() { return false; }
#endif

std::string Wall() { return LocalTime::UtcIso(Platform::Clock().Now()); }

void Ad(std::string_view format, std::string_view op, std::string_view placement, std::string_view network) {
  if (!On()) return;
#ifdef MK_HAS_TRACE
  Trace::Line("ad").Str("format", format).Str("op", op).Str("placement", placement).Str("network", network).Str("wall", Wall());
#else
  (void)format, (void)op, (void)placement, (void)network;
#endif
}

void Event(std::string_view type, std::string_view name, std::string_view params, std::string_view wall) {
  if (!On()) return;
#ifdef MK_HAS_TRACE
  // params is already encoded JSON, hence Raw instead of Str.
  Trace::Line(type).Str("name", name).Raw("params", params).Str("wall", wall);
#else
  (void)type, (void)name, (void)params, (void)wall;
#endif
}

void Notification(std::string_view op, int id, std::string_view title, std::string_view text, std::string_view fireTime) {
  if (!On()) return;
#ifdef MK_HAS_TRACE
  Trace::Line line("notification");
  line.Str("op", op).Int("id", id);
  // The three fields go out together or not at all: with an empty fireTime, title and text are
  // dropped too.
  if (!fireTime.empty()) line.Str("title", title).Str("text", text).Str("fire", fireTime);
  line.Str("wall", Wall());
#else
  (void)op, (void)id, (void)title, (void)text, (void)fireTime;
#endif
}

void Review(std::string_view op, std::string_view detail) {
  if (!On()) return;
#ifdef MK_HAS_TRACE
  Trace::Line line("review");
  line.Str("op", op);
  if (!detail.empty()) line.Str("outcome", detail);
  line.Str("wall", Wall());
#else
  (void)op, (void)detail;
#endif
}

}  // namespace mk::ServiceTrace
