// Tests of the block time stamp: local date and time, fractions of a second cut.
#include "analysis/rdf/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace kz {
namespace {

using namespace std::chrono;

// The instant of a UTC date and time plus some milliseconds.
system_clock::time_point utc(int year, int month, int day, int h, int m, int s, int ms) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return system_clock::from_time_t(timegm(&t)) + milliseconds(ms);
}

TEST(DateTimeString, LocalDateAndTimeWithFractionsCut) {
  const struct {
    const char* zone;
    system_clock::time_point when;
    const char* stamp;
  } cases[] = {
      {"UTC0", utc(2024, 3, 5, 9, 7, 3, 0), "05-MAR-2024 09:07:03"},
      {"UTC0", utc(2023, 12, 31, 23, 59, 59, 900), "31-DEC-2023 23:59:59"},
      {"UTC0", utc(2024, 2, 29, 0, 0, 0, 999), "29-FEB-2024 00:00:00"},
      // Five hours west of UTC: the local clock's date and hour.
      {"EST5", utc(2024, 1, 1, 3, 30, 0, 0), "31-DEC-2023 22:30:00"},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(date_time_string(c.when), c.stamp) << c.zone << " " << c.stamp;
  }
  unsetenv("TZ");
  tzset();
}

TEST(DateTimeString, NowHasTheTwentyCharacterForm) {
  const std::string stamp = date_time_string();
  ASSERT_EQ(stamp.size(), 20u);
  EXPECT_EQ(stamp[2], '-');
  EXPECT_EQ(stamp[6], '-');
  EXPECT_EQ(stamp.substr(11, 1) + stamp[14] + stamp[17], " ::");
}

}  // namespace
}  // namespace kz
