// The board's tallies as one self-contained web page (UTF-8, inline style, SVG and
// script, no outside resource): the board and the period in the heading, a chart of the
// messages per area, and per area a chart of its top posters and the full table.
#pragma once

#include <cstddef>
#include <string>

#include "exporter/export_state.h"

namespace exporter {

// Posters shown in an area's chart; the table lists them all.
constexpr size_t kTopPosters = 10;

std::string HtmlPage(const BoardTallies& board);

}  // namespace exporter
