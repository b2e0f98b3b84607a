// The per-area poster report.
#pragma once

#include "reporter/reporter_state.h"

namespace reporter {

// Sorts the current area's poster records into the report's order and writes
// AreaReportPath + "\" + file base name + ".rpt" for it. The file is closed deferred: it
// replaces the old one when the run commits its replacements. A record with 0 posts is
// raised to 1 post on the way (the record keeps it).
void WriteAreaReport(RunState& state);

}  // namespace reporter
