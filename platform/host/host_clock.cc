// The host's local date and time.
#include "platform/host/host_clock.h"

#include <sys/time.h>

#include <ctime>

#include "platform/host/test_seams.h"

namespace dos {

DateTime Now() {
  if (ClockSource testClock = internal::TestClock()) return testClock();
  timeval now;
  gettimeofday(&now, nullptr);
  std::tm local;
  localtime_r(&now.tv_sec, &local);
  DateTime result;
  result.Year = static_cast<uint16_t>(local.tm_year + 1900);
  result.Month = static_cast<uint16_t>(local.tm_mon + 1);
  result.Day = static_cast<uint16_t>(local.tm_mday);
  result.Hour = static_cast<uint16_t>(local.tm_hour);
  result.Minute = static_cast<uint16_t>(local.tm_min);
  result.Second = static_cast<uint16_t>(local.tm_sec);
  result.Hundredths = static_cast<uint16_t>(now.tv_usec / 10000);
  return result;
}

}  // namespace dos
