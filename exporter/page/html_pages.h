// Where the pages of the site go: the index page into the file the command line names,
// and beside it one page per area, named after it: "stats.html" has "stats-area-1.html",
// "stats-area-2.html", ... (a name without .html or .htm gets ".html" behind).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exporter/export/export_state.h"
#include "exporter/page/html_page.h"

namespace exporter {

struct SiteFiles {
  std::string Index;  // DOS names, as the suite takes names
  std::vector<std::string> Areas;
};

SiteFiles SiteFileNames(std::string_view indexName, size_t areaCount);

// The last part of each name, with every byte outside letters, digits and "-._~"
// written as %XX, so that any file name makes a working relative link.
SiteLinks LinksOf(const SiteFiles& files);

// The index page of the closed period `number` (1 the oldest of the history, which only
// ever adds periods, so that a number keeps its period even when two /n fall on one
// day): "stats.html" has "stats-period-1.html", with its area pages beside it as any
// index has them ("stats-period-1-area-1.html").
std::string ClosedIndexName(std::string_view indexName, size_t number);
// A closed period as the pages show a board: its areas' tallies as they were at its /n.
BoardTallies ClosedBoardTallies(const BoardTallies& board, const ClosedBoard& period);

// Writes the pages of each closed period that has none yet (a closed period's pages never
// change), every area page, then the index page, each complete or not at all (a temporary
// file renamed into place): the index never links to a page that is not yet in place,
// and an index that can't be created stops the run before any area page is replaced.
// An area page of an earlier run with more areas is left as it was.
void WriteHtmlPages(std::string_view indexName, const BoardTallies& board);

}  // namespace exporter
