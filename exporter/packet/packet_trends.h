// --trends TAG: one more message of the packet, the board over time as the echo reads it.
// Its lines, at most kLongestTrendsLine characters each, code page 437:
//
//   a box with the board's name and the report period, a rule of '~' under it
//   the newest period of the history against the one before: messages and posters, each
//   with its change
//   the new posters (never seen before) and those gone quiet (posted last period, not
//   this one), while the history holds a count of the current period; the areas
//   without a message for three periods (by title); each list in columns, two names to
//   a line or one title
//   the top ten of each of the last 12 periods, newest first, every place with its
//   movement against the period before
//
// Made of the whole board's trends (the areas that are not private, robots left out, the
// spellings of one person merged), with its texts cleaned as the packet cleans them.
#pragma once

#include <string>
#include <vector>

#include "exporter/export/export_state.h"

namespace exporter {

constexpr size_t kLongestTrendsLine = 79;

// The message's lines; `board` holds a history (board.Trend.Board.Periods not empty).
std::vector<std::string> TrendsReportLines(const BoardTallies& board);

// Whether the board has trends to post: korvan.db was there and holds a period.
bool HasTrends(const BoardTallies& board);

}  // namespace exporter
