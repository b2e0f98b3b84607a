#include "exporter/csv_export.h"

#include <initializer_list>

#include "exporter/export_fields.h"

namespace exporter {
namespace {

constexpr std::string_view kRowEnd = "\r\n";
constexpr std::string_view kHeaderRow =
    "board,area,rank,name,address,messages,text_blocks,blocks_per_message,average_size";

void AppendRow(std::string& out, std::initializer_list<std::string> fields) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) out += ',';
    out += CsvField(field);
    first = false;
  }
  out += kRowEnd;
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

std::string CsvDocument(const BoardTallies& board) {
  std::string out(kHeaderRow);
  out += kRowEnd;
  for (const AreaTallies& area : board.Areas) {
    const std::string areaName = Utf8FromCp437(area.Name);
    size_t rank = 0;
    for (const reporter::PosterRecord& poster : area.Posters) {
      AppendRow(out, {std::to_string(area.BoardNumber), areaName, std::to_string(++rank),
                      Utf8FromCp437(poster.Name.Text()), Utf8FromCp437(poster.Address.Text()),
                      std::to_string(poster.Posts), std::to_string(poster.TextBlocks),
                      BlocksPerMessageText(poster), std::to_string(AverageSize(poster))});
    }
  }
  return out;
}

}  // namespace exporter
