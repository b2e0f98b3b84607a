#include "exporter/html_charts.h"

#include <algorithm>

#include "exporter/html_text.h"

namespace exporter {
namespace {

// Drawn small, so that on a phone the labels stay readable once the chart is scaled
// down to the screen's width.
constexpr uint32_t kChartWidth = 480;
constexpr uint32_t kLabelRight = 166;      // labels end here, right-aligned
constexpr uint32_t kBarLeft = 172;
constexpr uint32_t kBarSpace = 250;        // the longest bar
constexpr uint32_t kRowHeight = 22;
constexpr uint32_t kBarHeight = 14;
constexpr size_t kLabelCharacters = 24;

std::string Number(uint32_t value) { return std::to_string(value); }

// A bar of a value above 0 is at least one unit long, so that it shows.
uint32_t BarLength(uint32_t value, uint32_t largest) {
  if (value == 0 || largest == 0) return 0;
  return std::max<uint32_t>(1, static_cast<uint32_t>(uint64_t{value} * kBarSpace / largest));
}

std::string BarRow(const ChartBar& bar, uint32_t row, uint32_t largest) {
  const uint32_t top = row * kRowHeight;
  const uint32_t length = BarLength(bar.Value, largest);
  const uint32_t textBase = top + kRowHeight / 2 + 4;
  std::string svg = "<g><title>" + HtmlText(bar.Label) + ": " + Number(bar.Value) + "</title>";
  svg += "<text class=\"label\" x=\"" + Number(kLabelRight) + "\" y=\"" + Number(textBase) +
         "\" text-anchor=\"end\">" + ShortHtmlText(bar.Label, kLabelCharacters) + "</text>";
  svg += "<rect class=\"bar\" x=\"" + Number(kBarLeft) + "\" y=\"" +
         Number(top + (kRowHeight - kBarHeight) / 2) + "\" width=\"" + Number(length) +
         "\" height=\"" + Number(kBarHeight) + "\"/>";
  svg += "<text class=\"value\" x=\"" + Number(kBarLeft + length + 5) + "\" y=\"" +
         Number(textBase) + "\">" + Number(bar.Value) + "</text></g>";
  if (!bar.Link.empty()) svg = "<a href=\"" + EscapeHtml(bar.Link) + "\">" + svg + "</a>";
  return svg + "\n";
}

}  // namespace

std::string BarChart(std::string_view caption, const std::vector<ChartBar>& bars) {
  if (bars.empty()) return {};
  uint32_t largest = 0;
  for (const ChartBar& bar : bars) largest = std::max(largest, bar.Value);
  const uint32_t height = static_cast<uint32_t>(bars.size()) * kRowHeight;
  std::string svg = "<svg class=\"chart\" role=\"img\" aria-label=\"" + EscapeHtml(caption) +
                    "\" viewBox=\"0 0 " + Number(kChartWidth) + " " + Number(height) + "\">\n";
  for (uint32_t row = 0; row < bars.size(); ++row) svg += BarRow(bars[row], row, largest);
  return svg + "</svg>\n";
}

}  // namespace exporter
