#include "exporter/export/csv_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <vector>

#include "exporter/export/export_fields.h"
#include "exporter/export/export_output.h"

namespace exporter {
namespace {

constexpr std::string_view kRowEnd = "\r\n";
// The first nine columns are those of the first version of the export, in their places.
constexpr std::string_view kHeaderRow =
    "board,area,rank,name,address,messages,text_blocks,blocks_per_message,average_size,"
    "area_title,area_period_start,board_name,period_start,period_end";

// --csv-periods: one row per area, period and poster.
constexpr std::string_view kPeriodsHeaderRow =
    "board,area,period_start,period_end,rank,name,address,messages,text_blocks,"
    "blocks_per_message,average_size,area_title,board_name";
constexpr size_t kPeriodsColumns = 13;
using PeriodsRow = std::array<std::string, kPeriodsColumns>;

void AppendField(std::string& out, std::string_view text) {
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; })) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRow(std::string& out, std::span<const std::string> fields) {
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k != 0) out += ',';
    AppendField(out, fields[k]);
  }
  out += kRowEnd;
}

void AppendNumber(std::string& out, uint64_t value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A text of the code page as a field: UTF-8, guarded as CsvText guards it, quoted as
// CsvField quotes it. Its glyphs hold no CR, LF or tab, so its own bytes tell both.
void AppendCp437Field(std::string& out, std::string_view cp437) {
  const bool quoted =
      std::any_of(cp437.begin(), cp437.end(), [](char c) { return c == ',' || c == '"'; });
  if (quoted) out += '"';
  if (!cp437.empty() && std::string_view("=+-@").find(cp437.front()) != std::string_view::npos)
    out += '\'';
  AppendUtf8FromCp437(out, cp437, '"', "\"");
  if (quoted) out += '"';
}

// The poster's six fields, each behind a comma: name, address, messages, text blocks,
// blocks per message and the average size.
void AppendPosterFields(std::string& out, const shared::PosterRecord& poster) {
  out += ',';
  AppendCp437Field(out, poster.Name.View());
  out += ',';
  AppendCp437Field(out, poster.Address.View());
  out += ',';
  AppendNumber(out, poster.Posts);
  out += ',';
  AppendNumber(out, poster.TextBlocks);
  out += ',';
  out += BlocksPerMessageText(poster);
  out += ',';
  AppendNumber(out, AverageSize(poster));
}

std::string DateField(int32_t dayNumber) { return IsoDate(dayNumber).value_or(""); }

// One area's period: a row per poster, or one row with empty poster fields.
void AppendPeriodRows(std::string& out, const PeriodsRow& row,
                      const std::vector<shared::PosterRecord>& posters) {
  if (posters.empty()) AppendRow(out, row);
  // The fields before the rank and after the poster's, as every row of the period has them.
  std::string head, tail;
  AppendRow(head, std::span<const std::string>(row.data(), 4));
  head.resize(head.size() - kRowEnd.size());
  head += ',';
  tail += ',';
  AppendRow(tail, std::span<const std::string>(row.data() + 11, 2));
  size_t rank = 0;
  for (const shared::PosterRecord& poster : posters) {
    out += head;
    AppendNumber(out, ++rank);
    AppendPosterFields(out, poster);
    out += tail;
  }
}

}  // namespace

std::string CsvField(std::string_view text) {
  std::string field;
  AppendField(field, text);
  return field;
}

std::string CsvText(std::string_view text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    return "'" + std::string(text);
  return std::string(text);
}

CsvStream::CsvStream(const BoardTallies& board, Sink write)
    : Write(std::move(write)), Out(kHeaderRow) {
  Out += kRowEnd;
  // The board's columns, the same on every row.
  BoardColumns += ',';
  AppendCp437Field(BoardColumns, board.Config.BoardName.View());
  BoardColumns += ',';
  BoardColumns += DateField(board.Config.ReportStart);
  BoardColumns += ',';
  BoardColumns += DateField(board.Today);
  BoardColumns += kRowEnd;
}

void CsvStream::Area(const AreaTallies& area) {
  // The area's columns before and after the poster's.
  std::string head;
  AppendNumber(head, area.BoardNumber);
  head += ',';
  AppendField(head, Utf8FromCp437(area.Name));
  head += ',';
  std::string tail = ",";
  AppendCp437Field(tail, area.Title);
  tail += ',';
  tail += DateField(area.PeriodStart);
  tail += BoardColumns;
  if (area.Posters.empty()) {
    Out += head;
    Out += ",,,,,,";
    Out += tail;
  }
  size_t rank = 0;
  for (const shared::PosterRecord& poster : area.Posters) {
    Out += head;
    AppendNumber(Out, ++rank);
    AppendPosterFields(Out, poster);
    Out += tail;
  }
  PassPiece(Out, Write, false);
}

void CsvStream::Finish() { PassPiece(Out, Write, true); }

std::string CsvDocument(const BoardTallies& board) {
  std::string document;
  CsvStream stream(board, [&](std::string_view piece) { document += piece; });
  for (const AreaTallies& area : board.Areas) stream.Area(area);
  stream.Finish();
  return document;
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
