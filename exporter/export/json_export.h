// The board's tallies as one JSON document:
//   { "program", "version", "schemaVersion", "generated" (RFC 3339 with offset),
//     "board":  { "name", "operator", "netAddress", "city" },
//     "period": { "start", "end", "today" },                ISO dates (null: no date)
//     "messages": total over all areas,
//     "history": whether korvan.db was there,
//     "areas": [ { "board", "name", "title", "periodStart" (null: no tallies yet),
//                  "messages", "posterCount",
//                  "days": [ { "day" (null: unknown), "messages" } ],
//                  "posters": [ { "name", "address", "messages", "textBlocks",
//                                 "blocksPerMessage", "averageSize" } ] } ],
//     "closedPeriods": [ { "area", "board", "start", "end", "messages", "posterCount" } ] }
// Areas in the order of the area list, posters in the order of the area report; days and
// closed periods from the history (empty without korvan.db).
// korvastat.schema.json describes the document; its version is kJsonSchemaVersion.
#pragma once

#include <string>

#include "exporter/export/export_state.h"

namespace exporter {

// Raised when a member is removed or changes its meaning; new members leave it as it is.
constexpr int kJsonSchemaVersion = 2;

// The document, compact, with a line end behind it.
std::string JsonDocument(const BoardTallies& board);

}  // namespace exporter
