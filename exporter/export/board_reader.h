// Reads the board's tallies from KORVANEX's working folder, changing nothing: the
// configuration, the area list (AREAS.RPT, else AREAS.BBS, as KORVANEX chooses) and
// every area's tally file, opened for reading only.
#pragma once

#include <string_view>

#include "exporter/export/export_state.h"
#include "shared/config_record.h"

namespace exporter {

// One area's tally file (a DOS name), read only. A missing file (KORVANEX has not
// processed the area yet) gives no posters and no period start (0); so does an empty
// one (a new period whose first count has not run). A file of 1 to 3 bytes, or one
// whose records are not whole, is a read beyond the end of the file (100), as in
// KORVANEX. At most 1024 records are taken.
// Without `records` the file is read and checked alike but its records are not decoded:
// no posters, no message total.
AreaTallies ReadTallyFile(std::string_view dosName, bool records = true);

// Puts the posters most active first, in the order of the area report. A tally file that
// a report run saved is already sorted (ascending posts; the report lists it from the
// end), and the report's quicksort is not stable: sorting it again could swap authors
// of equal counts, so only a table in another order goes through that sort.
void PutInReportOrder(std::vector<shared::PosterRecord>& posters);

// The configuration's board with every named area of the area list, its title and its
// tallies, stamped with the time of generation. Without `holdTallies` every tally file
// is read and checked (with the same stops) but its records are not kept: the board's
// TalliesHeld is false and ReadAreaTallies reads them again when they are needed.
BoardTallies ReadBoard(const shared::ConfigRecord& config, int32_t today, bool holdTallies = true);

// Reads an area of the area list's tally file into it: period start, posters (in the
// order of the area report, or as the file holds them where `reportOrder` is false),
// their messages.
void ReadAreaTallies(const shared::ConfigRecord& config, AreaTallies& area,
                     bool reportOrder = true);

}  // namespace exporter
