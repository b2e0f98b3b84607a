// The board's tallies as CSV (RFC 4180): a header row, then one row per area and
// poster, areas in the order of the area list, posters in the order of the area report.
// An area without posters has no row. Rows end with CR LF; texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "exporter/export_state.h"

namespace exporter {

// A field as it stands, or in double quotes with each quote doubled when it holds a
// comma, a quote, a CR or a LF.
std::string CsvField(std::string_view text);

std::string CsvDocument(const BoardTallies& board);

}  // namespace exporter
