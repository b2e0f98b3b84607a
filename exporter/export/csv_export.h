// The board's tallies as CSV (RFC 4180): a header row, then one row per area and
// poster, areas in the order of the area list, posters in the order of the area report.
// An area without posters has one row whose poster fields are empty. Every row also
// carries the area's title and tally start, the board's name and the period. Rows end
// with CR LF; texts are UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "exporter/export/export_state.h"

namespace exporter {

// A field as it stands, or in double quotes with each quote doubled when it holds a
// comma, a quote, a CR or a LF.
std::string CsvField(std::string_view text);

// A text that a spreadsheet would take as a formula (its first character one of
// = + - @, a tab or a CR) with a ' in front, which the spreadsheet shows as text.
std::string CsvText(std::string_view text);

std::string CsvDocument(const BoardTallies& board);

// The same document handed to `write` in pieces of some 64 KB: the header row when made,
// each area's rows when the area is handed over, the rest by Finish.
class CsvStream {
 public:
  using Sink = std::function<void(std::string_view)>;
  CsvStream(const BoardTallies& board, Sink write);
  void Area(const AreaTallies& area);
  void Finish();

 private:
  Sink Write;
  std::string Out;
  std::string BoardColumns;  // the board name and the period, with the row's end
};

// --csv-periods: a header row, then one row per area, period and poster: each area (in
// the order of the area list, then the areas only the history still knows) with its
// closed periods, oldest first, and the current period (period_end empty), the posters
// as in CsvDocument; a period without posters has one row whose poster fields are empty.
std::string CsvPeriodsDocument(const BoardTallies& board);
// The same document handed to `write` piece by piece, an area at a time, so that a long
// history is never held whole.
void WriteCsvPeriods(const BoardTallies& board, const std::function<void(std::string_view)>& write);

}  // namespace exporter
