#include "exporter/json_export.h"

#include <nlohmann/json.hpp>

#include "exporter/command_line.h"
#include "exporter/export_fields.h"

namespace exporter {
namespace {

using Json = nlohmann::ordered_json;

// The library's own writer, kept for the whole document: it quotes, escapes and writes
// numbers exactly as dump() does, straight onto the end of the document, without setting
// itself up anew for every value.
class ValueWriter {
 public:
  explicit ValueWriter(std::string& out)
      : Out(out), Writer(nlohmann::detail::output_adapter<char>(out), ' ') {}
  // `"key":` and the value.
  void Member(std::string_view key, const Json& value) {
    Out += '"';
    Out += key;
    Out += "\":";
    Writer.dump(value, false, false, 0);
  }
  std::string& Out;

 private:
  nlohmann::detail::serializer<Json> Writer;
};

Json TextOf(const shared::Text25& field) { return Utf8FromCp437(field.Text()); }

Json DateOf(int32_t dayNumber) {
  std::optional<std::string> date = IsoDate(dayNumber);
  return date ? Json(*date) : Json(nullptr);
}

// The posters are written one member at a time rather than built as one tree first: a
// board of 200 areas of 1024 posters would otherwise hold every value twice and spend
// most of its time building and walking that tree. Each value still goes through the
// library, so the quoting and the numbers are its own.
void AppendPoster(ValueWriter& writer, const reporter::PosterRecord& poster) {
  std::optional<double> blocksPerMessage = BlocksPerMessage(poster);
  writer.Out += '{';
  writer.Member("name", Utf8FromCp437(poster.Name.Text()));
  writer.Out += ',';
  writer.Member("address", Utf8FromCp437(poster.Address.Text()));
  writer.Out += ',';
  writer.Member("messages", poster.Posts);
  writer.Out += ',';
  writer.Member("textBlocks", poster.TextBlocks);
  writer.Out += ',';
  writer.Member("blocksPerMessage", blocksPerMessage ? Json(*blocksPerMessage) : Json(nullptr));
  writer.Out += ',';
  writer.Member("averageSize", AverageSize(poster));
  writer.Out += '}';
}

void AppendArea(ValueWriter& writer, const AreaTallies& area) {
  writer.Out += '{';
  writer.Member("board", area.BoardNumber);
  writer.Out += ',';
  writer.Member("name", Utf8FromCp437(area.Name));
  writer.Out += ',';
  writer.Member("periodStart", DateOf(area.PeriodStart));
  writer.Out += ',';
  writer.Member("messages", area.MessageTotal);
  writer.Out += ',';
  writer.Member("posterCount", area.Posters.size());
  writer.Out += ",\"posters\":[";
  for (size_t k = 0; k < area.Posters.size(); ++k) {
    if (k != 0) writer.Out += ',';
    AppendPoster(writer, area.Posters[k]);
  }
  writer.Out += "]}";
}

}  // namespace

std::string JsonDocument(const BoardTallies& board) {
  const shared::ConfigRecord& config = board.Config;
  uint64_t messages = 0;
  for (const AreaTallies& area : board.Areas) messages += area.MessageTotal;
  // The document's head is small and is built as a whole; the areas follow it in place.
  Json head{{"program", "korvastat"},
            {"version", kProgramVersion},
            {"board",
             {{"name", TextOf(config.BoardName)},
              {"operator", TextOf(config.OperatorName)},
              {"netAddress", TextOf(config.NetAddress)},
              {"city", TextOf(config.CityAndState)}}},
            {"period", {{"start", DateOf(config.ReportStart)}, {"today", DateOf(board.Today)}}},
            {"messages", messages}};
  std::string out = head.dump();
  out.pop_back();   // the closing brace: the areas come before it
  out += ",\"areas\":[";
  ValueWriter writer(out);
  for (size_t k = 0; k < board.Areas.size(); ++k) {
    if (k != 0) out += ',';
    AppendArea(writer, board.Areas[k]);
  }
  out += "]}\n";
  return out;
}

}  // namespace exporter
