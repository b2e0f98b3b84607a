// The board's tallies as a small site of self-contained web pages (UTF-8, inline style
// and script, no outside resource): an index page with the board, the period, a chart
// of the busiest areas and a table of every area with its top poster (a jump list by
// title above it, and a filter box with the script), and beside it one page per area
// with its chart and the full table of its posters, sortable by any column. Every
// poster is reached by plain links, with or without the script.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "exporter/export/export_state.h"

namespace exporter {

// Posters shown in an area's chart on its page, which lists them all in its table.
constexpr size_t kTopPosters = 10;

// How the pages link to one another: file names relative to the index page's folder,
// already made safe for a URL.
struct SiteLinks {
  std::string Index;
  std::vector<std::string> Areas;  // one per area of the board, in its order
  // The board's JSON and CSV when they lie beside the index (its name with .json and
  // .csv); empty when not.
  std::string Json, Csv;
  // The closed periods' index pages, newest first: "2026-11-01 to 2026-11-30" and the link.
  std::vector<std::pair<std::string, std::string>> Closed;
  // On the pages of a closed period: the current index; empty on the current pages.
  std::string Current;
};

std::string IndexPage(const BoardTallies& board, const SiteLinks& links);
// The index's section of every area, as IndexPage writes it (empty for a board of none).
std::string AreaListHtml(const BoardTallies& board, const SiteLinks& links);
// The page of board.Areas[index].
std::string AreaPage(const BoardTallies& board, size_t index, const SiteLinks& links);

}  // namespace exporter
