// The host clock set to a fixed moment, and the console kept in memory, each for the
// length of a test (report headings carry today's date; every program draws).
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/console_testing.h"
#include "platform/host/host_clock.h"
#include "platform/host/test_seams.h"

namespace suite_test {

// Reads the clock from `source` until the end of the scope, then from the host again.
class FixedClock {
 public:
  explicit FixedClock(dos::ClockSource source) { dos::SetClockForTesting(source); }
  ~FixedClock() { dos::SetClockForTesting(nullptr); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
};

// The console in memory with `keys` to read, finished at the end of the scope.
class MemoryConsole {
 public:
  explicit MemoryConsole(std::string_view keys = {}) { con::StartMemory(keys); }
  ~MemoryConsole() { con::Finish(); }
  MemoryConsole(const MemoryConsole&) = delete;
  MemoryConsole& operator=(const MemoryConsole&) = delete;
};

}  // namespace suite_test
