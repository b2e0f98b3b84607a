#include "exporter/export/json_export.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "exporter/export/export_fields.h"
#include "exporter/export/identity.h"
#include "program_frame/program_identity.h"

namespace exporter {
namespace {

using Json = nlohmann::ordered_json;

// Writes members onto the end of the document, each value in the bytes the library's
// dump() gives it. A board of 200 areas of 1024 posters is written value by value rather
// than built as one tree first, which would hold every value twice and spend most of the
// time building and walking that tree.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : Out(out) {}
  void Key(std::string_view key) {
    Out += '"';
    Out += key;
    Out += "\":";
  }
  // A text that needs no escape (no quote, backslash or control character; the texts
  // here are valid UTF-8) is the same quoted as it stands; any other goes through dump().
  void Text(std::string_view key, std::string_view utf8) {
    Key(key);
    if (utf8.find_first_of(kEscaped) == std::string_view::npos) {
      Out += '"';
      Out += utf8;
      Out += '"';
    } else {
      Out += Json(std::string(utf8)).dump();
    }
  }
  void Number(std::string_view key, uint64_t value) {
    Key(key);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Out.append(digits, end);
  }
  // A decimal as dump() writes it (shortest form that reads back, "2.0" for a whole
  // number), or null.
  void Decimal(std::string_view key, std::optional<double> value) {
    Key(key);
    Out += value ? Json(*value).dump() : "null";
  }
  // An ISO date the history gave, or null for an empty one.
  void IsoText(std::string_view key, std::string_view date) {
    if (date.empty()) {
      Key(key);
      Out += "null";
    } else {
      Text(key, date);
    }
  }
  void Date(std::string_view key, int32_t dayNumber) {
    std::optional<std::string> date = IsoDate(dayNumber);
    if (date) {
      Text(key, *date);
    } else {
      Key(key);
      Out += "null";
    }
  }
  std::string& Out;

 private:
  static constexpr std::string_view kEscaped{
      "\"\\\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14"
      "\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x00",
      34};
};

Json TextOf(const shared::Text25& field) { return Utf8FromCp437(field.Text()); }

Json DateOf(int32_t dayNumber) {
  std::optional<std::string> date = IsoDate(dayNumber);
  return date ? Json(*date) : Json(nullptr);
}

void AppendPoster(JsonWriter& writer, const shared::PosterRecord& poster) {
  writer.Out += '{';
  writer.Text("name", Utf8FromCp437(poster.Name.Text()));
  writer.Out += ',';
  writer.Text("address", Utf8FromCp437(poster.Address.Text()));
  writer.Out += ',';
  writer.Number("messages", poster.Posts);
  writer.Out += ',';
  writer.Number("textBlocks", poster.TextBlocks);
  writer.Out += ',';
  writer.Decimal("blocksPerMessage", BlocksPerMessage(poster));
  writer.Out += ',';
  writer.Number("averageSize", AverageSize(poster));
  writer.Out += '}';
}

void AppendClosedPeriod(JsonWriter& writer, const history::ClosedPeriod& period) {
  writer.Out += '{';
  writer.Text("area", Utf8FromCp437(period.Area));
  writer.Out += ',';
  writer.Number("board", period.Board);
  writer.Out += ',';
  writer.IsoText("start", period.Start);
  writer.Out += ',';
  writer.IsoText("end", period.End);
  writer.Out += ',';
  writer.Number("messages", static_cast<uint64_t>(period.Messages));
  writer.Out += ',';
  writer.Number("posterCount", static_cast<uint64_t>(period.Posters));
  writer.Out += '}';
}

void AppendArea(JsonWriter& writer, const AreaTallies& area) {
  writer.Out += '{';
  writer.Number("board", area.BoardNumber);
  writer.Out += ',';
  writer.Text("name", Utf8FromCp437(area.Name));
  writer.Out += ',';
  writer.Text("title", Utf8FromCp437(area.Title));
  writer.Out += ',';
  writer.Date("periodStart", area.PeriodStart);
  writer.Out += ',';
  writer.Number("messages", area.MessageTotal);
  writer.Out += ',';
  writer.Number("posterCount", area.Posters.size());
  writer.Out += ",\"days\":[";
  for (size_t k = 0; k < area.Days.size(); ++k) {
    if (k != 0) writer.Out += ',';
    writer.Out += '{';
    writer.IsoText("day", area.Days[k].Day);
    writer.Out += ',';
    writer.Number("messages", static_cast<uint64_t>(area.Days[k].Messages));
    writer.Out += '}';
  }
  writer.Out += "],\"posters\":[";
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
  Json head{{"program", kKorvastatProgram.Command},
            {"version", shared::kSuiteVersion},
            {"schemaVersion", kJsonSchemaVersion},
            {"generated", board.GeneratedAt},
            {"board",
             {{"name", TextOf(config.BoardName)},
              {"operator", TextOf(config.OperatorName)},
              {"netAddress", TextOf(config.NetAddress)},
              {"city", TextOf(config.CityAndState)}}},
            {"period",
             {{"start", DateOf(config.ReportStart)},
              {"end", DateOf(board.Today)},
              {"today", DateOf(board.Today)}}},
            {"messages", messages},
            {"history", board.HistoryKept}};
  std::string out = head.dump();
  out.pop_back();  // the closing brace: the areas come before it
  out += ",\"areas\":[";
  JsonWriter writer(out);
  for (size_t k = 0; k < board.Areas.size(); ++k) {
    if (k != 0) out += ',';
    AppendArea(writer, board.Areas[k]);
  }
  out += "],\"closedPeriods\":[";
  for (size_t k = 0; k < board.ClosedPeriods.size(); ++k) {
    if (k != 0) out += ',';
    AppendClosedPeriod(writer, board.ClosedPeriods[k]);
  }
  out += "]}\n";
  return out;
}

}  // namespace exporter
