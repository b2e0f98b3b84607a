// The per-area poster report and the summary report.
#pragma once

#include <cstdint>
#include <string>

#include "reporter/reporter_state.h"

namespace reporter {

// Sorts poster records L to R (1-based) by posts, ascending, with the exact quicksort
// whose order of equal counts the reports rely on. R < L leaves everything unchanged.
void SortPosters(RunState& state, int16_t left, int16_t right);
// Writes AreaReportPath + "\" + file base name + ".rpt" for the current area. The file
// is closed deferred: it replaces the old one when the run commits its replacements.
// A record with 0 posts is raised to 1 post on the way (the record keeps it).
void WriteAreaReport(RunState& state);
// Writes SummaryPath + "\SUMMARY.RPT", closed deferred like the area reports.
void WriteSummaryReport(RunState& state);

// A number in decimal with blanks in front up to `width`; never cut.
std::string NumberText(uint32_t value, int width);

}  // namespace reporter
