// The per-area poster report and the summary report.
#pragma once

#include <cstdint>

#include "reporter/reporter_state.h"

namespace reporter {

// Sorts poster records L to R (1-based) by posts, ascending, with the exact quicksort
// whose order of equal counts the reports rely on.
void SortPosters(RunState& state, int16_t left, int16_t right);
// Writes AreaReportPath + "\" + file base name + ".rpt" for the current area. The file
// is closed deferred: it replaces the old one when the run commits its replacements.
void WriteAreaReport(RunState& state);
// Writes SummaryPath + "\SUMMARY.RPT", closed deferred like the area reports.
void WriteSummaryReport(RunState& state);

}  // namespace reporter
