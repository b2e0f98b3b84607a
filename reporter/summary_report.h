// SUMMARY.RPT: the areas with messages in the period and the run's total.
#pragma once

#include "reporter/reporter_state.h"

namespace reporter {

// Writes SummaryPath + "\SUMMARY.RPT", closed deferred like the area reports.
void WriteSummaryReport(RunState& state);

}  // namespace reporter
