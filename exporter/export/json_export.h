// The board's tallies as one JSON document:
//   { "program", "version", "schemaVersion", "generated" (RFC 3339 with offset),
//     "board":  { "name", "operator", "netAddress", "city" },
//     "period": { "start", "end", "today" },                ISO dates (null: no date)
//     "messages": total over all areas,
//     "people": the posters of the areas that are not private, each person once,
//     "history": whether korvan.db was there,
//     "areas": [ { "board", "name", "title", "periodStart" (null: no tallies yet),
//                  "messages", "posterCount",
//                  "days": [ { "day" (null: unknown), "messages" } ],
//                  "posters": [ { "name", "address", "messages", "textBlocks",
//                                 "blocksPerMessage", "averageSize" } ],
//                  "private", "trend" (null without korvan.db or for a private area) } ],
//     "closedPeriods": [ { "area", "board", "start", "end", "messages", "posterCount" } ],
//     "trends": { "board", "quietAreas", "topPosters": [ { "name", "messages", "areas" } ] }
//               (null without korvan.db),
//     "closedBoards": [ { "start", "end",
//                         "areas": [ { "name", "title", "messages", "posterCount" } ] } ] }
// where a trend is { "periods": [ { "start", "end", "messages", "posters" } ],
//   "weeks": [ { "monday", "messages" } ], "newPosters", "returningPosters", "quietPosters",
//   "tops": [ { "start", "end", "places": [ { "place", "name", "messages",
//                                              "previousPlace" } ] } ],
//   "heat" (7 weekdays from Monday, 24 hours each), "unplaced" }.
// Areas in the order of the area list, posters as korvastat shows them (export_state.h);
// days, closed periods and trends from the history (empty without korvan.db).
// korvastat.schema.json describes the document; its version is kJsonSchemaVersion.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "exporter/export/export_state.h"

namespace exporter {

// Raised when a member is removed or changes its meaning; new members leave it as it is.
constexpr int kJsonSchemaVersion = 2;

// The document, compact, with a line end behind it.
std::string JsonDocument(const BoardTallies& board);

// The same document handed to `write` in pieces of some 64 KB, an area at a time, so that
// it is never held whole: the head (everything before "areas", from the board's own
// fields and its areas' MessageTotal) when made, each area when handed over, the rest
// (closed periods, trends, closed boards) by Finish.
class JsonStream {
 public:
  using Sink = std::function<void(std::string_view)>;
  JsonStream(const BoardTallies& board, Sink write);
  void Area(const AreaTallies& area);
  void Finish();

 private:
  const BoardTallies& Board;
  Sink Write;
  std::string Out;
  size_t Areas = 0;
};

}  // namespace exporter
