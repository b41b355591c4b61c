/*
 * Writes a moment as ISO 8601 local time with its offset from UTC. The offset is worked out, not
 * asked for: the same instant is broken down once as local time and once as UTC, and the
 * difference of the two field sets is the offset.
 */
#include "core/common/clock_text.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace mosaicor {
namespace {

using namespace std::chrono;

// A calendar time's fields as if they were UTC, to subtract one from another.
sys_seconds as_seconds(const std::tm& t) {
  const sys_days day{year{t.tm_year + 1900} / month{static_cast<unsigned>(t.tm_mon + 1)} /
                     static_cast<unsigned>(t.tm_mday)};
  return day + hours{t.tm_hour} + minutes{t.tm_min} + seconds{t.tm_sec};
}

}  // namespace

std::string iso8601_text(sys_seconds local_fields, int offset_minutes) {
  // Rounds down, so a time before 1970 still gets the right date and a time of day that is not
  // negative.
  const sys_days day = floor<days>(local_fields);
  const year_month_day date{day};
  const hh_mm_ss time{local_fields - day};
  // The sign is taken from offset_minutes and the digits from its absolute value: -330 gives
  // "-05:30".
  const int offset = std::abs(offset_minutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), offset_minutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

std::string iso8601_local(system_clock::time_point moment) {
  const std::time_t t = system_clock::to_time_t(moment);
  std::tm local{};
  std::tm utc{};
  {
    // localtime and gmtime share one buffer of the C library.
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    local = *std::localtime(&t);
    utc = *std::gmtime(&t);
  }
  const sys_seconds fields = as_seconds(local);
  // With 00:15 local and 23:15 UTC the day before, the dates count too, so the result is 60
  // minutes and not -1380.
  return iso8601_text(fields, static_cast<int>(duration_cast<minutes>(fields - as_seconds(utc)).count()));
}

std::string iso8601_local_now() { return iso8601_local(system_clock::now()); }

}  // namespace mosaicor
