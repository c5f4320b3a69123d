/*
 * Checks MD5 hashing against fixed digests, and date-times through writing, parsing, arithmetic
 * and the current time. The date tests mostly build a moment with the Local helper, or parse one,
 * and compare the text it is written as, since that text shows both the moment and its offset. The
 * last test swaps in a fixed wall clock and a fixed time zone, so its result does not depend on
 * the machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/App.h"
#include "engine/DateTime.h"
#include "engine/Md5.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using namespace std::chrono;

TEST(Md5, LowercaseHexOfTheBytes) {
  const struct {
    // A std::string rather than a C string, because one case holds a zero byte: its explicit
    // length of 3 keeps all of "a\0b", which would otherwise end after the "a".
    std::string text;
    const char* hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"https://cdn.example.com/stories/12/bg_beach.png", "1a534fadb39a012a5892958b44c0b39e"},
      // UTF-8 bytes, not code points or UTF-16 units.
      {"https://cdn.example.com/caf\xc3\xa9/\xc3\xa9t\xc3\xa9.png", "1a0fe77824e614ac1b5022329578ca6a"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.text), c.hex) << c.text;
}

// The moment whose local date and time at `offset` minutes are the given ones.
DateTime Local(int y, unsigned mo, unsigned d, int h, int mi, int s, std::int64_t ticks, int offset) {
  // The local reading is first treated as if it were UTC; the next line takes the offset away to
  // get the real moment. 10:20:30 at 60 minutes becomes 09:20:30 UTC, and 23:59:59 at -330 becomes
  // 05:29:59 UTC on the following day.
  const auto local = sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
  // One tick is 100 ns, so 1234567 ticks are 0.1234567 s. The cast to ticks comes before the
  // addition so that the fraction is not lost in whole seconds.
  return DateTime(time_point_cast<DateTime::Ticks>(local) + DateTime::Ticks(ticks) - minutes(offset), offset);
}

// Trailing zeros of the fraction are dropped and leading ones kept: 100000 ticks give ".01", 1
// tick gives ".0000001", and 0 ticks give no point at all. The 1969 case lies one tick before the
// epoch, so splitting it into day and time has to round down, not towards zero.
TEST(DateTime, WritesLocalTimeWithAtMostSevenFractionalDigits) {
  const struct {
    DateTime time;
    const char* text;
  } cases[] = {
      {Local(2021, 3, 4, 10, 20, 30, 1234567, 60), "2021-03-04T10:20:30.1234567+01:00"},
      {Local(2021, 3, 4, 10, 20, 30, 0, 60), "2021-03-04T10:20:30+01:00"},
      {Local(2022, 6, 1, 0, 0, 0, 5000000, 0), "2022-06-01T00:00:00.5+00:00"},
      {Local(2023, 1, 15, 8, 0, 0, 100000, 120), "2023-01-15T08:00:00.01+02:00"},
      {Local(1999, 12, 31, 12, 0, 0, 1, 840), "1999-12-31T12:00:00.0000001+14:00"},
      {Local(2020, 12, 31, 23, 59, 59, 0, -330), "2020-12-31T23:59:59-05:30"},
      {Local(2024, 2, 29, 23, 59, 59, 9999999, -600), "2024-02-29T23:59:59.9999999-10:00"},
      {Local(1969, 12, 31, 23, 59, 59, 9999999, 0), "1969-12-31T23:59:59.9999999+00:00"}, // before the epoch
      {DateTime(), "1970-01-01T00:00:00+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.time.ToString(), c.text);
}

// Each accepted spelling is compared with the one form ToString writes, which shows that the
// offset is kept along with the moment.
TEST(DateTime, ReadsIsoDateTimesWithAnOffset) {
  const struct {
    const char* text;
    const char* canonical;
  } cases[] = {
      {"2021-03-04T10:20:30.1234567+01:00", "2021-03-04T10:20:30.1234567+01:00"},
      {"2021-03-04T09:20:30.1234567Z", "2021-03-04T09:20:30.1234567+00:00"},
      {"2021-03-04t09:20:30z", "2021-03-04T09:20:30+00:00"},
      {"20210304T102030,5+0100", "2021-03-04T10:20:30.5+01:00"},
      {"2021-03-04T10:20+01:00", "2021-03-04T10:20:00+01:00"},
      {"2021-03-04T10:20:30.123456789-08:00", "2021-03-04T10:20:30.1234567-08:00"}, // beyond 100 ns dropped
      {"2021-03-04T10:20:30+01", "2021-03-04T10:20:30+01:00"},
      {"2021-03-04T10:20:30.000+05:45", "2021-03-04T10:20:30+05:45"},
      {"2021-03-04T24:00:00+00:00", "2021-03-05T00:00:00+00:00"}, // the end of the day
      {"2016-12-31T23:59:60Z", "2017-01-01T00:00:00+00:00"},      // a leap second
  };
  for (const auto& c : cases) {
    auto parsed = DateTime::Parse(c.text);
    // Stops the test here on a refused text, since the next line dereferences the result.
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->ToString(), c.canonical) << c.text;
  }
  // The offset changes how the moment is written, not the moment.
  EXPECT_EQ(DateTime::Parse("2021-03-04T10:20:30+01:00")->Instant(),
            DateTime::Parse("2021-03-04T09:20:30Z")->Instant());
}

// Many of these are one step away from an accepted text: 24:00:00 is read but 24:00:01 is not, and
// second 60 is read but 61 is not.
TEST(DateTime, RefusesWhatIsNotAnIsoDateTimeWithOffset) {
  for (const char* text : {
           "",
           "2021-03-04T10:20:30",       // no offset
           "2021-03-04",                // no time
           "2021-03-04 10:20:30+01:00", // no T
           "2021-13-04T10:20:30Z",
           "2021-02-29T10:20:30Z", // not a leap year
           "2021-04-31T10:20:30Z",
           "2021-03-04T25:00:00Z",
           "2021-03-04T24:00:01Z",
           "2021-03-04T10:60:00Z",
           "2021-03-04T10:20:61Z",
           "2021-03-04T10:20:30+24:00",
           "2021-03-04T10:20:30+01:60",
           "2021-03-04T10:20:30+1:00",
           "2021-03-04T10:20:30.Z",
           "2021-03-04T10:20:30Z junk",
           "21-03-04T10:20:30Z",
           "2021-0304T102030Z", // extended and basic mixed
           "2021-03-04T10:20:30+01:00:00",
       })
    EXPECT_FALSE(DateTime::Parse(text)) << text;
}

TEST(DateTime, WrittenTextReadsBackAsTheSameMoment) {
  // Two of the moments lie at the limits of 32-bit Unix seconds: 1901-12-13T20:45:52 UTC is the
  // lowest such second, here with 0.9 s added, and the 2038 one is 11:14:08 UTC, past the highest.
  for (const DateTime& time : {Local(2021, 3, 4, 10, 20, 30, 1234567, 60), Local(2038, 1, 19, 3, 14, 8, 7, -480),
                               Local(1901, 12, 13, 20, 45, 52, 9000000, 0), DateTime()}) {
    auto back = DateTime::Parse(time.ToString());
    ASSERT_TRUE(back) << time.ToString();
    EXPECT_EQ(*back, time) << time.ToString();
  }
}

TEST(DateTime, HoursSinceCountsFractions) {
  // 09:00 UTC, the reference for the three differences below.
  const DateTime start = Local(2021, 3, 4, 10, 0, 0, 0, 60);
  EXPECT_DOUBLE_EQ(Local(2021, 3, 4, 11, 30, 0, 0, 60).HoursSince(start), 1.5);
  EXPECT_DOUBLE_EQ(Local(2021, 3, 4, 10, 0, 0, 0, 0).HoursSince(start), 1.0); // same wall time, an hour later
  EXPECT_DOUBLE_EQ(start.HoursSince(Local(2021, 3, 5, 10, 0, 0, 0, 60)), -24.0);
}

// Sets TZ for the scope of the object.
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone) {
    // The value is copied before setenv runs, because the pointer from getenv may not stay valid
    // once the variable changes.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // An unset TZ is restored by removing it, as an empty value does not mean the same. tzset makes
  // the C library take up the change.
  ~ScopedTimeZone() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

private:
  std::optional<std::string> old_;
};

TEST(DateTime, NowIsTheAppWallClockInTheLocalZone) {
  test::TempDir dir;
  AppSettings settings;
  settings.dataDir = dir.Path();
  App app(settings);
  const auto fixed = sys_days(year(2021) / 3 / 4) + hours(9) + minutes(20) + seconds(30) + milliseconds(250);
  app.SetWallClock([&] { return system_clock::time_point(fixed); });

  // Has to be in place before Now is called, which looks up the local offset.
  ScopedTimeZone zone("XYZ-05:30"); // POSIX: five and a half hours east of UTC
  const DateTime now = DateTime::Now();
  EXPECT_EQ(now.Instant(), fixed);
  EXPECT_EQ(now.OffsetMinutes(), 330);
  // 09:20:30.25 UTC plus 5:30.
  EXPECT_EQ(now.ToString(), "2021-03-04T14:50:30.25+05:30");
}

} // namespace
} // namespace engine
