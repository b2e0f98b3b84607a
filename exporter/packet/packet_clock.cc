/*
 * Takes one reading of the system clock and derives the local date, the UTC offset and the first
 * serial from it, so they agree with one another. HoldSerialLock stands apart: it touches no
 * clock, but makes runs in one folder wait for each other.
 */
#include "exporter/packet/packet_clock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace exporter {
namespace {

int64_t UnixMillisecondsNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

PacketClock ReadPacketClock() {
  PacketClock clock;
  clock.UnixMilliseconds = UnixMillisecondsNow();
  const std::time_t seconds = static_cast<std::time_t>(clock.UnixMilliseconds / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  clock.Local.Year = static_cast<uint16_t>(local.tm_year + 1900);
  clock.Local.Month = static_cast<uint16_t>(local.tm_mon + 1);
  clock.Local.Day = static_cast<uint16_t>(local.tm_mday);
  clock.Local.Hour = static_cast<uint16_t>(local.tm_hour);
  clock.Local.Minute = static_cast<uint16_t>(local.tm_min);
  clock.Local.Second = static_cast<uint16_t>(local.tm_sec);
  // The milliseconds within the second, cut to hundredths: a remainder of 345 gives 34.
  clock.Local.Hundredths = static_cast<uint16_t>(clock.UnixMilliseconds % 1000 / 10);
  clock.UtcOffsetMinutes = static_cast<int32_t>(local.tm_gmtoff / 60);
  return clock;
}

uint32_t FirstSerial(const PacketClock& clock) {
  // The cast keeps the low 32 bits, which is the modulo 2^32 of the serial.
  return static_cast<uint32_t>(clock.UnixMilliseconds / kMillisecondsPerSerial);
}

std::string UtcOffsetText(int32_t minutes) {
  const int32_t size = minutes < 0 ? -minutes : minutes;
  char text[16];
  // The sign is printed apart from the digits: -30 becomes "-0030", where a signed hour of 0 would
  // have lost it.
  std::snprintf(text, sizeof text, "%s%02d%02d", minutes < 0 ? "-" : "", size / 60 % 100,
                size % 60);
  return text;
}

void HoldSerialLock() {
  // Kept open, and so locked, until the process ends.
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // A signal can break off the wait with EINTR; only then is the call repeated.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace exporter
