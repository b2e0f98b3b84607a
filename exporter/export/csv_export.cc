#include "exporter/export/csv_export.h"

#include <array>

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

void AppendRow(std::string& out, const Row& fields) {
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
      row[3] = CsvText(Utf8FromCp437(poster.Name.Text()));
      row[4] = CsvText(Utf8FromCp437(poster.Address.Text()));
      row[5] = std::to_string(poster.Posts);
      row[6] = std::to_string(poster.TextBlocks);
      row[7] = BlocksPerMessageText(poster);
      row[8] = std::to_string(AverageSize(poster));
      AppendRow(out, row);
    }
  }
  return out;
}

}  // namespace exporter
