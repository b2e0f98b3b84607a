// The per-area poster report.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reporter/reporter_state.h"

namespace reporter {

// Sorts poster records L to R (1-based) by posts, ascending, with the exact quicksort
// whose order of equal counts the reports rely on. R < L leaves everything unchanged.
void SortPosters(RunState& state, int16_t left, int16_t right);
// Writes AreaReportPath + "\" + file base name + ".rpt" for the current area. The file
// is closed deferred: it replaces the old one when the run commits its replacements.
// A record with 0 posts is raised to 1 post on the way (the record keeps it).
void WriteAreaReport(RunState& state);
// The lines of an area report as WriteAreaReport writes them, without their line ends:
// the headings with the period from the area's start to `today`, then, when there are
// posters (most active first), one line each and the area's total. A record of 0 posts
// is shown as 1 post.
std::vector<std::string> AreaReportLines(const shared::ConfigRecord& config,
                                         const AreaEntry& area,
                                         std::span<const PosterRecord> posters, int32_t today);

}  // namespace reporter
