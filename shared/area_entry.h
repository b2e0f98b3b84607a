// One message area of the area list with its counts: an entry of KORVANEX's area table,
// and what the area and summary reports tell of an area.
#pragma once

#include <cstdint>
#include <string>

namespace shared {

// The area table, and so the area list as it is read, holds at most this many areas.
constexpr int kAreaCount = 200;

struct AreaEntry {
  std::string Name;  // 1 to 15 letters and digits; empty: no area
  uint16_t BoardNumber = 0;
  uint16_t MessageCount = 0;  // wraps
  uint16_t PosterCount = 0;   // 0 to 1024
  int32_t PeriodStart = 0;    // day number
};

}  // namespace shared
