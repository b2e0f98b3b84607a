#include "exporter/export/csv_export.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "exporter/export/export_fields.h"

namespace exporter {
namespace {

constexpr std::string_view kRowEnd = "\r\n";
// The first nine columns are those of the first version of the export, in their places.
constexpr std::string_view kHeaderRow =
    "board,area,rank,name,address,messages,text_blocks,blocks_per_message,average_size,"
    "area_title,area_period_start,board_name,period_start,period_end";
constexpr size_t kColumns = 14;

using Row = std::array<std::string, kColumns>;

// --csv-periods: one row per area, period and poster.
constexpr std::string_view kPeriodsHeaderRow =
    "board,area,period_start,period_end,rank,name,address,messages,text_blocks,"
    "blocks_per_message,average_size,area_title,board_name";
constexpr size_t kPeriodsColumns = 13;
using PeriodsRow = std::array<std::string, kPeriodsColumns>;

void AppendRow(std::string& out, std::span<const std::string> fields) {
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k != 0) out += ',';
    out += CsvField(fields[k]);
  }
  out += kRowEnd;
}

std::string DateField(int32_t dayNumber) { return IsoDate(dayNumber).value_or(""); }

// The columns that every row of an area shares: its own and the board's.
Row AreaRow(const BoardTallies& board, const AreaTallies& area) {
  Row row;
  row[0] = std::to_string(area.BoardNumber);
  row[1] = Utf8FromCp437(area.Name);
  row[9] = CsvText(Utf8FromCp437(area.Title));
  row[10] = DateField(area.PeriodStart);
  row[11] = CsvText(Utf8FromCp437(board.Config.BoardName.Text()));
  row[12] = DateField(board.Config.ReportStart);
  row[13] = DateField(board.Today);
  return row;
}

// The poster's five columns from `at` on: name, address, messages, text blocks, blocks
// per message and the average size (six in all).
template <size_t N>
void PutPoster(std::array<std::string, N>& row, size_t at, const shared::PosterRecord& poster) {
  row[at] = CsvText(Utf8FromCp437(poster.Name.Text()));
  row[at + 1] = CsvText(Utf8FromCp437(poster.Address.Text()));
  row[at + 2] = std::to_string(poster.Posts);
  row[at + 3] = std::to_string(poster.TextBlocks);
  row[at + 4] = BlocksPerMessageText(poster);
  row[at + 5] = std::to_string(AverageSize(poster));
}

// One area's period: a row per poster, or one row with empty poster fields.
void AppendPeriodRows(std::string& out, PeriodsRow row,
                      const std::vector<shared::PosterRecord>& posters) {
  if (posters.empty()) AppendRow(out, row);
  size_t rank = 0;
  for (const shared::PosterRecord& poster : posters) {
    row[4] = std::to_string(++rank);
    PutPoster(row, 5, poster);
    AppendRow(out, row);
  }
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvText(std::string_view text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    return "'" + std::string(text);
  return std::string(text);
}

std::string CsvDocument(const BoardTallies& board) {
  std::string out(kHeaderRow);
  out += kRowEnd;
  for (const AreaTallies& area : board.Areas) {
    Row row = AreaRow(board, area);
    if (area.Posters.empty()) AppendRow(out, row);
    size_t rank = 0;
    for (const shared::PosterRecord& poster : area.Posters) {
      row[2] = std::to_string(++rank);
      PutPoster(row, 3, poster);
      AppendRow(out, row);
    }
  }
  return out;
}

std::string CsvPeriodsDocument(const BoardTallies& board) {
  std::string out;
  WriteCsvPeriods(board, [&](std::string_view piece) { out += piece; });
  return out;
}

void WriteCsvPeriods(const BoardTallies& board,
                     const std::function<void(std::string_view)>& write) {
  std::string out(kPeriodsHeaderRow);
  out += kRowEnd;
  const std::string boardName = CsvText(Utf8FromCp437(board.Config.BoardName.Text()));
  // The areas of the list, then those that only the closed periods know, as they come.
  std::vector<std::string> areas;
  for (const AreaTallies& area : board.Areas) areas.push_back(area.Name);
  for (const ClosedBoard& closed : board.ClosedBoards)
    for (const ClosedAreaTallies& area : closed.Areas)
      if (std::find(areas.begin(), areas.end(), area.Name) == areas.end())
        areas.push_back(area.Name);
  for (const std::string& name : areas) {
    for (const ClosedBoard& closed : board.ClosedBoards) {
      for (const ClosedAreaTallies& area : closed.Areas) {
        if (area.Name != name) continue;
        AppendPeriodRows(
            out,
            {std::to_string(area.Board), CsvText(Utf8FromCp437(area.Name)), area.Start, closed.End,
             "", "", "", "", "", "", "", CsvText(Utf8FromCp437(area.Title)), boardName},
            area.Posters);
      }
    }
    for (const AreaTallies& area : board.Areas) {
      if (area.Name != name) continue;
      AppendPeriodRows(out,
                       {std::to_string(area.BoardNumber), CsvText(Utf8FromCp437(area.Name)),
                        DateField(area.PeriodStart), "", "", "", "", "", "", "", "",
                        CsvText(Utf8FromCp437(area.Title)), boardName},
                       area.Posters);
    }
    write(out);
    out.clear();
  }
  if (!out.empty()) write(out);
}

}  // namespace exporter
