// Horizontal bar charts drawn as inline SVG: one row a bar, the label on the left, the
// value behind the bar. The drawing scales with the page's width (viewBox).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exporter {

struct ChartBar {
  std::string Label;   // code page 437 bytes, escaped on the way out
  uint32_t Value = 0;
  std::string Link;    // a fragment such as "#area-2", or empty
};

// An <svg> element with `caption` as its accessible name; no bars give an empty text.
std::string BarChart(std::string_view caption, const std::vector<ChartBar>& bars);

}  // namespace exporter
