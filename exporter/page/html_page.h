// The board's tallies as a small site of self-contained web pages (UTF-8, inline style
// and script, no outside resource): an index page with the board, the period, a chart
// of the messages per area and each area's five top posters, and beside it one page per area
// with its chart and the full table of its posters, sortable by any column. Every
// poster is reached by plain links, with or without the script.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exporter/export/export_state.h"

namespace exporter {

// Posters shown in an area's chart on its page, which lists them all in its table, and in
// its top list on the index, which stays small enough for 200 areas to load at once.
constexpr size_t kTopPosters = 10;
constexpr size_t kIndexTopPosters = 5;

// How the pages link to one another: file names relative to the index page's folder,
// already made safe for a URL.
struct SiteLinks {
  std::string Index;
  std::vector<std::string> Areas;  // one per area of the board, in its order
};

std::string IndexPage(const BoardTallies& board, const SiteLinks& links);
// The page of board.Areas[index].
std::string AreaPage(const BoardTallies& board, size_t index, const SiteLinks& links);

}  // namespace exporter
