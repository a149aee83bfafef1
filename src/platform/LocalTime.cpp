/*
 * Converts between instants and calendar text, in UTC or in the zone given by the process's TZ.
 * The formatters split an instant into calendar fields through the C library and print them.
 * ParseIso goes the other way, with its own day count when the text carries an offset and with
 * mktime when it does not. SetTimeZone changes TZ for the whole process, so later local
 * conversions follow the new zone.
 */
#include "platform/LocalTime.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace mk::LocalTime {

namespace {

std::mutex& ZoneMutex() {
  static std::mutex m;
  return m;
}

// The flag tells a TZ that was unset from one set to an empty string, since restoring the first
// takes unsetenv.
struct StartZone {
  bool had = false;
  std::string value;
  StartZone() {
    if (const char* tz = std::getenv("TZ")) {
      had = true;
      value = tz;
    }
  }
};
const StartZone& Start() {
  static StartZone s;
  return s;
}

std::tm Local(TimePoint t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm;
}

std::tm Utc(TimePoint t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  return tm;
}

int Millis(TimePoint t) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

// Seconds since the epoch for a UTC calendar time (timegm without its quirks).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 2026-03-10 has era 5, yoe 26, doy 9 and doe 9505, which gives 730485 + 9505 - 719468 = 20522
  // days since 1970-01-01.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool ValidDate(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  // 2000 is a leap year, 1900 is not.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

std::string UtcIso(TimePoint t) {
  std::tm tm = Utc(t);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, Millis(t));
  return buf;
}

long OffsetSeconds(TimePoint t) { return Local(t).tm_gmtoff; }

std::string LocalIso(TimePoint t) {
  std::tm tm = Local(t);
  long off = tm.tm_gmtoff;
  const char sign = off < 0 ? '-' : '+';
  // The sign is printed on its own, so the divisions must work on a positive number: -12600
  // becomes "-03:30".
  if (off < 0) off = -off;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, sign, off / 3600, off / 60 % 60);
  return buf;
}

std::string LocalText(TimePoint t) {
  std::tm tm = Local(t);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

TimePoint LocalDayPlus(TimePoint t, int days, int hours, int minutes) {
  std::tm tm = Local(t);
  // The day may run past the end of the month; mktime carries it over, so March 30 plus 3 is day
  // 33 and becomes April 2.
  tm.tm_mday += days;
  tm.tm_hour = hours;
  tm.tm_min = minutes;
  tm.tm_sec = 0;
  tm.tm_isdst = -1;  // let the zone's rules say whether that day is in summer time
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::optional<TimePoint> ParseIso(std::string_view s) {
  int y, mo, d, h, mi, sec, n = 0;
  char sep;
  const std::string text(s);
  // The length check demands full-width fields: "2026-3-10T08:00:00" fills all seven but ends at
  // 18, so it is refused. It also guarantees that the substr(19) below stays in range.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &sec, &n) != 7 ||
      n != 19 || (sep != 'T' && sep != ' '))
    return std::nullopt;
  if (!ValidDate(y, mo, d) || h > 23 || mi > 59 || sec > 59 || h < 0 || mi < 0 || sec < 0) return std::nullopt;
  std::string_view rest = s.substr(19);
  int ms = 0;
  if (!rest.empty() && rest[0] == '.') {
    // Takes exactly three digits; a fourth would stay in the rest and fail the offset test below.
    if (rest.size() < 4 || !std::isdigit(static_cast<unsigned char>(rest[1])) || !std::isdigit(static_cast<unsigned char>(rest[2])) || !std::isdigit(static_cast<unsigned char>(rest[3]))) return std::nullopt;
    ms = (rest[1] - '0') * 100 + (rest[2] - '0') * 10 + (rest[3] - '0');
    rest.remove_prefix(4);
  }
  std::optional<long> offset;
  if (rest == "Z") {
    offset = 0;
  } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':' && std::isdigit(static_cast<unsigned char>(rest[1])) &&
             std::isdigit(static_cast<unsigned char>(rest[2])) && std::isdigit(static_cast<unsigned char>(rest[4])) && std::isdigit(static_cast<unsigned char>(rest[5]))) {
    long oh = (rest[1] - '0') * 10 + (rest[2] - '0'), om = (rest[4] - '0') * 10 + (rest[5] - '0');
    if (oh > 23 || om > 59) return std::nullopt;
    offset = (rest[0] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
  } else if (!rest.empty()) {
    return std::nullopt;
  }
  TimePoint base;
  if (offset) {
    // The offset is subtracted to get back to UTC: 08:00 at +01:00 is 07:00 UTC.
    long long secs = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 +
                     mi * 60 + sec - *offset;
    base = TimePoint(std::chrono::seconds(secs));
  } else {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    base = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  }
  return base + std::chrono::milliseconds(ms);
}

void SetTimeZone(const std::string& zone) {
  std::lock_guard lock(ZoneMutex());
  // Must be read before TZ is first changed, or the value to restore would be lost.
  const StartZone& start = Start();
  if (!zone.empty()) setenv("TZ", zone.c_str(), 1);
  else if (start.had) setenv("TZ", start.value.c_str(), 1);
  else unsetenv("TZ");
  // localtime_r is not required to reread TZ by itself, so the new zone is loaded here.
  tzset();
}

}  // namespace mk::LocalTime
