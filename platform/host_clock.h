// The host's local date and time.
#pragma once

#include <cstdint>

namespace dos {

struct DateTime {
  uint16_t Year = 0, Month = 0, Day = 0;
  uint16_t Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};

DateTime Now();
// Unit tests replace the clock; nullptr puts the host clock back.
using ClockSource = DateTime (*)();
void SetClockForTesting(ClockSource source);

}  // namespace dos
