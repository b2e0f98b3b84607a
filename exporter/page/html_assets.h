// The style sheet and the one script of the web page, written into it inline. They are
// page_style.css and sort_script.js beside this file; the build makes their constants.
#pragma once

#include <string_view>

namespace exporter {

// Layout for a phone and a desktop alike, light or dark as the visitor's system is: one
// column, tables that scroll in their own box under a heading row that stays in view,
// charts as wide as the column with labels cut where they would not fit. Rows and area
// sections out of view are neither laid out nor painted (content-visibility), so that a
// table of 1024 posters or an index of 200 areas loads and sorts as fast as a small one;
// the rows are grids of fixed columns for that.
extern const std::string_view kPageStyle;

// Makes every table of class "sortable" sortable by any column: a click on a heading
// sorts by it, a second click reverses. Numbers sort as numbers, texts without regard
// to case; grouped numbers ("1,234") as numbers; equal values keep the order of the area
// report. Without the script the
// tables stay in that order.
extern const std::string_view kSortScript;

}  // namespace exporter
