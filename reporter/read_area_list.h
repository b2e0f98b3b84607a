// Fills the area table from the area list of the configured area list directory.
#pragma once

#include "reporter/reporter_state.h"

namespace reporter {

// Reads AREAS.RPT (or AREAS.BBS when AREAS.RPT can't be opened) into area entries 1 to n,
// in the order of the lines; each gets message and poster count 0 and the report period
// start. Entries after n are left as they are. A missing file, or a number word that is
// not a whole number, is the run-time error stop.
void ReadAreaList(RunState& state);

}  // namespace reporter
