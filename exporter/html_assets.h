// The style sheet and the one script of the web page, written into it inline.
#pragma once

#include <string_view>

namespace exporter {

// Layout for a phone and a desktop alike: one column, tables that scroll sideways on
// their own, charts as wide as the column.
extern const std::string_view kPageStyle;

// Makes every table of class "sortable" sortable by any column: a click on a heading
// sorts by it, a second click reverses. Numbers sort as numbers, texts without regard
// to case; equal values keep the order of the area report. Without the script the
// tables stay in that order.
extern const std::string_view kSortScript;

}  // namespace exporter
