// Horizontal bar charts as plain HTML: a list, one item a bar, with the label on the
// left, the bar and the value behind it. The browser cuts a label that does not fit by
// its rendered width (with "…"), so no label runs out of the chart; the label's whole
// text stays in the page for readers and screen readers, shows on hover (its title and
// the row's style) and, for a bar with a link, on focus. A bar with a link is one link;
// an empty label shows as "(no name)".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exporter {

struct ChartBar {
  std::string Label;  // code page 437 bytes, escaped on the way out
  uint32_t Value = 0;
  std::string Link;  // an address already made safe for a URL, or empty
};

// An <ol> with `caption` as its accessible name; no bars give an empty text. Each bar's
// length is its share of the largest value, in tenths of a percent.
std::string BarChart(std::string_view caption, const std::vector<ChartBar>& bars);

}  // namespace exporter
