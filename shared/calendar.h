// Day numbers: a signed 32-bit count of days (1 January 1993 is 728007) that counts every
// year divisible by 4 as a leap year. Stored in korvanex.cfg and the tally files.
#pragma once

#include <cstdint>
#include <string>

namespace shared {

struct CalendarDate {
  uint16_t Year = 0;
  uint16_t Month = 0;
  uint16_t Day = 0;
  uint16_t Weekday = 0;  // 0 is Sunday
};

int32_t DayNumber(uint16_t year, uint16_t month, uint16_t day);
// Weekday is 0 to 6 for every number, negative ones included.
CalendarDate DayNumberToDate(int32_t dayNumber);
int32_t TodayDayNumber();
// "Fri, Jan  1, 1993": weekday, month, day right-aligned in 2, ", ", year right-aligned in 4.
// A number of no date (below 123, such as 0 from a damaged file) shows "??? " for its
// month: DateText(0) is "Fri, ???  0,    0".
std::string DateText(int32_t dayNumber);
// Hour * 3600 + minute * 60 + second of the host clock.
int32_t SecondsOfDay();

}  // namespace shared
