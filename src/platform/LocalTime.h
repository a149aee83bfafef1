#pragma once
// UTC instants and the device's local calendar. The device's time zone is
// the process's (TZ); SetTimeZone changes it, for the simulator and tests.
// Calendar arithmetic goes through the C library, so daylight-saving changes
// land where the zone's rules put them.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace mk::LocalTime {

using TimePoint = std::chrono::system_clock::time_point;

// "2026-03-09T21:00:00.000Z"
std::string UtcIso(TimePoint t);
// Local time with its offset: "2026-03-10T08:00:00+01:00".
std::string LocalIso(TimePoint t);
// Local time as a person reads it: "2026-03-10 08:00:00".
std::string LocalText(TimePoint t);
// Offset of local time from UTC at `t`, in seconds (3600 for CET).
long OffsetSeconds(TimePoint t);

// Local midnight of the day `t` falls on, plus whole calendar days and a time
// of day: "today at 00:00 + 3 days + 8 h" is 08:00 local three days later,
// whatever daylight-saving change lies between.
TimePoint LocalDayPlus(TimePoint t, int days, int hours, int minutes);

// "YYYY-MM-DDTHH:MM:SS" with optional ".mmm" and optional "Z" or "+HH:MM";
// a 'T' or a space between date and time. Without an offset the time is
// local. Empty for anything else, or a date that does not exist.
std::optional<TimePoint> ParseIso(std::string_view text);

// The device's time zone as a TZ value ("Europe/Berlin", or POSIX rules such
// as "CET-1CEST,M3.5.0,M10.5.0/3"); empty restores what the process started with.
void SetTimeZone(const std::string& zone);

}  // namespace mk::LocalTime
