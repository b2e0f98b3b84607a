// The board and each area over time, as sections of their pages: a strip of this
// period's figures with the change against the last, the messages per period and per
// week as column charts, who is new, back or gone quiet, the top ten of each period with
// its movement and when people write. Each chart is SVG written here, with its accessible
// name and the same figures as a table beside it for screen readers and scripts off.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/export/trends.h"

namespace exporter {

// One figure of the strip: its name, this period's value and the last period's (a
// negative one for none).
struct StripFigure {
  std::string Name;
  int64_t Now = 0;
  int64_t Before = -1;  // -1: nothing to compare with
  // What stands under the figure when it has nothing to compare with; empty for "no
  // period before".
  std::string Note;
};

// "<dl class="strip">" with a figure a cell; an empty text without figures.
std::string SummaryStrip(const std::vector<StripFigure>& figures);

// A column chart of `values` under `labels` (UTF-8), the last column marked as the
// current one, and its table. `id` names the chart's elements on the page.
std::string ColumnChart(std::string_view id, std::string_view caption,
                        const std::vector<std::string>& labels, const std::vector<int64_t>& values);

// Every section of `trend` for a page, `whose` naming the board or the area in the
// captions (UTF-8, not escaped); empty when the trend has no period.
std::string TrendSections(const Trends& trend, std::string_view id, std::string_view whose);

// The strip's figures of a trend: messages and posters of its last period against the
// one before.
std::vector<StripFigure> TrendFigures(const Trends& trend);

}  // namespace exporter
