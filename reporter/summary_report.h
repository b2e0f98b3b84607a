// SUMMARY.RPT: the areas with messages in the period and the run's total.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reporter/reporter_state.h"

namespace reporter {

// Writes SummaryPath + "\SUMMARY.RPT", closed deferred like the area reports.
void WriteSummaryReport(RunState& state);
// Its lines as WriteSummaryReport writes them, without their line ends: the period from
// `periodStart` to `today`, a line per area with messages, in the order given, and the total.
std::vector<std::string> SummaryReportLines(const shared::ConfigRecord& config,
                                            int32_t periodStart,
                                            std::span<const AreaEntry> areas,
                                            uint16_t messageTotal, int32_t today);

}  // namespace reporter
