// Day numbers and the date text. The conversions use the floating-point constants
// 30.6001, 365.25 and 122.1 with truncation toward zero; the numbering is part of the
// configuration and tally file formats, so it must come out exactly this way.
#include "shared/calendar.h"

#include <array>
#include <cmath>
#include <string_view>

#include "platform/host/host_clock.h"

namespace shared {
namespace {

constexpr double kDaysPerMonth = 30.6001;
constexpr double kDaysPerYear = 365.25;
constexpr double kYearShift = 122.1;

constexpr std::array<std::string_view, 7> kWeekdayNames = {"Sun, ", "Mon, ", "Tue, ", "Wed, ",
                                                           "Thu, ", "Fri, ", "Sat, "};
constexpr std::array<std::string_view, 13> kMonthNames = {"??? ", "Jan ", "Feb ", "Mar ", "Apr ",
                                                          "May ", "Jun ", "Jul ", "Aug ", "Sep ",
                                                          "Oct ", "Nov ", "Dec "};

int64_t Trunc(double value) { return static_cast<int64_t>(std::trunc(value)); }

std::string RightAligned(int64_t value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace

int32_t DayNumber(uint16_t year, uint16_t month, uint16_t day) {
  int64_t shiftedMonth = month <= 2 ? month + 13 : month + 1;
  int64_t shiftedYear = month <= 2 ? int64_t{year} - 1 : int64_t{year};
  int64_t a = Trunc(static_cast<double>(shiftedMonth) * kDaysPerMonth);
  int64_t b = Trunc(static_cast<double>(shiftedYear) * kDaysPerYear);
  return static_cast<int32_t>(a + b + day);
}

// Numbers that belong to no date (below 123) give a month outside 1 to 12, as the
// arithmetic makes it. Month is an unsigned 16-bit value when the year is adjusted, so
// a month of "-1" (65535) is not below 3. The weekday is always 0 to 6.
CalendarDate DayNumberToDate(int32_t dayNumber) {
  double n = static_cast<double>(dayNumber);
  int64_t y = Trunc((n - kYearShift) / kDaysPerYear);
  int64_t yearDays = Trunc(static_cast<double>(y) * kDaysPerYear);
  int64_t m = Trunc(static_cast<double>(dayNumber - yearDays) / kDaysPerMonth);
  int64_t day = dayNumber - yearDays - Trunc(static_cast<double>(m) * kDaysPerMonth);
  CalendarDate date;
  date.Month = static_cast<uint16_t>(m < 14 ? m - 1 : m - 13);
  date.Year = static_cast<uint16_t>(date.Month < 3 ? y + 1 : y);
  date.Day = static_cast<uint16_t>(day);
  int64_t weekday = (int64_t{dayNumber} + 5) % 7;
  date.Weekday = static_cast<uint16_t>(weekday < 0 ? weekday + 7 : weekday);
  return date;
}

int32_t TodayDayNumber() {
  dos::DateTime now = dos::Now();
  return DayNumber(now.Year, now.Month, now.Day);
}

// A month outside 1 to 12 (a day number of no date, such as 0 from a damaged file)
// shows as "??? " in the month's place; no name table is read outside its entries.
std::string DateText(int32_t dayNumber) {
  CalendarDate date = DayNumberToDate(dayNumber);
  std::string text(kWeekdayNames[date.Weekday % kWeekdayNames.size()]);
  text += kMonthNames[date.Month < kMonthNames.size() ? date.Month : 0];
  text += RightAligned(date.Day, 2);
  text += ", ";
  text += RightAligned(date.Year, 4);
  return text;
}

int32_t SecondsOfDay() {
  dos::DateTime now = dos::Now();
  return now.Hour * 3600 + now.Minute * 60 + now.Second;
}

}  // namespace shared
