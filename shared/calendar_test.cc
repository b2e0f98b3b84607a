#include "shared/calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string_view>

#include "platform/host/host_clock.h"
#include "platform/host/test_seams.h"

namespace shared {
namespace {

struct DateCase {
  uint16_t Year, Month, Day;  // as given to DayNumber (the day may run past its month)
  int32_t Number;
  uint16_t Weekday;
  std::string_view Text;
};

// Day numbers of real dates, and of days past the end or before the start of a month.
constexpr DateCase kDateCases[] = {
    {1993, 1, 1, 728007, 5, "Fri, Jan  1, 1993"},   {1992, 7, 3, 727825, 5, "Fri, Jul  3, 1992"},
    {1992, 2, 29, 727700, 6, "Sat, Feb 29, 1992"},  {1992, 3, 1, 727701, 0, "Sun, Mar  1, 1992"},
    {1999, 12, 31, 730562, 5, "Fri, Dec 31, 1999"}, {2000, 1, 1, 730563, 6, "Sat, Jan  1, 2000"},
    {2000, 2, 29, 730622, 2, "Tue, Feb 29, 2000"},  {1900, 3, 1, 694098, 4, "Thu, Mar  1, 1900"},
    {2099, 12, 31, 767087, 4, "Thu, Dec 31, 2099"}, {1993, 1, 40, 728046, 2, "Tue, Feb  9, 1993"},
    {1993, 2, 30, 728067, 2, "Tue, Mar  2, 1993"},  {1993, 3, 0, 728065, 0, "Sun, Feb 28, 1993"},
    {1900, 2, 29, 694097, 3, "Wed, Feb 29, 1900"},  {1900, 2, 28, 694096, 2, "Tue, Feb 28, 1900"},
    {1900, 1, 1, 694038, 0, "Sun, Jan  1, 1900"},   {1993, 3, 1, 728066, 1, "Mon, Mar  1, 1993"},
    {1992, 1, 1, 727641, 3, "Wed, Jan  1, 1992"},   {2026, 12, 1, 740394, 2, "Tue, Dec  1, 2026"},
};

TEST(CalendarTest, DateTableConvertsBothWays) {
  for (const DateCase& c : kDateCases) {
    SCOPED_TRACE(testing::Message() << c.Year << "-" << c.Month << "-" << c.Day);
    EXPECT_EQ(DayNumber(c.Year, c.Month, c.Day), c.Number);
    CalendarDate date = DayNumberToDate(c.Number);
    EXPECT_EQ(date.Weekday, c.Weekday);
    EXPECT_EQ(DateText(c.Number), c.Text);
    // A day inside its month comes back as given.
    if (c.Day >= 1 && c.Day <= 28) {
      EXPECT_EQ(date.Year, c.Year);
      EXPECT_EQ(date.Month, c.Month);
      EXPECT_EQ(date.Day, c.Day);
    }
  }
}

// Every day from 1 March of year 0 to 31 December 65534 comes back as the date it was
// computed from and follows the day before it by one: all 23.9 million of them, since a
// truncation that goes wrong does so on single days far apart.
TEST(CalendarTest, ConsecutiveDaysHaveConsecutiveNumbers) {
  const int32_t first = DayNumber(0, 3, 1);
  ASSERT_EQ(first, 123);
  const int32_t last = DayNumber(65534, 12, 31);
  CalendarDate previous = DayNumberToDate(first);
  ASSERT_EQ(previous.Year, 0);
  ASSERT_EQ(previous.Month, 3);
  ASSERT_EQ(previous.Day, 1);
  for (int32_t n = first + 1; n <= last; ++n) {
    CalendarDate date = DayNumberToDate(n);
    bool nextDay =
        date.Day == previous.Day + 1 && date.Month == previous.Month && date.Year == previous.Year;
    bool nextMonth = date.Day == 1 &&
                     ((date.Month == previous.Month + 1 && date.Year == previous.Year) ||
                      (date.Month == 1 && previous.Month == 12 && date.Year == previous.Year + 1));
    // Inside its month: "32 January" would also count on to the right number.
    int32_t nextMonthStart = date.Month == 12
                                 ? DayNumber(static_cast<uint16_t>(date.Year + 1), 1, 1)
                                 : DayNumber(date.Year, static_cast<uint16_t>(date.Month + 1), 1);
    bool inMonth = date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && n < nextMonthStart;
    if (!(nextDay || nextMonth) || !inMonth || DayNumber(date.Year, date.Month, date.Day) != n ||
        date.Weekday != static_cast<uint16_t>((n + 5) % 7)) {
      FAIL() << n << " gives " << date.Year << "-" << date.Month << "-" << date.Day << " weekday "
             << date.Weekday << " after " << previous.Year << "-" << previous.Month << "-"
             << previous.Day;
    }
    previous = date;
  }
  EXPECT_EQ(previous.Year, 65534);
  EXPECT_EQ(previous.Month, 12);
  EXPECT_EQ(previous.Day, 31);
}

TEST(CalendarTest, YearsWithoutCenturyExceptionAreLeapYears) {
  for (uint16_t year : std::initializer_list<uint16_t>{1900, 1992, 2000, 2100}) {
    EXPECT_EQ(DayNumber(year, 3, 1) - DayNumber(year, 1, 1), 60) << year;
  }
  for (uint16_t year : std::initializer_list<uint16_t>{1993, 1999, 2101}) {
    EXPECT_EQ(DayNumber(year, 3, 1) - DayNumber(year, 1, 1), 59) << year;
  }
}

TEST(CalendarTest, DateTextHasItsFieldWidths) {
  struct {
    uint16_t Year, Month, Day;
    std::string_view Text;
  } cases[] = {
      {1000, 3, 1, "Sat, Mar  1, 1000"},   {9999, 12, 31, "Tue, Dec 31, 9999"},
      {999, 5, 10, "Thu, May 10,  999"},   {5, 6, 7, "Mon, Jun  7,    5"},
      {12345, 8, 9, "Fri, Aug  9, 12345"},
  };
  for (const auto& c : cases) {
    int32_t n = DayNumber(c.Year, c.Month, c.Day);
    EXPECT_EQ(DateText(n), c.Text) << c.Year;
  }
  for (int32_t n = DayNumber(1000, 1, 1); n <= DayNumber(9999, 12, 31); n += 1013) {
    EXPECT_EQ(DateText(n).size(), 17u) << n;
  }
}

// Numbers of no date (a damaged file can hold 0) show a placeholder month and a real
// weekday; no table is read outside its entries.
TEST(CalendarTest, NumbersOfNoDateGiveATextWithinTheTables) {
  EXPECT_EQ(DateText(0), "Fri, ???  0,    0");
  EXPECT_EQ(DateText(-1), "Thu, ??? 65535,    0");
  const std::string_view weekdays[] = {"Sun, ", "Mon, ", "Tue, ", "Wed, ",
                                       "Thu, ", "Fri, ", "Sat, "};
  for (int32_t n :
       {INT32_MIN, INT32_MIN + 1, -800000, -366, -2, 1, 60, 122, INT32_MAX - 1, INT32_MAX}) {
    std::string text = DateText(n);
    SCOPED_TRACE(text);
    ASSERT_GE(text.size(), 17u);
    EXPECT_NE(std::find(std::begin(weekdays), std::end(weekdays), text.substr(0, 5)),
              std::end(weekdays));
    EXPECT_LT(DayNumberToDate(n).Weekday, 7);
  }
}

dos::DateTime FixedClock() {
  dos::DateTime now;
  now.Year = 2026;
  now.Month = 12;
  now.Day = 24;
  now.Hour = 23;
  now.Minute = 59;
  now.Second = 58;
  now.Hundredths = 99;
  return now;
}

TEST(CalendarTest, TodayAndTimeOfDayComeFromTheClock) {
  dos::SetClockForTesting(FixedClock);
  EXPECT_EQ(TodayDayNumber(), DayNumber(2026, 12, 24));
  EXPECT_EQ(TodayDayNumber(), 740417);
  EXPECT_EQ(SecondsOfDay(), 23 * 3600 + 59 * 60 + 58);
  dos::SetClockForTesting(nullptr);
}

}  // namespace
}  // namespace shared
