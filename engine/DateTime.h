#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A moment together with the UTC offset it is shown in: the local date and
// time that file stamps and index entries carry. Precision is 100 ns, the
// seven fractional digits of the written form.
class DateTime {
public:
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  using TimePoint = std::chrono::time_point<std::chrono::system_clock, Ticks>;

  // 1970-01-01T00:00:00+00:00.
  DateTime() = default;
  // offsetMinutes: local time minus UTC, in minutes.
  DateTime(TimePoint instant, int offsetMinutes) : instant_(instant), offsetMinutes_(offsetMinutes) {}

  // The app's wall clock (App::Get().Now(), replaceable in tests) in the local time zone.
  static DateTime Now();
  // The moment in the local time zone, with the zone's offset at that moment.
  static DateTime Local(std::chrono::system_clock::time_point instant);

  // An ISO 8601 calendar date and time with a UTC offset, extended form
  // (2021-03-04T10:20:30.5+01:00) or basic form (20210304T102030,5+0100): seconds
  // and fractions optional, any number of fractional digits (beyond seven
  // dropped), offset "Z", "+hh:mm", "+hhmm" or "+hh". nullopt for anything else,
  // a date-time without an offset included.
  static std::optional<DateTime> Parse(std::string_view text);

  // 2021-03-04T10:20:30.1234567+01:00: the date and time at the offset, the
  // fraction of a second with its trailing zeros dropped (no "." when whole),
  // the offset as +hh:mm or -hh:mm.
  std::string ToString() const;

  TimePoint Instant() const { return instant_; }
  int OffsetMinutes() const { return offsetMinutes_; }
  // Hours from `earlier` to this moment, with their fraction; negative when `earlier` is later.
  double HoursSince(const DateTime& earlier) const;

  bool operator==(const DateTime&) const = default;

private:
  TimePoint instant_{};
  int offsetMinutes_ = 0;
};

} // namespace engine
