/*
 * Draws a chart as list markup: BarChart finds the largest value, and BarItem turns each value
 * into a bar width relative to it.
 */
#include "exporter/page/html_charts.h"

#include <algorithm>

#include "exporter/export/export_fields.h"
#include "exporter/page/html_text.h"

namespace exporter {
namespace {

constexpr uint32_t kPerMille = 1000;

// A bar of a value above 0 is at least a thousandth of the space long, so that it shows.
uint32_t BarLength(uint32_t value, uint32_t largest) {
  // A chart of zeros has a largest value of 0; this test keeps the division below from dividing by
  // it.
  if (value == 0 || largest == 0) return 0;
  // Widened first, as a value above 4,294,967 times 1000 overflows 32 bits. 1 of 5000 comes to 0
  // and is raised to 1, shown as 0.1%; 333 of 1000 gives 333, shown as 33.3%.
  return std::max<uint32_t>(1, static_cast<uint32_t>(uint64_t{value} * kPerMille / largest));
}

std::string Percent(uint32_t perMille) {
  return std::to_string(perMille / 10) + "." + std::to_string(perMille % 10) + "%";
}

std::string BarItem(const ChartBar& bar, uint32_t largest) {
  const std::string label = NameHtml(bar.Label);
  const std::string inner =
      "<span class=\"bl\" title=\"" + label + "\">" + label +
      "</span><span class=\"bb\" style=\"width:" + Percent(BarLength(bar.Value, largest)) +
      "\"></span><span class=\"bv\">" + GroupedNumber(bar.Value) + "</span>";
  if (bar.Link.empty()) return "<li class=\"row\">" + inner + "</li>\n";
  return "<li><a class=\"row\" href=\"" + EscapeHtml(bar.Link) + "\">" + inner + "</a></li>\n";
}

}  // namespace

std::string BarChart(std::string_view caption, const std::vector<ChartBar>& bars) {
  if (bars.empty()) return {};
  uint32_t largest = 0;
  for (const ChartBar& bar : bars) largest = std::max(largest, bar.Value);
  std::string html = "<ol class=\"bars\" aria-label=\"" + EscapeHtml(caption) + "\">\n";
  for (const ChartBar& bar : bars) html += BarItem(bar, largest);
  return html + "</ol>\n";
}

}  // namespace exporter
