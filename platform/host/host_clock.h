// The host's local date and time.
#pragma once

#include <cstdint>

namespace dos {

struct DateTime {
  uint16_t Year = 0, Month = 0, Day = 0;
  uint16_t Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};

// The host's clock, or the one a test set (test_seams.h).
DateTime Now();

}  // namespace dos
