// TALVERIN's one operation: AREAS.RPT built from the board definitions in MESSAGES.RA.
#pragma once

#include <string>

#include "shared/config_record.h"

namespace area_list_maker {

// The state of one run, owned by main.
struct AreaListRun {
  shared::ConfigRecord Config;
  int AreaLinesWritten = 0;  // boards in use, one line each
  std::string ListName;      // AREAS.RPT as the run formed its name
};

// Shows the banner, loads korvanex.cfg (ending with 5 or 10 when it is missing or
// short), reads the 200 board records of AreaListPath + "/MESSAGES.RA" and writes
// AreaListPath + "/AREAS.RPT": the title line, ";", then one line per board in use.
// The earlier AREAS.RPT stays in place until the new one is complete, so a short
// MESSAGES.RA (error 100) leaves the old list as it was.
void BuildAreaList(AreaListRun& run);

// "TALVERIN 1.40 done: areas/AREAS.RPT written, 12 areas."
std::string ClosingLine(const AreaListRun& run);
// The closing line as the last line of a log; a terminal's screen does not show it.
void WriteClosingLine(const AreaListRun& run);

}  // namespace area_list_maker
