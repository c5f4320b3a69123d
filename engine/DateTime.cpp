/*
 * Converts between ISO 8601 text and an instant in 100 ns ticks paired with a UTC offset in
 * minutes. Parse moves a Scanner from left to right, gives up at the first mismatch and subtracts
 * the offset to get UTC; ToString adds it back to print local time. Now reads the App's clock, so
 * a replaced clock governs it too.
 */
#include "engine/DateTime.h"

#include <ctime>

#include "engine/App.h"

namespace engine {

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr std::int64_t kTicksPerSecond = 10'000'000;

int LocalOffsetMinutes(std::chrono::system_clock::time_point instant) {
  const std::time_t t = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  // The offset is the one in force at that instant, daylight saving included; a failed conversion
  // counts as UTC.
  if (!::localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

// At least `width` digits, zero-padded (index files write thousands of these).
void AppendDigits(std::string& out, long long value, int width) {
  if (value < 0) out += '-';
  // Negated in unsigned arithmetic, because negating the lowest long long would overflow.
  unsigned long long rest = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
  char digits[24];
  int count = 0;
  // The body runs at least once, so 0 still yields a digit. Digits are collected lowest first and
  // written out in reverse.
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  while (count < width) digits[count++] = '0';
  while (count > 0) out += digits[--count];
}

// A cursor over the text being parsed.
class Scanner {
public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  // The '\0' at the end matches no digit or separator, so Take and IsDigit need no bounds check.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  bool IsDigit() const { return Peek() >= '0' && Peek() <= '9'; }
  // Exactly `count` digits.
  bool Number(int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
      if (!IsDigit()) return false;
      out = out * 10 + (text_[pos_++] - '0');
    }
    return true;
  }
  // One or more digits as 100 ns ticks of a fraction of a second.
  bool Fraction(std::int64_t& ticks) {
    if (!IsDigit()) return false;
    ticks = 0;
    // The first digit is worth 1,000,000 ticks, so "25" gives 2,500,000. After the seventh digit
    // the scale is 0, and further digits are consumed without effect.
    std::int64_t scale = kTicksPerSecond / 10;
    while (IsDigit()) {
      ticks += (text_[pos_++] - '0') * scale;
      scale /= 10;
    }
    return true;
  }

private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

} // namespace

DateTime DateTime::Now() { return Local(App::Get().Now()); }

DateTime DateTime::Local(std::chrono::system_clock::time_point instant) {
  return DateTime(std::chrono::time_point_cast<Ticks>(instant), LocalOffsetMinutes(instant));
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  Scanner s(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::int64_t fraction = 0;

  if (!s.Number(4, year)) return std::nullopt;
  // A dash after the year makes the later separators mandatory; without it the compact form is
  // expected, as in 20240131T0930Z.
  const bool extended = s.Take('-');
  if (!s.Number(2, month) || (extended && !s.Take('-')) || !s.Number(2, day)) return std::nullopt;
  if (!s.Take('T') && !s.Take('t')) return std::nullopt;
  if (!s.Number(2, hour) || (extended && !s.Take(':')) || !s.Number(2, minute)) return std::nullopt;
  // In the compact form a digit here can only begin the seconds, since a zone begins with Z or a
  // sign.
  const bool hasSeconds = extended ? s.Take(':') : s.IsDigit();
  if (hasSeconds) {
    if (!s.Number(2, second)) return std::nullopt;
    if ((s.Take('.') || s.Take(',')) && !s.Fraction(fraction)) return std::nullopt;
  }

  int offset = 0;
  if (s.Take('Z') || s.Take('z')) {
    offset = 0;
  } else {
    int sign = 0;
    if (s.Take('+'))
      sign = 1;
    else if (s.Take('-'))
      sign = -1;
    else
      return std::nullopt;
    int offsetHours = 0, offsetMinutes = 0;
    if (!s.Number(2, offsetHours)) return std::nullopt;
    // The offset's minutes may be left out: +02 alone gives 120.
    if (!s.AtEnd()) {
      if (extended && !s.Take(':')) return std::nullopt;
      if (!s.Number(2, offsetMinutes)) return std::nullopt;
    }
    if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
    // The sign covers both parts, so -05:30 gives -330.
    offset = sign * (offsetHours * 60 + offsetMinutes);
  }
  if (!s.AtEnd()) return std::nullopt;

  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // Refuses month 13 or 30 February, which Number lets through as plain digits.
  if (!date.ok()) return std::nullopt;
  // 24:00 is the end of the day; 60 is a leap second.
  const bool endOfDay = hour == 24 && minute == 0 && second == 0 && fraction == 0;
  if ((hour > 23 && !endOfDay) || minute > 59 || second > 60) return std::nullopt;

  // Hour 24 and second 60 carry over in this sum: 2024-01-31T24:00 becomes 1 February 00:00.
  const auto localTime = std::chrono::sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
  // Local time is UTC plus the offset, so 12:00+02:00 is stored as 10:00 UTC.
  const TimePoint instant = std::chrono::time_point_cast<Ticks>(localTime) + Ticks(fraction) - minutes(offset);
  return DateTime(instant, offset);
}

std::string DateTime::ToString() const {
  const TimePoint local = instant_ + minutes(offsetMinutes_);
  // Rounds towards the earlier day, which keeps the time within the day non-negative for instants
  // before 1970 as well.
  const auto day = floor<days>(local);
  const std::chrono::year_month_day date{std::chrono::sys_days(day)};
  const Ticks inDay = local - day;
  const std::int64_t totalTicks = inDay.count();
  const std::int64_t secondsInDay = totalTicks / kTicksPerSecond;
  std::int64_t fraction = totalTicks % kTicksPerSecond;

  std::string out;
  out.reserve(33);
  AppendDigits(out, static_cast<int>(date.year()), 4);
  out += '-';
  AppendDigits(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  AppendDigits(out, static_cast<unsigned>(date.day()), 2);
  out += 'T';
  AppendDigits(out, secondsInDay / 3600, 2);
  out += ':';
  AppendDigits(out, secondsInDay / 60 % 60, 2);
  out += ':';
  AppendDigits(out, secondsInDay % 60, 2);
  if (fraction != 0) {
    // Each trailing zero dropped also narrows the width, which preserves the leading zeros: 50
    // ticks become 5 in six digits, printed as .000005.
    int digits = 7;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    out += '.';
    AppendDigits(out, fraction, digits);
  }
  // Split from the absolute value, or both the hours and the minutes of -330 would carry a minus
  // sign.
  const int offset = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
  out += offsetMinutes_ < 0 ? '-' : '+';
  AppendDigits(out, offset / 60, 2);
  out += ':';
  AppendDigits(out, offset % 60, 2);
  return out;
}

double DateTime::HoursSince(const DateTime& earlier) const {
  // Compares instants, so the two offsets play no part; the result is negative when the argument
  // is the later one.
  return std::chrono::duration<double, std::ratio<3600>>(instant_ - earlier.instant_).count();
}

} // namespace engine
