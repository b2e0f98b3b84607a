// The board's tallies as one JSON document:
//   { "program", "version",
//     "board":  { "name", "operator", "netAddress", "city" },
//     "period": { "start", "today" },                       ISO dates (null: no date)
//     "messages": total over all areas,
//     "areas": [ { "board", "name", "periodStart", "messages", "posterCount",
//                  "posters": [ { "name", "address", "messages", "textBlocks",
//                                 "blocksPerMessage", "averageSize" } ] } ] }
// Areas in the order of the area list, posters in the order of the area report.
#pragma once

#include <string>

#include "exporter/export_state.h"

namespace exporter {

// The document, compact, with a line end behind it.
std::string JsonDocument(const BoardTallies& board);

}  // namespace exporter
