// The style sheet and the scripts of the web pages, written into them inline. They are
// page_style.css, sort_script.js and filter_script.js beside this file; the build makes
// their constants. A page carries only the script it uses.
#pragma once

#include <string_view>

namespace exporter {

// Layout for a phone and a desktop alike, light or dark as the visitor's system is: one
// column, tables that scroll in their own box under a heading row that stays in view
// (on a phone sideways too, which a line above the table says), charts as wide as the
// column with labels cut where they would not fit and shown whole on hover and focus.
// Table rows after the first 40 are neither laid out nor painted while out of view
// (content-visibility), so that a table of 1024 posters loads and sorts as fast as a
// small one; the rows are grids of fixed columns for that. The first 40, more than the
// table's box shows at once, are laid out at once: a box that holds fewer rows than it
// could has its true height from the first frame, so nothing below it moves; the heading
// row has a fixed height, which the script's buttons put into it keep. Printed, a
// table runs over as many sheets as it needs, every row on paper.
extern const std::string_view kPageStyle;

// Makes every table of class "sortable" sortable by any column: a click on a heading
// sorts numbers largest first and texts from A, a click on the column sorted by
// reverses; the heading sorted by carries aria-sort from the start. Numbers sort as
// numbers, grouped ones ("1,234") too, texts without regard to case; equal values keep
// the order of the area report. Without the script the tables stay in that order.
extern const std::string_view kSortScript;

// The index's filter box over its table of areas (id "areas"), put into the element of
// class "filter" whose room the page keeps for it.
extern const std::string_view kFilterScript;

}  // namespace exporter
